// MenuShop: the shop window.
#include "sources/GameGui/MenuShop.h"

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Sound/SoundManager.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// Window frame coordinates of the parts.
constexpr i16 kTabHeight = 20;
constexpr i16 kTabY = 5;
constexpr i16 kTitleMargin = 5;
constexpr i16 kViewY = 27;
constexpr i16 kScrollY = 26;
// The bar ends at 26 + 131 = 157, one pixel above the name line at 158. The name line is 14 high
// and ends at 172, which leaves 2 before the money line at 174.
constexpr i16 kScrollHeight = 131;
constexpr i16 kLabelMargin = 4;
constexpr i16 kLabelHeight = 14;
constexpr i16 kNameX = 2;
constexpr i16 kNameY = 158;
constexpr i16 kNameWidth = 172;
constexpr i16 kMoneyY = 174;
constexpr i16 kGoldX = 30;
constexpr i16 kPriceX = 110;
constexpr i16 kMoneyWidth = 54;
// A slot shows its stack count from 2 on.
constexpr u16 kCountThreshold = 2;
// Below this many slots the page is filled up to it; from it on up to a whole row.
constexpr u32 kMinSlots = 20;
// Given to the stack entries that BuyUnits builds itself; goods that do not stack keep the
// durability of their shop entry.
constexpr u8 kFullDurability = 100;
// Top of the u32 that holds gold_balance; AddGold stops there.
constexpr u64 kMaxGold = UINT32_MAX;

// Quicksort of n entries by InventorySlot::SortsBefore, pivot in the middle. Equal classes end up in the
// order its swaps leave them (not stable); the left part is sorted by recursion, the right one in the loop.
void SortRange(InventorySlot* first, i32 n) {
    while (n >= 2) {
        // Two entries must be settled here. For a pair already in order both scans below would
        // stop at index 1, the left part would again be both entries, and the recursion would not
        // end.
        if (n == 2) {
            if (InventorySlot::SortsBefore(first[1], first[0])) {
                const InventorySlot t = first[0];
                first[0] = first[1];
                first[1] = t;
            }
            return;
        }
        // A copy, because the swaps below can move the pivot's own entry while both scans still
        // compare against it.
        const InventorySlot pivot = first[n / 2];
        i32 i = 0;
        i32 j = n - 1;
        do {
            // Neither scan needs a bounds check: in the first round the pivot's own entry stops
            // both, and later the entries swapped to the far sides do.
            while (InventorySlot::SortsBefore(first[i], pivot))
                ++i;
            while (InventorySlot::SortsBefore(pivot, first[j]))
                --j;
            if (i < j) {
                const InventorySlot t = first[i];
                first[i] = first[j];
                first[j] = t;
                ++i;
                --j;
            }
        } while (i < j);
        // The scans can end on the same entry, which then belongs to both parts. That works
        // because the left part is sorted first: what it leaves at that place is not less than the
        // rest of the left, and the right part then starts from it.
        if (j + 1 >= 2)
            SortRange(first, j + 1);
        first += i;
        n -= i;
    }
}

// Null without a running game or before it has a local player, so callers have to test the result.
const LocalPlayer* Hero(const GlobalData* g_data) {
    return g_data->game_play ? g_data->game_play->local_player : nullptr;
}

}  // namespace

MenuShop::MenuShop() = default;

MenuShop::~MenuShop() = default;

// The goods gather here before the window is shown: OnShow sorts this list but does not clear it,
// and OnHide empties it. An entry added later would stay unsorted at the end.
void MenuShop::AddShopGoods(const InventorySlot& goods) {
    shop_goods.push_back(goods);
}

void MenuShop::SortGoods(Vector<InventorySlot>& goods) {
    if (goods.size() >= 2)
        SortRange(goods.data(), static_cast<i32>(goods.size()));
}

// Reads the item without a test, so the slot must not be empty; the same holds for SellPrice and
// PagePrice.
i32 MenuShop::BuyPrice(const InventorySlot& islot) const {
    return ScaleAtLeastOne(buy_factor, islot.item->price);
}

