// MenuRadialIgnoreOperations: the radial menu of the ignore list.
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"

MenuRadialIgnoreOperations::MenuRadialIgnoreOperations() = default;

MenuRadialIgnoreOperations::~MenuRadialIgnoreOperations() = default;

void MenuRadialIgnoreOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}
