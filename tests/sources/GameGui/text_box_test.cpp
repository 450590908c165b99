// TextLayout and TextBox: the word wrap, the caret, editing within the line and length limits, multi-tap
// letters edited in place, focus and blink, and the lines, alignment and caret as drawn.
#include "sources/GameGui/TextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextLayout.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"
#include "tests/sources/GameGui/text_box_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

using TextBoxTest = LinedBoxTest<TextBox>;

// --- The wrap ---

class TextWrap : public TextBoxTest, public testing::WithParamInterface<WrapCase> {};

// The lines joined give the text back: a break stays at the end of its line and the space at a
// wrap is kept. A character fits only while the line stays narrower than the width, so "abc" at 18
// becomes "ab" and "c", 3 x 6 not being below 18. A break adds nothing to its line's width.
TEST_P(TextWrap, BreaksIntoLinesThatKeepEveryCharacter) {
    CheckWrap(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextWrap, testing::ValuesIn(SharedWrapCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The margins go in as left, top, right, bottom, so 30 - 4 - 6 leaves 20. The limit cuts the text
// to six characters, and "ab " and "cde" are then 18 wide each.
TEST_F(TextBoxTest, MarginsNarrowTheWrapAndTheTextIsCutToItsLimit) {
    box_.SetWidth(30);
    box_.SetMargins(4, 0, 6, 0);  // room 20
    box_.SetMaxLength(6);
    box_.SetText(u"ab cdefgh");
    EXPECT_EQ(Text(), u"ab cde");
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab ", u"cde"}));
}

// Whoever resizes the box has to call Reflow, or the old lines stay: "ab cd" is 30 wide, one line
// at 100 and two at 20. Reflow sends no command, as the text itself is the same.
TEST_F(TextBoxTest, ReflowLaysOutAgainAfterAWidthChangeWithoutChanged) {
    box_.SetText(u"ab cd");
    log_.clear();
    box_.SetWidth(20);
    EXPECT_EQ(Lines(box_).size(), 1u);  // the width alone does not re-wrap
    box_.Reflow();
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab ", u"cd"}));
    EXPECT_TRUE(log_.empty());
}

// A log entry gives the sender's id and the command, here box 7 and Changed (101). Without a font
// SetText keeps no text and sends nothing, so a font set afterwards finds nothing to lay out and
// the text must be set again.
TEST_F(TextBoxTest, SetTextSendsChangedAndNeedsAFont) {
    box_.SetText(u"ab");
    EXPECT_EQ(log_, (Log{"screen:cmd 7 101"}));
    TextBox fontless;
    screen_.AddChild(&fontless);
    fontless.SetText(u"ab");
    EXPECT_TRUE(fontless.text.empty());
    EXPECT_TRUE(fontless.lines.empty());
    fontless.SetFont(&font_);
    EXPECT_TRUE(fontless.lines.empty());
    EXPECT_EQ(log_.size(), 1u);
    // Null empties the text but sends no Changed; the log still holds just the entry from the
    // first SetText.
    box_.SetText(nullptr);
    EXPECT_TRUE(box_.text.empty());
    EXPECT_EQ(log_.size(), 1u);
}

// The height is lines times spacing plus one margin: the top one (2 x 10 + 3), the bottom one
// under AlignBottom (2 x 10 + 5), and none when centred.
TEST_F(TextBoxTest, TextHeightCountsLinesAndTheMarginOfTheAlignment) {
    box_.SetMargins(1, 3, 2, 5);
    EXPECT_EQ(box_.TextHeight(), 3);
    box_.SetText(u"a\nb");
    EXPECT_EQ(box_.TextHeight(), 23);
    box_.SetAlignment(Alignment::AlignBottom);
    EXPECT_EQ(box_.TextHeight(), 25);
    box_.SetAlignment(Alignment::AlignCenterY);
    EXPECT_EQ(box_.TextHeight(), 20);
    // This adds the font's own spacing of 10 to each line, so two lines take 2 x 20. LineHeight
    // stays at the 8 of the glyphs.
    box_.AddFontLineSpacing();
    EXPECT_EQ(box_.TextHeight(), 40);
    EXPECT_EQ(box_.LineHeight(), 8);
}

// --- The caret ---

class TextCaret : public TextBoxTest, public testing::WithParamInterface<CaretCase> {};

// A column counts visible characters and not the break, so the last place on "ab\n" is column 2.
// Left from (1, 0) lands there and Right leads back, one key press per break. Keys 36 and 35 go to
// the ends of the whole text, not of the line.
TEST_P(TextCaret, MovesOverVisibleCharactersAcrossLines) {
    CheckCaret(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, TextCaret, testing::ValuesIn(SharedCaretCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// SetText only pulls the caret back as far as the new lines demand. (1, 3) has no second line in
// "xy" and becomes (0, 2); an empty text has no line at all, and the caret rests at (0, 0).
TEST_F(TextBoxTest, SetTextKeepsTheCaretOnTheNewLines) {
    box_.SetText(u"abc\ndef");
    box_.caret_line = 1;
    box_.caret_col = 3;
    box_.SetText(u"xy");
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
    box_.SetText(u"");
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
}

// --- Editing ---

TEST_F(TextBoxTest, TypedCharactersGoInAtTheCaretAndSendChanged) {
    // Editable leaves the caret behind "c", so one Left puts it at (0, 1), between the letters.
    // The insertion moves it on to (0, 2), still before "c".
    Editable(u"ac");
    Send(Key(lumora::Left));
    Type(u"b");
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
    EXPECT_EQ(log_, (Log{"screen:cmd 7 101"}));
    // The caret goes to the end first; a break typed at (0, 2) would split the line in front of
    // "c".
    Send(Key(35));
    Type(u"\r");  // Enter becomes a line break; the caret goes onto the new line
    EXPECT_EQ(Text(), u"abc\n");
    EXPECT_EQ(Caret(), std::make_pair(1, 0));
    Type(u"d");
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"abc\n", u"d"}));
}

// An empty text has no line, so this insertion starts from a caret at (0, 0) that stands on no
// existing line.
TEST_F(TextBoxTest, AnEmptyBoxTakesItsFirstCharacter) {
    Editable(u"");
    Type(u"x");
    EXPECT_EQ(Text(), u"x");
    EXPECT_EQ(Caret(), std::make_pair(0, 1));
}

struct RefusalCase {
    const char* name;
    std::u16string text;
    i16 width;
    // 0 refuses typed input altogether; a larger number also limits the breaks and the filling of
    // the last line.
    i16 max_lines;
    // -1 in the cases that do not test the length.
    i32 max_length;
    i32 digits_only;
    char16_t typed;
};

class TextRefusal : public TextBoxTest, public testing::WithParamInterface<RefusalCase> {};

// The width and limits are set before Editable, whose SetText lays the text out under them.
// Editable also clears the log, so an empty log at the end speaks for the typed character alone. A
// refused character still counts as handled and does not travel on to the screen.
TEST_P(TextRefusal, LeavesTheTextAndSendsNothing) {
    const RefusalCase& c = GetParam();
    box_.SetWidth(c.width);
    box_.max_length = c.max_length;
    box_.digits_only = c.digits_only;
    Editable(c.text.c_str(), c.max_lines);
    Type(std::u16string(1, c.typed));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Text(), c.text);
    EXPECT_TRUE(log_.empty());
}

// Each case is meant to fail on one rule, with the other values left roomy: "abc" has three lines
// to grow into but a length limit of 3, and "a\nb" has width to spare but already fills its two
// lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRefusal,
    testing::Values(RefusalCase{"no_typed_input_by_default", u"ab", 100, 0, -1, 0, u'c'},
                    RefusalCase{"break_in_a_single_line", u"ab", 100, 1, -1, 0, u'\n'},
                    RefusalCase{"break_into_an_empty_single_line", u"", 100, 1, -1, 0, u'\r'},
                    RefusalCase{"break_at_the_line_limit", u"a\nb", 100, 2, -1, 0, u'\n'},
                    // "abcd" is 23 wide: 23 + 1 + 6 reaches the width of 30
                    RefusalCase{"full_last_line_at_the_limit", u"abcd", 30, 1, -1, 0, u'e'},
                    RefusalCase{"length_limit", u"abc", 100, 3, 3, 0, u'd'},
                    RefusalCase{"letter_in_a_digits_box", u"12", 100, 1, -1, 1, u'a'},
                    RefusalCase{"character_without_glyph", u"ab", 100, 3, -1, 0, u'\x7f'}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the full last line above, one character shorter: 17 + 1 + 6 is 24, below 30,
// so the single line takes the letter. With "abcd" in it, the next one would be refused.
TEST_F(TextBoxTest, ALastLineWithRoomStillTakesCharacters) {
    box_.SetWidth(30);
    Editable(u"abc", 1);  // 17 + 1 + 6 < 30
    Type(u"d");
    EXPECT_EQ(Text(), u"abcd");
}

// From (1, 1) the first Backspace takes "c". The caret is then at (1, 0), so the second takes the
// break, and the caret stays at the joint, (0, 2) in "abd". Removing the last character leaves no
// lines, not one empty line.
TEST_F(TextBoxTest, BackspaceRemovesTheCharacterBeforeTheCaretAndLeavesTheCaretThere) {
    Editable(u"ab\ncd");
    box_.caret_line = 1;
    box_.caret_col = 1;
    Type(u"\b");
    EXPECT_EQ(Text(), u"ab\nd");
    EXPECT_EQ(Caret(), std::make_pair(1, 0));
    Type(u"\b");  // the line break goes: the lines join
    EXPECT_EQ(Text(), u"abd");
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
    EXPECT_EQ(log_, (Log{"screen:cmd 7 101", "screen:cmd 7 101"}));
    Send(Key(35));
    Type(u"\b\b\b");
    EXPECT_TRUE(box_.text.empty());
    EXPECT_TRUE(box_.lines.empty());
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
}

// SetWidth alone leaves the single line as it was; the Backspace lays the text out at 20 although
// there is nothing to remove. No Changed goes out, because the text is the same.
TEST_F(TextBoxTest, BackspaceAtTheStartChangesNothingButLaysOutAgain) {
    Editable(u"ab cd");
    box_.CaretHome();
    box_.SetWidth(20);
    Type(u"\b");
    EXPECT_EQ(Text(), u"ab cd");
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab ", u"cd"}));
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    EXPECT_TRUE(log_.empty());
}

// Key 46 deletes forward, so the caret stays where it is. At the end of the text there is nothing
// after it, and the second press sends no Changed: the log keeps its one entry.
TEST_F(TextBoxTest, DeleteRemovesTheCharacterAfterTheCaret) {
    Editable(u"abc");
    box_.CaretHome();
    Send(Key(46));
    EXPECT_EQ(Text(), u"bc");
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    box_.CaretEnd();
    Send(Key(46));
    EXPECT_EQ(Text(), u"bc");
    EXPECT_EQ(log_, (Log{"screen:cmd 7 101"}));
}

// These keys stay unhandled so that whatever holds the box can use them. Left moves the caret on
// its key down, but its key up is not taken.
TEST_F(TextBoxTest, KeysTheBoxDoesNotUseStayUnhandled) {
    Editable(u"ab");
    for (i32 key : {lumora::Up, lumora::Down, lumora::Fire, lumora::LeftSoft}) {
        Send(Key(key));
        EXPECT_FALSE(last_handled_) << key;
    }
    Send(Event(lumora::KeyUp, lumora::Left));
    EXPECT_FALSE(last_handled_);
}

// --- Multi-tap ---

class TextMultiTap : public TextBoxTest {
protected:
    // The mapper holds the pending letter while the box holds the text it is shown in. The tests
    // below end a pending letter by another key, a caret key or the loss of focus, without waiting
    // for commit_ms.
    void SetUp() override {
        TextBoxTest::SetUp();
        mapper_.commit_ms = 1000;
        box_.SetKbdMapper(&mapper_);
        box_.SetMultiTap(true);
        Editable(u"");
    }
    MultiTapInput mapper_;
};

// The pending letter is already part of the text: each further 2 swaps it in place, a to b to c,
// so the text stays one character long. The 3 belongs to another key, which fixes "c" and puts "d"
// after it.
TEST_F(TextMultiTap, RepeatedPressesReplaceTheLetterInPlaceAndAnotherKeyCommitsIt) {
    std::vector<std::u16string> shown;
    for (char16_t key : std::u16string(u"2223")) {
        Type(std::u16string(1, key));
        EXPECT_TRUE(last_handled_);
        shown.push_back(Text());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"a", u"b", u"c", u"cd"}));
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
}

// Left ends the pending letter although the text stays "a". After Right the caret is behind it
// again, and 2 starts a new letter; were the first still pending, the result would be "b" and not
// "aa".
TEST_F(TextMultiTap, ACaretKeyEndsThePendingLetterAndTheSameKeyStartsAfresh) {
    Type(u"2");
    Send(Key(lumora::Left));
    EXPECT_EQ(mapper_.pending, 0);
    Send(Key(lumora::Right));
    Type(u"2");
    EXPECT_EQ(Text(), u"aa");
}

// A key without letters is neither inserted nor taken. Mode changes the mapper's case for the next
// letter, so 2 gives "A". Key 120 is taken and reaches the screen as command 106.
TEST_F(TextMultiTap, KeysWithoutLettersAreLeftToTheMenuAndModeAndF9AreTaken) {
    Type(u"*");
    EXPECT_FALSE(last_handled_);
    EXPECT_TRUE(box_.text.empty());
    Send(Key(lumora::Mode));
    EXPECT_EQ(mapper_.case_mode, MultiTapInput::kOneUpperCase);
    Type(u"2");
    EXPECT_EQ(Text(), u"A");
    Send(Key(120));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(log_.back(), "screen:cmd 7 106");
}

// Multi-tap is still on from SetUp, but a digits-only box bypasses the mapper: two presses of 2
// give two digits and leave nothing pending.
TEST_F(TextMultiTap, DigitsOnlyBoxesTakeDigitsDirectly) {
    box_.SetDigitsOnly();
    Type(u"22");
    EXPECT_EQ(Text(), u"22");
    EXPECT_EQ(mapper_.pending, 0);
}

// --- Focus and blink ---

TEST_F(TextBoxTest, FocusPutsTheCaretAtTheEndAndLosingItEndsThePendingLetter) {
    // The tap at (12, 22) falls on the first character, yet the caret goes to the end of the text,
    // (1, 2): taking the focus decides, not the pen's place. Commands 102 and 103 report the focus
    // taken and lost.
    MultiTapInput mapper;
    mapper.commit_ms = 1000;
    box_.SetKbdMapper(&mapper);
    box_.SetMultiTap(true);
    screen_.SetFocusable(true);
    Editable(u"ab\ncd");
    box_.CaretHome();
    Send(Event(lumora::PenDown, 12, 22));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Caret(), std::make_pair(1, 2));
    EXPECT_EQ(log_, (Log{"screen:cmd 7 102"}));
    Type(u"2");
    // Losing the focus ends the pending letter but keeps it in the text, so a later press cannot
    // replace it.
    box_.KillFocus();
    EXPECT_EQ(mapper.pending, 0);
    EXPECT_EQ(Text(), u"ab\ncda");
    EXPECT_EQ(log_.back(), "screen:cmd 7 103");
}