// Where durability applies, the price depends on the durability of this very slot, so two slots
// with the same item can bring different amounts.
i32 MenuShop::SellPrice(const InventorySlot& islot) const {
    if (islot.item->DurabilityApplies())
        return PercentOfPrice(sell_factor, islot.item->price, islot.durability);
    return RoundedPrice(sell_factor, islot.item->price);
}

// Taking goods back uses the price of the original move: a returned purchase refunds the buy
// price, a returned sale costs the sell price.
i32 MenuShop::PagePrice(const InventorySlot& islot) const {
    const u16 page = sel_shop_tab.value;
    return page == SP_ShopGoods || page == SP_PurchasedGoods ? BuyPrice(islot) : SellPrice(islot);
}

void MenuShop::AddGold(u64 amount) {
    // Summed in 64 bits so that it cannot wrap before the comparison: 4294967290 + 10 gives
    // 4294967300, which is stored as 4294967295.
    const u64 sum = u64{gold_balance} + amount;
    gold_balance = static_cast<u32>(sum > kMaxGold ? kMaxGold : sum);
}

void MenuShop::TakeGold(u64 amount) {
    // Compared before subtracting, since the unsigned difference would wrap: taking 8 from 5
    // leaves 0, not a huge balance.
    gold_balance = amount > gold_balance ? 0 : static_cast<u32>(gold_balance - amount);
}

// Rebuilds the list of sellable goods from inventory_copy, not from the hero's inventory, so units
// already put up for sale are gone from it. Must run again after each change to a slot's count in
// the copy.
void MenuShop::FillMyGoods() {
    my_goods.clear();
    for (u32 index = kFirstBagSlot; index < inventory_copy.size; ++index) {
        const InventorySlot& slot = inventory_copy.slots[index];
        if (slot.IsEmpty() || slot.item->special_tint)
            continue;
        BagGoods entry;
        // Skipped slots make the list position differ from the bag position, so each entry carries
        // its own slot index for booking and for the sell packet.
        entry.inv_index = index;
        entry.islot = slot;
        my_goods.push_back(entry);
    }
}

// Stops at the first purchase that does not fit and leaves the earlier ones added, so callers pass
// a scratch inventory and never inventory_copy.
bool MenuShop::ApplyPurchasedGoodsToInventory(Inventory& inventory) const {
    Vector<u16> changed;
    for (const InventorySlot& entry : purchased_goods) {
        if (!inventory.AddItems(entry.item, entry.count, &changed))
            return false;
    }
    return true;
}

// Finds how many units can be bought by trying them one at a time on a scratch bag that already
// holds the earlier purchases. With 100 gold, a price of 30 and enough room, a stackable item
// gives 3, and the 10 gold left end the loop. If not even one unit fits or can be paid, the player
// gets the reason and the result is 0.
u16 MenuShop::CountAffordable(const InventorySlot* islot) {
    LM_ASSERT(islot, 0);
    LM_ASSERT(!islot->IsEmpty(), 0);
    const i32 price = BuyPrice(*islot);
    LM_ASSERT(price >= 0, 0);
    Inventory trial;
    trial.CopyFrom(inventory_copy);
    if (!ApplyPurchasedGoodsToInventory(trial)) {
        ReportAssertFailure("ApplyPurchasedGoodsToInventory(tmp_inventory_with_purchased)", __FILE__,
                            __LINE__);
        return 0;
    }
    u64 gold = gold_balance;
    u16 n = 0;
    const u32 limit = islot->item->MaxPerSlot();
    Vector<u16> changed;
    for (;;) {
        if (gold < static_cast<u64>(price)) {
            if (n == 0)
                ShowErrorMessage(g_data, kNoGoldString, static_cast<i32>(MessageSeverity::Warning));
            break;
        }
        if (!trial.AddItems(islot->item, 1, &changed)) {
            if (n == 0)
                ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
            break;
        }
        gold -= static_cast<u64>(price);
        ++n;
        // Goods that do not stack are bought singly, so OnDeal skips the count window for them.
        // The second test stops the u16 counter before it wraps to 0.
        if (limit <= 1 || n == UINT16_MAX)
            break;
    }
    return n;
}

