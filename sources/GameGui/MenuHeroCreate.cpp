// MenuHeroCreate: the hero creation window.
#include "sources/GameGui/MenuHeroCreate.h"

#include "sources/GameGui/MenuWindow.h"

MenuHeroCreate::MenuHeroCreate() = default;

MenuHeroCreate::~MenuHeroCreate() = default;

void MenuHeroCreate::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_HERO_CREATE));
}

void MenuHeroCreate::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
}

void MenuHeroCreate::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_MNU_HERO_CREATE));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}
