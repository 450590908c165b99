// MenuRadialDollItemOperations: the radial menu of operations on a worn item.
#include "sources/GameGui/MenuRadial_DollItemOperations.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"

using namespace lumora;

// Offers three operations on a worn item: left opens the arena rate menu, down asks whether to
// discard the item, and the centre sends a command through the net client. slot_index names the
// item's slot and must be set before the show, when UpdateButtons decides if discarding is
// possible. The answer to the question comes back through OnConfirm.
MenuRadialDollItemOperations::MenuRadialDollItemOperations() = default;

MenuRadialDollItemOperations::~MenuRadialDollItemOperations() = default;

void MenuRadialDollItemOperations::OnShow() {
    UpdateButtons();
    MenuRadial::OnShow();
}

void MenuRadialDollItemOperations::OnConfirm(u16 question_id, u16 answer) {
    discard_question.Answer(g_data, question_id, answer);
}

void MenuRadialDollItemOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetButtonIcon(BTN_LEFT, GPI_ICON_ARENA_RATE);
    DisableButton(BTN_RIGHT);
    DisableButton(BTN_UP);
    SetButtonIcon(BTN_DOWN, GPI_ICON_TRASH);
    SetButtonIcon(BTN_CENTER, GPI_ICON_SWAP_SET);
    HideRightSoftKey();
}

void MenuRadialDollItemOperations::OnLeftButton() {
    OpenInstead(g_data->game_gui->menu_arena_rate);
}

void MenuRadialDollItemOperations::OnDownButton() {
    const InventorySlot* islot = ItemRadialSlot(g_data, slot_index);
    if (!islot)
        return;
    // UpdateButtons enables the down button only for a filled slot, so an empty one is not
    // expected here.
    LM_ASSERT(!islot->IsEmpty());
    discard_question.Ask(g_data, this, slot_index, *islot);
    Close();
}

void MenuRadialDollItemOperations::OnCenterButton() {
    if (g_data->game_play)
        SendRadialCommand(g_data->game_play->net_client);
    Close();
}

void MenuRadialDollItemOperations::UpdateButtons() {
    const InventorySlot* islot = ItemRadialSlot(g_data, slot_index);
    // CreateContent leaves this button enabled, so each show decides anew. The order of the tests
    // matters: the item is read only once the slot is known to exist and be filled.
    Button(BTN_DOWN)->SetEnabled(islot && !islot->IsEmpty() && islot->item->special_tint == 0);
}

void MenuRadialDollItemOperations::CloseIfShowing(u32 index) {
    // An index other than this menu's slot leaves it open.
    if (Visible() && slot_index == index)
        Close();
}
