// Particle effects: blood, afterimages, lightning, burn, swamp and bee swarms with their emission,
// lifetimes, bounds and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/image_frame.h"
#include "engine/render/render2d.h"
#include "host/testing.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/FX/FxAnimation.h"
#include "sources/FX/FxLightning.h"
#include "sources/FX/FxSprint.h"
#include "sources/FX/ParticleFxCreators.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;
using lumora::Particle;

// Runs particle effects one update at a time against a small world and reads back their particles
// and the draw items they produce. A test plays an effect through the effects manager, steps it
// with Update and, where drawing matters, calls Draw and inspects render_. The manual clock, the
// tick base and a draw sequence starting at 6000 are set before each test, which lets expected
// keys be written as plain sums. Positions, sizes and fades are Fixed values, so they are compared
// in multiples of kPixel. Effects belong to the manager, so a pointer from Play dies when the
// effect is removed or cleared.
class FxParticleTest : public FxWorldTest {
protected:
    void SetUp() override {
        // The clock is fixed before the base set-up so that the world is built on the known tick,
        // not on real time.
        host::test::UseManualClock(true);
        host::test::SetTickBase(123457);
        FxWorldTest::SetUp();
        ASSERT_TRUE(render_.Init(5, 6, 5));
        data_.render = &render_;
        data_.draw_sequence = 6000;
        dot_frame_.w = 2;
        dot_frame_.h = 2;
        dot_.frame = &dot_frame_;
        dot_.UpdateCorners();
        // One 2 x 2 picture serves all three ids, so these tests can count and place items without
        // loading real art.
        for (i32 id : {GPI_PT_RED, GPI_PT_BEE, GPI_PX_CYAN})
            graphics_.pictures[id] = &dot_;
    }
    void TearDown() override {
        // The base tear-down clears the effects, so it runs while data_ still points at the
        // renderer; only then is the renderer detached and its images released.
        FxWorldTest::TearDown();
        data_.render = nullptr;
        render_.ReleaseImages();
        host::test::UseManualClock(false);
    }

    // The cast is unchecked: Fx must be the class that PlayFx creates for this type. A refused
    // effect comes back as null and stays null through the cast.
    template <typename Fx>
    Fx* Play(i32 type, BaseObject* owner, FixedPoint position = {}, BaseObject* target = nullptr) {
        return static_cast<Fx*>(fx().PlayFx(type, owner, position, target, 0));
    }
    // Compares addresses only and never reads through fx_object, so a test may ask about an effect
    // that the manager has already deleted. Only the heads of chains are in fx_list; a member
    // reached through next is not found here.
    bool Listed(const FxBase* fx_object) const {
        for (const FxBase* head : play_.fx_manager.fx_list) {
            if (head == fx_object)
                return true;
        }
        return false;
    }
    // The draw list's items from the first index.
    std::vector<const lumora::DrawItem*> Items(i32 first = 0) const {
        std::vector<const lumora::DrawItem*> items;
        for (i32 i = first; i < render_.item_count; ++i)
            items.push_back(render_.item_ptrs[i]);
        return items;
    }

    lumora::Render2D render_;
    lumora::ImageFrame dot_frame_;
    lumora::Picture dot_;
};

