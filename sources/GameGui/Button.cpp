// Button: state pictures and tints, press and release, and the pen, key and broadcast handling.
#include "sources/GameGui/Button.h"

using namespace lumora;

Button::Button() {
    SetFocusable(true);
}

void Button::Update() {
    if (!Visible())
        return;
    Frame::Update();
}

void Button::SetPictures(const lumora::Picture* normal, const lumora::Picture* focused,
                         const lumora::Picture* pressed_pic, const lumora::Picture* disabled) {
    picture_normal = normal;
    picture_focused = focused;
    picture_pressed = pressed_pic;
    picture_disabled = disabled;
    // Applied at once, so a button already on screen changes its look without waiting for a state
    // change.
    ApplyState();
}

void Button::SetTints(const ColorShift& normal, const ColorShift& focused, const ColorShift& pressed_tint,
                      const ColorShift& disabled) {
    tint_normal = normal;
    tint_focused = focused;
    tint_pressed = pressed_tint;
    tint_disabled = disabled;
    ApplyState();
}

void Button::ApplyState() {
    if (!Enabled()) {
        SetPicture(picture_disabled);
        SetColorShift(tint_disabled);
    } else if (pressed) {
        SetPicture(picture_pressed);
        SetColorShift(tint_pressed);
    } else if (IsFocused()) {
        SetPicture(picture_focused);
        SetColorShift(tint_focused);
    } else {
        SetPicture(picture_normal);
        SetColorShift(tint_normal);
    }
}

// The pressed test keeps a held button from reporting Pressed twice. An immediate button never
// sets pressed here, so every call reports Click.
void Button::Press() {
    if (!Enabled() || pressed)
        return;
    if (immediate) {
        SendCommand(GuiCommands::Click);
        return;
    }
    pressed = 1;
    ApplyState();
    SendCommand(GuiCommands::Pressed);
}

// Sends nothing itself; HandleEvent adds the Click when the press delay ends.
void Button::Release() {
    pressed = 0;
    ApplyState();
}

void Button::SetPressed() {
    pressed = 1;
    ApplyState();
}

// Clearing pressed is what cancels the Click: a later PressDelayOver finds the button unpressed
// and passes it by. Losing the focus works the same way.
void Button::OnEnabledChanged() {
    if (pressed && !Enabled())
        pressed = 0;
    ApplyState();
}

void Button::OnFocusChanged() {
    if (pressed && !IsFocused())
        pressed = 0;
    ApplyState();
}

void Button::HandleEvent(InputEvent& event) {
    Widget::HandleEvent(event);
    if (event.handled || !Enabled())
        return;
    if (IsKeyDown(event, Fire) && !pressed) {
        Press();
        event.handled = 1;
        return;
    }
    if (event.type == PenDown || (event.type == PenMove && drag_press && event.buttons != 0)) {
        // Tested before SetFocus below, so with press_on_touch at 0 the tap that brings the focus
        // does not press. Only a tap on the already focused button does.
        if (IsFocused() && !press_on_touch)
            Press();
        if (CanFocus() && !IsFocused())
            SetFocus();
        if (press_on_touch)
            Press();
        // The tap counts as handled even when it only moved the focus or found the button already
        // pressed.
        event.handled = 1;
        return;
    }
    // The command arrives in event.x. The pressed test matters because a broadcast is not meant
    // for one button: those not pressed ignore it.
    if (event.type == Broadcast && event.x == GuiCommands::PressDelayOver && pressed) {
        // Released before the Click goes out, so the command's receiver sees the button unpressed
        // and may press it again.
        Release();
        SendCommand(GuiCommands::Click);
    }
}
