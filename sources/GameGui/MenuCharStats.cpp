// MenuCharStats: the hero statistics window.
#include "sources/GameGui/MenuCharStats.h"

#include "sources/GameGui/MenuWindow.h"

MenuCharStats::MenuCharStats() = default;

MenuCharStats::~MenuCharStats() = default;

void MenuCharStats::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_ITEM_INFO));
}

void MenuCharStats::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuCharStats::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
