// MenuTradeItems: the window that picks an item for the trade offer.
#include "sources/GameGui/MenuTradeItems.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Tables/ItemData.h"

using namespace lumora;

namespace {

// Fills one slot of the player's trade offer from the bag. Refresh rebuilds the pool of items that
// can still be offered and gives pool entry k the slot id 5 + k, so OnCommand can turn a slot's
// command back into a pool index. A choice runs through OnItemChosen, for larger stacks also
// through the count window and AcceptCount, and ends in PutIntoTargetSlot, which writes straight
// into the trade window's my_offer. TargetEntry returns null unless the trade window is shown and
// target_slot is 0..4, so both must hold beforehand.
bool IsStackable(const ItemData* item) {
    return item->MaxPerSlot() > 1;
}

}  // namespace

MenuTradeItems::MenuTradeItems() = default;

MenuTradeItems::~MenuTradeItems() {
    for (BaseSlot* slot : slots)
        delete slot;
}

void MenuTradeItems::OnCommand(u16 command_id, u16 code) {
    if (command_id == static_cast<u16>(sel_selector.id) && code == GuiCommands::Changed) {
        strip.Scroll();
        return;
    }
    if (command_id == kTargetSlotId && code == GuiCommands::Click) {
        ClearTargetSlot();
        return;
    }
    if (command_id == kTargetSlotId && code == GuiCommands::FocusGained) {
        OnTargetFocused();
        return;
    }
    if (command_id >= kFirstPooledId && command_id <= kLastPooledId) {
        const u32 slot_index = command_id - kFirstPooledId;
        // The slots include the target slot and the fillers, so this check lets indices beyond the
        // pool through; OnItemChosen and OnPooledFocused compare with the pool size themselves.
        if (slot_index >= slots.size()) {
            ReportAssertFailure("is_in_range<size_type>(0, slot_index, slots.size())", __FILE__, __LINE__);
            return;
        }
        if (code == GuiCommands::Click)
            OnItemChosen(slot_index);
        else if (code == GuiCommands::FocusGained)
            OnPooledFocused(slot_index);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuTradeItems::OnShow() {
    Refresh();
    sel_selector.SetValue(0);
    MenuBase::OnShow();
}

void MenuTradeItems::OnHide() {
    MenuBase::OnHide();
    // The slots were built with the addresses of pool entries, so they go before the pool is
    // cleared. The idle target 7 lies outside 0..4 and makes a later TargetEntry return null.
    strip.DeleteSlots();
    pooled_items.clear();
    target_slot = kIdleTarget;
}

void MenuTradeItems::AcceptCount(i16 count_id, u16 count) {
    LM_ASSERT(count_id == CD_SELL);
    if (slot_index_for_count_select < 0 ||
        static_cast<u32>(slot_index_for_count_select) >= pooled_items.size()) {
        ReportAssertFailure("slot_index_for_count_select < pooled_items.size()", __FILE__, __LINE__);
        return;
    }
    InventorySlot entry = pooled_items[static_cast<u32>(slot_index_for_count_select)];
    entry.count = count;
    PutIntoTargetSlot(entry);
}

void MenuTradeItems::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuTradeItems::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuTradeItems::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuTradeItems::CreateContent() {
    strip.Create();
    item_info.tab_order = 2;
    window_frame.AddChild(&item_info);
    item_info.CreateContent(this, g_data, &vf_slots);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuTradeItems::Layout() {
    MenuBase::Layout();
    strip.LayoutWithPanel();
}

void MenuTradeItems::FillContent() {
    item_info.FillContent();
}

void MenuTradeItems::OnKeyLeft() {
    strip.KeyLeft();
}

void MenuTradeItems::OnKeyRight() {
    strip.KeyRight();
}

void MenuTradeItems::OnKeyUp() {
    strip.KeyUp();
}

void MenuTradeItems::OnKeyDown() {
    strip.KeyDown();
}

void MenuTradeItems::OnLeftSoftKey() {
    Close();
}

// Works in two passes: gather the bag, then subtract the entries of my_offer, including the one in
// the slot being filled. Two offers of 10 and 5 from 40 units leave 25.
void MenuTradeItems::CollectPooledItems() {
    pooled_items.clear();
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    LM_ASSERT(g_data->game_gui->menu_trade->Visible());
    const Inventory& inventory = g_data->game_play->local_player->inventory;
    for (u32 i = kFirstBagSlot; i < inventory.size; ++i) {
        const InventorySlot& slot = inventory.slots[i];
        if (slot.IsEmpty() || slot.item->special_tint)
            continue;
        if (!IsStackable(slot.item)) {
            // For a single item the count field carries its inventory index, which tells two items
            // of the same kind apart when the offers are subtracted.
            pooled_items.push_back({slot.item, static_cast<u16>(i), slot.durability});
            continue;
        }
        InventorySlot* same = nullptr;
        for (InventorySlot& entry : pooled_items) {
            if (entry.item == slot.item) {
                same = &entry;
                break;
            }
        }
        if (same)
            same->count = static_cast<u16>(same->count + slot.count);
        else
            pooled_items.push_back({slot.item, slot.count, slot.durability});
    }
    for (const InventorySlot& offered : g_data->game_gui->menu_trade->my_offer) {
        if (!offered.item)
            continue;
        // Each erase is followed by a break, so the loop never goes on over shifted entries.
        for (u32 k = pooled_items.size(); k-- > 0;) {
            InventorySlot& entry = pooled_items[k];
            if (entry.item != offered.item)
                continue;
            if (IsStackable(entry.item)) {
                // The bag may hold fewer units than were offered: the entry goes rather than wrapping.
                if (offered.count >= entry.count)
                    pooled_items.erase(&entry, &entry + 1);
                else
                    entry.count = static_cast<u16>(entry.count - offered.count);
                break;
            }
            // Here count is an inventory index, so only the very item that was offered goes and an
            // identical one from another bag slot stays.
            if (entry.count == offered.count) {
                pooled_items.erase(&entry, &entry + 1);
                break;
            }
        }
    }
}

void MenuTradeItems::Refresh() {
    if (!Visible())
        return;
    LM_ASSERT(g_data->game_gui);
    LM_ASSERT(g_data->game_gui->menu_trade->Visible());
    strip.DeleteSlots();
    CollectPooledItems();
    i16 tab_order = 1;
    const InventorySlot* target = TargetEntry(__LINE__);
    if (target && target->item && target->count != 0)
        SlotStrip::MarkSourceSlot(strip.AddItemSlot(kTargetSlotId, tab_order++, target));
    // Ids follow the pool index whether or not the target slot is shown, while the tab order runs
    // on through both: with a target and three entries, ids 4 to 7 get tab orders 1 to 4, and the
    // fillers start from id 8.
    i16 id = kFirstPooledId;
    for (const InventorySlot& entry : pooled_items)
        strip.AddItemSlot(id++, tab_order++, &entry);
    strip.FillUp(id, tab_order);
    strip.UpdateMaximum();
}

void MenuTradeItems::ClearTargetSlot() {
    InventorySlot* target = TargetEntry(__LINE__);
    if (!target)
        return;
    PutIntoTargetSlot(InventorySlot{});
}

void MenuTradeItems::OnItemChosen(u32 k) {
    if (k >= pooled_items.size())
        return;
    const InventorySlot* target = TargetEntry(__LINE__);
    if (!target)
        return;
    const InventorySlot& entry = pooled_items[k];
    if (!IsStackable(entry.item)) {
        PutIntoTargetSlot(entry);
        return;
    }
    u32 available = entry.count;
    // The pool count already lacks the units in the target slot, but the new choice replaces
    // those, so they are available again: 20 pooled and 10 in the slot make 30, which a slot limit
    // of 25 cuts to 25.
    if (target->item == entry.item)
        available += target->count;
    const u32 limit = entry.item->MaxPerSlot();
    const u32 maximum = available < limit ? available : limit;
    // The limit of a stackable item is at least 2, so a smaller maximum means there is no second
    // unit to ask about.
    if (maximum < 2) {
        PutIntoTargetSlot(entry);
        return;
    }
    // The count arrives later through AcceptCount, which finds the stack by this index, so it is
    // stored before the count window opens.
    slot_index_for_count_select = static_cast<i32>(k);
    g_data->game_gui->ShowCountSelect(this, CD_SELL, static_cast<u16>(maximum), false, WString());
}

// Callers pass their own __LINE__ so that a failed check names the place of the call. The pointer
// leads into the trade window's array, so writing through it changes the offer itself.
InventorySlot* MenuTradeItems::TargetEntry(int line) {
    if (!g_data || !g_data->game_gui || !g_data->game_gui->menu_trade->Visible()) {
        ReportAssertFailure("g_data->game_gui->menu_trade->Visible()", __FILE__, line);
        return nullptr;
    }
    if (target_slot < 0 || static_cast<u32>(target_slot) >= TOTAL_TRADE_SLOTS) {
        ReportAssertFailure("target_slot < TOTAL_TRADE_SLOTS", __FILE__, line);
        return nullptr;
    }
    return &g_data->game_gui->menu_trade->my_offer[target_slot];
}

void MenuTradeItems::PutIntoTargetSlot(const InventorySlot& entry) {
    InventorySlot* target = TargetEntry(__LINE__);
    if (!target)
        return;
    *target = entry;
    // The entry is copied into the offer before closing, because it may refer to pooled_items,
    // which OnHide clears.
    g_data->game_gui->menu_trade->RefreshSlots();
    Close();
}

void MenuTradeItems::OnTargetFocused() {
    strip.ScrollToFocused();
    if (const InventorySlot* target = TargetEntry(__LINE__))
        item_info.SetItem(nullptr, target);
}

void MenuTradeItems::OnPooledFocused(u32 k) {
    strip.ScrollToFocused();
    if (!Visible())
        return;
    if (k < pooled_items.size()) {
        const InventorySlot& inv_slot = pooled_items[k];
        LM_ASSERT(!inv_slot.IsEmpty());
        item_info.SetItem(nullptr, &inv_slot);
    } else {
        const WString hint = GuiString(g_data, kFillerString);
        item_info.SetItem(&hint, nullptr);
    }
}
