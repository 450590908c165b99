// TextEntry: what the text entry boxes (TextBox, EditBox, ChatTextBox) share: the editing keys, the multi-tap
// typing rule, the caret's blink and drawing, and the focus notifications.
#pragma once

#include "engine/core/types.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "engine/system/input_event.h"
#include "sources/GameGui/MultiTapInput.h"
#include "sources/GameGui/Widget.h"

// Virtual-key codes of the desktop editing keys.
struct EditKeys {
    enum Enum : lumora::i32 { End = 35, Home = 36, Delete = 46, F9 = 120 };
};

// Half the font's character spacing, rounded to nearest (halves away from zero).
inline lumora::i32 HalfSpacing(const lumora::Font* font) {
    const lumora::i32 spacing = font->char_spacing;
    return spacing >= 0 ? (spacing + 1) / 2 : (spacing - 1) / 2;
}

// The caret of a focused box in the shown phase of its blink: a vertical line in the box's caret colour,
// half a spacing left of x, from one pixel below baseline y up through the font's line height.
template <typename Box>
void DrawTextCaret(const Box& box, lumora::Render2D* render, lumora::i32 x, lumora::i32 y) {
    if (!box.IsFocused() || !box.caret_visible || !box.font)
        return;
    lumora::i32 w = 0;
    lumora::i32 h = 0;
    box.font->GetTextSize(u"", w, h);
    const lumora::i32 line_x = x - HalfSpacing(box.font);
    render->DrawLine(line_x, y + 1, line_x, y - h + 1, static_cast<lumora::u32>(box.caret_color), 0);
}

// Whether a box may take c by the character rules every text box shares: a font is set, c has a glyph
// (or is a line break the box allows), and the length limit (-1 none) is not reached.
template <typename Box>
bool FitsChar(const Box& box, lumora::u16 c, bool line_break_allowed) {
    if (!box.font || (!lumora::Font::IsKnownChar(c) && !(line_break_allowed && c == 10)))
        return false;
    return box.max_length < 0 || static_cast<lumora::i64>(box.text.length()) < box.max_length;
}

// FitsChar, and only the digits 0 to 9 in a box that asks for digits only.
template <typename Box>
bool TakesChar(const Box& box, lumora::u16 c, bool line_break_allowed) {
    if (box.digits_only && (c < u'0' || c > u'9'))
        return false;
    return FitsChar(box, c, line_break_allowed);
}

// Ends the box's pending multi-tap letter while multi-tap is on with a mapper; the letter shown stays.
template <typename Box>
void CancelPendingLetter(Box& box) {
    if (box.multitap && box.kbd_mapper)
        box.kbd_mapper->CancelPending();
}

// The key-down part of a text box's input: Right, Left, Home and End move the caret, Delete removes the
// character after it, Mode cycles the letter case and F9 asks for the other input language (both only
// with multi-tap on). Marks these handled and returns true; false for every other event.
template <typename Box>
bool HandleEditingKey(Box& box, lumora::InputEvent& event) {
    if (event.type != lumora::KeyDown)
        return false;
    const bool multitap = box.multitap && box.kbd_mapper;
    switch (event.x) {
        case lumora::Right:
            box.CaretRight();
            CancelPendingLetter(box);
            break;
        case lumora::Left:
            box.CaretLeft();
            CancelPendingLetter(box);
            break;
        case lumora::Mode:
            if (multitap)
                box.kbd_mapper->CycleCaseMode();
            break;
        case EditKeys::F9:
            if (multitap)
                box.SendCommand(GuiCommands::SwitchInputLanguage);
            break;
        case EditKeys::Home:
            CancelPendingLetter(box);
            box.CaretHome();
            break;
        case EditKeys::End:
            CancelPendingLetter(box);
            box.CaretEnd();
            break;
        case EditKeys::Delete:
            if (box.CaretRight())
                box.DeleteBack();
            CancelPendingLetter(box);
            break;
        default:
            return false;
    }
    event.handled = 1;
    return true;
}

// A typed character through the box's multi-tap mapper: a new key's letter is inserted (the letter it
// fixed is already shown), the same key again replaces the letter before the caret by the next of its
// group. False, with nothing changed, for a key without letters.
template <typename Box>
bool TypeThroughMultiTap(Box& box, lumora::u16 c) {
    MultiTapInput* mapper = box.kbd_mapper;
    const bool was_pending = mapper->pending != 0;
    if (mapper->HandleKey(c) != 0) {
        box.InsertChar(mapper->pending_char);
        return true;
    }
    if (mapper->pending_char == 0)
        return false;
    if (was_pending)
        box.DeleteBack();
    box.InsertChar(mapper->pending_char);
    return true;
}

// Shows the caret and starts its blink phase afresh.
template <typename Box>
void RestartCaretBlink(Box& box) {
    box.blink_timer = 0;
    box.caret_visible = 1;
}

// One update step of the blink: the phase toggles once more than blink_period ms have passed.
template <typename Box>
void StepCaretBlink(Box& box) {
    box.blink_timer = static_cast<lumora::i16>(box.blink_timer + box.tick_ms);
    if (box.blink_timer > box.blink_period) {
        box.caret_visible = box.caret_visible ? 0 : 1;
        box.blink_timer = 0;
    }
}

// Gaining focus: caret to the end, FocusGained (when notify), the blink afresh. Losing it: the pending
// letter ends, FocusLost (when notify).
template <typename Box>
void FollowEntryFocus(Box& box, bool notify) {
    if (box.IsFocused()) {
        box.CaretEnd();
        if (notify)
            box.SendCommand(GuiCommands::FocusGained);
        RestartCaretBlink(box);
    } else {
        CancelPendingLetter(box);
        if (notify)
            box.SendCommand(GuiCommands::FocusLost);
    }
}

// FollowEntryFocus with FocusGained and FocusLost sent.
template <typename Box>
void NotifyEntryFocus(Box& box) {
    FollowEntryFocus(box, true);
}

// The update step length at the application's rate: 1000 / updates per second.
lumora::i16 EntryTickMs();
