// Skill handlers: each family and each skill of its own by caller (hero, monster, absent, dying) and
// victim (known, absent, the caller): when the effects apply, which missile carries them and which visual
// effects start on whom and when.
#include "sources/Actions_Effects/SkillHandlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Actors/BaseCorpse.h"
#include "sources/FX/DartAnimation.h"
#include "tests/sources/Actions_Effects/combat_world_fixture.h"
#include "tools/gamedata/game_tables.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;

// The action names kCallerId in all four cases. Absent means no actor is added under that id, and
// DyingHero is the same armed hero put in State_Die before the dispatch.
enum class Caller { Hero, Monster, Absent, DyingHero };
// Each value decides what stands behind the first effect's id: a monster, nothing, the caller
// itself or a corpse. The second effect names the caller whatever the value.
enum class Victim { Known, Absent, Caller, Corpse };
// Names an expected owner before the objects exist; the test turns it into a pointer once the
// world is built. Victim and Corpse both resolve to the one victim pointer.
enum class Role { Caller, Victim, Dart, Corpse };

// A corpse that draws nothing.
class BlankCorpse : public BaseCorpse {
public:
    void Draw() override {}
};

// One visual effect a row expects. Rows list them in the order the handler starts them, because
// the test compares them with the records index by index.
struct ExpectedFx {
    i32 type;
    Role owner;
    Fixed delay;
};

// One row: a world to build, a skill to dispatch and the expected outcome. Rows are filled by
// position and may stop early, as A_Hero does after five values, so a new field belongs at the end
// with a default or every row shifts.
struct SkillCase {
    const char* name;
    lumora::u8 skill;
    Caller caller;
    Victim victim;
    Fixed effects;       // the queued effects' delay, kMissile or kNothing
    size_t extra = 0;    // effects the handler appends to the server's
    i32 dart_class = 0;  // the missile's class for kMissile
    // State expected right after the dispatch. The default equals the state a living caller starts
    // in, so a row that leaves it out says the handler starts no animation. It isn't checked for
    // an absent caller.
    i32 state = State_Idle;
    std::vector<ExpectedFx> fx = {};
};

