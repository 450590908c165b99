// The players, party, ignore, vote and chat channel radial menus over a test world: the party's enable
// matrix and its live updates, leaving and removing, the invite modes dropping a selected skill, the ignore
// list's request, the vote sent and marked at once, and the channel pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/Group/GroupLoot.h"
#include "tests/sources/GameGui/radial_world_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;
using lumora::u32;

// Opens the radial menus over a test world, changes the party, loot and ignore models under them,
// and checks three results: which buttons act, which form is on top, and which bytes the peer
// receives. Party shapes come from FormParty, and the Open helpers walk to a menu by the same keys
// a player would press. The vote tests build on the same fixture, adding a party and two loot
// entries that wait for a vote. Bytes are taken from the peer as they are checked, so a test reads
// the packets it expects before it asserts that nothing else was sent.
constexpr u32 kFirstMember = 20;
constexpr u32 kSkill = 5;

class SocialRadialsTest : public RadialWorldTest {
protected:
    void SetUp() override {
        RadialWorldTest::SetUp();
        // The party, loot and ignore models get their pointer to the shared data here, before a
        // test adds members, votes or requests a list.
        play_.group.g_data = &data_;
        play_.group_loot.g_data = &data_;
        play_.ignore_manager.g_data = &data_;
    }
    void TearDown() override {
        // The windows close while the party they show still exists; only then is the party
        // emptied, and the base fixture takes the world down last.
        gui_->CloseAll();
        play_.group.Clear();
        RadialWorldTest::TearDown();
    }

    // A party of the hero and n other members (ids 20, 21, ...) led by that id.
    void FormParty(u32 n, i32 leader) {
        // With n = 0 the loop adds nobody, which together with leader -1 gives the case of no
        // party. The hero is not added here, so n = 7 stands for a party of eight.
        for (u32 i = 0; i < n; ++i) {
            auto* member = new GroupMember;
            member->SetHeroId(kFirstMember + i);
            // A failed assertion returns from this helper only: the leader is then not set, but
            // the calling test runs on.
            ASSERT_TRUE(play_.group.AddMember(member));
        }
        // The leader is named after the members are in, so the id already belongs to somebody in
        // the party, or to the hero.
        play_.group.SetLeader(leader);
    }
    // From the game screen through the first main radial to the players radial.
    void OpenPlayers() {
        Press(lumora::RightSoft);
        Press(lumora::Right);
        ASSERT_EQ(Top(), gui_->menu_radial_players_operations1);
    }
    void OpenParty() {
        OpenPlayers();
        Press(lumora::Right);
        ASSERT_EQ(Top(), &party());
    }
    // Which of the five buttons act, left to right, up, down, centre.
    static std::vector<bool> EnabledButtons(MenuRadial& radial) {
        // Walks the ids from BTN_LEFT to BTN_CENTER, so element i belongs to id BTN_LEFT + i and
        // the result compares directly with a five-element list. A button counts as enabled when
        // its Disabled bit is clear, whatever its other flags are.
        std::vector<bool> enabled;
        for (i16 id = BTN_LEFT; id <= BTN_CENTER; ++id)
            enabled.push_back((radial.Button(id)->flags & WidgetFlags::Disabled) == 0);
        return enabled;
    }
    // Nothing more reached the server.
    bool NothingSent() {
        // One pass of the socket manager comes first, so that a packet still waiting on the
        // client's side can show up at the peer before it is read.
        system_.socket_manager->Update();
        return peer_.TakeWaiting().empty();
    }
    MenuRadialGroupOperations& party() { return *gui_->menu_radial_group_operations; }
};

