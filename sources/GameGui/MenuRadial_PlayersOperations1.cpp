// MenuRadialPlayersOperations1: the radial menu of operations on other heroes.
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"

MenuRadialPlayersOperations1::MenuRadialPlayersOperations1() = default;

MenuRadialPlayersOperations1::~MenuRadialPlayersOperations1() = default;

void MenuRadialPlayersOperations1::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}
