// RowList: the scrolled list of rows of one height that the ignore and targets windows share: stacking,
// scrolling by whole rows, showing the focused row and giving the focus back.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Widget.h"

class FocusedFrame;
class LabelBox;
class MenuBase;
class Slider;
struct GlobalData;
class ViewportFrame;
class Widget;

// Stacks the content's children from its top at row_width x row_height, sizes the content to them (the
// view's width) and returns how far it can move up (at least 0). The slider's maximum becomes that range
// divided by row_height, rounded up; a value above it becomes the maximum.
lumora::i16 StackRows(Widget* content, const ViewportFrame& view, lumora::i16 row_width,
                      lumora::i16 row_height, Slider* slider);

// The content's y by the step rule: -row_height x (maximum - value), 0 while the maximum is 0.
void ScrollRowsByStep(Widget* content, const Slider& slider, lumora::i16 row_height);

// Steps the slider until the content's focused row lies inside the view: no focused row shows the newest
// end (value 0).
void ShowFocusedRow(const Widget& content, const ViewportFrame& view, Slider* slider);

// Gives the focus back after the rows changed or the window was enabled again: the first of the menu's
// widgets while focused_index is below 0, the last while it is not below row_count, else focused_row; then
// the slider's value is clamped and sent again and the focused row shown.
void RestoreRowFocus(MenuBase* menu, lumora::i32 focused_index, lumora::u32 row_count, Widget* focused_row,
                     const Widget& content, const ViewportFrame& view, Slider* slider);

// The set-up of a choosable row with its name: focusable, its focused picture "px_blue_a_2" stretched over
// it; the name in "fonts/sorvel_5", vertically centred at the left (margins 2, 0, 0, 5), cut with "...",
// not focusable, disabled.
void SetupNamedRow(FocusedFrame* row, LabelBox* name, GlobalData* data, const MenuBase* menu);

// Takes the last row that holds(row) out of the list; the rows after it take ids one lower. The remembered
// *focused_index keeps to its row: one lower when a row before it goes; when its own row goes, the row that
// takes its place, or the new last row. It is not moved through the focus, which a window covered by
// another (disabled) would not move. The row goes through Widget::DeleteLater: the call may come from its
// own Click. False when no row holds it. The caller lays the rows out again and gives the focus back.
template <class Row, class Holds>
bool TakeOutRow(lumora::Vector<Row*>& rows, lumora::i32* focused_index, Holds holds) {
    lumora::i32 removed = -1;
    for (lumora::u32 i = 0; i < rows.size(); ++i) {
        if (holds(*rows[i]))
            removed = static_cast<lumora::i32>(i);
        else if (removed >= 0)
            rows[i]->id = static_cast<lumora::i16>(rows[i]->id - 1);
    }
    if (removed < 0)
        return false;
    Widget::DeleteLater(rows[static_cast<lumora::u32>(removed)]);
    rows.erase(rows.begin() + removed, rows.begin() + removed + 1);
    const auto row_count = static_cast<lumora::i32>(rows.size());
    if (*focused_index > removed)
        --*focused_index;
    else if (*focused_index == removed && removed >= row_count)
        *focused_index = row_count - 1;
    return true;
}
