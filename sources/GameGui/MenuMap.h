// MenuMap: the world map window.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuMap : public MenuBase {
public:
    MenuMap();
    ~MenuMap() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
