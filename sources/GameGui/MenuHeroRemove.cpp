// MenuHeroRemove: the hero removal window.
#include "sources/GameGui/MenuHeroRemove.h"

#include "sources/GameGui/MenuWindow.h"

MenuHeroRemove::MenuHeroRemove() = default;

MenuHeroRemove::~MenuHeroRemove() = default;

void MenuHeroRemove::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuHeroRemove::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
