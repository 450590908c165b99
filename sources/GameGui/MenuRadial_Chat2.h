// MenuRadialChat2: the second page of the chat radial menu.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialChat2 : public MenuRadial {
public:
    MenuRadialChat2();
    ~MenuRadialChat2() override;
};
