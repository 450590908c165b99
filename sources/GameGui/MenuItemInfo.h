// MenuItemInfo: the item information window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuItemInfo : public MenuBase {
public:
    MenuItemInfo();
    ~MenuItemInfo() override;

    void SetupClientArea() override;
    void CreateContent() override;
    void Layout() override;
};
