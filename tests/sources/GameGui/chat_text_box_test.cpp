// ChatTextBox: the wrap with its markers, the caret and editing without commands, Enter and multi-tap
// typing, focus and blink, and the sender part, alpha and caret as drawn.
#include "sources/GameGui/ChatTextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MultiTapInput.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"
#include "tests/sources/GameGui/text_box_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// The box in a focusable screen widget, so that it can take the focus.
class ChatTextBoxTest : public LinedBoxTest<ChatTextBox> {
protected:
    void SetUp() override {
        LinedBoxTest<ChatTextBox>::SetUp();
        screen_.SetFocusable(true);
    }
};

// --- The wrap ---

class ChatWrap : public ChatTextBoxTest, public testing::WithParamInterface<WrapCase> {};

// The check sits in the fixture template, which takes the box type as a parameter, so the shared
// cases are not written for this box alone. A second instantiation below adds the cases with
// markers.
TEST_P(ChatWrap, BreaksIntoLinesThatKeepEveryCharacter) {
    CheckWrap(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChatWrap, testing::ValuesIn(SharedWrapCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The markers take no room, so "ab", both markers and " " still fit before "cd" moves on.
INSTANTIATE_TEST_SUITE_P(Markers, ChatWrap,
                         testing::Values(WrapCase{"markers_measure_nothing",
                                                  u"\x1e"
                                                  u"ab\x1f cd",
                                                  30,
                                                  1,
                                                  {u"\x1e"
                                                   u"ab\x1f ",
                                                   u"cd"},
                                                  {18, 12}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a left margin of 10 in a width of 30, "ab " at 18 fits the room of 20 and a fourth
// character at 24 would not. The limit of 6 cuts the text before it is wrapped, so "fgh" appears
// in no line. The right margin starts at 9 to make its reset visible.
TEST_F(ChatTextBoxTest, TheLeftMarginNarrowsTheWrapAndTheTextIsCutToItsLimit) {
    box_.SetWidth(30);
    box_.margin_right = 9;
    box_.SetMargins(10, 2, 3);  // the right margin goes back to 0: room 20
    EXPECT_EQ(box_.margin_right, 0);
    box_.max_length = 6;
    box_.SetText(u"ab cdefgh");
    EXPECT_EQ(Text(), u"ab cde");
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab ", u"cde"}));
}

// Text given to a box without a font is dropped, not kept for later: setting the font afterwards
// still leaves no lines. A null text clears the box. Both boxes are children of the logging
// screen, so a command from either would show in the log.
TEST_F(ChatTextBoxTest, SetTextNeedsAFontAndNeverSendsACommand) {
    box_.SetText(u"ab");
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab"}));
    ChatTextBox fontless;
    screen_.AddChild(&fontless);
    fontless.SetText(u"ab");
    EXPECT_TRUE(fontless.text.empty());
    fontless.SetFont(&font_);
    EXPECT_TRUE(fontless.lines.empty());
    box_.SetText(nullptr);
    EXPECT_TRUE(box_.text.empty());
    EXPECT_TRUE(box_.lines.empty());
    EXPECT_TRUE(log_.empty());
}

TEST_F(ChatTextBoxTest, RewrapFollowsAWidthChangeAndReflowLeavesTheCaretToClampCaret) {
    box_.SetText(u"abc\ndef");
    box_.caret_line = 1;
    box_.caret_col = 3;
    // Assigning the text directly leaves the lines and the caret as they were, which lets the next
    // calls show what each of them updates.
    box_.text = u"ab cd";
    box_.Reflow();
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab cd"}));
    EXPECT_EQ(Caret(), std::make_pair(1, 3));  // past the lines until clamped
    box_.ClampCaret();
    EXPECT_EQ(Caret(), std::make_pair(0, 5));
    box_.SetWidth(20);
    EXPECT_EQ(Lines(box_).size(), 1u);  // the width alone does not re-wrap
    box_.Rewrap();
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab ", u"cd"}));
    EXPECT_EQ(Caret(), std::make_pair(0, 3));
    box_.SetFont(nullptr);
    box_.Rewrap();
    EXPECT_TRUE(box_.lines.empty());
    EXPECT_TRUE(log_.empty());
}

// Unlike the chat block's height, this one leaves the margins out: two lines of 10 give 20 despite
// margins of 3 and 5. Extra spacing of 2 makes it 2 * 12 = 24 once the font has been set again.
// LineHeight is the font's 8 without spacing, or -1 when there is no font.
TEST_F(ChatTextBoxTest, TextHeightCountsLinesOnlyAndLineHeightIsTheFonts) {
    box_.SetMargins(1, 3, 5);
    EXPECT_EQ(box_.TextHeight(), 0);
    box_.SetText(u"a\nb");
    EXPECT_EQ(box_.TextHeight(), 20);
    box_.extra_line_spacing = 2;
    box_.SetFont(&font_);
    EXPECT_EQ(box_.TextHeight(), 24);
    EXPECT_EQ(box_.LineHeight(), 8);
    box_.SetFont(nullptr);
    EXPECT_EQ(box_.LineHeight(), -1);
}

// --- The caret ---

class ChatCaret : public ChatTextBoxTest, public testing::WithParamInterface<CaretCase> {};

TEST_P(ChatCaret, MovesOverVisibleCharactersAcrossLines) {
    CheckCaret(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChatCaret, testing::ValuesIn(SharedCaretCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns count every character of the text, markers included. From column 1 a single Right passes
// the marker at index 1 and the "b" at index 2, and so lands on 3.
INSTANTIATE_TEST_SUITE_P(Markers, ChatCaret,
                         testing::Values(CaretCase{"right_over_the_marker_and_a_letter",
                                                   u"a\x1f"
                                                   u"b",
                                                   0,
                                                   1,
                                                   {lumora::Right},
                                                   {0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Editing ---

TEST_F(ChatTextBoxTest, EditingChangesTheTextWithoutSendingAnything) {
    // The caret starts at the end, so one Left puts it between "a" and "c", where "b" goes in. Two
    // backspaces then remove "b" and "a", and Delete takes the remaining "c". Typing into the
    // emptied box has to build a first line again.
    Editable(u"ac");
    Send(Key(lumora::Left));
    Type(u"b");
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
    Type(u"\b\b");
    EXPECT_EQ(Text(), u"c");
    EXPECT_EQ(Caret(), std::make_pair(0, 0));
    Send(Key(46));  // Delete: the character after the caret
    EXPECT_TRUE(box_.text.empty());
    EXPECT_TRUE(box_.lines.empty());
    Type(u"x");
    EXPECT_EQ(Text(), u"x");
    EXPECT_EQ(Caret(), std::make_pair(0, 1));
    EXPECT_TRUE(log_.empty());
}

// Enter arrives as a carriage return but is stored as a line feed, which belongs to the line it
// ends. At the limit of 2 lines the second Enter is still handled, so it is swallowed and not
// passed on.
TEST_F(ChatTextBoxTest, EnterTypesALineBreakWhileTheLineLimitAllowsIt) {
    Editable(u"ab", 2);
    Type(u"\r");
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Text(), u"ab\n");
    EXPECT_EQ(Caret(), std::make_pair(1, 0));
    Type(u"c\r");  // two lines already: the second break is refused
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Lines(box_), (std::vector<std::u16string>{u"ab\n", u"c"}));
    EXPECT_TRUE(log_.empty());
}

// One character that the box must turn away. The limits differ per row so that a single reason
// applies: no lines allowed, no room for another line, the length reached, or no glyph for the
// character.
struct ChatRefusalCase {
    const char* name;
    std::u16string text;
    i16 width;
    i16 max_lines;
    i32 max_length;
    char16_t typed;
};

class ChatRefusal : public ChatTextBoxTest, public testing::WithParamInterface<ChatRefusalCase> {};

TEST_P(ChatRefusal, LeavesTheText) {
    const ChatRefusalCase& c = GetParam();
    // Width and length limit are set before Editable puts the text in, so the text is already
    // wrapped and measured under them when the character is typed.
    box_.SetWidth(c.width);
    box_.max_length = c.max_length;
    Editable(c.text.c_str(), c.max_lines);
    Type(std::u16string(1, c.typed));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(Text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatRefusal,
    testing::Values(ChatRefusalCase{"no_typed_input_by_default", u"ab", 100, 0, -1, u'c'},
                    ChatRefusalCase{"break_into_an_empty_single_line", u"", 100, 1, -1, u'\r'},
                    // "abcd" is 23 wide: 23 + 1 + 6 reaches the width of 30
                    ChatRefusalCase{"full_last_line_at_the_limit", u"abcd", 30, 1, -1, u'e'},
                    ChatRefusalCase{"length_limit", u"abc", 100, 3, 3, u'd'},
                    ChatRefusalCase{"character_without_glyph", u"ab", 100, 3, -1, u'\x7f'}),
    [](const auto& info) { return std::string(info.param.name); });

// No multi-tap mapper is attached here, so the digit goes in as itself and does not cycle through
// letters.
TEST_F(ChatTextBoxTest, LettersAndDigitsAlikeAreTaken) {
    Editable(u"");
    Type(u"a1:");
    EXPECT_EQ(Text(), u"a1:");
}

// --- Multi-tap ---

class ChatMultiTap : public ChatTextBoxTest {
protected:
    // The mapper is attached before the box is made editable. No test of this fixture calls the
    // mapper's Update, so a pending letter ends through another key or the loss of focus, not
    // through the commit time.
    void SetUp() override {
        ChatTextBoxTest::SetUp();
        mapper_.commit_ms = 1000;
        box_.kbd_mapper = &mapper_;
        box_.multitap = 1;
        Editable(u"");
    }
    MultiTapInput mapper_;
};

// Three presses of 2 cycle one position through "a", "b" and "c". The 3 fixes that "c" and starts
// a new pending letter behind it, so the text grows only at the fourth press.
TEST_F(ChatMultiTap, RepeatedPressesReplaceTheLetterInPlaceAndAnotherKeyCommitsIt) {
    std::vector<std::u16string> shown;
    for (char16_t key : std::u16string(u"2223")) {
        Type(std::u16string(1, key));
        EXPECT_TRUE(last_handled_);
        shown.push_back(Text());
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"a", u"b", u"c", u"cd"}));
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
    EXPECT_TRUE(log_.empty());
}

// With multi-tap on, the key sends the box's id and 106 to the screen. With it off the key is
// still consumed, but the log stays at one entry, and a typed "2" is no longer turned into a
// letter.
TEST_F(ChatMultiTap, F9AsksForTheOtherLanguageOnlyWhileMultiTapIsOn) {
    Send(Key(120));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(log_, (Log{"screen:cmd 7 106"}));
    box_.DisableMultiTap();
    Send(Key(120));
    EXPECT_TRUE(last_handled_);
    EXPECT_EQ(log_.size(), 1u);
    Type(u"2");  // straight in now
    EXPECT_EQ(Text(), u"2");
}

// --- Focus and blink ---

TEST_F(ChatMultiTap, FocusPutsTheCaretAtTheEndAndLosingItEndsThePendingLetterSilently) {
    Editable(u"ab\ncd");
    // The caret is sent home so that the jump to the end is visible. The tap lies near the first
    // character, yet the caret goes to (1, 2): focusing ignores the place that was tapped.
    box_.CaretHome();
    Send(Event(lumora::PenDown, 12, 22));
    EXPECT_TRUE(last_handled_);
    EXPECT_TRUE(box_.IsFocused());
    EXPECT_EQ(Caret(), std::make_pair(1, 2));
    Type(u"2");
    // The pending "a" was already part of the text, so losing the focus only fixes it. The text
    // keeps the letter and no command reports the end of typing.
    box_.KillFocus();
    EXPECT_EQ(mapper_.pending, 0);
    EXPECT_EQ(Text(), u"ab\ncda");
    EXPECT_TRUE(log_.empty());
}

// Fifteen updates make 15 * 33 = 495 ms, so index 14 still shows the caret, and the sixteenth
// reaches 528 and hides it. A move also resets the timer, which gives the caret a full visible
// phase.
TEST_F(ChatTextBoxTest, TheCaretBlinksEveryHalfSecondAndAMoveShowsItAgain) {
    ASSERT_EQ(box_.tick_ms, 33);
    Editable(u"ab");
    std::vector<i32> phases;
    for (i32 step = 0; step < 16; ++step) {
        box_.Update();
        phases.push_back(box_.caret_visible);
    }
    EXPECT_EQ(phases[14], 1);  // 16 steps of 33 ms pass 500 ms
    EXPECT_EQ(phases[15], 0);
    box_.CaretLeft();
    EXPECT_EQ(box_.caret_visible, 1);
    EXPECT_EQ(box_.blink_timer, 0);
}

// --- Drawing ---

using TintSteps = std::vector<i32>;  // red, green, blue palette steps as the draw items carry them

// Position and tint of one glyph item. The equality operator lets whole vectors of glyphs be
// compared, and the stream operator below lets GoogleTest print them readably when they differ.
struct DrawnGlyph {
    i16 x, y;
    TintSteps tint;
    bool operator==(const DrawnGlyph& other) const {
        return x == other.x && y == other.y && tint == other.tint;
    }
};

std::ostream& operator<<(std::ostream& out, const DrawnGlyph& glyph) {
    return out << "(" << glyph.x << "," << glyph.y << " " << glyph.tint[0] << "," << glyph.tint[1] << ","
               << glyph.tint[2] << ")";
}

// The steps of the tints the box uses: the text (40, 0, 0), the sender (0, 0, -255) and the alert
// colour (0, -136, -136).
const TintSteps kText{4, 0, 0};
const TintSteps kName{0, 0, -31};
// Each channel is scaled to its number of steps and cut towards zero: green gives -136 * 63 / 255
// = -33 and blue -136 * 31 / 255 = -16.
const TintSteps kAlert{0, -33, -16};

class ChatTextBoxDraw : public ChatTextBoxTest {
protected:
    void SetUp() override {
        ChatTextBoxTest::SetUp();
        // Text and name get tints in different channels, so the tint of a drawn glyph shows which
        // part it belongs to.
        box_.SetTint(40, 0, 0);
        box_.SetNameTint(0, 0, -255);
    }
    void Draw() {
        ClearItems();
        box_.Draw(&render_);
    }
    std::vector<DrawnGlyph> Glyphs() const {
        std::vector<DrawnGlyph> glyphs;
        for (const lumora::DrawItem& item : Items()) {
            // The caret is a line item among the glyphs and is left out here, so the expected
            // lists need not depend on the focus.
            if (item.kind == lumora::kItemLine)
                continue;
            glyphs.push_back(DrawnGlyph{item.item_corners[0], item.item_corners[1],
                                        TintSteps(item.item_palette_steps, item.item_palette_steps + 3)});
        }
        return glyphs;
    }
};

struct SenderCase {
    const char* name;
    std::u16string text;
    i16 width;
    std::vector<DrawnGlyph> glyphs;  // box at (10, 20): first baseline 30, glyph tops 23
};

class ChatSender : public ChatTextBoxDraw, public testing::WithParamInterface<SenderCase> {};

TEST_P(ChatSender, DrawsTheSenderPartApartFromTheMessage) {
    box_.SetWidth(GetParam().width);
    box_.SetText(GetParam().text.c_str());
    Draw();
    EXPECT_EQ(Glyphs(), GetParam().glyphs);
}

// Glyphs advance by 6, so "ab", the colon and "c" start at 10, 16, 22 and 28. The alert marker
// draws nothing and works even from the end of the line, but only where a sender part exists to be
// coloured. In the wrapped case the blank ending the first line is a glyph too, at x 34, and the
// second line starts over at x 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatSender,
    testing::Values(
        SenderCase{"marker_shown_as_colon_with_the_name",
                   u"ab\x1f"
                   u"c",
                   100,
                   {{10, 23, kName}, {16, 23, kName}, {22, 23, kName}, {28, 23, kText}}},
        SenderCase{"alert_line_anywhere_colours_the_name",
                   u"ab\x1f"
                   u"c\x1e",
                   100,
                   {{10, 23, kAlert}, {16, 23, kAlert}, {22, 23, kAlert}, {28, 23, kText}}},
        SenderCase{"line_without_marker_in_text_colour", u"ab", 100, {{10, 23, kText}, {16, 23, kText}}},
        SenderCase{"alert_without_marker_in_text_colour",
                   u"\x1e"
                   u"ab",
                   100,
                   {{10, 23, kText}, {16, 23, kText}}},
        SenderCase{"continued_line_in_text_colour",
                   u"a\x1f"
                   u"bc de",
                   30,
                   {{10, 23, kName},
                    {16, 23, kName},
                    {22, 23, kText},
                    {28, 23, kText},
                    {34, 23, kText},
                    {10, 33, kText},
                    {16, 33, kText}}},
        SenderCase{
            "marker_closing_the_line", u"ab\x1f", 100, {{10, 23, kName}, {16, 23, kName}, {22, 23, kName}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatTextBoxDraw, AlignmentUsesTheMeasuredWidthSoTheColonStandsOut) {
    // The three values are the left, top and bottom margins. They leave a room of 98 by 32 in
    // which the single line is pushed to the right and down.
    box_.SetMargins(2, 3, 5);
    box_.align = Alignment::AlignRight | Alignment::AlignBottom;
    box_.SetText(
        u"a\x1f"
        u"b");  // measured 12 wide, drawn 18: the "b" runs past the box and is clipped away
    Draw();
    // x 10 + 2 + (98 - 12); baseline 20 + 3 + 10 + (40 - 5 - 3 - 10), tops 7 above it
    EXPECT_EQ(Glyphs(), (std::vector<DrawnGlyph>{{98, 48, kName}, {104, 48, kName}}));
    box_.ResetAlignment();
    EXPECT_EQ(box_.align, Alignment::kTopLeft);
}

// Drawing changes the depth and tint of the shared font and the alpha and clip of the renderer, so
// unusual values are planted first and looked for afterwards. The line break makes no item, which
// leaves four glyphs: "a", the colon, "b" and "c".
TEST_F(ChatTextBoxDraw, GlyphsAreKeyedInReadingOrderAtTheBoxAlphaAndEverythingIsPutBack) {
    font_.depth = 77;
    font_.color_shift.Set(1, 2, 3);
    box_.SetAlpha(128);
    box_.SetText(
        u"a\x1f"
        u"b\nc");
    render_.SetViewport(0, 0, 300, 200);
    Draw();
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 4u);
    for (i32 i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].key, i);
        // For the box alpha of 128 this is 129 * 255 = 32895, shifted down to 128.
        EXPECT_EQ(items[i].item_alpha, (129 * 255) >> 8);
    }
    EXPECT_EQ(font_.depth, 77);
    EXPECT_EQ(font_.color_shift.b, 3);
    EXPECT_EQ(render_.GetAlpha(), 255u);
    EXPECT_EQ(render_.clip_rect.x1, 300);
    EXPECT_EQ(box_.dirty, 0u);
}

// Alpha 0 yields no items, but the draw still counts as done: the dirty flag is cleared and the
// renderer's alpha is put back.
TEST_F(ChatTextBoxDraw, AFadedBoxDrawsNothingVisibleButStillDraws) {
    box_.SetAlpha(0);
    box_.SetText(u"ab");
    box_.dirty = 1;
    Draw();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(box_.dirty, 0u);
    EXPECT_EQ(render_.GetAlpha(), 255u);
}

TEST_F(ChatTextBoxDraw, NothingIsDrawnOutsideTheVisibleAreaOrWithoutAFont) {
    box_.SetText(u"ab");
    box_.dirty = 1;
    // The box ends at x 110 and the viewport begins at 200. A box out of view keeps its dirty flag
    // and so stays due for drawing, whereas the box without a font further down gives it up.
    render_.SetViewport(200, 0, 100, 100);
    Draw();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(box_.dirty, 1u);
    render_.SetViewport(0, 0, 320, 240);
    box_.SetFont(nullptr);
    Draw();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(box_.dirty, 0u);
}

TEST_F(ChatTextBoxDraw, TheCaretRisesALineStepFromTheBaselineWhileFocused) {
    Editable(
        u"a\x1f"
        u"b\ncd");
    box_.caret_line = 0;
    box_.caret_col = 2;  // before "b", after the colon
    Draw();
    EXPECT_TRUE(CaretLines().empty());
    box_.SetFocus();
    // Taking the focus moves the caret to the end of the text, so the position has to be set a
    // second time.
    box_.caret_line = 0;
    box_.caret_col = 2;
    Draw();
    std::vector<lumora::DrawItem> lines = CaretLines();
    ASSERT_EQ(lines.size(), 1u);
    // "b" at x 22, baseline 30: from (21, 30) up to (21, 20)
    const i16* c = lines[0].item_corners;
    EXPECT_EQ(std::vector<i16>(c, c + 4), (std::vector<i16>{21, 30, 21, 20}));
    EXPECT_EQ(lines[0].item_color, 0x0F0u);
    box_.CaretEnd();  // after "d" on the second line
    Draw();
    ASSERT_EQ(CaretLines().size(), 1u);
    // Two letters of 6 from x 10 reach 22, and the caret stands one pixel before that. The second
    // baseline is 30 + 10 = 40.
    EXPECT_EQ(CaretLines()[0].item_corners[0], 21);
    EXPECT_EQ(CaretLines()[0].item_corners[1], 40);
    box_.caret_visible = 0;
    Draw();
    EXPECT_TRUE(CaretLines().empty());
}

// With no line to measure, the caret goes where a line of zero width and one line step in height
// would be centred.
TEST_F(ChatTextBoxDraw, AnEmptyBoxDrawsOnlyTheCaretAtTheAlignedPlace) {
    box_.SetFocus();
    box_.align = Alignment::kCentered;
    Draw();
    const std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    // x 10 + 50 - 1, baseline 20 + 10 + (40 - 10) / 2, a line step up
    const i16* c = items[0].item_corners;
    EXPECT_EQ(std::vector<i16>(c, c + 4), (std::vector<i16>{59, 45, 59, 35}));
}

}  // namespace
}  // namespace game_test
