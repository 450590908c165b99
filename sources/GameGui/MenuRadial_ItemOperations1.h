// MenuRadialItemOperations1: the radial menu of operations on a bag item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialItemOperations1 : public MenuRadial {
public:
    MenuRadialItemOperations1();
    ~MenuRadialItemOperations1() override;

    void CreateContent() override;
    // Decides again which operations the slot's item allows; waits for the menu's buttons.
    void UpdateButtons() {}

    lumora::u32 slot_index = 0;  // inventory index of the bag slot acted on
};
