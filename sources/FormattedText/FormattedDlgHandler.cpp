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
    // The block comes from the network: one that does not fill the template (a value without its zero,
    // a value emptied by the decoding, more or fewer values than placeholders) is refused with the failed
    // check, no box is shown and the session goes on.
    if (!question) {
        RefuseUnfilled(g_data, packet, "dialog", DialogId(packet), mismatch);
        return true;
    }
    GameGui* gui = g_data->game_gui;
    gui->ShowConfirmText(*question, gui->menu_game, question_id);
    return true;
}
