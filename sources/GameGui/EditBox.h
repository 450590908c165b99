// EditBox: a single-line entry field for names and passwords: never wraps, scrolls sideways to keep the
// caret in view, can mask every character, and takes typed characters and multi-tap letters.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/GameGui/Widget.h"

namespace lumora {
class Font;
}
class MultiTapInput;

// The caret is an index into the text; its pixel offset is worked out at the first draw after a change.
// Commands sent: Changed after SetText and every edit that changed the text, FocusGained and FocusLost,
// SwitchInputLanguage on F9 while multi-tap is on. Refusals are silent.
class EditBox : public Widget {
public:
    EditBox();

    // Without a font only the children. Else the text (masked, with a pending multi-tap letter in clear),
    // shifted by the scroll while focused and clipped to the box, the caret, then the children; nothing
    // at all when the box lies outside the visible area.
    void Draw(lumora::Render2D* render) override;
    // The caret blink, then the children.
    void Update() override;
    // Gaining focus puts the caret at the end; losing it ends a pending multi-tap letter.
    void OnFocusChanged() override;
    // A tap focuses the box; the caret and editing keys, backspace and typed characters edit it; the
    // character of Enter is taken without inserting anything. Other keys stay unhandled.
    void HandleEvent(lumora::InputEvent& event) override;

    // Replaces the text, cut to max_length, and sends Changed; without a font or for null the box is left
    // empty and nothing is sent. The caret is clamped at the next draw.
    EditBox* SetText(const char16_t* new_text);
    EditBox* SetText(const lumora::WString& new_text) { return SetText(new_text.c_str()); }
    // Keeps the first max_length characters when the text is longer.
    void ClipText();

    void SetMaxLength(lumora::i32 n);
    // The bottom margin is never used and stays 0.
    void SetMargins(lumora::i16 left, lumora::i16 top, lumora::i16 right);
    void ClearMargins() { SetMargins(0, 0, 0); }
    void SetMultiTap(bool on) { multitap = on ? 1 : 0; }
    void SetKbdMapper(MultiTapInput* mapper) { kbd_mapper = mapper; }
    // Shows every character as "*".
    void SetPassword();
    // The mask's width in the current font; nothing without a font.
    void MeasureMask();

    // Editing. The caret moves return 1 when the caret moved.
    void InsertChar(lumora::u16 c);
    void DeleteBack();
    lumora::i32 CaretLeft();
    lumora::i32 CaretRight();
    void CaretHome();
    void CaretEnd();
    // Clamps the caret to the text and measures its pixel offset; restarts the blink.
    void UpdateCaretX();
    // As TextBox's: half a spacing left of x, while focused and in the shown phase of the blink.
    void DrawCaret(lumora::Render2D* render, lumora::i32 caret_x_px, lumora::i32 caret_y);

    lumora::WString text;
    lumora::Font* font = nullptr;  // not owned
    lumora::ColorShift tint;
    lumora::u8 alpha = 255;
    lumora::i32 caret = 0;    // index into text
    lumora::i16 caret_x = 0;  // pixels from the text's start to the caret
    lumora::i32 caret_color = 0x00F0;
    lumora::i16 blink_period = 500;  // ms
    lumora::i16 blink_timer = 0;     // ms since the last toggle
    lumora::i16 tick_ms = 0;         // one update step
    lumora::i32 caret_visible = 1;
    MultiTapInput* kbd_mapper = nullptr;  // not owned
    lumora::i32 multitap = 0;
    lumora::i16 margin_left = 0;
    lumora::i16 margin_top = 0;
    lumora::i16 margin_right = 0;
    lumora::i16 margin_bottom = 0;  // always 0
    lumora::i32 max_length = -1;    // characters; -1 none
    lumora::u16 mask_char = 0;      // 0 plain; else shown for every character
    lumora::i16 mask_width = 0;
    lumora::i32 pending_shown = 0;  // the last draw found a multi-tap letter pending
    lumora::i16 scroll = 0;         // pixels the text is moved left while focused
    lumora::i32 digits_only = 0;

private:
    // The text (masked where it should be), shifted by the scroll while focused, and the caret, inside
    // the drawing scope; baseline is the text's.
    void DrawText(lumora::Render2D* render, lumora::i32 x0, lumora::i32 baseline);
    // Keeps the caret inside 0..length.
    void ClampCaret();
    void RestartBlink();
    // A multi-tap letter is pending on the box's mapper (multi-tap on, mapper set).
    bool LetterPending() const;
    // The width of the text's first count characters as drawn: the mask's advances or the font's measure;
    // with clear_last, the last of them shown in clear.
    lumora::i32 ShownWidth(lumora::i32 count, bool clear_last) const;
};
