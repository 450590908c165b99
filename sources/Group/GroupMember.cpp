// GroupMember: reads through the live hero and the pushes to the party bars.
#include "sources/Group/GroupMember.h"

#include "sources/Actors/BaseActor.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GlobalData.h"

using lumora::i64;
using lumora::u32;

namespace {

// The fraction current / maximum in 16.16, times 100, rounded half up; 0 for a maximum of 0.
u32 Percent(lumora::i32 current, lumora::i32 maximum) {
    if (maximum <= 0)
        return 0;
    const i64 ratio = i64{current} * 65536 / maximum;
    return static_cast<u32>((ratio * 100 + 32768) >> 16);
}

MenuGame* GameScreen(GlobalData* g_data) {
    return g_data && g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
}

}  // namespace

u32 GroupMember::HeroId() const {
    return player ? static_cast<u32>(player->actor_id) : hero_id;
}

const lumora::WString& GroupMember::Name() const {
    return player ? player->name : name;
}

u32 GroupMember::HealthPercent() const {
    return player ? Percent(player->GetHealth(), player->max_health) : health_percent;
}

u32 GroupMember::EnergyPercent() const {
    return player ? Percent(player->GetEnergy(), player->max_energy) : energy_percent;
}

void GroupMember::SetName(const lumora::WString& new_name) {
    name = new_name;
    if (MenuGame* menu = GameScreen(g_data))
        menu->UpdateGroupMemberName(HeroId());
}

void GroupMember::SetHealthPercent(lumora::u8 percent) {
    health_percent = percent;
    if (MenuGame* menu = GameScreen(g_data))
        menu->UpdateGroupMemberHealth(HeroId());
}

void GroupMember::SetEnergyPercent(lumora::u8 percent) {
    energy_percent = percent;
    if (MenuGame* menu = GameScreen(g_data))
        menu->UpdateGroupMemberEnergy(HeroId());
}

void GroupMember::SetInactive(u32 flag) {
    inactive = flag;
    if (MenuGame* menu = GameScreen(g_data))
        menu->UpdateGroupMemberName(HeroId());
}
