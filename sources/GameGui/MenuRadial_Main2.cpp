// MenuRadialMain2: the second page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main2.h"

MenuRadialMain2::MenuRadialMain2() = default;

MenuRadialMain2::~MenuRadialMain2() = default;

void MenuRadialMain2::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
}
