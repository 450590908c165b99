// Slider: layout, the thumb's place by the value, stepping, and setting the value with the pen.
#include "sources/GameGui/Slider.h"

#include "engine/math/fixed.h"

using namespace lumora;

// Maps a value to a thumb's height on a vertical track and a pen's height back to a value. Layout
// computes the range of the thumb's centre from the sizes of the slider and its parts, so these
// must be set first; UpdateThumb and HandleEvent both rely on that range. Button clicks arrive
// through OnCommand and step the value. The value methods store the value, then move the thumb,
// then report Changed, so a listener finds the slider already up to date.
Slider::Slider() {
    up_button.id = 0;
    up_button.SetFocusable(false);
    up_button.EnableDragPress();
    down_button.id = 1;
    down_button.SetFocusable(false);
    down_button.EnableDragPress();
    AddChild(&track);
    AddChild(&thumb);
    AddChild(&up_button);
    AddChild(&down_button);
}

void Slider::Layout() {
    const i32 w = width;
    const i32 h = height;
    up_button.SetPosition(static_cast<i16>((w - up_button.width) >> 1), 0);
    down_button.SetPosition(static_cast<i16>((w - down_button.width) >> 1),
                            static_cast<i16>(h - down_button.height));
    track.SetPosition(static_cast<i16>((w - track.width) >> 1), up_button.height);
    track.SetHeight(static_cast<i16>(h - down_button.height - up_button.height));
    thumb.SetX(static_cast<i16>((w - thumb.width) >> 1));
    // With a height of 100, buttons 10 tall and a thumb 8 tall, the centre runs from 14 to 86, and
    // the thumb just touches a button at either end.
    track_top = static_cast<i16>(up_button.height + (thumb.height >> 1));
    track_bottom = static_cast<i16>(h - (thumb.height >> 1) - down_button.height);
    UpdateThumb();
}

void Slider::UpdateThumb() {
    // The fraction is measured from the top, so this starting value puts the thumb at the bottom
    // when the maximum is 0 and avoids dividing by it.
    i64 r = kFixedOne;
    if (max_value != 0)
        r = kFixedOne - (i64{value} * kFixedOne) / max_value;
    const i64 centre = i64{track_top} * kFixedOne + r * (track_bottom - track_top);
    // Goes from the centre to the thumb's top by half its height in whole pixels; a height of 9
    // counts as 8, matching the shift in Layout.
    const i64 top = centre - i64{(thumb.height & ~1) / 2} * kFixedOne;
    thumb.SetY(static_cast<i16>(top / kFixedOne));
}

void Slider::SetValue(u16 v) {
    value = v < max_value ? v : max_value;
    UpdateThumb();
    SendCommand(GuiCommands::Changed);
}

void Slider::SetMax(u16 m) {
    max_value = m;
    if (m < value) {
        value = m;
        UpdateThumb();
        SendCommand(GuiCommands::Changed);
        return;
    }
    // The thumb moves even though the value stays, because its place depends on value / max_value.
    UpdateThumb();
}

void Slider::StepForward(u16 n) {
    const u32 next = u32{value} + n;
    value = static_cast<u16>(next < max_value ? next : max_value);
    UpdateThumb();
    SendCommand(GuiCommands::Changed);
}

void Slider::StepBack(u16 n) {
    // Tested first because a negative difference would wrap in the cast: 3 - 5 would become 65534.
    if (value < n)
        value = 0;
    else
        value = static_cast<u16>(value - n < max_value ? value - n : max_value);
    UpdateThumb();
    SendCommand(GuiCommands::Changed);
}

void Slider::OnCommand(u16 command_id, u16 code) {
    if (code == GuiCommands::Click && command_id == 0) {
        StepForward(1);
        return;
    }
    if (code == GuiCommands::Click && command_id == 1) {
        StepBack(1);
        return;
    }
    Widget::OnCommand(command_id, code);
}

void Slider::HandleEvent(InputEvent& event) {
    // The children come first, so a press on a step button that they handle does not also set the
    // value from the pen's height.
    Widget::HandleEvent(event);
    if (event.handled || !Enabled())
        return;
    // Moves count only with a button held, that is while dragging.
    if (event.type != PenDown && !(event.type == PenMove && event.buttons != 0))
        return;
    // A track without length has no height to read a value from.
    if (track_bottom <= track_top)
        return;
    const i32 d = event.y - screen_y;
    if (d < track_top || d > track_bottom)
        return;
    u16 next = 0;
    if (max_value != 0) {
        // In a range of 14 to 86 a pen at 32 is (86 - 32) / 72 = 0.75 of the way up; with a
        // maximum of 10 that is 7.5, rounded to 8. SetValue then puts the thumb at the place for
        // 8, not exactly under the pen.
        const i64 r = (i64{track_bottom - d} * kFixedOne) / (track_bottom - track_top);
        next = static_cast<u16>((i64{max_value} * r + kFixedOne / 2) / kFixedOne);
    }
    SetValue(next);
    event.handled = 1;
}
