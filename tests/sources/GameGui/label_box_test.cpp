// LabelBox and TimeBox: ellipsis fitting, alignment, sliding texts, the drawing scope, and the clock text
// from the injected local time.
#include "sources/GameGui/LabelBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/image.h"
#include "host/testing.h"
#include "sources/GameGui/TextButton.h"
#include "sources/GameGui/TimeBox.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// Reads shown_text, the string the label last fitted for drawing, and not text, the full string it
// was given. The two differ once the ellipsis has cut something, and also between a SetText and
// the next Draw.
std::u16string Shown(const LabelBox& label) {
    return std::u16string(label.shown_text.c_str(), label.shown_text.length());
}

// The test font advances 6 pixels per letter, 5 of them the glyph, so n letters take 6n - 1
// pixels: two take 11, six take 35, eight take 47. The widths and positions expected below rest on
// this. Unless a test resizes it, the label covers x 10 to 70 and y 20 to 40.
class LabelTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        font_.render = &render_;
        label_.SetFont(&font_);
        label_.SetPosition(10, 20);
        label_.SetSize(60, 20);
    }

    // Top-left corners of the glyphs of the last draw.
    std::vector<std::pair<i16, i16>> GlyphCorners() const {
        std::vector<std::pair<i16, i16>> corners;
        // The first two values of item_corners are the x and y of the top-left corner. The tests
        // take entry 0 as the first letter of the text.
        for (const lumora::DrawItem& item : Items())
            corners.emplace_back(item.item_corners[0], item.item_corners[1]);
        return corners;
    }

    lumora::Font font_;
    LabelBox label_;
};

// --- Ellipsis ---

struct EllipsisCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::u16string text;
    i16 width;
    i16 margin_left, margin_right;
    std::u16string shown;
};

class LabelEllipsis : public LabelTest, public testing::WithParamInterface<EllipsisCase> {};

TEST_P(LabelEllipsis, CutsOnlyWhatDoesNotFit) {
    const EllipsisCase& c = GetParam();
    label_.SetMode(LabelMode::Ellipsis);
    label_.SetText(c.text.c_str());
    label_.SetWidth(c.width);
    label_.SetMargins(c.margin_left, 0, c.margin_right, 0);
    // The fitting happens in Draw, so mode, text, width and margins must all be set before it;
    // until then shown_text is out of date.
    label_.Draw(&render_);
    EXPECT_EQ(Shown(label_), c.shown);
    // Each shown character makes one draw item, dots included: "AB..." gives five, an empty text
    // none.
    EXPECT_EQ(Items().size(), c.shown.size());
}

