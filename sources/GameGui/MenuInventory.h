// MenuInventory: the bag window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuInventory : public MenuBase {
public:
    MenuInventory();
    ~MenuInventory() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
