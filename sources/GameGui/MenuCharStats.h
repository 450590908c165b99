// MenuCharStats: the hero statistics window.
#pragma once

#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"

// Nine titled statistics rows; every show refills them. The left soft key closes, the right one stays
// hidden.
class MenuCharStats : public MenuBase {
public:
    static constexpr lumora::i32 kRows = 9;

    MenuCharStats();
    ~MenuCharStats() override;

    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The nine titles and their values.
    void FillContent() override;
    void OnLeftSoftKey() override;

    // Attached to the window pairwise: title 0, value 0, title 1, value 1, ...
    LabelBox stat_title_labels[kRows];
    LabelBox stat_value_labels[kRows];
};
