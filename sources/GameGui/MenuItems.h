// MenuItems: the item choice window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/ItemInfo.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/SlotStrip.h"
#include "sources/GameGui/ViewportFrame.h"

class BaseSlot;
struct InventorySlot;

// For one equipment slot (source) of the character window: the worn item (id 4) and the bag items that
// fit that slot (ids 5 + k), filled up to five slots, with the item information panel below. Choosing the
// worn item takes it off into the bag, choosing a bag item puts it on; either closes the window.
class MenuItems : public MenuBase {
public:
    // The worn item's slot id and the first candidate's.
    static constexpr lumora::i16 kSourceSlotId = 4;
    static constexpr lumora::i16 kFirstCandidateId = 5;
    static constexpr lumora::i16 kLastCandidateId = 124;
    // Equipment slots the window can be opened for: 0..11; the idle value.
    static constexpr lumora::u32 kIdleSource = 7;
    // GUI string of the panel on a filler slot.
    static constexpr lumora::i32 kFillerString = 20;
    // GUI string of the message when the worn item does not fit into the bag.
    static constexpr lumora::i32 kNoRoomString = 53;

    MenuItems();
    // Deletes the slots still held.
    ~MenuItems() override;

    // The selector scrolls the strip; the slots' clicks and focus go to their operations.
    void OnCommand(lumora::u16 command_id, lumora::u16 code) override;
    // Refresh(false), the strip scrolled home, then the menu's show.
    void OnShow() override;
    // Deletes the slots and forgets the candidates and the source.
    void OnHide() override;
    void SetupWindowFrame() override;
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    // The strip, the panel (Up from its top returns to the strip) and no right soft key; not draggable.
    void CreateContent() override;
    // The window 176 wide and as high as its picture and the panel, the strip and the panel below it.
    void Layout() override;
    void FillContent() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // Answers the server's interaction with 0 and closes.
    void OnLeftSoftKey() override;

    // Rebuilds the strip while shown; with relayout also lays the window out and focuses the first slot.
    void Refresh(bool relayout);
    // Shows the worn item again when that inventory slot is the source; other slots are ignored.
    void UpdateSourceSlot(lumora::u16 inv_index);

    // Every bag slot holding an item that the hero may wear in the source slot, in slot order.
    void CollectCandidates();
    void ScrollContent();
    void ScrollToFocusedSlot();
    void OnWornItemFocused();
    void OnCandidateFocused(lumora::u32 k);
    // CLP_MOVE_ITEM when one unit of the worn item fits into the bag, else the no-room warning; closes.
    void TakeOffWornItem();
    // CLP_USE_ITEM of candidate k onto the source slot and close; nothing for a filler slot.
    void EquipCandidate(lumora::u32 k);

    ViewportFrame vf_slots;                  // the five slots in view
    Widget w_slots;                          // the strip, moved left to scroll
    Selector sel_selector;                   // id 3; the leftmost slot in view, 0..slot count - 5
    lumora::Vector<BaseSlot*> slots;         // owned ItemSlots in strip order
    lumora::Vector<lumora::u32> candidates;  // bag slots (inventory indices) that fit the source slot
    lumora::u32 source = kIdleSource;        // the equipment slot (inventory index 0..11)
    ItemInfo item_info;
    lumora::u32 info_shows_source = 0;  // the panel shows the worn item

private:
    // The source's inventory slot of the local hero, or null without one (or for a source past the
    // inventory).
    const InventorySlot* SourceSlot() const;

    SlotStrip strip{this, &vf_slots, &w_slots, &sel_selector, &slots, &item_info};
};
