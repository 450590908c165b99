// The game session's handlers of the chat lines, the server's formatted questions and the ignore list.
#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "sources/FormattedText/FTextParser.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ReceivedText.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

// What the variable records start with: the header and a u16.
constexpr u32 kVariableHeadSize = 4;

constexpr char16_t kSystemLineMark = 0x1E;
constexpr char16_t kSenderEndMark = 0x1F;

// The u16 at byte 2 of a record of at least kVariableHeadSize bytes; false for a shorter one.
bool ReadHead(const u8* packet, u16& value) {
    ByteReader in(packet, packet[0]);
    return in.Skip(2) && in.ReadU16(value);
}

// "]:" of a formatted chat line becomes "]" and the end of the sender part, and the line is marked as a
// system line; only the first one counts.
void MarkSender(WString& line) {
    const u32 at = line.find(u"]:");
    if (at == WString::npos)
        return;
    line.erase(at + 1);
    line.insert(at + 1, kSenderEndMark);
    line.insert(0, kSystemLineMark);
}

}  // namespace

i32 GamePlay::OnChatMsg(const u8* packet) {
    u16 length = 0;
    if (!ReadHead(packet, length))
        return RefusePacket(g_data, packet, "no text length");
    if (kVariableHeadSize + 2u * length > packet[0])
        return RefusePacket(g_data, packet, "the text runs past the packet");
    ByteReader in(packet + kVariableHeadSize, 2u * length);
    WString line;
    line.reserve(length);
    for (u16 unit = 0; in.ReadU16(unit);)
        line += static_cast<char16_t>(unit);
    DropChatLineControlUnits(line);
    g_data->game_gui->menu_chat->AddMessage(line);
    return 1;
}

i32 GamePlay::OnFormattedChatMsg(const u8* packet) {
    u16 string_id = 0;
    if (!ReadHead(packet, string_id))
        return RefusePacket(g_data, packet, "no chat string id");
    FTextParser parser(g_data);
    const char* mismatch = nullptr;
    const WString* filled = parser.ParseChecked(reinterpret_cast<const char*>(packet + kVariableHeadSize),
                                                packet[0] - kVariableHeadSize,
                                                g_data->language->GetChatString(string_id), mismatch);
    if (!filled)
        return RefuseUnfilled(g_data, packet, "chat string", string_id, mismatch);
    WString line = *filled;
    DropControlUnits(line);
    MarkSender(line);
    g_data->game_gui->menu_chat->AddMessage(line);
    return 1;
}

i32 GamePlay::OnDlgFormatted(const u8* packet) {
    u16 dialog_id = 0;
    if (!ReadHead(packet, dialog_id))
        return RefusePacket(g_data, packet, "no dialog id");
    HANDLER_ASSERT(formatted_dlg_handler.HandleDialog(packet), "formatted_dlg_handler.HandleDialog(packet)");
    return 1;
}

i32 GamePlay::OnIgnoreAdd(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_IGNORE_ADD);
    ignore_manager.Add(packet);
    return 1;
}

i32 GamePlay::OnIgnoreRemove(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_IGNORE_REMOVE);
    u16 hero_id = 0;
    ReadHead(packet, hero_id);
    ignore_manager.Remove(hero_id);
    return 1;
}
