// ItemSlot: a slot that shows an inventory slot: the item's tinted icon, its durability bar and count.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/LabelBox.h"

struct InventorySlot;

class ItemSlot : public BaseSlot {
public:
    ItemSlot() = default;
    ~ItemSlot() override = default;

    // BaseSlot's drawing, then the durability bar while shown.
    void Draw(lumora::Render2D* render) override;
    void OnScreenPositionChanged() override;
    void Init(GlobalData* data) override;
    void FitToBorder() override;

    // No slot or no item empties the slot. An item shows its icon (an unknown icon asserts, leaving the
    // background set), tinted by its colour for classes 0..8, which also get the durability bar (1 px per
    // 5 percent begun; a durability above 100 counts as 100); the count from the threshold on unless the
    // item does not stack. Then the fit.
    void SetItem(const InventorySlot* slot, lumora::u16 threshold, lumora::u32 with_background);
    // The decimal count when count >= threshold, else empty.
    void SetCountText(lumora::u16 count, lumora::u16 threshold);

    lumora::u32 show_bar = 0;
    lumora::Fixed bar_width = 0;  // whole pixels, 16.16
    lumora::ColorShift bar_fill_tint;
    lumora::ColorShift bar_back_tint;
    lumora::i16 bar_x = 0;  // screen position of the bar
    lumora::i16 bar_y = 0;
    LabelBox number_label;
};
