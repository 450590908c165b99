// MenuLogin: the login window: login and password for the master server.
#include "sources/GameGui/MenuLogin.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"

MenuLogin::MenuLogin() = default;

MenuLogin::~MenuLogin() = default;

void MenuLogin::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOGIN));
}

void MenuLogin::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}

void MenuLogin::SetLoginAcceptor(MenuBase* acceptor, lumora::u16 choice) {
    LM_ASSERT(acceptor);
    login_acceptor = acceptor;
    login_choice = choice;
}
