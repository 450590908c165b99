// MenuRadialMain2: the second page of the in-game radial main menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain2 : public MenuRadial {
public:
    MenuRadialMain2();
    ~MenuRadialMain2() override;

    void CreateContent() override;
};
