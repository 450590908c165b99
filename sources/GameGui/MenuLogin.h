// MenuLogin: the login window: login and password for the master server.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuLogin : public MenuBase {
public:
    MenuLogin();
    ~MenuLogin() override;

    void SetupWindowFrame() override;
    void Layout() override;

    // The menu that receives OnLoginAccepted(choice) on accept: choice 0 lists the servers, 1 the SMS
    // offers. The acceptor must not be null.
    void SetLoginAcceptor(MenuBase* acceptor, lumora::u16 choice);
    // Empties the login and password fields; the window has no fields yet, so there is nothing to empty.
    void ClearFields() {}

    MenuBase* login_acceptor = nullptr;  // not owned
    lumora::u16 login_choice = 0;
};
