// MenuRadialMain3: the third page of the in-game radial main menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain3 : public MenuRadial {
public:
    MenuRadialMain3();
    ~MenuRadialMain3() override;

    void CreateContent() override;
};
