// MenuRadialMain3: the third page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main3.h"

MenuRadialMain3::MenuRadialMain3() = default;

MenuRadialMain3::~MenuRadialMain3() = default;

void MenuRadialMain3::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
}
