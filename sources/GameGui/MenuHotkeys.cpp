// MenuHotkeys: the window that puts a skill or an item on a hotkey.
#include "sources/GameGui/MenuHotkeys.h"

#include "sources/GameGui/MenuWindow.h"

MenuHotkeys::MenuHotkeys() = default;

MenuHotkeys::~MenuHotkeys() = default;

void MenuHotkeys::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuHotkeys::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
