// The bag window over a test world: the grid of rows of five for bags of several sizes, the keys at its
// edges and the scrolling they cause, the focused item's name and the right soft key, the money amounts,
// the bag updates while it is shown or covered by the bag item radial menu, and how it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/Language.h"
#include "sources/Tables/ItemRules.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;

// The fixture for the bag window. Items are put into the local hero's inventory, the window is
// shown through the root form, and keys move the focus. Two counts are in use: a bag index k
// starts at 0 and matches the grid, while the inventory and the packets use kFirstBagSlot + k,
// with the worn slots before it.
class BagTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // Square slots of a known size make the positions in the tests plain arithmetic: five
        // columns and rows 32 apart.
        for (GuiPictureId id : {GPI_FR_SLOT, GPI_FR_SLOT_FOCUSED, GPI_FR_SLOT_DUR, GPI_FR_SLOT_FOCUSED_DUR})
            graphics_->pictures[id] = MakePicture(kSlot, kSlot, kTestGray);
        sword_ = AddNamedItem(kSword, 0, 301);
        // back() is the record AddNamedItem has just appended, so this must come before the next
        // item is added.
        item_records_.back().quality = 2;
        potion_ = AddNamedItem(kPotion, 11, 302);
        shiny_ = AddNamedItem(kShiny, 9, 303);
        item_records_.back().special_tint = 1;
        // Forty slots are eight rows. Four fit the view, which leaves four scroll steps for the
        // tests that keep this size.
        SetBagSlots(40);
    }

    // An item of that class with an icon and a name.
    const ItemData* AddNamedItem(u16 id, u8 item_class, u32 name_id) {
        const ItemData* item = AddItem(id, item_class);
        item_records_.back().name_id = name_id;
        return item;
    }

    // The inventory's size: the worn slots and n bag slots.
    void SetBagSlots(u32 n) { local_->inventory.SetSize(kFirstBagSlot + n); }
    // count of the item in bag index k.
    void PutAt(u32 k, const ItemData* item, u16 count) { PutInBag(kFirstBagSlot + k, item, count); }
    // Goes straight to the window; the way there through the radial menus has its own test at the
    // end.
    void ShowBag() { gui_->root_form->ShowForm(&bag()); }
    // The bag update the server sends for an inventory slot.
    void BagUpdate(u16 item_id, u16 count, u8 slot) {
        // The slot is a single byte and counts from the first worn slot, so callers pass
        // kFirstBagSlot + k. Going through the session's handler also brings a shown window up to
        // date, which setting the inventory's size alone does not.
        const std::string packet =
            master_test::Record(8, 25).U16(2, item_id).U16(4, count).U8(6, slot).U8(7, 100);
        EXPECT_EQ(play_.OnMyBagUpdate(reinterpret_cast<const u8*>(packet.data())), 1);
    }
    // Presses a key n times.
    void PressTimes(lumora::i32 key, int n) {
        for (int i = 0; i < n; ++i)
            Press(key);
    }

    MenuInventory& bag() { return *gui_->menu_inventory; }
    SlotGrid& grid() { return bag().grid; }
    i32 Focused() { return grid().FocusedIndex(); }
    u16 SliderValue() { return grid().sl_scroll.value; }
    bool RightKeyShown() { return bag().right_soft_key.Visible(); }
    std::u16string Name() { return U16(bag().lb_item_name.text); }
    std::u16string Ingame(u32 id) { return data_.language->GetIngameString(static_cast<lumora::i32>(id)); }

    const ItemData* sword_ = nullptr;
    const ItemData* potion_ = nullptr;
    const ItemData* shiny_ = nullptr;
};

// The numbers follow from the inventory size. Size 36 less 14 worn slots gives 22 bag slots, which
// need five rows of 32, so the height is 160; four rows are in view, so the maximum is 1.
struct GridCase {
    const char* name;
    u32 inventory_size;
    u32 slots;
    u16 maximum;
    i16 height;  // of the grid widget
};

class BagGrid : public BagTest, public testing::WithParamInterface<GridCase> {};

