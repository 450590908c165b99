// MenuRepair: the repair window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuRepair : public MenuBase {
public:
    MenuRepair();
    ~MenuRepair() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;
};
