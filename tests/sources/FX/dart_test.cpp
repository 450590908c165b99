// Missiles in the session's step: the wait, the flight's steps and drawings, the one hand-over of the
// effects, the flight's angle, the impact animation, and removal and teardown with their visual effects.
#include "sources/FX/DartBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/FX/DartAnimation.h"
#include "sources/FX/DartSprite.h"
#include "tests/sources/Actions_Effects/combat_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;

constexpr i32 kAttackerId = 1;
constexpr i32 kTargetId = 2;
constexpr i32 kWitnessId = 3;  // the actor the effects apply to

class DartTest : public CombatWorldTest {
protected:
    void SetUp() override {
        CombatWorldTest::SetUp();
        attacker_ = AddHero(kAttackerId, {2, 5});
        witness_ = AddHero(kWitnessId, {20, 20});
        witness_->SetMaxHealth(100);
        witness_->SetHealth(50);
    }

    // A dart launched now from the attacker; drawn without pixels (alpha 0) so that only its depth keys
    // show its drawings.
    template <typename Dart>
    Dart* Launch(Dart* dart, Fixed delay, lumora::Point offset) {
        dart->SetGlobalData(&data_);
        dart->alpha = 0;
        dart->Launch(kAttackerId, kTargetId, delay, offset, Effects({kWitnessId}),
                     ActionsManager::kMissileSpeed);
        play_.darts.push_back(dart);
        return dart;
    }

    // Runs steps until the witness is healed: each step's drawing is recorded as the dart's whole x.
    struct Run {
        int healed_at = 0;
        std::vector<i32> drawn_x;
    };
    Run RunSteps(int steps) {
        Run run;
        for (int i = 1; i <= steps; ++i) {
            const i32 health = witness_->health;
            StepCombat();
            if (witness_->health != health) {
                EXPECT_EQ(run.healed_at, 0) << "the effects apply once";
                run.healed_at = i;
            }
            data_.draw_sequence = kDrawSequenceStart;
            const Fixed x = play_.darts.empty() ? 0 : play_.darts[0]->pixel.x;
            play_.DrawDarts();
            if (data_.draw_sequence != kDrawSequenceStart)
                run.drawn_x.push_back(x >> 16);
        }
        return run;
    }

    Player* attacker_ = nullptr;
    Player* witness_ = nullptr;
};

struct TimingCase {
    const char* name;
    Fixed delay;
    lumora::Point victim_cell;  // {0, 0}: the victim is not in view
    lumora::Point offset;
    bool animated;  // a DartAnimation with a 2-frame impact of 3 ticks each
    int draws;
    i32 first_x;
    i32 last_x;
    int healed_at;
};

// The attacker stands at (60, 132); a hero victim is aimed at 15 pixels above its centre.
const TimingCase kTimingCases[] = {
    // 100 pixels at 8 per update: 13 drawings from the step in which the delay runs out (the 4th),
    // arrival in the 14th flight update, the effects applied in the step after.
    {"Distance100", 4 * kStep, {7, 5}, {20, -15}, false, 13, 80, 175, 4 + 13 + 1},
    {"NoDelayFliesFromTheFirstUpdate", 0, {7, 5}, {20, -15}, false, 13, 80, 175, 1 + 13 + 1},
    {"NegativeDelay", -kStep, {7, 5}, {20, -15}, false, 13, 80, 175, 1 + 13 + 1},
    {"ShorterThanOneUpdate", 2 * kStep, {3, 5}, {19, -15}, false, 1, 79, 79, 2 + 1 + 1},
    // Absent when the delay runs out: applied in the step a strike with that strike time would apply.
    {"VictimAbsent", 4 * kStep, {0, 0}, {20, -15}, false, 0, 0, 0, 4 + 1},
    // The impact plays for 6 ticks where the dart arrived before the effects are handed over.
    {"ImpactAnimation", 0, {7, 5}, {20, -15}, true, 13 + 6, 80, 175, 1 + 13 + 6 + 1},
};

