// The item choice window over a test world: the strip of the worn item, the bag items that fit and the
// fillers, its scrolling and keys, taking off and putting on with their packets, the no-room warning, the
// bag and durability updates, and choosing a slot that closes the window under the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuItems.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ClientPackets.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr u32 kRingSlot = 9;
constexpr u32 kWeaponSlot = 2;
constexpr u8 kRingClass = 10;
constexpr u16 kWornRing = 0x0141;
constexpr u16 kFirstRing = 0x0150;

class ItemChoiceTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // Slots as wide as the game's: one step of the strip is one slot.
        graphics_->pictures[GPI_FR_SLOT] = MakePicture(32, 32, kTestGray);
        hero_->rank = 5;
        local_->inventory.SetSize(kFirstBagSlot + 40);
    }

    MenuItems& window() { return *gui_->menu_items; }
    const ItemData* Ring(u16 id) { return AddItem(id, kRingClass); }
    void Put(u32 slot, const ItemData* item, u8 durability = 100) {
        PutInBag(slot, item, 1);
        local_->inventory.slots[slot].durability = durability;
    }
    // The worn ring and seven rings in the bag, between a helmet and a ring whose skill the hero lacks.
    void WornRingAndSevenCandidates() {
        Put(kRingSlot, Ring(kWornRing));
        Put(kFirstBagSlot, AddItem(kHelmet, kHelmetClass));
        Ring(kFirstRing + 20);
        ItemData& demanding = item_records_.back();
        demanding.record[40] = 33;  // a skill the hero lacks
        demanding.record[42] = 1;
        Put(kFirstBagSlot + 1, &demanding);
        for (u16 k = 0; k < 7; ++k)
            Put(kFirstBagSlot + 2 + 2 * k, Ring(static_cast<u16>(kFirstRing + k)));
    }
    // Index of the slot on the focus chain, or -1.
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
    // A tap on the widget's middle.
    void Tap(const Widget& widget) {
        const auto x = static_cast<i16>(widget.screen_x + widget.width / 2);
        const auto y = static_cast<i16>(widget.screen_y + widget.height / 2);
        lumora::InputEvent down = Event(lumora::PenDown, x, y);
        gui_->HandleEvent(down);
        lumora::InputEvent up = Event(lumora::PenUp, x, y);
        gui_->HandleEvent(up);
    }
    // What GameProject does after the GUI's update.
    void Step() {
        gui_->Update();
        Widget::DeleteQueued();
    }
    // Proves that nothing was sent before: the next packet the peer reads is this marker.
    void ExpectNothingSent() {
        SendDialogAnswer(play_.net_client, 0x55);
        EXPECT_EQ(Received(8), ByteString({8, 22, 0, 0, 0x55, 0, 0, 0}));
    }
};