TEST_P(BagGrid, ShowsTheBagInRowsOfFiveAtTheTop) {
    const GridCase& c = GetParam();
    // Sets the whole size directly, because SetBagSlots adds its count to the worn slots and could
    // not go below them.
    local_->inventory.SetSize(c.inventory_size);
    ShowBag();
    ASSERT_EQ(grid().slots.size(), c.slots);
    EXPECT_EQ(grid().sl_scroll.max_value, c.maximum);
    // At the top the slider stands at its maximum and falls as the grid moves up.
    EXPECT_EQ(SliderValue(), c.maximum);
    EXPECT_EQ(grid().w_slots.height, c.height);
    EXPECT_EQ(grid().w_slots.y, 0);
    EXPECT_EQ(grid().scroll_range, std::max(0, c.height - SlotGrid::kViewHeight));
    EXPECT_EQ(grid().vf_slots.y, 39);
    EXPECT_EQ(grid().vf_slots.width, bag().window_frame.width);
    // x0 = (176 - 0 - 16 - 5 x 32) / 2 = 0 with the test pictures: the frame 176 wide, the track 16.
    const i16 x0 = 0;
    for (u32 i = 0; i < c.slots; ++i) {
        const ItemSlot& slot = *grid().slots[i];
        // Widget ids count from 4 and the tab order from 1, both in bag order.
        EXPECT_EQ(slot.id, static_cast<i16>(4 + i)) << i;
        EXPECT_EQ(slot.tab_order, static_cast<i16>(1 + i)) << i;
        // Column i % 5 and row i / 5: slot 21 lies at x = 32, y = 128.
        EXPECT_EQ(slot.x, x0 + kSlot * static_cast<i16>(i % 5)) << i;
        EXPECT_EQ(slot.y, kSlot * static_cast<i16>(i / 5)) << i;
    }
    // Without slots nothing can have the focus, which is -1; otherwise the first slot gets it.
    EXPECT_EQ(Focused(), c.slots == 0 ? -1 : 0);
    EXPECT_FALSE(LoggedError());
}

// The sizes cover both sides of each limit: fewer slots than are worn, exactly the worn ones, four
// full rows that need no scrolling, and a fifth row with two slots that does. The largest has 120
// slots in 24 rows, 768 high, with 24 - 4 = 20 steps.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BagGrid,
    testing::Values(GridCase{"below_the_worn_slots", 10, 0, 0, 0}, GridCase{"no_bag_slots", 14, 0, 0, 0},
                    GridCase{"one_row", 19, 5, 0, 32}, GridCase{"four_rows", 34, 20, 0, 128},
                    GridCase{"partial_fifth_row", 36, 22, 1, 160}, GridCase{"eight_rows", 54, 40, 4, 256},
                    GridCase{"largest", 134, 120, 20, 768}),
    [](const auto& info) { return info.param.name; });

TEST_F(BagTest, DownFromTheFourthRowScrollsOneRowAndUpBackToTheTop) {
    ShowBag();
    // From slot 0 to 15, the fourth row, which is still in view, so the slider stays at 4.
    PressTimes(lumora::Down, 3);
    EXPECT_EQ(Focused(), 15);
    EXPECT_EQ(SliderValue(), 4);
    // Slot 20 is in the fifth row. The grid moves up one row: the slider drops to 3 and y becomes
    // -32.
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 20);
    EXPECT_EQ(SliderValue(), 3);
    EXPECT_EQ(grid().w_slots.y, -32);
    PressTimes(lumora::Down, 3);
    EXPECT_EQ(Focused(), 35);
    EXPECT_EQ(SliderValue(), 0);
    EXPECT_EQ(grid().w_slots.y, -128);
    // The last row keeps the focus.
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 35);
    // The view showed rows 4 to 7 counted from 0. Three steps up stay inside it and the fourth, to
    // row 3, scrolls by one.
    PressTimes(lumora::Up, 4);
    EXPECT_EQ(Focused(), 15);
    EXPECT_EQ(SliderValue(), 1);
    PressTimes(lumora::Up, 3);
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(SliderValue(), 4);
    EXPECT_EQ(grid().w_slots.y, 0);
    // The top row keeps the focus.
    Press(lumora::Up);
    EXPECT_EQ(Focused(), 0);
}

