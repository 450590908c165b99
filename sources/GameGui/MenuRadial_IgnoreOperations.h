// MenuRadialIgnoreOperations: the radial menu of the ignore list.
#pragma once

#include "sources/GameGui/MenuRadial.h"

class MenuRadialIgnoreOperations : public MenuRadial {
public:
    MenuRadialIgnoreOperations();
    ~MenuRadialIgnoreOperations() override;

    void CreateContent() override;
};
