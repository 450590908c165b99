// MenuGroupMembers: the rows of the four modes from the party and the leader's loot, the packets each
// choice sends (against bytes laid out by hand), rows leaving while shown, the leadership lost, and a list
// taller than its view.
#include "sources/GameGui/MenuGroupMembers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/GroupMemberBlock.h"
#include "sources/GameGui/MenuError.h"
#include "tests/sources/GameGui/party_windows_fixture.h"

namespace game_test {
namespace {

using lumora::u32;

// SVP_PENDING_LOOT_LEADER of item 1 for 60 s, loot id 500, with up to eight candidates.
Record LeaderLoot(std::initializer_list<uint16_t> candidates) {
    // The record is 28 bytes: a 12-byte head and room for eight two-byte ids, 12 + 8 * 2 = 28. A
    // ninth candidate would not fit. Places not filled keep what Record starts with.
    Record record = Record(28, 54).U16(2, 1).U16(4, 60).U8(6, 90).U32(8, 500);
    int offset = 12;
    for (uint16_t candidate : candidates) {
        record = record.U16(offset, candidate);
        offset += 2;
    }
    return record;
}

// Declared ahead because the case table's function type names the fixture before it is defined.
class GroupMembersTest;

// One named scenario. The lambdas capture nothing, so they convert to plain function pointers and
// get the running test as their argument.
struct MembersCase {
    const char* name;
    void (*run)(GroupMembersTest& t);
};

// The helpers are public because the scenarios are lambdas outside the class and reach the fixture
// only through the reference they are given.
class GroupMembersTest : public PartyWindowsTest, public testing::WithParamInterface<MembersCase> {
public:
    void Show(u32 mode, u32 value = 0) {
        gui_->ShowGroupMembers(mode, value);
        ASSERT_TRUE(window().Visible());
    }
    // The names from the top row down; the list is empty once the window has closed, as its rows
    // are deleted.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        for (const GroupMemberBlock* row : window().members_blocks)
            names.emplace_back(row->name_label.text.c_str());
        return names;
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const GroupMemberBlock* row : window().members_blocks)
            ids.push_back(row->id);
        return ids;
    }
    // The row that really holds the focus, or -1 if none does. It is checked next to the window's
    // own focused_index because the two must agree.
    int FocusedRow() {
        for (u32 i = 0; i < window().members_blocks.size(); ++i) {
            if (window().members_blocks[i]->IsFocused())
                return static_cast<int>(i);
        }
        return -1;
    }
    std::u16string Title() { return window().title.text.c_str(); }
    MenuGroupMembers& window() { return *gui_->menu_group_members; }
    std::u16string HeroName() { return play().local_player->name.c_str(); }
};

TEST_P(GroupMembersTest, Case) {
    GetParam().run(*this);
}

