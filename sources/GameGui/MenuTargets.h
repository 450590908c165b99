// MenuTargets: the target list window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuTargets : public MenuBase {
public:
    MenuTargets();
    ~MenuTargets() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
