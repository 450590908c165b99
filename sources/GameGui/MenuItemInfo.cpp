// MenuItemInfo: the item information window.
#include "sources/GameGui/MenuItemInfo.h"

#include "sources/GameGui/MenuWindow.h"

MenuItemInfo::MenuItemInfo() = default;

MenuItemInfo::~MenuItemInfo() = default;

void MenuItemInfo::OnShow() {
    MenuBase::OnShow();
    // Without a widget in the tab order only the window itself takes the focus.
    if (Widget* first = FirstByTabOrder())
        first->FocusFirst();
    SetFocus();
}

void MenuItemInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuItemInfo::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuItemInfo::CreateContent() {
    window_frame.AddChild(&item_info);
    item_info.CreateContent(this, g_data);
    // The window offers no second action, so the right soft key stays hidden.
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuItemInfo::Layout() {
    MenuBase::Layout();
    // The frame covers the whole client area, so centring the panel in the frame also centres it
    // in the client area.
    window_frame.SetPosition(client_area.x, client_area.y);
    window_frame.SetSize(client_area.width, client_area.height);
    // The panel has to be laid out before it is placed, because the centring reads its width and
    // height. In a frame 176 wide, a panel 160 wide lands at x = (176 - 160) / 2 = 8.
    item_info.Layout();
    item_info.SetPosition(static_cast<lumora::i16>((window_frame.width - item_info.width) / 2),
                          static_cast<lumora::i16>((window_frame.height - item_info.height) / 2));
}

void MenuItemInfo::FillContent() {
    item_info.FillContent();
}

void MenuItemInfo::OnKeyLeft() {
    item_info.MoveFocusLeft();
}

void MenuItemInfo::OnKeyRight() {
    item_info.FocusNextSlot();
}

void MenuItemInfo::OnKeyUp() {
    item_info.MoveFocusUp();
}

void MenuItemInfo::OnKeyDown() {
    item_info.MoveFocusDown();
}

void MenuItemInfo::OnLeftSoftKey() {
    Close();
}
