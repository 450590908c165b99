// BaseSlot: the tile that shows one thing the hero owns or can use: background, icon and focus frame.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/Frame.h"

class LabelBox;
struct GlobalData;

// The slot's own picture is the background; icon_frame and then slot_border are drawn over it. A first
// tap only focuses the slot unless click_on_first_tap is set; Fire clicks the focused slot. A disabled
// slot never clicks and draws darkened by disabled_tint.
class BaseSlot : public Frame {
public:
    BaseSlot();
    ~BaseSlot() override = default;

    // Draws under disabled_tint while disabled (flashing frames keep their applied tint).
    void Draw(lumora::Render2D* render) override;
    void OnFocusChanged() override;
    void HandleEvent(lumora::InputEvent& event) override;

    virtual void Init(GlobalData* data);
    // The slot, slot_border and icon_frame take the size of the border's picture (normal, else focused).
    virtual void FitToBorder();

    BaseSlot* SetClickOnFirstTap() {
        click_on_first_tap = 1;
        return this;
    }
    BaseSlot* SetEmptyBackground(lumora::u32 flag) {
        empty_background = flag;
        return this;
    }
    void SetDisabledTint(const lumora::ColorShift& shift) { disabled_tint = shift; }
    // Sends Click with the slot's id unless the slot is disabled.
    void Click();

    GlobalData* g_data = nullptr;
    FocusedFrame slot_border;
    Frame icon_frame;
    lumora::u32 click_on_first_tap = 0;
    lumora::u32 empty_background = 1;  // an emptied slot shows "bck_item" only while set
    lumora::ColorShift disabled_tint;

protected:
    // Where a bar stands inside the slot.
    static constexpr lumora::i16 kBarDx = 6;
    static constexpr lumora::i16 kBarDy = 28;

    // The empty look: background by empty_background, no icon, no number. The caller fits the slot.
    void ShowEmpty(LabelBox& label);
    // The icon picture at its own size.
    void ShowIcon(const lumora::Picture* icon);
    // The screen position of a bar under the icon.
    void PlaceBar(lumora::i16& bar_x, lumora::i16& bar_y) const;
    // Both border pictures: the plain ones, or those of a slot with a bar.
    void SetBorder(bool with_bar);
    // The background picture when the flag is set, else none.
    void SetBackground(lumora::u32 with_background);
    // The number label at the slot's size, placed at (0, 0).
    static void FitLabel(BaseSlot& slot, LabelBox& label);
    // Sets up a slot's number label: digits font, bottom-right, margins (0, 0, 5, 6), no input.
    void InitNumberLabel(LabelBox& label);
};

// A bar under a slot's icon: the black background scaled to 20 x 3 under back, then the fill scaled to
// width x 1 under fill, both added to the renderer's colour shift, which is restored afterwards.
void DrawSlotBar(GlobalData* g_data, lumora::i16 x, lumora::i16 y, lumora::Fixed width,
                 const lumora::ColorShift& back, const lumora::ColorShift& fill);
