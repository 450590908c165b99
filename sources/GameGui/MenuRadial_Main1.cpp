// MenuRadialMain1: the first page of the in-game radial main menu.
#include "sources/GameGui/MenuRadial_Main1.h"

MenuRadialMain1::MenuRadialMain1() = default;

MenuRadialMain1::~MenuRadialMain1() = default;

void MenuRadialMain1::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
}
