// The party from the server's packets: joining with self attached once, the seven-member limit, leaving
// and the end of the party, the leader's rights, the live and stored reads of a member, and the packets
// refused or asserted.
#include <gtest/gtest.h>

#include <string>

#include "sources/Actors/RemotePlayer.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/GameGui/GroupMemberInfoBar.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/SchemeMap.h"
#include "tests/sources/social_fixture.h"

namespace game_test {
namespace {

using lumora::u32;

// A record opens with its size and packet number, here 8 bytes and 48, and the setters take byte
// offsets. The leader's id fills bytes 2 and 3, the three options bytes 4 to 6.
Record GroupUpdate(uint16_t leader, uint8_t option1, uint8_t option2, uint8_t option3) {
    return Record(8, 48).U16(2, leader).U8(4, option1).U8(5, option2).U8(6, option3);
}
// The name has bytes 4 to 13, ten in all, because the level follows at 14. A name of ten bytes
// therefore has no zero after it.
Record AddHero(uint16_t id, const std::string& name, uint8_t level = 12) {
    return Record(16, 49).U16(2, id).Bytes(4, name).U8(14, level);
}
// Only the id is carried, so the same packet takes out another member or, with kHeroId, ends the
// party for the local hero.
Record RemoveHero(uint16_t id) {
    return Record(4, 50).U16(2, id);
}
// SVP_GROUP_MEMBER_UPDATE: 40 % health, 60 % energy, inactive 0.
Record MemberUpdate(uint16_t id, uint8_t wx, uint8_t wy, uint8_t wz, uint8_t x, uint8_t y) {
    // The location goes to bytes 6 to 8 and the cell to 9 and 10. The fixed 40 and 60 differ from
    // the 83 and 80 of a hero brought into view, so a test can tell stored values from live ones.
    return Record(12, 51).U16(2, id).U8(4, 40).U8(5, 60).U8(6, wx).U8(7, wy).U8(8, wz).U8(9, x).U8(10, y).U8(
        11, 0);
}

// Widens the location to a plain list of ints, which compares with a literal and prints as numbers
// when a test fails.
std::vector<int> Where(const GroupMember& member) {
    const lumora::Vector3s location = member.Location();
    return {location.x, location.y, location.z};
}

class GroupTest : public SocialTest {
protected:
    Group& group() { return play().group; }
    // Dereferences menu_game unchecked; both tests that use it call ShowGameScreen first.
    MenuGame& screen() { return *gui_->menu_game; }
};

TEST_F(GroupTest, TheFirstAddAttachesSelfAndEveryAddGetsItsBar) {
    Enter();
    gui_->ShowGameScreen();
    // Deliver gives 1 for a packet that was handled, refusals included, and 0 for one that ended
    // in an assertion.
    ASSERT_EQ(Deliver(AddHero(20, "Wynne")), 1);
    EXPECT_EQ(group().self.player, play().local_player);
    ASSERT_EQ(group().members.size(), 1u);
    const GroupMember& wynne = *group().members[0];
    EXPECT_EQ(wynne.HeroId(), 20u);
    EXPECT_EQ(std::u16string(wynne.Name().c_str()), u"Wynne");
    EXPECT_EQ(wynne.Level(), 12u);
    // Hero 20 was never brought into view, so there is no actor to attach and the name and level
    // above come from the packet.
    EXPECT_EQ(wynne.player, nullptr);
    ASSERT_EQ(screen().group_members.size(), 1u);
    // The bar must point at the member object itself, not at a copy, or later packets would not
    // show in it.
    EXPECT_EQ(screen().group_members[0]->group_member, &wynne);
    EXPECT_TRUE(views_.Called("group buttons"));
    EXPECT_TRUE(views_.Called("map marks"));

    // Cleared by hand so that the second add can be told from the first: if every add attached
    // self, the pointer would be set again.
    group().self.player = nullptr;
    ASSERT_EQ(Deliver(AddHero(21, "Osric")), 1);
    EXPECT_EQ(group().self.player, nullptr);
    EXPECT_EQ(screen().group_members.size(), 2u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GroupTest, TheSeventhMemberFillsThePartyAndAnEighthIsRefused) {
    Enter();
    // Ids 20 to 26 make seven adds, named M20 to M26. Self is not counted in members, so all seven
    // go into the list.
    for (uint16_t id = 20; id < 27; ++id)
        ASSERT_EQ(Deliver(AddHero(id, 'M' + std::to_string(id))), 1);
    EXPECT_TRUE(group().IsFull());
    // The refusal still gives 1 and requests no quit: a full party is an expected answer, not a
    // broken packet.
    EXPECT_EQ(Deliver(AddHero(27, "Late")), 1);
    EXPECT_EQ(group().members.size(), 7u);
    EXPECT_EQ(group().FindMember(27), nullptr);
    EXPECT_TRUE(LoggedLine("ERROR: Packet 49 refused: the party is full"));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GroupTest, TheLocalHerosRemovalEmptiesThePartyButKeepsLeaderAndOptions) {
    Enter();
    gui_->ShowGameScreen();
    // Three records travel in one delivery and are handled in order, so the party has its members
    // before the leader and options arrive.
    ASSERT_EQ(Deliver(AddHero(20, "Wynne") + AddHero(21, "Osric") + GroupUpdate(20, 1, 3, 4)), 1);
    // Forgets the calls made while the party was built, so those found below come from the removal
    // alone.
    views_.calls.clear();
    ASSERT_EQ(Deliver(RemoveHero(kHeroId)), 1);
    EXPECT_FALSE(group().Exists());
    EXPECT_TRUE(screen().group_members.empty());
    // The leader's id outlives the party, so an id here does not prove that a party exists; Exists
    // answers that.
    EXPECT_EQ(group().leader_id, 20);
    EXPECT_EQ(group().options[0], 1u);
    EXPECT_EQ(group().options[1], 3u);
    EXPECT_EQ(group().options[2], 4u);
    for (const char* call : {"close members", "close options", "close info", "close allot"})
        EXPECT_TRUE(views_.Called(call)) << call;
}

TEST_F(GroupTest, TheLastMembersRemovalClosesTheWindowsAndDropsTheLeadersLoot) {
    Enter();
    // The local hero leads here, and packet 54 below then puts one entry into leader_slots.
    ASSERT_EQ(Deliver(AddHero(20, "Wynne") + AddHero(21, "Osric") + GroupUpdate(kHeroId, 0, 1, 5)), 1);
    ASSERT_EQ(Deliver(Record(28, 54).U16(2, 1).U16(4, 60).U8(6, 90).U32(8, 500).U16(12, 20)), 1);
    ASSERT_EQ(play().group_loot.leader_slots.size(), 1u);

    views_.calls.clear();
    ASSERT_EQ(Deliver(RemoveHero(20)), 1);
    // One of two members goes, so the party lives on: the exact list shows that no window is
    // closed, and the loot entry stays.
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"remove row", "group buttons", "map marks"}));
    EXPECT_EQ(play().group_loot.leader_slots.size(), 1u);

