// SkillsManager: selecting a skill by its usage type, the use request's bytes, the pending state, the
// progress entries, cooldowns in whole seconds and the unknown-skill handler.
#include "sources/Actions_Effects/SkillsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sources/cursor_world_fixture.h"

namespace game_test {
namespace {

using lumora::Point;

// Also the value of the packet's first byte: the size counts the whole packet, itself included.
constexpr size_t kActionSize = 12;

// CLP_ACTION of a skill use as written out from its record: size, type, target id, cell, kind 0, skill,
// the location (5, 7, 0) and the pad byte.
std::string SkillAction(lumora::u16 id, Point cell, lumora::u8 skill) {
    // The id goes low byte first, so 0x0203 becomes 3, 2. Cell coordinates and skill take one byte
    // each, and the casts are needed because braces don't allow narrowing to char.
    const char bytes[kActionSize] = {12,
                                     9,
                                     static_cast<char>(id & 0xFF),
                                     static_cast<char>(id >> 8),
                                     static_cast<char>(cell.x),
                                     static_cast<char>(cell.y),
                                     0,
                                     static_cast<char>(skill),
                                     5,
                                     7,
                                     0,
                                     0};
    // The length is passed because the packet holds zero bytes; read as a C string, one for id 20
    // would end after three bytes, at the id's high byte.
    return std::string(bytes, kActionSize);
}

// The ids only gain meaning through the usage types SetUp enters for them.
constexpr lumora::u32 kSelf = 1;
constexpr lumora::u32 kFriend = 2;
constexpr lumora::u32 kFoe = 3;
constexpr lumora::u32 kNow = 4;
constexpr lumora::u32 kCorpse = 18;
constexpr lumora::u32 kPassive = 20;
constexpr lumora::u32 kUnknownType = 21;

// Adds a small skill table and a known cursor cell to the cursor world. Selecting, using and
// resetting all go through play_.skills_manager, whose selection and pending flag the tests read
// back.
class SkillsManagerTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        // Ids left out are missing from the table, which the refusal of skill 30 relies on. Type 6
        // is given as a bare number to cover a usage type without a case of its own.
        SetSkills({{kSelf, SkillUsageTypes::ActiveSelf},
                   {kFriend, SkillUsageTypes::ActiveFriend},
                   {kFoe, SkillUsageTypes::ActiveFoe},
                   {kNow, SkillUsageTypes::ActiveNow},
                   {kCorpse, SkillUsageTypes::ActiveCorpse},
                   {kPassive, SkillUsageTypes::Passive},
                   {kUnknownType, 6}});
        // Differs from the cells of the hero (10, 10), the foe (3, 4) and the corpses (20, 21), so
        // the packet's cell tells which one was used.
        cursor().SetCellPosition({15, 16});
    }

    SkillsManager& skills() { return play_.skills_manager; }
};

// What selecting a skill of each usage type does at once.
struct SelectCase {
    const char* name;
    lumora::u32 skill;
    // The foe is in the world either way; only the hero's target pointer changes.
    bool hero_has_target;
    // Whether selecting sends the request at once. The same flag is the expected pending state,
    // since a skill is pending exactly when its request has gone out.
    bool sent;
    std::vector<lumora::i32> range_states;  // the hero's attack range set for these states
};

class SkillSelection : public SkillsManagerTest, public testing::WithParamInterface<SelectCase> {};

// Selects a skill once and checks the selection, the icon, the pending state, the attack range and
// the bytes sent. The skill stays selected whether it was used or waits.
TEST_P(SkillSelection, UsesAtOnceOrWaits) {
    const SelectCase& c = GetParam();
    BaseActor* foe = AddActor(20, {3, 4}, 0);
    if (c.hero_has_target)
        hero_->target = foe;
    // A fatal failure inside Connect only leaves that helper; the macro ends the test too, before
    // it goes on without a connection.
    ASSERT_NO_FATAL_FAILURE(Connect());
    skills().SelectSkill(c.skill);
    EXPECT_EQ(skills().SelectedSkill(), c.skill);
    EXPECT_EQ(screen().icon_shown, 1u);
    EXPECT_EQ(skills().SkillPending(), c.sent);
    EXPECT_EQ(hero_->range_states, c.range_states);
    if (c.sent) {
        // A self skill names the hero and the hero's cell, and the others the hero's target and
        // its cell.
        const std::string expected =
            c.skill == kSelf ? SkillAction(kHeroId, {10, 10}, kSelf) : SkillAction(20, {3, 4}, c.skill);
        EXPECT_EQ(Received(kActionSize), expected);
    } else {
        // Counted on the sending side, so that the absence of a packet can be checked without
        // trying to receive one.
        EXPECT_EQ(play_.net_client.bytes_written, 0u);
    }
    EXPECT_FALSE(system_.quit);
}

