// MenuArenaRate: the arena rating window.
#include "sources/GameGui/MenuArenaRate.h"

#include "sources/GameGui/MenuWindow.h"

MenuArenaRate::MenuArenaRate() = default;

MenuArenaRate::~MenuArenaRate() = default;

void MenuArenaRate::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuArenaRate::SetupClientArea() {
    MenuBase::SetupClientArea();
    client_area.background.SetPicture(nullptr);
    client_area.background.SetSize(0, 0);
}

void MenuArenaRate::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuArenaRate::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
