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

    // While shown: takes a copy of the local hero's inventory, on which takes are tried.
    void UpdateInventoryCopy();

    Inventory inventory_copy;
};
