// The smith's window over a test world: which items it lists and in what order, the cost and the repair
// key of the focused item, repairs from the gold taken at the opening with their packets, the warning when
// the gold does not cover one, the grid after the last of 21 items is repaired, an item leaving the bag
// while it is open, and what closing it sends and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"
#include "tests/sources/GameGui/radial_world_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr u16 kSword = 1;    // class 0, price 100
constexpr u16 kHelmet = 2;   // class 4, price 100
constexpr u16 kRing = 40;    // class 9: no wear
constexpr u16 kPotion = 80;  // class 11
constexpr u32 kWeaponSlot = 2;
constexpr u32 kHeadSlot = 4;

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

class RepairTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        graphics_->pictures[GPI_FR_SLOT] = MakePicture(32, 32, kTestGray);
        local_->inventory.SetSize(kFirstBagSlot + 40);
        sword_ = Priced(kSword, 0, 301);
        helmet_ = Priced(kHelmet, 4, 302);
        ring_ = Priced(kRing, 9, 303);
        potion_ = Priced(kPotion, 11, 304);
    }

    const ItemData* Priced(u16 id, u8 item_class, u32 name_id) {
        const ItemData* item = AddItem(id, item_class);
        item_records_.back().name_id = name_id;
        item_records_.back().price = 100;
        return item;
    }
    void Put(u32 slot, const ItemData* item, u8 durability, u16 count = 1) {
        PutInBag(slot, item, count);
        local_->inventory.slots[slot].durability = durability;
    }
    void Open(u32 gold) {
        local_->gold = gold;
        gui_->ShowRepair();
        ASSERT_TRUE(window().Visible());
        for (u32 i = 0; i < MenuBase::kInputLockTicks; ++i)
            gui_->Update();
    }
    void BagUpdate(u16 item_id, u16 count, u8 slot) {
        const std::string packet =
            master_test::Record(8, 25).U16(2, item_id).U16(4, count).U8(6, slot).U8(7, 50);
        EXPECT_EQ(play_.OnMyBagUpdate(reinterpret_cast<const u8*>(packet.data())), 1);
    }
    // Proves that nothing else was sent before: the next packet the peer reads is this marker.
    void ExpectNothingSent() {
        SendDialogAnswer(play_.net_client, 0x55);
        EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 0x55, 0, 0, 0}));
    }
    std::string RepairBytes(u32 slot, u16 item) {
        return Bytes({6, 32, static_cast<int>(slot), 0, item & 0xFF, item >> 8});
    }

    MenuRepair& window() { return *gui_->menu_repair; }
    std::vector<i32> Listed() { return {window().items_can_repair.begin(), window().items_can_repair.end()}; }
    i32 Focused() { return window().grid.FocusedIndex(); }
    bool RepairKeyShown() { return window().right_soft_key.Visible(); }
    std::u16string Cost() { return U16(window().lb_cost.text); }
    std::u16string Gold() { return U16(window().lb_gold.text); }
    std::u16string Name() { return U16(window().lb_item_name.text); }
    std::u16string Ingame(u32 id) { return data_.language->GetIngameString(static_cast<i32>(id)); }

    const ItemData* sword_ = nullptr;
    const ItemData* helmet_ = nullptr;
    const ItemData* ring_ = nullptr;
    const ItemData* potion_ = nullptr;
};

TEST_F(RepairTest, NothingToRepairShowsTwentyEmptySlotsAndOkAnswersZero) {
    Put(kWeaponSlot, sword_, 100);
    Put(kFirstBagSlot, ring_, 10);
    Put(kFirstBagSlot + 1, potion_, 0, 5);
    Open(250);
    EXPECT_TRUE(Listed().empty());
    ASSERT_EQ(window().grid.slots.size(), 20u);
    for (ItemSlot* slot : window().grid.slots)
        EXPECT_EQ(slot->Picture(), nullptr);
    EXPECT_EQ(window().grid.sl_scroll.max_value, 0);
    EXPECT_EQ(U16(window().lb_title.text), GuiText(MenuRepair::kTitleString));
    EXPECT_EQ(Gold(), u"250");
    EXPECT_EQ(Name(), u"");
    EXPECT_EQ(Cost(), u"");
    EXPECT_FALSE(RepairKeyShown());
    Press(lumora::RightSoft);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(8), Bytes({8, 22, 0, 0, 0, 0, 0, 0}));
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(RepairTest, ListsTheWornItemsBeforeTheBagAndSkipsWholeAndWearlessOnes) {
    Put(kFirstBagSlot + 3, sword_, 40);
    Put(kFirstBagSlot + 1, helmet_, 100);
    Put(kFirstBagSlot + 2, ring_, 0);
    Put(kHeadSlot, helmet_, 99);
    Put(kWeaponSlot, sword_, 0);
    Put(kFirstBagSlot, sword_, 0, 0);  // a count of 0 is no item
    Open(1000);
    EXPECT_EQ(Listed(), (std::vector<i32>{2, 4, static_cast<i32>(kFirstBagSlot + 3)}));
    // The first item has the focus: a broken sword of price 100 costs trunc(125 + 5).
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(Name(), Ingame(301));
    EXPECT_EQ(Cost(), u"130");
    EXPECT_TRUE(RepairKeyShown());
    // Durability 99: trunc(0.01 x 125 + 5).
    Press(lumora::Right);
    EXPECT_EQ(Name(), Ingame(302));
    EXPECT_EQ(Cost(), u"6");
    // A filler slot: no name, no cost, no key.
    Press(lumora::Right);
    Press(lumora::Right);
    EXPECT_EQ(Focused(), 3);
    EXPECT_EQ(Name(), u"");
    EXPECT_EQ(Cost(), u"");
    EXPECT_FALSE(RepairKeyShown());
    EXPECT_FALSE(LoggedError());
}

