// MenuRadialGroupOperations: the radial menu of the party.
#include "sources/GameGui/MenuRadial_GroupOperations.h"

MenuRadialGroupOperations::MenuRadialGroupOperations() = default;

MenuRadialGroupOperations::~MenuRadialGroupOperations() = default;

void MenuRadialGroupOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}
