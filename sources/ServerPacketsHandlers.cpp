// The game session's handlers of the login, hero list, message and command packets.
#include "sources/ServerPacketsHandlers.h"

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Network/LoginRecords.h"
#include "sources/ServerPacketsHandlers.h"

using namespace lumora;

namespace {

constexpr i32 kStringWrongVersion = 45;

// The u32 at +4 of the ping and pong records.
u32 ReadValue(const u8* packet) {
    // The length byte bounds the reader, so both the four skipped bytes and the value have to lie
    // inside the record. OnPing and OnPong check the record's size before they call this.
    ByteReader in(packet, packet[0]);
    u32 value = 0;
    in.Skip(4);
    in.ReadU32(value);
    return value;
}

bool ClosesConnectWindow(u16 code) {
    return code == 0 || code == 4;
}

// ServerCommand codes.
enum ServerCommand : u16 {
    // These values arrive on the wire and OnCommand switches on them directly, so changing a
    // number changes which packet triggers which action.
    AccountHeroesEnd = 0,
    CloseInteractionMenus = 1,
    ClearLoot = 2,
    OpenContainerCrack = 3,
    OpenContainer = 4,
    SaveQuestDialog = 5,
    ClearShopList = 6,
    OpenContainerCrackB = 7,
    ArenaQueueJoined = 8,
    ArenaQueueLeft = 9,
};

void CloseIfShown(Form* menu) {
    if (menu->Visible())
        menu->Close();
}

}  // namespace

// The text is built in the system's shared line, so reason must not point into that line: the
// first assignment would overwrite it. Type 12 with the reason "rank out of range" gives "ERROR:
// Packet 12 refused: rank out of range".
i32 RefusePacket(GlobalData* g_data, const u8* packet, const char* reason) {
    String& line = g_data->system->line;
    line = "ERROR: Packet ";
    line += UIntToStr(packet[1]);
    line += " refused: ";
    line += reason;
    g_data->system->Log(line);
    return 1;
}

// The reason is put together in a local string because RefusePacket overwrites the shared line,
// and it stays alive until that call returns. With what "item", id 7 and failed "count" it reads
// "item 7 not filled, failed count".
i32 RefuseUnfilled(GlobalData* g_data, const u8* packet, const char* what, u32 id, const char* failed) {
    String reason = what;
    reason += " ";
    reason += UIntToStr(id);
    reason += " not filled, failed ";
    reason += failed;
    return RefusePacket(g_data, packet, reason.c_str());
}

i32 GamePlay::OnServerInfo(const u8* packet) {
    // packet[0] is the record's length. On a mismatch the macro itself returns 0 from the handler,
    // so nothing below it runs.
    CHECK_PACKET_SIZE(packet, SVP_SERVER_INFO);
    if (IsProgramVersion(packet))
        return 1;
    // A version mismatch ends with 0, as a failed assertion does, and not with the 1 that lets the
    // session go on to the next packet.
    ShowErrorMessage(g_data, kStringWrongVersion, static_cast<i32>(MessageSeverity::Error));
    return 0;
}

i32 GamePlay::OnLoginData(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_LOGIN_DATA);
    u8 answer[kLoginAnswerSize];
    // The answer depends on session_code as well as on the packet, so the code has to be set
    // before this packet is handled.
    AnswerChallenge(packet, session_code, answer);
    SendLoginAnswer(net_client, answer);
    return 1;
}

i32 GamePlay::OnPing(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PING);
    SendPong(net_client, ReadValue(packet));
    return 1;
}

i32 GamePlay::OnPong(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_PONG);
    ping_meter.OnPong(ReadValue(packet));
    return 1;
}

i32 GamePlay::OnMessage(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_MESSAGE);
    ByteReader in(packet, packet[0]);
    u16 severity = 0;
    u16 code = 0;
    in.Skip(2);
    in.ReadU16(severity);
    in.ReadU16(code);
    GameGui* gui = g_data->game_gui;
    // Codes 0 and 4 take the connect window away before the message box is shown; with other codes
    // it stays as it is.
    if (ClosesConnectWindow(code))
        CloseIfShown(gui->menu_connect);
    // The code comes from the wire, so it is compared with the table's size before it is used as
    // an index.
    const i32 string_id = code < kMessageCodeCount ? kMessageStrings[code] : kUnknownMessageString;
    gui->menu_error->SetMessage(severity, string_id);
    // A severity above Error has failed the box's own assertion, which ends the program.
    if (severity >= static_cast<u16>(MessageSeverity::Count))
        return 0;
    gui->root_form->ShowForm(gui->menu_error);
    return 1;
}

i32 GamePlay::OnCommand(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_COMMAND);
    ByteReader in(packet, packet[0]);
    u16 command = 0;
    in.Skip(2);
    in.ReadU16(command);
    GameGui* gui = g_data->game_gui;
    switch (command) {
        case AccountHeroesEnd:
            DestroyConnectManager(g_data);
            gui->ShowHeroChoose();
            return 1;
        case CloseInteractionMenus:
            gui->CloseInteractionMenus();
            return 1;
        case OpenContainerCrack:
        case OpenContainerCrackB:
            gui->ShowContainerCrack();
            return 1;
        case OpenContainer:
            gui->ShowLoot();
            return 1;
        case ArenaQueueJoined:
        case ArenaQueueLeft:
            // The hero may not exist yet. The game menu gets the mark either way, the hero only
            // when there is one.
            if (local_player)
                local_player->arena_mark = command == ArenaQueueJoined ? 1 : 0;
            gui->menu_game->SetArenaMark(command == ArenaQueueJoined ? 1 : 0);
            return 1;
        case ClearLoot:
            gui->menu_loot->ClearPooledItems();
            return 1;
        case ClearShopList:
            gui->menu_shop->ClearShopGoods();
            return 1;
        case SaveQuestDialog:
            return quests_manager.SaveNextQuestDialog() ? 1 : 0;
    }
    // Reached only by a code without a case above, since each case returns. The macro returns 0
    // here, so no return statement has to follow.
    HANDLER_ASSERT(false, "false");
}

i32 GamePlay::OnAccountHero(const u8* packet) {
    CHECK_PACKET_SIZE(packet, SVP_ACCOUNT_HERO);
    // The session never goes back from the world to the hero choice.
    if (state == GamePlayState::InGame)
        return RefusePacket(g_data, packet, "the hero has entered the world");
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    AccountHero hero;
    ReadAccountHero(in, hero);
    // Each packet brings one hero and appends it, so the list grows packet by packet until the
    // AccountHeroesEnd command opens the choice.
    account_heroes.push_back(hero);
    state = GamePlayState::HeroChoice;
    return 1;
}
