// MenuCharStats: the hero statistics window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuCharStats : public MenuBase {
public:
    MenuCharStats();
    ~MenuCharStats() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void Layout() override;
};