// The dots count as ordinary letters. At width 34 "ABC..." would need 35 pixels, so only "AB..."
// (29) fits; at 40 "ABC..." fits but "ABCD..." (41) does not. Margins 2 and 3 turn a width of 39
// into the same 34. At 20 even "A..." (23) is too wide, and the bare dots (17) remain.
INSTANTIATE_TEST_SUITE_P(Cases, LabelEllipsis,
                         testing::Values(EllipsisCase{"fits_exactly", u"ABCDEF", 35, 0, 0, u"ABCDEF"},
                                         EllipsisCase{"one_pixel_short", u"ABCDEF", 34, 0, 0, u"AB..."},
                                         EllipsisCase{"long_text", u"ABCDEFGH", 40, 0, 0, u"ABC..."},
                                         EllipsisCase{"margins_take_room", u"ABCDEF", 39, 2, 3, u"AB..."},
                                         EllipsisCase{"no_room_for_a_letter", u"ABCDEF", 20, 0, 0, u"..."},
                                         EllipsisCase{"empty", u"", 10, 0, 0, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shows that fitting is lazy. SetText only marks the label, so shown_text keeps the old string
// until the next Draw, and a direct write to text is not noticed at all. Code that changes the
// text must therefore go through SetText.
TEST_F(LabelTest, TheTextIsFittedAgainOnlyAtTheFirstDrawAfterAChange) {
    label_.SetMode(LabelMode::Ellipsis);
    label_.SetText(u"ABCDEFGH");
    label_.SetWidth(40);
    label_.Draw(&render_);
    EXPECT_EQ(Shown(label_), u"ABC...");
    label_.text = u"XY";  // written behind the label's back: not fitted again
    label_.Draw(&render_);
    EXPECT_EQ(Shown(label_), u"ABC...");
    label_.SetText(u"XY");
    EXPECT_EQ(Shown(label_), u"ABC...");
    label_.Draw(&render_);
    EXPECT_EQ(Shown(label_), u"XY");
}

// --- Placement ---

struct PlacementCase {
    const char* name;
    lumora::u16 align;
    // The glyph's top lies one pixel below the top of the text box, hence y 21 for a text at the
    // top of a label standing at 20.
    i16 x, y;  // the first glyph's top-left corner; the label stands at (10, 20), 60 x 20
};

class LabelPlacement : public LabelTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(LabelPlacement, PlacesTheTextByItsAlignment) {
    label_.SetText(u"AB");  // 11 x 8
    label_.SetAlignment(GetParam().align);
    label_.Draw(&render_);
    auto corners = GlyphCorners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0], std::make_pair(GetParam().x, GetParam().y));
    // The second letter stands one advance of 6 pixels after the first, whatever the alignment.
    EXPECT_EQ(corners[1].first, GetParam().x + 6);
}

// Centred: x is 10 + (60 - 11) / 2 = 34 with the half pixel dropped, y is 20 + (20 - 8) / 2 + 1 =
// 27. Right and bottom: x is 10 + 60 - 11 = 59, y is 20 + 20 - 8 + 1 = 33.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPlacement,
    testing::Values(PlacementCase{"top_left", Alignment::kTopLeft, 10, 21},
                    PlacementCase{"centred", Alignment::kCentered, 34, 27},
                    PlacementCase{"right_bottom", Alignment::AlignRight | Alignment::AlignBottom, 59, 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, MarginsMoveTheText) {
    label_.SetText(u"AB");
    label_.SetMargins(4, 3, 0, 0);
    label_.Draw(&render_);
    EXPECT_EQ(GlyphCorners()[0], std::make_pair(i16{14}, i16{24}));
}

// Font and render are shared with other widgets, so whatever Draw sets on them has to be put back.
// The test gives the font an unusual colour and depth and the render a narrow viewport, then
// checks both the drawn items and the restored values.
TEST_F(LabelTest, DrawsWithItsOwnStyleAlphaAndClipAndPutsTheOldOnesBack) {
    font_.color = 0x0F0;
    font_.depth = 77;
    label_.alpha = 128;
    label_.SetText(u"ABC");
    // The right edge at 30 cuts through the label, which reaches to 70, but not through the text:
    // three letters from x 10 end at 27, so all three items are still expected.
    render_.SetViewport(0, 0, 30, 240);
    ClearItems();
    label_.Draw(&render_);
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].key, 0);  // text widgets draw from depth 0, later glyphs above earlier ones
    EXPECT_EQ(items[2].key, 2);
    // The label's 128 is scaled against the render's full 255: 129 * 255 = 32895, and shifted down
    // by 8 that is 128.
    EXPECT_EQ(items[0].item_alpha, (129 * 255) >> 8);
    EXPECT_EQ(items[0].item_mask, 0xFFFF);  // white: the style was reset
    EXPECT_EQ(font_.color, 0x0F0u);
    EXPECT_EQ(font_.depth, 77);
    EXPECT_EQ(render_.GetAlpha(), 255u);
    EXPECT_EQ(render_.clip_rect.x1, 30);
}

TEST_F(LabelTest, NothingIsDrawnOutsideTheVisibleAreaOrWithoutFontOrText) {
    label_.SetText(u"AB");
    render_.SetViewport(200, 0, 100, 100);
    label_.Draw(&render_);
    EXPECT_TRUE(Items().empty());
    // The label is back in view here, so the missing font alone has to stop the second draw.
    render_.SetViewport(0, 0, 320, 240);
    label_.SetFont(nullptr);
    label_.Draw(&render_);
    EXPECT_TRUE(Items().empty());
}

// --- Sliding ---

