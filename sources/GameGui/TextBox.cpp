// TextBox: layout, caret movement, editing, input and drawing of the multi-line text widget.
#include "sources/GameGui/TextBox.h"

#include "engine/core/geometry.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextDrawScope.h"
#include "sources/GameGui/TextEntry.h"
#include "sources/GameGui/TextLayout.h"

using namespace lumora;

namespace {

i32 LineLength(const Vector<WString>& lines, i32 index) {
    return static_cast<i32>(lines[static_cast<u32>(index)].length());
}

bool HasGlyph(const WString& line, i32 index) {
    return Font::IsKnownChar(line[static_cast<u32>(index)]);
}

}  // namespace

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
    if (font)
        line_step = static_cast<i16>(line_step + font->line_spacing);
    dirty = 1;
}

// --- Text and layout ---

TextBox* TextBox::SetText(const char16_t* new_text) {
    lines.clear();
    line_widths.clear();
    text.clear();
    if (!font || !new_text)
        return this;
    text = new_text;
    Layout();
    ClampCaret();
    dirty = 1;
    SendCommand(GuiCommands::Changed);
    return this;
}

void TextBox::Reflow() {
    lines.clear();
    line_widths.clear();
    if (!font)
        return;
    Layout();
    ClampCaret();
    dirty = 1;
}

void TextBox::Layout() {
    lines.clear();
    line_widths.clear();
    if (text.empty())
        return;
    TextLayout layout(font, width - margin_left - margin_right, wrap, lines, line_widths);
    layout.Run(text, max_length);
}

u16 TextBox::TextHeight() const {
    i32 height_px = line_step * static_cast<i32>(lines.size());
    if (align & Alignment::AlignTop)
        height_px += margin_top;
    else if (align & Alignment::AlignBottom)
        height_px += margin_bottom;
    return static_cast<u16>(height_px);
}

i32 TextBox::LineHeight() const {
    if (!font)
        return -1;
    i32 w = 0;
    i32 h = 0;
    font->GetTextSize(u"", w, h);
    return h;
}

// --- Caret ---

void TextBox::RestartBlink() {
    RestartCaretBlink(*this);
}

void TextBox::ClampCaret() {
    const i32 count = static_cast<i32>(lines.size());
    if (count == 0) {
        caret_line = 0;
        caret_col = 0;
        return;
    }
    if (caret_line < 0)
        caret_line = 0;
    if (caret_col < 0)
        caret_col = 0;
    if (caret_line >= count) {
        caret_line = count - 1;
        caret_col = LineLength(lines, caret_line);
    } else if (caret_col > LineLength(lines, caret_line)) {
        caret_col = LineLength(lines, caret_line);
    }
}

i32 TextBox::CaretPosition() const {
    i32 pos = 0;
    const i32 count = static_cast<i32>(lines.size());
    for (i32 i = 0; i < caret_line && i < count; ++i)
        pos += LineLength(lines, i);
    return pos + caret_col;
}

i32 TextBox::CaretRight() {
    const i32 count = static_cast<i32>(lines.size());
    if (count == 0 || caret_line < 0 || caret_line >= count)
        return 0;
    const WString& line = lines[static_cast<u32>(caret_line)];
    const i32 length = static_cast<i32>(line.length());
    i32 col = caret_col < 0 ? 0 : caret_col;
    while (col < length && !HasGlyph(line, col))
        ++col;
    if (col < length) {
        caret_col = col + 1;
        RestartBlink();
        return 1;
    }
    if (caret_line + 1 < count) {
        ++caret_line;
        caret_col = 0;
        RestartBlink();
        return 1;
    }
    caret_col = length;
    return 0;
}

i32 TextBox::CaretLeft() {
    const i32 count = static_cast<i32>(lines.size());
    if (count == 0 || caret_line < 0 || caret_line > count)
        return 0;
    if (caret_col <= 0 || caret_line == count) {
        if (caret_line == 0)
            return 0;
        --caret_line;
        const WString& line = lines[static_cast<u32>(caret_line)];
        i32 col = static_cast<i32>(line.length());
        while (col > 0 && !HasGlyph(line, col - 1))
            --col;
        caret_col = col;
        RestartBlink();
        return 1;
    }
    const WString& line = lines[static_cast<u32>(caret_line)];
    i32 col = caret_col > static_cast<i32>(line.length()) ? static_cast<i32>(line.length()) : caret_col;
    while (col > 0 && !HasGlyph(line, col - 1))
        --col;
    if (col > 0)
        --col;
    caret_col = col;
    RestartBlink();
    return 1;
}

void TextBox::CaretHome() {
    while (CaretLeft()) {
    }
}

void TextBox::CaretEnd() {
    while (CaretRight()) {
    }
}