// Finds how many sold units can be taken back. Each costs its sell price again and returns to its
// old bag slot, which may clash with purchases that were counting on the freed room.
u16 MenuShop::CountReturnable(const BagGoods* sslot) {
    LM_ASSERT(sslot, 0);
    const InventorySlot& islot = sslot->islot;
    LM_ASSERT(!islot.IsEmpty(), 0);
    const i32 price = SellPrice(islot);
    LM_ASSERT(price >= 0, 0);
    Inventory trial;
    // Unlike in CountAffordable, the purchases are not added here: the returned unit must be in
    // its slot first, and then the purchases have to fit around it.
    trial.CopyFrom(inventory_copy);
    LM_ASSERT(sslot->inv_index < Inventory_Slots_Max, 0);
    InventorySlot& inv_slot = trial.slots[sslot->inv_index];
    LM_ASSERT(inv_slot.item && inv_slot.item->id == islot.item->id, 0);
    u64 gold = gold_balance;
    u16 n = 0;
    while (n < islot.count) {
        if (gold < static_cast<u64>(price)) {
            if (n == 0)
                ShowErrorMessage(g_data, kNoGoldString, static_cast<i32>(MessageSeverity::Warning));
            break;
        }
        ++inv_slot.count;
        LM_ASSERT(inv_slot.count <= islot.item->MaxPerSlot(), n);
        // A new copy in each round, because fitting the purchases changes the bag it is given, and
        // trial must go on holding just the returned units.
        Inventory fresh;
        fresh.CopyFrom(trial);
        if (!ApplyPurchasedGoodsToInventory(fresh)) {
            if (n == 0)
                ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
            break;
        }
        gold -= static_cast<u64>(price);
        ++n;
    }
    return n;
}