class LabelScroll : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        label_.SetMode(LabelMode::Scroll);
        label_.SetWidth(30);
        label_.SetText(u"ABCDEFGH");  // 47 wide: 17 too wide
        // The overflow is worked out in Draw, so without this first draw the updates would have
        // nothing to slide.
        label_.Draw(&render_);
    }
    // offset is 16.16 fixed point; the shift leaves whole pixels, negative when the text has moved
    // left.
    i32 OffsetPixels() const { return label_.offset >> 16; }
};

// Follows one sweep update by update: 1 step to the right, 31 of rest, 1 back to zero, 17 to
// offset -17, and 1 more to -18, where the direction turns and a new rest begins. The turn comes
// only once the end is passed, so the offset goes one pixel beyond the overflow of 17.
TEST_F(LabelScroll, RestsAtEachEndAndSlidesOnePixelPerStep) {
    EXPECT_EQ(label_.overflow, 17 << 16);
    label_.Update();  // one pixel right, then it turns
    EXPECT_EQ(OffsetPixels(), 1);
    EXPECT_LT(label_.speed, 0);
    for (int step = 0; step < 31; ++step)
        label_.Update();
    // 30 steps of 2184 make 65520, just short of the 65536 that stand for one second, so the rest
    // needs a 31st step.
    EXPECT_EQ(OffsetPixels(), 1);  // a second of rest takes 31 steps of 2184
    label_.Update();
    EXPECT_EQ(OffsetPixels(), 0);
    for (int step = 0; step < 17; ++step)
        label_.Update();
    EXPECT_EQ(OffsetPixels(), -17);
    EXPECT_LT(label_.speed, 0);
    label_.Update();
    EXPECT_EQ(OffsetPixels(), -18);  // the end has passed the right edge: it turns
    EXPECT_GT(label_.speed, 0);
    EXPECT_EQ(label_.pause_left, lumora::kFixedOne);
}

TEST_F(LabelScroll, TheTextIsDrawnAtTheSlideIgnoringHorizontalAlignment) {
    label_.SetAlignment(Alignment::AlignRight);
    // 1 update to the right, 31 of rest and 3 to the left: 1 - 3 = -2.
    for (int step = 0; step < 35; ++step)
        label_.Update();
    ASSERT_EQ(OffsetPixels(), -2);
    ClearItems();
    label_.Draw(&render_);
    EXPECT_EQ(GlyphCorners()[0].first, 10 - 2);
}

TEST_F(LabelScroll, AHiddenLabelDoesNotSlide) {
    label_.Hide();
    for (int step = 0; step < 5; ++step)
        label_.Update();
    EXPECT_EQ(label_.offset, 0);
}

TEST_F(LabelScroll, ANewTextStartsOverAtTheNextDraw) {
    // Long enough to be past the rest and moving left (1 - 8 = -7), so that both the offset and
    // the sign of the speed have something to reset.
    for (int step = 0; step < 40; ++step)
        label_.Update();
    label_.SetText(u"ABCDEFGHIJ");
    EXPECT_NE(label_.offset, 0);
    label_.Draw(&render_);
    EXPECT_EQ(label_.offset, 0);
    EXPECT_GT(label_.speed, 0);
    // Ten letters take 59 pixels, 29 more than the width of 30.
    EXPECT_EQ(label_.overflow, 29 << 16);
}

TEST_F(LabelScroll, ANarrowTextStaysAlignedAndStill) {
    label_.SetText(u"AB");
    label_.SetAlignment(Alignment::AlignRight);
    label_.Draw(&render_);
    // 11 pixels in a width of 30 leave the overflow negative, which keeps Update from sliding and
    // lets the alignment count again.
    EXPECT_LE(label_.overflow, 0);
    label_.Update();
    EXPECT_EQ(label_.offset, 0);
    ClearItems();
    label_.Draw(&render_);
    EXPECT_EQ(GlyphCorners()[0].first, 10 + 30 - 11);
}

// --- Focus ---

TEST(LabelFocus, AFocusableLabelTakesATap) {
    Widget root;
    root.SetFocusable(true);
    LabelBox label;
    label.SetSize(10, 10);
    root.AddChild(&label);
    lumora::InputEvent tap;
    tap.type = lumora::PenDown;
    tap.x = 5;
    tap.y = 5;
    label.HandleEvent(tap);
    EXPECT_EQ(tap.handled, 0u);
    label.SetFocusable(true);
    // The same event can be sent again because the first call left handled at 0.
    label.HandleEvent(tap);
    EXPECT_EQ(tap.handled, 1u);
    EXPECT_TRUE(label.IsFocused());
}

