// MenuLoot: the loot window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuLoot : public MenuBase {
public:
    MenuLoot();
    ~MenuLoot() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
