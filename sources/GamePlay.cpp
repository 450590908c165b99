// GamePlay: the session on one game server.
#include "sources/GamePlay.h"

#include "engine/core/text.h"
#include "engine/system/system.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GlobalData.h"

using namespace lumora;

GamePlay::GamePlay() {
    RegisterPacketHandlers();
}

GamePlay::~GamePlay() = default;

void GamePlay::RegisterPacketHandlers() {
    for (PacketHandler& handler : packet_handlers)
        handler = &GamePlay::OnUnregisteredPacket;
}

i32 GamePlay::OnUnregisteredPacket(const u8* packet) {
    String& line = g_data->system->line;
    line = "ERROR: No handler registered for packet: ";
    line += UIntToStr(packet[1]);
    g_data->system->Log(line);
    return 0;
}

void GamePlay::RemoveAccountHero(u16 hero_id) {
    for (u32 i = 0; i < account_heroes.size(); ++i) {
        if (account_heroes[i].hero_id == hero_id) {
            account_heroes.erase(&account_heroes[i], &account_heroes[i] + 1);
            break;
        }
    }
    MenuHeroChoose* menu = g_data->game_gui->menu_hero_choose;
    if (menu->Visible())
        menu->SetHeroes(&account_heroes);
}
