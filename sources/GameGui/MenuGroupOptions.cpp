// MenuGroupOptions: the party options window.
#include "sources/GameGui/MenuGroupOptions.h"

#include "sources/GameGui/MenuWindow.h"

MenuGroupOptions::MenuGroupOptions() = default;

MenuGroupOptions::~MenuGroupOptions() = default;

void MenuGroupOptions::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU));
}

void MenuGroupOptions::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(0);
}

void MenuGroupOptions::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
