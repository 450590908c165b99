// Ambient creatures: their frames from the location's tile set, emission, and the bounds within which
// butterflies, dragonflies, fireflies and flies move.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/data/palette.h"
#include "engine/render/render2d.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "host/testing.h"
#include "sources/FX/ParticleFxCreators.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;
using lumora::Particle;

class FxAmbientTest : public FxWorldTest {
protected:
    void SetUp() override {
        // The clock is switched to manual and given its base before the world is built, so that
        // anything reading the ticks during the base setup already sees the fixed value.
        host::test::UseManualClock(true);
        host::test::SetTickBase(98765);
        FxWorldTest::SetUp();
        // Each name gets a run of 2 frames of 4 ticks, 8 ticks in all. With its head and closing
        // null a run takes 4 entries, so the palette holds 20.
        for (const char* name : {"+0", "+1", "+2", "+3", "+4"})
            AddFrames(name, 2, 4);
        play_.location.tile_animations = &tile_animations_;
    }
    void TearDown() override {
        // The location merely borrows the palette, which is a member of this fixture, so the
        // pointer is cleared before the base class takes the world down.
        play_.location.tile_animations = nullptr;
        FxWorldTest::TearDown();
        host::test::UseManualClock(false);
    }

    // An animation run of the tile set: the named head, `frames` frames of `ticks` ticks, the closing null.
    void AddFrames(const char* name, int frames, int ticks) {
        lumora::Picture& head = tile_pictures_.emplace_back();
        head.flags = lumora::kPictureAnimationHead;
        head.tree_ref = name;
        tile_animations_.push_back(&head);
        for (int i = 0; i < frames; ++i) {
            lumora::Picture& frame = tile_pictures_.emplace_back();
            // A frame carries its duration in ticks in tree_index, whereas the head is recognised
            // by its flag and found by its tree_ref name.
            frame.tree_index = static_cast<lumora::i16>(ticks);
            tile_animations_.push_back(&frame);
        }
        tile_animations_.push_back(nullptr);
    }
    // The cast is unchecked, so Fx must be the class that the type number creates. A refused
    // creation comes through as null. The effect is placed at the cell's top left corner: cell 10
    // gives 240 pixels.
    template <typename Fx>
    Fx* Start(i32 type, lumora::Point cell) {
        return static_cast<Fx*>(fx().PlayFx(type, nullptr, FixedPoint{cell.x * 24 * kPixel, cell.y * 24 * kPixel},
                                            nullptr, 0));
    }
    // Blocks every cell but those given.
    void OnlyFree(std::initializer_list<lumora::Point> cells) {
        // A zero entry blocks a cell and 0x10 frees it, so clearing the whole scheme first leaves
        // just the listed cells open.
        memset(play_.location.scheme, 0, sizeof(play_.location.scheme));
        for (const lumora::Point& cell : cells)
            play_.location.scheme[SchemeIndex(cell.x, cell.y)] = 0x10;
    }
    // Meaningful for butterflies and dragonflies, whose particles hold world positions. Particles
    // of flies and fireflies hold offsets from their tile and would give wrong cells here.
    static lumora::Point CellOf(const Particle& particle) {
        return lumora::Point{PixelToCell(particle.position.x), PixelToCell(particle.position.y)};
    }

    lumora::Palette tile_animations_;
    // A deque, because tile_animations_ keeps pointers to these pictures: adding at its end leaves
    // the earlier elements where they are, while a growing vector would move them.
    std::deque<lumora::Picture> tile_pictures_;
};

struct AmbientCase {
    const char* name;
    i32 type;
    i32 capacity;
    i32 first_emission;  // update of the first creature
    i32 second_emission;  // of the second, 0 for none
};