TEST_F(SocialRadialsTest, ThePartyButtonsFollowTheHerosPlaceInTheParty) {
    struct Case {
        const char* name;
        u32 members;
        i32 leader;
        std::vector<bool> enabled;  // left (list), right (lead), up (invite), down (leave), centre
    };
    // The two sizes separate the rules: one other member leaves room to invite, while seven others
    // and the hero fill the party, which takes the invite button even from the leader. The
    // remaining buttons depend only on the role.
    const Case cases[] = {
        {"no party", 0, -1, {false, false, true, false, false}},
        {"member", 1, kFirstMember, {true, false, false, true, true}},
        {"leader", 1, kHeroId, {true, true, true, true, true}},
        {"full party's leader", 7, kHeroId, {true, true, false, true, true}},
        {"full party's member", 7, kFirstMember, {true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        FormParty(c.members, c.leader);
        // The radial is shown after the party is formed, so this loop checks the state worked out
        // on opening. Closing it and clearing the party gives the next case a fresh start.
        gui_->root_form->ShowForm(&party());
        EXPECT_EQ(EnabledButtons(party()), c.enabled) << c.name;
        party().Close();
        play_.group.Clear();
    }
    // Shown, the buttons follow every change the party model reports.
    gui_->root_form->ShowForm(&party());
    // The radial is already open without a party here, and it is not reopened below: each
    // expectation holds only if the model's change reaches the shown buttons.
    FormParty(1, kHeroId);
    EXPECT_EQ(EnabledButtons(party()), (std::vector<bool>{true, true, true, true, true}));
    // Handing the lead to member 20 costs the hero the lead and invite buttons; list, leave and
    // centre stay.
    play_.group.SetLeader(kFirstMember);
    EXPECT_EQ(EnabledButtons(party()), (std::vector<bool>{true, false, false, true, true}));
    // With the only other member gone the buttons equal the first case's: a hero left alone counts
    // as having no party, so inviting is possible again.
    play_.group.RemoveMember(kFirstMember);
    EXPECT_EQ(EnabledButtons(party()), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SocialRadialsTest, AMemberLeavesAtOnceWithoutAQuestion) {
    FormParty(2, kFirstMember);
    OpenParty();
    Press(lumora::Down);
    // CLP_GROUP_REMOVE: size 4, type 26, the hero's own id.
    EXPECT_EQ(Received(4), std::string("\x04\x1a\x07\x00", 4));
    EXPECT_EQ(Top(), &screen());
    // Leaving sends the packet but does not empty the local party. The centre button below still
    // acts, which it would not without a party.
    EXPECT_FALSE(gui_->menu_confirm->Visible());
    // A member's centre shows the party's information.
    OpenParty();
    Press(lumora::Fire);
    EXPECT_EQ(Top(), gui_->menu_group_info);
    EXPECT_FALSE(party().Visible());
}

TEST_F(SocialRadialsTest, TheLeaderRemovesThroughTheMemberListAndSetsThePartyUp) {
    FormParty(2, kHeroId);
    struct Case {
        i32 key;
        MenuBase* opened;
        u32 mode;
    };
    // The last row's mode is a filler: the loop compares modes only where the member list is the
    // window opened.
    const Case cases[] = {
        {lumora::Down, gui_->menu_group_members, MenuGroupMembers::Remove},
        {lumora::Left, gui_->menu_group_members, MenuGroupMembers::View},
        {lumora::Right, gui_->menu_group_members, MenuGroupMembers::MakeLeader},
        {lumora::Fire, gui_->menu_group_options, 0},
    };
    for (const Case& c : cases) {
        OpenParty();
        Press(c.key);
        EXPECT_EQ(Top(), c.opened) << c.key;
        EXPECT_FALSE(party().Visible()) << c.key;
        if (c.opened == gui_->menu_group_members) {
            EXPECT_EQ(gui_->menu_group_members->mode, c.mode) << c.key;
            EXPECT_EQ(gui_->menu_group_members->value, 0u) << c.key;
            EXPECT_EQ(gui_->menu_group_members->may_be_foreground, 0u) << c.key;
        }
        // Back to the bare game screen, from which OpenParty's key presses start.
        gui_->CloseAllExcept(&screen());
    }
    // For the leader, Down merely opens the list, whereas the same key makes a plain member leave
    // at once.
    EXPECT_TRUE(NothingSent());
}

TEST_F(SocialRadialsTest, TradeAndInviteDropASelectedSkillAndWaitForTheTap) {
    struct Case {
        const char* name;
        bool through_party;
        MenuGame::Modes mode;
    };
    const Case cases[] = {{"trade", false, MenuGame::TradeInvite}, {"invite", true, MenuGame::GroupInvite}};
    for (const Case& c : cases) {
        SkillsManager& skills = play_.skills_manager;
        skills.selected_skill = kSkill;
        skills.pending = 1;
        screen().icon_shown = 1;
        // Up means trade in the players radial and invite in the party radial. No party is formed,
        // which is exactly when a hero without the lead may invite.
        if (c.through_party)
            OpenParty();
        else
            OpenPlayers();
        Press(lumora::Up);
        EXPECT_EQ(skills.selected_skill, static_cast<u32>(SkillTypes::BadSkill)) << c.name;
        // Only the selection and its icon are dropped; the pending mark keeps the value set above.
        EXPECT_EQ(skills.pending, 1u) << c.name;
        EXPECT_EQ(screen().icon_shown, 0u) << c.name;
        EXPECT_EQ(screen().Mode(), c.mode) << c.name;
        EXPECT_EQ(Top(), &screen()) << c.name;
        EXPECT_EQ(screen().left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]) << c.name;
        // The screen would otherwise still wait for a tap when the next case starts pressing keys.
        screen().SetMode(MenuGame::Normal);
    }
    EXPECT_TRUE(NothingSent());
}

TEST_F(SocialRadialsTest, TheIgnoreListIsRequestedOnceAndOpenedToLookOrToRemove) {
    OpenPlayers();
    Press(lumora::Down);
    ASSERT_EQ(Top(), gui_->menu_radial_ignore_operations);
    EXPECT_EQ(EnabledButtons(*gui_->menu_radial_ignore_operations),
              (std::vector<bool>{false, false, true, true, true}));
    Press(lumora::Fire);
    // CLP_IGNORE_LIST_REQUEST: the header only.
    EXPECT_EQ(Received(2), std::string("\x02\x22", 2));
    EXPECT_EQ(Top(), gui_->menu_ignore_list);
    EXPECT_EQ(gui_->menu_ignore_list->mode, 0u);
    gui_->menu_ignore_list->Close();

    gui_->root_form->ShowForm(gui_->menu_radial_ignore_operations);
    Press(lumora::Down);
    EXPECT_EQ(Top(), gui_->menu_ignore_list);
    EXPECT_EQ(gui_->menu_ignore_list->mode, 1u);
    // The second opening, this time to remove, sends no request: the one taken above serves both
    // modes.
    EXPECT_TRUE(NothingSent());
    gui_->menu_ignore_list->Close();

    gui_->root_form->ShowForm(gui_->menu_radial_ignore_operations);
    Press(lumora::Up);
    EXPECT_EQ(Top(), gui_->menu_hero_ignore);
    EXPECT_FALSE(gui_->menu_radial_ignore_operations->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

class VoteRadialTest : public SocialRadialsTest {
protected:
    void SetUp() override {
        SocialRadialsTest::SetUp();
        // The item exists before the loot entries below refer to it by id.
        AddItem(kItem, 0);
        FormParty(1, kFirstMember);
        // Two entries are needed, so that after one vote another is still undecided.
        for (u32 loot_id : {600u, 601u}) {
            PendingLoot loot;
            loot.item_id = kItem;
            loot.timeout = 30;
            loot.loot_id = loot_id;
            ASSERT_TRUE(play_.group_loot.AddVoteSlot(loot));
        }
    }
    static constexpr u16 kItem = 1;
    MenuRadialVote& vote() { return *gui_->menu_radial_vote; }
};

TEST_F(VoteRadialTest, OneVoteIsSentAndMarkedBeforeAnyAnswer) {
    const std::vector<bool> up_and_down = {false, false, true, true, false};
    struct Case {
        u32 loot_id;
        i32 key;
        u32 vote;
        const char* bytes;
    };
    // CLP_LOOT_VOTE: size 8, type 29, the vote (u16), the loot id (u32).
    const Case cases[] = {{601, lumora::Down, 2, "\x08\x1d\x02\x00\x59\x02\x00\x00"},
                          {600, lumora::Up, 1, "\x08\x1d\x01\x00\x58\x02\x00\x00"}};
    // The mark is checked at the start of each round: in the second round 601 already has its
    // vote, and the mark stays because 600 has none. The ids travel low byte first, 601 = 0x259 as
    // 59 02 00 00.
    for (const Case& c : cases) {
        EXPECT_TRUE(screen().fr_group_loot_mark.Visible()) << c.loot_id;
        gui_->ShowVoteRadial(c.loot_id);
        EXPECT_EQ(EnabledButtons(vote()), up_and_down);
        Press(c.key);
        EXPECT_EQ(Received(8), std::string(c.bytes, 8));
        // The slot is still in the list and carries the vote although the peer has answered
        // nothing.
        EXPECT_EQ(play_.group_loot.FindVoteSlot(c.loot_id)->vote, c.vote);
        EXPECT_FALSE(vote().Visible());
    }
    EXPECT_TRUE(NothingSent());
    // Every vote slot has the hero's vote: no decision waits.
    EXPECT_FALSE(screen().fr_group_loot_mark.Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(VoteRadialTest, TheRadialClosesWhenItsEntryLeavesOnly) {
    gui_->ShowVoteRadial(600);
    // The other entry goes first: the radial was opened for 600 and must not react to 601.
    ASSERT_TRUE(play_.group_loot.RemoveVoteSlot(601));
    EXPECT_TRUE(vote().Visible());
    ASSERT_TRUE(play_.group_loot.RemoveVoteSlot(600));
    EXPECT_FALSE(vote().Visible());
    EXPECT_TRUE(NothingSent());
}

TEST_F(SocialRadialsTest, AChannelChosenWhileTheChatWindowIsHiddenIsOnlyStored) {
    MenuRadialChat1& channels = *gui_->menu_radial_chat1;
    MenuRadialChat2& second = *gui_->menu_radial_chat2;
    for (i16 id : {BTN_RIGHT, BTN_UP, BTN_CENTER})
        EXPECT_EQ(channels.Button(id)->icon_frame.alignment, Alignment::AlignLeft | Alignment::AlignTop)
            << id;
    EXPECT_EQ(channels.Button(BTN_LEFT)->icon_frame.alignment, Alignment::kCentered);
    EXPECT_EQ(channels.may_be_foreground, 1u);
    EXPECT_EQ(second.may_be_foreground, 1u);

    gui_->root_form->ShowForm(&channels);
    EXPECT_EQ(channels.right_soft_key.icon, graphics_->pictures[GPI_ICON_NEXT]);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), &second);
    EXPECT_FALSE(channels.Visible());
    // No button of the second page acts, so Up leaves it on top; the right soft key is the way
    // back.
    EXPECT_EQ(EnabledButtons(second), std::vector<bool>(5, false));
    Press(lumora::Up);
    EXPECT_EQ(Top(), &second);
    Press(lumora::RightSoft);
    ASSERT_EQ(Top(), &channels);
    EXPECT_FALSE(second.Visible());

    Press(lumora::Right);
    // The choice lands in the chat window's channel field without showing that window, and the
    // radial closes to the game screen.
    EXPECT_EQ(gui_->menu_chat_new->channel, 2u);
    EXPECT_FALSE(gui_->menu_chat_new->Visible());
    EXPECT_FALSE(channels.Visible());
    EXPECT_EQ(Top(), &screen());
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
