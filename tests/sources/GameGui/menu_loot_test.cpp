// The loot window over a test world: the strip of the take-all slot, the stacks and the fillers, its
// scrolling and hints, taking one stack and all of them unit by unit on the inventory copy with their
// packets, the no-room warning, the answers and the focus after a take; and the waiting window of a locked
// container with its sliding picture and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ClientPackets.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr u8 kArrowClass = 11;  // 20 to a slot
constexpr u16 kArrows = 0x0150;
constexpr u16 kBolts = 0x0151;

std::string LootTake(int index, int count) {
    return ByteString({6, 20, index, 0, count, 0});
}

std::string Answer(int answer) {
    return ByteString({8, 22, 0, 0, answer, 0, 0, 0});
}

class LootTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // Slots as wide as the game's: one step of the strip is one slot.
        graphics_->pictures[GPI_FR_SLOT] = MakePicture(32, 32, kTestGray);
        local_->inventory.SetSize(kFirstBagSlot + 40);
    }

    MenuLoot& window() { return *gui_->menu_loot; }
    const ItemData* Stackable(u16 id) { return AddItem(id, kArrowClass); }
    // The container's stacks as the server sends them, then the window over the game, past its input lock.
    void Open(const std::vector<InventorySlot>& stacks) {
        window().ClearPooledItems();
        for (const InventorySlot& stack : stacks)
            window().AddPooledItem(stack);
        gui_->ShowLoot();
        ASSERT_TRUE(window().Visible());
        WaitInputLock();
    }
    // n stacks of 1..n units of their own stackable items.
    void OpenStacks(u16 n) {
        std::vector<InventorySlot> stacks;
        for (u16 k = 0; k < n; ++k)
            stacks.push_back({Stackable(static_cast<u16>(kArrows + k)), static_cast<u16>(k + 1), 0});
        Open(stacks);
    }
    // The bag of that many slots, every one holding a helmet.
    void FullBag(u32 slots) {
        local_->inventory.SetSize(kFirstBagSlot + slots);
        const ItemData* helmet = AddItem(kHelmet, kHelmetClass);
        for (u32 i = 0; i < slots; ++i)
            PutInBag(kFirstBagSlot + i, helmet, 1);
    }
    int FocusedIndex() {
        for (u32 i = 0; i < window().slots.size(); ++i) {
            if (window().slots[i]->IsFocused())
                return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<i16> SlotIds() {
        std::vector<i16> ids;
        for (BaseSlot* slot : window().slots)
            ids.push_back(slot->id);
        return ids;
    }
    void Tap(const Widget& widget) {
        const auto x = static_cast<i16>(widget.screen_x + widget.width / 2);
        const auto y = static_cast<i16>(widget.screen_y + widget.height / 2);
        lumora::InputEvent down = Event(lumora::PenDown, x, y);
        gui_->HandleEvent(down);
        lumora::InputEvent up = Event(lumora::PenUp, x, y);
        gui_->HandleEvent(up);
    }
    void Step() {
        gui_->Update();
        Widget::DeleteQueued();
    }
    // Proves that nothing else was sent before: the next packet the peer reads is this marker.
    void ExpectNothingSent() {
        SendDialogAnswer(play_.net_client, 0x55);
        EXPECT_EQ(Received(8), Answer(0x55));
    }
    void ExpectNoRoomWarning() {
        ASSERT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->string_id, MenuLoot::kNoRoomString);
        EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Warning));
        gui_->menu_error->Close();
    }
    std::u16string PanelText() { return U16(window().item_info.text); }
};

