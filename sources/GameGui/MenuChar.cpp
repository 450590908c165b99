// MenuChar: the character window.
#include "sources/GameGui/MenuChar.h"

#include "sources/GameGui/MenuWindow.h"

MenuChar::MenuChar() = default;

MenuChar::~MenuChar() = default;

void MenuChar::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_CHAR));
}

void MenuChar::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
