// MenuRadialPlayersOperations1: the radial menu of operations on other heroes.
#pragma once

#include "sources/GameGui/MenuRadial.h"

// Right opens the party radial, down the ignore-list radial; up drops a selected skill and lets the game
// screen wait for the hero to tap the player to trade with. Nothing beneath is darkened.
class MenuRadialPlayersOperations1 : public MenuRadial {
public:
    MenuRadialPlayersOperations1();
    ~MenuRadialPlayersOperations1() override;

    // Left and centre empty and disabled; right "icon_group_oper", up "icon_trade_oper", down
    // "icon_ignore_oper"; the right soft key hidden.
    void CreateContent() override;
    void OnRightButton() override;
    void OnUpButton() override;
    void OnDownButton() override;
};