// Self needs no target and sets no attack range. Friend and corpse skills wait even when the hero
// has a target. Foe, now, passive and the unnamed type are used on the target at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillSelection,
    testing::Values(SelectCase{"self_at_once", kSelf, false, true, {}},
                    SelectCase{"foe_on_the_target", kFoe, true, true, {State_Cast}},
                    SelectCase{"foe_without_target_waits", kFoe, false, false, {}},
                    SelectCase{"friend_waits_for_the_cursor", kFriend, true, false, {}},
                    SelectCase{"now_on_the_target", kNow, true, true, {State_Cast}},
                    SelectCase{"now_without_target_waits", kNow, false, false, {}},
                    SelectCase{"passive_on_the_target", kPassive, true, true, {State_Cast}},
                    SelectCase{"passive_without_target_waits", kPassive, false, false, {}},
                    SelectCase{"other_type_on_the_target", kUnknownType, true, true, {State_Cast}},
                    SelectCase{"corpse_waits", kCorpse, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkillsManagerTest, WaitingSkillIsUsedLaterOnTheCursorCellOrACorpse) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    skills().SelectSkill(kFriend);
    // With no actor under the cursor the request carries id 0 and the cursor's cell.
    skills().UseSkill(nullptr);
    EXPECT_EQ(Received(kActionSize), SkillAction(0, {15, 16}, kFriend));
    EXPECT_TRUE(skills().SkillPending());
    skills().UseSkill(nullptr);  // one request at a time
    EXPECT_TRUE(Asserted("!SkillPending()"));
    // Still the size of one packet, so the refused second use wrote nothing.
    EXPECT_EQ(play_.net_client.bytes_written, kActionSize);

    // Cleared after the expected assertion, so that the last check of quit covers only the corpse
    // part.
    system_.quit = 0;
    // Has to clear the pending flag along with the selection, or the next SelectSkill would be
    // refused.
    skills().ResetSelection();
    EXPECT_FALSE(skills().SkillSelected());
    EXPECT_FALSE(skills().SkillPending());
    EXPECT_EQ(screen().icon_shown, 0u);

    TestCorpse* corpse = AddCorpse(0x0203, {20, 21}, 99, ObjectClassID::OCID_PlayerCorpseFresh, 2);
    skills().SelectSkill(kCorpse);
    skills().UseSkillOnCorpse(corpse);
    EXPECT_EQ(Received(kActionSize), SkillAction(0x0203, {20, 21}, kCorpse));
    // One entry from the use on the cell and one from the use on the corpse; the refused use
    // between them adds none.
    EXPECT_EQ(hero_->range_states, (std::vector<lumora::i32>{State_Cast, State_Cast}));
    EXPECT_FALSE(system_.quit);
}

TEST_F(SkillsManagerTest, LosingTheLocalHeroEndsTheSelection) {
    // A friend skill waits after selection, so nothing is sent and the test needs no connection.
    skills().SelectSkill(kFriend);
    ASSERT_TRUE(skills().SkillSelected());
    play_.RemoveActor(kHeroId, true);
    EXPECT_FALSE(skills().SkillSelected());
    EXPECT_EQ(screen().icon_shown, 0u);
    play_.AddActor(hero_);  // the session keeps its local hero
}

TEST_F(SkillsManagerTest, CorpseUseNeedsACorpseSkill) {
    // Connected, so that the zero bytes below are due to the refusal and not to a missing
    // connection.
    ASSERT_NO_FATAL_FAILURE(Connect());
    TestCorpse* corpse = AddCorpse(3, {20, 21}, 99);
    skills().SelectSkill(kFriend);
    skills().UseSkillOnCorpse(corpse);
    EXPECT_TRUE(Asserted("skill_data->usage_type == SkillUsageTypes::ActiveCorpse"));
    EXPECT_FALSE(skills().SkillPending());
    EXPECT_EQ(play_.net_client.bytes_written, 0u);
}

// Selections that are refused, and what each leaves behind.
struct RefusedCase {
    const char* name;
    lumora::u32 skill;
    bool pending;
    // Text of the asserted expression in SelectSkill; rewording the expression there means
    // changing it here.
    const char* assertion;
};

class RefusedSelection : public SkillsManagerTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSelection, LeavesTheSelectionAlone) {
    const RefusedCase& c = GetParam();
    // Set directly and not through SelectSkill, so the icon stays at 0 and any later change comes
    // from the refused call.
    skills().selected_skill = kFoe;
    skills().pending = c.pending ? 1 : 0;
    skills().SelectSkill(c.skill);
    EXPECT_EQ(skills().SelectedSkill(), kFoe);
    EXPECT_EQ(screen().icon_shown, 0u);
    EXPECT_TRUE(Asserted(c.assertion));
}

// Each id fails at one check. 55 is out of range; 0 lies inside the range, whose lower bound is
// BadSkill, and so needs its own check; skill 1 is valid but blocked by the pending one; 30 is in
// range but not in the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSelection,
    testing::Values(RefusedCase{"beyond_the_last_skill", 55, false,
                                "is_in_range<DWord>(SkillTypes::BadSkill, id_skill, SkillTypes::LastSkill)"},
                    RefusedCase{"no_skill", 0, false, "id_skill != SkillTypes::BadSkill"},
                    RefusedCase{"while_pending", kSelf, true, "!SkillPending()"},
                    RefusedCase{"not_in_the_table", 30, false, "skill_data"}),
    [](const auto& info) { return std::string(info.param.name); });

