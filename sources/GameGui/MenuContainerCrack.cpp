// MenuContainerCrack: the waiting window while a locked container opens.
#include "sources/GameGui/MenuContainerCrack.h"

#include "sources/GameGui/MenuWindow.h"

MenuContainerCrack::MenuContainerCrack() = default;

MenuContainerCrack::~MenuContainerCrack() = default;

void MenuContainerCrack::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_PROGRESS));
}

void MenuContainerCrack::CreateContent() {
    SetMayBeForeground(0);
    EnableInputLock();
    SetRightSoftKeyVisible(0);
}

void MenuContainerCrack::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
