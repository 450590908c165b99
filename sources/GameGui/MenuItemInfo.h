// MenuItemInfo: the item information window.
#pragma once

#include "sources/GameGui/ItemInfo.h"
#include "sources/GameGui/MenuBase.h"

// The item panel alone, centred over the client area, for the slot GameGui::ShowItemInfo gave it; the
// arrow keys move between the panel's slots and the left soft key closes the window.
class MenuItemInfo : public MenuBase {
public:
    MenuItemInfo();
    ~MenuItemInfo() override;

    // The menu's show, then the focus on the panel's first slot now that the panel is laid out.
    void OnShow() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    ItemInfo item_info;
};
