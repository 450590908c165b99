// MenuLicense: the terms of use window.
#include "sources/GameGui/MenuLicense.h"

MenuLicense::MenuLicense() = default;

MenuLicense::~MenuLicense() = default;

void MenuLicense::CreateContent() {
    SetLayoutVariant(1);
    SetMayBeForeground(0);
}

void MenuLicense::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, height);
}
