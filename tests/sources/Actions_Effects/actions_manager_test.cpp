// ActionsManager: each server action's staging by caller, victim and dying caller; the strike operations'
// states, facings, strike times, launch offsets and missile choice.
#include "sources/Actions_Effects/ActionsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/FX/DartAnimation.h"
#include "sources/FX/DartSprite.h"
#include "tests/sources/Actions_Effects/combat_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;

// Absent adds no actor at all, while the action still names kCallerId, so those rows show how
// Dispatch treats a caller it cannot find.
enum class ActionCaller { Hero, Monster, Absent };

// Takes the second effect of the staged actions. Tests that use this id without adding the actor
// have nobody to aim at.
constexpr i32 kWitnessId = 30;

// Adds the two helpers the staging tests share: one places the caller in a known pose, the other
// reduces what is left in play_ to a single comparable value.
class ActionsManagerTest : public CombatWorldTest {
protected:
    // The caller at (6, 5) facing down, the victim to its left, a witness further away.
    BaseActor* AddCaller(ActionCaller caller, const ItemData* weapon) {
        // Stays null for Absent, so callers of this helper must check the result. The weapon
        // matters for a hero alone; an armed monster ignores it.
        BaseActor* actor = nullptr;
        if (caller == ActionCaller::Hero)
            actor = AddHero(kCallerId, {6, 5}, weapon);
        else if (caller == ActionCaller::Monster)
            actor = AddArmedMonster(kCallerId, {6, 5});
        // Facing down makes a turn visible: the victim stands to the left, so Facing_Left
        // afterwards proves that the action turned the caller and Facing_Down that it did not.
        if (actor)
            actor->SetDirection(Facing_Down);
        return actor;
    }

    // What the action left behind: the delay shared by every queued effect, kMissile or kNothing.
    Fixed Outcome(size_t effect_count) const {
        // An empty queue means the effects either fly with one missile or are gone. kMissile and
        // kNothing are negative, so neither can be mistaken for a real delay, which is 0 or more.
        // A missile carrying a wrong number of effects also counts as kNothing.
        const auto& queued = play_.effects_manager.delayed_effects;
        if (queued.empty())
            return play_.darts.size() == 1 && play_.darts[0]->effects_data.size() == effect_count ? kMissile
                                                                                                  : kNothing;
        EXPECT_EQ(queued.size(), effect_count);
        // Effects travel in the queue or on a missile, not both, otherwise they would strike
        // twice.
        EXPECT_TRUE(play_.darts.empty());
        for (const DelayedEffect& effect : queued)
            EXPECT_EQ(effect.delay, queued[0].delay);
        return queued[0].delay;
    }
};

// One row stages a caller, dispatches one action with two effects and names what must be left.
// Rows with an absent caller fill state and direction with State_Bad and Facing_None, which the
// test skips.
struct ActionCase {
    const char* name;
    lumora::u8 action_id;
    ActionCaller caller;
    const ItemData* weapon;
    // Sets the hero's disarm_counter to 1. A disarmed hero with a bow then strikes instead of
    // shooting, which HeroBowDisarmed shows.
    bool disarmed;
    bool dying;
    bool victim_known;
    Fixed outcome;  // the queued effects' delay, kMissile or kNothing
    i32 state;      // the caller's state afterwards
    i32 direction;  // the caller's facing afterwards
    // 0 where no missile is expected; the missile checks are then skipped.
    i32 dart_class;
};

