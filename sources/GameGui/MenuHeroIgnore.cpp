// MenuHeroIgnore: the window that adds a hero to the ignore list.
#include "sources/GameGui/MenuHeroIgnore.h"

#include "sources/GameGui/MenuWindow.h"

MenuHeroIgnore::MenuHeroIgnore() = default;

MenuHeroIgnore::~MenuHeroIgnore() = default;

void MenuHeroIgnore::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_HERO_REMOVE));
}

void MenuHeroIgnore::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