class AmbientEmission : public FxAmbientTest, public testing::WithParamInterface<AmbientCase> {
protected:
    template <typename Fx>
    void Check() {
        // Emission is checked from both sides: one update before the first creature is due the
        // count is still 0, and the next update makes it 1. For type 1 that is 3 updates with
        // nothing, the first firefly at the 4th and the second after 4 more, at the 8th.
        const AmbientCase& c = GetParam();
        auto* creature = Start<Fx>(c.type, {10, 10});
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->owner, nullptr);
        // The first character of the case's name is the type's digit and also picks the tile run,
        // so "3_flies" expects the frames of "+3". Renaming a case must keep that digit.
        const std::string name = std::string("+") + c.name[0];
        EXPECT_EQ(creature->player.frames, tile_animations_.FindByName(name.c_str()));
        EXPECT_TRUE(creature->player.flags & AnimationPlayer::Loop);
        EXPECT_EQ(creature->system.capacity, c.capacity);
        StepFx(c.first_emission - 1);
        EXPECT_EQ(creature->system.count, 0);
        fx().Update();
        EXPECT_EQ(creature->system.count, 1);
        if (c.second_emission) {
            StepFx(c.second_emission - c.first_emission);
            EXPECT_EQ(creature->system.count, 2);
        }
        // With runs of 8 ticks, 500 updates pass the end of the animation many times over. The
        // count must also stop at the capacity rather than go on growing.
        StepFx(500);  // frames wrap: no creature dies of its animation
        EXPECT_EQ(creature->system.count, c.capacity);
        EXPECT_EQ(fx().fx_list.size(), 1u);
    }
};