// Three results are easy to mix up. An absent or dying caller, or a shot without a victim, gives
// 0: the effects are queued without delay and no attack is shown. A melee strike without a victim
// keeps its full delay and only omits the turn. An action of the other kind of caller gives
// kNothing: the effects are lost and an error is logged.
const ActionCase kActionCases[] = {
    {"HeroSword", 2, ActionCaller::Hero, &kSword, false, false, true, kHeroStrike, State_Attack_Primary,
     Facing_Left, 0},
    {"HeroSwordNoVictim", 2, ActionCaller::Hero, &kSword, false, false, false, kHeroStrike, State_Attack_Primary,
     Facing_Down, 0},
    {"HeroAbsent", 2, ActionCaller::Absent, &kSword, false, false, true, 0, State_Bad, Facing_None, 0},
    {"HeroDying", 2, ActionCaller::Hero, &kSword, false, true, true, 0, State_Die, Facing_Down, 0},
    {"HeroBow", 2, ActionCaller::Hero, &kBow, false, false, true, kMissile, State_Attack_Primary, Facing_Left,
     ObjectClassID::OCID_DartSprite},
    {"HeroBowNoVictim", 2, ActionCaller::Hero, &kBow, false, false, false, 0, State_Idle, Facing_Down, 0},
    {"HeroBowDying", 2, ActionCaller::Hero, &kBow, false, true, true, 0, State_Die, Facing_Down, 0},
    {"HeroBowDisarmed", 2, ActionCaller::Hero, &kBow, true, false, true, kHeroStrike, State_Attack_Primary,
     Facing_Left, 0},
    {"HeroSecondary", 3, ActionCaller::Hero, &kSword, false, false, true, kHeroStrike, State_Attack_Secondary,
     Facing_Left, 0},
    {"HeroActionOfAMonster", 2, ActionCaller::Monster, nullptr, false, false, true, kNothing, State_Idle,
     Facing_Down, 0},
    {"MonsterMelee", 4, ActionCaller::Monster, nullptr, false, false, true, kMeleeStrike, State_Attack_Primary,
     Facing_Left, 0},
    {"MonsterMeleeNoVictim", 4, ActionCaller::Monster, nullptr, false, false, false, kMeleeStrike,
     State_Attack_Primary, Facing_Down, 0},
    {"MonsterMeleeAbsent", 4, ActionCaller::Absent, nullptr, false, false, true, 0, State_Bad, Facing_None, 0},
    {"MonsterMeleeDying", 4, ActionCaller::Monster, nullptr, false, true, true, 0, State_Die, Facing_Down, 0},
    {"MonsterRanged", 5, ActionCaller::Monster, nullptr, false, false, true, kMissile, State_Attack_Secondary,
     Facing_Left, ObjectClassID::OCID_DartAnimation},
    {"MonsterRangedNoVictim", 5, ActionCaller::Monster, nullptr, false, false, false, 0, State_Idle, Facing_Down,
     0},
    {"MonsterRangedDying", 5, ActionCaller::Monster, nullptr, false, true, true, 0, State_Die, Facing_Down, 0},
    {"MonsterActionOfAHero", 4, ActionCaller::Hero, &kSword, false, false, true, kNothing, State_Idle, Facing_Down,
     0},
};

class ActionStaging : public ActionsManagerTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(ActionStaging, ShowsTheAttackAndTimesItsEffects) {
    const ActionCase& c = GetParam();
    BaseActor* caller = AddCaller(c.caller, c.weapon);
    // Disarmed is set in hero rows alone, so AsPlayer is applied to a real Player here.
    if (caller && c.disarmed)
        AsPlayer(caller)->disarm_counter = 1;
    if (caller && c.dying)
        caller->SetState(State_Die, false);
    // Starting from idle lets an unchanged state be told from an attack that was shown.
    if (caller && !c.dying)
        caller->SetState(State_Idle, false);
    // Same row as the caller, four cells to the left: (2, 5) against (6, 5) must give Facing_Left.
    if (c.victim_known)
        AddMonster(kVictimId, {2, 5});
    AddMonster(kWitnessId, {6, 12});
    ServerAction action;
    action.caller_actor_id = kCallerId;
    action.action_id = c.action_id;
    // The first effect's actor is the victim. Without one the list still holds two effects, the
    // first naming id 99, which nobody has. The witness is in view in every row, yet
    // HeroBowNoVictim launches nothing, so a later effect's actor does not stand in for the
    // victim.
    action.effects = Effects({static_cast<lumora::u16>(c.victim_known ? kVictimId : kAbsentId), kWitnessId});
    action.effects_count = 2;

    actions().Dispatch(action);

