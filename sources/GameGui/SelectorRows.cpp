// The rows of labelled selectors that the settings and hero creation windows scroll through.
#include "sources/GameGui/SelectorRows.h"

#include "engine/math/fixed.h"
#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/Button.h"
#include "sources/GameGui/FocusedFrame.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"

using namespace lumora;

// Configures and places rows made of a label, a selector and an optional value label, and scrolls
// a list of such rows to the focused one. SetupRowSelector sizes the value frame and arrows from
// their pictures, and PlaceSelectorRow derives the selector's width from those sizes, so set-up
// must come before placing. ScrollRowsToFocused works on the rows' current position and changes
// only the slider; moving the rows is left to whoever reacts to its value.
void SetupRowLabel(LabelBox* label, Font* font, i16 bottom_margin) {
    label->SetFont(font);
    label->SetAlignment(Alignment::kCentered);
    label->SetMargins(0, 0, 0, bottom_margin);
    label->SetFocusable(false);
    label->SetEnabled(false);
}

void SetupRowSelector(Selector* selector, const MenuBase* menu, i16 selector_id, u16 max) {
    selector->id = selector_id;
    selector->SetMax(max);
    const Picture* frame = menu->GuiPicture(GPI_FR_SELECTOR);
    selector->value_frame.SetPicture(frame);
    selector->value_frame.SetSize(selector->value_frame.picture_width, selector->value_frame.picture_height);
    // Both arrays below use this same order, right then left, so one index picks an arrow together
    // with its pictures.
    Button* arrows[2] = {&selector->right_arrow, &selector->left_arrow};
    const GuiPictureId normal[2] = {GPI_BTN_SEL_RIGHT, GPI_BTN_SEL_LEFT};
    const GuiPictureId pressed[2] = {GPI_BTN_SEL_RIGHT_PRESS, GPI_BTN_SEL_LEFT_PRESS};
    for (i32 i = 0; i < 2; ++i) {
        const Picture* picture = menu->GuiPicture(normal[i]);
        // One picture serves three of the four states, so only the pressed state looks different.
        arrows[i]->SetPictures(picture, picture, menu->GuiPicture(pressed[i]), picture);
        arrows[i]->ApplyState();
        arrows[i]->SetSize(arrows[i]->picture_width, arrows[i]->picture_height);
    }
}

void SetupFocusRow(FocusedFrame* row, const MenuBase* menu, i16 tab_order) {
    row->tab_order = tab_order;
    row->SetFocusable(true);
    row->SetMode(FrameMode::Stretched);
    row->SetPictures(nullptr, menu->GuiPicture(GPI_PX_BLUE_A_2));
}

void PlaceSelectorRow(LabelBox* label, Selector* selector, LabelBox* value, i16 row_width, i16 y,
                      i16 value_inset) {
    label->SetPosition(0, 0);
    label->SetSize(row_width, kRowLabelHeight);
    const i16 w = static_cast<i16>(selector->value_frame.width + selector->right_arrow.width +
                                   selector->left_arrow.width);
    selector->SetSize(w, kRowSelectorHeight);
    selector->SetPosition(static_cast<i16>((row_width - w) >> 1), y);
    selector->Layout();
    if (!value)
        return;
    // With a value frame of 80 and arrows of 12 each, w is 104: an inset of 0 gives a label 104
    // wide, an inset of 10 gives 70.
    const i16 value_width =
        static_cast<i16>(value_inset == 0 ? w : selector->value_frame.width - value_inset);
    value->SetSize(value_width, selector->height);
    value->SetPosition(static_cast<i16>((row_width - value_width) >> 1), selector->y);
}

bool ScrollRowsToFocused(const Widget& rows, i16 scroll_range, i32 view_bottom, Slider& slider) {
    const Widget* focused_block = nullptr;
    for (Widget* row : rows.Children()) {
        if (row->IsFocused())
            focused_block = row;
    }
    if (!focused_block)
        return false;
    // The result tells whether a row has the focus, not whether anything moved. Leaving here also
    // keeps the division by scroll_range below from dividing by zero.
    if (scroll_range <= 0)
        return true;
    // The rows' y is 0 at the top of the list and goes negative as they move up, so this is the
    // block's top measured from the view's top.
    const i32 top = rows.y + focused_block->y;
    const i32 bottom = top + focused_block->height;
    i32 shift = 0;
    // The top edge is tested first, so a row that sticks out at both ends is aligned by its top.
    if (top < 0)
        shift = -top;
    else if (bottom > view_bottom)
        shift = view_bottom - bottom;
    else
        return true;
    const i64 m = slider.max_value;
    // With a maximum of 10, a range of 100, rows at y -40 and a block 20 pixels above the view,
    // the value is 10 * (100 - 40 + 20) / 100 = 8. The added half rounds to the nearest step, and
    // 64 bits hold the scaled product.
    i64 v = (m * (i64{scroll_range} + rows.y + shift) * kFixedOne / scroll_range + kFixedOne / 2) / kFixedOne;
    if (v < 0)
        v = 0;
    if (v > m)
        v = m;
    slider.SetValue(static_cast<u16>(v));
    return true;
}