TEST_P(AmbientEmission, FillsItsTileUpToItsNumberWithLoopingFrames) {
    // Check is a template on the effect's class, so the type number known at run time has to be
    // mapped to a class here. Types 1 and 2 share FxFireflies and differ in their capacity.
    switch (GetParam().type) {
        case 0:
            return Check<FxButterfly>();
        case 4:
            return Check<FxDragonfly>();
        case 3:
            return Check<FxFlies>();
        default:
            return Check<FxFireflies>();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, AmbientEmission,
                         testing::Values(AmbientCase{"0_butterfly", 0, 1, 10, 0},
                                         AmbientCase{"1_two_fireflies", 1, 2, 4, 8},
                                         AmbientCase{"2_six_fireflies", 2, 6, 4, 8},
                                         AmbientCase{"3_flies", 3, 6, 4, 8},
                                         AmbientCase{"4_dragonfly", 4, 1, 10, 0}),
                         [](const auto& info) { return std::string("type_") + info.param.name; });

TEST_F(FxAmbientTest, MissingFramesCreateNothing) {
    // Clearing drops the pointers to the runs made in SetUp. Only "+0" is put back, so type 3 does
    // not find its "+3".
    tile_animations_.clear();
    AddFrames("+0", 1, 4);
    EXPECT_EQ(Start<FxFlies>(3, {4, 4}), nullptr);
    EXPECT_TRUE(Asserted("frames"));
    EXPECT_TRUE(fx().fx_list.empty());
}

TEST_F(FxAmbientTest, ButterflyStaysOnFreeCellsOfItsRowsAndColumns) {
    auto* butterfly = Start<FxButterfly>(0, {10, 10});
    // The butterfly is emitted in the 10th update. The scheme is narrowed only after that, so the
    // emission itself does not depend on it.
    StepFx(10);
    ASSERT_EQ(butterfly->system.count, 1);
    const Particle& it = butterfly->system.particles[0];
    EXPECT_EQ(it.position.x, 240 * kPixel);
    EXPECT_EQ(it.position.y, 240 * kPixel);
    // Free cells of rows 0..27 in columns 9..11; rows 0 and 1 and the rest stay out of reach.
    memset(play_.location.scheme, 0, sizeof(play_.location.scheme));
    for (i32 y = 0; y < 28; ++y)
        for (i32 x = 9; x <= 11; ++x)
            play_.location.scheme[SchemeIndex(x, y)] = 0x10;
    // gravity is used as plain storage here: y holds the bobbing that is added to the drawn
    // height, x the heading. Neither is part of the position.
    Fixed bob_low = 0;
    Fixed bob_high = 0;
    for (i32 update = 0; update < 3000; ++update) {
        fx().Update();
        const lumora::Point cell = CellOf(it);
        ASSERT_GE(cell.x, 9);
        ASSERT_LE(cell.x, 11);
        // Rows 0 and 1 are free in this scheme, so it is the butterfly's own row limit that keeps
        // it out, not a blocked cell.
        ASSERT_GE(cell.y, 2);
        ASSERT_GE(it.position.y, 0);
        bob_low = it.gravity.y < bob_low ? it.gravity.y : bob_low;
        bob_high = it.gravity.y > bob_high ? it.gravity.y : bob_high;
        ASSERT_GT(it.gravity.x, -360 * kPixel);  // the heading stays one turn either way
        ASSERT_LT(it.gravity.x, 360 * kPixel);
    }
    // Equality rather than a bound: in 3000 updates the bobbing must reach 2 pixels both ways and
    // never pass them.
    EXPECT_EQ(bob_low, -2 * kPixel);
    EXPECT_EQ(bob_high, 2 * kPixel);
}

TEST_F(FxAmbientTest, ABlockedButterflyStaysAndChoosesANewTurnAtTheNextUpdate) {
    auto* butterfly = Start<FxButterfly>(0, {10, 1});
    StepFx(10);
    const Particle& it = butterfly->system.particles[0];
    OnlyFree({{10, 1}});  // row 1 is out of its rows, and nothing around is free
    // Taken after the cells are blocked, so the loop compares every update with the place where
    // the butterfly was shut in.
    const Fixed x = it.position.x;
    const Fixed y = it.position.y;
    for (i32 update = 0; update < 50; ++update) {
        fx().Update();
        ASSERT_EQ(it.velocity.z, 0);  // a new turn is chosen at the next update
        ASSERT_EQ(it.position.x, x);
        ASSERT_EQ(it.position.y, y);
    }
}

TEST_F(FxAmbientTest, DragonflyRestsThenDashesAlongFreeCellsOfRowsOneOnward) {
    auto* dragonfly = Start<FxDragonfly>(4, {14, 14});
    StepFx(10);
    ASSERT_EQ(dragonfly->system.count, 1);
    const Particle& it = dragonfly->system.particles[0];
    // Free everywhere but column 27 and a corner block.
    memset(play_.location.scheme, 0, sizeof(play_.location.scheme));
    for (i32 y = 0; y < 28; ++y)
        for (i32 x = 0; x < 27; ++x)
            if (!(x > 18 && y > 18))
                play_.location.scheme[SchemeIndex(x, y)] = 0x10;
    i32 dashes = 0;
    i32 dash_steps = 0;
    // Remembers whether the previous update moved, so that a dash is counted at the change from
    // rest to motion. Moving in three updates and then resting counts as one dash and three dash
    // steps.
    bool moving = false;
    for (i32 update = 0; update < 4000; ++update) {
        const lumora::FixedVector3 before = it.position;
        fx().Update();
        const bool moved = it.position.x != before.x || it.position.y != before.y;
        if (moved) {
            dash_steps++;
            const lumora::Point cell = CellOf(it);
            ASSERT_TRUE(cell.x >= 0 && cell.x <= 26 && cell.y >= 1 && cell.y <= 27);
            ASSERT_FALSE(cell.x > 18 && cell.y > 18);
            ASSERT_EQ(it.gravity.x % kPixel, 0);
        } else {
            ASSERT_TRUE(it.velocity.x == 0 && it.velocity.y == 0);  // a refused step stops it at once
        }
        if (moved && !moving)
            ++dashes;
        moving = moved;
        ASSERT_LE(it.size.y, 39);
    }
    EXPECT_GT(dashes, 10);
    // More steps than dashes means that at least one dash lasted longer than a single update.
    EXPECT_GT(dash_steps, dashes);
}

TEST_F(FxAmbientTest, ADragonflyWithOneFreeCellNeverLeavesIt) {
    auto* dragonfly = Start<FxDragonfly>(4, {14, 14});
    // The cells are blocked before the first emission, so the dragonfly appears in a world where
    // its own cell is the only free one. Any step that changed its cell would be seen in the loop.
    OnlyFree({{14, 14}});
    StepFx(10);
    const Particle& it = dragonfly->system.particles[0];
    for (i32 update = 0; update < 1000; ++update) {
        fx().Update();
        ASSERT_EQ(CellOf(it), (lumora::Point{14, 14}));  // its dashes end at the edge of its cell
        ASSERT_LE(it.velocity.z, 59);
    }
}

TEST_F(FxAmbientTest, CreaturesDrawUnderTheirOwnCellsKeysWithTheirPivots) {
    lumora::Render2D render;
    ASSERT_TRUE(render.Init(5, 6, 5));
    // The renderer is local to this test. The pointer to it is therefore taken back at the end,
    // before the images are released and the object goes out of scope.
    data_.render = &render;
    auto* butterfly = Start<FxButterfly>(0, {10, 10});
    auto* flies = Start<FxFlies>(3, {4, 6});
    StepFx(30);
    const Particle& it = butterfly->system.particles[0];
    data_.draw_sequence = 6000;
    butterfly->Draw();
    // A reference to the shared transform, not a copy: after flies->Draw() the same name shows the
    // last fly's drawing.
    const lumora::Picture& drawn = data_.draw_transform;
    EXPECT_EQ(drawn.x, it.position.x >> 16);
    // The bobbing moves the picture but is left out of the depth key below, so a butterfly does
    // not change its drawing order by bobbing.
    EXPECT_EQ(drawn.y, (it.position.y + it.gravity.y) >> 16);
    EXPECT_EQ(drawn.offset_x, -12);
    EXPECT_EQ(drawn.offset_y, 48);
    EXPECT_EQ(drawn.depth, WorldDepthKey(&data_, FixedPoint{it.position.x, it.position.y}) + 6000);
    EXPECT_EQ(butterfly->player.current_frame->angle, -it.gravity.x);  // turned along its heading
    flies->Draw();
    // The transform keeps just the latest drawing, so the last fly is the one that can be checked.
    // The butterfly used key 6000 and moved the sequence on by 100, so the flies begin at 6100.
    // With six flies the last has 6600 and the sequence ends at 6700.
    const i32 last = flies->system.count - 1;
    // A fly's position is an offset from its tile at {4, 6}, that is from 96 and 144 pixels. The
    // sum is used both for the drawing and for the depth key.
    const lumora::FixedVector3& offset = flies->system.particles[last].position;
    EXPECT_EQ(drawn.x, 96 + (offset.x >> 16));
    EXPECT_EQ(drawn.y, 144 + (offset.y >> 16));
    EXPECT_EQ(drawn.offset_y, 24);
    EXPECT_EQ(drawn.depth, WorldDepthKey(&data_, FixedPoint{(96 << 16) + offset.x, (144 << 16) + offset.y}) + 6100 +
                               100 * last);
    EXPECT_EQ(data_.draw_sequence, 6100 + 100 * flies->system.count);
    data_.render = nullptr;
    render.ReleaseImages();
}

TEST_F(FxAmbientTest, FirefliesAndFliesJitterWithinTheirTile) {
    auto* fireflies = Start<FxFireflies>(2, {3, 3});
    auto* flies = Start<FxFlies>(3, {5, 3});
    Fixed high = 0;
    for (i32 update = 0; update < 2000; ++update) {
        fx().Update();
        // Both effects are checked in one loop through pointers to their particle systems. The
        // bounds include both edges, 0 and 24 pixels.
        for (auto* system : {&fireflies->system, &flies->system}) {
            for (i32 i = 0; i < system->count; ++i) {
                const lumora::FixedVector3& offset = system->particles[i].position;
                ASSERT_GE(offset.x, 0);
                ASSERT_LE(offset.x, 24 * kPixel);
                ASSERT_GE(offset.y, 0);
                ASSERT_LE(offset.y, 24 * kPixel);
                ASSERT_EQ(offset.z, 0);
                high = offset.y > high ? offset.y : high;
            }
        }
    }
    // The highest offset must equal the tile's edge exactly. This shows that the jitter uses the
    // full tile, which the bounds in the loop alone would not.
    EXPECT_EQ(high, 24 * kPixel);
    EXPECT_EQ(fireflies->system.count, 6);
    // The effect itself stays at its tile, 3 * 24 = 72 pixels; the movement is all in the
    // particles' offsets.
    EXPECT_EQ(fireflies->pixel.x, 72 * kPixel);
}

}  // namespace
}  // namespace game_test
