// TextInputSwitch: forwards the language data's layout changes to the two inputs.
#include "sources/GameGui/TextInputSwitch.h"

#include "sources/GameGui/Keyboard.h"
#include "sources/GameGui/MultiTapInput.h"

// Passes each layout request straight to the phone-key mapper or the on-screen keyboard and keeps
// no layout state of its own. The mapper is used without a check, so it must not be null, whereas
// the keyboard may be.
const KeypadLayout* TextInputSwitch::BuiltInKeypad() const {
    return kbd_mapper->BuiltInLayout();
}

const KeypadLayout* TextInputSwitch::CurrentKeypad() const {
    return kbd_mapper->ActiveLayout();
}

void TextInputSwitch::SetKeypad(const KeypadLayout* layout) {
    kbd_mapper->SetLayout(layout);
}

void TextInputSwitch::RestoreBuiltInKeypad() {
    kbd_mapper->UseBuiltInLayout();
}

const char16_t* TextInputSwitch::KeyboardLayout() const {
    return keyboard ? keyboard->kbd_layout : nullptr;
}

void TextInputSwitch::SetKeyboardLayout(const char16_t* codes) {
    if (keyboard)
        keyboard->SetLayout(codes);
}