// Letter rows cover a family through sample skills, and SkillN rows a skill with a handler of its
// own. With an absent or dying caller there is no strike to wait for, so effects and visual
// effects get delay 0 and a missile skill queues its effects instead of launching. A missing
// victim also gives delay 0 and an idle caller for the skills that need one, while D_Hero and
// Skill25_NoVictim still wait for the strike. Skill48 is the exception where the effects have
// delay 0 although the hero does animate.
const SkillCase kSkillCases[] = {
    {"A_Hero", 33, Caller::Hero, Victim::Known, 0},
    {"B_Hero", 9, Caller::Hero, Victim::Known, 0, 0, 0, State_Idle, {{32, Role::Caller, 0}}},
    {"B_Absent", 21, Caller::Absent, Victim::Known, 0},
    {"C_Hero", 15, Caller::Hero, Victim::Known, kHeroStrike, 0, 0, State_AT},
    {"C_Monster", 53, Caller::Monster, Victim::Known, kExtraStrike, 0, 0, State_Attack_Extra},
    {"C_Absent", 22, Caller::Absent, Victim::Known, 0},
    {"D_Hero",
     19,
     Caller::Hero,
     Victim::Absent,
     kHeroStrike,
     0,
     0,
     State_AT,
     {{25, Role::Caller, kHeroStrike}}},
    {"D_Monster",
     26,
     Caller::Monster,
     Victim::Known,
     kExtraStrike,
     0,
     0,
     State_Attack_Extra,
     {{40, Role::Caller, kExtraStrike}}},
    {"D_Dying", 51, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die, {{19, Role::Caller, 0}}},
    {"D_Absent", 51, Caller::Absent, Victim::Known, 0},
    {"E_Hero", 31, Caller::Hero, Victim::Known, kHeroStrike, 0, 0, State_AT, {{29, Role::Caller, 0}}},
    {"E_Absent", 35, Caller::Absent, Victim::Known, 0},
    {"F_Hero",
     11,
     Caller::Hero,
     Victim::Known,
     kHeroStrike,
     0,
     0,
     State_Attack_Primary,
     {{12, Role::Victim, kHeroStrike}}},
    {"F_Monster",
     54,
     Caller::Monster,
     Victim::Known,
     kMeleeStrike,
     0,
     0,
     State_Attack_Primary,
     {{42, Role::Victim, kMeleeStrike}}},
    {"F_Dying", 27, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die, {{38, Role::Victim, 0}}},
    {"F_CallerAbsent", 44, Caller::Absent, Victim::Known, 0, 0, 0, State_Idle, {{34, Role::Victim, 0}}},
    {"F_VictimAbsent", 47, Caller::Hero, Victim::Absent, 0},
    {"G_HeroFire", 29, Caller::Hero, Victim::Known, kMissile, 0, ObjectClassID::OCID_DartAnimation,
     State_Attack_Primary},
    {"G_MonsterIce", 30, Caller::Monster, Victim::Known, kMissile, 0, ObjectClassID::OCID_DartAnimation,
     State_Attack_Secondary},
    {"G_VictimAbsent", 29, Caller::Hero, Victim::Absent, 0},
    {"G_Dying", 30, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die},
    {"Skill12_Hero", 12, Caller::Hero, Victim::Known, kMissile, 1, ObjectClassID::OCID_DartSprite,
     State_Attack_Primary},
    {"Skill12_Absent", 12, Caller::Absent, Victim::Known, 0},
    {"Skill13_Hero", 13, Caller::Hero, Victim::Known, kHeroStrike, 1, 0, State_Cast},
    {"Skill13_Monster", 13, Caller::Monster, Victim::Known, kExtraStrike, 1, 0, State_Attack_Extra},
    {"Skill13_VictimAbsent", 13, Caller::Hero, Victim::Absent, 0},
    {"Skill16_OnItself",
     16,
     Caller::Hero,
     Victim::Caller,
     kHeroStrike,
     0,
     0,
     State_AT,
     {{19, Role::Caller, kHeroStrike}}},
    {"Skill16_OnAnother",
     16,
     Caller::Hero,
     Victim::Known,
     kHeroStrike,
     0,
     0,
     State_Cast,
     {{19, Role::Caller, kHeroStrike}, {18, Role::Victim, kHeroStrike}}},
    {"Skill16_Monster",
     16,
     Caller::Monster,
     Victim::Known,
     kExtraStrike,
     0,
     0,
     State_Attack_Extra,
     {{19, Role::Caller, kExtraStrike}, {18, Role::Victim, kExtraStrike}}},
    {"Skill16_Absent", 16, Caller::Absent, Victim::Known, 0, 0, 0, State_Idle, {{18, Role::Victim, 0}}},
    {"Skill17_Hero", 17, Caller::Hero, Victim::Known, kHeroStrike, 0, 0, State_Cast, {{15, Role::Caller, 0}}},
    {"Skill17_Absent", 17, Caller::Absent, Victim::Known, 0},
    {"Skill18_Hero",
     18,
     Caller::Hero,
     Victim::Corpse,
     kHeroStrike,
     0,
     0,
     State_Cast,
     {{36, Role::Caller, kHeroStrike}, {37, Role::Corpse, kHeroStrike}}},
    {"Skill18_Monster",
     18,
     Caller::Monster,
     Victim::Corpse,
     kExtraStrike,
     0,
     0,
     State_Attack_Extra,
     {{36, Role::Caller, kExtraStrike}, {37, Role::Corpse, kExtraStrike}}},
    {"Skill18_NoCorpse", 18, Caller::Hero, Victim::Absent, 0},
    {"Skill20_Hero",
     20,
     Caller::Hero,
     Victim::Known,
     kMissile,
     0,
     ObjectClassID::OCID_DartBase,
     State_Cast,
     {{16, Role::Dart, kHeroStrike}}},
    {"Skill20_Monster",
     20,
     Caller::Monster,
     Victim::Known,
     kMissile,
     0,
     ObjectClassID::OCID_DartBase,
     State_Attack_Extra,
     {{16, Role::Dart, kExtraStrike}}},
    // A dying caster launches nothing: no missile to leak and no swarm left behind.
    {"Skill20_Dying", 20, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die},
    {"Skill20_VictimAbsent", 20, Caller::Hero, Victim::Absent, 0},
    {"Skill25_Hero",
     25,
     Caller::Hero,
     Victim::Known,
     kHeroStrike,
     0,
     0,
     State_Cast,
     {{30, Role::Caller, kHeroStrike}, {31, Role::Victim, kHeroStrike}}},
    {"Skill25_NoVictim",
     25,
     Caller::Hero,
     Victim::Absent,
     kHeroStrike,
     0,
     0,
     State_AT,
     {{30, Role::Caller, kHeroStrike}}},
    {"Skill25_Absent", 25, Caller::Absent, Victim::Known, 0, 0, 0, State_Idle, {{31, Role::Victim, 0}}},
    {"Skill34_Hero",
     34,
     Caller::Hero,
     Victim::Known,
     kHeroStrike,
     0,
     0,
     State_Cast,
     {{9, Role::Caller, kHeroStrike}}},
    {"Skill37_Hero", 37, Caller::Hero, Victim::Known, kMissile, 0, ObjectClassID::OCID_DartAnimation,
     State_Cast},
    {"Skill37_Dying", 37, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die},
    // The effects do not wait for the animation; its visual effect does.
    {"Skill48_Hero", 48, Caller::Hero, Victim::Known, 0, 0, 0, State_AT, {{10, Role::Caller, kHeroStrike}}},
    {"Skill48_Monster",
     48,
     Caller::Monster,
     Victim::Known,
     0,
     0,
     0,
     State_Attack_Extra,
     {{10, Role::Caller, kExtraStrike}}},
    {"Skill48_Dying", 48, Caller::DyingHero, Victim::Known, 0, 0, 0, State_Die, {{10, Role::Caller, 0}}},
};