    views_.calls.clear();
    // With the second member gone nobody but self is left, which ends the party although the local
    // hero was not the one removed.
    ASSERT_EQ(Deliver(RemoveHero(21)), 1);
    EXPECT_TRUE(views_.Called("close options"));
    EXPECT_TRUE(views_.Called("close info"));
    EXPECT_TRUE(play().group_loot.leader_slots.empty());
}

TEST_F(GroupTest, TheLeaderKeepsTheLeadersWindowsAndOthersSeeTheOptionsChange) {
    Enter();
    ASSERT_EQ(Deliver(AddHero(20, "Wynne")), 1);
    views_.calls.clear();
    ASSERT_EQ(Deliver(GroupUpdate(kHeroId, 1, 2, 3)), 1);
    EXPECT_TRUE(group().IsLeader());
    // The whole list is compared, so an extra close call would fail the test as surely as a
    // missing one.
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"group buttons", "loot soft key"}));

    views_.calls.clear();
    // Leadership passes to hero 20 and all three options change, from 1, 2, 3 to 0, 1, 5. The
    // leader's windows close before the information is refilled, three times in all.
    ASSERT_EQ(Deliver(GroupUpdate(20, 0, 1, 5)), 1);
    EXPECT_FALSE(group().IsLeader());
    EXPECT_EQ(views_.calls,
              (std::vector<std::string>{"group buttons", "close options", "close leader members",
                                        "loot soft key", "refill info", "refill info", "refill info"}));
}

