// MenuRadialPlayersOperations1: the radial menu of operations on other heroes.
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GlobalData.h"

// Turns three directions into three player operations: right and down replace this menu with
// another radial menu, while up puts the game screen into trade-invite mode and closes. No player
// is chosen here; the up button only sets the mode on menu_game and leaves the choice to it.
MenuRadialPlayersOperations1::MenuRadialPlayersOperations1() = default;

MenuRadialPlayersOperations1::~MenuRadialPlayersOperations1() = default;

void MenuRadialPlayersOperations1::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_GROUP_OPER);
    SetButtonIcon(BTN_UP, GPI_ICON_TRADE_OPER);
    SetButtonIcon(BTN_DOWN, GPI_ICON_IGNORE_OPER);
    DisableButton(BTN_CENTER);
    HideRightSoftKey();
    SetMayBeForeground(0);
}

void MenuRadialPlayersOperations1::OnRightButton() {
    OpenInstead(g_data->game_gui->menu_radial_group_operations);
}

void MenuRadialPlayersOperations1::OnUpButton() {
    // Dropped before the mode changes, so that trade-invite mode does not begin with a skill still
    // selected.
    DropSelectedSkill();
    g_data->game_gui->menu_game->SetMode(MenuGame::TradeInvite);
    Close();
}

void MenuRadialPlayersOperations1::OnDownButton() {
    OpenInstead(g_data->game_gui->menu_radial_ignore_operations);
}
