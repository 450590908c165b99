// SlotStrip: the row of item slots, five in view, that the item choice, trade items and loot windows show
// above their item information panel, with two big arrows that scroll it a slot at a time.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"

class BaseSlot;
class ItemInfo;
class ItemSlot;
class MenuBase;
class Selector;
class ViewportFrame;
class Widget;
struct InventorySlot;

// Works on widgets the window owns and names itself: the view, the strip inside it, the selector (its
// value the index of the leftmost slot in view, its maximum the slot count - 5), the list of slots in
// strip order and the panel below. The slots are heap widgets owned through the list.
class SlotStrip {
public:
    static constexpr lumora::u32 kSlotsInView = 5;
    // One selector step, and the strip's height.
    static constexpr lumora::i16 kSlotStep = 32;

    SlotStrip(MenuBase* menu, ViewportFrame* view, Widget* strip, Selector* selector,
              lumora::Vector<BaseSlot*>* slots, ItemInfo* panel);

    // Attaches the selector (id 3, not focusable, the big arrows at their pictures' sizes, maximum and
    // value 0) and the focusable view (tab order 1) to the window frame, and the focusable strip to the
    // view.
    void Create();
    // For a window frame already sized: the selector at (0, 1) across the frame with a value frame of the
    // width between the arrows, the view over that value frame, the strip at (0, 0), the slots side by
    // side at y 1, each fitted to its border, and the strip as wide as they are.
    void Layout();
    // The window 176 wide and as high as its picture and the panel, centred in the client area, the
    // strip (Layout) and the panel below it. Runs after MenuBase::Layout.
    void LayoutWithPanel();

    // A slot at the strip's end showing the inventory slot (count from 2, with background).
    ItemSlot* AddItemSlot(lumora::i16 id, lumora::i16 tab_order, const InventorySlot* inv_slot);
    // The first slot of the trade items and item choice windows: its border flashes every 7 ticks
    // towards (10, 30, 55), also while disabled.
    static void MarkSourceSlot(BaseSlot* slot);
    // Empty slots without background until the strip holds five, ids and tab orders counting on from
    // these.
    void FillUp(lumora::i16 next_id, lumora::i16 next_tab_order);
    // The selector's maximum for the slot count (0 with five slots or fewer); the value is left alone.
    void UpdateMaximum();
    // Hands every slot to Widget::DeleteLater, so that a slot whose own click closed the window survives
    // until the call returns, and empties the list.
    void DeleteSlots();

    // While the maximum is not 0 the strip moves to x = -32 x value (a value beyond the slots asserts).
    void Scroll();
    // Steps the selector so that the focused slot lies in view: one that lies d pixels left of the view
    // goes d / 32 steps back; one more than 128 pixels right of the view's left edge goes
    // (-d - 128) / 32 steps on. False, asserting, when no slot holds the focus.
    bool ScrollToFocused();
    // The slot on the focus chain, or null.
    BaseSlot* FocusedSlot() const;

    // The arrow keys of the window. Left: the panel's own move, else the focus to the previous widget.
    // Right: the next part inside the panel; in the strip nothing on the last slot, else the next slot.
    // Up: the panel's own move (its top goes back to the view); nothing in the strip. Down: the panel's
    // own move, or from the strip into the panel at its first part.
    void KeyLeft();
    void KeyRight();
    void KeyUp();
    void KeyDown();

private:
    MenuBase* menu;
    ViewportFrame* view;
    Widget* strip;
    Selector* selector;
    lumora::Vector<BaseSlot*>* slots;
    ItemInfo* panel;
};
