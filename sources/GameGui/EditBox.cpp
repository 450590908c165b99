// EditBox: editing, the caret's pixel offset, the sideways scroll and the masked drawing of the entry field.
#include "sources/GameGui/EditBox.h"

#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/TextDrawScope.h"
#include "sources/GameGui/TextEntry.h"

using namespace lumora;

namespace {

// Holds one line of text with a caret and turns pen, key and character events into edits. Edits
// change the text and caret and set dirty; the next Draw then measures the caret's pixel offset,
// and DrawText adjusts the scroll from it before drawing. Masked text is measured with one fixed
// advance per character, apart from a pending multi-tap letter, which is shown in clear just
// before the caret. Key handling, blinking and focus changes go through helpers shared with other
// text entry. A font must be set before SetText, or the text stays empty.
i16 ClampToI16(i64 value) {
    return static_cast<i16>(value > INT16_MAX ? INT16_MAX : (value < INT16_MIN ? INT16_MIN : value));
}

}  // namespace

EditBox::EditBox() {
    SetFocusable(true);
    dirty = 1;
    tick_ms = EntryTickMs();
    // No font is set at this point, so this only clears the text and sends no Changed.
    SetText(u"");
}

// --- Set-up ---

EditBox* EditBox::SetText(const char16_t* new_text) {
    text.clear();
    if (!font || !new_text)
        return this;
    text = new_text;
    ClipText();
    dirty = 1;
    SendCommand(GuiCommands::Changed);
    return this;
}

void EditBox::ClipText() {
    // A negative max_length means no limit, while 0 keeps no characters at all.
    if (max_length >= 0 && static_cast<i64>(text.length()) > max_length)
        text.resize(static_cast<u32>(max_length));
}

void EditBox::SetMaxLength(i32 n) {
    max_length = n;
    dirty = 1;
}

void EditBox::SetMargins(i16 left, i16 top, i16 right) {
    margin_left = left;
    margin_top = top;
    margin_right = right;
    margin_bottom = 0;
    dirty = 1;
}

void EditBox::SetPassword() {
    mask_char = u'*';
    // The mask is measured only if a font is already there. If the font is set or replaced later,
    // MeasureMask has to be called again, or the old width stays in use.
    if (font)
        MeasureMask();
    dirty = 1;
}

void EditBox::MeasureMask() {
    if (font)
        mask_width = static_cast<i16>(font->GetCharWidth(mask_char));
}

// --- Caret and editing ---

void EditBox::ClampCaret() {
    const i32 length = static_cast<i32>(text.length());
    if (caret > length)
        caret = length;
    if (caret < 0)
        caret = 0;
}

void EditBox::RestartBlink() {
    RestartCaretBlink(*this);
}

bool EditBox::LetterPending() const {
    return multitap && kbd_mapper && kbd_mapper->pending;
}

// Skips characters the font does not know, then steps over one known character. With an unknown
// character at index 1 of three, a caret at 1 goes to 3. It returns 0 when no known character lies
// ahead, which is what ends the loop in CaretEnd.
i32 EditBox::CaretRight() {
    ClampCaret();
    const i32 length = static_cast<i32>(text.length());
    if (caret >= length)
        return 0;
    while (caret < length && !Font::IsKnownChar(text[static_cast<u32>(caret)]))
        ++caret;
    if (caret >= length)
        return 0;
    ++caret;
    dirty = 1;
    return 1;
}

// Mirror of CaretRight: it passes unknown characters to the left, then one known character, and
// ends on the index of that known one. DeleteBack relies on this to find what to erase.
i32 EditBox::CaretLeft() {
    ClampCaret();
    if (caret == 0)
        return 0;
    while (caret > 0 && !Font::IsKnownChar(text[static_cast<u32>(caret - 1)]))
        --caret;
    if (caret == 0)
        return 0;
    --caret;
    dirty = 1;
    return 1;
}

void EditBox::CaretHome() {
    while (CaretLeft()) {
    }
}

void EditBox::CaretEnd() {
    while (CaretRight()) {
    }
}

void EditBox::InsertChar(u16 c) {
    if (!TakesChar(*this, c, false))
        return;
    ClampCaret();
    text.insert(static_cast<u32>(caret), static_cast<char16_t>(c));
    // If the insert exceeds the limit, characters fall off the end, not at the caret. With
    // max_length 3, putting x at index 1 of "abc" gives "axbc", then "axb". Clipping comes before
    // CaretRight so that the caret is clamped to the final length.
    ClipText();
    CaretRight();
    dirty = 1;
    SendCommand(GuiCommands::Changed);
}

void EditBox::DeleteBack() {
    if (text.empty())
        return;
    bool removed = false;
    // CaretLeft leaves the caret on the character it crossed, so erasing there removes it: "abc"
    // with the caret at 2 becomes "ac" with the caret at 1. At the start nothing is removed and no
    // Changed is sent.
    if (CaretLeft()) {
        text.erase(static_cast<u32>(caret), 1);
        removed = true;
    }
    ClipText();
    dirty = 1;
    if (removed)
        SendCommand(GuiCommands::Changed);
}

// --- Input, focus, blink ---

