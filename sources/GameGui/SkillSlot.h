// SkillSlot: a slot that shows a skill, its level and its progress bar.
#pragma once

#include "engine/math/fixed.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/LabelBox.h"

struct SkillData;

class SkillSlot : public BaseSlot {
public:
    SkillSlot() = default;
    ~SkillSlot() override = default;

    // BaseSlot's drawing, then the progress bar while shown.
    void Draw(lumora::Render2D* render) override;
    void OnScreenPositionChanged() override;
    void Init(GlobalData* data) override;
    void FitToBorder() override;

    // No record empties the slot. A record shows its icon (an unknown icon asserts and changes nothing
    // more), a bar of 20 px at 100 when progress is 0 or more (values above 100 count as 100), and the
    // number from 0 on; then the fit.
    void SetSkill(const SkillData* skill, lumora::i16 progress, lumora::i16 number);

    lumora::u32 show_bar = 0;
    lumora::Fixed bar_width = 0;  // pixels, 16.16
    lumora::i16 bar_x = 0;        // screen position of the bar
    lumora::i16 bar_y = 0;
    LabelBox number_label;
};