// One pair of values serves both health and energy, so the two percentages must round alike.
struct PercentCase {
    const char* name;
    lumora::i16 current;
    lumora::i16 maximum;
    u32 percent;
};

class GroupPercent : public GroupTest, public testing::WithParamInterface<PercentCase> {};

TEST_P(GroupPercent, ALiveMemberShowsItsHeroRoundedHalfUp) {
    Enter();
    // The hero must be in view before the add, which then finds the actor and attaches it; the
    // percentages are read from that actor.
    BringIntoView(20, "Wynne", 8);
    ASSERT_EQ(Deliver(AddHero(20, "Wynne")), 1);
    BaseActor* hero = play().FindActor(20);
    ASSERT_EQ(group().members[0]->player, hero);
    hero->SetMaxHealth(GetParam().maximum);
    hero->SetHealth(GetParam().current);
    hero->SetMaxEnergy(GetParam().maximum);
    hero->SetEnergy(GetParam().current);
    EXPECT_EQ(group().members[0]->HealthPercent(), GetParam().percent);
    EXPECT_EQ(group().members[0]->EnergyPercent(), GetParam().percent);
}

// 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7 and gives 67, and a maximum of 0 gives 0 instead of
// a division by zero. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GroupPercent,
                         testing::Values(PercentCase{"none_of_none", 0, 0, 0},
                                         PercentCase{"one_of_three", 1, 3, 33},
                                         PercentCase{"two_of_three", 2, 3, 67},
                                         PercentCase{"all", 60, 60, 100}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GroupTest, AMemberComingIntoViewIsAttachedAndLeavingViewKeepsItsCopy) {
    Enter();
    ASSERT_EQ(Deliver(AddHero(20, "Wynne") + MemberUpdate(20, 10, 10, 0, 8, 1)), 1);
    GroupMember& member = *group().members[0];
    EXPECT_EQ(member.ClassId(), 0u);
    ASSERT_EQ(Deliver(PersistentData(20, "Wynne") + Appearance(20, 3, 2)), 1);
    EXPECT_EQ(member.ClassId(), 3u);  // stored while out of view

    BringIntoView(20, "Wynne", 8);
    // From here the getters read the actor: the class turns from the stored 3 to 4, and the health
    // from the reported 40 to 83.
    EXPECT_EQ(member.player, play().FindActor(20));
    EXPECT_EQ(member.ClassId(), 4u);         // the hero's own
    EXPECT_EQ(member.HealthPercent(), 83u);  // 50 of 60

    // The hero leaves the view: the member keeps what it showed.
    ASSERT_EQ(Deliver(Record(4, 14).U16(2, 20)), 1);
    EXPECT_EQ(play().FindActor(20), nullptr);
    // The actor is gone, so a pointer kept here would dangle. Its last values were copied into the
    // member first: class 4, not 3, and 83 and 80 percent, not 40 and 60.
    EXPECT_EQ(member.player, nullptr);
    EXPECT_EQ(member.HeroId(), 20u);
    EXPECT_EQ(std::u16string(member.Name().c_str()), u"Wynne");
    EXPECT_EQ(member.ClassId(), 4u);
    EXPECT_EQ(member.HealthPercent(), 83u);
    EXPECT_EQ(member.EnergyPercent(), 80u);
    EXPECT_EQ(member.CellPosition(), (lumora::Point{8, 1}));
}

