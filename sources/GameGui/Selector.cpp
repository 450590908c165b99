// Selector: stepping with and without wrap-around, the arrows, and key and pen input.
#include "sources/GameGui/Selector.h"

using namespace lumora;

// Keeps a value between 0 and max_value and lets two arrow buttons or the Left and Right keys step
// it. Keys only press an arrow; the arrow's Click then comes back through OnCommand, which tells
// the two apart by their ids and calls Increase or Decrease. Each of these stores a value within
// the maximum and reports Changed upwards. Layout reads the sizes of the parts and of the
// selector, so those must be set before it runs.
Selector::Selector() {
    right_arrow.id = 0;
    right_arrow.SetFocusable(false);
    right_arrow.EnableDragPress();
    left_arrow.id = 1;
    left_arrow.SetFocusable(false);
    left_arrow.EnableDragPress();
    AddChild(&value_frame);
    AddChild(&right_arrow);
    AddChild(&left_arrow);
    SetFocusable(true);
}

void Selector::Layout() {
    right_arrow.SetPosition(static_cast<i16>(width - right_arrow.width),
                            static_cast<i16>((height - right_arrow.height) >> 1));
    left_arrow.SetPosition(0, static_cast<i16>((height - left_arrow.height) >> 1));
    value_frame.SetPosition(static_cast<i16>((width - value_frame.width) >> 1),
                            static_cast<i16>((height - value_frame.height) >> 1));
}

void Selector::SetValue(u16 v) {
    value = v < max_value ? v : max_value;
    SendCommand(GuiCommands::Changed);
}

void Selector::Increase(u16 n) {
    // The sum is taken in 32 bits because value + n can exceed 65535.
    const u32 sum = u32{value} + n;
    u32 next = sum;
    // There are max_value + 1 values, hence the modulus: with a maximum of 4, value 3 and n 3,
    // wrapping gives 6 % 5 = 1.
    if (sum > max_value)
        next = wrap ? sum % (u32{max_value} + 1) : max_value;
    value = static_cast<u16>(next < max_value ? next : max_value);
    SendCommand(GuiCommands::Changed);
}

void Selector::Decrease(u16 n) {
    const i32 d = i32{value} - n;
    i32 next = d;
    if (d < 0) {
        const i32 period = i32{max_value} + 1;
        // The remainder of a negative number is not positive in C++, so the period is added: with
        // a maximum of 4, stepping 1 down from 0 gives (-1 + 5) % 5 = 4.
        next = wrap ? ((d % period) + period) % period : 0;
    }
    // Still needed without wrap-around: SetMax may have left the value above the maximum, so 9
    // with a maximum of 4 steps to 8 and is cut to 4.
    value = static_cast<u16>(next < max_value ? next : max_value);
    SendCommand(GuiCommands::Changed);
}

void Selector::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click && command_id == 0) {
        Increase(1);
        return;
    }
    if (code == GuiCommands::Click && command_id == 1) {
        Decrease(1);
        return;
    }
    Widget::OnCommand(command_id, code);
}

void Selector::OnFocusChanged() {
    SendCommand(IsFocused() ? GuiCommands::FocusGained : GuiCommands::FocusLost);
}

void Selector::HandleEvent(InputEvent& event) {
    if (event.handled || !Enabled())
        return;
    if (event.type == PenDown && CanFocus())
        SetFocus();
    Widget::HandleEvent(event);
    // Checked again because the children have had the event in between and may have handled it.
    if (event.handled || !Enabled() || event.type != KeyDown)
        return;
    if (event.x == Left) {
        left_arrow.Press();
        event.handled = 1;
    } else if (event.x == Right) {
        right_arrow.Press();
        event.handled = 1;
    }
}
