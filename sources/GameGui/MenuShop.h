// MenuShop: the shop window.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/SlotGrid.h"
#include "sources/Inventory.h"

// The pages of the window; also the count id of a deal made on that page.
enum ShopPages : lumora::u16 {
    SP_ShopGoods = 0,       // the merchant's goods
    SP_MyGoods = 1,         // the hero's goods for sale
    SP_PurchasedGoods = 2,  // the basket
    SP_SoldGoods = 3,       // the units marked for sale
};

// A bag slot of the hero's: on page 1 its whole content, on page 3 the units of it marked for sale.
struct BagGoods {
    lumora::u32 inv_index = 0;  // the bag slot's inventory index, 14 or more
    InventorySlot islot;
};

// A local basket over a snapshot of the hero's inventory and gold taken at every show: the player marks
// units to buy and to sell on four pages and sees the gold he would have after the deal. Nothing reaches
// the server before the left soft key sends every sale, every purchase and the answer 0, and closes. Any
// other way of closing drops the basket.
class MenuShop : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kTabId = 4;
    static constexpr lumora::i16 kFirstSlotId = 5;  // slot k has the id kFirstSlotId + k
    // The most goods the list holds: one slot each, widget ids 5 to 10005.
    static constexpr lumora::u32 kMaxShopGoods = 10001;
    static constexpr lumora::i16 kLastSlotId = kFirstSlotId + kMaxShopGoods - 1;
    // GUI strings: the title of page 0 (the others follow), too little gold, no room in the bag.
    static constexpr lumora::i32 kTitleString = 74;
    static constexpr lumora::i32 kNoGoldString = 78;
    static constexpr lumora::i32 kNoRoomString = 53;

    MenuShop();
    ~MenuShop() override;

    // The soft keys; once enabled again with the focus in the grid, the remembered slot takes it back.
    void OnEnabledChanged() override;
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Empties the lists, takes the hero's inventory and gold, sorts the goods and opens on page 0 with the
    // page selector focused; the building's sounds start.
    void OnShow() override;
    // Closes the information and count windows opened from this one, drops the basket and, while the game
    // session lasts, leaves the building for the location's sounds.
    void OnHide() override;
    // A count chosen for the deal on the focused slot; ignored while hidden.
    void AcceptCount(lumora::i16 count_id, lumora::u16 count) override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Sends the deal and closes.
    void OnLeftSoftKey() override;
    // Buys, sells or takes back the focused slot's units by page.
    void OnRightSoftKey() override;

    // Appends one good to the merchant's list.
    void AddShopGoods(const InventorySlot& goods);
    // Empties the merchant's list before the server fills it again.
    void ClearShopGoods() { shop_goods.clear(); }

    // Sorts the goods by item class, empty entries first, with the window's own (not stable) quicksort.
    static void SortGoods(lumora::Vector<InventorySlot>& goods);
    // The price of one unit bought: price x buy factor truncated, at least 1.
    lumora::i32 BuyPrice(const InventorySlot& islot) const;
    // The price of one unit sold: by durability for items it applies to, else price x sell factor rounded.
    lumora::i32 SellPrice(const InventorySlot& islot) const;
    // Lists every bag slot of the working copy that holds units of an item without the special tint.
    void FillMyGoods();
    // Puts every basket entry into the inventory; false at the first that does not fit.
    bool ApplyPurchasedGoodsToInventory(Inventory& inventory) const;
    // How many units of a merchant's good the gold and the bag beside the basket allow (78 or 53 shown
    // when none).
    lumora::u16 CountAffordable(const InventorySlot* islot);
    // How many units marked for sale can be taken back with the gold and the basket still fitting (78 or
    // 53 shown when none).
    lumora::u16 CountReturnable(const BagGoods* sslot);
    // The four deals on slot k of the current page; count above 0.
    void BuyUnits(lumora::i32 k, lumora::u16 count);
    void SellUnits(lumora::i32 k, lumora::u16 count);
    void TakeBackPurchase(lumora::i32 k, lumora::u16 count);
    void TakeBackSale(lumora::i32 k, lumora::u16 count);
    // One CLP_SHOP_SELL per sale, one CLP_SHOP_BUY per basket entry, the answer 0, then closes.
    void SendDeal();
    // Rebuilds the current page's slots; with relayout also the layout and the focus.
    void Refresh(bool relayout);
    void RestoreFocus();
    void ScrollToFocusedSlot();

    SlotGrid grid{kFirstSlotId};  // vf_slots, w_slots, the slots and sl_scroll (id kScrollId)
    Selector sel_shop_tab;        // the page, 0..3 with wrap-around
    LabelBox lb_title;
    LabelBox lb_item_name;
    LabelBox lb_gold;
    LabelBox lb_price;
    Inventory inventory_copy;            // the hero's inventory with the sold units taken out
    lumora::u32 gold_balance = 0;        // gold after the deal
    lumora::u32 selected_item_name = 0;  // in-game string id of the focused item's name, 0 = none
    lumora::ColorShift selected_item_tint;
    lumora::i32 focused_slot_index = -1;       // index of the last focused slot, -1 = none
    lumora::Vector<InventorySlot> shop_goods;  // the merchant's goods, count 1 and durability 100 each
    lumora::Vector<BagGoods> my_goods;
    lumora::Vector<InventorySlot> purchased_goods;  // up to MaxPerSlot units each, durability 100
    lumora::Vector<BagGoods> sold_goods;            // at most one entry per bag slot
    float buy_factor = 0;
    float sell_factor = 0;
    lumora::i32 selected_price = -1;  // unit price of the focused entry, -1 = none
    lumora::u8 shop_kind = 0;         // stored, never read

private:
    // Entries of the current page and their count.
    lumora::u32 PageSize() const;
    // The page's entry k, or null (asserting) when k is past the list or the entry is empty.
    const InventorySlot* PageEntry(lumora::i32 k) const;
    // The unit price of an entry of the current page.
    lumora::i32 PagePrice(const InventorySlot& islot) const;
    bool TabFocused() const { return sel_shop_tab.IsFocused(); }
    void OnPageChanged();
    void OnTabFocusChanged(bool gained);
    void OnSlotFocused(lumora::i32 k);
    void ClearSelection();
    void ShowSlotInfo(lumora::i32 k);
    // The deal key: the focused slot's deal, through the count window for more than one unit.
    void OnDeal();
    // Whether slot k holds an entry of the current page (asserting when not).
    bool RequireEntry(lumora::i32 k, lumora::u32 list_size) const;
    void AddGold(lumora::u64 amount);
    void TakeGold(lumora::u64 amount);
    void ResetInventoryCopy();
    void ResetGold();
    void UpdateDealKey();
    void FillGold();
    void FillSelection();
};
