// The party loot window over a test world, driven through the party loot and party models: the grid of
// each page, the countdowns, votes and expiries the models report, the page selector and the keys at the
// grid's edges, the right soft key's rules and actions, and how it opens and hides.
#include <gtest/gtest.h>

#include <string>

#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Group/GroupLoot.h"
#include "sources/Language.h"
#include "sources/Tables/ItemRules.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;

constexpr u16 kSword = 1;    // class 0: one per slot, with wear
constexpr u16 kPotion = 80;  // class 11, stacks
// The side of a slot picture in pixels, and so the height of a grid row in the positions expected
// below.
constexpr i16 kSlot = 32;
constexpr u32 kMember = 20;

// Tests change the loot and party models directly and then look at what the window shows, so most
// checks also cover the models' notices to the open window. Every test starts with an empty loot
// list, no party and a bag with room.
class GroupLootWindowTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // The frames are made 32 pixels square so that the row positions and the 128-pixel view of
        // four rows come out in whole slots.
        for (GuiPictureId id : {GPI_FR_SLOT, GPI_FR_SLOT_FOCUSED, GPI_FR_SLOT_DUR, GPI_FR_SLOT_FOCUSED_DUR})
            graphics_->pictures[id] = MakePicture(kSlot, kSlot, kTestGray);
        play_.group_loot.g_data = &data_;
        play_.group.g_data = &data_;
        sword_ = AddItem(kSword, 0);
        // back() is the record AddItem has just appended, so its name and quality must be set
        // before the next item is added.
        item_records_.back().name_id = 301;
        item_records_.back().quality = 2;
        potion_ = AddItem(kPotion, 11);
        item_records_.back().name_id = 302;
        // Forty bag slots let every take fit by default; the test of a full bag shrinks this.
        local_->inventory.SetSize(kFirstBagSlot + 40);
    }
    void TearDown() override {
        // The windows close first, while the party and the session still exist. Clearing the party
        // then has no open window to update.
        gui_->CloseAll();
        play_.group.Clear();
        RadialWorldTest::TearDown();
    }

    // The timeout is in whole seconds. Both the hero and member 20 are candidates, so one record
    // serves the private, vote and leader pages alike.
    static PendingLoot Pending(u32 loot_id, u16 seconds, u16 item = kSword, u8 durability = 70) {
        PendingLoot loot;
        loot.item_id = item;
        loot.timeout = seconds;
        loot.durability = durability;
        loot.loot_id = loot_id;
        loot.candidates[0] = static_cast<u16>(kHeroId);
        loot.candidates[1] = static_cast<u16>(kMember);
        return loot;
    }
    // n private items with loot ids 500, 501, ...
    void AddPrivate(u32 n, u16 seconds = 30) {
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so a
        // test would go on with fewer items.
        for (u32 i = 0; i < n; ++i)
            ASSERT_TRUE(loot().AddPrivateSlot(Pending(500 + i, seconds)));
    }
    // A party of the hero and member 20, led by that id.
    void FormParty(i32 leader) {
        // The member is handed over to the party and not deleted here; TearDown's Clear() empties
        // the party.
        auto* member = new GroupMember;
        member->SetHeroId(kMember);
        ASSERT_TRUE(play_.group.AddMember(member));
        play_.group.SetLeader(leader);
    }
    void Show() { gui_->root_form->ShowForm(&window()); }
    // Shows the window and moves the focus from the page selector into the grid.
    void ShowInGrid() {
        // The window opens with the focus on the page selector, so a single Down is what reaches
        // the grid.
        Show();
        Press(lumora::Down);
    }
    // Runs n updates of the loot model alone, without updating the GUI. Countdowns and expiries
    // move only through these calls.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            loot().Update();
    }
    // Selects the page through the selector's right arrow.
    void GoToPage(u16 page) {
        // Next() wraps round, which lets a test go from the vote page back to the private one. A
        // page number that the selector never reaches would loop forever, and asking for the
        // current page does nothing, not even a rebuild.
        while (window().Page() != page)
            window().page_selector.Next();
    }

    GroupLoot& loot() { return play_.group_loot; }
    MenuGroupLoot& window() { return *gui_->menu_group_loot; }
    SlotGrid& grid() { return window().grid; }
    ItemSlot& SlotAt(u32 k) { return *grid().slots[k]; }
    // The countdown text of slot k, empty where no countdown is shown.
    std::u16string Count(u32 k) { return U16(SlotAt(k).number_label.text); }
    i32 Focused() { return grid().FocusedIndex(); }
    bool RightKeyShown() { return window().right_soft_key.Visible(); }
    std::u16string Name() { return U16(window().item_name.text); }
    std::u16string Title() { return U16(window().page_title.text); }
    // Page titles come from the GUI strings and item names from the in-game strings, so the two
    // lookups are not interchangeable.
    std::u16string Gui(i32 id) { return U16(GuiString(&data_, id)); }
    std::u16string Ingame(u32 id) { return data_.language->GetIngameString(static_cast<i32>(id)); }

    const ItemData* sword_ = nullptr;
    const ItemData* potion_ = nullptr;
};

