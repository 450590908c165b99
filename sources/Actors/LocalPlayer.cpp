// LocalPlayer: locks, resists, powers and statistics of the user's own hero.
#include "sources/Actors/LocalPlayer.h"

#include <cstring>

#include "engine/system/assert.h"
#include "sources/Actors/EffectCounter.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::i16;
using lumora::i32;
using lumora::u32;
using lumora::u8;

namespace {

MenuChar* CharacterScreen(GlobalData* g_data) {
    return g_data && g_data->game_gui ? g_data->game_gui->menu_char : nullptr;
}

}  // namespace

LocalPlayer::~LocalPlayer() {
    ClearBuffs();
}

void LocalPlayer::SetResists(const u8 values[kValueCount]) {
    memcpy(resists, values, kValueCount);
    if (MenuChar* menu = CharacterScreen(g_data))
        menu->UpdateResists();
}

void LocalPlayer::SetPowers(const u8 values[kValueCount]) {
    memcpy(powers, values, kValueCount);
    if (MenuChar* menu = CharacterScreen(g_data))
        menu->UpdatePowers();
}

void LocalPlayer::SetStatByte(u32 index, u8 value) {
    LM_ASSERT(index < sizeof(stat_bytes));
    stat_bytes[index] = value;
    if (MenuChar* menu = CharacterScreen(g_data))
        menu->UpdateStatBytes();
}

i16 LocalPlayer::UpdateAttackRange(i32 for_state) {
    switch (for_state) {
        case State_Move:
            SetAttackRange(0);
            break;
        case State_Attack_Primary:
        case State_Attack_Secondary:
            SetAttackRange(1);
            break;
        case State_AT:
        case State_Cast:
            break;
        default:
            LM_ASSERT(false, 0);
    }
    return attack_range;
}

void LocalPlayer::IncControlLockCounter() {
    CountUp(control_lock_counter, "control_lock_counter++ < 255", __FILE__, __LINE__);
}

void LocalPlayer::DecControlLockCounter() {
    CountDown(control_lock_counter, "control_lock_counter-- > 0", __FILE__, __LINE__);
}

void LocalPlayer::IncBondCounter() {
    if (CountUp(bond_counter, "bond_counter++ < 255", __FILE__, __LINE__))
        OnBondChanged();
}

void LocalPlayer::DecBondCounter() {
    if (CountDown(bond_counter, "bond_counter-- > 0", __FILE__, __LINE__))
        OnBondChanged();
}

void LocalPlayer::OnBondChanged() {
    if (!g_data || !g_data->game_gui)
        return;
    if (g_data->game_gui->menu_radial_hotkeys)
        g_data->game_gui->menu_radial_hotkeys->UpdateAvailability();
    if (g_data->game_gui->menu_radial_item_operations1)
        g_data->game_gui->menu_radial_item_operations1->UpdateButtons();
}

BaseActor* SessionLocalPlayer(const GlobalData* g_data) {
    return g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
}

LocalPlayer* LocalHero(GlobalData* g_data) {
    BaseActor* hero = SessionLocalPlayer(g_data);
    return hero && hero->IsLocalHero() ? static_cast<LocalPlayer*>(hero) : nullptr;
}
