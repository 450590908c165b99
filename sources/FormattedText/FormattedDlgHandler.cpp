// FormattedDlgHandler: the table of the server's formatted dialogs and the question each one asks.
#include "sources/FormattedText/FormattedDlgHandler.h"

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/FormattedText/FTextParser.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

constexpr u32 kParamsOffset = 4;

// Whether the template fills from a block of the same shape as the server wrote it: each of its texts,
// empty or not, standing as one printable character, and a last text without its zero left so.
bool FillsByShape(const char* params, u32 params_size, const char16_t* source) {
    char shape[2 * 256];
    u32 length = 0;
    bool in_text = false;
    for (u32 i = 0; i < params_size && length + 2 <= sizeof shape; ++i) {
        if (params[i] == 0) {
            if (!in_text)
                shape[length++] = 'x';
            shape[length++] = 0;
            in_text = false;
        } else if (!in_text) {
            shape[length++] = 'x';
            in_text = true;
        }
    }
    FTextParser probe(nullptr);
    const char* mismatch = nullptr;
    return probe.ParseChecked(shape, length, source, mismatch) != nullptr;
}

u16 DialogId(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u16 dialog_id = 0;
    in.Skip(2);
    in.ReadU16(dialog_id);
    return dialog_id;
}

}  // namespace

FormattedDlgHandler::FormattedDlgHandler()
    : handlers{&FormattedDlgHandler::OnDialog0, &FormattedDlgHandler::OnDialog1,
               &FormattedDlgHandler::OnDialog2, &FormattedDlgHandler::OnDialog3,
               &FormattedDlgHandler::OnDialog4} {}

bool FormattedDlgHandler::HandleDialog(const u8* packet) {
    if (!packet) {
        ReportAssertFailure("dialog_data", __FILE__, __LINE__);
        return false;
    }
    const u16 dialog_id = DialogId(packet);
    if (dialog_id < kDialogCount)
        return (this->*handlers[dialog_id])(packet);
    return DefaultHandler(packet);
}

bool FormattedDlgHandler::DefaultHandler(const u8* packet) {
    String& line = g_data->system->line;
    line = "ERROR: No handler registered for dialog: ";
    line += UIntToStr(DialogId(packet));
    g_data->system->Log(line);
    return false;
}

bool FormattedDlgHandler::OnDialog0(const u8* packet) {
    return Ask(packet, 0, 0);
}

bool FormattedDlgHandler::OnDialog1(const u8* packet) {
    return Ask(packet, 1, 2);
}

bool FormattedDlgHandler::OnDialog2(const u8* packet) {
    return Ask(packet, 2, 3);
}

bool FormattedDlgHandler::OnDialog3(const u8* packet) {
    return Ask(packet, 4, 1);
}

bool FormattedDlgHandler::OnDialog4(const u8* packet) {
    return Ask(packet, 7, 4);
}

bool FormattedDlgHandler::Ask(const u8* packet, i32 template_id, u16 question_id) {
    FTextParser parser(g_data);
    const u32 size = packet[0];
    const u32 params_size = size > kParamsOffset ? size - kParamsOffset : 0;
    const char* params = reinterpret_cast<const char*>(packet + kParamsOffset);
    const char16_t* source = g_data->language->GetFormattedString(template_id);
    const char* mismatch = nullptr;
    const WString* question = parser.ParseChecked(params, params_size, source, mismatch);
    if (!question) {
        // The values come from other players: one that was empty or cleaned to nothing is refused, while a
        // block of the wrong shape is the server's own fault and fails the assertion.
        if (FillsByShape(params, params_size, source)) {
            RefusePacket(g_data, packet, "a value of the question was empty or held only control characters");
            return true;
        }
        question = parser.Parse(params, params_size, source);
    }
    GameGui* gui = g_data->game_gui;
    gui->ShowConfirmText(*question, gui->menu_game, question_id);
    return true;
}