TEST_F(RepairTest, RepairsSpendFromTheGoldTakenAtTheOpeningAndWarnWhenItFallsShort) {
    Put(kWeaponSlot, sword_, 0);
    Put(kHeadSlot, helmet_, 99);
    Put(kFirstBagSlot + 5, sword_, 0);
    Open(130 + 6 + 129);
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kWeaponSlot, kSword));
    EXPECT_EQ(Gold(), u"135");
    // The server's cash update does not reach the window's balance.
    local_->gold = 5;
    EXPECT_EQ(Listed(), (std::vector<i32>{4, static_cast<i32>(kFirstBagSlot + 5)}));
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(Cost(), u"6");
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kHeadSlot, kHelmet));
    EXPECT_EQ(Gold(), u"129");
    // 129 is one short of the broken sword's 130.
    EXPECT_EQ(Cost(), u"130");
    Press(lumora::RightSoft);
    ASSERT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, MenuRepair::kNotEnoughGoldString);
    EXPECT_EQ(gui_->menu_error->severity, static_cast<i32>(MessageSeverity::Warning));
    gui_->menu_error->Close();
    EXPECT_EQ(Listed(), (std::vector<i32>{static_cast<i32>(kFirstBagSlot + 5)}));
    EXPECT_EQ(Gold(), u"129");
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(RepairTest, GoldEqualToTheCostRepairsAndLeavesNothing) {
    Put(kHeadSlot, helmet_, 99);
    Open(6);
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kHeadSlot, kHelmet));
    EXPECT_EQ(Gold(), u"0");
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(RepairKeyShown());
    EXPECT_FALSE(gui_->menu_error->Visible());
}

TEST_F(RepairTest, RepairingTheLastOfTwentyOneItemsLeavesFourRowsFocusedOnTheLastSlot) {
    for (u32 k = 0; k < 21; ++k)
        Put(kFirstBagSlot + k, sword_, 50);
    Open(100000);
    ASSERT_EQ(window().grid.slots.size(), 25u);
    EXPECT_EQ(window().grid.sl_scroll.max_value, 1);
    for (int i = 0; i < 4; ++i)
        Press(lumora::Down);
    EXPECT_EQ(Focused(), 20);
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kFirstBagSlot + 20, kSword));
    EXPECT_EQ(Listed().size(), 20u);
    EXPECT_EQ(window().grid.slots.size(), 20u);
    EXPECT_EQ(window().grid.sl_scroll.max_value, 0);
    EXPECT_EQ(Focused(), 19);
    EXPECT_EQ(window().focused_slot_index, 19);
    EXPECT_EQ(Cost(), u"67");  // trunc(0.5 x 125 + 5)
    // A repair in the middle hands the focus to the item that takes the slot.
    Press(lumora::Up);
    EXPECT_EQ(Focused(), 14);
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kFirstBagSlot + 14, kSword));
    EXPECT_EQ(Focused(), 14);
    EXPECT_EQ(Listed()[14], static_cast<i32>(kFirstBagSlot + 15));
    EXPECT_FALSE(LoggedError());
}

TEST_F(RepairTest, AnItemLeavingTheBagShowsEmptyInPlaceUntilTheNextRepair) {
    Put(kFirstBagSlot, sword_, 20);
    Put(kFirstBagSlot + 1, helmet_, 30);
    Put(kFirstBagSlot + 2, sword_, 40);
    Open(1000);
    Press(lumora::Right);
    ASSERT_TRUE(RepairKeyShown());
    BagUpdate(0, 0, static_cast<u8>(kFirstBagSlot + 1));
    EXPECT_EQ(Listed(),
              (std::vector<i32>{static_cast<i32>(kFirstBagSlot), -1, static_cast<i32>(kFirstBagSlot + 2)}));
    EXPECT_EQ(window().grid.slots[1]->Picture(), nullptr);
    EXPECT_EQ(window().grid.slots[1]->icon_frame.Picture(), nullptr);
    EXPECT_EQ(Name(), u"");
    EXPECT_EQ(Cost(), u"");
    EXPECT_FALSE(RepairKeyShown());
    // The emptied slot opens no information; the others keep their place until a repair closes the gap.
    Press(lumora::Fire);
    EXPECT_FALSE(gui_->menu_item_info->Visible());
    Press(lumora::Right);
    EXPECT_EQ(Cost(), u"80");  // trunc(0.6 x 125 + 5)
    Press(lumora::RightSoft);
    EXPECT_EQ(Received(6), RepairBytes(kFirstBagSlot + 2, kSword));
    // The gap closed: the focus stays on the third slot, now a filler.
    EXPECT_EQ(Listed(), (std::vector<i32>{static_cast<i32>(kFirstBagSlot)}));
    EXPECT_EQ(Focused(), 2);
    EXPECT_FALSE(RepairKeyShown());
    EXPECT_FALSE(LoggedError());
}

TEST_F(RepairTest, FireShowsTheItemInformationAndClosingTheWindowClosesIt) {
    Put(kWeaponSlot, sword_, 10);
    Open(0);
    Press(lumora::Fire);
    ASSERT_TRUE(gui_->menu_item_info->Visible());
    window().Close();
    EXPECT_FALSE(gui_->menu_item_info->Visible());
    EXPECT_TRUE(window().grid.slots.empty());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(window().focused_slot_index, -1);
    ExpectNothingSent();
}

}  // namespace
}  // namespace game_test
