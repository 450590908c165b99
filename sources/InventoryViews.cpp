// GuiInventoryViews: the inventory updates handed to the GUI's windows.
#include "sources/InventoryViews.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GlobalData.h"

using lumora::u16;

void GuiInventoryViews::RefreshBag() {
    (*g_data)->game_gui->menu_inventory->Refresh(true);
}

void GuiInventoryViews::CloseItemRadials(u16 slot) {
    GameGui* gui = (*g_data)->game_gui;
    gui->menu_radial_item_operations1->CloseIfShowing(slot);
    gui->menu_radial_doll_item_operations->CloseIfShowing(slot);
}

void GuiInventoryViews::RefreshCharacter() {
    (*g_data)->game_gui->menu_char->RefreshHero();
}

void GuiInventoryViews::UpdateLootCopy() {
    (*g_data)->game_gui->menu_loot->UpdateInventoryCopy();
}

void GuiInventoryViews::UpdateGroupLootCopy() {
    (*g_data)->game_gui->menu_group_loot->UpdateInventoryCopy();
}

void GuiInventoryViews::RefreshItemChoice() {
    (*g_data)->game_gui->menu_items->Refresh(true);
}

void GuiInventoryViews::SlotEmptied(u16 slot) {
    (*g_data)->game_gui->menu_repair->OnBagSlotUpdated(static_cast<lumora::u8>(slot));
}

void GuiInventoryViews::UpdateDollSlot(u16 slot) {
    MenuChar* menu = (*g_data)->game_gui->menu_char;
    if (menu->Visible())
        menu->UpdateDollSlot(slot);
}

void GuiInventoryViews::UpdateItemChoiceSource(u16 slot) {
    MenuItems* menu = (*g_data)->game_gui->menu_items;
    if (menu->Visible())
        menu->UpdateSourceSlot(slot);
}

void GuiInventoryViews::UpdateHotkeys() {
    (*g_data)->game_gui->menu_radial_hotkeys->UpdateAvailability();
}
