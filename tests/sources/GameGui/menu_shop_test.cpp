// The shop window over a test world: its four pages on a snapshot of the hero's bag and gold, the prices,
// the order of the merchant's goods, buying and selling through the count window, the take-backs and their
// refusals, the deal's bytes, the keys between the page selector and the grid, and closing it from the
// server with the count window open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ClientPackets.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// Both ids stay below 256, because the expected packets write an id as one byte followed by a 0.
constexpr u16 kShopRing = 40;    // class 10: one per slot, without durability
constexpr u16 kStone = 60;   // class 14: five per slot

// The dialog answer with the value 0, which the shop sends last when the player closes it.
const std::string kAnswer0 = ByteString({8, 22, 0, 0, 0, 0, 0, 0});

// A typical test calls Open, then ShowPage to pick a list, Deal to act on a slot and ChooseCount
// if the count window appeared. Nothing goes to the server until the left key closes the shop, so
// the tests read the packets after that press.
class ShopTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        for (GuiPictureId id : {GPI_FR_SLOT, GPI_FR_SLOT_FOCUSED, GPI_FR_SLOT_DUR, GPI_FR_SLOT_FOCUSED_DUR})
            graphics_->pictures[id] = MakePicture(kSlot, kSlot, kTestGray);
        sword_ = AddPriced(kSword, 0, 100);
        ring_ = AddPriced(kShopRing, 10, 50);
        stone_ = AddPriced(kStone, 14, 7);
        potion_ = AddPriced(kPotion, 11, 1);
        shiny_ = AddPriced(kShiny, 9, 30);
        // back() is the shiny item because it was added last; another AddPriced in between would
        // mark the wrong record.
        item_records_.back().special_tint = 1;
        // Forty bag slots behind the worn ones. With stacks of 20 they give the room for 800
        // potions that a later test expects.
        local_->inventory.SetSize(kFirstBagSlot + 40);
        gui_->ShowGameScreen();
    }

    // Fills the record through back(), which relies on AddItem having just appended it.
    const ItemData* AddPriced(u16 id, u8 item_class, lumora::i32 price) {
        const ItemData* item = AddItem(id, item_class);
        item_records_.back().price = price;
        item_records_.back().name_id = 300u + id;
        return item;
    }
    // The merchant's goods, then the window at those factors with the hero holding that gold.
    void Open(std::initializer_list<const ItemData*> goods, float buy, float sell, u32 gold) {
        // Gold and bag must be in place before ShowShop, which copies them; later changes do not
        // reach the window.
        local_->gold = gold;
        for (const ItemData* item : goods)
            shop().AddShopGoods(InventorySlot{item, 1, 100});
        // The goods are sorted at this moment, so they have to be added before it.
        gui_->ShowShop(buy, sell, 0);
        ASSERT_TRUE(shop().Visible());
        // Clears the lock so that the keys a test presses right after opening are accepted.
        shop().input_lock = 0;
    }
    // k counts from the first bag slot, so 3 means inventory slot 17. Durability is written
    // afterwards because PutInBag does not take it.
    void PutAt(u32 k, const ItemData* item, u16 count, u8 durability = 100) {
        PutInBag(kFirstBagSlot + k, item, count);
        local_->inventory.slots[kFirstBagSlot + k].durability = durability;
    }
    void ShowPage(u16 page) { shop().sel_shop_tab.SetValue(page); }
    // The deal key on slot k of the page.
    void Deal(u32 k) {
        // k belongs to the page shown at that moment, so ShowPage comes first. A single unit is
        // dealt at once; a stack opens the count window, which the test then has to answer.
        shop().grid.slots[k]->SetFocus();
        Press(lumora::RightSoft);
    }
    // The count window's answer.
    void ChooseCount(u16 n) {
        // A failed assertion here leaves this helper and not the calling test, which then goes on
        // without an answer.
        ASSERT_TRUE(counts().Visible());
        counts().input_lock = 0;
        counts().sel_count.SetValue(n);
        Press(lumora::RightSoft);
        EXPECT_FALSE(counts().Visible());
    }
    // The counts of the basket's entries in their order; the item ids are left out because the
    // tests buy one kind at a time.
    std::vector<u16> Basket() {
        std::vector<u16> out;
        for (const InventorySlot& entry : shop().purchased_goods)
            out.push_back(entry.count);
        return out;
    }
    std::vector<u16> GoodsIds() {
        std::vector<u16> out;
        for (const InventorySlot& entry : shop().shop_goods)
            out.push_back(entry.item->id);
        return out;
    }
    // Proves that nothing was sent before: the next packet the peer reads is this marker.
    void ExpectNothingSent() {
        // The value 0x55 differs from the 0 of kAnswer0, so the shop's own answer cannot pass for
        // the marker.
        SendDialogAnswer(play_.net_client, 0x55);
        EXPECT_EQ(Received(8), ByteString({8, 22, 0, 0, 0x55, 0, 0, 0}));
    }
    void ExpectWarning(i32 string_id) {
        ASSERT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->string_id, string_id);
        EXPECT_EQ(gui_->menu_error->severity, static_cast<i32>(MessageSeverity::Warning));
        // Closes the message so that the next key reaches the shop again.
        gui_->menu_error->Close();
    }

    MenuShop& shop() { return *gui_->menu_shop; }
    MenuCountSelect& counts() { return *gui_->menu_count_select; }
    std::u16string Gold() { return U16(shop().lb_gold.text); }

    const ItemData* sword_ = nullptr;
    const ItemData* ring_ = nullptr;
    const ItemData* stone_ = nullptr;
    const ItemData* potion_ = nullptr;
    const ItemData* shiny_ = nullptr;
};