class DartTiming : public DartTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(DartTiming, DrawsEachFlightStepAndHandsItsEffectsOverOnce) {
    const TimingCase& c = GetParam();
    if (!(c.victim_cell == lumora::Point{0, 0}))
        AddHero(kTargetId, c.victim_cell);
    if (c.animated) {
        SetEffectAnimation(5, 1, 1);
        SetEffectAnimation(6, 2, 3);
        auto* dart = new DartAnimation;
        dart->SetFlightAnimation(EffectRun(5), EffectRun(6));
        Launch(dart, c.delay, c.offset);
    } else {
        Launch(new DartSprite, c.delay, c.offset);
    }
    const Run run = RunSteps(40);
    ASSERT_EQ(run.drawn_x.size(), static_cast<size_t>(c.draws));
    if (c.draws > 0) {
        EXPECT_EQ(run.drawn_x.front(), c.first_x);
        EXPECT_EQ(run.drawn_x.back(), c.last_x);
    }
    EXPECT_EQ(run.healed_at, c.healed_at);
    EXPECT_EQ(witness_->health, 55);
    EXPECT_TRUE(play_.darts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DartTiming, testing::ValuesIn(kTimingCases),
                         [](const testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST_F(DartTest, TheFlightIsComputedOnceTowardTheVictimsNextCellAndRaisedByItsHeight) {
    SolidMonster* victim = AddArmedMonster(kTargetId, {7, 5});
    victim->SetNextCellPosition({8, 5});
    DartBase* dart = Launch(new DartSprite, 0, {0, 0});
    StepCombat();
    EXPECT_EQ(dart->start.x, CellCentre(2));
    EXPECT_EQ(dart->delta.x, CellCentre(8) - CellCentre(2));
    EXPECT_EQ(dart->delta.y, -11 * lumora::kFixedOne);  // half the monster's height of 22
    EXPECT_EQ(dart->height_offset, 11);
    const FixedPoint aim{dart->start.x + dart->delta.x, dart->start.y + dart->delta.y};
    // The victim walking on does not move the aim point.
    victim->SetCellPosition({12, 12});
    StepCombat();
    EXPECT_EQ(dart->start.x + dart->delta.x, aim.x);
    EXPECT_EQ(dart->start.y + dart->delta.y, aim.y);
}

TEST_F(DartTest, TheAngleFollowsTheCellsOrTheAttackersFacingInTheSameCell) {
    const struct {
        lumora::Point victim_cell;
        lumora::Point offset;
        i32 facing;
        i32 degrees;
    } cases[] = {
        // Start and aim 2 pixels apart in one cell: the facing decides; no facing keeps 0.
        {{7, 5}, {0, -15}, Facing_Right, 0},  {{2, 9}, {0, 0}, Facing_Down, 90},
        {{2, 5}, {0, -13}, Facing_Left, 180}, {{2, 5}, {0, -13}, Facing_Up, 270},
        {{2, 5}, {0, -13}, Facing_Down, 90},  {{2, 5}, {0, -13}, Facing_Right, 0},
        {{2, 5}, {0, -13}, Facing_None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        AddHero(kTargetId, c.victim_cell);
        attacker_->SetDirection(c.facing);
        DartBase* dart = Launch(new DartBase, 0, c.offset);
        StepCombat();
        EXPECT_EQ(dart->angle, c.degrees * lumora::kFixedOne);
        play_.ClearDarts();
        play_.RemoveActor(kTargetId, false);
    }
}

TEST_F(DartTest, AVictimOnTheStartPointGivesNoFlightAndTheEffectsAtOnce) {
    AddHero(kTargetId, {2, 5});
    Launch(new DartSprite, 0, {0, -15});
    const Run run = RunSteps(3);
    EXPECT_TRUE(run.drawn_x.empty());
    EXPECT_EQ(run.healed_at, 2);
}

TEST_F(DartTest, AFailedAssertionEndsTheFlightAndStillHandsOverTheEffects) {
    AddHero(kTargetId, {7, 5});
    auto* dart = new DartBase;
    dart->SetGlobalData(&data_);
    dart->Launch(kAttackerId, kTargetId, 0, {0, 0}, Effects({kWitnessId}), 0);
    play_.darts.push_back(dart);
    const Run run = RunSteps(2);
    EXPECT_TRUE(Asserted("abs_speed > 0"));
    EXPECT_EQ(run.healed_at, 2);
}

TEST_F(DartTest, RemovalTakesTheVisualEffectsOfTheDartAlongAndTeardownAppliesNothing) {
    AddHero(kTargetId, {7, 5});
    DartBase* arrived = Launch(new DartBase, 0, {0, 0});
    DartBase* waiting = Launch(new DartBase, 100 * kStep, {0, 0});
    fx().PlayFx(16, arrived, FixedPoint{}, nullptr, 0);
    fx().PlayFx(16, waiting, FixedPoint{}, nullptr, 0);
    arrived->flying = 0;
    StepCombat();
    ASSERT_EQ(play_.darts.size(), 1u);
    EXPECT_EQ(play_.darts[0], waiting);
    ASSERT_EQ(fx().fx_list.size(), 1u);
    EXPECT_EQ(fx().fx_list[0]->owner, waiting);

    play_.ClearDarts();
    EXPECT_TRUE(play_.darts.empty());
    EXPECT_TRUE(fx().fx_list.empty());
    StepCombat(3);
    EXPECT_EQ(witness_->health, 50);
}

}  // namespace
}  // namespace game_test
