// MenuTargets: the target list window.
#include "sources/GameGui/MenuTargets.h"

#include "sources/GameGui/MenuWindow.h"

MenuTargets::MenuTargets() = default;

MenuTargets::~MenuTargets() = default;

void MenuTargets::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_TARGETS));
}

void MenuTargets::CreateContent() {
    SetLayoutVariant(0);
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}

void MenuTargets::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