TEST_F(BagTest, LeftAndRightStopAtTheBagsEndsAndScrollAtTheRowsEnds) {
    ShowBag();
    Press(lumora::Left);
    EXPECT_EQ(Focused(), 0);
    // Right runs on from the end of a row to the start of the next, so twenty presses lead from 0
    // to 20.
    PressTimes(lumora::Right, 20);
    EXPECT_EQ(Focused(), 20);
    EXPECT_EQ(SliderValue(), 3);
    // Twenty-five more would reach 45; the focus stops at 39, the last slot.
    PressTimes(lumora::Right, 25);
    EXPECT_EQ(Focused(), 39);
    EXPECT_EQ(SliderValue(), 0);
    // Slot 19 is in row 3, just above the rows 4 to 7 in view, so the slider rises to 1.
    PressTimes(lumora::Left, 20);
    EXPECT_EQ(Focused(), 19);
    EXPECT_EQ(SliderValue(), 1);
}

TEST_F(BagTest, ThePartialLastRowIsReachable) {
    // Four full rows and a fifth with the slots 20 and 21.
    SetBagSlots(22);
    ShowBag();
    PressTimes(lumora::Down, 4);
    EXPECT_EQ(Focused(), 20);
    EXPECT_EQ(SliderValue(), 0);
    EXPECT_EQ(grid().w_slots.y, -32);
    Press(lumora::Right);
    EXPECT_EQ(Focused(), 21);
    Press(lumora::Right);
    EXPECT_EQ(Focused(), 21);
    // 21, 16, 11: up keeps the column.
    PressTimes(lumora::Up, 2);
    EXPECT_EQ(Focused(), 11);
    // To 12 and then down to 17, whose neighbour below would be 22, one past the last slot.
    Press(lumora::Right);
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 17);
    // From 17 to 19 there is no slot below.
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 17);
    Press(lumora::Left);
    // From 16 the slot below is 21, which exists.
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 21);
}