// Adds the animation data the rows need to the combat world; the world itself is built per row in
// the test body.
class SkillStaging : public CombatWorldTest, public testing::WithParamInterface<SkillCase> {
protected:
    void SetUp() override {
        // The base setup comes first, so that the animation data below is laid over it.
        CombatWorldTest::SetUp();
        // Both ends are included, so this relies on the arrow slots having consecutive ids; a slot
        // added outside the range would need its own run.
        for (i32 slot = GPI_ARROW_CHAOS; slot <= GPI_ARROW_ICE; ++slot)
            graphics_.animation_runs[slot] = EffectRun(0);
        // Types 31 and 32 are visual effects the rows expect: 31 on the victim of skill 25, 32 on
        // the caller in B_Hero.
        SetEffectAnimation(31, 2, 2);
        SetEffectAnimation(32, 2, 2);
    }
};

// Builds the row's world, dispatches one action and compares the result at once. Nothing steps the
// world in between, so the delays read are the full ones set by the handler and no effect has been
// applied yet.
TEST_P(SkillStaging, TimesTheEffectsAndStartsTheVisualEffects) {
    const SkillCase& c = GetParam();
    BaseActor* caller = nullptr;
    // Skills 12, 29 and 30 are dispatched with a bow in hand, all others with a sword, including
    // 20 and 37, which launch missiles too. A new row for a bow skill must extend this condition.
    if (c.caller == Caller::Hero || c.caller == Caller::DyingHero)
        caller =
            AddHero(kCallerId, {6, 5}, c.skill == 12 || c.skill == 29 || c.skill == 30 ? &kBow : &kSword);
    else if (c.caller == Caller::Monster)
        caller = AddArmedMonster(kCallerId, {6, 5});
    // An absent caller stays null from here on. Otherwise the start state is set explicitly, so
    // that any other state after the dispatch is the handler's doing.
    if (caller) {
        caller->SetDirection(Facing_Down);
        caller->SetState(c.caller == Caller::DyingHero ? State_Die : State_Idle, false);
    }
    BaseObject* victim = nullptr;
    // Starting from kAbsentId means Victim::Absent needs no branch: the effect then names an id
    // under which nothing was added.
    lumora::u16 first_id = kAbsentId;
    if (c.victim == Victim::Known) {
        victim = AddMonster(kVictimId, {2, 5});
        first_id = kVictimId;
    } else if (c.victim == Victim::Caller) {
        // Needs a row whose caller is present, or the victim would be null. Both effects then name
        // kCallerId, which is how skill 16 is used on oneself.
        victim = caller;
        first_id = kCallerId;
    } else if (c.victim == Victim::Corpse) {
        // The corpse's own id, its key in the corpses map and the first effect's id must agree,
        // since the effect's id is the only link the action has to it.
        auto* corpse = new BlankCorpse;
        corpse->corpse_id = kVictimId;
        corpse->SetCellPosition({2, 5});
        play_.corpses.insert(kVictimId, corpse);
        victim = corpse;
        first_id = kVictimId;
    }
    // The first effect is on the victim and the second on the caller, so even a row without a
    // victim carries two. effects_count has to match the number of effects given.
    ServerAction action;
    action.caller_actor_id = kCallerId;
    action.action_id = ServerActions::UseSkill;
    action.skill_id = c.skill;
    action.effects = Effects({first_id, kCallerId});
    action.effects_count = 2;

    // Goes through the general action dispatch, not straight to skills_manager as the tests
    // further down do, which is why action_id is filled in here.
    actions().Dispatch(action);

    // Two effects come from the server and the handler may append more: Skill12_Hero and
    // Skill13_Hero have extra 1, so three are expected, on the missile for skill 12 and in the
    // queue for skill 13.
    const size_t count = 2 + c.extra;
    const auto& queued = play_.effects_manager.delayed_effects;
    // The effects must be in one place only, the missile or the queue; in both, they would be
    // applied twice.
    if (c.effects == kMissile) {
        EXPECT_TRUE(queued.empty());
        // Fatal on a wrong count, because the next lines read darts[0].
        ASSERT_EQ(play_.darts.size(), 1u);
        EXPECT_EQ(play_.darts[0]->GetClassID(), c.dart_class);
        EXPECT_EQ(play_.darts[0]->effects_data.size(), count);
    } else {
        EXPECT_TRUE(play_.darts.empty());
        ASSERT_EQ(queued.size(), c.effects == kNothing ? 0u : count);
        // Appended effects must share the delay of the server's, so that the whole use lands at
        // the same moment.
        for (const DelayedEffect& effect : queued)
            EXPECT_EQ(effect.delay, c.effects);
    }
    if (caller) {
        EXPECT_EQ(caller->state, c.state);
    }
    // Fatal on a mismatch, since the loop indexes fx_records_ by the expected count. An unexpected
    // extra visual effect fails here as well.
    ASSERT_EQ(fx_records_.size(), c.fx.size());
    for (size_t i = 0; i < c.fx.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fx_records_[i].type, c.fx[i].type);
        EXPECT_EQ(fx_records_[i].delay, c.fx[i].delay);
        // Anything but Caller and Dart falls through to the victim pointer. The check for an empty
        // list keeps a Dart role in a row without a missile from reading past the end.
        BaseObject* owner = c.fx[i].owner == Role::Caller ? caller
                            : c.fx[i].owner == Role::Dart ? (play_.darts.empty() ? nullptr : play_.darts[0])
                                                          : victim;
        EXPECT_EQ(fx_records_[i].owner, owner);
    }
    // Absent ids and dying callers are ordinary input for the handlers, so no row may log an
    // error.
    EXPECT_FALSE(LoggedError());
}

