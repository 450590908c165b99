// SlotGrid: the scrolled grid of slots in rows of five that the bag, shop, repair, party loot and skills
// windows show, with its scroll bar and the focus moves between its rows.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/GameGui/Widget.h"

class ItemSlot;
class MenuBase;
class SkillSlot;
struct GlobalData;

// The view shows visible_rows rows of the grid (four in the item windows); the grid widget holds the
// slots and moves up and down inside it. Slot is ItemSlot or SkillSlot.
// The grid owns its slots: slot i has the id first_slot_id + i and the tab order i + 1. The scroll bar's
// value counts rows from the bottom, its maximum showing the top row; the grid moves kRowHeight pixels per
// row. A last row with fewer than five slots counts as a whole row in the grid's height and the maximum.
// Each window adds its own parts: what a slot shows, the keys at the grid's edges, the labels.
template <class Slot>
class SlotGridOf {
public:
    static constexpr lumora::i16 kColumns = 5;
    static constexpr lumora::i16 kVisibleRows = 4;  // of the item windows
    static constexpr lumora::i16 kRowHeight = 32;
    static constexpr lumora::i16 kViewHeight = kVisibleRows * kRowHeight;

    explicit SlotGridOf(lumora::i16 first_id, lumora::i16 rows_in_view = kVisibleRows)
        : visible_rows(rows_in_view), first_slot_id(first_id) {}
    ~SlotGridOf();
    SlotGridOf(const SlotGridOf&) = delete;
    SlotGridOf& operator=(const SlotGridOf&) = delete;

    // Attaches the view (focusable) to the menu's window frame with the grid (focusable) inside.
    void CreateView(MenuBase* menu);
    // Attaches the scroll bar to the menu's window frame with its pictures and id, at maximum and value 0.
    void CreateScrollBar(MenuBase* menu, lumora::i16 slider_id);
    // The view frame_width x (visible_rows x kRowHeight) at (0, view_y); the scroll bar as wide as its track
    // picture and slider_height high at the frame's right edge, at slider_y; then the scroll bar's own
    // layout.
    void Place(lumora::i16 frame_width, lumora::i16 view_y, lumora::i16 slider_y, lumora::i16 slider_height);

    // Makes the grid hold n slots, keeping the existing ones unless there are more than n (then all are
    // deleted and made anew). New slots are initialised with data; every slot gets its tab order and is
    // attached to the grid again in order, which takes the focus from it.
    void SetSlotCount(lumora::u32 n, GlobalData* data);
    // Deletes every slot.
    void DeleteSlots();
    // The rows the slots begin, a partial last row included.
    lumora::u32 RowCount() const;
    // Maximum := rows beyond the visible ones; a value above it is lowered (Changed sent).
    void UpdateScrollMax();
    // Rows of five from x0 = (frame_width - (slider width - track width) / 2 - track width - 5 x the first
    // slot's width) / 2, each slot fitted to its border after it is placed; the grid as wide as the view
    // and as tall as its rows; scroll_range is how much taller than the view (never negative). Then the
    // grid takes its scrolled y.
    void LayoutSlots(lumora::i16 frame_width);
    // Grid y := (value - maximum) x kRowHeight, 0 while the maximum is 0.
    void ScrollContent();
    // Moves the scroll bar so that the focused slot's row comes into the view: a row above it becomes the
    // first visible row, one below it the last (rounded in 16.16 fixed point). A slot in view changes
    // nothing. False when no slot holds the focus.
    bool ScrollToFocusedSlot();
    // What a window's command is to the grid, for its OnCommand.
    enum class Routed {
        NotGrid,    // none of the below: the window handles it
        Handled,    // the scroll bar's change (the grid scrolled), or a slot id without a slot (asserted)
        SlotClick,  // a click on the slot at *k
        SlotFocus,  // the slot at *k gained the focus
    };
    // Sorts command_id and code: slider_id's Changed scrolls the grid; an id from first_slot_id to
    // last_slot_id is slot k = id - first_slot_id, which must exist.
    Routed RouteCommand(lumora::u16 command_id, lumora::u16 code, lumora::i16 slider_id, lumora::i16 last_slot_id,
                        lumora::i32* k);
    // The position of the focused slot, or -1.
    lumora::i32 FocusedIndex() const;
    // Whether k is the position of a slot.
    bool HasSlot(lumora::i32 k) const { return k >= 0 && k < static_cast<lumora::i32>(slots.size()); }
    // With more than five slots: the focused slot k passes the focus to slot k + 5 x rows when there is
    // one (asserts when no slot holds the focus). False when the focus stayed.
    bool FocusRow(lumora::i32 rows);
    // index < 0 focuses the first slot, index past the last slot the last one, else slot index (the grid
    // itself when it holds none); then the scroll bar's value is clamped again and Changed sent.
    void RestoreFocus(lumora::i32 index);

    ViewportFrame vf_slots;
    Widget w_slots;
    Slider sl_scroll;
    lumora::i16 scroll_range = 0;  // pixels the grid is taller than the view
    lumora::Vector<Slot*> slots;
    const lumora::i16 visible_rows;
    const lumora::i16 first_slot_id;
};

using SlotGrid = SlotGridOf<ItemSlot>;
using SkillSlotGrid = SlotGridOf<SkillSlot>;
