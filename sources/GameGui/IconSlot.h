// IconSlot: a slot that shows a picture and a number.
#pragma once

#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/LabelBox.h"

class IconSlot : public BaseSlot {
public:
    IconSlot() = default;
    ~IconSlot() override = default;

    // The plain slot frame around the number label.
    void Init(GlobalData* data) override;
    void FitToBorder() override;

    // No picture empties the slot and fits it; a picture keeps the slot's size (fit it first), with the
    // background when with_background is set and the number shown from 1 on.
    void SetIcon(const lumora::Picture* picture, lumora::u16 number, lumora::u32 with_background);

    LabelBox number_label;
};
