// MenuGroupLoot: the party loot window.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/SlotGrid.h"
#include "sources/Inventory.h"

struct LootSlot;

// The party's pending items on three pages, one per list of the party loot: items offered to the hero
// alone, items the party votes on and items the leader hands out. Each slot counts its seconds down (whole
// seconds left + 1). The right soft key takes a private item (tried on a copy of the bag first), opens the
// vote radial menu or, for the leader, the members window in its allot mode. The window opens with the
// page selector focused; Down enters the grid, Up from its top row goes back.
class MenuGroupLoot : public MenuBase {
public:
    enum Page : lumora::u16 { kPrivatePage = 0, kVotePage = 1, kLeaderPage = 2 };
    static constexpr lumora::i16 kScrollId = 3;
    static constexpr lumora::i16 kPageSelectorId = 4;
    static constexpr lumora::i16 kFirstSlotId = 5;  // slot k has the id kFirstSlotId + k
    static constexpr lumora::i16 kLastSlotId = 10005;

    MenuGroupLoot();
    ~MenuGroupLoot() override;

    // The soft keys; once enabled again with a slot rather than the page selector focused, that slot
    // takes the focus back.
    void OnEnabledChanged() override;
    // The scroll bar scrolls, the page selector changes the page and tints the title, a slot's Click opens
    // its item's information and its FocusGained names it.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Page 0 built from the compacted lists, the grid at its top, then the common show steps, which focus
    // the page selector.
    void OnShow() override;
    // Deletes the slots, compacts the lists while a game session exists and forgets the focused slot.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;
    // Takes, votes on or allots the focused slot's item, by page.
    void OnRightSoftKey() override;

    // Rebuilds the page's slots from its list while shown: a slot per record (an emptied one blank), then
    // blanks up to 20 slots or the next multiple of five. With relayout the window is laid out again and
    // the focus goes back to the remembered slot, or the grid goes to its top while the selector has it.
    void Refresh(bool relayout);
    // The slot at that position of its list shows its seconds again; on the vote page also the vote's
    // tint. Nothing while hidden, on another page or beyond the list.
    void UpdatePrivateSlot(lumora::i32 index);
    void UpdateVoteSlot(lumora::i32 index);
    void UpdateLeaderSlot(lumora::i32 index);
    // The right soft key offers the focused slot's action, if any.
    void UpdateRightSoftKey();
    // While shown: takes a copy of the local hero's inventory, on which takes are tried.
    void UpdateInventoryCopy();

    // The remembered slot focused again (the first without one, the last when it is gone), the scroll
    // bar clamped, the slot brought into view.
    void RestoreFocus();
    // Brings the focused slot's row into view; nothing when no slot holds the focus.
    void EnsureFocusedSlotVisible();
    // Tries the private item at that position on the bag copy: sent and dropped when it fits, else the
    // message box with GUI string 53.
    void TakePrivate(lumora::i32 index);

    lumora::u16 Page() const { return page_selector.value; }

    SlotGrid grid{kFirstSlotId};  // the view, the slots (the view's tab order 2) and the scroll bar
    Selector page_selector;       // tab order 1, wraps around
    LabelBox page_title;
    LabelBox item_name;
    Inventory inventory_copy;
    lumora::u32 item_name_id = 0;  // in-game string id of the shown name; 0 = none
    lumora::ColorShift item_name_tint;
    lumora::i32 focused_index = -1;  // position of the last focused slot; -1 = none

private:
    // Title, compaction and a rebuild with layout.
    void OnPageChanged();
    // The title's tint while the selector has the focus; no name and no right key then.
    void OnPageSelectorFocus(bool gained);
    // The focused slot k: its item's name and tint and the page's right-soft-key rule.
    void ShowFocusedSlotInfo(lumora::i32 k);
    // The item information window for slot k's item; nothing for a blank.
    void ShowSlotItem(lumora::i32 k);
    void UpdatePageTitle();
    void UpdateItemName();
    // The record at position k of the current page's list; null beyond it and for an emptied one.
    const LootSlot* RecordAt(lumora::i32 k) const;
    // The page's rule for a record: shown with the page's icon, or hidden.
    void ApplyRightSoftKeyRule(const LootSlot& record);
    // The countdown of slot k from its record (whole seconds + 1, shown from 1).
    void ShowSeconds(lumora::i32 k, const LootSlot& record);
    // Removes the emptied places of the three lists while a game session exists.
    void CompactPartyLoot();
};