SkillProgressEntry Entry(lumora::u8 id, lumora::u8 level, lumora::u8 progress, lumora::u16 tenths) {
    SkillProgressEntry entry;
    entry.skill_id = id;
    entry.level = level;
    entry.progress = progress;
    entry.cooldown_tenths = tenths;
    return entry;
}

TEST_F(SkillsManagerTest, ProgressEntriesAddUpdateAndRemove) {
    // Returns 1 when a skill is added or removed and 0 when a known one is only updated.
    EXPECT_EQ(skills().UpdateSkillProgress(Entry(9, 2, 40, 25)), 1);
    const SkillProgress* skill = skills().FindSkill(9);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->level, 2);
    EXPECT_EQ(skill->progress, 40);
    // 25 tenths are 2.5 seconds, in 16.16 fixed point 2.5 * 65536 = 163840. WholeSeconds rounds
    // up, so this shows as 3.
    EXPECT_EQ(skill->cooldown, 163840);
    EXPECT_EQ(SkillsManager::WholeSeconds(skill->cooldown), 3);

    EXPECT_EQ(skills().UpdateSkillProgress(Entry(9, 3, 0, 0)), 0);
    EXPECT_EQ(skills().GetSkillLevel(9), 3);
    EXPECT_EQ(skills().FindSkill(9)->cooldown, 0);

    // Removing the selected skill must also end its selection and the pending state, or both would
    // refer to a skill the hero no longer has.
    skills().selected_skill = 9;
    skills().pending = 1;
    // Level 255 marks removal. It is also what GetSkillLevel gives for an unknown skill, so it
    // can't serve as a real level.
    EXPECT_EQ(skills().UpdateSkillProgress(Entry(9, 255, 0, 0)), 1);
    EXPECT_EQ(skills().FindSkill(9), nullptr);
    EXPECT_EQ(skills().GetSkillLevel(9), 255);
    EXPECT_FALSE(skills().SkillSelected());
    EXPECT_FALSE(skills().SkillPending());

    EXPECT_EQ(skills().UpdateSkillProgress(Entry(11, 255, 0, 0)), 1);  // never known
    EXPECT_EQ(skills().skills.size(), 0u);
}

// Each update takes 65536 / 30 = 2184, the fraction dropped, so thirty updates take 65520 and
// leave a little of a full second.
TEST_F(SkillsManagerTest, CooldownsCountDownInThirtiethsAndRoundUp) {
    skills().UpdateSkillProgress(Entry(4, 1, 0, 10));
    skills().UpdateSkillProgress(Entry(5, 1, 0, 25));
    skills().UpdateSkillProgress(Entry(6, 1, 0, 0));
    std::vector<int> shown;  // skill 4's whole seconds after each step
    int steps_at_3 = 0;      // steps skill 5 shows 3 seconds
    for (int step = 0; step < 31; ++step) {
        skills().UpdateCooldowns();
        shown.push_back(SkillsManager::WholeSeconds(skills().FindSkill(4)->cooldown));
        steps_at_3 += SkillsManager::WholeSeconds(skills().FindSkill(5)->cooldown) == 3 ? 1 : 0;
        // Index 29 is the 30th update: 65536 - 30 * 2184 = 16.
        if (step == 29) {
            EXPECT_EQ(skills().FindSkill(4)->cooldown, 16);
        }
    }
    // The remaining 16 still rounds up to 1, so one second shows for all 30 updates. The 31st
    // would go below zero and has to stop at 0.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 30);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(skills().FindSkill(4)->cooldown, 0);
    // 163840 falls to 131072 or below at the 16th step of 2184.
    EXPECT_EQ(steps_at_3, 15);
    // A skill that starts without a cooldown stays at 0 through all 31 updates and never turns
    // negative.
    EXPECT_EQ(skills().FindSkill(6)->cooldown, 0);
}

TEST_F(SkillsManagerTest, UnknownSkillDropsTheConnection) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ServerAction action;
    action.action_id = ServerActions::UseSkill;
    // Skill 10 is a valid id without a handler of its own, so it reaches the unknown-skill
    // handler.
    action.skill_id = 10;
    skills().Dispatch(action);
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: No handler registered for Skill: 10"),
              lines.end());
    // The client is updated once before the connection is checked, which gives the drop requested
    // by the handler its turn.
    play_.net_client.Update();
    EXPECT_FALSE(play_.net_client.IsConnected());

    // 55 is not below Count, so it has to be stopped by the assertion before it can index the
    // handler table.
    action.skill_id = 55;
    skills().Dispatch(action);
    EXPECT_TRUE(Asserted("action.skill_id < SkillTypes::Count"));
}

}  // namespace
}  // namespace game_test