// The grid is padded with fillers to whole rows of five and to at least four rows. The maximum is
// the number of rows beyond the four in view: 21 records give 25 slots in five rows, hence 1.
struct LootGridCase {
    const char* name;
    u32 records;
    u32 slots;
    u16 maximum;
};

class LootGrid : public GroupLootWindowTest, public testing::WithParamInterface<LootGridCase> {};

TEST_P(LootGrid, FillsRowsOfFiveAndScrollsToTheLastFocusedRow) {
    const LootGridCase& c = GetParam();
    AddPrivate(c.records);
    ShowInGrid();
    ASSERT_EQ(grid().slots.size(), c.slots);
    EXPECT_EQ(grid().sl_scroll.max_value, c.maximum);
    // The slider runs backwards: its value is the number of rows still below the view, so the top
    // of the list is the maximum and the bottom is 0.
    EXPECT_EQ(grid().sl_scroll.value, c.maximum);
    EXPECT_EQ(grid().w_slots.y, 0);
    EXPECT_EQ(grid().vf_slots.y, 39);
    EXPECT_EQ(grid().vf_slots.height, 128);
    // Slot ids start at 5 and tab orders at 1, both without gaps. Slot 7, for example, has id 12,
    // tab order 8 and y 32, being in the second row.
    for (u32 i = 0; i < c.slots; ++i) {
        EXPECT_EQ(SlotAt(i).id, static_cast<i16>(5 + i)) << i;
        EXPECT_EQ(SlotAt(i).tab_order, static_cast<i16>(1 + i)) << i;
        EXPECT_EQ(SlotAt(i).y, kSlot * static_cast<i16>(i / 5)) << i;
        // A record shows its seconds and its background; a filler neither.
        EXPECT_EQ(Count(i), i < c.records ? u"31" : u"") << i;
        EXPECT_EQ(SlotAt(i).Picture() != nullptr, i < c.records) << i;
    }
    // The first slot of the last row. Focusing it must scroll the list all the way down: with
    // eight rows the slider goes from 4 to 0 and the list to -128.
    const u32 last_row_slot = c.slots - 5;
    grid().slots[last_row_slot]->SetFocus();
    window().EnsureFocusedSlotVisible();
    EXPECT_EQ(grid().sl_scroll.value, 0);
    EXPECT_EQ(grid().w_slots.y, -kSlot * c.maximum);
    EXPECT_FALSE(LoggedError());
}