TEST_F(TextBoxTest, TheCaretBlinksEveryHalfSecondAndAMoveShowsItAgain) {
    // 15 steps make 495 ms and 16 make 528, so the caret goes out at index 15. The timer then
    // restarts from zero and drops the 28 ms left over: it comes back at index 31, where carrying
    // them on would give index 30.
    ASSERT_EQ(box_.tick_ms, 33);
    Editable(u"ab");
    std::vector<i32> phases;
    for (i32 step = 0; step < 32; ++step) {
        box_.Update();
        phases.push_back(box_.caret_visible);
    }
    // 16 steps of 33 ms pass 500 ms
    EXPECT_EQ(phases[14], 1);
    EXPECT_EQ(phases[15], 0);
    EXPECT_EQ(phases[30], 0);
    EXPECT_EQ(phases[31], 1);
    // This step and the 15 below make 16 more, which puts the caret out again. A move must then
    // show it at once and restart the timer, so that it stays visible for a full half second.
    box_.Update();
    for (i32 step = 0; step < 15; ++step)
        box_.Update();
    EXPECT_EQ(box_.caret_visible, 0);
    box_.CaretLeft();
    EXPECT_EQ(box_.caret_visible, 1);
    EXPECT_EQ(box_.blink_timer, 0);
}

// --- Drawing ---