TEST_F(ItemChoiceTest, WithoutWornOrFittingItemsFiveFillersNeitherScrollNorClick) {
    Put(kFirstBagSlot, AddItem(kHelmet, kHelmetClass));
    gui_->ShowItems(kRingSlot);
    ASSERT_TRUE(window().Visible());
    EXPECT_TRUE(window().candidates.empty());
    EXPECT_EQ(SlotIds(), (std::vector<i16>{5, 6, 7, 8, 9}));
    EXPECT_EQ(window().sel_selector.max_value, 0);
    for (BaseSlot* slot : window().slots)
        EXPECT_EQ(slot->Picture(), nullptr);  // no background
    EXPECT_EQ(FocusedIndex(), 0);
    Press(lumora::Fire);
    EXPECT_TRUE(window().Visible());
    for (int i = 0; i < 5; ++i)
        Press(lumora::Right);
    EXPECT_EQ(FocusedIndex(), 4);
    EXPECT_EQ(window().w_slots.x, 0);
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ItemChoiceTest, AWornItemAndSevenCandidatesScrollOneSlotAtATime) {
    WornRingAndSevenCandidates();
    gui_->ShowItems(kRingSlot);
    std::vector<u32> expected;
    for (u32 k = 0; k < 7; ++k)
        expected.push_back(kFirstBagSlot + 2 + 2 * k);
    EXPECT_EQ(std::vector<u32>(window().candidates.begin(), window().candidates.end()), expected);
    EXPECT_EQ(SlotIds(), (std::vector<i16>{4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(window().sel_selector.max_value, 3);
    const BaseSlot& worn = *window().slots[0];
    EXPECT_EQ(worn.slot_border.flash_period, 7u);
    EXPECT_EQ(worn.slot_border.tint, (lumora::ColorShift{10, 30, 55}));
    EXPECT_EQ(worn.slot_border.tint_when_disabled, 1u);
    EXPECT_EQ(window().slots[1]->slot_border.flash_period, 0u);
    EXPECT_EQ(FocusedIndex(), 0);

    struct Move {
        lumora::i32 key;
        int focused;
        u16 value;
    };
    const Move steps[] = {
        {lumora::Right, 1, 0}, {lumora::Right, 2, 0}, {lumora::Right, 3, 0}, {lumora::Right, 4, 0},
        {lumora::Right, 5, 1}, {lumora::Right, 6, 2}, {lumora::Right, 7, 3}, {lumora::Right, 7, 3},
        {lumora::Left, 6, 3},  {lumora::Left, 5, 3},  {lumora::Left, 4, 3},  {lumora::Left, 3, 3},
        {lumora::Left, 2, 2},  {lumora::Left, 1, 1},  {lumora::Left, 0, 0},
    };
    for (const Move& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusedIndex(), step.focused);
        EXPECT_EQ(window().sel_selector.value, step.value) << step.focused;
        EXPECT_EQ(window().w_slots.x, -32 * step.value) << step.focused;
    }
    // The big arrows scroll the strip without moving the focus.
    Tap(window().sel_selector.right_arrow);
    for (u32 i = 0; i <= Form::kPressDelayTicks; ++i)
        gui_->Update();
    EXPECT_EQ(window().sel_selector.value, 1);
    EXPECT_EQ(window().w_slots.x, -32);
    EXPECT_FALSE(LoggedError());
}

TEST_F(ItemChoiceTest, TakingOffIntoAFullBagWarnsSendsNothingAndCloses) {
    local_->inventory.SetSize(kFirstBagSlot + 2);
    Put(kRingSlot, Ring(kWornRing));
    Put(kFirstBagSlot, AddItem(kHelmet, kHelmetClass));
    Put(kFirstBagSlot + 1, AddItem(kHelmet + 1, kHelmetClass));
    gui_->ShowItems(kRingSlot);
    ASSERT_EQ(FocusedIndex(), 0);
    Press(lumora::Fire);
    EXPECT_FALSE(window().Visible());
    ASSERT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, MenuItems::kNoRoomString);
    EXPECT_EQ(gui_->menu_error->severity, static_cast<lumora::i32>(MessageSeverity::Warning));
    Step();
    ExpectNothingSent();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ItemChoiceTest, TheChoicesSendTheirPacketsAndClose) {
    WornRingAndSevenCandidates();
    gui_->ShowItems(kRingSlot);
    Press(lumora::Fire);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(6), ByteString({6, 12, 9, 0, 0x41, 0x01}));
    EXPECT_EQ(window().source, MenuItems::kIdleSource);
    EXPECT_TRUE(window().slots.empty());
    Step();

    gui_->ShowItems(kRingSlot);
    Press(lumora::Right);
    Press(lumora::Fire);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(6), ByteString({6, 11, 16, 9, 0x50, 0x01}));
    Step();

    gui_->ShowItems(kRingSlot);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(Received(8), ByteString({8, 22, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(LoggedError());
}

// The chosen slot's own click closes the window, whose hide takes the slots away: they live until the
// click has returned, then go with the next step.
TEST_F(ItemChoiceTest, ChoosingByTapRunsCleanWhileTheWindowCloses) {
    WornRingAndSevenCandidates();
    gui_->ShowItems(kRingSlot);
    const BaseSlot& third = *window().slots[2];
    Tap(third);  // focuses
    EXPECT_TRUE(window().Visible());
    Tap(third);  // chooses
    EXPECT_FALSE(window().Visible());
    // Code after the click may still use the slot: it is out of the tree, not yet deleted.
    EXPECT_EQ(third.Parent(), nullptr);
    EXPECT_FALSE(third.Visible());
    EXPECT_EQ(Received(6), ByteString({6, 11, 18, 9, 0x51, 0x01}));
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ItemChoiceTest, ABagUpdateRebuildsTheStripAndFocusesItsFirstSlot) {
    WornRingAndSevenCandidates();
    gui_->ShowItems(kRingSlot);
    for (int i = 0; i < 6; ++i)
        Press(lumora::Right);
    ASSERT_EQ(window().sel_selector.value, 2);
    const u8 update[8] = {8, 25, 0x52, 0x01, 1, 0, kFirstBagSlot + 30, 100};
    Ring(0x0152);
    EXPECT_EQ(play_.OnMyBagUpdate(update), 1);
    EXPECT_EQ(window().slots.size(), 9u);
    EXPECT_EQ(window().candidates.back(), kFirstBagSlot + 30);
    EXPECT_EQ(window().sel_selector.max_value, 4);
    EXPECT_EQ(FocusedIndex(), 0);
    EXPECT_EQ(window().sel_selector.value, 0);
    EXPECT_EQ(window().w_slots.x, 0);
    Step();
    EXPECT_FALSE(LoggedError());
}

TEST_F(ItemChoiceTest, ADurabilityUpdateRedrawsTheWornSlotOnly) {
    const ItemData* sword = AddItem(0x0170, 0);
    Put(kWeaponSlot, sword, 100);
    Put(kFirstBagSlot, AddItem(0x0171, 0), 100);
    gui_->ShowItems(kWeaponSlot);
    ASSERT_EQ(window().slots.size(), 5u);
    const auto& worn = static_cast<const ItemSlot&>(*window().slots[0]);
    const auto& candidate = static_cast<const ItemSlot&>(*window().slots[1]);
    const lumora::Fixed full = worn.bar_width;
    local_->inventory.slots[kFirstBagSlot].durability = 10;
    const u8 bag_wear[4] = {4, 42, kFirstBagSlot, 10};
    EXPECT_EQ(play_.OnUpdateItemDurability(bag_wear), 1);
    EXPECT_EQ(candidate.bar_width, full);
    const u8 worn_wear[4] = {4, 42, kWeaponSlot, 10};
    EXPECT_EQ(play_.OnUpdateItemDurability(worn_wear), 1);
    EXPECT_LT(worn.bar_width, full);
    EXPECT_FALSE(LoggedError());
}

// Shown again while shown, for a source with nothing worn (the character window's doll slot clicked
// under it): the strip is built for the new source before the window takes the focus, which would
// otherwise go back to a slot of the strip before: the worn ring, whose source is now empty, or a ring
// that Fire would put on as a weapon.
TEST_F(ItemChoiceTest, ShownAgainForAnotherSlotBuildsItsStripBeforeTheFocus) {
    WornRingAndSevenCandidates();
    const ItemData* sword = AddItem(0x0170, 0);
    Put(kFirstBagSlot + 20, sword);
    for (int moves : {0, 6}) {
        SCOPED_TRACE(moves);
        gui_->ShowItems(kRingSlot);
        for (int i = 0; i < moves; ++i)
            Press(lumora::Right);
        ASSERT_EQ(FocusedIndex(), moves);
        gui_->ShowItems(kWeaponSlot);
        ASSERT_TRUE(window().Visible());
        EXPECT_EQ(window().source, kWeaponSlot);
        EXPECT_EQ(std::vector<u32>(window().candidates.begin(), window().candidates.end()),
                  std::vector<u32>{kFirstBagSlot + 20});
        EXPECT_EQ(SlotIds(), (std::vector<i16>{5, 6, 7, 8, 9}));
        EXPECT_EQ(FocusedIndex(), 0);
        EXPECT_EQ(window().sel_selector.value, 0);
        EXPECT_EQ(window().w_slots.x, 0);
        EXPECT_EQ(window().info_shows_source, 0u);
        EXPECT_EQ(window().item_info.inv_slot_.item, sword);
        EXPECT_FALSE(LoggedError());
        EXPECT_FALSE(system_.IsQuitRequested());
        Press(lumora::Fire);
        EXPECT_FALSE(window().Visible());
        EXPECT_EQ(Received(6), ByteString({6, 11, kFirstBagSlot + 20, kWeaponSlot, 0x70, 0x01}));
        Step();
    }
}

// Put on top again for the slot it shows, when the window beneath it closes or the same slot is chosen
// again: the strip stays as it is, with the slot the player was on focused and scrolled into view.
TEST_F(ItemChoiceTest, ReStackedOrShownAgainForItsSlotKeepsTheFocusedSlot) {
    WornRingAndSevenCandidates();
    struct Case {
        const char* name;
        void (*again)(GameGui& gui);
    };
    const Case cases[] = {
        {"the window beneath closed", [](GameGui& gui) { gui.menu_inventory->Close(); }},
        {"the same slot shown again", [](GameGui& gui) { gui.ShowItems(kRingSlot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui_->root_form->ShowForm(gui_->menu_inventory);
        gui_->ShowItems(kRingSlot);
        for (int i = 0; i < 6; ++i)
            Press(lumora::Right);
        ASSERT_EQ(FocusedIndex(), 6);
        const int scrolled = window().sel_selector.value;
        ASSERT_GT(scrolled, 0);
        c.again(*gui_);
        ASSERT_TRUE(window().Visible());
        EXPECT_EQ(window().source, kRingSlot);
        EXPECT_EQ(FocusedIndex(), 6);
        EXPECT_EQ(window().sel_selector.value, scrolled);
        EXPECT_EQ(window().w_slots.x, -32 * scrolled);
        EXPECT_EQ(window().item_info.inv_slot_.item, local_->inventory.slots[kFirstBagSlot + 12].item);
        EXPECT_FALSE(LoggedError());
        EXPECT_FALSE(system_.IsQuitRequested());
        gui_->CloseAll();
        Step();
    }
}

}  // namespace
}  // namespace game_test
