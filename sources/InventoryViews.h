// InventoryViews: the windows that show the local hero's inventory, as the server's item updates tell them
// of changed slots; GuiInventoryViews reaches the GUI's windows.
#pragma once

#include "engine/core/types.h"

struct GlobalData;

// The game session calls these in the order its item updates require; a test puts a recording one in
// place of the GUI's.
class InventoryViews {
public:
    virtual ~InventoryViews() = default;

    // The bag window rebuilds its grid.
    virtual void RefreshBag() = 0;
    // The bag item and equipped item radial menus close when they are shown for that slot.
    virtual void CloseItemRadials(lumora::u16 slot) = 0;
    // The character window refills itself from the hero.
    virtual void RefreshCharacter() = 0;
    // The loot window's and the party loot window's copies of the inventory.
    virtual void UpdateLootCopy() = 0;
    virtual void UpdateGroupLootCopy() = 0;
    // The item choice window rebuilds its slots.
    virtual void RefreshItemChoice() = 0;
    // The repair window drops the slot, which became empty.
    virtual void SlotEmptied(lumora::u16 slot) = 0;
    // The character window redraws the doll slot and the item choice window its source slot, each while
    // shown.
    virtual void UpdateDollSlot(lumora::u16 slot) = 0;
    virtual void UpdateItemChoiceSource(lumora::u16 slot) = 0;
};

class GuiInventoryViews : public InventoryViews {
public:
    // The windows of g_data's GUI, which must exist whenever a call is made.
    explicit GuiInventoryViews(GlobalData* const* data) : g_data(data) {}

    void RefreshBag() override;
    void CloseItemRadials(lumora::u16 slot) override;
    void RefreshCharacter() override;
    void UpdateLootCopy() override;
    void UpdateGroupLootCopy() override;
    void RefreshItemChoice() override;
    void SlotEmptied(lumora::u16 slot) override;
    void UpdateDollSlot(lumora::u16 slot) override;
    void UpdateItemChoiceSource(lumora::u16 slot) override;

private:
    GlobalData* const* g_data;  // the owner's record pointer, set after construction
};