TEST_F(LootTest, ThreeStacksShowTakeAllThreeSlotsAndAFillerThatDoNotScroll) {
    OpenStacks(3);
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 5, 6, 7, 8}));
    EXPECT_EQ(window().sel_selector.max_value, 0);
    EXPECT_NE(window().slots[0]->Picture(), nullptr);
    EXPECT_EQ(window().slots[4]->Picture(), nullptr);  // the filler has no background
    EXPECT_EQ(U16(static_cast<const ItemSlot&>(*window().slots[3]).number_label.text), u"3");
    EXPECT_EQ(FocusedIndex(), 0);
    EXPECT_EQ(PanelText(), GuiText(MenuLoot::kTakeAllString));
    for (int i = 0; i < 6; ++i)
        Press(lumora::Right);
    EXPECT_EQ(FocusedIndex(), 4);
    EXPECT_EQ(PanelText(), GuiText(MenuLoot::kFillerString));
    Press(lumora::Fire);  // a filler takes nothing
    Tap(window().sel_selector.right_arrow);
    for (u32 i = 0; i <= Form::kPressDelayTicks; ++i)
        gui_->Update();
    EXPECT_EQ(window().slot_strip.x, 0);
    Press(lumora::Left);
    EXPECT_TRUE(window().item_info.HasItem());
    ExpectNothingSent();

    window().slots[0]->SetFocus();
    Press(lumora::Fire);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(18), LootTake(0, 1) + LootTake(1, 2) + LootTake(2, 3));
    EXPECT_EQ(Received(8), Answer(1));
    EXPECT_TRUE(window().pooled_items.empty());
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(LootTest, TenStacksScrollTheTenthSlotToTheRightEdge) {
    OpenStacks(10);
    EXPECT_EQ(window().slots.size(), 11u);
    EXPECT_EQ(window().sel_selector.max_value, 6);
    for (int i = 0; i < 10; ++i)
        Press(lumora::Right);
    EXPECT_EQ(FocusedIndex(), 10);
    EXPECT_EQ(window().sel_selector.value, 6);
    EXPECT_EQ(window().slot_strip.x, -192);
    const BaseSlot& tenth = *window().slots[10];
    EXPECT_EQ(tenth.screen_x, window().slot_viewport.screen_x + 128);
    Press(lumora::Right);
    EXPECT_EQ(FocusedIndex(), 10);
    EXPECT_FALSE(LoggedError());
}

// The units go one at a time: onto the bag's stack below its limit first, the rest into the free slot
// after an occupied one, all in one request.
TEST_F(LootTest, FifteenUnitsSplitOverAStackAndAFreeSlotInOneTakeThatEmptiesTheContainer) {
    const ItemData* arrows = Stackable(kArrows);
    PutInBag(kFirstBagSlot, arrows, 18);
    PutInBag(kFirstBagSlot + 1, AddItem(kHelmet, kHelmetClass), 1);
    Open({{arrows, 15, 0}});
    Press(lumora::Right);
    Press(lumora::Fire);
    EXPECT_EQ(window().inventory_copy.slots[kFirstBagSlot].count, 20);
    EXPECT_EQ(window().inventory_copy.slots[kFirstBagSlot + 2].item, arrows);
    EXPECT_EQ(window().inventory_copy.slots[kFirstBagSlot + 2].count, 13);
    EXPECT_EQ(Received(6), LootTake(0, 15));
    EXPECT_EQ(Received(8), Answer(1));
    EXPECT_FALSE(window().Visible());
    EXPECT_FALSE(gui_->menu_error->Visible());
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(LootTest, AFullBagSendsNothingAndWarns) {
    FullBag(2);
    Open({{Stackable(kArrows), 4, 0}, {Stackable(kBolts), 2, 0}});
    Press(lumora::Right);
    Press(lumora::Fire);
    ExpectNoRoomWarning();
    EXPECT_TRUE(window().Visible());
    EXPECT_EQ(window().pooled_items[0].count, 4);
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(LootTest, AStackThatFitsInPartSendsThePartAndShowsTheRest) {
    FullBag(2);
    const ItemData* arrows = Stackable(kArrows);
    PutInBag(kFirstBagSlot + 1, arrows, 18);
    Open({{arrows, 15, 0}, {Stackable(kBolts), 2, 0}});
    Press(lumora::Right);
    Press(lumora::Fire);
    EXPECT_EQ(Received(6), LootTake(0, 2));
    ExpectNoRoomWarning();
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 5, 6, 7, 8}));
    EXPECT_EQ(U16(static_cast<const ItemSlot&>(*window().slots[1]).number_label.text), u"13");
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(LootTest, TakeAllStopsAtTheFirstStackThatDoesNotFitWholly) {
    local_->inventory.SetSize(kFirstBagSlot + 3);
    PutInBag(kFirstBagSlot, AddItem(kHelmet, kHelmetClass), 1);
    Open({{Stackable(kArrows), 5, 0},
          {Stackable(kBolts), 25, 0},
          {Stackable(kBolts + 1), 1, 0},
          {Stackable(kBolts + 2), 1, 0}});
    Press(lumora::Fire);
    EXPECT_EQ(Received(12), LootTake(0, 5) + LootTake(1, 20));
    ExpectNoRoomWarning();
    EXPECT_TRUE(window().Visible());
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 6, 7, 8, 9}));
    EXPECT_EQ(window().pooled_items[1].count, 5);
    EXPECT_EQ(window().pooled_items[2].count, 1);
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