// GoogleTest uses the row's name as the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SkillStaging, testing::ValuesIn(kSkillCases),
                         [](const testing::TestParamInfo<SkillCase>& info) { return info.param.name; });

class SkillHandlersTest : public CombatWorldTest {
protected:
    // The caller's use of the skill with one heal on the actor.
    static ServerAction SkillUse(lumora::u8 skill, lumora::u16 actor_id) {
        // action_id keeps its default, as these tests hand the action directly to skills_manager.
        ServerAction action;
        action.caller_actor_id = kCallerId;
        action.skill_id = skill;
        action.effects = Effects({actor_id});
        action.effects_count = 1;
        return action;
    }
};

// Checks both directions for every id below Count: a listed skill without a handler fails, and so
// does a handler for an unlisted skill. Registering a new skill means adding its id here.
TEST_F(SkillHandlersTest, TheStagedSkillsHaveHandlersAndTheOthersEndTheConnection) {
    const std::vector<int> staged = {9,  11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 25, 26, 27, 29, 30, 31,
                                     32, 33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50, 51, 53, 54};
    for (int skill = 0; skill < static_cast<int>(SkillTypes::Count); ++skill) {
        const bool is_staged = std::find(staged.begin(), staged.end(), skill) != staged.end();
        EXPECT_EQ(play_.skills_manager.handlers[skill] != &SkillsManager::OnUnknownSkill, is_staged) << skill;
    }
}

