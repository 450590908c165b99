// SlotGrid: the scrolled grid of slots in rows of five.
#include "sources/GameGui/SlotGrid.h"

#include "engine/system/assert.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GameGui/SkillSlot.h"

using namespace lumora;

// Builds a grid of heap slots inside a viewport and keeps it in step with a slider and the
// keyboard focus. CreateView and CreateScrollBar attach the widgets, SetSlotCount fills the grid,
// and Place must size the view and slider before LayoutSlots, which reads both. UpdateScrollMax
// belongs before LayoutSlots too, since that ends in ScrollContent, which uses the maximum.
// Afterwards the slider's Changed command comes back through RouteCommand to ScrollContent, while
// FocusRow and RestoreFocus move the focus by slot position.
template <class Slot>
SlotGridOf<Slot>::~SlotGridOf() {
    DeleteSlots();
}

template <class Slot>
void SlotGridOf<Slot>::CreateView(MenuBase* menu) {
    menu->window_frame.AddChild(&vf_slots);
    vf_slots.SetFocusable(true);
    vf_slots.AddChild(&w_slots);
    w_slots.SetFocusable(true);
}

template <class Slot>
void SlotGridOf<Slot>::CreateScrollBar(MenuBase* menu, i16 slider_id) {
    menu->window_frame.AddChild(&sl_scroll);
    SetupScrollSlider(&sl_scroll, menu, slider_id);
    sl_scroll.SetMax(0);
    sl_scroll.SetValue(0);
}

template <class Slot>
void SlotGridOf<Slot>::Place(i16 frame_width, i16 view_y, i16 slider_y, i16 slider_height) {
    vf_slots.SetPosition(0, view_y);
    vf_slots.SetSize(frame_width, static_cast<i16>(visible_rows * kRowHeight));
    sl_scroll.SetSize(sl_scroll.track.width, slider_height);
    // Reads the slider width set just above, so the size has to come before the position.
    sl_scroll.SetPosition(static_cast<i16>(frame_width - sl_scroll.width), slider_y);
    sl_scroll.Layout();
}

template <class Slot>
void SlotGridOf<Slot>::SetSlotCount(u32 n, GlobalData* data) {
    if (slots.size() > n)
        DeleteSlots();
    else if (slots.size() < n)
        w_slots.RemoveAllChildren();
    // Starts at 0 after a deletion and at the old count when growing, so one loop serves both.
    // With first_slot_id 10 and five slots kept, the sixth gets id 15.
    for (u32 i = slots.size(); i < n; ++i) {
        auto* slot = new Slot;
        slot->Init(data);
        slot->id = static_cast<i16>(first_slot_id + i);
        slots.push_back(slot);
    }
    for (u32 i = 0; i < slots.size(); ++i) {
        slots[i]->tab_order = static_cast<i16>(i + 1);
        w_slots.AddChild(slots[i]);
    }
}

template <class Slot>
void SlotGridOf<Slot>::DeleteSlots() {
    for (Slot* slot : slots)
        delete slot;
    // Emptying the list lets the destructor run after an earlier call without deleting a slot
    // twice.
    slots.clear();
}

template <class Slot>
u32 SlotGridOf<Slot>::RowCount() const {
    // Rounds up: 11 slots give 15 / 5 = 3 rows, 10 give 14 / 5 = 2, none give 0.
    return (slots.size() + kColumns - 1) / kColumns;
}

template <class Slot>
void SlotGridOf<Slot>::UpdateScrollMax() {
    const u32 rows = RowCount();
    // The comparison guards the unsigned subtraction, which would wrap with fewer rows than the
    // view shows. 23 slots make 5 rows, so with 4 visible the maximum is 1.
    sl_scroll.SetMax(static_cast<u16>(rows > u32(visible_rows) ? rows - u32(visible_rows) : 0));
}