void EditBox::HandleEvent(InputEvent& event) {
    if (event.handled)
        return;
    if (event.type == PenDown && CanFocus()) {
        SetFocus();
        event.handled = 1;
    }
    if (HandleEditingKey(*this, event) || event.type != Char)
        return;
    // A Char event carries its character code in x.
    const u16 c = static_cast<u16>(event.x);
    event.handled = 1;
    if (c == 8) {
        DeleteBack();
        CancelPendingLetter(*this);
        return;
    }
    // Enter and characters unknown to the font are consumed without an edit, but they still end a
    // pending letter.
    if (c == 13 || (font && !Font::IsKnownChar(c))) {
        CancelPendingLetter(*this);
        return;
    }
    if (multitap && kbd_mapper && !digits_only) {
        // When the multi-tap path does not take the character, the handled mark is withdrawn so
        // that others can use the event.
        if (!TypeThroughMultiTap(*this, c))
            event.handled = 0;
        return;
    }
    InsertChar(c);
}

void EditBox::OnFocusChanged() {
    NotifyEntryFocus(*this);
}

void EditBox::Update() {
    StepCaretBlink(*this);
    UpdateChildren();
}

// --- Drawing ---

i32 EditBox::ShownWidth(i32 count, bool clear_last) const {
    if (count <= 0)
        return 0;
    if (!mask_char) {
        WString prefix = text.substr(0, static_cast<u32>(count));
        i32 w = 0;
        i32 h = 0;
        font->GetTextSize(prefix.c_str(), w, h);
        return w;
    }
    const i64 spacing = font->char_spacing;
    i64 shown = (mask_width + spacing) * count - spacing;
    if (clear_last)
        shown += font->GetCharWidth(text[static_cast<u32>(count - 1)]) - mask_width;
    return static_cast<i32>(shown > INT32_MAX ? INT32_MAX : shown);
}

void EditBox::UpdateCaretX() {
    if (text.empty() || !font) {
        caret = 0;
        caret_x = 0;
        return;
    }
    ClampCaret();
    // A pending letter stands directly before the caret, so the last measured character takes its
    // real width instead of the mask's.
    caret_x = ClampToI16(ShownWidth(caret, LetterPending() && caret > 0));
    RestartBlink();
}

void EditBox::DrawCaret(Render2D* render, i32 caret_x_px, i32 caret_y) {
    DrawTextCaret(*this, render, caret_x_px, caret_y);
}

void EditBox::Draw(Render2D* render) {
    // pending_shown still holds the previous draw's state here. This forces one more measurement
    // after a letter stops pending, when it shrinks or grows back to the mask's width.
    if (dirty || pending_shown)
        UpdateCaretX();
    pending_shown = LetterPending() ? 1 : 0;
    if (!font) {
        DrawChildren(render);
        dirty = 0;
        return;
    }
    i32 w = 0;
    i32 h = 0;
    font->GetTextSize(u"", w, h);
    const i32 x0 = screen_x + margin_left;
    const i32 y0 = screen_y + margin_top;
    if (text.empty()) {
        DrawCaret(render, x0 + caret_x, y0 + h);
        DrawChildren(render);
        dirty = 0;
        return;
    }
    {
        TextDrawScope scope(render, *this, font, alpha, tint);
        // Returning here leaves dirty set, so the caret is measured again at the next draw. The
        // enclosing braces end the scope before the children are drawn.
        if (!scope.Open())
            return;
        DrawText(render, x0, y0 + h);
    }
    DrawChildren(render);
    dirty = 0;
}

void EditBox::DrawText(Render2D* render, i32 x0, i32 baseline) {
    const bool focused = IsFocused();
    const bool clear_last = focused && pending_shown && caret > 0;
    const i32 length = static_cast<i32>(text.length());
    // Adding the width difference of the clear letter keeps the total in step with what the loop
    // below draws, even when that letter is in the middle of the text.
    const i32 text_width =
        ShownWidth(length, false) +
        (clear_last && mask_char ? font->GetCharWidth(text[static_cast<u32>(caret - 1)]) - mask_width : 0);
    // Scrolls as little as needed. With 100 pixels of room and caret_x 130, scroll becomes 30 and
    // the caret sits on the right edge; a caret left of the box is brought to the left edge. If
    // text 120 wide is scrolled by 40, its end would show at 80, so scroll drops to 20 to fill the
    // room. Text that fits is not scrolled.
    if (focused) {
        const i32 room = width - margin_right - margin_left;
        const i32 right_edge = x0 + room;
        const i32 caret_screen = x0 + caret_x - scroll;
        if (caret_screen > right_edge)
            scroll = ClampToI16(i64{caret_x} - room);
        else if (caret_screen < x0)
            scroll = caret_x;
        else if (text_width > room) {
            if (i64{text_width} + x0 - scroll < right_edge)
                scroll = ClampToI16(i64{text_width} - room);
        } else {
            scroll = 0;
        }
    }
    // Unfocused text is drawn from its start, but scroll keeps its value for when focus returns.
    const i32 shift = focused ? scroll : 0;
    i32 x = x0 - shift;
    if (mask_char) {
        for (i32 i = 0; i < length; ++i) {
            font->depth = i;
            if (clear_last && i == caret - 1) {
                const char16_t c = text[static_cast<u32>(i)];
                font->DrawChar(c, x, baseline);
                x += font->GetCharWidth(c) + font->char_spacing;
            } else {
                font->DrawChar(mask_char, x, baseline);
                x += mask_width + font->char_spacing;
            }
        }
    } else {
        font->DrawText(text.c_str(), x, baseline);
    }
    DrawCaret(render, x0 + caret_x - scroll + (caret > 0 ? HalfSpacing(font) : 0), baseline);
}
