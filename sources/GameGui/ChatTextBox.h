// ChatTextBox: the multi-line chat text: wrapped like TextBox, editable in place, with the sender part of
// each line in its own colour and a global alpha of its own; it sends no commands but the language switch.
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

// Chat line markers inside the text. Neither has a glyph, so the wrap measures both as width 0.
struct ChatMarkers {
    enum Enum : char16_t {
        // Marks the line as an alert: its sender part is drawn in the alert colour.
        Alert = 0x1E,
        // Ends the sender part of a line; drawn as ":".
        Sender = 0x1F,
    };
};

// The lines are laid out again by SetText, Rewrap and every edit; a width or font change waits for
// Rewrap. The caret is (caret_line, caret_col) on the laid-out lines. Typed input is taken only while
// max_lines is above 0; Enter types a line break. The only command sent is SwitchInputLanguage, on F9
// while multi-tap is on.
class ChatTextBox : public Widget {
public:
    ChatTextBox();

    // Without a font only the children. Else the lines, clipped to the box (nothing at all, children
    // included, when the box lies outside the visible area), at the box's alpha: a line holding the sender
    // marker draws its characters up to the marker (shown as ":") in name_tint, or in the alert colour when
    // the line holds the alert marker, and the rest in tint; a line without the sender marker is all in
    // tint. The caret is drawn while focused. Every glyph is its own draw item, keyed in reading order.
    void Draw(lumora::Render2D* render) override;
    // The caret blink, then the children.
    void Update() override;
    // Gaining focus puts the caret at the end of the text; losing it ends a pending multi-tap letter.
    void OnFocusChanged() override;
    // A tap focuses the box; the caret and editing keys, backspace and typed characters (through the
    // multi-tap entry while it is on) edit it. Up, Down, Fire, the soft keys and characters the box does
    // not take stay unhandled.
    void HandleEvent(lumora::InputEvent& event) override;

    // Replaces the text and lays it out (cut to max_length). Without a font, or for null, the box is left
    // empty.
    void SetText(const char16_t* new_text);
    void SetText(const lumora::WString& new_text) { SetText(new_text.c_str()); }
    // Clears the lines and, for a non-empty text, runs the wrap. The caret is left as it was: call
    // ClampCaret afterwards.
    void Reflow();
    // Lays the text out again after a width or font change and keeps the caret on the lines.
    void Rewrap();
    // Puts the caret back onto the lines: (0, 0) without lines, the end of the last line past it.
    void ClampCaret();

    // Set-up. A new font does not re-wrap: call Rewrap.
    void SetFont(lumora::Font* new_font);
    void SetTint(lumora::i32 r, lumora::i32 g, lumora::i32 b) { tint.Set(r, g, b); }
    void SetNameTint(lumora::i32 r, lumora::i32 g, lumora::i32 b) { name_tint.Set(r, g, b); }
    void SetAlpha(lumora::u8 a) { alpha = a; }
    // The right margin becomes 0.
    void SetMargins(lumora::i16 left, lumora::i16 top, lumora::i16 bottom);
    void ClearMargins() { SetMargins(0, 0, 0); }
    void ResetAlignment() { align = Alignment::kTopLeft; }
    void DisableMultiTap() { multitap = 0; }

    // line_step per line; no margin.
    lumora::i32 TextHeight() const;
    // The font's line height at its y scale; -1 without a font.
    lumora::i32 LineHeight() const;

    // Editing, as in TextBox but without a digits-only filter and without Changed. The caret moves return
    // 1 when the caret moved; Home and End go to the ends of the whole text.
    void InsertChar(lumora::u16 c);
    void DeleteBack();
    lumora::i32 CaretLeft();
    lumora::i32 CaretRight();
    void CaretHome();
    void CaretEnd();
    // Draws the caret line from baseline y up by line_step, half a spacing left of x, while focused and in
    // the shown phase of the blink.
    void DrawCaret(lumora::Render2D* render, lumora::i32 caret_x, lumora::i32 caret_y);

    // The colour of the sender part of an alert line.
    static lumora::ColorShift AlertTint();

    lumora::WString text;
    lumora::Font* font = nullptr;  // not owned; none lays out and draws nothing
    lumora::ColorShift tint;       // message text
    lumora::ColorShift name_tint;  // the sender part of a line
    lumora::u16 align = Alignment::kTopLeft;
    lumora::i32 wrap = 1;        // 0: lines end only at line breaks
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
    MultiTapInput* kbd_mapper = nullptr;      // not owned
    lumora::i32 multitap = 0;                 // 1: characters go through kbd_mapper
    lumora::i16 max_lines = 0;                // most lines typed input may produce; 0 takes no input
    lumora::u8 alpha = 255;                   // the renderer's global alpha while the box draws
    lumora::i16 extra_line_spacing = 0;
    lumora::i16 line_step = 0;  // between baselines: the font's line spacing plus extra_line_spacing
    lumora::i16 margin_left = 0;
    lumora::i16 margin_top = 0;
    lumora::i16 margin_right = 0;
    lumora::i16 margin_bottom = 0;
    lumora::i32 max_length = -1;  // characters; -1 none

private:
    // The lines and the caret (or the caret alone in an empty box), inside the drawing scope.
    void DrawLines(lumora::Render2D* render);
};
