// MenuQuestsList: the quest list window.
#include "sources/GameGui/MenuQuestsList.h"

#include "sources/GameGui/MenuWindow.h"

MenuQuestsList::MenuQuestsList() = default;

MenuQuestsList::~MenuQuestsList() = default;

void MenuQuestsList::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuQuestsList::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
}

void MenuQuestsList::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
