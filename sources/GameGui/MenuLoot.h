// MenuLoot: the loot window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/Inventory.h"

class MenuLoot : public MenuBase {
public:
    MenuLoot();
    ~MenuLoot() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The most stacks a container holds: one slot each, widget ids 5 to 138.
    static constexpr lumora::u32 kMaxPooledItems = 134;

    // Appends one of the container's stacks.
    void AddPooledItem(const InventorySlot& item);
    // Empties the container's stacks before the server fills them again.
    void ClearPooledItems() { pooled_items.clear(); }
    // While shown: takes a copy of the local hero's inventory, on which takes are tried.
    void UpdateInventoryCopy();

    Inventory inventory_copy;
    // The container's stacks in the server's order: an entry's position is its container index.
    lumora::Vector<InventorySlot> pooled_items;
};
