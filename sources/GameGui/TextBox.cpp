// TextBox: layout, caret movement, editing, input and drawing of the multi-line text widget.
#include "sources/GameGui/TextBox.h"

#include "engine/core/geometry.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextEntry.h"
#include "sources/GameGui/TextLayout.h"
#include "sources/GameGui/TextLines.h"

using namespace lumora;

// Holds a text, the lines it is broken into, their widths and a caret, and draws them glyph by
// glyph. SetText and Reflow rebuild the lines through Layout and then clamp the caret; the setters
// don't, so a new font or margin needs one of these two to break the lines anew. Line breaking,
// caret steps, edits and events go to the text_lines functions, which work on this object
// directly. An edit sends Changed only when such a function reports that it changed something.
TextBox::TextBox() {
    SetFocusable(true);
    dirty = 1;
    tick_ms = EntryTickMs();
}

// --- Set-up ---

void TextBox::SetFont(Font* new_font) {
    if (new_font == font)
        return;
    font = new_font;
    // Line spacing 12 and extra spacing 2 give 14. Changing the font this way discards what
    // AddFontLineSpacing added; setting the same font again returns earlier and keeps it.
    line_step = static_cast<i16>((font ? font->line_spacing : 0) + extra_line_spacing);
    dirty = 1;
}

void TextBox::SetMargins(i16 left, i16 top, i16 right, i16 bottom) {
    margin_left = left;
    margin_top = top;
    margin_right = right;
    margin_bottom = bottom;
    dirty = 1;
}

void TextBox::SetAlignment(u16 bits) {
    align = bits;
    dirty = 1;
}

void TextBox::SetTint(i32 r, i32 g, i32 b) {
    tint.Set(r, g, b);
    dirty = 1;
}

void TextBox::SetMaxLength(i32 n) {
    // Only the limit is stored; a text that is already longer isn't cut here.
    max_length = n;
    dirty = 1;
}

void TextBox::SetSingleLine() {
    max_lines = 1;
}

void TextBox::SetDigitsOnly() {
    digits_only = 1;
}

void TextBox::AddFontLineSpacing() {
    // Adds up with each call: a step of 14 with line spacing 12 becomes 26, then 38.
    if (font)
        line_step = static_cast<i16>(line_step + font->line_spacing);
    dirty = 1;
}

// --- Text and layout ---

TextBox* TextBox::SetText(const char16_t* new_text) {
    // Clearing comes before the test, so a null text or a missing font leaves the box empty,
    // without a Changed command. For the same reason new_text must not point into this box's own
    // text.
    lines.clear();
    line_widths.clear();
    text.clear();
    if (!font || !new_text)
        return this;
    text = new_text;
    Layout();
    // The caret may lie beyond the new text, so it is clamped once the new lines exist.
    ClampCaret();
    dirty = 1;
    SendCommand(GuiCommands::Changed);
    return this;
}

void TextBox::Reflow() {
    // The text itself stays, so no Changed is sent, and a box that had no font can get its lines
    // by a later call.
    lines.clear();
    line_widths.clear();
    if (!font)
        return;
    Layout();
    ClampCaret();
    dirty = 1;
}

void TextBox::Layout() {
    text_lines::LayOut(*this);
}

u16 TextBox::TextHeight() const {
    // Three lines of 14 with a top margin of 4 give 46 when aligned to the top. If both bits are
    // set the top margin counts; with neither, no margin is added.
    i32 height_px = line_step * static_cast<i32>(lines.size());
    if (align & Alignment::AlignTop)
        height_px += margin_top;
    else if (align & Alignment::AlignBottom)
        height_px += margin_bottom;
    return static_cast<u16>(height_px);
}

i32 TextBox::LineHeight() const {
    return text_lines::LineHeight(font);
}

// --- Caret ---

void TextBox::ClampCaret() {
    text_lines::ClampCaret(*this);
}

i32 TextBox::CaretPosition() const {
    return text_lines::CaretPosition(*this);
}

i32 TextBox::CaretRight() {
    return text_lines::CaretRight(*this);
}

i32 TextBox::CaretLeft() {
    return text_lines::CaretLeft(*this);
}

void TextBox::CaretHome() {
    // The step does the work and returns 0 once the caret can go no further, which ends the loop.
    while (CaretLeft()) {
    }
}

void TextBox::CaretEnd() {
    while (CaretRight()) {
    }
}

// --- Editing ---

void TextBox::InsertChar(u16 c) {
    // Filters single characters only; a text given to SetText isn't checked for digits.
    if (digits_only && (c < u'0' || c > u'9'))
        return;
    if (text_lines::InsertChar(*this, c))
        SendCommand(GuiCommands::Changed);
}

void TextBox::DeleteBack() {
    if (text_lines::DeleteBack(*this))
        SendCommand(GuiCommands::Changed);
}

// --- Input, focus, blink ---

void TextBox::HandleEvent(InputEvent& event) {
    text_lines::HandleEvent(*this, event, digits_only == 0);
}

void TextBox::OnFocusChanged() {
    NotifyEntryFocus(*this);
}

void TextBox::Update() {
    StepCaretBlink(*this);
    UpdateChildren();
}

// --- Drawing ---

void TextBox::DrawCaret(Render2D* render, i32 caret_x, i32 caret_y) {
    DrawTextCaret(*this, render, caret_x, caret_y);
}

void TextBox::Draw(Render2D* render) {
    // DrawLines is handed over as a callback, so text_lines::Draw decides when the lines are
    // drawn.
    text_lines::Draw(*this, render, [this, render] { DrawLines(render); });
}

void TextBox::DrawLines(Render2D* render) {
    const i32 room_x = width - margin_right - margin_left;
    const i32 x0 = screen_x + margin_left;
    // Begins one line step below the top margin, less the scroll: margin 4, step 14 and scroll 10
    // give screen_y + 8.
    i32 y = screen_y + margin_top + line_step - scroll_y;
    // An empty box still shows its caret, aligned as if there were one line of width 0.
    if (lines.empty()) {
        DrawCaret(render,
                  x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x, 0),
                  y + Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom,
                                        height - margin_bottom - margin_top, line_step));
    } else {
        // The lines move vertically as one block, while each is aligned horizontally by its own
        // width below.
        y += Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom,
                               height - margin_bottom - margin_top, TextHeight());
        // Runs on across all lines, so no two glyphs of the box share a depth.
        i32 glyph_depth = 0;
        for (i32 i = 0; i < static_cast<i32>(lines.size()); ++i) {
            const WString& line = lines[static_cast<u32>(i)];
            i32 x = x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x,
                                           line_widths[static_cast<u32>(i)]);
            const i32 length = static_cast<i32>(line.length());
            for (i32 j = 0; j < length; ++j) {
                // Tested before the skips below, so the caret also appears in front of a character
                // that isn't drawn. Skipped characters don't move x but still count in j, which
                // keeps caret_col an index into the line.
                if (i == caret_line && j == caret_col)
                    DrawCaret(render, x, y);
                const char16_t c = line[static_cast<u32>(j)];
                if (!Font::IsKnownChar(c))
                    continue;
                const i32 glyph_width = font->GetCharWidth(c);
                if (glyph_width == 0)
                    continue;
                const char16_t one[2] = {c, 0};
                font->depth = glyph_depth++;
                font->DrawText(one, x, y);
                x += glyph_width + font->char_spacing;
            }
            // The loop ends before j reaches the length, so a caret behind the last character, or
            // in an empty line, is drawn here.
            if (i == caret_line && caret_col == length)
                DrawCaret(render, x, y);
            y += line_step;
        }
    }
}