// The first update emits all fifty dots without ageing them, so their starting ranges can be read
// directly. The second update shows one step of change.
TEST_F(FxParticleTest, BloodSplashesFiftyDotsAtTheBodyThatFadeShrinkAndEmptyWithinThirtyUpdates) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    auto* blood = Play<FxBlood>(FxType::Blood, hero);
    ASSERT_NE(blood, nullptr);
    fx().Update();
    ASSERT_EQ(blood->system.count, 50);
    for (i32 i = 0; i < 50; ++i) {
        const Particle& dot = blood->system.particles[i];
        EXPECT_EQ(dot.position.x, hero->pixel.x);
        EXPECT_EQ(dot.position.y, hero->pixel.y - 15 * kPixel);
        // For a dot, position.z holds its opacity and not a height: it starts at 100 and loses 5
        // an update.
        EXPECT_EQ(dot.position.z, 100 * kPixel);
        EXPECT_GE(dot.size.x, kPixel);
        EXPECT_LE(dot.size.x, 3 * kPixel);
        EXPECT_LT(dot.life, kPixel);
        EXPECT_GE(dot.velocity.y, 0);
        EXPECT_LE(dot.velocity.y, 2 * kPixel);
        EXPECT_GE(dot.velocity.x, -kPixel);
        EXPECT_LE(dot.velocity.x, kPixel);
    }
    // A copy and not a reference, because the update changes the particle in place and the old
    // values are needed for comparison.
    const Particle first = blood->system.particles[0];
    fx().Update();
    EXPECT_EQ(blood->system.particles[0].position.z, 95 * kPixel);
    // 9830 is 0.15 of a pixel in 16.16 fixed point: 0.15 x 65536 = 9830.4, cut to a whole number.
    EXPECT_EQ(blood->system.particles[0].size.x, first.size.x - 9830);
    EXPECT_EQ(blood->system.particles[0].position.y, first.position.y + first.velocity.y);
    // Two updates have already run, so the count starts there. The limit of 100 ends the loop if
    // the effect never leaves the list.
    i32 updates = 2;
    while (Listed(blood) && updates < 100) {
        fx().Update();
        ++updates;
    }
    EXPECT_LE(updates, 32);  // 30 updates of life at most, then the removal
    EXPECT_TRUE(fx().fx_list.empty());
}

TEST_F(FxParticleTest, BloodDrawsEveryDotUnderOneKeyAndHidesWithAnInvisibleOwner) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    hero->depth = 7000000;
    auto* blood = Play<FxBlood>(FxType::Blood, hero);
    fx().Update();
    fx().Draw();
    const std::vector<const lumora::DrawItem*> items = Items();
    ASSERT_EQ(items.size(), 50u);
    for (const lumora::DrawItem* item : items) {
        // The key is the owner's depth plus the draw sequence at the time of drawing: 7000000 +
        // 6000.
        EXPECT_EQ(item->key, 7006000);
        // Full opacity leaves the dot's own 100 unchanged: 256 x 100 = 25600, and 25600 >> 8 =
        // 100.
        EXPECT_EQ(item->item_alpha, ((255 + 1) * 100) >> 8);
    }
    EXPECT_EQ(data_.draw_sequence, 6100);
    hero->SetVisibility(1);
    fx().Draw();
    // Nothing flushes the draw list between the two draws, so a total still at 50 means the hidden
    // owner's draw added no items. The sequence advances by 100 all the same, and the dots stay
    // alive.
    EXPECT_EQ(render_.item_count, 50);
    EXPECT_EQ(data_.draw_sequence, 6200);
    EXPECT_EQ(blood->system.count, 50);
}

// Counts updates from the first afterimage, which appears on the 10th update of the effect. All
// later steps are measured from that moment.
TEST_F(FxParticleTest, AfterimagesFadeBySevenFromTheThirtySeventhUpdateAndGoAfterNinetyOne) {
    BaseActor* runner = AddActor(1, {5, 5});
    auto* sprint = Play<FxSprint>(FxType::Sprint, runner);
    ASSERT_NE(sprint, nullptr);
    StepFx(9);
    EXPECT_EQ(sprint->system.count, 0);
    fx().Update();  // the 10th: the first afterimage
    ASSERT_EQ(sprint->system.count, 1);
    // A reference, so the later checks see this afterimage's current values.
    const Particle& first = sprint->system.particles[0];
    EXPECT_EQ(first.position.x, runner->pixel.x + 12 * kPixel);
    EXPECT_EQ(first.position.y, runner->pixel.y + 14 * kPixel);
    EXPECT_EQ(first.position.z, 255 * kPixel);
    runner->SetCellPosition({9, 9});  // afterimages stay where they were left
    StepFx(36);
    // 36 updates at 7 each take 252 from 255 and leave 3. The next update would go below zero, so
    // the value stops at 0.
    EXPECT_EQ(first.position.z, 3 * kPixel);
    EXPECT_EQ(first.position.x, CellCentre(5) + 12 * kPixel);
    fx().Update();
    EXPECT_EQ(first.position.z, 0);
    // 37 updates have passed since the first afterimage, and these 54 bring it to 91. The effect
    // has then had 101 updates and emitted on the 10th, 20th and so on to the 100th, which gives
    // ten afterimages.
    StepFx(91 - 37);
    EXPECT_LE(first.life, 0);
    EXPECT_EQ(sprint->system.count, 10);
    // A spent particle is still counted in the update that ends its life and is dropped in the
    // following one. The next emission is due on the 110th update, so the count falls to 9.
    fx().Update();
    EXPECT_EQ(sprint->system.count, 9);
    EXPECT_TRUE(Listed(sprint));  // looped: it lasts until removed
}

