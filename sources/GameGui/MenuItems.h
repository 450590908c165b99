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

    // Rebuild the source and candidate slots, or redraw the source slot when the changed inventory slot
    // is the source's; they wait for the window's slots.
    void Refresh(bool /*relayout*/) {}
    void UpdateSourceSlot(lumora::u16 /*inv_index*/) {}

    lumora::u32 source = 7;  // the source bag index, read as u16
};
