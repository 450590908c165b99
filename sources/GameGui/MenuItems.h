// MenuItems: the item choice window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuItems : public MenuBase {
public:
    MenuItems();
    ~MenuItems() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void CreateContent() override;
    void Layout() override;

    lumora::u32 source = 7;  // the source bag index, read as u16
};
