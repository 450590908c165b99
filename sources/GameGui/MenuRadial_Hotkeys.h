// MenuRadialHotkeys: the hotkeys radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialHotkeys : public MenuRadial {
public:
    MenuRadialHotkeys();
    ~MenuRadialHotkeys() override;

    void CreateContent() override;
};