TEST_F(ShopTest, WithoutGoodsTwentyEmptySlotsNoDealKeyAndOnlyTheAnswer) {
    Open({}, 1.0f, 1.0f, 10);
    EXPECT_TRUE(shop().sel_shop_tab.IsFocused());
    // The grid keeps at least four rows of five, even with nothing to show.
    EXPECT_EQ(shop().grid.slots.size(), 20u);
    EXPECT_EQ(shop().grid.sl_scroll.max_value, 0);
    for (ItemSlot* slot : shop().grid.slots)
        EXPECT_EQ(slot->Picture(), nullptr);
    EXPECT_FALSE(shop().right_soft_key.Visible());
    // Focus may enter an empty slot, but the deal key stays hidden since there is no item to deal.
    Press(lumora::Down);
    EXPECT_EQ(shop().grid.FocusedIndex(), 0);
    EXPECT_FALSE(shop().right_soft_key.Visible());
    Press(lumora::LeftSoft);
    EXPECT_EQ(Received(8), kAnswer0);
    EXPECT_FALSE(shop().Visible());
    // Together with the line above it proves that closing sent one answer and no purchase.
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, OpensOnTheGoodsSortedByClassInTheQuicksortsOrder) {
    // Classes 11, 0, 11, 0, 11: equal classes come out reversed, as the sort's swaps leave them.
    const ItemData* a = AddPriced(101, 11, 1);
    const ItemData* b = AddPriced(102, 0, 1);
    const ItemData* c = AddPriced(103, 11, 1);
    const ItemData* d = AddPriced(104, 0, 1);
    const ItemData* e = AddPriced(105, 11, 1);
    Open({a, b, c, d, e}, 1.0f, 1.0f, 10);
    // The ids are compared and not the classes, so the order of equals counts: a stable sort would
    // give 102, 104, 101, 103, 105 and fail.
    EXPECT_EQ(GoodsIds(), (std::vector<u16>{104, 102, 105, 103, 101}));
    EXPECT_EQ(shop().sel_shop_tab.value, SP_ShopGoods);
    // The focus is on the page selector, so no item is chosen and both labels are empty.
    EXPECT_TRUE(shop().lb_item_name.text.empty());
    EXPECT_TRUE(shop().lb_price.text.empty());
    EXPECT_EQ(Gold(), u"10");
    // Goods added while open come last and unsorted at the next rebuild.
    shop().AddShopGoods(InventorySlot{ring_, 1, 100});
    // Leaving the page and coming back forces the rebuild that brings in the added ring.
    ShowPage(SP_MyGoods);
    ShowPage(SP_ShopGoods);
    EXPECT_EQ(GoodsIds(), (std::vector<u16>{104, 102, 105, 103, 101, kShopRing}));
    EXPECT_EQ(shop().grid.slots[5]->icon_frame.Picture() != nullptr, true);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, ASingleItemBoughtTwiceIsTwoEntriesAndTwoPurchases) {
    Open({ring_}, 1.0f, 1.0f, 1000);
    // The ring allows one per slot, so it is bought without asking for a count.
    Deal(0);
    EXPECT_FALSE(counts().Visible());
    EXPECT_TRUE(shop().right_soft_key.Visible());
    EXPECT_EQ(U16(shop().lb_price.text), u"50");
    Deal(0);
    // Two entries of 1 and not one of 2, since the ring does not stack. The gold falls by 2 x 50
    // to 900.
    EXPECT_EQ(Basket(), (std::vector<u16>{1, 1}));
    EXPECT_EQ(Gold(), u"900");
    Press(lumora::LeftSoft);
    const std::string buy = ByteString({6, 18, kShopRing, 0, 1, 0});
    // Two purchases of 6 bytes and the answer of 8 make 20, and the answer comes last.
    EXPECT_EQ(Received(20), buy + buy + kAnswer0);
    EXPECT_FALSE(shop().Visible());
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, FortyFiveOfATwentyStackMakeThreeEntriesAndTenMoreTopUpTheLast) {
    Open({potion_}, 1.0f, 1.0f, 1000);
    Deal(0);
    ASSERT_TRUE(counts().Visible());
    EXPECT_EQ(counts().count_id, SP_ShopGoods);
    EXPECT_EQ(counts().sel_count.max_value, 800);  // the room of 40 bag slots, before the gold runs out
    // Buying starts at 0, whereas selling starts at the whole stack.
    EXPECT_EQ(counts().sel_count.value, 0);
    ChooseCount(45);
    // 45 is split by the stack size into 20 + 20 + 5. The next 10 fit into the last entry, 5 + 10
    // = 15, so no fourth one is made.
    EXPECT_EQ(Basket(), (std::vector<u16>{20, 20, 5}));
    Deal(0);
    ChooseCount(10);
    EXPECT_EQ(Basket(), (std::vector<u16>{20, 20, 15}));
    // At 1 gold each, 1000 - 45 - 10 leaves 945.
    EXPECT_EQ(shop().gold_balance, 945u);
    // A count of 0 changes nothing.
    Deal(0);
    ChooseCount(0);
    EXPECT_EQ(Basket(), (std::vector<u16>{20, 20, 15}));
    Press(lumora::LeftSoft);
    // One packet goes out for each basket entry, three of 6 bytes, then the answer of 8.
    EXPECT_EQ(Received(26), ByteString({6, 18, kPotion, 0, 20, 0}) + ByteString({6, 18, kPotion, 0, 20, 0}) +
                                ByteString({6, 18, kPotion, 0, 15, 0}) + kAnswer0);
    EXPECT_FALSE(LoggedError());
}

