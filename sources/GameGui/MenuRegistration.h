// MenuRegistration: the account registration window.
#pragma once

#include "engine/core/string.h"
#include "sources/GameGui/MenuBase.h"

class MenuRegistration : public MenuBase {
public:
    MenuRegistration();
    ~MenuRegistration() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The texts of the login and password fields; the master session sends them with a registration.
    lumora::WString login_text;
    lumora::WString password_text;
};