TEST_F(FxParticleTest, AfterimagesOfAHeroKeepASnapshotOfItsDollAndTheKeyOfTheirPlace) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    auto* sprint = Play<FxSprint>(FxType::Sprint, hero);
    StepFx(10);
    hero->SetCellPosition({7, 8});
    StepFx(10);
    ASSERT_EQ(sprint->system.count, 2);
    ASSERT_EQ(sprint->snapshots.size(), 2u);
    // For an afterimage, size.z is the number of its snapshot, counted from 1, and size.y is its
    // depth key. Neither is a dimension.
    EXPECT_EQ(sprint->system.particles[0].size.z, 1);
    EXPECT_EQ(sprint->system.particles[1].size.z, 2);
    // The key comes from the place where the afterimage was left, offset included, so the first
    // one keeps the key of cell 5, 5 after the hero has moved to 7, 8.
    EXPECT_EQ(sprint->system.particles[0].size.y, WorldDepthKey(&data_, FixedPoint{CellCentre(5) + 12 * kPixel,
                                                                                   CellCentre(5) + 14 * kPixel}));
    EXPECT_EQ(sprint->system.particles[1].size.y, WorldDepthKey(&data_, FixedPoint{CellCentre(7) + 12 * kPixel,
                                                                                   CellCentre(8) + 14 * kPixel}));
    fx().Draw();
    EXPECT_EQ(data_.draw_sequence, 6200);  // one step per afterimage
}

// A looped sprint runs on: an afterimage that has gone leaves its snapshot to a new one, so there are
// never more snapshots than afterimages at once, and each shown one has its own.
TEST_F(FxParticleTest, ALoopedSprintKeepsOneSnapshotPerAfterimage) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    auto* sprint = Play<FxSprint>(FxType::Sprint, hero);
    for (int update = 0; update < 1000; ++update) {
        fx().Update();
        // One afterimage every 10 updates, each gone 92 updates after it appeared, gives at most
        // ten at once.
        ASSERT_LE(sprint->snapshots.size(), 10u) << update;
        // Marks the snapshots in use during this update; a number met twice would mean two
        // afterimages sharing one snapshot.
        std::vector<bool> shown(sprint->snapshots.size(), false);
        for (i32 i = 0; i < sprint->system.count; ++i) {
            const Fixed number = sprint->system.particles[i].size.z;
            // The range is asserted before the number is used as an index, since 0 or a number
            // past the end would reach outside the vector.
            ASSERT_GE(number, 1);
            ASSERT_LE(number, static_cast<Fixed>(sprint->snapshots.size()));
            EXPECT_FALSE(shown[number - 1]) << update;
            shown[number - 1] = true;
        }
    }
    fx().Draw();
}

