// Frame and its drawing relatives: picture layouts, the tint scope and flashing, the icon of an icon
// button, focused pictures, and the clip scope of viewports.
#include "sources/GameGui/Frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/ClippedFrame.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/IconButton.h"
#include "sources/GameGui/ViewportFrame.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::i16;

// --- Layouts ---

struct LayoutCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and made of
    // letters, digits and underscores only.
    const char* name;
    // A plain number, which lets a case pass a mode that FrameMode does not define.
    i16 mode;
    lumora::u16 alignment;
    i16 frame_w, frame_h;
    i16 picture_w, picture_h;
    std::vector<Placed> expected;  // the frame stands at (10, 20)
};

class FrameLayout : public GuiRenderTest, public testing::WithParamInterface<LayoutCase> {};

// Sets the picture last, draws once and compares the queued pieces with the expected ones,
// including their order. A picture without width or height must yield no piece at all, both tiled
// and stretched, where it would otherwise serve as a step or a divisor.
TEST_P(FrameLayout, PlacesThePictureByModeAndAlignment) {
    const LayoutCase& c = GetParam();
    Frame frame;
    frame.SetPosition(10, 20);
    frame.SetSize(c.frame_w, c.frame_h);
    frame.SetMode(c.mode);
    frame.SetAlignment(c.alignment);
    frame.SetPicture(MakePicture(c.picture_w, c.picture_h));
    frame.Draw(&render_);
    std::vector<Placed> placed;
    for (const lumora::DrawItem& item : Items()) {
        placed.push_back(PlacedOf(item));
        EXPECT_EQ(item.kind, lumora::kItemUprightPiece);
        EXPECT_EQ(item.key, 0);
    }
    EXPECT_EQ(placed, c.expected);
    EXPECT_EQ(render_.item_count, 0);  // flushed
}

// Right and bottom alignment put the spare space in front of the picture: x = 10 + 100 - 20 = 90
// and y = 20 + 50 - 10 = 60. A picture larger than the frame gives negative space, so 10 + 100 -
// 120 = -10.
constexpr lumora::u16 kRightBottom = Alignment::AlignRight | Alignment::AlignBottom;