// The sizes sit on both sides of the padding: nothing at all, exactly four rows, one record that
// forces a fifth row, and a last row that is only partly filled.
INSTANTIATE_TEST_SUITE_P(Sizes, LootGrid,
                         testing::Values(LootGridCase{"empty", 0, 20, 0},
                                         LootGridCase{"full_page", 20, 20, 0},
                                         LootGridCase{"one_more", 21, 25, 1},
                                         LootGridCase{"eight_rows", 36, 40, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GroupLootWindowTest, OpensFromTheFirstMainRadialOnThePageSelectorAndDownEntersTheGrid) {
    AddPrivate(2);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), gui_->menu_radial_main1);
    Press(lumora::Down);
    ASSERT_EQ(Top(), &window());
    // While the selector has the focus the title is tinted, the name is empty and the right key is
    // hidden, yet the grid already remembers slot 0 as the one to enter.
    EXPECT_TRUE(window().page_selector.IsFocused());
    EXPECT_EQ(window().page_title.tint, (ColorShift{0, 0, -255}));
    EXPECT_EQ(Title(), Gui(70));
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(RightKeyShown());
    EXPECT_EQ(window().focused_index, 0);
    EXPECT_EQ(window().left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);

    Press(lumora::Down);
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(window().page_title.tint, ColorShift());
    EXPECT_EQ(Name(), Ingame(301));
    EXPECT_EQ(window().item_name.tint, ItemColorShift(*sword_));
    EXPECT_TRUE(RightKeyShown());
    EXPECT_EQ(window().right_soft_key.icon, graphics_->pictures[GPI_ICON_GL_TAKE]);
    // A filler names nothing and offers nothing.
    Press(lumora::Right);
    Press(lumora::Right);
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(RightKeyShown());
    // Up from the top row goes back to the selector, which empties the name.
    Press(lumora::Left);
    Press(lumora::Up);
    EXPECT_TRUE(window().page_selector.IsFocused());
    EXPECT_EQ(window().page_title.tint, (ColorShift{0, 0, -255}));
    EXPECT_EQ(window().item_name_id, 0u);
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(RightKeyShown());
    Press(lumora::Down);
    // Down returns to slot 1, the one left by Up, and not to the first slot.
    EXPECT_EQ(Focused(), 1);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    // Closing deletes the slots and resets the remembered index, so nothing points at a slot that
    // is gone.
    EXPECT_EQ(window().focused_index, -1);
    EXPECT_TRUE(grid().slots.empty());
    EXPECT_FALSE(LoggedError());
}

TEST_F(GroupLootWindowTest, LeftStopsAtTheFirstSlotAndDownAtTheLastRow) {
    AddPrivate(21);
    ShowInGrid();
    Press(lumora::Left);
    EXPECT_EQ(Focused(), 0);
    // Twenty-one records make five rows, and each Down moves by five: 0, 5, 10, 15, 20. Only the
    // last move leaves the view, so the list scrolls by one row of 32 pixels.
    for (int i = 0; i < 4; ++i)
        Press(lumora::Down);
    EXPECT_EQ(Focused(), 20);
    EXPECT_EQ(grid().sl_scroll.value, 0);
    EXPECT_EQ(grid().w_slots.y, -32);
    Press(lumora::Down);
    EXPECT_EQ(Focused(), 20);
    // Exactly four, since one more Up from the top row would move the focus to the page selector.
    for (int i = 0; i < 4; ++i)
        Press(lumora::Up);
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(grid().sl_scroll.value, 1);
    EXPECT_EQ(grid().w_slots.y, 0);
}

TEST_F(GroupLootWindowTest, TheCountdownShowsWholeSecondsPlusOneAndSaturates) {
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(500, 60)));
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(501, 40000)));
    ShowInGrid();
    EXPECT_EQ(Count(0), u"61");
    // The seconds stop at 32767 before one is added, so 40000 shows as 32768 and a single step
    // does not change it.
    EXPECT_EQ(Count(1), u"32768");
    Steps(1);
    EXPECT_EQ(Count(0), u"60");
    EXPECT_EQ(Count(1), u"32768");
}