bool MenuShop::RequireEntry(i32 k, u32 list_size) const {
    // The grid pads a page with empty slots, so an index can be a real slot and still lie past the
    // end of the list. A negative index turns into a huge unsigned number and fails as well.
    if (!grid.HasSlot(k) || static_cast<u32>(k) >= list_size) {
        ReportAssertFailure("!slots[slot_index]->IsEmpty()", __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Books a purchase locally: gold leaves the balance and the units join purchased_goods. The bag
// copy stays as it is, since the purchases are laid over it whenever room is tested. Nothing is
// sent before SendDeal.
void MenuShop::BuyUnits(i32 k, u16 count) {
    if (!RequireEntry(k, shop_goods.size()))
        return;
    LM_ASSERT(count > 0);
    const InventorySlot& good = shop_goods[static_cast<u32>(k)];
    LM_ASSERT(!good.IsEmpty());
    const i32 price = BuyPrice(good);
    LM_ASSERT(price >= 0);
    TakeGold(u64{count} * static_cast<u64>(price));
    const u32 limit = good.item->MaxPerSlot();
    if (limit <= 1) {
        // Takes over the shop's entry as it stands, including its durability, as an entry of its
        // own.
        purchased_goods.push_back(good);
    } else {
        for (InventorySlot& entry : purchased_goods) {
            if (count == 0)
                break;
            if (entry.item->id != good.item->id || entry.count >= limit)
                continue;
            // Tops up started stacks first. With a limit of 20, an entry of 15 and 12 units to
            // buy, 5 go into that entry and the other 7 form a new one.
            const u32 take = count < limit - entry.count ? count : limit - entry.count;
            entry.count = static_cast<u16>(entry.count + take);
            count = static_cast<u16>(count - take);
        }
        // What is left is cut into full stacks and a rest: 45 units at a limit of 20 become 20, 20
        // and 5.
        while (count > 0) {
            const u16 units = static_cast<u16>(count < limit ? count : limit);
            purchased_goods.push_back(InventorySlot{good.item, units, kFullDurability});
            count = static_cast<u16>(count - units);
        }
    }
    // No Refresh is needed: the page on view lists the shop's goods, which a purchase does not
    // change. The purchases page is built when the player turns to it.
    FillGold();
}

// Books a sale locally. The units move from the bag copy to sold_goods, and the sell price is
// added to the balance, where it can pay for purchases at once.
void MenuShop::SellUnits(i32 k, u16 count) {
    if (!RequireEntry(k, my_goods.size()))
        return;
    LM_ASSERT(count > 0);
    const BagGoods goods = my_goods[static_cast<u32>(k)];
    LM_ASSERT(!goods.islot.IsEmpty());
    const i32 price = SellPrice(goods.islot);
    LM_ASSERT(price >= 0);
    InventorySlot& inv_slot = inventory_copy.slots[goods.inv_index];
    LM_ASSERT(count <= inv_slot.count);
    AddGold(u64{count} * static_cast<u64>(price));
    bool found = false;
    for (BagGoods& sale : sold_goods) {
        // Sales are merged by bag slot, not by item, because price and packet depend on the slot.
        // Selling 5 and then 3 units from one slot leaves a single sale of 8.
        if (sale.inv_index == goods.inv_index) {
            sale.islot.count = static_cast<u16>(sale.islot.count + count);
            found = true;
            break;
        }
    }
    if (!found) {
        BagGoods sale = goods;
        sale.islot.count = count;
        sold_goods.push_back(sale);
    }
    // The item pointer stays even when the count reaches 0; TakeBackSale and CountReturnable rely
    // on it to put units back into the same slot.
    inv_slot.count = static_cast<u16>(inv_slot.count - count);
    FillMyGoods();
    // A slot sold out drops from the list and the later entries move up, so the page is rebuilt
    // and the focus restored by index.
    Refresh(true);
    FillGold();
}

void MenuShop::TakeBackPurchase(i32 k, u16 count) {
    if (!RequireEntry(k, purchased_goods.size()))
        return;
    LM_ASSERT(count > 0);
    InventorySlot& entry = purchased_goods[static_cast<u32>(k)];
    LM_ASSERT(!entry.IsEmpty());
    const i32 price = BuyPrice(entry);
    LM_ASSERT(price >= 0);
    LM_ASSERT(count <= entry.count);
    AddGold(u64{count} * static_cast<u64>(price));
    entry.count = static_cast<u16>(entry.count - count);
    // An entry used up is erased and shifts those behind it, which calls for a rebuilt page;
    // otherwise a new number in the slot is enough. The reference to the entry must not be used
    // after the erase.
    if (entry.count == 0) {
        purchased_goods.erase(purchased_goods.begin() + k, purchased_goods.begin() + k + 1);
        Refresh(true);
    } else {
        grid.slots[static_cast<u32>(k)]->SetCountText(entry.count, kCountThreshold);
    }
    FillGold();
}

void MenuShop::TakeBackSale(i32 k, u16 count) {
    if (!RequireEntry(k, sold_goods.size()))
        return;
    LM_ASSERT(count > 0);
    BagGoods& sale = sold_goods[static_cast<u32>(k)];
    LM_ASSERT(!sale.islot.IsEmpty());
    const i32 price = SellPrice(sale.islot);
    LM_ASSERT(price >= 0);
    LM_ASSERT(count <= sale.islot.count);
    InventorySlot& inv_slot = inventory_copy.slots[sale.inv_index];
    // The units have to fit into the slot they came from; OnDeal offers no more than
    // CountReturnable found possible.
    LM_ASSERT(inv_slot.item && inv_slot.count + count <= inv_slot.item->MaxPerSlot());
    TakeGold(u64{count} * static_cast<u64>(price));
    inv_slot.count = static_cast<u16>(inv_slot.count + count);
    sale.islot.count = static_cast<u16>(sale.islot.count - count);
    if (sale.islot.count == 0) {
        sold_goods.erase(sold_goods.begin() + k, sold_goods.begin() + k + 1);
        Refresh(true);
    } else {
        grid.slots[static_cast<u32>(k)]->SetCountText(sale.islot.count, kCountThreshold);
    }
    // Brings the list of sellable goods up to date with the refilled slot. It belongs to another
    // page, so its slots are built when that page is opened.
    FillMyGoods();
    FillGold();
}

// Sends the whole deal, which until now existed just in this window's lists. With both lists
// empty, the dialog answer alone goes out.
void MenuShop::SendDeal() {
    LM_ASSERT(g_data->game_play);
    NetClient& client = g_data->game_play->net_client;
    // Sales go out before the purchases, which may depend on the gold and the bag room that the
    // sales bring.
    for (const BagGoods& sale : sold_goods) {
        LM_ASSERT(!sale.islot.IsEmpty());
        SendShopSell(client, sale.islot.count, sale.islot.item->id, static_cast<u8>(sale.inv_index));
    }
    for (const InventorySlot& entry : purchased_goods) {
        LM_ASSERT(!entry.IsEmpty());
        SendShopBuy(client, entry.item->id, entry.count);
    }
    SendDialogAnswer(client, 0);
    // Comes last because OnHide empties both lists.
    Close();
}

u32 MenuShop::PageSize() const {
    switch (sel_shop_tab.value) {
        case SP_ShopGoods:
            return shop_goods.size();
        case SP_MyGoods:
            return my_goods.size();
        case SP_PurchasedGoods:
            return purchased_goods.size();
        case SP_SoldGoods:
            return sold_goods.size();
    }
    return 0;
}

// Returns a pointer into the page's own list, so it must not be kept across a change to that list.
const InventorySlot* MenuShop::PageEntry(i32 k) const {
    if (k < 0 || static_cast<u32>(k) >= PageSize()) {
        ReportAssertFailure("slot_index < slots.size()", __FILE__, __LINE__);
        return nullptr;
    }
    const u32 i = static_cast<u32>(k);
    const InventorySlot* islot = nullptr;
    switch (sel_shop_tab.value) {
        case SP_ShopGoods:
            islot = &shop_goods[i];
            break;
        case SP_MyGoods:
            islot = &my_goods[i].islot;
            break;
        case SP_PurchasedGoods:
            islot = &purchased_goods[i];
            break;
        case SP_SoldGoods:
            islot = &sold_goods[i].islot;
            break;
    }
    LM_ASSERT(islot && !islot->IsEmpty(), nullptr);
    return islot;
}

// Rebuilds the slots of the current page from its list. Call it with relayout when the window is
// already on view, so that the new slots are placed and one gets the focus; OnShow passes false,
// as the common show steps are still to follow.
void MenuShop::Refresh(bool relayout) {
    const u16 page = sel_shop_tab.value;
    LM_ASSERT(page <= SP_SoldGoods);
    LM_ASSERT(g_data->game_play);
    if (page != SP_ShopGoods)
        LM_ASSERT(g_data->game_play->local_player);
    const u32 entries = PageSize();
    // Rounds up to whole rows: with 5 slots in a row, 23 entries would give (23 + 4) / 5 * 5 = 25
    // slots, while 7 entries are padded to 20.
    u32 total = entries < kMinSlots
                    ? kMinSlots
                    : (entries + SlotGrid::kColumns - 1) / SlotGrid::kColumns * SlotGrid::kColumns;
    grid.DeleteSlots();
    grid.SetSlotCount(total, g_data);
    for (u32 i = 0; i < total; ++i) {
        ItemSlot* slot = grid.slots[i];
        slot->SetEmptyBackground(0);
        if (i < entries) {
            const InventorySlot* islot = PageEntry(static_cast<i32>(i));
            slot->SetItem(islot, kCountThreshold, 1);
        } else {
            slot->SetItem(nullptr, kCountThreshold, 0);
        }
    }
    grid.UpdateScrollMax();
    grid.sl_scroll.SetValue(grid.sl_scroll.value);
    if (!relayout)
        return;
    Layout();
    // With the tab in focus the player is turning pages, so the focus stays there and the list
    // goes back to the slider position OnShow starts with.
    if (!TabFocused()) {
        RestoreFocus();
    } else {
        grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
        ScrollToFocusedSlot();
    }
}

// Goes back to the slot noted by OnSlotFocused. The index outlives a rebuild of the grid, though
// the slot objects do not.
void MenuShop::RestoreFocus() {
    grid.RestoreFocus(focused_slot_index);
    ScrollToFocusedSlot();
}

void MenuShop::ScrollToFocusedSlot() {
    grid.ScrollToFocusedSlot();
}

void MenuShop::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    // When the window is enabled again, for instance after one above it closed, the focus returns
    // to the last slot unless the tab holds it.
    if (Enabled() && Visible() && !TabFocused())
        RestoreFocus();
}

void MenuShop::OnCommand(u16 command_id, u16 code) {
    i32 k = 0;
    // The grid sees each command first. What it does not claim is tried as a tab event, and the
    // rest goes to the base window.
    switch (grid.RouteCommand(command_id, code, kScrollId, kLastSlotId, &k)) {
    case SlotGrid::Routed::Handled:
        return;
    case SlotGrid::Routed::SlotClick:
        ShowSlotInfo(k);
        return;
    case SlotGrid::Routed::SlotFocus:
        OnSlotFocused(k);
        return;
    case SlotGrid::Routed::NotGrid:
        break;
    }
    if (command_id == kTabId) {
        if (code == GuiCommands::Changed)
            OnPageChanged();
        else if (code == GuiCommands::FocusGained || code == GuiCommands::FocusLost)
            OnTabFocusChanged(code == GuiCommands::FocusGained);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuShop::OnShow() {
    my_goods.clear();
    purchased_goods.clear();
    sold_goods.clear();
    // The copy and the balance are taken anew from the hero, so a deal left unsent at the last
    // visit has no effect. The lists are cleared first because the reset does not touch them.
    ResetInventoryCopy();
    ResetGold();
    // Sorted before the slots are built, because a slot finds its goods by its position in the
    // list.
    SortGoods(shop_goods);
    sel_shop_tab.SetValue(SP_ShopGoods);
    // The slots must exist before FocusFirst can focus one.
    Refresh(false);
    grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
    grid.w_slots.FocusFirst();
    if (g_data->sound_manager)
        g_data->sound_manager->EnterBuilding(kBuildingShop);
    MenuBase::OnShow();
}

void MenuShop::OnHide() {
    if (g_data && g_data->game_gui) {
        GameGui* gui = g_data->game_gui;
        // The count window asks for this window's deal: left open, its answer would reach a hidden shop.
        Form* count = gui->menu_count_select && gui->menu_count_select->count_acceptor == this
                          ? gui->menu_count_select
                          : nullptr;
        for (Form* above :
             {count, static_cast<Form*>(gui->menu_skill_info), static_cast<Form*>(gui->menu_rank_info),
              static_cast<Form*>(gui->menu_item_info)}) {
            if (above && above->Visible())
                above->Close();
        }
    }
    MenuBase::OnHide();
    grid.DeleteSlots();
    // Emptied here and not in OnShow, so that goods for the next visit can be added while the
    // window is still hidden.
    shop_goods.clear();
    my_goods.clear();
    purchased_goods.clear();
    sold_goods.clear();
    focused_slot_index = -1;
    // Closed after the session's end, the shop finds the building already left: the end freed its sounds
    // and the location's, which must not come back in the menus.
    if (g_data && g_data->sound_manager && g_data->game_play)
        g_data->sound_manager->LeaveBuilding();
}

void MenuShop::ResetInventoryCopy() {
    const LocalPlayer* hero = Hero(g_data);
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(hero);
    inventory_copy.CopyFrom(hero->inventory);
    FillMyGoods();
}

void MenuShop::ResetGold() {
    if (!Visible())
        return;
    const LocalPlayer* hero = Hero(g_data);
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(hero);
    // Overwrites the running balance and with it whatever was booked for pending purchases and
    // sales.
    gold_balance = hero->gold;
    FillGold();
}

// Receives the chosen number, from the count window or directly from OnDeal. The id is the page on
// which the deal began; it must still be the current one, because the focused index is a position
// in that page's list.
void MenuShop::AcceptCount(i16 count_id, u16 count) {
    if (!Visible())
        return;
    LM_ASSERT(focused_slot_index != -1);
    if (count == 0)
        return;
    const u16 page = sel_shop_tab.value;
    switch (count_id) {
        case SP_ShopGoods:
            LM_ASSERT(page == SP_ShopGoods);
            BuyUnits(focused_slot_index, count);
            return;
        case SP_MyGoods:
            LM_ASSERT(page == SP_MyGoods);
            SellUnits(focused_slot_index, count);
            return;
        case SP_PurchasedGoods:
            LM_ASSERT(page == SP_PurchasedGoods);
            TakeBackPurchase(focused_slot_index, count);
            return;
        case SP_SoldGoods:
            LM_ASSERT(page == SP_SoldGoods);
            TakeBackSale(focused_slot_index, count);
            return;
    }
    ReportAssertFailure("false", __FILE__, __LINE__);
}

// Works out the largest number of units possible for the focused goods. More than one opens the
// count window, whose answer arrives later in AcceptCount; exactly one is booked at once; for 0
// the counting method has already told the player why.
void MenuShop::OnDeal() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("slot", __FILE__, __LINE__);
        return;
    }
    if (!RequireEntry(k, PageSize()))
        return;
    const u16 page = sel_shop_tab.value;
    const u32 i = static_cast<u32>(k);
    u16 n = 0;
    switch (page) {
        case SP_ShopGoods:
            n = CountAffordable(&shop_goods[i]);
            break;
        case SP_MyGoods:
            n = my_goods[i].islot.count;
            break;
        case SP_PurchasedGoods:
            n = purchased_goods[i].count;
            break;
        case SP_SoldGoods:
            n = CountReturnable(&sold_goods[i]);
            break;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
    if (n > 1) {
        g_data->game_gui->ShowCountSelect(this, static_cast<i16>(page), n, page != SP_ShopGoods, WString());
        return;
    }
    if (n == 1)
        AcceptCount(static_cast<i16>(page), 1);
}

void MenuShop::ShowSlotInfo(i32 k) {
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(grid.HasSlot(k));
    // A padding slot can be clicked too, but has no goods to describe.
    if (static_cast<u32>(k) >= PageSize())
        return;
    const InventorySlot* islot = PageEntry(k);
    if (islot)
        g_data->game_gui->ShowItemInfo(*islot);
}

void MenuShop::OnPageChanged() {
    const u16 page = sel_shop_tab.value;
    // The titles are looked up by adding the page number, so their strings must stand in the order
    // of the pages.
    lb_title.SetText(g_data->language && page <= SP_SoldGoods
                         ? WString(g_data->language->GetGuiString(kTitleString + page))
                         : WString());
    if (Visible())
        Refresh(true);
}

void MenuShop::ClearSelection() {
    // Name 0 and price -1 mean that nothing is selected. The price needs a negative mark, since 0
    // is a price that FillSelection shows.
    selected_item_name = 0;
    selected_price = -1;
    FillSelection();
    if (Visible())
        SetRightSoftKeyVisible(0);
}

void MenuShop::OnTabFocusChanged(bool gained) {
    if (gained)
        lb_title.SetTint(0, 0, -255);
    else
        lb_title.SetTint(0, 0, 0);
    // Nothing has to be done on losing the focus: the slot that gains it fills the selection
    // through OnSlotFocused.
    if (gained)
        ClearSelection();
}

void MenuShop::OnSlotFocused(i32 k) {
    if (!Hero(g_data))
        return;
    // Noted for padding slots as well, so that the focus can return to an empty place after a
    // rebuild.
    focused_slot_index = k;
    if (static_cast<u32>(k) >= PageSize()) {
        ClearSelection();
        return;
    }
    selected_item_name = 0;
    selected_price = -1;
    const InventorySlot* islot = PageEntry(k);
    if (!islot)
        return;
    const i32 price = PagePrice(*islot);
    LM_ASSERT(price >= 0);
    selected_item_name = islot->item->name_id;
    selected_item_tint = ItemColorShift(*islot->item);
    selected_price = price;
    UpdateDealKey();
    FillSelection();
}

void MenuShop::UpdateDealKey() {
    if (!Visible())
        return;
    // Replaces the menu icon set in SetupRightSoftKey; the key is shown while goods are focused
    // and hidden again by ClearSelection.
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_DEAL));
    SetRightSoftKeyVisible(1);
}

void MenuShop::FillGold() {
    // Shows the balance after the pending deal, not the hero's gold: with 500 gold and a booked
    // sale worth 120 it reads 620, though nothing has been sent yet.
    lb_gold.SetText(UIntToWStr(gold_balance));
}

void MenuShop::FillSelection() {
    lb_item_name.tint = selected_item_tint;
    lb_item_name.SetText(
        selected_item_name != 0 && g_data->language
            ? WString(g_data->language->GetIngameString(static_cast<i32>(selected_item_name)))
            : WString());
    lb_price.SetText(selected_price < 0 ? WString() : IntToWStr(selected_price));
}

void MenuShop::FillContent() {
    OnPageChanged();
    FillSelection();
    FillGold();
}

void MenuShop::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_SHOP));
}