// Tiles are not cut: a 100 by 50 frame with 24 pixel tiles takes 5 columns and 3 rows, the last
// ones reaching past the edge. Centring adds half the spare space, 10 + 80 / 2 = 50. Half of -5 is
// rounded down to -3, giving x = 7 where truncation would give 8. Alignment bits add up, so centre
// and right together give 10 + 40 + 80 = 130.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLayout,
    testing::Values(
        LayoutCase{"tiled_covers_with_whole_tiles",
                   FrameMode::Tiled,
                   0,
                   100,
                   50,
                   24,
                   24,
                   {{10, 20, 24, 24},
                    {34, 20, 24, 24},
                    {58, 20, 24, 24},
                    {82, 20, 24, 24},
                    {106, 20, 24, 24},
                    {10, 44, 24, 24},
                    {34, 44, 24, 24},
                    {58, 44, 24, 24},
                    {82, 44, 24, 24},
                    {106, 44, 24, 24},
                    {10, 68, 24, 24},
                    {34, 68, 24, 24},
                    {58, 68, 24, 24},
                    {82, 68, 24, 24},
                    {106, 68, 24, 24}}},
        LayoutCase{
            "tiled_exact_fit", FrameMode::Tiled, 0, 48, 24, 24, 24, {{10, 20, 24, 24}, {34, 20, 24, 24}}},
        LayoutCase{"tiled_zero_size_picture", FrameMode::Tiled, 0, 48, 24, 0, 0, {}},
        LayoutCase{"stretched_to_the_frame", FrameMode::Stretched, 0, 100, 60, 50, 20, {{10, 20, 100, 60}}},
        LayoutCase{"stretched_shrinks", FrameMode::Stretched, 0, 25, 10, 50, 20, {{10, 20, 25, 10}}},
        LayoutCase{"stretched_zero_width_picture", FrameMode::Stretched, 0, 100, 60, 0, 20, {}},
        LayoutCase{"stretched_zero_height_picture", FrameMode::Stretched, 0, 100, 60, 20, 0, {}},
        LayoutCase{"single_centred_by_default",
                   FrameMode::Single,
                   Alignment::kCentered,
                   100,
                   50,
                   20,
                   10,
                   {{50, 40, 20, 10}}},
        LayoutCase{"single_top_left", FrameMode::Single, 0, 100, 50, 20, 10, {{10, 20, 20, 10}}},
        LayoutCase{
            "single_right_bottom", FrameMode::Single, kRightBottom, 100, 50, 20, 10, {{90, 60, 20, 10}}},
        LayoutCase{"single_larger_picture_right_bottom",
                   FrameMode::Single,
                   kRightBottom,
                   100,
                   50,
                   120,
                   70,
                   {{-10, 0, 120, 70}}},
        LayoutCase{"single_centre_halves_arithmetically",
                   FrameMode::Single,
                   Alignment::kCentered,
                   20,
                   10,
                   25,
                   15,
                   {{7, 17, 25, 15}}},
        LayoutCase{"single_both_bits_add_both",
                   FrameMode::Single,
                   Alignment::AlignCenterX | Alignment::AlignRight,
                   100,
                   50,
                   20,
                   10,
                   {{130, 20, 20, 10}}},
        LayoutCase{
            "unknown_mode_draws_single", 7, Alignment::AlignRight, 100, 50, 20, 10, {{90, 20, 20, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

class FrameDraw : public GuiRenderTest {};

TEST_F(FrameDraw, WithoutPictureOrAlphaNothingHappensAtAll) {
    Frame frame;
    frame.SetSize(50, 50);
    // The queued line is a marker: a flush would empty the queue and bring the count to 0. The
    // first draw has no picture, the second has one but is fully transparent.
    render_.DrawLine(0, 0, 5, 5, 0xFFF, 0);
    frame.Draw(&render_);
    frame.SetPicture(MakePicture(8, 8));
    frame.alpha = 0;
    frame.Draw(&render_);
    EXPECT_EQ(render_.item_count, 1);  // the line is still queued: no flush happened
}

TEST_F(FrameDraw, AlphaTravelsToTheItems) {
    Frame frame;
    frame.SetSize(50, 50);
    frame.SetPicture(MakePicture(8, 8));
    frame.alpha = 128;
    frame.Draw(&render_);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0].item_alpha, 128);
}

TEST_F(FrameDraw, TheTintIsAddedToTheRendererShiftOnlyWhileTheFrameDraws) {
    ColorShift outer;
    // The sum is clamped per channel: red is 250 + 30 = 280 and becomes 255, while green and blue
    // stay at -20 and -10.
    outer.Set(250, 0, -10);
    ColorShift tint;
    tint.Set(30, -20, 0);
    ColorShift sum = ColorShift::Sum(outer, tint);
    ASSERT_EQ(sum.r, 255);
    // Lets the renderer encode the sum itself, so the test does not depend on how a tint word is
    // packed. The outer shift is put back before the frame draws.
    render_.SetColorShift(sum);
    const lumora::i32 expected_word = render_.tint_word;
    render_.SetColorShift(outer);

    Frame frame;
    frame.SetSize(50, 50);
    frame.SetPicture(MakePicture(8, 8));
    frame.SetColorShift(tint);
    frame.Draw(&render_);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0].item_tint_word, static_cast<lumora::u16>(expected_word));
    // The frame's tint must not leak into whatever is drawn next.
    EXPECT_EQ(render_.GetColorShift(), outer);
}

// --- Tint and flashing ---

std::string AppliedOverTicks(Frame& frame, int ticks) {
    // One character per tick, taken after the update: '#' while a tint is applied, '.' while none
    // is.
    std::string states;
    for (int i = 0; i < ticks; ++i) {
        frame.Update();
        states += frame.applied_tint.IsZero() ? '.' : '#';
    }
    return states;
}

TEST(FrameTint, ASteadyTintAppliesAtOnceAndAFlashingOneTogglesEveryPeriod) {
    Frame frame;
    ColorShift tint;
    tint.Set(0, 40, 0);
    frame.SetColorShift(tint);
    EXPECT_EQ(frame.applied_tint, tint);

    Frame flashing;
    flashing.flash_period = 3;
    flashing.SetColorShift(tint);
    // With a period set, the tint waits for the first update instead of being applied at once.
    EXPECT_TRUE(flashing.applied_tint.IsZero());
    // The state changes on ticks 1, 4, 7 and 10, that is, on the first update and then every 3
    // ticks.
    EXPECT_EQ(AppliedOverTicks(flashing, 10), "###...###.");
}

TEST(FrameTint, AZeroTintLeavesTheLastAppliedTint) {
    Frame flashing;
    flashing.flash_period = 2;
    ColorShift tint;
    tint.Set(-5, 0, 0);
    flashing.SetColorShift(tint);
    AppliedOverTicks(flashing, 1);
    flashing.SetColorShift(ColorShift());
    // With a period of 2 the tint would have gone off on the second of these ticks. A zero tint
    // stops the toggling and leaves the applied value standing, so setting a zero tint does not
    // clear a flash that is on.
    EXPECT_EQ(AppliedOverTicks(flashing, 4), "####");
}

