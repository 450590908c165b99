// MenuTradeItems: the window that picks an item for the trade offer.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuTradeItems : public MenuBase {
public:
    MenuTradeItems();
    ~MenuTradeItems() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void Layout() override;

    lumora::i32 target_slot = 7;  // the trade offer slot being filled, 0..4; 7 while idle
};
