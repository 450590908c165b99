// MenuRadialPlayersOperations1: the radial menu of operations on other heroes.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialPlayersOperations1 : public MenuRadial {
public:
    MenuRadialPlayersOperations1();
    ~MenuRadialPlayersOperations1() override;

    void CreateContent() override;
};
