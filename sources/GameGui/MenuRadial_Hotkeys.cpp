// MenuRadialHotkeys: the hotkeys radial menu.
#include "sources/GameGui/MenuRadial_Hotkeys.h"

MenuRadialHotkeys::MenuRadialHotkeys() = default;

MenuRadialHotkeys::~MenuRadialHotkeys() = default;

void MenuRadialHotkeys::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
}