class TextBoxDraw : public TextBoxTest {
protected:
    // Old items are cleared first, so the checks see nothing from an earlier draw.
    void Draw() {
        ClearItems();
        box_.Draw(&render_);
    }
    // Top-left corners of the glyphs drawn by the last draw.
    std::vector<std::pair<i16, i16>> Glyphs() const {
        std::vector<std::pair<i16, i16>> corners;
        for (const lumora::DrawItem& item : Items()) {
            // The caret is the line item; leaving it out keeps the glyph list the same with or
            // without focus.
            if (item.kind != lumora::kItemLine)
                corners.emplace_back(item.item_corners[0], item.item_corners[1]);
        }
        return corners;
    }
};

struct AlignCase {
    const char* name;
    lumora::u16 align;
    std::vector<std::pair<i16, i16>> glyphs;  // box at (10, 20), 100 x 40, margins 2, 3, 4, 5
};

class TextBoxAlign : public TextBoxDraw, public testing::WithParamInterface<AlignCase> {};

// The room starts at x 12 and is 94 wide. Each line is placed by its own width: centred, "ab"
// starts at 12 + (94 - 12) / 2 = 53 and "c" at 12 + (94 - 6) / 2 = 56; to the right they start at
// 94 and 100.
TEST_P(TextBoxAlign, PlacesEachLineByTheAlignmentInsideTheMargins) {
    box_.SetMargins(2, 3, 4, 5);
    box_.SetAlignment(GetParam().align);
    box_.SetText(u"ab\nc");  // widths 12 and 6; 2 lines of 10
    Draw();
    EXPECT_EQ(Glyphs(), GetParam().glyphs);
}

