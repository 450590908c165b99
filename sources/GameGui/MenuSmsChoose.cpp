// MenuSmsChoose: the list of SMS offers.
#include "sources/GameGui/MenuSmsChoose.h"

#include "sources/GameGui/MenuWindow.h"

MenuSmsChoose::MenuSmsChoose() = default;

MenuSmsChoose::~MenuSmsChoose() = default;

void MenuSmsChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSmsChoose::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(1);
    SetRightSoftKeyVisible(0);
}

void MenuSmsChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
