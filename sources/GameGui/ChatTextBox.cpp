// ChatTextBox: layout, editing, input and the sender-coloured drawing of the chat text widget.
#include "sources/GameGui/ChatTextBox.h"

#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextEntry.h"
#include "sources/GameGui/TextLines.h"

using namespace lumora;

// Holds a chat text, its wrapped lines and a caret, and draws them character by character.
// Wrapping, editing and event handling are passed to the text_lines functions, which receive the
// box itself and work on its fields. SetText and Rewrap follow one order: empty the lines, Reflow,
// then ClampCaret, because the caret is an index into the new lines. Draw hands DrawLines over as
// a callback, and DrawLines picks the colours from the markers inside each line.
ChatTextBox::ChatTextBox() {
    SetFocusable(true);
    dirty = 1;
    tick_ms = EntryTickMs();
}

ColorShift ChatTextBox::AlertTint() {
    ColorShift alert;
    alert.Set(0, -136, -136);
    return alert;
}

// --- Set-up ---

void ChatTextBox::SetFont(Font* new_font) {
    font = new_font;
    // extra_line_spacing is added in here, so it has to be set before the font to count in
    // line_step.
    line_step = static_cast<i16>((font ? font->line_spacing : 0) + extra_line_spacing);
    dirty = 1;
}

void ChatTextBox::SetMargins(i16 left, i16 top, i16 bottom) {
    margin_left = left;
    margin_top = top;
    margin_right = 0;
    margin_bottom = bottom;
    dirty = 1;
}

// --- Text and layout ---

void ChatTextBox::SetText(const char16_t* new_text) {
    lines.clear();
    line_widths.clear();
    // The old text is dropped before new_text is read, so new_text must not point into this box's
    // own text.
    text.clear();
    if (!font || !new_text)
        return;
    text = new_text;
    Reflow();
    ClampCaret();
    dirty = 1;
}

void ChatTextBox::Reflow() {
    text_lines::LayOut(*this);
}

void ChatTextBox::Rewrap() {
    lines.clear();
    line_widths.clear();
    // The lines are already emptied here, so a box without a font keeps its text but has no stale
    // lines to draw.
    if (!font)
        return;
    Reflow();
    ClampCaret();
    dirty = 1;
}

void ChatTextBox::ClampCaret() {
    text_lines::ClampCaret(*this);
}

i32 ChatTextBox::TextHeight() const {
    return line_step * static_cast<i32>(lines.size());
}

i32 ChatTextBox::LineHeight() const {
    return text_lines::LineHeight(font);
}

// --- Caret and editing ---

i32 ChatTextBox::CaretRight() {
    return text_lines::CaretRight(*this);
}

i32 ChatTextBox::CaretLeft() {
    return text_lines::CaretLeft(*this);
}

void ChatTextBox::CaretHome() {
    // CaretLeft does the moving; the loop ends when it returns 0 because the caret can go no
    // further.
    while (CaretLeft()) {
    }
}

void ChatTextBox::CaretEnd() {
    while (CaretRight()) {
    }
}

void ChatTextBox::InsertChar(u16 c) {
    text_lines::InsertChar(*this, c);
}

void ChatTextBox::DeleteBack() {
    text_lines::DeleteBack(*this);
}

// --- Input, focus, blink ---

void ChatTextBox::HandleEvent(InputEvent& event) {
    text_lines::HandleEvent(*this, event, true);
}

void ChatTextBox::OnFocusChanged() {
    FollowEntryFocus(*this, false);
}

void ChatTextBox::Update() {
    StepCaretBlink(*this);
    UpdateChildren();
}

// --- Drawing ---

void ChatTextBox::DrawCaret(Render2D* render, i32 caret_x, i32 caret_y) {
    if (!IsFocused() || !caret_visible || !font)
        return;
    const i32 line_x = caret_x - HalfSpacing(font);
    render->DrawLine(line_x, caret_y, line_x, caret_y - line_step, static_cast<u32>(caret_color), 0);
}

void ChatTextBox::Draw(Render2D* render) {
    text_lines::Draw(*this, render, [this, render] { DrawLines(render); });
}

void ChatTextBox::DrawLines(Render2D* render) {
    const i32 room_x = width - margin_right - margin_left;
    const i32 room_y = height - margin_bottom - margin_top;
    const i32 x0 = screen_x + margin_left;
    // y is a baseline, so the first line lies one step below the top margin: screen_y 100, margin
    // -3 and step 12 give 109.
    i32 y = screen_y + margin_top + line_step;
    if (lines.empty()) {
        // An empty box has no line to measure, so the caret is aligned as a text of width 0 and
        // one line_step high.
        DrawCaret(
            render, x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x, 0),
            y + Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom, room_y, line_step));
        return;
    }
    // The vertical offset is taken once for the whole block of lines; the horizontal one is taken
    // per line from its measured width.
    y += Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom, room_y, TextHeight());
    const ColorShift alert = AlertTint();
    i32 glyph_depth = 0;
    for (i32 i = 0; i < static_cast<i32>(lines.size()); ++i) {
        const WString& line = lines[static_cast<u32>(i)];
        const i32 length = static_cast<i32>(line.length());
        i32 x = x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x,
                                       line_widths[static_cast<u32>(i)]);
        i32 marker = -1;
        bool alert_line = false;
        // The line is scanned before drawing because its first character already needs the right
        // colour. Only the first sender marker counts, while an alert marker counts wherever it
        // stands.
        for (i32 j = 0; j < length; ++j) {
            const char16_t c = line[static_cast<u32>(j)];
            if (c == ChatMarkers::Sender && marker < 0)
                marker = j;
            if (c == ChatMarkers::Alert)
                alert_line = true;
        }
        font->color_shift = alert_line ? alert : name_tint;
        for (i32 j = 0; j < length; ++j) {
            // Without a marker, tint applies from the first character. With "Bob", the marker and
            // "Hi", the marker is at 3, so indices 0 to 3 (the colon included) keep the sender
            // colour and index 4 switches to tint.
            if (marker < 0 || j == marker + 1)
                font->color_shift = tint;
            // Tested before characters without a glyph are skipped, so the caret still shows when
            // it stands in front of one.
            if (i == caret_line && j == caret_col)
                DrawCaret(render, x, y);
            const char16_t c = j == marker ? u':' : line[static_cast<u32>(j)];
            // A skipped character leaves x unchanged, in step with the wrap, which measures the
            // markers as width 0.
            if (!Font::IsKnownChar(c))
                continue;
            const char16_t one[2] = {c, 0};
            font->depth = glyph_depth++;
            font->DrawText(one, x, y);
            x += font->GetCharWidth(c) + font->char_spacing;
        }
        // A caret behind the last character has an index the loop never reaches, so it is drawn
        // here.
        if (i == caret_line && caret_col == length)
            DrawCaret(render, x, y);
        y += line_step;
    }
}