TEST(TextButtonTest, TheCaptionCoversTheButton) {
    TextButton button;
    ASSERT_EQ(button.Children().size(), 1u);
    EXPECT_EQ(button.Children()[0], &button.caption);
    EXPECT_EQ(button.caption.align, Alignment::kCentered);
    button.SetPosition(5, 6);
    button.SetSize(40, 12);
    // Only the width changes here, so the caption must follow it and still keep the height of 12
    // from SetSize.
    button.SetWidth(44);
    EXPECT_EQ(button.caption.width, 44);
    EXPECT_EQ(button.caption.height, 12);
    EXPECT_EQ(button.caption.screen_x, 5);
}

// --- Clock ---

struct ClockCase {
    const char* name;
    lumora::u16 hour, minute;
    bool use_24_hours;
    std::u16string text;
};

class TimeBoxText : public testing::TestWithParam<ClockCase> {
protected:
    // The injected time lives outside the fixture and would otherwise carry over into later tests.
    void TearDown() override { host::test::ClearLocalTime(); }
};

TEST_P(TimeBoxText, ShowsTheInjectedLocalTime) {
    host::test::SetLocalTime(host::LocalTime{2026, 3, 1, GetParam().hour, GetParam().minute, 41});
    TimeBox clock;
    clock.use_24_hours = GetParam().use_24_hours ? 1 : 0;
    clock.Update();
    EXPECT_EQ(std::u16string(clock.text.c_str()), GetParam().text);
}

// Minutes are padded to two digits, hours are not. In 12-hour form hour 0 reads 12 AM, hour 12
// stays 12 but turns to PM, and 13 becomes 1.
INSTANTIATE_TEST_SUITE_P(Cases, TimeBoxText,
                         testing::Values(ClockCase{"midnight_24", 0, 0, true, u"0:00"},
                                         ClockCase{"midnight_12", 0, 0, false, u"12:00 AM"},
                                         ClockCase{"noon_24", 12, 0, true, u"12:00"},
                                         ClockCase{"noon_12", 12, 30, false, u"12:30 PM"},
                                         ClockCase{"morning_24", 9, 5, true, u"9:05"},
                                         ClockCase{"morning_12", 11, 59, false, u"11:59 AM"},
                                         ClockCase{"evening_24", 23, 59, true, u"23:59"},
                                         ClockCase{"afternoon_12", 13, 7, false, u"1:07 PM"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock is read on updates 1, 31 and 61. The time changes right after the first reading, so
// updates 2 to 30 must still show 8:15 and the 31st shows 8:16.
TEST(TimeBoxTest, LooksAtTheClockOnceASecondAndChangesTheTextOnlyWhenTheMinuteDid) {
    host::test::SetLocalTime(host::LocalTime{2026, 3, 1, 8, 15, 0});
    TimeBox clock;
    clock.Update();
    EXPECT_EQ(std::u16string(clock.text.c_str()), u"8:15");
    host::test::SetLocalTime(host::LocalTime{2026, 3, 1, 8, 16, 0});
    for (int step = 2; step <= 30; ++step) {
        clock.Update();
        ASSERT_EQ(std::u16string(clock.text.c_str()), u"8:15") << "step " << step;
    }
    clock.Update();
    EXPECT_EQ(std::u16string(clock.text.c_str()), u"8:16");

    // Cleared by hand so that a rewritten text would show. The 30 updates that follow include the
    // 61st, which reads the clock again and finds only the seconds changed.
    clock.dirty = 0;
    host::test::SetLocalTime(host::LocalTime{2026, 3, 1, 8, 16, 59});
    for (int step = 0; step < 30; ++step)
        clock.Update();
    EXPECT_EQ(clock.dirty, 0u);  // same hour and minute: the text was left alone
    host::test::ClearLocalTime();
}

}  // namespace
}  // namespace game_test
