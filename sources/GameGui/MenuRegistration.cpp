// MenuRegistration: the account registration window.
#include "sources/GameGui/MenuRegistration.h"

#include "sources/GameGui/MenuWindow.h"

MenuRegistration::MenuRegistration() = default;

MenuRegistration::~MenuRegistration() = default;

void MenuRegistration::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuRegistration::CreateContent() {
    SetLayoutVariant(1);
}

void MenuRegistration::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
