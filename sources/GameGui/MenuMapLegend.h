// MenuMapLegend: the legend of the world map.
#pragma once

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

// Ten fixed texts and the house marks of shops and arenas tinted as the map tints them. The right soft key
// is hidden; the left one closes.
class MenuMapLegend : public MenuBase {
public:
    static constexpr lumora::i32 kLabels = 10;

    MenuMapLegend();
    ~MenuMapLegend() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    // The labels and icons at their places; the icons tinted from the map's building colours less 128.
    void Layout() override;
    // The ten GUI strings.
    void FillContent() override;
    void OnLeftSoftKey() override;

    LabelBox lb_legend_1;
    LabelBox lb_legend_2;
    LabelBox lb_legend_3;
    LabelBox lb_legend_4;
    LabelBox lb_legend_5;
    LabelBox lb_legend_6;
    LabelBox lb_legend_7;
    LabelBox lb_legend_8;
    LabelBox lb_legend_9;
    LabelBox lb_legend_10;
    Frame fr_shop;
    Frame fr_arena;

private:
    // The labels in member order.
    LabelBox* Label(lumora::i32 index);
};