// The three bolts are separate effects linked through next, with only the first in the manager's
// list. Each has the same ends but its own jitter.
TEST_F(FxParticleTest, LightningIsAChainOfThreeBoltsFadingForTwentyFiveUpdates) {
    BaseActor* caster = AddActor(1, {4, 4});
    BaseActor* victim = AddActor(2, {8, 4});
    auto* bolt = Play<FxLightning>(FxType::Beam, caster, FixedPoint{}, victim);
    ASSERT_NE(bolt, nullptr);
    ASSERT_NE(bolt->next, nullptr);
    ASSERT_NE(bolt->next->next, nullptr);
    EXPECT_EQ(bolt->next->next->next, nullptr);
    fx().Update();
    for (FxBase* member = bolt; member; member = member->next) {
        auto* each = static_cast<FxLightning*>(member);
        ASSERT_EQ(each->system.count, 10);
        // Cells are 24 pixels wide, so the centre of cell 4 is 4 x 24 + 12 = 108 and that of cell
        // 8 is 204.
        EXPECT_EQ(each->start_point, (lumora::Point{108, 108}));
        EXPECT_EQ(each->end_point, (lumora::Point{204, 108}));
        for (i32 i = 0; i < 10; ++i) {
            EXPECT_GE(each->system.particles[i].position.y, -5 * kPixel);
            EXPECT_LE(each->system.particles[i].position.y, 5 * kPixel);
        }
    }
    StepFx(25);
    // For a bolt the fade is kept in size.z, unlike blood and afterimages, which keep it in
    // position.z.
    EXPECT_EQ(bolt->system.particles[0].size.z, 5 * kPixel);
    fx().Update();
    EXPECT_EQ(bolt->system.particles[0].size.z, 0);
    EXPECT_EQ(bolt->system.particles[0].life, 0);
    // The bolt is still listed in the update that brings its life to 0; the next one removes the
    // chain, after which the pointer must not be used.
    EXPECT_TRUE(Listed(bolt));
    fx().Update();
    EXPECT_TRUE(fx().fx_list.empty());
}

// Without a target the bolt ends at the given position, here 80 pixels to the right of the
// caster's centre.
TEST_F(FxParticleTest, LightningSegmentsJoinIntoOneLineTowardsTheEnd) {
    BaseActor* caster = AddActor(1, {4, 4});
    caster->depth = 3000000;
    auto* bolt = Play<FxLightning>(FxType::Beam, caster, FixedPoint{188 * kPixel, 108 * kPixel});
    fx().Update();
    delete bolt->next;  // one bolt is enough to look at
    // The link must be cleared after the delete, or the chain would still lead to freed memory.
    bolt->next = nullptr;
    fx().Draw();
    const std::vector<const lumora::DrawItem*> items = Items();
    ASSERT_EQ(items.size(), 10u);
    // 80 pixels in 10 segments: 4 x (20 / 10) + 0.5 = 8.5 apart, each 9 long.
    i32 previous = 0;
    for (i32 i = 0; i < 10; ++i) {
        // The shift turns the Fixed offset into whole pixels, rounding down: -0.5 becomes -1.
        const i32 jitter = bolt->system.particles[i].position.y >> 16;
        const lumora::i16* c = items[i]->item_corners;
        // Left edges in halves of 17, cut to whole pixels: segment 1 starts at 108 + 8 = 116 and
        // segment 2 at 108 + 17 = 125, where segment 1 ends.
        const i32 left = 108 + (i * 17) / 2;
        EXPECT_EQ(c[0], left) << i;
        // The corners run top left, top right, bottom right, bottom left. A segment's left side
        // takes the previous segment's offset and its right side its own, so the line has no
        // breaks; the first starts at offset 0, on the start point.
        EXPECT_EQ(c[1], 108 + previous - 1) << i;
        EXPECT_EQ(c[2], left + 9) << i;
        EXPECT_EQ(c[3], 108 + jitter - 1) << i;
        EXPECT_EQ(c[4], left + 9) << i;
        EXPECT_EQ(c[5], 108 + jitter + 1) << i;
        EXPECT_EQ(c[6], left) << i;
        EXPECT_EQ(c[7], 108 + previous + 1) << i;
        EXPECT_EQ(items[i]->key, 3006000);
        previous = jitter;
    }
    caster->SetDirection(Facing_Up);  // the bolt goes behind a caster facing up
    fx().Draw();
    // Item 10 is the first of the second draw, as the ten earlier items are still in the list. The
    // sequence, now 6100, is subtracted from the depth instead of added.
    EXPECT_EQ(render_.item_ptrs[10]->key, 3000000 - 6100);
}