TEST(FrameTint, AHiddenFrameKeepsItsTintAndCountdownButUpdatesItsChildren) {
    Log log;
    Frame flashing;
    Probe child("child", &log);
    flashing.AddChild(&child);
    flashing.flash_period = 4;
    ColorShift tint;
    tint.Set(9, 9, 9);
    flashing.SetColorShift(tint);
    // Uses up two of the four ticks of the lit phase.
    AppliedOverTicks(flashing, 2);
    flashing.Hide();
    log.clear();
    EXPECT_EQ(AppliedOverTicks(flashing, 5), "#####");
    // The five hidden ticks did not count, so two ticks of the phase are left, while the child was
    // still updated once per tick.
    EXPECT_EQ(flashing.flash_countdown, 2u);
    EXPECT_EQ(log.size(), 5u);
    flashing.Show();
    // The phase resumes where it stopped: two more lit ticks complete the four, and the third one
    // turns the tint off.
    EXPECT_EQ(AppliedOverTicks(flashing, 3), "##.");
}

TEST(FrameTint, ADisabledFrameCanDropItsTint) {
    Frame frame;
    ColorShift tint;
    tint.Set(1, 2, 3);
    frame.SetColorShift(tint);
    // By default a disabled frame keeps its tint. The flag below changes that from the next update
    // on, and the tint itself is kept, so enabling the frame brings it back.
    frame.SetEnabled(false);
    EXPECT_EQ(AppliedOverTicks(frame, 1), "#");
    frame.SetTintWhenDisabled(0);
    EXPECT_EQ(AppliedOverTicks(frame, 1), ".");
    frame.Enable();
    EXPECT_EQ(AppliedOverTicks(frame, 1), "#");
}

TEST(FrameTint, LimitFlashCountdownOnlyLowers) {
    Frame frame;
    frame.flash_countdown = 10;
    // Acts as an upper bound: 10 is cut to 4, and the later limit of 6 leaves the 4 alone.
    frame.LimitFlashCountdown(4);
    EXPECT_EQ(frame.flash_countdown, 4u);
    frame.LimitFlashCountdown(6);
    EXPECT_EQ(frame.flash_countdown, 4u);
}

// --- Icon buttons ---

class IconButtonDraw : public GuiRenderTest {};

TEST_F(IconButtonDraw, TheIconIsPlacedByItsOwnAlignmentAndLiesAboveTheButtonPicture) {
    IconButton button;
    button.SetPosition(10, 20);
    button.SetSize(40, 30);
    const lumora::Picture* face = MakePicture(40, 30);
    // The same picture for all four states, so the result does not depend on which state the
    // button draws.
    button.SetPictures(face, face, face, face);
    button.SetIcon(MakePicture(10, 8));
    button.icon_alignment = Alignment::AlignRight | Alignment::AlignCenterY;
    button.Draw(&render_);
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 2u);
    // The icon is placed within the button's area: x = 10 + 40 - 10 = 40 and y = 20 + (30 - 8) / 2
    // = 31.
    EXPECT_EQ(PlacedOf(items[0]), (Placed{40, 31, 10, 8}));
    EXPECT_EQ(PlacedOf(items[1]), (Placed{10, 20, 40, 30}));
    // The icon comes first in the item list, so its place above the face rests on the larger key
    // and not on the list order.
    EXPECT_GT(items[0].key, items[1].key);
}

TEST_F(IconButtonDraw, WithoutIconOnlyTheButtonPictureIsDrawn) {
    IconButton button;
    button.SetSize(40, 30);
    const lumora::Picture* face = MakePicture(40, 30);
    button.SetPictures(face, face, face, face);
    // A null icon is valid input: it resets the stored width and adds no item.
    button.SetIcon(nullptr);
    EXPECT_EQ(button.icon_width, 0);
    button.Draw(&render_);
    EXPECT_EQ(Items().size(), 1u);
}

// --- Focused frames ---

TEST(FocusedFrameTest, ShowsTheFocusedPictureWhileFocusedOrRememberedWhileDisabled) {
    // These pictures are only compared by address and never drawn, so they need no content.
    lumora::Picture normal, focused;
    Widget root;
    root.SetFocusable(true);
    FocusedFrame frame, other;
    root.AddChild(&frame);
    root.AddChild(&other);
    frame.SetPictures(&normal, &focused);
    EXPECT_EQ(frame.Picture(), &normal);
    frame.SetFocus();
    EXPECT_EQ(frame.Picture(), &focused);
    // While the frame is disabled, being the child its parent remembers is enough for the focused
    // picture, even after the focus itself has gone.
    frame.SetEnabled(false);
    root.KillFocus();  // the frame stays the remembered child
    EXPECT_FALSE(frame.IsFocused());
    EXPECT_EQ(frame.Picture(), &focused);
    frame.focus_when_selected = 0;
    // The flag is a plain field, so the picture changes only once UpdatePicture is called.
    frame.UpdatePicture();
    EXPECT_EQ(frame.Picture(), &normal);
}

