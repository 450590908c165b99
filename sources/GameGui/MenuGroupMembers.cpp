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
    if (layout_variant == 0) {
        client_area.SetSize(static_cast<lumora::i16>(window_frame.width - 2),
                            static_cast<lumora::i16>(window_frame.height - 1));
        client_area.SetPosition(static_cast<lumora::i16>(window_frame.x + 1),
                                static_cast<lumora::i16>(window_frame.y + 1));
    }
}
