// MenuRadialItemOperations1: the radial menu of operations on a bag item.
#include "sources/GameGui/MenuRadial_ItemOperations1.h"

#include "engine/core/map.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// The target byte of an item used on no other item.
constexpr u8 kNoTargetSlot = 0xFF;
// The last class an item may be used or put on from.
constexpr u8 kLastUsableClass = 13;

}  // namespace

MenuRadialItemOperations1::MenuRadialItemOperations1() = default;

MenuRadialItemOperations1::~MenuRadialItemOperations1() = default;

void MenuRadialItemOperations1::OnShow() {
    // UpdateButtons does its work only if Visible() already holds and there is a session;
    // otherwise the buttons keep their earlier state.
    UpdateButtons();
    MenuRadial::OnShow();
}

void MenuRadialItemOperations1::OnConfirm(u16 question_id, u16 answer) {
    // The menu closes right after asking, so the answer arrives when it is no longer shown. The
    // question is a member and not a local of OnDownButton so that it still exists by then.
    discard_question.Answer(g_data, question_id, answer);
}

void MenuRadialItemOperations1::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_TO_HOTKEYS);
    DisableButton(BTN_UP);
    SetButtonIcon(BTN_DOWN, GPI_ICON_TRASH);
    SetButtonIcon(BTN_CENTER, GPI_ICON_EQUIP);
    HideRightSoftKey();
}

const InventorySlot* MenuRadialItemOperations1::ActedSlot() {
    const InventorySlot* islot = ItemRadialSlot(g_data, slot_index);
    if (!islot)
        return nullptr;
    // The second argument is what the method returns when the assertion fails. Callers thus need a
    // single null check, after which they may read the slot's item.
    LM_ASSERT(!islot->IsEmpty(), nullptr);
    return islot;
}

void MenuRadialItemOperations1::OnRightButton() {
    const InventorySlot* islot = ActedSlot();
    if (!islot)
        return;
    g_data->game_gui->ShowHotkeys(nullptr, islot);
    Close();
}

void MenuRadialItemOperations1::OnDownButton() {
    const InventorySlot* islot = ActedSlot();
    if (!islot)
        return;
    discard_question.Ask(g_data, this, slot_index, *islot);
    Close();
}

void MenuRadialItemOperations1::OnCenterButton() {
    const InventorySlot* islot = ActedSlot();
    if (!islot)
        return;
    const ItemData* item = islot->item;
    // Only items of a usable class get the pending display on the game screen; equipment skips it,
    // but the request below is sent for both.
    if (IsUsableItemClass(item->item_class)) {
        if (MenuGame* screen = g_data->game_gui->menu_game) {
            screen->ShowSelectedItem(item);
            screen->SetItemUsePending(1);
            screen->HideSelectedSkill();
        }
    }
    // The slot index is cut to one byte, so it must stay below 256.
    SendUseItem(g_data->game_play->net_client, static_cast<u8>(slot_index), kNoTargetSlot, item->id);
    Close();
}

void MenuRadialItemOperations1::UpdateButtons() {
    if (!Visible() || !g_data->game_play)
        return;
    const InventorySlot* islot = ActedSlot();
    if (!islot)
        return;
    const ItemData& item = *islot->item;
    GamePlay& play = *g_data->game_play;
    const LocalPlayer& hero = *play.local_player;
    // The bond matters only in a location of the bonded kind; elsewhere a bond_counter of 0 does
    // no harm.
    const bool allowed = play.location.descriptor.loc_kind != kBondedLocationKind || hero.bond_counter != 0;
    const bool usable = IsUsableItemClass(item.item_class);
    Button(BTN_DOWN)->SetEnabled(item.special_tint == 0);
    Button(BTN_RIGHT)->SetEnabled(usable);
    IconSlot& centre = *Button(BTN_CENTER);
    // This class is settled here, without the level and skill check. With 3 seconds left the
    // centre is disabled and shows 3; at 0 it is enabled if the location allows it.
    if (item.item_class == kCooldownItemClass) {
        const i32 seconds = play.ItemCooldownSeconds();
        centre.SetEnabled(allowed && seconds == 0);
        centre.SetIcon(centre.icon_frame.Picture(), static_cast<u16>(seconds), 1);
        return;
    }
    bool may_use = usable;
    // Usable classes need no further check. Other classes up to 13 must pass CanUseItem with the
    // hero's level and skills, and those above 13 stay unusable. The skill levels are collected
    // only when that check is made.
    if (!may_use && item.item_class <= kLastUsableClass) {
        Map<u8, u8> hero_skills;
        play.skills_manager.CollectLevels(hero_skills);
        may_use = CanUseItem(hero.Level(), hero_skills, &item);
    }
    centre.SetEnabled(allowed && may_use);
    // The 0 clears a number that an item of the cooldown class may have left when the menu was
    // shown for another slot.
    centre.SetIcon(centre.icon_frame.Picture(), 0, 1);
}

void MenuRadialItemOperations1::CloseIfShowing(u32 index) {
    // The index alone would not do: slot_index keeps its last value after the menu has closed.
    if (Visible() && slot_index == index)
        Close();
}