const MembersCase kCases[] = {
    {"the_rows_of_the_three_party_modes",
     [](GroupMembersTest& t) {
         t.EnterParty();
         t.Show(0);
         EXPECT_EQ(t.Title(), t.GuiText(56));
         // Mode 0 lists the hero first, then the members in party order. Modes 1 and 2 leave him
         // out, so the same row number means another member there.
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({t.HeroName(), u"Wynne", u"Osric", u"Bram"}));
         // Row ids are positions counted from 4, not hero ids.
         EXPECT_EQ(t.Ids(), std::vector<int>({4, 5, 6, 7}));
         EXPECT_EQ(t.FocusedRow(), 0);
         EXPECT_EQ(t.window().focused_index, 0);
         const GroupMemberBlock& osric = *t.window().members_blocks[2];
         // The class pictures follow one another from GPI_ICON_CLASS_0, so the class number is the
         // offset.
         EXPECT_EQ(osric.class_icon.Picture(),
                   t.window().GuiPicture(static_cast<GuiPictureId>(GPI_ICON_CLASS_0 + 4)));
         const int side = osric.fr_icon_border.picture_width;  // the border's picture is square
         // Everything follows from the border's side in a row 20 high and 134 wide. A side of 16,
         // for example, gives y 2, a name at x 18 and a name width of 115.
         EXPECT_EQ(std::vector<int>({osric.fr_icon_border.x, osric.fr_icon_border.y, osric.name_label.x,
                                     osric.name_label.width, osric.class_icon.width}),
                   std::vector<int>({1, (20 - side) / 2, 1 + side + 1, 134 - side - 1 - 2, side}));
         t.window().Close();
         for (u32 mode : {1u, 2u}) {
             t.Show(mode);
             EXPECT_EQ(t.Title(), t.GuiText(static_cast<int>(56 + mode)));
             EXPECT_EQ(t.Names(), std::vector<std::u16string>({u"Wynne", u"Osric", u"Bram"}));
             EXPECT_EQ(t.Ids(), std::vector<int>({4, 5, 6}));
             t.window().Close();
             EXPECT_TRUE(t.window().members_blocks.empty());
             EXPECT_EQ(t.window().focused_index, -1);
         }
         EXPECT_FALSE(t.system_.IsQuitRequested());
     }},
    {"each_choice_sends_its_packet",
     [](GroupMembersTest& t) {
         t.EnterParty();
         t.Show(0);
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Fire));  // the row's own Click closes the window and deletes the rows
         // Length 4, type 26 and the hero id in two bytes. In mode 0 the second row is Wynne, id
         // 20.
         EXPECT_EQ(t.Received(4), PacketBytes({4, 26, 20, 0}));
         EXPECT_FALSE(t.window().Visible());
         EXPECT_TRUE(t.window().members_blocks.empty());
         t.Show(1);
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Fire));
         // The same keys now choose Osric, id 21, because the hero has no row in mode 1.
         EXPECT_EQ(t.Received(4), PacketBytes({4, 27, 21, 0}));
         EXPECT_FALSE(t.window().Visible());
         const u32 sent = total_packets;
         // Mode 2 is for viewing only: Fire sends nothing, and the window and its rows stay.
         t.Show(2);
         t.Input(Key(lumora::Fire));
         EXPECT_TRUE(t.window().Visible());
         EXPECT_EQ(t.window().members_blocks.size(), 3u);
         EXPECT_EQ(total_packets, sent);
         EXPECT_FALSE(t.system_.IsQuitRequested());
     }},
    {"allotting_lists_the_candidates_in_view_and_gives_the_item",
     [](GroupMembersTest& t) {
         t.EnterParty();
         // Candidate 20 is in the party but not in view and gets no row. Member 21 is no candidate
         // and gets none either.
         ASSERT_EQ(t.Deliver(LeaderLoot({20, kHeroId, 22})), 1);
         t.Show(3, 500);
         EXPECT_EQ(t.gui_->ForegroundWindow(), &t.window());
         EXPECT_EQ(t.Title(), t.GuiText(73));
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({t.HeroName(), u"Bram"}));
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Fire));
         // The chosen hero's id 22 comes first, then the loot id as a little-endian 32-bit number:
         // F4 01 is 500. The leader's record is gone right after sending.
         EXPECT_EQ(t.Received(8), PacketBytes({8, 30, 22, 0, 0xF4, 0x01, 0, 0}));
         EXPECT_EQ(t.play().group_loot.FindLeaderSlot(500), nullptr);
         EXPECT_FALSE(t.window().Visible());
         EXPECT_TRUE(t.window().members_blocks.empty());
         EXPECT_FALSE(t.system_.IsQuitRequested());
     }},
    {"an_out_of_view_candidate_gets_no_row",
     [](GroupMembersTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(LeaderLoot({kHeroId, 20})), 1);
         t.Show(3, 500);
         // A single row is enough for the allotting window to open.
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({t.HeroName()}));
     }},
    {"a_member_leaving_the_allotting_of_two_closes_it",
     [](GroupMembersTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(LeaderLoot({kHeroId, 21, 22})), 1);
         t.Show(3, 500);
         ASSERT_EQ(t.window().members_blocks.size(), 3u);
         ASSERT_EQ(t.Deliver(PartyRemoveHero(21)), 1);
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({t.HeroName(), u"Bram"}));
         EXPECT_TRUE(t.window().Visible());
         // This leaves the hero as the only row. Unlike opening with one row, being reduced to one
         // closes the window, even though Wynne is still in the party.
         ASSERT_EQ(t.Deliver(PartyRemoveHero(22)), 1);
         EXPECT_FALSE(t.window().Visible());
         EXPECT_FALSE(t.system_.IsQuitRequested());
     }},
    {"the_focus_stays_on_its_member_when_an_earlier_one_leaves",
     [](GroupMembersTest& t) {
         t.EnterParty();
         t.Show(2);
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Down));
         ASSERT_EQ(t.FocusedRow(), 2);
         // Wynne's row was above the focused Bram, so he moves from row 2 to row 1 and the focus
         // must move with him. The row ids are numbered from 4 again.
         ASSERT_EQ(t.Deliver(PartyRemoveHero(20)), 1);
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({u"Osric", u"Bram"}));
         EXPECT_EQ(t.Ids(), std::vector<int>({4, 5}));
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.window().focused_index, 1);
         // Both records arrive in one delivery. The list runs empty, which closes even the viewing
         // mode.
         ASSERT_EQ(t.Deliver(PartyRemoveHero(21) + PartyRemoveHero(22)), 1);
         EXPECT_FALSE(t.window().Visible());
     }},
    {"the_focus_stays_on_its_member_when_an_earlier_one_leaves_under_a_message_box",
     [](GroupMembersTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(PartyAddHero(23, "Cedric")), 1);
         t.Show(2);
         t.Input(Key(lumora::Down));
         t.Input(Key(lumora::Down));
         ASSERT_EQ(t.FocusedRow(), 2);
         // The message box disables the window, so the row leaves while the window is not taking
         // input. The focus must be right once the box closes, still on Bram, now in row 1.
         t.gui_->ShowError(0, 1);
         ASSERT_FALSE(t.window().Enabled());
         ASSERT_EQ(t.Deliver(PartyRemoveHero(20)), 1);
         t.gui_->menu_error->Close();
         ASSERT_TRUE(t.window().Enabled());
         EXPECT_EQ(t.Names(), std::vector<std::u16string>({u"Osric", u"Bram", u"Cedric"}));
         EXPECT_EQ(t.FocusedRow(), 1);
         EXPECT_EQ(t.window().focused_index, 1);
     }},
    {"losing_the_leadership_closes_every_mode_but_the_view",
     [](GroupMembersTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(LeaderLoot({kHeroId, 22})), 1);
         for (u32 mode : {0u, 1u, 2u, 3u}) {
             // The round before ended with hero 20 as leader, so the leadership is given back
             // first.
             ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId)), 1);
             t.Show(mode, mode == 3 ? 500 : 0);
             ASSERT_EQ(t.Deliver(PartyUpdate(20)), 1);
             EXPECT_EQ(t.window().Visible(), mode == 2) << mode;
             // Needed for mode 2, whose window stays open and would carry over into the next
             // round.
             t.window().Close();
         }
     }},
    {"a_list_taller_than_its_view_scrolls_by_rows",
     [](GroupMembersTest& t) {
         t.EnterParty();
         // Four more members, named "M23" to "M26", bring the list to eight rows with the hero.
         for (uint16_t id = 23; id < 27; ++id)
             ASSERT_EQ(t.Deliver(PartyAddHero(id, 'M' + std::to_string(id))), 1);
         t.Show(0);
         ASSERT_EQ(t.window().members_blocks.size(), 8u);
         // eight rows of 20 in a view of 100 - 19: 79 pixels hidden, four steps; the first row at the top
         EXPECT_EQ(t.window().scroll_range, 79);
         // The 79 hidden pixels take four steps of 20, rounded up. The slider counts the steps
         // still below, so it starts at 4 and falls as the list moves up.
         EXPECT_EQ(t.window().scroll_slider.max_value, 4);
         EXPECT_EQ(t.window().scroll_slider.value, 4);
         EXPECT_EQ(t.window().member_list.y, 0);
         for (int i = 0; i < 4; ++i)
             t.Input(Key(lumora::Down));
         // Row 4 ends at pixel 100 and the view at 81, so one step is needed; row 3 ends at 80 and
         // needed none.
         EXPECT_EQ(t.FocusedRow(), 4);
         EXPECT_EQ(t.window().scroll_slider.value, 3);
         EXPECT_EQ(t.window().member_list.y, -20);
         for (int i = 0; i < 3; ++i)
             t.Input(Key(lumora::Down));
         EXPECT_EQ(t.window().scroll_slider.value, 0);
         // Scrolling goes by whole rows, so the end is at -80, one pixel more than the 79 hidden.
         EXPECT_EQ(t.window().member_list.y, -80);
         t.Input(Key(lumora::Up));
         t.Input(Key(lumora::Up));
         t.Input(Key(lumora::Up));
         t.Input(Key(lumora::Up));
         // Rows 6, 5 and 4 are still in view at -80. Only row 3, whose top is at 60, pulls the
         // list back, to -60.
         EXPECT_EQ(t.FocusedRow(), 3);
         EXPECT_EQ(t.window().member_list.y, -60);
     }},
    {"a_class_beyond_the_table_asserts_and_draws_no_icon",
     [](GroupMembersTest& t) {
         t.EnterParty();
         // The members list does not hold the hero, so index 0 is Wynne. A bad class costs her row
         // only the icon; the name still shows.
         t.play().group.members[0]->SetClassId(13);
         t.Show(2);
         EXPECT_EQ(t.window().members_blocks[0]->class_icon.Picture(), nullptr);
         EXPECT_EQ(std::u16string(t.window().members_blocks[0]->name_label.text.c_str()), u"Wynne");
         EXPECT_TRUE(t.Asserted("CharacterClasses::IsValid(class_id)"));
     }},
};

// The case names become part of the test names, so they must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GroupMembersTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
