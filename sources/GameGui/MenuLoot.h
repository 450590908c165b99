// MenuLoot: the loot window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/ItemInfo.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/SlotStrip.h"
#include "sources/GameGui/ViewportFrame.h"
#include "sources/Inventory.h"

class BaseSlot;

// The stacks of an opened container or looted corpse on a strip of slots behind a take-all slot, with the
// item information panel below. Every take is tried unit by unit on a copy of the hero's inventory first,
// so that only the units that fit are asked for; an emptied container answers the server's interaction
// with 1 and closes, the cancel key answers 0.
class MenuLoot : public MenuBase {
public:
    // The take-all slot's id and the first stack's (stack k has id 5 + k).
    static constexpr lumora::i16 kTakeAllId = 4;
    static constexpr lumora::i16 kFirstStackId = 5;
    // The most stacks a container holds: one slot each, widget ids 5 to 138.
    static constexpr lumora::u32 kMaxPooledItems = 134;
    static constexpr lumora::i16 kLastStackId = kFirstStackId + kMaxPooledItems - 1;
    // GUI strings of the panel: on the take-all slot, on a filler slot; the warning when units do not fit.
    static constexpr lumora::i32 kTakeAllString = 40;
    static constexpr lumora::i32 kFillerString = 20;
    static constexpr lumora::i32 kNoRoomString = 53;

    MenuLoot();
    // Deletes the slots still held.
    ~MenuLoot() override;

    // The selector scrolls the strip; the slots' clicks take, their focus fills the panel.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Copies the inventory, builds the strip and scrolls it home, then the menu's show (the take-all slot
    // takes the focus).
    void OnShow() override;
    // Closes the windows the panel opens, then empties the stacks and deletes the slots.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    // The strip, the panel (Up from its top returns to the strip), the input lock, not foreground, no
    // right soft key.
    void CreateContent() override;
    // The window 176 wide and as high as its picture and the panel, the strip and the panel below it.
    void Layout() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Answers the server's interaction with 0 and closes.
    void OnLeftSoftKey() override;
    // Fills the panel again.
    void RefreshItemInfo();

    // Appends one of the container's stacks.
    void AddPooledItem(const InventorySlot& item);
    // Empties the container's stacks before the server fills them again.
    void ClearPooledItems() { pooled_items.clear(); }
    // While shown: takes a copy of the local hero's inventory, on which takes are tried.
    void UpdateInventoryCopy();

    // Places the stack's units on the inventory copy one at a time up to the first that does not fit,
    // lowers the stack by them and asks for them with CLP_LOOT_TAKE (sent set). True when the whole stack
    // went; a stack already taken gives false.
    bool TakeItem(lumora::u16 pooled_index, bool& sent);
    // The click of the slot at that strip position: takes its stack; the last stack answers 1 and closes,
    // another rebuilds the strip and focuses its neighbour; units left over bring the no-room warning.
    void TakeSlot(lumora::u32 slot_index);
    // Takes stack after stack in strip order up to the first that does not fit wholly.
    void TakeAll();
    // No stack holds units (also for none at all).
    bool IsPoolEmpty() const;
    // Rebuilds the strip while shown: take-all, a slot per stack holding units, fillers up to five.
    void Refresh();
    void OnSelectorChanged();
    void EnsureFocusedSlotVisible();
    void ShowTakeAllHint();
    void ShowSlotInfo(lumora::u32 slot_index);

    ViewportFrame slot_viewport;      // the five slots in view
    Widget slot_strip;                // the strip, moved left to scroll
    Selector sel_selector;            // id 3; the leftmost slot in view, 0..slot count - 5
    Inventory inventory_copy;         // the hero's inventory with the takes not yet answered
    lumora::Vector<BaseSlot*> slots;  // owned; take-all first, then the stacks' ItemSlots
    // The container's stacks in the server's order: an entry's position is its container index. A stack
    // taken wholly has no item; one with no units (as a reopened container sends it) counts as taken.
    lumora::Vector<InventorySlot> pooled_items;
    ItemInfo item_info;

private:
    // The stack index of the slot at that strip position: its id - 5; the number of stacks or more for
    // the take-all slot and the fillers.
    lumora::u32 StackIndex(lumora::u32 slot_index) const;
    // Focuses the slot at that strip position.
    void FocusSlot(lumora::u32 slot_index);

    SlotStrip strip{this, &slot_viewport, &slot_strip, &sel_selector, &slots, &item_info};
};