void MenuShop::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
    left_soft_key.SetImmediate();
}

void MenuShop::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuShop::CreateContent() {
    grid.CreateView(this);
    window_frame.AddChild(&sel_shop_tab);
    // SP_SoldGoods is the selector's top value and the last page Refresh accepts; a further page
    // also needs a case in PageSize, PageEntry, OnDeal and AcceptCount.
    SetupRowSelector(&sel_shop_tab, this, kTabId, SP_SoldGoods);
    sel_shop_tab.SetWrap();
    sel_shop_tab.value = SP_ShopGoods;
    sel_shop_tab.tab_order = 1;
    grid.vf_slots.tab_order = 2;
    Font* font = g_data ? g_data->font_5 : nullptr;
    for (LabelBox* label : {&lb_title, &lb_item_name, &lb_gold, &lb_price}) {
        window_frame.AddChild(label);
        SetupRowLabel(label, font, label == &lb_title ? kTitleMargin : kLabelMargin);
    }
    lb_title.SetMode(LabelMode::Scroll);
    lb_item_name.SetMode(LabelMode::Scroll);
    grid.CreateScrollBar(this, kScrollId);
    EnableInputLock();
}

void MenuShop::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    // The frame takes its size from the picture, so this has to come before anything that uses the
    // frame's width.
    CenterWindowFrame(this, window_frame.Picture());
    const i16 frame_width = window_frame.width;
    const i16 tab_width = static_cast<i16>(sel_shop_tab.value_frame.width + sel_shop_tab.right_arrow.width +
                                           sel_shop_tab.left_arrow.width);
    sel_shop_tab.SetSize(tab_width, kTabHeight);
    sel_shop_tab.SetPosition(static_cast<i16>((frame_width - tab_width) / 2), kTabY);
    sel_shop_tab.Layout();
    // Leaves the title the space between the arrows: with a tab 120 wide and arrows of 15 it is 90
    // wide and starts 15 to the right of the tab's edge.
    lb_title.SetSize(static_cast<i16>(tab_width - 2 * sel_shop_tab.left_arrow.width), sel_shop_tab.height);
    lb_title.SetPosition(static_cast<i16>(sel_shop_tab.x + (tab_width - lb_title.width) / 2), sel_shop_tab.y);
    grid.Place(frame_width, kViewY, kScrollY, kScrollHeight);
    lb_item_name.SetPosition(kNameX, kNameY);
    lb_item_name.SetSize(kNameWidth, kLabelHeight);
    lb_gold.SetPosition(kGoldX, kMoneyY);
    lb_gold.SetSize(kMoneyWidth, kLabelHeight);
    lb_price.SetPosition(kPriceX, kMoneyY);
    lb_price.SetSize(kMoneyWidth, kLabelHeight);
    grid.LayoutSlots(frame_width);
}

