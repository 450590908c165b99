// EditBox: length and character limits, the editing keys, masking with the pending multi-tap letter in
// clear, the sideways scroll that keeps the caret in view, and the caret as drawn.
#include "sources/GameGui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MultiTapInput.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// A box of the monospace font at (10, 20), 30 x 12, in a focusable screen that logs the commands reaching
// it. Every letter is 5 wide with a spacing of 1; "*" is only 3 wide.
class EditBoxTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        // The metrics table begins at the blank, character 32. A right edge of 2 makes the star 3
        // pixels wide, so masked and plain text can be told apart by their width.
        font_.glyph_metrics[u'*' - 32].right = 2;
        font_.render = &render_;
        mapper_.commit_ms = 1000;
        screen_.SetFocusable(true);
        screen_.AddChild(&box_);
        box_.id = 4;
        box_.SetPosition(10, 20);
        box_.SetSize(30, 12);
        box_.font = &font_;
        log_.clear();
    }
    // The box is a member declared after the screen and is destroyed before it, so it is taken out
    // of the screen while both still exist.
    void TearDown() override {
        screen_.RemoveAllChildren();
        GuiRenderTest::TearDown();
    }

    // The event goes straight to the box and not through the screen. Only the latest result is
    // kept, so after Type it speaks for the last character.
    void Send(lumora::InputEvent event) {
        box_.HandleEvent(event);
        last_handled_ = event.handled != 0;
    }
    void Type(const std::u16string& chars) {
        for (char16_t c : chars)
            Send(Event(lumora::Char, static_cast<i16>(c)));
    }
    void UseMultiTap() {
        box_.SetKbdMapper(&mapper_);
        box_.SetMultiTap(true);
    }
    std::u16string Text() const { return std::u16string(box_.text.c_str(), box_.text.length()); }

    // What the last draw showed: each glyph item's character, read back from its glyph frame.
    std::u16string Shown() const {
        std::u16string shown;
        for (const lumora::DrawItem& item : Items()) {
            // The frame's distance from the first glyph frame is the glyph's index, and the table
            // starts at character 32: index 10 is read back as 42, the star.
            if (item.kind != lumora::kItemLine)
                shown += static_cast<char16_t>(32 + (item.item_frame - &font_.glyph_frames[0][0]));
        }
        return shown;
    }
    std::vector<i16> GlyphLefts() const {
        std::vector<i16> lefts;
        for (const lumora::DrawItem& item : Items()) {
            if (item.kind != lumora::kItemLine)
                lefts.push_back(item.item_corners[0]);
        }
        return lefts;
    }
    // The x of the caret line of the last draw, or -1000 without one.
    i32 CaretLineX() const {
        for (const lumora::DrawItem& item : Items()) {
            if (item.kind == lumora::kItemLine)
                return item.item_corners[0];
        }
        return -1000;
    }
    void Draw() {
        ClearItems();
        box_.Draw(&render_);
    }

    // Font, mapper, log and screen are declared before the box. Members are destroyed in reverse
    // order, so the font and mapper the box points to outlive it.
    lumora::Font font_;
    MultiTapInput mapper_;
    Log log_;
    CommandLog screen_{&log_};
    EditBox box_;
    bool last_handled_ = false;
};

// --- Limits and editing ---

TEST_F(EditBoxTest, TypingStopsAtTheLengthLimitAndALongerTextIsCut) {
    box_.SetMaxLength(3);
    box_.SetText(u"abcdef");
    EXPECT_EQ(Text(), u"abc");
    box_.SetFocus();
    // Clearing here leaves only typing in the log. The refused "d" is handled but sends nothing,
    // while the backspace and the "x" change the text and send one 101 each.
    log_.clear();
    Type(u"d");
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Text(), u"abc");
    EXPECT_TRUE(log_.empty());
    Type(u"\b");
    Type(u"x");
    EXPECT_EQ(Text(), u"abx");
    EXPECT_EQ(log_, (Log{"screen:cmd 4 101", "screen:cmd 4 101"}));
}

TEST_F(EditBoxTest, SetTextNeedsAFontAndLeavesTheCaretForTheNextDraw) {
    EditBox fontless;
    screen_.AddChild(&fontless);
    fontless.SetText(u"ab");
    EXPECT_TRUE(fontless.text.empty());
    EXPECT_TRUE(log_.empty());
    box_.SetText(u"abcd");
    box_.caret = 4;
    box_.SetText(u"ab");
    EXPECT_EQ(box_.caret, 4);
    // SetText leaves the caret at 4, past the new end, and the draw pulls it back to 2. Its x is
    // then 5 + 1 + 5 = 11, the width of two letters.
    Draw();
    EXPECT_EQ(box_.caret, 2);
    EXPECT_EQ(box_.caret_x, 11);
}

