// IgnoreManager: the requested ignore list and the server's changes to it.
#include "sources/Ignore/IgnoreManager.h"

#include "engine/core/byte_reader.h"
#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/AccountHero.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Network/ReceivedText.h"

using namespace lumora;

namespace {

constexpr u32 kNameOffset = 4;

}  // namespace

void IgnoreManager::RequestList() {
    if (list_requested)
        return;
    records.clear();
    if (!g_data || !g_data->game_play) {
        ReportAssertFailure("g_data->game_play", __FILE__, __LINE__);
        return;
    }
    SendIgnoreListRequest(g_data->game_play->net_client);
    list_requested = 1;
}

void IgnoreManager::Add(const u8* packet) {
    LM_ASSERT(packet);
    ByteReader in(packet, packet[0]);
    u16 hero_id = 0;
    in.Skip(2);
    in.ReadU16(hero_id);
    for (const IgnoreRecord& record : records) {
        if (record.hero_id == hero_id)
            return;
    }
    IgnoreRecord record;
    record.hero_id = hero_id;
    record.name = ReceivedName(packet + kNameOffset, kHeroNameSize);
    records.push_back(record);
    RefreshWindow();
}

void IgnoreManager::Remove(u16 hero_id) {
    for (u32 i = 0; i < records.size(); ++i) {
        if (records[i].hero_id == hero_id) {
            // The window's row goes first, so that its focus keeps to the hero it was on; the refresh
            // below rebuilds the rows and leaves the window open, also with none.
            if (g_data && g_data->game_gui && g_data->game_gui->menu_ignore_list)
                g_data->game_gui->menu_ignore_list->DropRow(&records[i]);
            records.erase(&records[i], &records[i] + 1);
            break;
        }
    }
    RefreshWindow();
}

void IgnoreManager::RefreshWindow() {
    if (g_data && g_data->game_gui && g_data->game_gui->menu_ignore_list)
        g_data->game_gui->menu_ignore_list->Refresh(true);
}
