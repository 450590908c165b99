// MenuGroupLoot: the party loot window.
#pragma once

#include "sources/GameGui/MenuBase.h"
#include "sources/Inventory.h"

class MenuGroupLoot : public MenuBase {
public:
    MenuGroupLoot();
    ~MenuGroupLoot() override;

    void SetupWindowFrame() override;
    void Layout() override;
    // The emptied places of the party loot lists go whenever the window shows or hides.
    void OnShow() override;
    void OnHide() override;

    // Rebuilds the page's slots; waits for the window's grid.
    void Refresh(bool /*relayout*/) {}
    // The slot at that position of its list shows its seconds (or vote) again; waits for the grid.
    void UpdatePrivateSlot(lumora::i32 /*index*/) {}
    void UpdateVoteSlot(lumora::i32 /*index*/) {}
    void UpdateLeaderSlot(lumora::i32 /*index*/) {}
    // The right soft key offers the focused slot's action; waits for the grid.
    void UpdateRightSoftKey() {}

    // While shown: takes a copy of the local hero's inventory, on which takes are tried.
    void UpdateInventoryCopy();

    Inventory inventory_copy;

private:
    // Removes the emptied slots of the three lists while a game session exists.
    void CompactPartyLoot();
};
