// MenuRadialGroupOperations: the radial menu of the party.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialGroupOperations : public MenuRadial {
public:
    MenuRadialGroupOperations();
    ~MenuRadialGroupOperations() override;

    void CreateContent() override;
    // Enables the buttons the party allows; waits for the menu's buttons.
    void UpdateButtons() {}
};
