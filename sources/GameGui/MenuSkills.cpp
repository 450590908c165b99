// MenuSkills: the skills window.
#include "sources/GameGui/MenuSkills.h"

#include "sources/GameGui/MenuWindow.h"

MenuSkills::MenuSkills() = default;

MenuSkills::~MenuSkills() = default;

void MenuSkills::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_SKILLS));
}

void MenuSkills::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
}

void MenuSkills::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_MNU_SKILLS));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
