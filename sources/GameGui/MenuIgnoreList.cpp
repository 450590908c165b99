// MenuIgnoreList: the ignore list window.
#include "sources/GameGui/MenuIgnoreList.h"

#include "sources/GameGui/MenuWindow.h"

MenuIgnoreList::MenuIgnoreList() = default;

MenuIgnoreList::~MenuIgnoreList() = default;

void MenuIgnoreList::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_MEMBERS));
}

void MenuIgnoreList::CreateContent() {
    SetLayoutVariant(0);
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}

void MenuIgnoreList::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
    InsetClientArea(this);
}
