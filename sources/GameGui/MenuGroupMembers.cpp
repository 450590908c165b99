// MenuGroupMembers: the party members window.
#include "sources/GameGui/MenuGroupMembers.h"

#include "sources/GameGui/MenuWindow.h"

MenuGroupMembers::MenuGroupMembers() = default;

MenuGroupMembers::~MenuGroupMembers() = default;

void MenuGroupMembers::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_MEMBERS));
}

void MenuGroupMembers::CreateContent() {
    SetLayoutVariant(0);
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}

void MenuGroupMembers::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
    InsetClientArea(this);
}