TEST_F(GroupLootWindowTest, AnExpiredSlotStaysEmptyUntilThePageChangesOrTheWindowShowsAgain) {
    // A timeout of 0 still makes a slot, which shows until the first update expires it.
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(500, 0)));
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(501, 10)));
    ShowInGrid();
    ASSERT_EQ(Focused(), 0);
    Steps(1);
    // The expired record leaves an empty place in the list, so the later items keep their indexes
    // and the focus does not jump to another item while the player is looking.
    ASSERT_EQ(loot().private_slots.size(), 2u);
    EXPECT_EQ(SlotAt(0).Picture(), nullptr);
    EXPECT_EQ(SlotAt(0).icon_frame.Picture(), nullptr);
    EXPECT_EQ(Count(1), u"10");
    // The emptied place keeps the focus and offers nothing.
    EXPECT_EQ(Focused(), 0);
    EXPECT_EQ(Name(), u"");
    EXPECT_FALSE(RightKeyShown());
    // Changing the page drops the empty places. The item that was second moves up to index 0 with
    // its countdown unchanged, as no step has run in between.
    GoToPage(MenuGroupLoot::kVotePage);
    GoToPage(MenuGroupLoot::kPrivatePage);
    ASSERT_EQ(loot().private_slots.size(), 1u);
    EXPECT_EQ(Count(0), u"10");
    EXPECT_FALSE(LoggedError());
}

TEST_F(GroupLootWindowTest, AVotedSlotShowsItsVoteByTintWithoutCountdownOrRightKey) {
    for (u32 id : {600u, 601u, 602u})
        ASSERT_TRUE(loot().AddVoteSlot(Pending(id, 5)));
    ShowInGrid();
    GoToPage(MenuGroupLoot::kVotePage);
    EXPECT_EQ(Title(), Gui(72));
    EXPECT_EQ(Focused(), 0);
    EXPECT_TRUE(RightKeyShown());
    EXPECT_EQ(window().right_soft_key.icon, graphics_->pictures[GPI_ICON_GL_VOTE]);
    // Vote 1 tints the border {-30, 30, -30} and vote 2 {30, -30, -30}. The third item has no vote
    // and keeps both its plain border and its countdown.
    loot().SetVote(600, 1);
    loot().SetVote(601, 2);
    EXPECT_EQ(Count(0), u"");
    EXPECT_EQ(Count(1), u"");
    EXPECT_EQ(Count(2), u"6");
    EXPECT_EQ(SlotAt(0).slot_border.tint, (ColorShift{-30, 30, -30}));
    EXPECT_EQ(SlotAt(1).slot_border.tint, (ColorShift{30, -30, -30}));
    EXPECT_EQ(SlotAt(2).slot_border.tint, ColorShift());
    // The slots follow SetVote by themselves; the key is brought up to date by this call before it
    // is checked.
    window().UpdateRightSoftKey();
    EXPECT_FALSE(RightKeyShown());
    // A voted item is not voted on again.
    Press(lumora::RightSoft);
    EXPECT_FALSE(gui_->menu_radial_vote->Visible());
    // The unvoted item still counts down, from 6 to 5, while the voted ones stay without a number.
    Steps(30);
    EXPECT_EQ(Count(0), u"");
    EXPECT_EQ(Count(2), u"5");
    // The rebuilt page keeps the votes.
    window().Refresh(true);
    EXPECT_EQ(SlotAt(1).slot_border.tint, (ColorShift{30, -30, -30}));
    EXPECT_EQ(Count(1), u"");
}

TEST_F(GroupLootWindowTest, TheRightSoftKeyOpensTheVoteRadialForTheFocusedItem) {
    ASSERT_TRUE(loot().AddVoteSlot(Pending(600, 5)));
    ASSERT_TRUE(loot().AddVoteSlot(Pending(601, 5)));
    ShowInGrid();
    GoToPage(MenuGroupLoot::kVotePage);
    Press(lumora::Right);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), gui_->menu_radial_vote);
    // The radial gets the loot id of the focused slot, here index 1, and not the slot's index.
    EXPECT_EQ(gui_->menu_radial_vote->loot_id, 601u);
    gui_->menu_radial_vote->Close();
    EXPECT_EQ(Focused(), 1);
}

