// MenuRepair: the repair window.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/SlotGrid.h"

struct InventorySlot;

// The smith's window: every item of the hero's inventory, worn or in the bag, whose durability applies and
// is not full, in rows of five. The focused item's name and repair cost show below the grid with the gold
// left. The right soft key repairs the focused item at once from that gold (one repair packet, the item
// leaves the list without waiting for the server); the left soft key ends the interaction with answer 0.
class MenuRepair : public MenuBase {
public:
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kFirstSlotId = 4;  // slot k has the id kFirstSlotId + k
    static constexpr lumora::i16 kLastSlotId = 138;
    static constexpr lumora::i32 kTitleString = 94;
    static constexpr lumora::i32 kNotEnoughGoldString = 78;

    MenuRepair();
    ~MenuRepair() override;

    // The soft keys, then, once the window is enabled again, the remembered slot takes the focus back.
    void OnEnabledChanged() override;
    // The scroll bar's Changed scrolls; a slot's Click opens its information, its FocusGained selects it.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Takes the hero's gold, lists the worn items, builds the grid at its top with the first slot focused.
    void OnShow() override;
    // Closes the information windows opened from this one and forgets the list.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    // The title, the focused item's name and cost, and the gold left.
    void FillContent() override;
    // The slot before (nothing from the first) or after in tab order, brought into view.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    // The slot a row up or down, brought into view; nothing at the grid's edge or with one row.
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Answers the interaction with 0 and closes the window.
    void OnLeftSoftKey() override;
    // Repairs the focused item.
    void OnRightSoftKey() override;

    // items_can_repair := the inventory index of every slot holding an item whose durability applies and is
    // not exactly 100, in inventory order (the worn items first).
    void FillItemsCanRepair();
    // Drops the entries of items gone, then one slot per entry and the empty fillers (up to 20, then up to
    // the next multiple of 5); with relayout it is laid out again and the remembered slot takes the focus.
    void Refresh(bool relayout);
    // The remembered slot takes the focus back (the first without one, the last when it is gone), in view.
    void RestoreFocus();
    // The focused item k: its name, tint and cost, and the repair key.
    void OnSlotFocused(lumora::i32 k);
    // The item information window for slot k; nothing for an empty slot.
    void ShowSlotInfo(lumora::i32 k);
    // Repairs the item of slot k from gold_balance, or warns (string 78) when the gold does not cover it.
    void Repair(lumora::i32 k);
    // An inventory slot became empty: its entry of the repairable items goes (kept as -1 until the next
    // rebuild), its slot shows nothing and a selection of it is cleared.
    void OnBagSlotUpdated(lumora::u8 inv_index);

    SlotGrid grid{kFirstSlotId};  // the view, the slots and the scroll bar (id kScrollId)
    LabelBox lb_title;
    LabelBox lb_item_name;
    LabelBox lb_gold;
    LabelBox lb_cost;
    lumora::u32 gold_balance = 0;        // the hero's gold at the opening less the repairs made since
    lumora::u32 selected_item_name = 0;  // in-game string id of the focused item's name, 0 = none
    lumora::ColorShift selected_item_tint;
    lumora::i32 focused_slot_index = -1;           // position of the last focused slot, -1 = none
    lumora::Vector<lumora::i32> items_can_repair;  // the inventory index of each slot's item; -1 = gone
    lumora::i32 selected_cost = -1;                // repair cost of the focused item, -1 = none

private:
    // The hero's inventory slot of list entry k, asserting what the list promises of it; null when an
    // assertion failed.
    const InventorySlot* EntrySlot(lumora::i32 k) const;
    // Whether slot k shows an item of the list.
    bool SlotHoldsItem(lumora::i32 k) const;
    // While shown, the right soft key shows exactly while slot k holds an item worn below 100.
    void UpdateRepairKey(lumora::i32 k);
    // Up (-1) or Down (1) by a row when the grid has more than one.
    void MoveFocusByRows(lumora::i32 rows);
};
