// MenuServerChoose: the game server list.
#include "sources/GameGui/MenuServerChoose.h"

#include "sources/GameGui/MenuWindow.h"

MenuServerChoose::MenuServerChoose() = default;

MenuServerChoose::~MenuServerChoose() = default;

void MenuServerChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuServerChoose::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(1);
}

void MenuServerChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
