// TextBox: a multi-line text, wrapped to the box's width and aligned inside its margins, that can also be
// edited in place with a blinking caret, the editing keys, typed characters and multi-tap entry.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Font;
}
class MultiTapInput;

// The lines are laid out again by SetText, Reflow and every edit; a width or font change waits for Reflow.
// The caret is (caret_line, caret_col) on the laid-out lines. Typed input is taken only while max_lines is
// above 0. Commands sent: Changed after SetText and after every edit that changed the text, FocusGained
// and FocusLost, SwitchInputLanguage on F9 while multi-tap is on.
class TextBox : public Widget {
public:
    TextBox();

    // Without a font only the children. Else the lines, clipped to the box (nothing at all, children
    // included, when the box lies outside the visible area), with the caret while focused; then the
    // children. Every glyph is its own draw item, keyed in reading order from 0.
    void Draw(lumora::Render2D* render) override;
    // The caret blink, then the children.
    void Update() override;
    // Gaining focus puts the caret at the end of the text; losing it ends a pending multi-tap letter.
    void OnFocusChanged() override;
    // A tap focuses the box; the caret and editing keys, backspace and typed characters edit it. Up, Down,
    // Fire, the soft keys and characters the box does not take stay unhandled.
    void HandleEvent(lumora::InputEvent& event) override;

    // Replaces the text and lays it out (cut to max_length); sends Changed. Without a font, or for null,
    // the box is left empty and nothing is sent.
    TextBox* SetText(const char16_t* new_text);
    TextBox* SetText(const lumora::WString& new_text) { return SetText(new_text.c_str()); }
    // Lays the text out again after a width or font change; no Changed.
    void Reflow();
    // Clears the lines and, for a non-empty text, runs the wrap.
    void Layout();

    // Set-up. A new font does not re-wrap: call Reflow.
    void SetFont(lumora::Font* new_font);
    void SetMargins(lumora::i16 left, lumora::i16 top, lumora::i16 right, lumora::i16 bottom);
    void ClearMargins() { SetMargins(0, 0, 0, 0); }
    void SetAlignment(lumora::u16 bits);
    void SetTint(lumora::i32 r, lumora::i32 g, lumora::i32 b);
    void SetMaxLength(lumora::i32 n);
    void SetSingleLine();
    void SetDigitsOnly();
    void SetKbdMapper(MultiTapInput* mapper) { kbd_mapper = mapper; }
    void SetMultiTap(bool on) { multitap = on ? 1 : 0; }
    // The distance between baselines grows by the font's line spacing once more.
    void AddFontLineSpacing();

    // line_step per line, plus the top margin with AlignTop, else the bottom margin with AlignBottom.
    lumora::u16 TextHeight() const;
    // The font's line height at its y scale; -1 without a font.
    lumora::i32 LineHeight() const;

    // Editing. The caret moves return 1 when the caret moved; Home and End go to the ends of the whole
    // text. InsertChar refuses silently (see the class comment for when input is taken).
    void InsertChar(lumora::u16 c);
    void DeleteBack();
    lumora::i32 CaretLeft();
    lumora::i32 CaretRight();
    void CaretHome();
    void CaretEnd();
    // Puts the caret back onto the lines: (0, 0) without lines, the end of the last line past it.
    void ClampCaret();
    // Characters of the lines before the caret's line plus its column.
    lumora::i32 CaretPosition() const;
    // Draws the caret line ending on baseline y, half a spacing left of x, while focused and in the shown
    // phase of the blink.
    void DrawCaret(lumora::Render2D* render, lumora::i32 caret_x, lumora::i32 caret_y);

    lumora::WString text;
    lumora::Font* font = nullptr;  // not owned; none lays out and draws nothing
    lumora::ColorShift tint;
    lumora::u16 align = Alignment::kTopLeft;
    lumora::i32 wrap = 1;  // 0: lines end only at line breaks
    lumora::u8 alpha = 255;
    lumora::i32 caret_col = 0;   // index inside the caret's line
    lumora::i32 caret_line = 0;  // index into lines
    lumora::i32 caret_color = 0x00F0;
    lumora::i16 blink_period = 500;  // ms
    lumora::i16 blink_timer = 0;     // ms since the last toggle
    lumora::i16 tick_ms = 0;         // one update step
    lumora::i32 caret_visible = 1;
    lumora::Vector<lumora::WString> lines;
    lumora::Vector<lumora::i16> line_widths;  // by line, as measured by the wrap
    lumora::i16 last_line_width = 0;          // the last line's width at the last typed character
    lumora::i16 max_lines = 0;                // most lines typed input may produce; 0 takes no input
    lumora::i32 max_length = -1;              // characters; -1 none
    lumora::i16 extra_line_spacing = 0;
    lumora::i16 line_step = 0;  // between baselines: the font's line spacing plus extra_line_spacing
    MultiTapInput* kbd_mapper = nullptr;  // not owned
    lumora::i32 multitap = 0;             // 1: characters go through kbd_mapper
    lumora::i16 margin_left = 0;
    lumora::i16 margin_top = 0;
    lumora::i16 margin_right = 0;
    lumora::i16 margin_bottom = 0;
    lumora::i32 digits_only = 0;
    // Pixels the lines are drawn moved up, for a box that shows a part of a longer text; 0 by default.
    lumora::i16 scroll_y = 0;

private:
    // The lines and the caret (or the caret alone in an empty box), inside the drawing scope.
    void DrawLines(lumora::Render2D* render);
};