// Baseline of the first line: 20 + 3 + 10 = 33 (glyph tops 26), moved by the vertical offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxAlign,
    testing::Values(AlignCase{"top_left", Alignment::kTopLeft, {{12, 26}, {18, 26}, {12, 36}}},
                    // room 94 x 32, text height 20 (no margin without AlignTop or AlignBottom)
                    AlignCase{"centred", Alignment::kCentered, {{53, 32}, {59, 32}, {56, 42}}},
                    // text height 25 with the bottom margin
                    AlignCase{"right_bottom",
                              Alignment::AlignRight | Alignment::AlignBottom,
                              {{94, 33}, {100, 33}, {100, 43}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The space gets an item and the break none, so there are 3 + 2 = 5. The box lends its style to
// the font while drawing, and the font may serve other widgets too, so colour, depth and shift
// must be back afterwards, as must the renderer's alpha and clip.
TEST_F(TextBoxDraw, GlyphsAreKeyedInReadingOrderWithTheBoxStyleAndTheRendererIsPutBack) {
    font_.color = 0x0F0;
    font_.depth = 77;
    box_.alpha = 128;
    box_.SetTint(10, 0, 0);
    box_.SetText(u"a b\ncd");
    render_.SetViewport(0, 0, 300, 200);
    Draw();
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 5u);
    for (i32 i = 0; i < 5; ++i)
        EXPECT_EQ(items[i].key, i);
    // The box's alpha of 128 enters as 129, which gives 32895 >> 8 = 128.
    EXPECT_EQ(items[0].item_alpha, (129 * 255) >> 8);
    EXPECT_EQ(items[0].item_mask, 0xFFFF);
    EXPECT_EQ(PlacedOf(items[2]), (Placed{22, 23, 5, 8}));
    EXPECT_EQ(font_.color, 0x0F0u);
    EXPECT_EQ(font_.depth, 77);
    EXPECT_TRUE(font_.color_shift.IsZero());
    EXPECT_EQ(render_.GetAlpha(), 255u);
    EXPECT_EQ(render_.clip_rect.x1, 300);
    EXPECT_EQ(box_.dirty, 0u);
}

// The box spans x 10 to 110 and the view starts at 200. A skipped draw leaves dirty set, as the
// change has not been shown yet.
TEST_F(TextBoxDraw, NothingIsDrawnOutsideTheVisibleArea) {
    box_.SetText(u"ab");
    box_.dirty = 1;
    render_.SetViewport(200, 0, 100, 100);
    Draw();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(box_.dirty, 1u);
    // The whole box is in view again, so the missing font alone stops this draw.
    render_.SetViewport(0, 0, 320, 240);
    box_.SetFont(nullptr);
    Draw();
    EXPECT_TRUE(Items().empty());
}

TEST_F(TextBoxDraw, TheCaretStandsHalfASpacingLeftOfItsCharacterWhileFocused) {
    Editable(u"ab\ncd");
    box_.caret_line = 0;
    box_.caret_col = 1;
    Draw();
    EXPECT_TRUE(CaretLines().empty());
    screen_.SetFocusable(true);
    box_.SetFocus();
    // SetFocus has moved the caret to the end of the text, so the position is set once more.
    box_.caret_line = 0;
    box_.caret_col = 1;
    Draw();
    std::vector<lumora::DrawItem> lines = CaretLines();
    ASSERT_EQ(lines.size(), 1u);
    // before "b" at x 16, baseline 30: from (15, 31) up through the line height of 8
    const i16* c = lines[0].item_corners;
    EXPECT_EQ(std::vector<i16>(c, c + 4), (std::vector<i16>{15, 31, 15, 23}));
    EXPECT_EQ(lines[0].item_color, 0x0F0u);
    // "d" ends at 10 + 2 x 6 = 22, so the caret stands at 21, and it starts one below the second
    // baseline of 40.
    box_.CaretEnd();  // after "d" on the second line
    Draw();
    ASSERT_EQ(CaretLines().size(), 1u);
    EXPECT_EQ(CaretLines()[0].item_corners[0], 21);
    EXPECT_EQ(CaretLines()[0].item_corners[1], 41);
    box_.caret_visible = 0;
    Draw();
    EXPECT_TRUE(CaretLines().empty());
}

// With no lines to measure, the caret is placed as if one empty line of spacing 10 were there, so
// the alignment still holds before the first character is typed.
TEST_F(TextBoxDraw, AnEmptyBoxDrawsOnlyTheCaretAtTheAlignedPlace) {
    screen_.SetFocusable(true);
    box_.SetFocus();
    box_.SetAlignment(Alignment::kCentered);
    Draw();
    ASSERT_EQ(Items().size(), 1u);
    // x 10 + 50 - 1, baseline 20 + 10 + (40 - 10) / 2
    EXPECT_EQ(Items()[0].item_corners[0], 59);
    EXPECT_EQ(Items()[0].item_corners[1], 46);
}

// Unscrolled, the glyph tops are 23, 33 and 43; each moves up by 10. The first line now starts
// above the box's top of 20 and still gets its item.
TEST_F(TextBoxDraw, TheScrollOffsetMovesTheLinesUp) {
    box_.SetText(u"a\nb\nc");
    box_.scroll_y = 10;
    Draw();
    EXPECT_EQ(Glyphs(), (std::vector<std::pair<i16, i16>>{{10, 13}, {10, 23}, {10, 33}}));
}

}  // namespace
}  // namespace game_test
