// MenuRadialGroupOperations: the radial menu of the party.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialGroupOperations : public MenuRadial {
public:
    MenuRadialGroupOperations();
    ~MenuRadialGroupOperations() override;

    void CreateContent() override;
};
