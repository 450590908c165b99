// TextInputSwitch: the phone-key input and the on-screen keyboard as the language data switches them.
#pragma once

#include "sources/TextInputLayouts.h"

class MultiTapInput;
class VirtualKbd;

// Neither input is owned. Without a keyboard (no GUI yet) only the phone-key layouts switch.
class TextInputSwitch : public TextInputLayouts {
public:
    TextInputSwitch(MultiTapInput* mapper, VirtualKbd* kbd) : kbd_mapper(mapper), keyboard(kbd) {}

    const KeypadLayout* BuiltInKeypad() const override;
    const KeypadLayout* CurrentKeypad() const override;
    void SetKeypad(const KeypadLayout* layout) override;
    void RestoreBuiltInKeypad() override;

    bool HasKeyboard() const override { return keyboard != nullptr; }
    // Null without a keyboard.
    const char16_t* KeyboardLayout() const override;
    // Nothing without a keyboard.
    void SetKeyboardLayout(const char16_t* codes) override;

    MultiTapInput* kbd_mapper;
    VirtualKbd* keyboard;
};
