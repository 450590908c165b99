// MenuRadialMain1: the first page of the in-game radial main menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain1 : public MenuRadial {
public:
    MenuRadialMain1();
    ~MenuRadialMain1() override;

    void CreateContent() override;
};
