// MenuRepair: the repair window.
#include "sources/GameGui/MenuRepair.h"

#include "sources/GameGui/MenuWindow.h"

MenuRepair::MenuRepair() = default;

MenuRepair::~MenuRepair() = default;

void MenuRepair::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_REPAIR));
}

void MenuRepair::CreateContent() {
    EnableInputLock();
}

void MenuRepair::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
