// MenuRadialDollItemOperations: the radial menu of operations on a worn item.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialDollItemOperations : public MenuRadial {
public:
    MenuRadialDollItemOperations();
    ~MenuRadialDollItemOperations() override;

    void CreateContent() override;

    lumora::u32 slot_index = 0;  // inventory index of the worn slot acted on
};
