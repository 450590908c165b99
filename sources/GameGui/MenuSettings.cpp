// MenuSettings: the settings window, in its in-game (variant 0) and out-of-game (variant 1) forms.
#include "sources/GameGui/MenuSettings.h"

#include "sources/GameGui/MenuWindow.h"

MenuSettings::MenuSettings() = default;

MenuSettings::~MenuSettings() = default;

void MenuSettings::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSettings::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetLayoutVariant(1);
}

void MenuSettings::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
