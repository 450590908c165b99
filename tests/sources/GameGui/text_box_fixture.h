// A line-wrapping text box of the monospace test font inside a screen widget that logs the commands
// reaching it, with helpers to type into the box and read its lines back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/render/font.h"
#include "engine/system/input_event.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {

inline std::u16string Str(const lumora::WString& s) {
    return std::u16string(s.c_str(), s.length());
}

template <typename Box>
std::vector<std::u16string> Lines(const Box& box) {
    std::vector<std::u16string> lines;
    for (const lumora::WString& line : box.lines)
        lines.push_back(Str(line));
    return lines;
}

template <typename Box>
std::vector<lumora::i16> Widths(const Box& box) {
    return std::vector<lumora::i16>(box.line_widths.begin(), box.line_widths.end());
}

inline lumora::InputEvent CharEvent(char16_t c) {
    return Event(lumora::Char, static_cast<lumora::i16>(c));
}

// A text laid out at a width, with or without the wrap, and the lines and widths it gives.
struct WrapCase {
    const char* name;
    std::u16string text;
    lumora::i16 width;
    lumora::i32 wrap;
    std::vector<std::u16string> lines;
    std::vector<lumora::i16> widths;
};

// The wrap every line-wrapping box shares, in the monospace font.
inline std::vector<WrapCase> SharedWrapCases() {
    return {WrapCase{"empty_text_has_no_line", u"", 100, 1, {}, {}},
            WrapCase{"line_breaks_end_lines", u"a\n\nb", 100, 1, {u"a\n", u"\n", u"b"}, {6, 0, 6}},
            WrapCase{"trailing_break_leaves_empty_last_line", u"ab\n", 100, 1, {u"ab\n", u""}, {12, 0}},
            WrapCase{"words_move_whole", u"ab cd", 20, 1, {u"ab ", u"cd"}, {18, 12}},
            WrapCase{"fit_is_strict", u"abc", 18, 1, {u"ab", u"c"}, {12, 6}},
            WrapCase{"long_word_broken_where_it_stops_fitting",
                     u"abcdefg",
                     20,
                     1,
                     {u"abc", u"def", u"g"},
                     {18, 18, 6}},
            WrapCase{"space_after_full_word_starts_next_line", u"abc d", 20, 1, {u"abc", u" d"}, {18, 12}},
            WrapCase{"zero_width_first_emits_an_empty_line", u"ab", 0, 1, {u"", u"a", u"b"}, {0, 6, 6}},
            WrapCase{"wrap_off_ignores_width", u"abcdef gh\nij", 20, 0, {u"abcdef gh\n", u"ij"}, {54, 12}},
            WrapCase{"wrap_off_at_zero_width", u"abc", 0, 0, {u"abc"}, {18}}};
}

// Caret keys pressed from a start position, and where the caret ends.
struct CaretCase {
    const char* name;
    std::u16string text;
    lumora::i32 line, col;                      // where the caret starts
    std::vector<lumora::i32> keys;              // key downs
    std::pair<lumora::i32, lumora::i32> caret;  // where it ends
};

// The caret moves every line-wrapping box shares.
inline std::vector<CaretCase> SharedCaretCases() {
    return {CaretCase{"left_inside_a_line", u"abc", 0, 2, {lumora::Left}, {0, 1}},
            CaretCase{"left_at_line_start_stops_before_the_break", u"ab\ncd", 1, 0, {lumora::Left}, {0, 2}},
            CaretCase{"left_onto_a_line_of_only_a_break", u"a\n\nb", 2, 0, {lumora::Left}, {1, 0}},
            CaretCase{"left_at_the_start_stays", u"ab", 0, 0, {lumora::Left}, {0, 0}},
            CaretCase{"right_over_the_break_to_the_next_line", u"ab\ncd", 0, 2, {lumora::Right}, {1, 0}},
            CaretCase{"right_at_the_end_stays", u"ab\ncd", 1, 2, {lumora::Right}, {1, 2}},
            CaretCase{"home_goes_to_the_start_of_the_text", u"ab\ncd\nef", 2, 1, {36}, {0, 0}},
            CaretCase{"end_goes_to_the_end_of_the_text", u"ab\ncd\nef", 0, 1, {35}, {2, 2}},
            CaretCase{"end_after_a_trailing_break", u"ab\n", 0, 0, {35}, {1, 0}}};
}

// The box (id 7) at (10, 20), 100 x 40, in the monospace font: each character 6 wide in the wrap, line
// spacing 10.
template <typename Box>
class LinedBoxTest : public GuiRenderTest {
protected:
    void SetUp() override {
        GuiRenderTest::SetUp();
        FillMonospaceFont(font_);
        font_.line_spacing = 10;
        font_.file_line_spacing = 10;
        font_.render = &render_;
        screen_.AddChild(&box_);
        box_.id = 7;
        box_.SetPosition(10, 20);
        box_.SetSize(100, 40);
        box_.SetFont(&font_);
    }
    void TearDown() override {
        screen_.RemoveAllChildren();
        GuiRenderTest::TearDown();
    }

    // An editable box holding text with the caret at its end, the log cleared.
    void Editable(const char16_t* text, lumora::i16 max_lines = 5) {
        box_.max_lines = max_lines;
        box_.SetText(text);
        box_.CaretEnd();
        log_.clear();
    }
    void Send(lumora::InputEvent event) {
        box_.HandleEvent(event);
        last_handled_ = event.handled != 0;
    }
    void Type(const std::u16string& chars) {
        for (char16_t c : chars)
            Send(CharEvent(c));
    }
    std::pair<lumora::i32, lumora::i32> Caret() const { return {box_.caret_line, box_.caret_col}; }
    std::u16string Text() const { return Str(box_.text); }

    // The caret lines among the items of the last draw.
    std::vector<lumora::DrawItem> CaretLines() const {
        std::vector<lumora::DrawItem> lines;
        for (const lumora::DrawItem& item : this->Items()) {
            if (item.kind == lumora::kItemLine)
                lines.push_back(item);
        }
        return lines;
    }

    void CheckWrap(const WrapCase& c) {
        box_.SetWidth(c.width);
        box_.wrap = c.wrap;
        box_.SetText(c.text.c_str());
        EXPECT_EQ(Lines(box_), c.lines);
        EXPECT_EQ(Widths(box_), c.widths);
    }
    // Every key is taken and the text stays as it was.
    void CheckCaret(const CaretCase& c) {
        box_.SetText(c.text.c_str());
        box_.caret_line = c.line;
        box_.caret_col = c.col;
        for (lumora::i32 key : c.keys) {
            Send(Key(key));
            EXPECT_TRUE(last_handled_);
        }
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(Text(), c.text);
    }

    lumora::Font font_;
    Log log_;
    CommandLog screen_{&log_};
    Box box_;
    bool last_handled_ = false;
};

}  // namespace game_test
