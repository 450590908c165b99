// MenuRadialDollItemOperations: the radial menu of operations on a worn item.
#include "sources/GameGui/MenuRadial_DollItemOperations.h"

MenuRadialDollItemOperations::MenuRadialDollItemOperations() = default;

MenuRadialDollItemOperations::~MenuRadialDollItemOperations() = default;

void MenuRadialDollItemOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetRightSoftKeyVisible(0);
}
