// FxBlink and FxCharge: the fade-in with its flicker over 60 updates, and the spark trail of a jump.
#include <gtest/gtest.h>

#include <cmath>

#include "sources/FX/FxBlink.h"
#include "sources/FX/FxCharge.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Point;

class FxBlinkChargeTest : public FxWorldTest {};

// Each update advances the time by 2184/65536, about 1/30 second. The first update uses time 0 and
// so gives alpha 0; the 60th uses about 1.97.
TEST_F(FxBlinkChargeTest, BlinkFollowsTheFlickerFor60UpdatesAndRestoresTheAlphaAtThe61st) {
    BaseActor* owner = AddActor(1, {5, 5});
    owner->alpha = 200;
    auto* blink = static_cast<FxBlink*>(fx().PlayFx(FxType::Blink, owner, FixedPoint{}, nullptr, 0));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->peak_alpha, 200 * kPixel);
    for (int update = 1; update <= 60; ++update) {
        fx().Update();
        const double t = (update - 1) * 2184 / 65536.0;
        // The factor 50 is a quarter of the owner's alpha of 200. The sine term lies between 0 and
        // 2, so the curve stays below 100 * t, about 197 at the 60th update, and does not pass the
        // owner's alpha.
        const double expected = (std::sin(16.5 * t) + 1) * 50 * t;
        ASSERT_NEAR(owner->alpha, expected, 2.0) << update;
        ASSERT_LE(owner->alpha, 200) << update;
    }
    EXPECT_EQ(fx().fx_list.size(), 1u);
    fx().Update();
    EXPECT_EQ(owner->alpha, 200);
    EXPECT_TRUE(fx().fx_list.empty());
}

// The curve scales with the alpha found at the start, here 0. The 61 updates include the last one,
// which writes the original alpha back.
TEST_F(FxBlinkChargeTest, BlinkOnATransparentOwnerKeepsItTransparent) {
    BaseActor* owner = AddActor(1, {5, 5});
    owner->alpha = 0;
    fx().PlayFx(FxType::Blink, owner, FixedPoint{}, nullptr, 0);
    for (int update = 0; update < 61; ++update) {
        fx().Update();
        ASSERT_EQ(owner->alpha, 0);
    }
}

TEST_F(FxBlinkChargeTest, ChargeLaysOneSparkPerStepAndFadesFromTheFirst) {
    BaseActor* owner = AddActor(1, {3, 4});
    // The end point is given in cells, not pixels: {8, 4} is the target cell. From {3, 4} the
    // sparks lie on columns 3 to 7, and the end cell gets none.
    auto* charge = static_cast<FxCharge*>(
        fx().PlayFx(FxType::Charge, owner, FixedPoint{8 * kPixel, 4 * kPixel}, nullptr, 0));
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->owner, nullptr);
    ASSERT_EQ(charge->points.size(), 5u);
    for (lumora::u32 i = 0; i < 5; ++i) {
        // The timers are 173, 203, 233, 263 and 293, and each update takes off 15, so the sparks
        // go out in the order of the jump.
        EXPECT_EQ(charge->points[i].timer, 173 + 30 * static_cast<int>(i));
        EXPECT_EQ(charge->points[i].x, CellCentre(3 + static_cast<int>(i)));
        EXPECT_EQ(charge->points[i].y, CellCentre(4));
        EXPECT_EQ(charge->points[i].angle, 0);  // to the right
        EXPECT_EQ(charge->points[i].depth, (4 * 28 + 3 + static_cast<int>(i)) * 1000000);
    }
    // After 12 updates 180 has been taken off: the first spark (173) is gone and the second has 23
    // left, now at index 0.
    StepFx(12);
    EXPECT_EQ(charge->points.size(), 4u);
    EXPECT_EQ(charge->points[0].timer, 203 - 12 * 15);
    play_.RemoveActor(1, false);  // the trail stays where it was built
    // That makes 19 updates, or 285, which leaves the last spark 8. The 20th update uses it up and
    // the effect ends.
    StepFx(7);
    EXPECT_EQ(fx().fx_list.size(), 1u);
    fx().Update();
    EXPECT_TRUE(fx().fx_list.empty());
}

TEST_F(FxBlinkChargeTest, ChargeWithoutAWayBuildsNothingAndEndsAtItsFirstUpdate) {
    // Column 9 is blocked in all 28 rows, so there is no way round it from column 3 to column 12.
    for (int y = 0; y < 28; ++y)
        play_.location.scheme[SchemeIndex(9, y)] = 0x00;
    BaseActor* owner = AddActor(1, {3, 4});
    const struct {
        const char* name;
        FixedPoint end;
    } cases[] = {{"same_cell", {3 * kPixel, 4 * kPixel}}, {"behind_a_wall", {12 * kPixel, 4 * kPixel}}};
    for (const auto& c : cases) {
        auto* charge = static_cast<FxCharge*>(fx().PlayFx(FxType::Charge, owner, c.end, nullptr, 0));
        // An effect without sparks is still created and listed; the caller gets a valid pointer,
        // and the next update removes it.
        ASSERT_NE(charge, nullptr) << c.name;
        EXPECT_EQ(charge->points.size(), 0u) << c.name;
        fx().Update();
        EXPECT_TRUE(fx().fx_list.empty()) << c.name;
    }
}

TEST_F(FxBlinkChargeTest, ChargeAnglesFollowTheSteps) {
    BaseActor* owner = AddActor(1, {5, 5});
    const struct {
        Point end;
        // Degrees in screen direction: y grows downwards, so going up is 270 and going down is 90.
        // Each end is two cells away, which gives two sparks.
        lumora::i32 angle;
    } cases[] = {{{3, 5}, 180}, {{7, 5}, 0}, {{5, 3}, 270}, {{5, 7}, 90}};
    for (const auto& c : cases) {
        auto* charge = static_cast<FxCharge*>(
            fx().PlayFx(FxType::Charge, owner, FixedPoint{c.end.x * kPixel, c.end.y * kPixel}, nullptr, 0));
        ASSERT_EQ(charge->points.size(), 2u);
        EXPECT_EQ(charge->points[1].angle, c.angle * kPixel);
    }
}

}  // namespace
}  // namespace game_test
