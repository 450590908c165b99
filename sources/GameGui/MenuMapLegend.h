// MenuMapLegend: the legend of the world map.
#pragma once

#include "sources/GameGui/MenuBase.h"

class MenuMapLegend : public MenuBase {
public:
    MenuMapLegend();
    ~MenuMapLegend() override;

    void SetupWindowFrame() override;
    void Layout() override;
};
