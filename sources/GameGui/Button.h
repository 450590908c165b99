// Button: a frame with a picture and a tint per state (normal, focused, pressed, disabled) and the press
// protocol: a press shows the pressed state and reports Pressed; the owning form's press delay ends with a
// broadcast on which the button releases and reports Click.
#pragma once

#include "sources/GameGui/Frame.h"

class Button : public Frame {
public:
    Button();

    // Nothing while hidden; otherwise as a frame.
    void Update() override;
    // A press cut short by disabling or by losing the focus ends without a Click.
    void OnEnabledChanged() override;
    void OnFocusChanged() override;
    // Fire and taps press; the PressDelayOver broadcast releases a pressed button with a Click.
    void HandleEvent(lumora::InputEvent& event) override;

    void SetPictures(const lumora::Picture* normal, const lumora::Picture* focused,
                     const lumora::Picture* pressed_pic, const lumora::Picture* disabled);
    void SetTints(const lumora::ColorShift& normal, const lumora::ColorShift& focused,
                  const lumora::ColorShift& pressed_tint, const lumora::ColorShift& disabled);
    // Shows the picture and tint of the state: disabled before pressed before focused before normal. A
    // null state picture shows no picture.
    void ApplyState();
    // Nothing when disabled or already pressed. An immediate button reports Click at once; any other
    // enters the pressed state and reports Pressed.
    void Press();
    void Release();
    // Enters the pressed state without a command.
    void SetPressed();
    void SetImmediate() { immediate = 1; }
    void EnableDragPress() { drag_press = 1; }

    const lumora::Picture* picture_normal = nullptr;
    const lumora::Picture* picture_focused = nullptr;
    const lumora::Picture* picture_pressed = nullptr;
    const lumora::Picture* picture_disabled = nullptr;
    lumora::ColorShift tint_normal;
    lumora::ColorShift tint_focused;
    lumora::ColorShift tint_pressed;
    lumora::ColorShift tint_disabled;
    lumora::u32 pressed = 0;
    lumora::u32 press_on_touch = 1;  // 0: the first tap only focuses, a tap on the focused button presses
    lumora::u32 drag_press = 0;      // pen moves with a button down press like taps
    lumora::u32 immediate = 0;       // Click at every press, without the pressed state
};
