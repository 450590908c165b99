// TextLines: the wrapped lines of a multi-line text box and the caret and editing on them, shared by the
// boxes that wrap with TextLayout (TextBox, ChatTextBox).
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "engine/system/input_event.h"
#include "sources/GameGui/TextDrawScope.h"
#include "sources/GameGui/TextEntry.h"
#include "sources/GameGui/TextLayout.h"
#include "sources/GameGui/Widget.h"

// A box here has: text, lines, line_widths, font, width, margin_left, margin_right, wrap, max_length,
// max_lines, last_line_width, caret_line, caret_col, the blink fields, multitap and kbd_mapper, and the
// operations InsertChar, DeleteBack and the caret moves that its input calls.
namespace text_lines {

inline lumora::i32 LineLength(const lumora::Vector<lumora::WString>& lines, lumora::i32 index) {
    return static_cast<lumora::i32>(lines[static_cast<lumora::u32>(index)].length());
}

inline bool HasGlyph(const lumora::WString& line, lumora::i32 index) {
    return lumora::Font::IsKnownChar(line[static_cast<lumora::u32>(index)]);
}

// The font's line height at its y scale; -1 without a font.
inline lumora::i32 LineHeight(const lumora::Font* font) {
    if (!font)
        return -1;
    lumora::i32 w = 0;
    lumora::i32 h = 0;
    font->GetTextSize(u"", w, h);
    return h;
}

// Clears the lines and, for a non-empty text, wraps it (cut to max_length) into the room between the
// margins.
template <typename Box>
void LayOut(Box& box) {
    box.lines.clear();
    box.line_widths.clear();
    if (box.text.empty())
        return;
    TextLayout layout(box.font, box.width - box.margin_left - box.margin_right, box.wrap, box.lines,
                      box.line_widths);
    layout.Run(box.text, box.max_length);
}

// Puts the caret back onto the lines: (0, 0) without lines, the end of the last line past it.
template <typename Box>
void ClampCaret(Box& box) {
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    if (count == 0) {
        box.caret_line = 0;
        box.caret_col = 0;
        return;
    }
    if (box.caret_line < 0)
        box.caret_line = 0;
    if (box.caret_col < 0)
        box.caret_col = 0;
    if (box.caret_line >= count) {
        box.caret_line = count - 1;
        box.caret_col = LineLength(box.lines, box.caret_line);
    } else if (box.caret_col > LineLength(box.lines, box.caret_line)) {
        box.caret_col = LineLength(box.lines, box.caret_line);
    }
}

// Characters of the lines before the caret's line plus its column.
template <typename Box>
lumora::i32 CaretPosition(const Box& box) {
    lumora::i32 pos = 0;
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    for (lumora::i32 i = 0; i < box.caret_line && i < count; ++i)
        pos += LineLength(box.lines, i);
    return pos + box.caret_col;
}

// Over the characters without a glyph, then over one visible character, else onto the next line; 1 when
// the caret moved.
template <typename Box>
lumora::i32 CaretRight(Box& box) {
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    if (count == 0 || box.caret_line < 0 || box.caret_line >= count)
        return 0;
    const lumora::WString& line = box.lines[static_cast<lumora::u32>(box.caret_line)];
    const lumora::i32 length = static_cast<lumora::i32>(line.length());
    lumora::i32 col = box.caret_col < 0 ? 0 : box.caret_col;
    while (col < length && !HasGlyph(line, col))
        ++col;
    if (col < length) {
        box.caret_col = col + 1;
        RestartCaretBlink(box);
        return 1;
    }
    if (box.caret_line + 1 < count) {
        ++box.caret_line;
        box.caret_col = 0;
        RestartCaretBlink(box);
        return 1;
    }
    box.caret_col = length;
    return 0;
}

// Back over one visible character (stopping at column 0), or at column 0 to the previous line's end
// before its line break; 1 when the caret moved.
template <typename Box>
lumora::i32 CaretLeft(Box& box) {
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    if (count == 0 || box.caret_line < 0 || box.caret_line > count)
        return 0;
    if (box.caret_col <= 0 || box.caret_line == count) {
        if (box.caret_line == 0)
            return 0;
        --box.caret_line;
        const lumora::WString& line = box.lines[static_cast<lumora::u32>(box.caret_line)];
        lumora::i32 col = static_cast<lumora::i32>(line.length());
        while (col > 0 && !HasGlyph(line, col - 1))
            --col;
        box.caret_col = col;
        RestartCaretBlink(box);
        return 1;
    }
    const lumora::WString& line = box.lines[static_cast<lumora::u32>(box.caret_line)];
    const lumora::i32 length = static_cast<lumora::i32>(line.length());
    lumora::i32 col = box.caret_col > length ? length : box.caret_col;
    while (col > 0 && !HasGlyph(line, col - 1))
        --col;
    if (col > 0)
        --col;
    box.caret_col = col;
    RestartCaretBlink(box);
    return 1;
}

// The caret at absolute position pos: the line in which pos lies before the line's end.
template <typename Box>
void PlaceCaretInside(Box& box, lumora::i32 pos) {
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    for (lumora::i32 i = 0; i < count; ++i) {
        const lumora::i32 length = LineLength(box.lines, i);
        if (pos < length) {
            box.caret_line = i;
            box.caret_col = pos;
            return;
        }
        pos -= length;
    }
    box.caret_line = count > 0 ? count - 1 : 0;
    box.caret_col = count > 0 ? LineLength(box.lines, box.caret_line) : 0;
}

// Inserts c at the caret and leaves the caret after it; a carriage return goes in as a line break. Refuses
// without a font, for a character without a glyph (a line break excepted), at max_length, while
// max_lines is 0, for a line break into an empty single-line box or at the line limit, and at the line
// limit for a character that would not fit on the last line. True when c went in.
template <typename Box>
bool InsertChar(Box& box, lumora::u16 c) {
    if (c == 13)
        c = 10;
    if (!FitsChar(box, c, true) || box.max_lines <= 0)
        return false;
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    if (box.max_lines == 1 && count == 0 && c == 10)
        return false;
    if (count >= box.max_lines) {
        if (c == 10)
            return false;
        if (box.wrap) {
            lumora::i32 w = 0;
            lumora::i32 h = 0;
            box.font->GetTextSize(box.lines.back().c_str(), w, h);
            box.last_line_width = static_cast<lumora::i16>(w);
            if (lumora::i64{w} + box.font->char_spacing + TextLayout::CharWidth(box.font, c) >= box.width)
                return false;
        }
    }
    box.dirty = 1;
    if (count > 0) {
        const lumora::i32 length = static_cast<lumora::i32>(box.text.length());
        const lumora::i32 at = CaretPosition(box);
        const lumora::i32 pos = at < 0 ? 0 : (at > length ? length : at);
        box.text.insert(static_cast<lumora::u32>(pos), static_cast<char16_t>(c));
        LayOut(box);
        PlaceCaretInside(box, pos);
    } else {
        box.text.clear();
        box.text += static_cast<char16_t>(c);
        LayOut(box);
        box.caret_line = 0;
        box.caret_col = 0;
    }
    CaretRight(box);
    return true;
}

// Removes the character before the caret and lays the text out again (also when nothing was removed);
// the caret ends where the character was. True when a character was removed.
template <typename Box>
bool DeleteBack(Box& box) {
    if (box.lines.empty())
        return false;
    const lumora::i32 pos = CaretPosition(box);
    const bool removed = pos > 0 && pos <= static_cast<lumora::i32>(box.text.length());
    if (removed)
        box.text.erase(static_cast<lumora::u32>(pos - 1), 1);
    LayOut(box);
    const lumora::i32 count = static_cast<lumora::i32>(box.lines.size());
    lumora::i32 rest = pos;
    box.caret_line = count;
    box.caret_col = 0;
    for (lumora::i32 i = 0; i < count; ++i) {
        const lumora::i32 length = LineLength(box.lines, i);
        if (length >= rest) {
            box.caret_line = i;
            box.caret_col = rest;
            break;
        }
        rest -= length;
    }
    CaretLeft(box);
    if (box.caret_line >= count)
        ClampCaret(box);
    box.dirty = 1;
    return removed;
}

// A box's input: a tap focuses it; the editing keys move the caret and edit; backspace deletes; other
// characters go through the multi-tap entry when multitap_typing allows it and the box has multi-tap on
// with a mapper, else straight in. Up, Down, Fire, the soft keys and keys without letters stay unhandled.
template <typename Box>
void HandleEvent(Box& box, lumora::InputEvent& event, bool multitap_typing) {
    if (event.handled)
        return;
    if (event.type == lumora::PenDown && box.IsFocusable() &&
        (box.flags & WidgetFlags::kHiddenOrDisabled) == 0) {
        box.SetFocus();
        event.handled = 1;
    }
    if (HandleEditingKey(box, event) || event.type != lumora::Char)
        return;
    const lumora::u16 c = static_cast<lumora::u16>(event.x);
    if (c == 8) {
        box.DeleteBack();
        CancelPendingLetter(box);
        event.handled = 1;
        return;
    }
    if (multitap_typing && box.multitap && box.kbd_mapper) {
        if (TypeThroughMultiTap(box, c))
            event.handled = 1;
        return;
    }
    box.InsertChar(c);
    event.handled = 1;
}

// A box's drawing: without a font only the children; else draw_lines() inside the box's TextDrawScope
// (nothing at all, children included, when the box lies outside the visible area), then the children.
// The dirty flag is cleared once the box has drawn.
template <typename Box, typename DrawLines>
void Draw(Box& box, lumora::Render2D* render, DrawLines draw_lines) {
    if (box.font) {
        TextDrawScope scope(render, box, box.font, box.alpha, box.tint);
        if (!scope.Open())
            return;
        draw_lines();
    }
    box.DrawChildren(render);
    box.dirty = 0;
}

}  // namespace text_lines
