// MenuGroupInfo: the party information window.
#include "sources/GameGui/MenuGroupInfo.h"

#include "sources/GameGui/MenuWindow.h"

MenuGroupInfo::MenuGroupInfo() = default;

MenuGroupInfo::~MenuGroupInfo() = default;

void MenuGroupInfo::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_FR_MENU));
}

void MenuGroupInfo::CreateContent() {
    SetLayoutVariant(0);
    SetRightSoftKeyVisible(0);
}

void MenuGroupInfo::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
