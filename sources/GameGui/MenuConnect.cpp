// MenuConnect: the connecting window shown while a master or game connection starts.
#include "sources/GameGui/MenuConnect.h"

#include "sources/GameGui/MenuWindow.h"

MenuConnect::MenuConnect() = default;

MenuConnect::~MenuConnect() = default;

void MenuConnect::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_CONNECT));
}

void MenuConnect::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuConnect::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