template <class Slot>
void SlotGridOf<Slot>::LayoutSlots(i16 frame_width) {
    i32 height = 0;
    if (!slots.empty()) {
        const i32 track_width = sl_scroll.track.width;
        // With a frame of 176, slider and track both 10 wide and slots of 32, this is (176 - 0 -
        // 10 - 160) >> 1 = 3.
        const i32 x0 = (frame_width - ((sl_scroll.width - track_width) >> 1) - track_width -
                        kColumns * slots[0]->width) >>
                       1;
        i32 x = x0;
        i32 y = 0;
        for (u32 i = 0; i < slots.size(); ++i) {
            Slot* slot = slots[i];
            slot->SetPosition(static_cast<i16>(x), static_cast<i16>(y));
            slot->FitToBorder();
            x += slot->width;
            if ((i + 1) % kColumns == 0) {
                x = x0;
                y += slot->height;
            }
        }
        // After a full row y already lies below it; a partial row still has to be added. With
        // slots 32 high, 7 slots leave y at 32 and give 64, and 10 slots leave y at 64 and give
        // 64.
        height = slots.size() % kColumns == 0 ? y : y + slots.back()->height;
    }
    w_slots.SetSize(vf_slots.width, static_cast<i16>(height));
    scroll_range = static_cast<i16>(height > vf_slots.height ? height - vf_slots.height : 0);
    ScrollContent();
}

template <class Slot>
void SlotGridOf<Slot>::ScrollContent() {
    const i32 max = sl_scroll.max_value;
    // With maximum 3 and value 1 the grid sits at (1 - 3) * 32 = -64, two rows hidden above the
    // view.
    w_slots.SetPosition(0, static_cast<i16>(max == 0 ? 0 : (sl_scroll.value - max) * kRowHeight));
}

template <class Slot>
typename SlotGridOf<Slot>::Routed SlotGridOf<Slot>::RouteCommand(u16 command_id, u16 code, i16 slider_id,
                                                                  i16 last_slot_id, i32* k) {
    if (command_id == slider_id && code == GuiCommands::Changed) {
        ScrollContent();
        return Routed::Handled;
    }
    if (command_id < first_slot_id || command_id > last_slot_id)
        return Routed::NotGrid;
    *k = command_id - first_slot_id;
    // last_slot_id bounds the ids a window sets aside, which can be more than the slots present.
    // With first_slot_id 10 and 7 slots, id 17 gives k = 7 and ends here.
    if (!HasSlot(*k)) {
        ReportAssertFailure("is_in_range<size_type>(0, slot_index, slots.size())", __FILE__, __LINE__);
        return Routed::Handled;
    }
    if (code == GuiCommands::Click)
        return Routed::SlotClick;
    return code == GuiCommands::FocusGained ? Routed::SlotFocus : Routed::NotGrid;
}

template <class Slot>
bool SlotGridOf<Slot>::ScrollToFocusedSlot() {
    return ScrollRowsToFocused(w_slots, scroll_range, vf_slots.height, sl_scroll);
}

template <class Slot>
i32 SlotGridOf<Slot>::FocusedIndex() const {
    for (u32 i = 0; i < slots.size(); ++i) {
        if (slots[i]->IsFocused())
            return static_cast<i32>(i);
    }
    return -1;
}

template <class Slot>
bool SlotGridOf<Slot>::FocusRow(i32 rows) {
    const i32 count = static_cast<i32>(slots.size());
    if (count <= kColumns)
        return false;
    const i32 k = FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return false;
    }
    // From slot 7, rows = -1 leads to slot 2. With 11 slots, rows = 1 leads to 12, which has no
    // slot, so the focus stays although a third row exists. HasSlot also refuses negative targets,
    // so the top row needs no test of its own.
    const i32 target = k + rows * kColumns;
    if (!HasSlot(target))
        return false;
    slots[static_cast<u32>(target)]->SetFocus();
    return true;
}

template <class Slot>
void SlotGridOf<Slot>::RestoreFocus(i32 index) {
    // An empty grid ends in one of the first two branches whatever the index, so the list is never
    // indexed without a slot.
    if (index < 0)
        w_slots.FocusFirst();
    else if (index >= static_cast<i32>(slots.size()))
        w_slots.FocusLast();
    else
        slots[static_cast<u32>(index)]->SetFocus();
    // Setting the same value again is deliberate: the Changed it sends is what makes RouteCommand
    // scroll the grid.
    sl_scroll.SetValue(sl_scroll.value);
}

// The member bodies live in this source file, so a further slot type needs its own instantiation
// here to link.
template class SlotGridOf<ItemSlot>;
template class SlotGridOf<SkillSlot>;