TEST_F(BagTest, UpAndDownDoNothingInASingleRow) {
    // Five slots fill the row and three leave it partial. Right lands on slot 1 in both rounds, so
    // the focus must start at 0 again with the second show.
    for (u32 n : {5u, 3u}) {
        SetBagSlots(n);
        ShowBag();
        Press(lumora::Right);
        for (lumora::i32 key : {lumora::Up, lumora::Down}) {
            Press(key);
            EXPECT_EQ(Focused(), 1) << n;
        }
        EXPECT_EQ(SliderValue(), 0);
        bag().Close();
    }
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, TheFocusedSlotNamesItsItemInItsTintAndOffersTheRadialMenu) {
    // Slot 2 stays empty, so that the focus passes a quality tint, a special tint and then no item
    // at all.
    PutAt(0, sword_, 1);
    PutAt(1, shiny_, 1);
    PutAt(3, potion_, 2);
    PutAt(4, potion_, 1);
    ShowBag();
    EXPECT_EQ(Name(), Ingame(301));
    EXPECT_EQ(bag().lb_item_name.tint, QualityColorShift(2));
    EXPECT_EQ(bag().selected_item_name, 301u);
    EXPECT_TRUE(RightKeyShown());
    Press(lumora::Right);
    EXPECT_EQ(Name(), Ingame(303));
    // An item with the special tint takes this colour shift instead of the one for its quality.
    EXPECT_EQ(bag().lb_item_name.tint, (lumora::ColorShift{-131, -72, 0}));
    Press(lumora::Right);
    EXPECT_EQ(Name(), u"");
    EXPECT_EQ(bag().selected_item_name, 0u);
    EXPECT_FALSE(RightKeyShown());
    // Stacks show their count from 2 on.
    EXPECT_EQ(U16(grid().slots[3]->number_label.text), u"2");
    EXPECT_EQ(U16(grid().slots[4]->number_label.text), u"");
    EXPECT_EQ(bag().left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_EQ(bag().right_soft_key.icon, graphics_->pictures[GPI_ICON_MENU]);
    EXPECT_EQ(bag().lb_item_name.y, 181);
    // A right soft key reaching into the window frame lifts the name above it.
    graphics_->pictures[GPI_BTN_SOFT] = MakePicture(100, 60, kTestGray);
    // The picture was changed after the window had been laid out, so the layout is run again by
    // hand. The name moves up by 9, from 181 to 172.
    bag().Layout();
    EXPECT_EQ(bag().lb_item_name.y, 172);
}

TEST_F(BagTest, ShowsTheMoneyAmountsAndNothingWithoutAGameSession) {
    struct Case {
        u32 gold;
        u32 money2;
        std::u16string gold_text;
        std::u16string money2_text;
    };
    // The largest u32 would come out as -1 if the amount were written as a signed number.
    for (const Case& c : {Case{0, 0, u"0", u"0"}, Case{4294967295u, 17, u"4294967295", u"17"}}) {
        local_->SetCash(c.gold, c.money2);
        ShowBag();
        EXPECT_EQ(U16(bag().lb_gold.text), c.gold_text);
        EXPECT_EQ(U16(bag().lb_money2.text), c.money2_text);
        bag().Close();
    }
    data_.game_play = nullptr;
    // The labels still hold the amounts of the last round, so this also shows that filling the
    // window without a session clears them. The session is put back before the checks, for the
    // teardown.
    bag().FillContent();
    data_.game_play = &play_;
    EXPECT_EQ(U16(bag().lb_gold.text), u"");
    EXPECT_EQ(U16(bag().lb_money2.text), u"");
}

TEST_F(BagTest, ABagUpdateEmptyingTheFocusedSlotKeepsTheFocusThereWithoutNameOrRadial) {
    PutAt(6, sword_, 1);
    ShowBag();
    PressTimes(lumora::Right, 6);
    // Keeps the slot pointers, so that comparing them after the update tells reused widgets from
    // rebuilt ones.
    const std::vector<ItemSlot*> before(grid().slots.begin(), grid().slots.end());
    ASSERT_TRUE(RightKeyShown());
    // Item 0 with count 0 empties the slot.
    BagUpdate(0, 0, static_cast<u8>(kFirstBagSlot + 6));
    EXPECT_EQ(Focused(), 6);
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(RightKeyShown());
    // The slots are kept while the bag does not shrink.
    EXPECT_EQ(std::vector<ItemSlot*>(grid().slots.begin(), grid().slots.end()), before);
    // Fire on the empty slot opens nothing.
    Press(lumora::Fire);
    EXPECT_EQ(Top(), &bag());
    EXPECT_FALSE(gui_->menu_item_info->Visible());
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, ABagUpdateFillsTheShownSlotAndScrollsBackToTheFocus) {
    ShowBag();
    // Seven rows down from slot 0 is 35, in the last row, with the grid scrolled to its end.
    PressTimes(lumora::Down, 7);
    ASSERT_EQ(SliderValue(), 0);
    // A pen on the scroll bar moves the grid away from the focused slot; the update brings it back.
    grid().sl_scroll.SetValue(4);
    BagUpdate(kPotion, 7, static_cast<u8>(kFirstBagSlot + 35));
    EXPECT_EQ(Focused(), 35);
    EXPECT_EQ(SliderValue(), 0);
    EXPECT_EQ(Name(), Ingame(302));
    EXPECT_TRUE(RightKeyShown());
    EXPECT_EQ(U16(grid().slots[35]->number_label.text), u"7");
}

TEST_F(BagTest, AHiddenBagIsNotRebuilt) {
    BagUpdate(kSword, 1, static_cast<u8>(kFirstBagSlot));
    // The window has not been shown, so an update must not build its slots; showing it does that.
    EXPECT_TRUE(grid().slots.empty());
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, TheRightSoftKeyShowsTheRadialMenuForTheSlotAndItsCloseGivesTheFocusBack) {
    PutAt(7, sword_, 1);
    ShowBag();
    PressTimes(lumora::Down, 1);
    PressTimes(lumora::Right, 2);
    ASSERT_EQ(Focused(), 7);
    Press(lumora::RightSoft);
    MenuRadialItemOperations1& radial = *gui_->menu_radial_item_operations1;
    EXPECT_EQ(Top(), &radial);
    // The radial menu works with inventory slots, so bag index 7 arrives as kFirstBagSlot + 7.
    EXPECT_EQ(radial.slot_index, kFirstBagSlot + 7);
    // The bag stays visible but disabled under the menu; closing the menu must bring back its
    // focus, name and right key.
    EXPECT_FALSE(bag().Enabled());
    radial.Close();
    EXPECT_TRUE(bag().Enabled());
    EXPECT_EQ(Focused(), 7);
    EXPECT_EQ(Name(), Ingame(301));
    EXPECT_TRUE(RightKeyShown());
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, ABagShrinkingUnderTheRadialMenuFocusesItsLastSlot) {
    PutAt(30, sword_, 1);
    ShowBag();
    PressTimes(lumora::Down, 6);
    ASSERT_EQ(Focused(), 30);
    Press(lumora::RightSoft);
    ASSERT_TRUE(gui_->menu_radial_item_operations1->Visible());
    // The size alone does not rebuild the grid. The update below does, and it names slot 2 rather
    // than the menu's slot, so the menu stays open over the smaller bag.
    SetBagSlots(20);
    BagUpdate(kPotion, 3, static_cast<u8>(kFirstBagSlot + 2));
    ASSERT_EQ(grid().slots.size(), 20u);
    EXPECT_TRUE(gui_->menu_radial_item_operations1->Visible());
    gui_->menu_radial_item_operations1->Close();
    // Index 30 no longer exists, so the focus goes to the last slot, 19. Twenty slots are four
    // rows, and nothing is left to scroll.
    EXPECT_EQ(Focused(), 19);
    EXPECT_EQ(bag().selected_index, 19);
    EXPECT_EQ(grid().sl_scroll.max_value, 0);
    EXPECT_EQ(grid().w_slots.y, 0);
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, ASmallerSizeWithoutABagUpdateOffersNoRadialBeyondTheBag) {
    PutAt(30, sword_, 1);
    ShowBag();
    PressTimes(lumora::Down, 6);
    ASSERT_TRUE(RightKeyShown());
    // The hero's appearance gives the inventory its size without rebuilding the bag's grid.
    SetBagSlots(20);
    // The grid still has its 40 slots with the focus on 30, but the inventory ends at bag index
    // 19. Both keys must check the inventory, not the grid.
    Press(lumora::RightSoft);
    EXPECT_FALSE(gui_->menu_radial_item_operations1->Visible());
    Press(lumora::Fire);
    EXPECT_EQ(Top(), &bag());
    EXPECT_FALSE(LoggedError());
}

TEST_F(BagTest, TheRadialMenuOfItsSlotClosesWhenTheSlotChanges) {
    PutAt(2, sword_, 1);
    ShowBag();
    PressTimes(lumora::Right, 2);
    Press(lumora::RightSoft);
    // The menu would otherwise offer actions for an item that has left its slot.
    BagUpdate(0, 0, static_cast<u8>(kFirstBagSlot + 2));
    EXPECT_FALSE(gui_->menu_radial_item_operations1->Visible());
    EXPECT_EQ(Top(), &bag());
    EXPECT_EQ(Focused(), 2);
    EXPECT_FALSE(RightKeyShown());
}

TEST_F(BagTest, OpensFromTheSecondMainRadialMenuAndClosesWithTheLeftSoftKey) {
    PutAt(0, potion_, 4);
    // The first press opens the main radial menu and the second moves on to the next one, whose
    // upper button is the bag.
    Press(lumora::RightSoft);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), gui_->menu_radial_main2);
    Press(lumora::Up);
    EXPECT_EQ(Top(), &bag());
    // The opener is the game screen and not the radial menu, which has closed by then, so closing
    // the bag leads back to the screen.
    EXPECT_EQ(bag().opener, &screen());
    EXPECT_FALSE(gui_->menu_radial_main2->Visible());
    EXPECT_EQ(Name(), Ingame(302));
    Press(lumora::LeftSoft);
    EXPECT_FALSE(bag().Visible());
    EXPECT_EQ(bag().selected_index, -1);
    EXPECT_EQ(Top(), &screen());
}

}  // namespace
}  // namespace game_test