// The leader id is used only when there is a party. The expected right_key stands for both the key
// being shown and the key press having an effect.
struct LeaderCase {
    const char* name;
    bool party;
    i32 leader;
    bool right_key;
};

class LeaderPage : public GroupLootWindowTest, public testing::WithParamInterface<LeaderCase> {};

TEST_P(LeaderPage, OffersTheAllotmentOnlyToTheLeader) {
    const LeaderCase& c = GetParam();
    if (c.party)
        FormParty(c.leader);
    ASSERT_TRUE(loot().AddLeaderSlot(Pending(700, 5)));
    ShowInGrid();
    GoToPage(MenuGroupLoot::kLeaderPage);
    EXPECT_EQ(Title(), Gui(71));
    ASSERT_EQ(Focused(), 0);
    EXPECT_EQ(RightKeyShown(), c.right_key);
    // Pressed in every case: a hidden key must not open the members window either.
    Press(lumora::RightSoft);
    EXPECT_EQ(gui_->menu_group_members->Visible(), c.right_key);
    if (c.right_key) {
        EXPECT_EQ(window().right_soft_key.icon, graphics_->pictures[GPI_ICON_GL_ALLOT]);
        // Mode 3 is the allotting mode, and its value is the loot id to give away.
        EXPECT_EQ(gui_->menu_group_members->mode, 3u);
        EXPECT_EQ(gui_->menu_group_members->value, 700u);
    }
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderPage,
                         testing::Values(LeaderCase{"no_party", false, -1, false},
                                         LeaderCase{"led_by_a_member", true, static_cast<i32>(kMember),
                                                    false},
                                         LeaderCase{"leader", true, CursorWorldTest::kHeroId, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GroupLootWindowTest, TheLeadershipChangingUnderTheWindowMovesTheRightKey) {
    FormParty(static_cast<i32>(kMember));
    ASSERT_TRUE(loot().AddLeaderSlot(Pending(700, 5)));
    ShowInGrid();
    GoToPage(MenuGroupLoot::kLeaderPage);
    ASSERT_FALSE(RightKeyShown());
    // Nothing refreshes the window here. The change of leader alone must show the key and then
    // hide it again.
    play_.group.SetLeader(kHeroId);
    EXPECT_TRUE(RightKeyShown());
    play_.group.SetLeader(static_cast<i32>(kMember));
    EXPECT_FALSE(RightKeyShown());
}

TEST_F(GroupLootWindowTest, ATakeThatFitsSendsItsIdAndTheItemLeaves) {
    AddPrivate(2);
    ShowInGrid();
    Press(lumora::Right);
    Press(lumora::RightSoft);
    // Length 8, type 0x1F, two zero bytes, then the loot id in little-endian order: F5 01 is
    // 0x01F5, or 501.
    EXPECT_EQ(Received(8), std::string("\x08\x1F\x00\x00\xF5\x01\x00\x00", 8));
    // The item leaves the list as soon as the take is sent; the test delivers no answer from the
    // server.
    EXPECT_EQ(loot().FindPrivateSlot(501), nullptr);
    EXPECT_FALSE(gui_->menu_error->Visible());
    // The emptied place stays until the next page change; the focus stays on it.
    EXPECT_EQ(SlotAt(1).icon_frame.Picture(), nullptr);
    EXPECT_EQ(Focused(), 1);
    EXPECT_FALSE(RightKeyShown());
    EXPECT_FALSE(LoggedError());
}

TEST_F(GroupLootWindowTest, ATakeThatDoesNotFitShowsTheWarningAndSendsNothing) {
    struct Case {
        const char* name;
        u32 bag_slots;
        u32 takes_sent;  // of two swords taken in turn
    };
    for (const Case& c : {Case{"no_room", 0, 0}, Case{"room_for_one", 1, 1}}) {
        // Swords take one slot each, so a bag of one slot has room for the first take only. No
        // server packet arrives between the two takes, so the first one must already count against
        // the room.
        local_->inventory.SetSize(kFirstBagSlot + c.bag_slots);
        AddPrivate(2);
        ShowInGrid();
        // Read after the window is shown, so that the difference counts only what the takes send.
        const u32 sent = total_packets;
        Press(lumora::RightSoft);
        if (c.takes_sent == 1) {
            EXPECT_EQ(Received(8), std::string("\x08\x1F\x00\x00\xF4\x01\x00\x00", 8)) << c.name;
            // The first take leaves its place empty and focused, so the focus has to move on to
            // reach the second sword.
            Press(lumora::Right);
            Press(lumora::RightSoft);
        }
        ASSERT_TRUE(gui_->menu_error->Visible()) << c.name;
        EXPECT_EQ(gui_->menu_error->string_id, 53) << c.name;
        EXPECT_EQ(gui_->menu_error->severity, static_cast<i32>(MessageSeverity::Warning)) << c.name;
        EXPECT_EQ(total_packets, sent + c.takes_sent) << c.name;
        EXPECT_NE(loot().FindPrivateSlot(501), nullptr) << c.name;
        gui_->CloseAll();
        // The next round adds the ids 500 and 501 again, so the list must be empty. Compacting
        // first drops the empty places, which would otherwise be null at index 0; with the window
        // closed, each removal must shorten the list for this loop to end.
        loot().CompactAll();
        while (!loot().private_slots.empty())
            loot().RemovePrivateSlot(loot().private_slots[0]->loot_id);
    }
}

TEST_F(GroupLootWindowTest, ASlotClickShowsItsItemOnce) {
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(500, 5, kPotion, 40)));
    ShowInGrid();
    Press(lumora::Fire);
    ASSERT_EQ(Top(), gui_->menu_item_info);
    // The info window gets one piece of the item with the durability of the loot record, 40 here,
    // rather than the helper's default of 70.
    EXPECT_EQ(gui_->menu_item_info->item_info.inv_slot_.item, potion_);
    EXPECT_EQ(gui_->menu_item_info->item_info.inv_slot_.count, 1);
    EXPECT_EQ(gui_->menu_item_info->item_info.inv_slot_.durability, 40);
    gui_->menu_item_info->Close();
    EXPECT_EQ(Focused(), 0);
    // A filler opens nothing.
    Press(lumora::Right);
    Press(lumora::Fire);
    EXPECT_EQ(Top(), &window());
}

