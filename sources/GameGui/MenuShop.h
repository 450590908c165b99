// MenuShop: the shop window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuShop : public MenuBase {
public:
    MenuShop();
    ~MenuShop() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    float buy_factor = 0;      // price factor for buying
    float sell_factor = 0;     // price factor for selling
    lumora::u8 shop_kind = 0;  // stored, never read
};