TEST_F(SkillHandlersTest, EveryDemoSkillIsStaged) {
    // Without this an empty table would let the loop pass having checked nothing.
    ASSERT_FALSE(gamedata::DemoGameTables().skills.empty());
    for (const gamedata::SkillRecord& skill : gamedata::DemoGameTables().skills)
        EXPECT_NE(play_.skills_manager.handlers[skill.id], &SkillsManager::OnUnknownSkill) << skill.id;
}

TEST_F(SkillHandlersTest, FamiliesNeedingEffectsAssertWithoutThem) {
    AddHero(kCallerId, {6, 5}, &kSword);
    // Skill 11 stands for the F rows, 29 for G and 33 for A; the others have handlers of their
    // own. The caller is present, so only the missing effects can be the cause of the assertion.
    for (lumora::u8 skill : {11, 12, 13, 17, 18, 20, 29, 33, 34, 37}) {
        SCOPED_TRACE(skill);
        ServerAction action;
        action.caller_actor_id = kCallerId;
        action.skill_id = skill;
        play_.skills_manager.Dispatch(action);
        EXPECT_TRUE(Asserted("action.effects_count > 0"));
        // Checked after each skill, so a handler that launches or starts something before it
        // asserts is caught.
        EXPECT_TRUE(play_.darts.empty());
        EXPECT_TRUE(fx_records_.empty());
    }
}

TEST_F(SkillHandlersTest, Skill13AddsTheBeamFromTheCasterToTheVictimsCell) {
    AddHero(kCallerId, {6, 5}, &kSword);
    // The id has two different bytes and the cell two different coordinates, so a swapped order
    // would show in the expected bytes.
    AddMonster(0x1234, {2, 7});
    play_.skills_manager.Dispatch(SkillUse(13, 0x1234));
    const auto& queued = play_.effects_manager.delayed_effects;
    ASSERT_EQ(queued.size(), 2u);
    // Index 1, because the handler appends the beam behind the heal sent by the server.
    const EffectData& beam = queued[1].effect_data;
    EXPECT_EQ(beam.actor_id, kCallerId);
    EXPECT_EQ(beam.effect_id, 30);
    // The beam belongs to the caster, so the victim is given in the data: after a 0 come the cell
    // (2, 7) and the id 0x1234, low byte first.
    const lumora::u8 bytes[5] = {0, 2, 7, 0x34, 0x12};
    EXPECT_EQ(std::vector<lumora::u8>(beam.data, beam.data + 5), std::vector<lumora::u8>(bytes, bytes + 5));
}

TEST_F(SkillHandlersTest, Skill48AppliesItsEffectsInTheDispatchStepBeforeTheStrike) {
    Player* hero = AddHero(kCallerId, {6, 5}, &kSword);
    // A maximum well above 55 keeps the cap from hiding the heal.
    hero->SetMaxHealth(100);
    hero->SetHealth(50);
    play_.skills_manager.Dispatch(SkillUse(48, kCallerId));
    StepCombat();
    // The heal adds 5 to the 50 set above. It has delay 0, so one StepCombat call is enough, while
    // the visual effect keeps the strike's delay.
    EXPECT_EQ(hero->health, 55);
    ASSERT_EQ(fx_records_.size(), 1u);
    EXPECT_EQ(fx_records_[0].delay, kHeroStrike);
}

TEST_F(SkillHandlersTest, TheSwarmEndsWithItsMissile) {
    AddHero(kCallerId, {6, 5}, &kSword);
    AddMonster(kVictimId, {2, 5});
    play_.skills_manager.Dispatch(SkillUse(20, kVictimId));
    // The one visual effect is the swarm, whose owner is the missile and not an actor.
    ASSERT_EQ(fx().fx_list.size(), 1u);
    // The victim leaves before the release: the missile ends and takes the swarm along.
    play_.RemoveActor(kVictimId, false);
    // Both lists must empty together: a swarm left behind would still refer to a missile that has
    // ended.
    StepCombat(5);
    EXPECT_TRUE(play_.darts.empty());
    EXPECT_TRUE(fx().fx_list.empty());
}

}  // namespace
}  // namespace game_test
