// MenuHeroIgnore: the window that adds a hero to the ignore list.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuHeroIgnore : public MenuBase {
public:
    MenuHeroIgnore();
    ~MenuHeroIgnore() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
