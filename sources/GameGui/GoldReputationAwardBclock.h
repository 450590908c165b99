// GoldReputationAwardBclock: the quest dialog's row of the gold and reputation awards.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/Widget.h"

class MenuBase;
struct GlobalData;

// Focusable. Each part shows only while its amount is not 0: the gold icon with the amount, then the
// reputation icon with the amount's absolute value, tinted for a gain or a loss.
class GoldReputationAwardBclock : public Widget {
public:
    static constexpr lumora::i16 kHeight = 36;

    GoldReputationAwardBclock();

    // The icons "icon_gold" and "icon_reputation" and the labels ("fonts/sorvel_5b", left and centred
    // vertically, margins 3, 0, 0, 4, disabled, 60 x 14).
    void Init(GlobalData* data, const MenuBase* menu);
    // Both amounts 0.
    void Clear();
    // The labels' texts and the reputation's tint.
    void FillContent();
    // The row at that width; the parts from x 4, each icon followed by its label, centred vertically.
    void Layout(lumora::i16 row_width);

    GlobalData* g_data = nullptr;
    lumora::u32 gold = 0;
    lumora::i32 reputation = 0;
    Frame fr_icon_gold;
    Frame fr_icon_reputation;
    LabelBox lb_gold;
    LabelBox lb_reputation;
};
