// MenuInventory: the bag window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuInventory : public MenuBase {
public:
    MenuInventory();
    ~MenuInventory() override;

    void SetupWindowFrame() override;
    void Layout() override;

    // Rebuilds the bag's grid from the local hero's inventory; waits for the window's grid.
    void Refresh(bool /*relayout*/) {}
};
