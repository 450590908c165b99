// A line-wrapping text box of the monospace test font inside a screen widget that logs the commands
// reaching it, with helpers to type into the box and read its lines back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/string.h"
#include "engine/render/font.h"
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

    lumora::Font font_;
    Log log_;
    CommandLog screen_{&log_};
    Box box_;
    bool last_handled_ = false;
};

}  // namespace game_test
