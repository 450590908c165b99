// MenuRadialChat1: the first page of the chat radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialChat1 : public MenuRadial {
public:
    MenuRadialChat1();
    ~MenuRadialChat1() override;
};