// A bolt of 1000 pixels, whose quarter's square is beyond a Fixed, is measured whole: 10 segments 100.5
// pixels apart.
TEST_F(FxParticleTest, ALongBoltIsMeasuredWhole) {
    // A quarter of 1000 is 250, whose square of 62500 exceeds the 32767 a 16.16 value can hold.
    // The spacing is 4 x (250 / 10) + 0.5 = 100.5, so segment 1 runs from 208 to 309.
    BaseActor* caster = AddActor(1, {4, 4});
    auto* bolt = Play<FxLightning>(FxType::Beam, caster, FixedPoint{1108 * kPixel, 108 * kPixel});
    fx().Update();
    delete bolt->next;
    bolt->next = nullptr;
    fx().Draw();
    const std::vector<const lumora::DrawItem*> items = Items();
    ASSERT_GE(items.size(), 2u);
    for (i32 i = 0; i < 2; ++i) {
        const i32 left = 108 + (i * 201) / 2;
        EXPECT_EQ(items[i]->item_corners[0], left) << i;
        EXPECT_EQ(items[i]->item_corners[2], left + 101) << i;
    }
}

TEST_F(FxParticleTest, BoltsStartAtTheCastersHandOrRefuseWithoutItsDescription) {
    LocalPlayer* hero = AddLocalHero(1, {4, 4});
    BaseActor* other = AddActor(2, {6, 4});
    auto* from_hero = Play<FxLightning>(FxType::Beam, hero, FixedPoint{}, other);
    auto* from_actor = Play<FxLightning>(FxType::Beam, other, FixedPoint{}, hero);
    fx().Update();
    // A hero's bolts leave from and arrive at a point 15 pixels above its position; a plain actor
    // uses the position itself.
    EXPECT_EQ(from_hero->start_point, (lumora::Point{108, 108 - 15}));
    EXPECT_EQ(from_hero->end_point, (lumora::Point{156, 108}));
    EXPECT_EQ(from_actor->start_point, (lumora::Point{156, 108}));
    EXPECT_EQ(from_actor->end_point, (lumora::Point{108, 108 - 15}));  // a hero's middle
    // Empties the list so that the last check speaks only of the refused bolts. Both earlier
    // pointers are dead from here on.
    fx().Clear();
    hero->state = State_Cast;  // a casting hero's hands come from its animation's description
    EXPECT_EQ(Play<FxLightning>(FxType::Beam, hero, FixedPoint{}, other), nullptr);
    EXPECT_TRUE(Asserted("descr"));
    TestMonster* monster = AddMonster(3, {8, 8});
    EXPECT_EQ(Play<FxLightning>(FxType::Beam, monster, FixedPoint{}, other), nullptr);
    EXPECT_TRUE(Asserted("animation"));
    EXPECT_TRUE(fx().fx_list.empty());
}

TEST_F(FxParticleTest, ABoltWithoutSegmentsDrawsNothing) {
    BaseActor* caster = AddActor(1, {4, 4});
    Play<FxLightning>(FxType::Beam, caster, FixedPoint{188 * kPixel, 108 * kPixel});
    fx().Draw();  // before the first update there is no segment to divide the bolt into
    EXPECT_EQ(render_.item_count, 0);
    // Each of the three bolts advances the sequence by 100 even when it adds no items.
    EXPECT_EQ(data_.draw_sequence, 6300);
}