TEST_F(GroupLootWindowTest, ItemsArrivingAndLeavingRebuildThePageKeepingTheFocus) {
    AddPrivate(3);
    ShowInGrid();
    Press(lumora::Right);
    Press(lumora::Right);
    // A new item with no empty place to fill goes to the end, at index 3. The page is rebuilt, but
    // the focus stays on index 2.
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(510, 5)));
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Count(3), u"6");
    // With the window open this leaves index 0 empty for the next item, so index 2 still means the
    // same item afterwards.
    loot().RemovePrivateSlot(500);
    ASSERT_TRUE(loot().AddPrivateSlot(Pending(511, 7)));
    // The new item takes the emptied place.
    EXPECT_EQ(loot().private_slots[0]->loot_id, 511u);
    EXPECT_EQ(Count(0), u"8");
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(Name(), Ingame(301));
}

TEST_F(GroupLootWindowTest, HidingAfterTheSessionEndedLeavesTheListsAlone) {
    AddPrivate(2);
    ShowInGrid();
    loot().RemovePrivateSlot(500);
    // Stands for the session having ended before the window closes. The pointer is put back before
    // the checks because TearDown still uses the session.
    data_.game_play = nullptr;
    window().Close();
    data_.game_play = &play_;
    EXPECT_FALSE(window().Visible());
    // The emptied place is still counted, so closing did not touch the lists, while the window's
    // own slots were deleted.
    EXPECT_EQ(loot().private_slots.size(), 2u);
    EXPECT_TRUE(grid().slots.empty());
    EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace game_test
