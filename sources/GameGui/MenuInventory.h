// MenuInventory: the bag window.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/SlotGrid.h"

struct InventorySlot;

// The hero's bag slots (inventory slots 14 up to the inventory size) as a grid of rows of five, the two
// money amounts above it and the focused item's name below. Fire or a tap on the focused slot opens the
// item information, the right soft key the bag item radial menu; the left soft key closes the window.
// An inventory smaller than 14 slots is an empty bag.
class MenuInventory : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstSlotId = 4;  // slot k has the id kFirstSlotId + k
    static constexpr lumora::i16 kLastSlotId = kFirstSlotId + 119;

    MenuInventory();
    ~MenuInventory() override;

    // The soft keys, then, once the window is enabled again, the remembered slot takes the focus back.
    void OnEnabledChanged() override;
    // The scroll bar's Changed scrolls; a slot's Click opens its information, its FocusGained selects it.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Rebuilds the grid, scrolls to the top, then the common show steps (which focus the first slot).
    void OnShow() override;
    // Forgets the focused slot.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The money amounts of the local hero (empty without one) and the focused item's name.
    void FillContent() override;
    // The slot before or after in tab order, brought into view.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    // The slot a row up or down, brought into view; nothing at the grid's edge or with one row.
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // The bag item radial menu for the focused slot.
    void OnRightSoftKey() override;

    // Rebuilds the grid from the local hero's inventory while the window is shown; with relayout it is
    // laid out again and the remembered slot takes the focus back.
    void Refresh(bool relayout);
    // The focus back on the remembered slot (the first without one, the last when it is gone), then into
    // view.
    void RestoreFocus();
    // Brings the focused slot's row into view; without a focused slot the grid goes to its top.
    void ScrollToFocusedSlot();
    // The focused slot k: its item's name and tint, the right soft key while it holds an item.
    void OnSlotFocused(lumora::i32 k);
    // The item information window for slot k; nothing for an empty slot.
    void ShowSlotInfo(lumora::i32 k);

    SlotGrid grid{kFirstSlotId};  // the view, the slots and the scroll bar (id kScrollId)
    LabelBox lb_gold;
    LabelBox lb_money2;
    LabelBox lb_item_name;
    lumora::u32 selected_item_name = 0;  // in-game string id of the focused item's name; 0 = none
    lumora::ColorShift selected_item_tint;
    lumora::i32 selected_index = -1;  // bag index of the last focused slot; -1 = none

private:
    // The local hero's inventory slot of bag index k, or null (asserting) without a game session or hero.
    const InventorySlot* BagSlot(lumora::i32 k) const;
    // Up (-1) or Down (1): with more than one row the focused slot passes the focus a row on when there is
    // one, then the focused slot is brought into view.
    void MoveFocusByRows(lumora::i32 rows);
    // The right soft key shows exactly while slot k holds an item.
    void SelectSlot(lumora::i32 k, bool holds_item);
};
