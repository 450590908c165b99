// MenuTrade: the trade window.
#include "sources/GameGui/MenuTrade.h"

#include "sources/GameGui/MenuWindow.h"

MenuTrade::MenuTrade() = default;

MenuTrade::~MenuTrade() = default;

void MenuTrade::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_TRADE));
}

void MenuTrade::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