void TextBox::PlaceCaretInside(i32 pos) {
    const i32 count = static_cast<i32>(lines.size());
    for (i32 i = 0; i < count; ++i) {
        const i32 length = LineLength(lines, i);
        if (pos < length) {
            caret_line = i;
            caret_col = pos;
            return;
        }
        pos -= length;
    }
    caret_line = count > 0 ? count - 1 : 0;
    caret_col = count > 0 ? LineLength(lines, caret_line) : 0;
}

// --- Editing ---

void TextBox::InsertChar(u16 c) {
    if (c == 13)
        c = 10;
    if (!TakesChar(*this, c, true) || max_lines <= 0)
        return;
    const i32 count = static_cast<i32>(lines.size());
    if (max_lines == 1 && count == 0 && c == 10)
        return;
    if (count >= max_lines) {
        if (c == 10)
            return;
        if (wrap) {
            i32 w = 0;
            i32 h = 0;
            font->GetTextSize(lines.back().c_str(), w, h);
            last_line_width = static_cast<i16>(w);
            if (i64{w} + font->char_spacing + TextLayout::CharWidth(font, c) >= width)
                return;
        }
    }
    dirty = 1;
    if (count > 0) {
        const i32 length = static_cast<i32>(text.length());
        const i32 at = CaretPosition();
        const i32 pos = at < 0 ? 0 : (at > length ? length : at);
        text.insert(static_cast<u32>(pos), static_cast<char16_t>(c));
        Layout();
        PlaceCaretInside(pos);
    } else {
        text.clear();
        text += static_cast<char16_t>(c);
        Layout();
        caret_line = 0;
        caret_col = 0;
    }
    CaretRight();
    SendCommand(GuiCommands::Changed);
}

void TextBox::DeleteBack() {
    if (lines.empty())
        return;
    const i32 pos = CaretPosition();
    const bool removed = pos > 0 && pos <= static_cast<i32>(text.length());
    if (removed)
        text.erase(static_cast<u32>(pos - 1), 1);
    Layout();
    const i32 count = static_cast<i32>(lines.size());
    i32 rest = pos;
    caret_line = count;
    caret_col = 0;
    for (i32 i = 0; i < count; ++i) {
        const i32 length = LineLength(lines, i);
        if (length >= rest) {
            caret_line = i;
            caret_col = rest;
            break;
        }
        rest -= length;
    }
    CaretLeft();
    if (caret_line >= count)
        ClampCaret();
    dirty = 1;
    if (removed)
        SendCommand(GuiCommands::Changed);
}

// --- Input, focus, blink ---

void TextBox::CancelPending() {
    CancelPendingLetter(*this);
}

void TextBox::HandleEvent(InputEvent& event) {
    if (event.handled)
        return;
    if (event.type == PenDown && IsFocusable() && (flags & WidgetFlags::kHiddenOrDisabled) == 0) {
        SetFocus();
        event.handled = 1;
    }
    if (HandleEditingKey(*this, event) || event.type != Char)
        return;
    const u16 c = static_cast<u16>(event.x);
    if (c == 8) {
        DeleteBack();
        CancelPending();
        event.handled = 1;
        return;
    }
    if (multitap && kbd_mapper && !digits_only) {
        if (TypeThroughMultiTap(*this, c))
            event.handled = 1;
        return;
    }
    InsertChar(c);
    event.handled = 1;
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
    if (!font) {
        DrawChildren(render);
        dirty = 0;
        return;
    }
    {
        TextDrawScope scope(render, *this, font, alpha, tint);
        if (!scope.Open())
            return;
        DrawLines(render);
    }
    DrawChildren(render);
    dirty = 0;
}

void TextBox::DrawLines(Render2D* render) {
    const i32 room_x = width - margin_right - margin_left;
    const i32 x0 = screen_x + margin_left;
    i32 y = screen_y + margin_top + line_step - scroll_y;
    if (lines.empty()) {
        DrawCaret(render,
                  x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x, 0),
                  y + Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom,
                                        height - margin_bottom - margin_top, line_step));
    } else {
        y += Alignment::Offset(align, Alignment::AlignCenterY, Alignment::AlignBottom,
                               height - margin_bottom - margin_top, TextHeight());
        i32 glyph_depth = 0;
        for (i32 i = 0; i < static_cast<i32>(lines.size()); ++i) {
            const WString& line = lines[static_cast<u32>(i)];
            i32 x = x0 + Alignment::Offset(align, Alignment::AlignCenterX, Alignment::AlignRight, room_x,
                                           line_widths[static_cast<u32>(i)]);
            const i32 length = static_cast<i32>(line.length());
            for (i32 j = 0; j < length; ++j) {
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
            if (i == caret_line && caret_col == length)
                DrawCaret(render, x, y);
            y += line_step;
        }
    }
}