void MenuShop::OnKeyUp() {
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns) || TabFocused())
        return;
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    // From the first row the focus moves up to the tab. The index stays noted, so OnKeyDown
    // returns to the same slot.
    if (k < SlotGrid::kColumns) {
        sel_shop_tab.SetFocus();
        return;
    }
    grid.FocusRow(-1);
    ScrollToFocusedSlot();
}

void MenuShop::OnKeyDown() {
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns))
        return;
    if (TabFocused()) {
        RestoreFocus();
        ScrollToFocusedSlot();
        return;
    }
    if (grid.FocusedIndex() < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    if (grid.FocusRow(1))
        ScrollToFocusedSlot();
}

void MenuShop::OnKeyLeft() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    // Stops at the first slot, because the tab comes before the slots in the tab order and would
    // otherwise take the focus.
    if (k == 0)
        return;
    FocusPrev();
    ScrollToFocusedSlot();
}

void MenuShop::OnKeyRight() {
    FocusNext();
    // Stepping on from the last slot can lead to the tab, and then there is no focused slot to
    // scroll to.
    if (!TabFocused())
        ScrollToFocusedSlot();
}

void MenuShop::OnLeftSoftKey() {
    SendDeal();
}

void MenuShop::OnRightSoftKey() {
    OnDeal();
}
