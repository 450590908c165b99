// MenuGroupLoot: the party loot window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuGroupLoot : public MenuBase {
public:
    MenuGroupLoot();
    ~MenuGroupLoot() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
