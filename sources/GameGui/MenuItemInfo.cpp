// MenuItemInfo: the item information window.
#include "sources/GameGui/MenuItemInfo.h"

#include "sources/GameGui/MenuWindow.h"

MenuItemInfo::MenuItemInfo() = default;

MenuItemInfo::~MenuItemInfo() = default;

void MenuItemInfo::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuItemInfo::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuItemInfo::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(client_area.x, client_area.y);
    window_frame.SetSize(client_area.width, client_area.height);
}
