// MenuTradeItems: the window that picks an item for the trade offer.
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

// For one slot of the player's trade offer (target_slot): the entry now in it (id 4) and the bag items
// that can still be offered (ids 5 + k), filled up to five slots, with the item information panel below.
// Choosing the first slot empties the trade slot; choosing a single item puts it there; a stack asks for
// its count first (count id CD_SELL) when two units or more can go. Every choice closes the window.
class MenuTradeItems : public MenuBase {
public:
    static constexpr lumora::i16 kTargetSlotId = 4;
    static constexpr lumora::i16 kFirstPooledId = 5;
    static constexpr lumora::i16 kLastPooledId = 124;
    static constexpr lumora::i32 kIdleTarget = 7;
    // The count id this window asks the count window with.
    static constexpr lumora::i16 CD_SELL = 0;
    // GUI string of the panel on a filler slot.
    static constexpr lumora::i32 kFillerString = 20;

    MenuTradeItems();
    // Deletes the slots still held.
    ~MenuTradeItems() override;

    // The selector scrolls the strip; the slots' clicks and focus go to their operations.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Refresh, the strip scrolled home, then the menu's show.
    void OnShow() override;
    // Deletes the slots, forgets the pool and the target slot.
    void OnHide() override;
    // The chosen count of the stack waiting for it goes into the trade slot; the window closes.
    void AcceptCount(lumora::i16 count_id, lumora::u16 count) override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    // The strip, the panel and no right soft key; not draggable.
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    void OnLeftSoftKey() override;

    // The bag items that can still be offered: bag slots in order without specially tinted items, a
    // single item as its own entry (its u16 the inventory index), the units of one stackable item summed
    // in one entry; then less what the trade offer already holds.
    void CollectPooledItems();
    // Rebuilds the strip from the pool while shown.
    void Refresh();
    // Empties the trade slot and closes.
    void ClearTargetSlot();
    // Pooled entry k into the trade slot, through the count window for a stack; nothing for a filler.
    void OnItemChosen(lumora::u32 k);

    ViewportFrame vf_slots;
    Widget w_slots;
    Selector sel_selector;  // id 3; the leftmost slot in view, 0..slot count - 5
    lumora::Vector<BaseSlot*> slots;
    ItemInfo item_info;
    lumora::Vector<InventorySlot> pooled_items;
    lumora::i32 target_slot = kIdleTarget;         // the trade offer slot being filled, 0..4; 7 while idle
    lumora::i32 slot_index_for_count_select = -1;  // the pooled entry waiting for a count

private:
    // The trade offer's entry being filled, or null (asserting) without a shown trade window or with a
    // target out of range.
    InventorySlot* TargetEntry(int line);
    // The chosen entry into the trade slot, the trade window's slots shown again, this window closed.
    void PutIntoTargetSlot(const InventorySlot& entry);
    void OnTargetFocused();
    void OnPooledFocused(lumora::u32 k);

    SlotStrip strip{this, &vf_slots, &w_slots, &sel_selector, &slots, &item_info};
};
