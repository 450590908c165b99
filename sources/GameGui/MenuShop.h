// MenuShop: the shop window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/Inventory.h"

class MenuShop : public MenuBase {
public:
    MenuShop();
    ~MenuShop() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The most goods the list holds: one slot each, widget ids 5 to 10005.
    static constexpr lumora::u32 kMaxShopGoods = 10001;

    // Appends one good to the merchant's list.
    void AddShopGoods(const InventorySlot& goods);
    // Empties the merchant's list before the server fills it again.
    void ClearShopGoods() { shop_goods.clear(); }

    lumora::Vector<InventorySlot> shop_goods;  // the merchant's goods, count 1 and durability 100 each
    float buy_factor = 0;                      // price factor for buying
    float sell_factor = 0;                     // price factor for selling
    lumora::u8 shop_kind = 0;                  // stored, never read
};
