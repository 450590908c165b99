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
    RemoveClientBackground(this);
}

void MenuArenaRate::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuArenaRate::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
