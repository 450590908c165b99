// MenuRadialMain1: the first page of the in-game radial main menu: other heroes, the character, the party
// loot and the weapon-set swap.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialMain1 : public MenuRadial {
public:
    MenuRadialMain1();
    ~MenuRadialMain1() override;

    // Then help topic 1.
    void OnShow() override;
    // The right soft key ("icon_next") opens the second page.
    void SetupRightSoftKey() override;
    void OnRightSoftKey() override;
    // Left empty and disabled; right "icon_players_oper", up "icon_char", down "icon_group_loot", centre
    // "icon_swap_set". Nothing beneath is darkened.
    void CreateContent() override;
    void OnRightButton() override;
    void OnUpButton() override;
    void OnDownButton() override;
    // Sends the weapon-set swap request, then closes.
    void OnCenterButton() override;
};
