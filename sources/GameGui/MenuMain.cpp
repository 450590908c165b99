// MenuMain: the main menu: the start screen of the program.
#include "sources/GameGui/MenuMain.h"

#include "sources/GameGui/MenuWindow.h"

MenuMain::MenuMain() = default;

MenuMain::~MenuMain() = default;

void MenuMain::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MAIN_BACK));
}

void MenuMain::CreateContent() {
    SetLayoutVariant(1);
    SetRightSoftKeyVisible(0);
}

void MenuMain::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