// A purse and a price factor, with the price shown and whether the sword can be bought.
struct AffordCase {
    const char* name;
    u32 gold;
    float buy_factor;
    i32 price_shown;  // of the sword, 100 gold
    bool bought;
};

class ShopAfford : public ShopTest, public testing::WithParamInterface<AffordCase> {};

TEST_P(ShopAfford, GoldEqualToThePriceBuysOneAndOneLessShowsTheWarning) {
    const AffordCase& c = GetParam();
    Open({sword_}, c.buy_factor, 1.0f, c.gold);
    Deal(0);
    EXPECT_EQ(shop().selected_price, c.price_shown);
    if (c.bought) {
        EXPECT_EQ(Basket(), (std::vector<u16>{1}));
        EXPECT_EQ(Gold(), u"0");
        // The purse is empty after the first purchase, so a second one must bring the same warning
        // that the poor case gets at once.
        Deal(0);
    }
    ExpectWarning(MenuShop::kNoGoldString);
    EXPECT_EQ(Basket().size(), c.bought ? 1u : 0u);
    EXPECT_FALSE(LoggedError());
}

// In the last case 100 x 0.004 is 0.4, which is raised to 1 so that nothing is free.
INSTANTIATE_TEST_SUITE_P(Cases, ShopAfford,
                         testing::Values(AffordCase{"equal", 100, 1.0f, 100, true},
                                         AffordCase{"one_less", 99, 1.0f, 100, false},
                                         AffordCase{"factor_below_one_costs_one", 1, 0.004f, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, SellPricesFollowDurabilityOrRoundTheFactoredPrice) {
    // The same sword, worn to different degrees, against a ring without durability: the swords are
    // priced by their condition, the ring by the rounded price alone.
    PutAt(0, sword_, 1, 0);
    PutAt(1, sword_, 1, 50);
    PutAt(2, ring_, 1);
    PutAt(3, shiny_, 1);
    Open({}, 1.0f, 0.25f, 0);
    ShowPage(SP_MyGoods);
    // The special-tint item is never for sale.
    ASSERT_EQ(shop().my_goods.size(), 3u);
    const i32 expected[3] = {0, 13, 13};  // 0 at durability 0; 0.5 x 25 + 0.5; 50 x 0.25 + 0.5
    for (u32 k = 0; k < 3; ++k) {
        shop().grid.slots[k]->SetFocus();
        EXPECT_EQ(shop().selected_price, expected[k]) << k;
    }
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, TwoThenThreeUnitsOfAStackAreOneSaleSentBeforeThePurchases) {
    PutAt(3, stone_, 5);
    Open({ring_}, 1.0f, 1.0f, 100);
    ShowPage(SP_MyGoods);
    Deal(0);
    EXPECT_EQ(counts().count_id, SP_MyGoods);
    // The count window offers the whole stack first when selling.
    EXPECT_EQ(counts().sel_count.value, 5);
    ChooseCount(2);
    ASSERT_EQ(shop().my_goods.size(), 1u);
    EXPECT_EQ(shop().my_goods[0].islot.count, 3);
    Deal(0);
    ChooseCount(3);
    EXPECT_TRUE(shop().my_goods.empty());
    // Both sales came from the same bag slot, so they join in one entry of 2 + 3 and later in one
    // packet.
    ASSERT_EQ(shop().sold_goods.size(), 1u);
    EXPECT_EQ(shop().sold_goods[0].islot.count, 5);
    // Five stones at 7 gold on top of 100: 100 + 35.
    EXPECT_EQ(shop().gold_balance, 135u);
    ShowPage(SP_ShopGoods);
    Deal(0);
    Press(lumora::LeftSoft);
    // The sale goes first and carries the count 5, the item and the bag slot 17, which is the
    // first bag slot plus 3. With 8 + 6 + 8 bytes the total is 22.
    EXPECT_EQ(Received(22),
              ByteString({8, 17, 5, 0, kStone, 0, 17, 0}) + ByteString({6, 18, kShopRing, 0, 1, 0}) + kAnswer0);
    // The hero's bag waits for the server's updates.
    EXPECT_EQ(local_->inventory.slots[17].count, 5);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, ASaleTakenBackNeedsRoomForTheBasket) {
    // A bag of a single slot: selling the potions frees it and the one stone bought takes it, so
    // there is no place to return the potions to.
    local_->inventory.SetSize(kFirstBagSlot + 1);
    PutAt(0, potion_, 20);
    Open({stone_}, 1.0f, 1.0f, 100);
    ShowPage(SP_MyGoods);
    Deal(0);
    ChooseCount(20);
    ShowPage(SP_ShopGoods);
    Deal(0);
    ChooseCount(1);
    ShowPage(SP_SoldGoods);
    // The refusal comes before any count is asked, and the next check shows that the sale keeps
    // its 20 units.
    Deal(0);
    ExpectWarning(MenuShop::kNoRoomString);
    EXPECT_EQ(shop().sold_goods[0].islot.count, 20);
    // Without the basket the sale comes back.
    ShowPage(SP_PurchasedGoods);
    // Returns the one stone at once and frees the slot again.
    Deal(0);
    EXPECT_TRUE(shop().purchased_goods.empty());
    ShowPage(SP_SoldGoods);
    Deal(0);
    EXPECT_EQ(counts().sel_count.max_value, 20);
    ChooseCount(20);
    EXPECT_TRUE(shop().sold_goods.empty());
    EXPECT_EQ(shop().inventory_copy.slots[kFirstBagSlot].count, 20);
    // 100 + 20 for the potions - 7 for the stone, then + 7 and - 20 for the two returns, is 100
    // again.
    EXPECT_EQ(shop().gold_balance, 100u);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, TakingBackPartOfAnEntryChangesItsCountAndAllOfItClosesTheGap) {
    Open({potion_}, 1.0f, 1.0f, 1000);
    Deal(0);
    ChooseCount(45);
    ShowPage(SP_PurchasedGoods);
    Deal(0);
    EXPECT_EQ(counts().sel_count.value, 20);
    ChooseCount(5);
    // The entry shrinks in place; the 5 in the last entry are not moved up to fill it.
    EXPECT_EQ(Basket(), (std::vector<u16>{15, 20, 5}));
    EXPECT_EQ(U16(shop().grid.slots[0]->number_label.text), u"15");
    Deal(2);
    ChooseCount(5);
    // An entry taken back whole is removed, so the third slot of the grid loses its icon.
    EXPECT_EQ(Basket(), (std::vector<u16>{15, 20}));
    EXPECT_EQ(shop().grid.slots[2]->icon_frame.Picture(), nullptr);
    // 45 bought and 10 returned at 1 gold each: 1000 - 45 + 10.
    EXPECT_EQ(shop().gold_balance, 965u);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, TwentyOneEntriesGiveTwentyFiveSlotsAndTwentyGiveTwenty) {
    // One potion in each of 21 bag slots: the shop lists bag slots and does not merge equal items.
    for (u32 k = 0; k < 21; ++k)
        PutAt(k, potion_, 1);
    Open({}, 1.0f, 1.0f, 0);
    ShowPage(SP_MyGoods);
    // 21 entries need a fifth row of five, one more than fits, so the slider gets one step.
    EXPECT_EQ(shop().grid.slots.size(), 25u);
    EXPECT_EQ(shop().grid.sl_scroll.max_value, 1);
    Deal(20);  // one unit: sold at once
    EXPECT_FALSE(counts().Visible());
    EXPECT_EQ(shop().grid.slots.size(), 20u);
    EXPECT_EQ(shop().grid.sl_scroll.max_value, 0);
    // The focused slot 20 vanished with its row, so the focus has to move to the last slot left.
    EXPECT_EQ(shop().grid.FocusedIndex(), 19);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, ThePageSelectorWrapsBothWaysAndUpFromTheTopRowReachesIt) {
    Open({ring_}, 1.0f, 1.0f, 0);
    // Left from the first page wraps to the last one.
    Press(lumora::Left);
    EXPECT_EQ(shop().sel_shop_tab.value, SP_SoldGoods);
    Press(lumora::Right);
    EXPECT_EQ(shop().sel_shop_tab.value, SP_ShopGoods);
    lumora::ColorShift highlight;
    highlight.Set(0, 0, -255);
    // The title is tinted while the page selector has the focus and returns to no tint when the
    // grid takes it.
    EXPECT_EQ(shop().lb_title.tint, highlight);
    Press(lumora::Down);
    EXPECT_EQ(shop().grid.FocusedIndex(), 0);
    EXPECT_EQ(shop().lb_title.tint, lumora::ColorShift());
    // The deal key depends on the slot holding an item and not on the gold, which is 0 here.
    EXPECT_TRUE(shop().right_soft_key.Visible());
    Press(lumora::Down);
    // Down moves by a row of five, from slot 0 to the empty slot 5.
    EXPECT_EQ(shop().grid.FocusedIndex(), 5);
    EXPECT_FALSE(shop().right_soft_key.Visible());
    Press(lumora::Up);
    Press(lumora::Up);
    EXPECT_TRUE(shop().sel_shop_tab.IsFocused());
    EXPECT_FALSE(shop().right_soft_key.Visible());
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, BagAndGoldUpdatesWhileOpenAreNotShown) {
    PutAt(0, potion_, 3);
    Open({}, 1.0f, 1.0f, 40);
    local_->gold = 7;
    // A bag update that puts two stones into slot 15, the second bag slot, which was empty when
    // the shop opened.
    const std::string packet = master_test::Record(8, 25).U16(2, kStone).U16(4, 2).U8(6, 15).U8(7, 100);
    EXPECT_EQ(play_.OnMyBagUpdate(reinterpret_cast<const u8*>(packet.data())), 1);
    ShowPage(SP_MyGoods);
    // The page was built after the update but from the copy taken on opening, so it lists the
    // potions alone.
    EXPECT_EQ(shop().my_goods.size(), 1u);
    EXPECT_EQ(Gold(), u"40");
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, TheServersCloseWithTheCountWindowOpenClosesBothAndSendsNothing) {
    Open({potion_}, 1.0f, 1.0f, 100);
    Deal(0);
    ASSERT_TRUE(counts().Visible());
    const std::string close = master_test::Record(4, 5).U16(2, 1);
    EXPECT_EQ(play_.OnCommand(reinterpret_cast<const u8*>(close.data())), 1);
    // The count window depends on the shop, so it has to go with it.
    EXPECT_FALSE(shop().Visible());
    EXPECT_FALSE(counts().Visible());
    EXPECT_TRUE(shop().shop_goods.empty());
    // A count reaching a hidden shop is ignored.
    shop().AcceptCount(SP_ShopGoods, 3);
    // Unlike the left key, a close ordered by the server sends back no answer either.
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, HugeFactorsKeepTheGoldWithinItsRange) {
    PutAt(0, potion_, 20);
    Open({potion_}, 1e30f, 1e30f, 5);
    ShowPage(SP_MyGoods);
    Deal(0);
    ChooseCount(20);
    // The sale would exceed 32 bits by far; the balance stops at 4294967295 and must not wrap.
    EXPECT_EQ(shop().gold_balance, UINT32_MAX);
    ShowPage(SP_ShopGoods);
    Deal(0);
    // The price is held at 2147483647, the largest signed 32-bit value. The full purse pays that
    // twice, and 4294967295 - 2 x 2147483647 leaves 1.
    EXPECT_EQ(counts().sel_count.max_value, 2);
    ChooseCount(2);
    EXPECT_EQ(shop().gold_balance, 1u);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ShopTest, FireOpensTheFocusedItemsInformation) {
    Open({ring_}, 1.0f, 1.0f, 0);
    Press(lumora::Down);
    // Fire shows the information and deals nothing; dealing belongs to the right key.
    Press(lumora::Fire);
    EXPECT_TRUE(gui_->menu_item_info->Visible());
    gui_->menu_item_info->Close();
    // The shop has to take keys again after the information closes, with the focus still on the
    // same slot.
    EXPECT_TRUE(shop().Enabled());
    EXPECT_EQ(shop().grid.FocusedIndex(), 0);
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace game_test
