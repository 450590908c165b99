// GroupMember: reads through the live hero and the pushes to the party bars and the map.
#include "sources/Group/GroupMember.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/SocialViews.h"

using lumora::i64;
using lumora::u32;

namespace {

// The fraction current / maximum in 16.16, times 100, rounded half up; 0 for a maximum of 0. The current
// value counts from 0 to the maximum.
u32 Percent(lumora::i32 current, lumora::i32 maximum) {
    // Also keeps the division below from dividing by zero.
    if (maximum <= 0)
        return 0;
    // The clamp holds the result within 0 to 100, so DetachPlayer() can store it in a u8 without
    // loss.
    current = current < 0 ? 0 : (current > maximum ? maximum : current);
    // Widened before multiplying: from 32768 up, current * 65536 no longer fits 32 bits.
    const i64 ratio = i64{current} * 65536 / maximum;
    // Adding 32768, half of 65536, rounds to the nearest percent. For 2 of 3 the ratio is 43690,
    // times 100 is 4369000, plus 32768 is 4401768, and the shift gives 67.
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

u32 GroupMember::ClassId() const {
    return player ? static_cast<u32>(player->class_id) : class_id;
}

u32 GroupMember::HealthPercent() const {
    return player ? Percent(player->GetHealth(), player->max_health) : health_percent;
}

u32 GroupMember::EnergyPercent() const {
    return player ? Percent(player->GetEnergy(), player->max_energy) : energy_percent;
}

lumora::Point GroupMember::CellPosition() const {
    return player ? player->CellPosition() : cell;
}

lumora::Vector3s GroupMember::Location() const {
    // A live hero alone is not enough, since the current location belongs to the session; without
    // one the stored location is used.
    if (player && g_data && g_data->game_play)
        return g_data->game_play->location.world_pos;
    return location;
}

// While a hero is attached Name() still gives the hero's own name, and DetachPlayer() later
// overwrites this copy. The stored value shows only for a member out of view.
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

// Refreshes the name, not a separate mark, because the flag shows as the name's colour.
void GroupMember::SetInactive(u32 flag) {
    inactive = flag;
    if (MenuGame* menu = GameScreen(g_data))
        menu->UpdateGroupMemberName(HeroId());
}

void GroupMember::SetLocation(lumora::u16 x, lumora::u16 y, lumora::u16 z) {
    // The unsigned words are taken as signed 16-bit numbers, so 65535 becomes -1.
    location = lumora::Vector3s{static_cast<lumora::i16>(x), static_cast<lumora::i16>(y),
                                static_cast<lumora::i16>(z)};
    SessionViews(g_data).UpdateMapGroupMarks();
}

void GroupMember::SetCellPosition(lumora::u16 x, lumora::u16 y) {
    cell = lumora::Point{static_cast<lumora::i16>(x), static_cast<lumora::i16>(y)};
    SessionViews(g_data).UpdateMapGroupMarks();
}

void GroupMember::AttachPlayer(BaseActor* new_player) {
    LM_ASSERT(new_player);
    // Set before the refreshes, so that HeroId() and the other getters already read the live hero.
    player = new_player;
    if (player->IsLocalHero())
        return;
    const u32 id = HeroId();
    if (MenuGame* menu = GameScreen(g_data)) {
        menu->UpdateGroupMemberHealth(id);
        menu->UpdateGroupMemberEnergy(id);
        menu->UpdateGroupMemberName(id);
    }
    SessionViews(g_data).UpdateMapGroupMarks();
}

void GroupMember::DetachPlayer() {
    if (!player)
        return;
    MenuGame* menu = GameScreen(g_data);
    // The id is copied first because the bar refreshes below name the member by it.
    hero_id = static_cast<u32>(player->actor_id);
    name = player->name;
    if (menu)
        menu->UpdateGroupMemberName(hero_id);
    class_id = static_cast<u32>(player->class_id);
    // The getter still computes from the live hero here, because player is not cleared yet.
    health_percent = static_cast<lumora::u8>(HealthPercent());
    if (menu)
        menu->UpdateGroupMemberHealth(hero_id);
    energy_percent = EnergyPercent();
    if (menu)
        menu->UpdateGroupMemberEnergy(hero_id);
    cell = player->CellPosition();
    SessionViews(g_data).UpdateMapGroupMarks();
    // Cleared last: with player null earlier, HealthPercent() and EnergyPercent() would return the
    // old stored values and the copy would never be renewed.
    player = nullptr;
}