TEST_F(FxParticleTest, BeesBuzzWithinTheirCircleAndNeverDie) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    auto* swarm = Play<FxBees>(FxType::BuffBees, hero);
    auto* carried = Play<FxBees>(FxType::DartBees, hero);
    fx().Update();
    ASSERT_EQ(swarm->system.count, 30);
    ASSERT_EQ(carried->system.count, 20);
    // The two kinds of swarm differ in size and in centre: one circles the hero's middle, the
    // other its position.
    EXPECT_EQ(swarm->system.emitter.y, hero->pixel.y - 15 * kPixel);
    EXPECT_EQ(carried->system.emitter.y, hero->pixel.y);
    Fixed farthest = 0;
    for (i32 update = 0; update < 300; ++update) {
        for (i32 i = 0; i < swarm->system.count; ++i) {
            const Particle& bee = swarm->system.particles[i];
            // A bee's position is relative to the emitter, so its squared length is the squared
            // distance from the centre. The limits below are squares too: 144 stands for 12 pixels
            // and 14 x 14 for 14.
            const Fixed distance = lumora::Vector3LengthSquared(bee.position);
            farthest = distance > farthest ? distance : farthest;
        }
        fx().Update();
    }
    EXPECT_EQ(swarm->system.count, 30);
    EXPECT_GE(farthest, 144 * kPixel);
    EXPECT_LT(farthest, 14 * 14 * kPixel);  // one step beyond the circle at most
    EXPECT_TRUE(Listed(swarm));
}

TEST_F(FxParticleTest, BurnKeepsTwentyFlamesAtMostAndEndsWhenAllHaveDiedBetweenEmissions) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    // 50 frames of 2 ticks keep the flames alive through the whole first part, so only the cap can
    // limit their number.
    SetEffectAnimation(6, 50, 2);
    auto* burn = Play<FxBurn>(FxType::Burning, hero);
    StepFx(3);
    EXPECT_EQ(burn->system.count, 0);
    fx().Update();
    ASSERT_EQ(burn->system.count, 2);
    for (i32 i = 0; i < 2; ++i) {
        const Particle& flame = burn->system.particles[i];
        EXPECT_GE(flame.position.x, -12 * kPixel);
        EXPECT_LE(flame.position.x, 12 * kPixel);
        EXPECT_GE(flame.position.y, 3 * kPixel);
        EXPECT_LE(flame.position.y, 6 * kPixel);
    }
    // Two flames every 4 updates would make 32 after 64 updates; emission stops adding at 20.
    StepFx(60);
    EXPECT_EQ(burn->system.count, 20);
    fx().Clear();
    SetEffectAnimation(6, 1, 2);  // flames of two ticks
    burn = Play<FxBurn>(FxType::Burning, hero);
    // The flames emitted on the 4th update are dead by the 7th, before the emission due on the
    // 8th. With no flame left the effect ends there.
    StepFx(6);
    EXPECT_TRUE(Listed(burn));
    fx().Update();
    EXPECT_FALSE(Listed(burn));
}

// The pool is the listed head and the bubbles follow through next, each playing its own animation
// run. Both runs are set before Play because the players hold them as soon as it returns.
TEST_F(FxParticleTest, SwampBubblesRiseFromALoopedPoolUnderTheOwner) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    SetEffectAnimation(7, 2, 5);
    SetEffectAnimation(8, 10, 5);
    auto* pool = Play<FxAnimation>(FxType::Swamp, hero);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->draw_behind, 1);
    EXPECT_TRUE(pool->IsLooped());
    EXPECT_EQ(pool->player.frames, EffectRun(7));
    auto* bubbles = static_cast<FxSwamp*>(pool->next);
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->player.frames, EffectRun(8));
    StepFx(10);
    ASSERT_EQ(bubbles->system.count, 1);
    const Fixed y = bubbles->system.particles[0].position.y;
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 5 * kPixel);
    fx().Update();
    // Smaller y is higher on the screen, so a bubble climbs half a pixel an update.
    EXPECT_EQ(bubbles->system.particles[0].position.y, y - kPixel / 2);
    // One pass of the pool's animation is 2 x 5 = 10 ticks, so by now it would have ended long ago
    // without looping.
    StepFx(100);  // the pool plays on
    EXPECT_TRUE(Listed(pool));
}

}  // namespace
}  // namespace game_test
