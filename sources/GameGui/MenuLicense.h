// MenuLicense: the terms of use window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuLicense : public MenuBase {
public:
    MenuLicense();
    ~MenuLicense() override;

    void CreateContent() override;
    void Layout() override;
};