TEST(FocusedFrameTest, ATapFocusesTheFrameWithoutTakingTheEvent) {
    Widget root;
    root.SetFocusable(true);
    FocusedFrame frame;
    frame.SetSize(10, 10);
    root.AddChild(&frame);
    lumora::InputEvent tap = Event(lumora::PenDown, 5, 5);
    root.HandleEvent(tap);
    EXPECT_TRUE(frame.IsFocused());
    // Left unhandled, the tap can still serve other widgets after it has moved the focus.
    EXPECT_EQ(tap.handled, 0u);
}

// --- Viewports ---

// Records the renderer's visible area while it draws.
class ClipProbe : public Widget {
public:
    void Draw(lumora::Render2D* render) override {
        // Stores a copy on each draw, so the size of the list also tells how often the probe was
        // drawn.
        seen.push_back(render->clip_rect);
        Widget::Draw(render);
    }
    std::vector<lumora::Rect> seen;
};

bool SameRect(const lumora::Rect& a, const lumora::Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

class ViewportDraw : public GuiRenderTest {};

TEST_F(ViewportDraw, ChildrenAreClippedToTheViewportAndNestedViewportsToBoth) {
    ViewportFrame outer, inner;
    ClipProbe in_outer, in_inner;
    outer.SetPosition(10, 10);
    outer.SetSize(100, 50);
    inner.SetPosition(80, 30);  // reaches beyond the outer one
    inner.SetSize(40, 40);
    outer.AddChild(&in_outer);
    outer.AddChild(&inner);
    inner.AddChild(&in_inner);
    render_.SetViewport(0, 0, 320, 240);
    // This line belongs to the wider area, so it has to be flushed before the clip narrows;
    // otherwise it would be drawn with the viewport's clip.
    render_.DrawLine(0, 0, 5, 5, 0xFFF, 0);
    outer.Draw(&render_);
    EXPECT_EQ(render_.item_count, 0);  // flushed before narrowing
    ASSERT_EQ(in_outer.seen.size(), 1u);
    EXPECT_TRUE(SameRect(in_outer.seen[0], lumora::Rect{10, 10, 110, 60}));
    ASSERT_EQ(in_inner.seen.size(), 1u);
    // The inner viewport starts at (10 + 80, 10 + 30) = (90, 40) and would reach (130, 80), but
    // the outer one cuts it at (110, 60).
    EXPECT_TRUE(SameRect(in_inner.seen[0], lumora::Rect{90, 40, 110, 60}));
    EXPECT_TRUE(SameRect(render_.clip_rect, lumora::Rect{0, 0, 320, 240}));
}

TEST_F(ViewportDraw, TheRestoredAreaIsTheOneThatWasSetNotItsClippedForm) {
    ViewportFrame view;
    view.SetSize(10, 10);
    // This area starts left of the screen, so restoring from the clip rectangle would lose the -20
    // and the full width. The viewport has to save the values that were set.
    render_.SetViewport(-20, 0, 400, 100);
    view.Draw(&render_);
    EXPECT_EQ(render_.viewport_x, -20);
    EXPECT_EQ(render_.viewport_w, 400);
}

TEST_F(ViewportDraw, AViewportOutsideTheVisibleAreaShowsNothing) {
    ViewportFrame view;
    ClipProbe child;
    view.AddChild(&child);
    view.SetPosition(200, 200);
    view.SetSize(10, 10);
    render_.SetViewport(0, 0, 100, 100);
    view.Draw(&render_);
    // The children are still drawn when nothing of them can be seen; only the clip is empty, given
    // as all zeros and not as an inverted rectangle.
    ASSERT_EQ(child.seen.size(), 1u);
    EXPECT_TRUE(SameRect(child.seen[0], lumora::Rect{0, 0, 0, 0}));
}

TEST(ClippedFrameTest, TheBackgroundAlwaysCoversTheClippedFrame) {
    ClippedFrame clipped;
    ASSERT_EQ(clipped.Children().size(), 1u);
    // The background is a member that is added as a child on construction, so it comes before
    // children added later.
    EXPECT_EQ(clipped.Children()[0], &clipped.background);
    clipped.SetPosition(30, 40);
    clipped.SetSize(120, 80);
    EXPECT_EQ(clipped.background.width, 120);
    EXPECT_EQ(clipped.background.height, 80);
    // Width and height can also be set one by one, and each of these setters has to pass its value
    // on to the background.
    clipped.SetWidth(60);
    clipped.SetHeight(70);
    EXPECT_EQ(clipped.background.width, 60);
    EXPECT_EQ(clipped.background.height, 70);
    // The background keeps position 0 relative to its parent; only its screen position follows the
    // frame to 30.
    EXPECT_EQ(clipped.background.x, 0);
    EXPECT_EQ(clipped.background.screen_x, 30);
    EXPECT_TRUE(clipped.IsFocusable());
}

}  // namespace
}  // namespace game_test
