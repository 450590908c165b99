// MenuRadialItemOperations1: the radial menu of operations on a bag item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialItemOperations1 : public MenuRadial {
public:
    MenuRadialItemOperations1();
    ~MenuRadialItemOperations1() override;

    void CreateContent() override;
    // Enables the buttons the item and the local hero allow; waits for the menu's buttons.
    virtual void UpdateButtons() {}

    lumora::u32 slot_index = 0;  // inventory index of the bag slot acted on
};
