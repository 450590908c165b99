// MenuRadialItemOperations1: the radial menu of operations on a bag item.
#include "sources/GameGui/MenuRadial_ItemOperations1.h"

MenuRadialItemOperations1::MenuRadialItemOperations1() = default;

MenuRadialItemOperations1::~MenuRadialItemOperations1() = default;

void MenuRadialItemOperations1::CreateContent() {
    MenuRadial::CreateContent();
    SetRightSoftKeyVisible(0);
}