// Slot ids keep the container positions the server knows; a record of no units counts as taken.
TEST_F(LootTest, TakenAndEmptyRecordsLeaveGapsInTheIdsButNotInTheStrip) {
    OpenStacks(3);
    Press(lumora::Right);
    Press(lumora::Fire);
    EXPECT_EQ(Received(6), LootTake(0, 1));
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 6, 7, 8, 9}));
    EXPECT_EQ(FocusedIndex(), 1);
    EXPECT_EQ(window().item_info.inv_slot_.count, 2);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(8), Answer(0));
    Step();

    Open({{Stackable(kArrows + 10), 0, 0}, {Stackable(kBolts + 10), 3, 0}});
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 6, 7, 8, 9}));
    EXPECT_FALSE(window().IsPoolEmpty());
    Press(lumora::Right);
    EXPECT_EQ(window().item_info.inv_slot_.count, 3);
    Press(lumora::Left);
    Press(lumora::Fire);
    EXPECT_FALSE(gui_->menu_error->Visible());
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(6), LootTake(1, 3));
    EXPECT_EQ(Received(8), Answer(1));
    Step();
    EXPECT_FALSE(LoggedError());
}

struct FocusCase {
    const char* name;
    u16 stacks;
    int taken;  // strip position of the slot taken
    int focused;
    u16 value;
};

class LootFocusTest : public LootTest, public testing::WithParamInterface<FocusCase> {};

// The slot now at the taken one's position takes the focus, the one before it at the strip's end; the
// strip scrolls back within the new maximum.
TEST_P(LootFocusTest, AfterTakingAStackTheFocusStaysNearIt) {
    OpenStacks(GetParam().stacks);
    for (int i = 0; i < GetParam().taken; ++i)
        Press(lumora::Right);
    Press(lumora::Fire);
    (void)Received(6);
    ASSERT_TRUE(window().Visible());
    EXPECT_EQ(FocusedIndex(), GetParam().focused);
    EXPECT_EQ(window().sel_selector.value, GetParam().value);
    EXPECT_EQ(window().slot_strip.x, -32 * GetParam().value);
    Step();
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(Takes, LootFocusTest,
                         testing::Values(FocusCase{"middle", 6, 3, 3, 0},
                                         FocusCase{"last_of_six", 6, 6, 5, 1},
                                         FocusCase{"next_to_last", 6, 5, 4, 1},
                                         FocusCase{"before_a_filler", 4, 4, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chosen slot's own click rebuilds the strip, or closes the window whose hide takes the slots away:
// either way the slot lives until the click has returned.
TEST_F(LootTest, TakingByTapRunsCleanWhileTheStripIsRebuiltOrTheWindowCloses) {
    OpenStacks(2);
    const BaseSlot& first = *window().slots[1];
    Tap(first);
    Tap(first);
    EXPECT_EQ(first.Parent(), nullptr);
    EXPECT_EQ(Received(6), LootTake(0, 1));
    EXPECT_TRUE(window().Visible());
    Step();
    const BaseSlot& last = *window().slots[1];
    Tap(last);
    Tap(last);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(last.Parent(), nullptr);
    EXPECT_EQ(Received(6), LootTake(1, 2));
    EXPECT_EQ(Received(8), Answer(1));
    Step();
    EXPECT_FALSE(LoggedError());
}

class ContainerCrackTest : public RadialWorldTest {
protected:
    MenuContainerCrack& window() { return *gui_->menu_container_crack; }
};

TEST_F(ContainerCrackTest, ThePictureSlidesThreePixelsAStepAndComesBackFromTheLeft) {
    gui_->ShowContainerCrack();
    ASSERT_TRUE(window().Visible());
    const ClippedFrame& progress = window().cf_progress;
    EXPECT_EQ(progress.x, 19);
    EXPECT_EQ(progress.y, 2);
    EXPECT_EQ(progress.width, 108);
    EXPECT_EQ(progress.height, 20);
    EXPECT_EQ(progress.background.width, 40);
    EXPECT_EQ(progress.background.height, 20);
    EXPECT_EQ(window().right_soft_key.Visible(), false);
    std::vector<int> xs;
    for (int i = 0; i < 38; ++i) {
        gui_->Update();
        xs.push_back(progress.background.x);
    }
    EXPECT_EQ(xs[0], 3);
    EXPECT_EQ(xs[34], 105);
    EXPECT_EQ(xs[35], 108 - 148);  // 108 reached: back by the area and the picture
    EXPECT_EQ(xs[36], -37);
    EXPECT_EQ(xs[37], -34);
}

TEST_F(ContainerCrackTest, CancelAnswersNoughtAndClosesATradeBehind) {
    gui_->ShowTrade(u"Bram");
    ASSERT_TRUE(gui_->menu_trade->Visible());
    gui_->root_form->ShowForm(gui_->menu_container_crack);
    WaitInputLock();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_FALSE(gui_->menu_trade->Visible());
    EXPECT_EQ(Received(8), Answer(0));

    gui_->ShowContainerCrack();
    WaitInputLock();
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(8), Answer(0));
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace game_test