TEST_F(GroupTest, ALocationChangeDetachesEveryMemberKeepingItsLastReportedLocation) {
    Enter();
    BringIntoView(20, "Wynne", 8);
    // The reported location and cell differ on purpose from where the hero stands, which shows
    // below which source each getter used.
    ASSERT_EQ(Deliver(AddHero(20, "Wynne") + MemberUpdate(20, 12, 9, 1, 3, 4)), 1);
    GroupMember& member = *group().members[0];
    EXPECT_EQ(Where(member), (std::vector<int>{10, 10, 0}));  // live: where the local hero is

    ASSERT_EQ(Deliver(EnterLocation(6, 1, 10, 10, 0)), 1);
    EXPECT_EQ(member.player, nullptr);
    EXPECT_EQ(member.HeroId(), 20u);
    EXPECT_EQ(std::u16string(member.Name().c_str()), u"Wynne");
    // The two come from different sources: the location is the one last reported by packet, the
    // cell (8, 1) is the actor's and not the reported (3, 4).
    EXPECT_EQ(Where(member), (std::vector<int>{12, 9, 1}));
    EXPECT_EQ(member.CellPosition(), (lumora::Point{8, 1}));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GroupTest, TheWorldMapMarksEachMemberWhereItStands) {
    Enter();
    BringIntoView(21, "Osric", 9);
    ASSERT_EQ(Deliver(AddHero(20, "Wynne") + MemberUpdate(20, 11, 10, 0, 3, 4) + AddHero(21, "Osric")), 1);
    SchemeMap map;
    map.g_data = &data_;
    map.UpdateGroupMarks();
    // Wynne is at location x 11, one to the east of the local hero's 10, so her cell x of 3 moves
    // by one location's 28 cells to 31.
    EXPECT_EQ(map.group_marks[0], (lumora::Point{3 + 28, 4}));
    EXPECT_EQ(map.group_mark_layers[0], 0);
    EXPECT_EQ(map.group_marks[1], (lumora::Point{9, 2}));  // a live member: its cell, the top edge
    // Only two members exist, so the third entry must hold the value for an unused mark.
    EXPECT_EQ(map.group_mark_layers[2], SchemeMap::kNoMember);
}

TEST_F(GroupTest, ATenByteNameIsReadWhole) {
    Enter();
    // Ten letters fill the field up to the level byte. A read that went on to the next zero would
    // take the level 12 in as an eleventh character.
    ASSERT_EQ(Deliver(AddHero(20, "Bartholome")), 1);
    EXPECT_EQ(std::u16string(group().members[0]->Name().c_str()), u"Bartholome");
}

// The result tells the two kinds apart: 1 for a refusal that is only logged, 0 for a failed
// assertion.
struct RefusedCase {
    const char* name;
    std::string packet;
    lumora::i32 result;
    const char* logged;  // a refusal or an assertion line's start
};

class GroupRefused : public GroupTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(GroupRefused, ChangesNothing) {
    Enter();
    // Hero 20 is a member; actor 30 a monster in view, actor 31 a non-player character drawn as a hero.
    ASSERT_EQ(Deliver(AddHero(20, "Wynne")), 1);
    BringIntoView(31, "Guard", 9);
    // Set by hand after the actor is in view; without it the add of actor 31 would pass as that of
    // an ordinary hero.
    play().FindActor(31)->is_npc = 1;
    // Packets are handled before the actors' update, which ends a monster without an animation.
    auto* wolf = new SolidMonster;
    wolf->Init(&data_);
    wolf->actor_id = 30;
    ASSERT_TRUE(play().AddActor(wolf));
    EXPECT_EQ(Deliver(GetParam().packet), GetParam().result);
    // Wynne is still the only member, whichever packet was sent.
    EXPECT_EQ(group().members.size(), 1u);
    EXPECT_TRUE(LoggedLine(GetParam().logged)) << GetParam().logged;
}

// The size cases miss by one byte, 7 for 8 and 17 for 16. The long add names hero 21, who is no
// member, so the size alone can stop it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupRefused,
    testing::Values(
        RefusedCase{"monster_added", AddHero(30, "Wolf"), 1, "ERROR: Packet 49 refused: actor is not a hero"},
        RefusedCase{"npc_added", AddHero(31, "Guard"), 0, "ERROR: assert failed `!player->IsNpc()`"},
        RefusedCase{"member_added_again", AddHero(20, "Wynne"), 0, "ERROR: assert failed `gm == 0`"},
        RefusedCase{"update_of_a_stranger", MemberUpdate(40, 1, 1, 0, 1, 1), 0,
                    "ERROR: assert failed `group_member`"},
        RefusedCase{"removal_of_a_stranger", RemoveHero(40), 0, "ERROR: assert failed `false`"},
        RefusedCase{"short_update", Record(7, 48), 0,
                    "ERROR: assert failed `packet_in->size == sizeof(SVP_GROUP_UPDATE)`"},
        RefusedCase{"long_add", Record(17, 49).U16(2, 21), 0,
                    "ERROR: assert failed `packet_in->size == sizeof(SVP_GROUP_ADD_HERO)`"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
