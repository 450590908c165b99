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
    if (layout_variant == 0) {
        client_area.SetSize(static_cast<lumora::i16>(window_frame.width - 2),
                            static_cast<lumora::i16>(window_frame.height - 1));
        client_area.SetPosition(static_cast<lumora::i16>(window_frame.x + 1),
                                static_cast<lumora::i16>(window_frame.y + 1));
    }
}
