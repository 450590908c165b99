// The rows of labelled selectors that the settings and hero creation windows scroll through.
#pragma once

#include "engine/core/types.h"

namespace lumora {
class Font;
}

class FocusedFrame;
class LabelBox;
class MenuBase;
class Selector;
class Slider;
class Widget;

// Height of a row's label across its top, and of the selector below it.
constexpr lumora::i16 kRowLabelHeight = 20;
constexpr lumora::i16 kRowSelectorHeight = 20;

// A label of a row: centred both ways with that bottom margin, neither focusable nor enabled.
void SetupRowLabel(LabelBox* label, lumora::Font* font, lumora::i16 bottom_margin);

// A selector of values 0..max: value frame "fr_selector", arrows "btn_sel_right" and "btn_sel_left" with
// their pressed pictures, each at its picture's size; no wrap-around.
void SetupRowSelector(Selector* selector, const MenuBase* menu, lumora::i16 selector_id, lumora::u16 max);

// A row: focusable at that tab order, no picture until focused, then "px_blue_a_2" stretched.
void SetupFocusRow(FocusedFrame* row, const MenuBase* menu, lumora::i16 tab_order);

// The label across the row's top, the selector (as wide as its three pictures) centred below it at y, and
// the value label (if any) over the selector, `value_inset` narrower than the value frame and centred; with
// an inset of 0 as wide as the selector.
void PlaceSelectorRow(LabelBox* label, Selector* selector, LabelBox* value, lumora::i16 row_width,
                      lumora::i16 y = kRowLabelHeight, lumora::i16 value_inset = 0);

// Moves the slider (its maximum at the top) so that the focused row of `rows` lies inside the view above
// the soft keys: a row d pixels above the view's top gives M x (R + y + d) / R, one d pixels below
// view_bottom gives M x (R + y - d) / R, rounded in 16.16 fixed point; R is scroll_range and y the rows'
// current y. Nothing moves when the row is inside or nothing can scroll. False when no row holds the focus.
bool ScrollRowsToFocused(const Widget& rows, lumora::i16 scroll_range, lumora::i32 view_bottom,
                         Slider& slider);
