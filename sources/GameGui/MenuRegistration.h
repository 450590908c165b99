// MenuRegistration: the account registration window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuRegistration : public MenuBase {
public:
    MenuRegistration();
    ~MenuRegistration() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