    EXPECT_EQ(Outcome(2), c.outcome);
    // Ties the error log to the lost effects: the kNothing rows must log an error, and every other
    // row, including those with an absent or dying caller, must not.
    EXPECT_EQ(c.outcome == kNothing, LoggedError());
    if (caller) {
        EXPECT_EQ(caller->state, c.state);
        EXPECT_EQ(caller->direction, c.direction);
    }
    if (c.dart_class) {
        // Stops the test here when no missile exists, since the checks below index the first one.
        ASSERT_EQ(play_.darts.size(), 1u);
        EXPECT_EQ(play_.darts[0]->GetClassID(), c.dart_class);
        // The missile waits for the moment of the strike before it leaves: 4 * 2184 = 8736 for the
        // hero, 5 * 2184 = 10920 for the monster's ranged attack.
        EXPECT_EQ(play_.darts[0]->delay, c.caller == ActionCaller::Hero ? kHeroStrike : kRangedStrike);
        EXPECT_EQ(play_.darts[0]->attacker_id, static_cast<lumora::u32>(kCallerId));
        EXPECT_EQ(play_.darts[0]->victim_id, static_cast<lumora::u32>(kVictimId));
        EXPECT_EQ(play_.darts[0]->abs_speed, 8 * lumora::kFixedOne);
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActionStaging, testing::ValuesIn(kActionCases),
                         [](const testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// The action carries neither effects nor a count. The assertion must come before the caller is
// touched, so the hero stays idle.
TEST_F(ActionsManagerTest, AnAttackWithoutEffectsAssertsAndShowsNothing) {
    BaseActor* hero = AddCaller(ActionCaller::Hero, &kSword);
    hero->SetState(State_Idle, false);
    ServerAction action;
    action.caller_actor_id = kCallerId;
    action.action_id = ServerActions::HeroAttackPrimary;
    actions().Dispatch(action);
    EXPECT_TRUE(Asserted("action.effects_count > 0"));
    EXPECT_EQ(hero->state, State_Idle);
    EXPECT_TRUE(play_.effects_manager.delayed_effects.empty());
}

// Count is the first id past the table, the smallest value the bound must reject.
TEST_F(ActionsManagerTest, AnActionIdOutsideTheTableAsserts) {
    ServerAction action;
    action.action_id = ServerActions::Count;
    actions().Dispatch(action);
    EXPECT_TRUE(Asserted("action.action_id < ServerActions::Count"));
}

TEST_F(ActionsManagerTest, DeathSetsTheDyingStateAndADeathOfAnActorOutOfViewIsOnlyLogged) {
    BaseActor* monster = AddArmedMonster(kCallerId, {4, 4});
    ServerAction death;
    death.caller_actor_id = kCallerId;
    death.action_id = ServerActions::Die;
    actions().Dispatch(death);
    EXPECT_EQ(monster->state, State_Die);

    // Leaving view before the death arrives is ordinary, so it produces a plain log line and no
    // error.
    death.caller_actor_id = kAbsentId;
    actions().Dispatch(death);
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(LoggedLine("Death of actor 99 that is no longer in view"));

    // Id 0 is a malformed action rather than an actor out of view, hence the assertion. It runs
    // after the no-error check, so what it logs cannot disturb that check.
    death.caller_actor_id = 0;
    actions().Dispatch(death);
    EXPECT_TRUE(Asserted("action.caller_actor_id != 0"));
}

// The selection belongs to the local hero, id 5. A cancel from caller 6 must log an error and
// leave skill 33 selected, although its effect names actor 5: the caller decides, not the effect.
TEST_F(ActionsManagerTest, SkillCancelledResetsOnlyTheLocalHerosSelection) {
    AddLocalHero(5, {3, 3});
    play_.skills_manager.selected_skill = 33;
    play_.skills_manager.pending = 1;
    ServerAction cancel;
    cancel.action_id = ServerActions::SkillCancelled;
    cancel.caller_actor_id = 6;
    cancel.effects = Effects({5});
    actions().Dispatch(cancel);
    EXPECT_TRUE(LoggedError());
    EXPECT_EQ(play_.skills_manager.selected_skill, 33u);

    // The same action with only the caller changed, so the reset can be due to nothing else.
    cancel.caller_actor_id = 5;
    actions().Dispatch(cancel);
    EXPECT_EQ(play_.skills_manager.selected_skill, 0u);
    EXPECT_EQ(play_.skills_manager.pending, 0u);
    EXPECT_TRUE(play_.effects_manager.delayed_effects.empty());
}

// --- Strike operations ------------------------------------------------------------------------------------

TEST_F(ActionsManagerTest, TheHerosMissileStartsAtTheOffsetOfItsFacingAfterTurning) {
    const struct {
        lumora::Point victim_cell;
        i32 facing;
    } cases[] = {{{2, 5}, Facing_Left}, {{9, 5}, Facing_Right}, {{6, 1}, Facing_Up}, {{6, 9}, Facing_Down}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facing);
        Player* hero = AddHero(kCallerId, {6, 5}, &kBow);
        // Starts each pass with a facing other than the expected one. The launch offset must be
        // read after the turn: for the victim on the right the hero begins facing left, and an
        // offset read too early would be (-10, -14) instead of (10, -14).
        hero->SetDirection(c.facing == Facing_Left ? Facing_Right : Facing_Left);
        AddMonster(kVictimId, c.victim_cell);
        EXPECT_EQ(actions().HeroShot(hero, Effects({kVictimId}), MissileKinds::Default), kHeroStrike);
        EXPECT_EQ(hero->direction, c.facing);
        ASSERT_EQ(play_.darts.size(), 1u);
        EXPECT_EQ(play_.darts[0]->launch_offset, kHeroHands[c.facing]);
        // The next pass reuses both ids and expects exactly one missile, so everything staged here
        // has to go first.
        play_.ClearDarts();
        play_.RemoveActor(kCallerId, false);
        play_.RemoveActor(kVictimId, false);
    }
}

// Only the ranged description has non-zero offsets in the fixture. Facing up must give (0, -14);
// reading the melee or extra description would give (0, 0).
TEST_F(ActionsManagerTest, TheMonstersMissileStartsAtItsDescribedOffset) {
    SolidMonster* monster = AddArmedMonster(kCallerId, {6, 5});
    AddMonster(kVictimId, {6, 1});
    EXPECT_EQ(actions().MonsterShot(monster, Effects({kVictimId}), MissileKinds::Default), kRangedStrike);
    ASSERT_EQ(play_.darts.size(), 1u);
    EXPECT_EQ(play_.darts[0]->launch_offset, kMonsterMouth[Facing_Up]);
}

struct ArrowCase {
    const char* name;
    // Held by value because the hero is given a pointer to it, which must stay valid while the
    // shot is staged.
    ItemData weapon;
    i32 kind;
    i32 dart_class;
    i32 slot;  // the picture or animation flown; -1 for none
};

// Fire and ice arrows follow the missile kind, whatever the bow. For weapons of kind 8 the first
// non-zero damage type decides, not the largest: in DeathBeforeChaos the 2 at type 2 wins over the
// 7 at type 4. If that first type is type 0, as in {1, 3}, or no type has damage, there is no
// missile to choose.
const ArrowCase kArrowCases[] = {
    {"Bow", MakeWeapon(1, 5, {4}), MissileKinds::Default, ObjectClassID::OCID_DartSprite, GPI_ARROW_BOW},
    {"FireArrow", MakeWeapon(1, 5, {4}), MissileKinds::FireArrow, ObjectClassID::OCID_DartAnimation,
     GPI_ARROW_FIRE},
    {"IceArrow", MakeWeapon(1, 5, {4}), MissileKinds::IceArrow, ObjectClassID::OCID_DartAnimation,
     GPI_ARROW_ICE},
    {"Life", MakeWeapon(1, 8, {0, 3}), MissileKinds::Default, ObjectClassID::OCID_DartAnimation,
     GPI_ARROW_LIFE},
    {"DeathBeforeChaos", MakeWeapon(1, 8, {0, 0, 2, 0, 7}), MissileKinds::Default,
     ObjectClassID::OCID_DartAnimation, GPI_ARROW_DEATH},
    {"NatureOnly", MakeWeapon(1, 8, {0, 0, 0, 9}), MissileKinds::Default, ObjectClassID::OCID_DartAnimation,
     GPI_ARROW_NATURE},
    {"Chaos", MakeWeapon(1, 8, {0, 0, 0, 0, 1}), MissileKinds::Default, ObjectClassID::OCID_DartAnimation,
     GPI_ARROW_CHAOS},
    {"SpellBowWithPhysicalDamage", MakeWeapon(1, 8, {1, 3}), MissileKinds::Default, 0, -1},
    {"SpellBowWithoutDamage", MakeWeapon(1, 8, {}), MissileKinds::Default, 0, -1},
};

class ArrowChoice : public ActionsManagerTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowChoice, FollowsTheKindAndTheWeaponsDamageTypes) {
    const ArrowCase& c = GetParam();
    lumora::Picture arrow;
    graphics_.pictures[GPI_ARROW_BOW] = &arrow;
    // Gives every slot its own run, so the frames pointer alone tells which arrow was chosen.
    // Numbering starts at 2 because SetUp uses effect animations 0 and 1 for the monster's missile
    // and its impact.
    for (i32 slot = GPI_ARROW_CHAOS; slot <= GPI_ARROW_ICE; ++slot) {
        SetEffectAnimation(slot - GPI_ARROW_CHAOS + 2, 2, 2);
        graphics_.animation_runs[slot] = EffectRun(slot - GPI_ARROW_CHAOS + 2);
    }
    Player* hero = AddHero(kCallerId, {6, 5}, &c.weapon);
    AddMonster(kVictimId, {2, 5});
    const Fixed strike_time = actions().HeroShot(hero, Effects({kVictimId}), c.kind);
    // Unlike a shot without a victim, which also returns 0, this failure drops the effects: the
    // queue stays empty and an error is logged.
    if (!c.dart_class) {
        EXPECT_EQ(strike_time, 0);
        EXPECT_TRUE(LoggedError());
        EXPECT_TRUE(play_.darts.empty());
        EXPECT_TRUE(play_.effects_manager.delayed_effects.empty());
        return;
    }
    EXPECT_EQ(strike_time, kHeroStrike);
    ASSERT_EQ(play_.darts.size(), 1u);
    // Must stop the test on a mismatch, because the static_casts below are valid only for the
    // class checked here.
    ASSERT_EQ(play_.darts[0]->GetClassID(), c.dart_class);
    if (c.dart_class == ObjectClassID::OCID_DartSprite)
        EXPECT_EQ(static_cast<DartSprite*>(play_.darts[0])->picture, &arrow);
    else
        EXPECT_EQ(static_cast<DartAnimation*>(play_.darts[0])->player.frames,
                  graphics_.animation_runs[c.slot]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowChoice, testing::ValuesIn(kArrowCases),
                         [](const testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

// The sword is not ranged, so the requested fire arrow is disregarded: the effect is queued for
// the ordinary strike time and the hero shows the primary attack.
TEST_F(ActionsManagerTest, AShotWithoutARangedWeaponIsShownAsAStrike) {
    Player* hero = AddHero(kCallerId, {6, 5}, &kSword);
    AddMonster(kVictimId, {2, 5});
    EXPECT_EQ(actions().HeroShot(hero, Effects({kVictimId}), MissileKinds::FireArrow), kHeroStrike);
    EXPECT_TRUE(play_.darts.empty());
    EXPECT_EQ(hero->state, State_Attack_Primary);
    EXPECT_EQ(Outcome(1), kHeroStrike);
    EXPECT_TRUE(LoggedLine("Hero 10 shoots without a ranged weapon: shown as a strike"));
}

TEST_F(ActionsManagerTest, AMonsterWithoutAMissileLandsItsShotAtTheStrike) {
    SolidMonster* monster = AddArmedMonster(kCallerId, {6, 5});
    // The monster refers to this shared description, so the change reaches it even after it was
    // added.
    monster_animation_.shot = nullptr;
    AddMonster(kVictimId, {2, 5});
    EXPECT_EQ(actions().MonsterShot(monster, Effects({kVictimId}), MissileKinds::Default), kRangedStrike);
    EXPECT_TRUE(play_.darts.empty());
    EXPECT_EQ(Outcome(1), kRangedStrike);
    EXPECT_TRUE(LoggedLine("Monster 10 shoots without a missile animation"));
}

// A missile forces the turn even with the flag at 0, since it has to fly toward its victim.
// Without one, the flag alone decides.
TEST_F(ActionsManagerTest, ExtraAttackTurnsOnlyWhenAskedOrWithAMissile) {
    SolidMonster* monster = AddArmedMonster(kCallerId, {6, 5});
    AddMonster(kVictimId, {2, 5});
    monster->SetDirection(Facing_Down);
    EXPECT_EQ(actions().MonsterExtraAttack(monster, Effects({kVictimId}), 0), kExtraStrike);
    EXPECT_EQ(monster->direction, Facing_Down);
    EXPECT_EQ(monster->state, State_Attack_Extra);
    EXPECT_EQ(actions().MonsterExtraAttack(monster, Effects({kVictimId}), 1), kExtraStrike);
    EXPECT_EQ(monster->direction, Facing_Left);

    // The previous call turned the monster left, so it is turned back to make the missile's own
    // turn visible.
    monster->SetDirection(Facing_Down);
    DartBase* missile = new DartBase;
    EXPECT_EQ(actions().MonsterExtraAttack(monster, Effects({kVictimId}), 0, missile), kExtraStrike);
    EXPECT_EQ(monster->direction, Facing_Left);
    ASSERT_EQ(play_.darts.size(), 1u);
    // The launched missile is the very object passed in; play_ holds it from here and ClearDarts
    // disposes of it in TearDown.
    EXPECT_EQ(play_.darts[0], missile);
}

TEST_F(ActionsManagerTest, AMissileThatIsNotLaunchedIsDeletedAndItsPointerCleared) {
    Player* hero = AddHero(kCallerId, {6, 5}, &kSword);
    hero->SetState(State_Die, false);
    DartBase* missile = new DartBase;
    // HeroCast takes over the missile and resets the caller's pointer, so nobody can use it after
    // deletion. Nobody has id 30 here, yet the effect is still queued with delay 0 because the
    // hero is dying.
    EXPECT_EQ(actions().HeroCast(hero, Effects({kWitnessId}), missile), 0);
    EXPECT_EQ(missile, nullptr);
    EXPECT_EQ(Outcome(1), 0);

    // A missile needs a victim.
    hero->SetState(State_Idle, true);
    missile = new DartBase;
    EXPECT_EQ(actions().HeroCast(hero, Effects({kAbsentId}), missile), 0);
    EXPECT_EQ(missile, nullptr);
    EXPECT_TRUE(Asserted("victim"));
    EXPECT_TRUE(play_.darts.empty());
}

TEST_F(ActionsManagerTest, CastAtTurnsTowardThePoint) {
    Player* hero = AddHero(kCallerId, {6, 5}, &kSword);
    SolidMonster* monster = AddArmedMonster(kVictimId, {2, 2});
    // Four cells right and one up from (6, 5): the longer axis wins, so the hero faces right.
    // Actor 30 is not in the world, so the facing can come only from the point.
    const FixedPoint up_right{CellCentre(10), CellCentre(4)};
    EXPECT_EQ(actions().HeroCastAt(hero, Effects({kWitnessId}), up_right), kHeroStrike);
    EXPECT_EQ(hero->direction, Facing_Right);
    EXPECT_EQ(hero->state, State_Cast);
    EXPECT_EQ(
        actions().MonsterCastAt(monster, Effects({kWitnessId}), FixedPoint{CellCentre(2), CellCentre(9)}),
        kExtraStrike);
    EXPECT_EQ(monster->direction, Facing_Down);
    EXPECT_EQ(monster->state, State_Attack_Extra);
}

TEST_F(ActionsManagerTest, AMonsterLackingTheAttackStateAssertsBeforeChangingState) {
    SolidMonster* monster = AddArmedMonster(kCallerId, {6, 5});
    monster->SetState(State_Idle, false);
    // Entry 2 stands for the extra attack; -1 leaves the monster without an animation for it. The
    // check must precede the state change, or the monster would enter a state it cannot show. The
    // effects are dropped as well.
    monster_animation_.attack_substitute[2] = -1;
    EXPECT_EQ(actions().MonsterExtraAttack(monster, Effects({kWitnessId}), 0), 0);
    EXPECT_TRUE(Asserted("animation->HasAnimationForState(BaseActorState::State_Attack_Extra)"));
    EXPECT_EQ(monster->state, State_Idle);
    EXPECT_TRUE(play_.effects_manager.delayed_effects.empty());
}

}  // namespace
}  // namespace game_test