struct RefusedCase {
    const char* name;
    i32 digits_only;
    char16_t typed;
};

class EditRefusal : public EditBoxTest, public testing::WithParamInterface<RefusedCase> {};

// A refused character is still consumed, and because the text did not change no command is sent.
TEST_P(EditRefusal, IsTakenWithoutChangingTheText) {
    box_.digits_only = GetParam().digits_only;
    box_.SetText(u"12");
    log_.clear();
    box_.caret = 2;
    Type(std::u16string(1, GetParam().typed));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Text(), u"12");
    EXPECT_TRUE(log_.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditRefusal,
                         testing::Values(RefusedCase{"enter", 0, u'\r'}, RefusedCase{"line_break", 0, u'\n'},
                                         RefusedCase{"no_glyph", 0, u'\x7f'},
                                         RefusedCase{"letter_in_digits", 1, u'a'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Key 36 moves to the start, 35 to the end, and 46 deletes the character after the caret. A
// backspace at the start and a delete at the end have nothing to remove and leave the text alone.
// Fire stays unhandled, so it remains available to others.
TEST_F(EditBoxTest, EditingKeysMoveTheCaretAndDeleteAroundIt) {
    box_.SetText(u"abcd");
    box_.SetFocus();  // caret at the end
    EXPECT_EQ(box_.caret, 4);
    Send(Key(36));
    EXPECT_EQ(box_.caret, 0);
    log_.clear();
    Type(u"\b");
    EXPECT_TRUE(log_.empty());
    Send(Key(46));
    EXPECT_EQ(Text(), u"bcd");
    Send(Key(lumora::Right));
    Send(Key(lumora::Right));
    Type(u"X");
    EXPECT_EQ(Text(), u"bcXd");
    Send(Key(35));
    EXPECT_EQ(box_.caret, 4);
    Send(Key(46));
    EXPECT_EQ(Text(), u"bcXd");
    Send(Key(lumora::Fire));
    EXPECT_FALSE(last_handled_);
}

TEST_F(EditBoxTest, MultiTapLettersAreReplacedInPlace) {
    UseMultiTap();
    box_.SetText(u"");
    box_.SetFocus();
    std::vector<std::u16string> shown;
    for (char16_t key : std::u16string(u"2223")) {
        Type(std::u16string(1, key));
        shown.push_back(Text());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"a", u"b", u"c", u"cd"}));
    // Losing the focus fixes the pending "d" and makes 103 the last command in the log.
    box_.KillFocus();
    EXPECT_EQ(mapper_.pending, 0);
    EXPECT_EQ(log_.back(), "screen:cmd 4 103");
}

// --- Masking ---

TEST_F(EditBoxTest, APasswordShowsStarsWithThePendingLetterInClearUntilItIsFixed) {
    UseMultiTap();
    box_.SetText(u"");
    box_.SetPassword();
    EXPECT_EQ(box_.mask_width, 3);
    box_.SetFocus();
    // The 2 makes a pending "a". The 3 fixes it, so it turns into a star, and leaves "d" pending
    // and readable.
    Type(u"2");
    Type(u"3");
    Draw();
    EXPECT_EQ(Shown(), u"*d");
    // "*" 3 + 1, then "d" 5: the caret stands right after the letter
    EXPECT_EQ(box_.caret_x, 9);
    EXPECT_EQ(CaretLineX(), 10 + 9);
    EXPECT_EQ(GlyphLefts(), (std::vector<i16>{10, 14}));
    // The loop stops as soon as the mapper fixes the letter. The bound keeps the test from
    // hanging, and the assertion after it reports a letter that stayed pending.
    for (i32 step = 0; step < 31 && mapper_.pending; ++step)
        mapper_.Update();
    ASSERT_EQ(mapper_.pending, 0);
    Draw();
    EXPECT_EQ(Shown(), u"**");
    // Two stars with one spacing make 3 + 1 + 3 = 7. Only the display is masked, and the text
    // still holds "ad".
    EXPECT_EQ(box_.caret_x, 7);
    EXPECT_EQ(Text(), u"ad");
}

TEST_F(EditBoxTest, APasswordWithoutPendingLetterIsAllStarsFocusedOrNot) {
    box_.SetText(u"abc");
    box_.SetPassword();
    Draw();
    EXPECT_EQ(Shown(), u"***");
    EXPECT_EQ(GlyphLefts(), (std::vector<i16>{10, 14, 18}));
    EXPECT_EQ(CaretLineX(), -1000);  // not focused
}

// --- Scrolling ---

struct ScrollStep {
    // One row of a running sequence: keys act on the caret and scroll that the previous row left
    // behind, so the order of the rows matters.
    const char* what;
    std::vector<i32> keys;  // key downs; 8 is a backspace character
    i16 scroll;
    i32 caret_screen_x;  // the box's left edge + caret_x - scroll
};

TEST_F(EditBoxTest, TheTextScrollsToKeepTheCaretInsideBothEdges) {
    box_.SetText(u"abcdefghij");  // 59 wide; the room is 30, from x 10 to 40
    box_.SetFocus();
    // Ten letters are 10 * 5 + 9 = 59 wide, so the end needs a scroll of 59 - 30 = 29. Five
    // letters from the start put the caret at 29, still inside the room; the sixth puts it at 35
    // and forces a scroll of 5. Deleting one letter at the end leaves 53, and 53 - 30 = 23.
    const std::vector<ScrollStep> steps = {
        {"end: caret on the right edge", {}, 29, 40},
        {"one left: the end stays at the right edge", {lumora::Left}, 29, 34},
        {"home: caret on the left edge", {36}, 0, 10},
        {"five right: still inside",
         {lumora::Right, lumora::Right, lumora::Right, lumora::Right, lumora::Right},
         0,
         39},
        {"six right: the caret pushes the text", {lumora::Right}, 5, 40},
        {"end again", {35}, 29, 40},
        {"a deletion at the end pulls the text right", {8}, 23, 40},
    };
    for (const ScrollStep& step : steps) {
        for (i32 key : step.keys) {
            if (key == 8)
                Type(u"\b");
            else
                Send(Key(key));
        }
        // The scroll is brought up to date while drawing, so the draw has to come before the
        // checks.
        Draw();
        EXPECT_EQ(box_.scroll, step.scroll) << step.what;
        EXPECT_EQ(10 + box_.caret_x - box_.scroll, step.caret_screen_x) << step.what;
    }
    // The caret inside the room is drawn where it stands.
    Send(Key(lumora::Left));
    Draw();
    // Eight letters lie left of the caret, 8 * 5 + 7 = 47 wide.
    EXPECT_EQ(CaretLineX(), 10 + 47 - 23);
}

TEST_F(EditBoxTest, ATextThatFitsIsNeverShiftedAndAnUnfocusedBoxKeepsItsScroll) {
    box_.SetText(u"abc");
    box_.SetFocus();
    // A leftover scroll of 12 is planted. "abc" is 17 wide and fits the room of 30, so the draw
    // takes the scroll back to 0.
    box_.scroll = 12;
    box_.dirty = 1;
    Draw();
    EXPECT_EQ(box_.scroll, 0);
    box_.SetText(u"abcdefghij");
    box_.CaretEnd();
    Draw();
    EXPECT_EQ(box_.scroll, 29);
    box_.KillFocus();
    Draw();
    // Without focus the text is drawn from its beginning at x 10, while the stored scroll of 29 is
    // left untouched.
    EXPECT_EQ(GlyphLefts().front(), 10);
    EXPECT_EQ(box_.scroll, 29);
}

// --- Drawing ---

TEST_F(EditBoxTest, AnEmptyBoxDrawsOnlyTheCaretAndNothingIsDrawnOutsideTheVisibleArea) {
    box_.SetMargins(3, 2, 0);
    box_.SetText(u"");
    box_.SetFocus();
    Draw();
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    // half a spacing left of the text start; from the baseline 20 + 2 + 8 up through the line height
    const i16* c = items[0].item_corners;
    EXPECT_EQ(std::vector<i16>(c, c + 4), (std::vector<i16>{12, 31, 12, 23}));
    box_.SetText(u"ab");
    // The box spans x 10 to 40 and the visible area now starts at 100, so neither the text nor the
    // caret gives an item.
    render_.SetViewport(100, 0, 100, 100);
    Draw();
    EXPECT_TRUE(Items().empty());
}

// The box draws with its own settings on a shared font and renderer. Values planted in the font
// must survive the draw, and the renderer's alpha and clip must return to the full 255 and 320.
TEST_F(EditBoxTest, DrawsInItsOwnStyleAndPutsTheFontAndRendererBack) {
    font_.color = 0x0F0;
    font_.depth = 55;
    box_.alpha = 128;
    box_.SetText(u"ab");
    Draw();
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(PlacedOf(items[0]), (Placed{10, 21, 5, 8}));
    EXPECT_EQ(items[0].item_alpha, (129 * 255) >> 8);
    EXPECT_EQ(items[0].item_mask, 0xFFFF);
    EXPECT_EQ(font_.color, 0x0F0u);
    EXPECT_EQ(font_.depth, 55);
    EXPECT_EQ(render_.GetAlpha(), 255u);
    EXPECT_EQ(render_.clip_rect.x1, 320);
}

}  // namespace
}  // namespace game_test
