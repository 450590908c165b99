// Inventory: slot layout, the stacking rule and the bag searches.
#include "sources/Inventory.h"

#include <algorithm>

#include "engine/system/assert.h"
#include "sources/Tables/ItemData.h"

using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using lumora::Vector;

bool InventorySlot::SortsBefore(const InventorySlot& a, const InventorySlot& b) {
    if (a.IsEmpty())
        return true;
    if (b.IsEmpty())
        return false;
    return a.item->item_class < b.item->item_class;
}

void Inventory::Clear() {
    for (InventorySlot& slot : slots)
        slot.Clear();
}

void Inventory::SetSize(u32 new_size) {
    LM_ASSERT(new_size <= Inventory_Slots_Max);
    for (u32 i = new_size; i < size; ++i)
        slots[i].Clear();
    size = static_cast<u8>(new_size);
}

bool Inventory::HasItem(u16 item_id) const {
    for (u32 i = kFirstBagSlot; i < size; ++i) {
        if (slots[i].item && slots[i].item->id == item_id && slots[i].count > 0)
            return true;
    }
    return false;
}

i32 Inventory::FindSmallestStack(u16 item_id) const {
    i32 best = -1;
    for (u32 i = kFirstBagSlot; i < size; ++i) {
        const InventorySlot& slot = slots[i];
        if (!slot.item || slot.item->id != item_id || slot.count == 0)
            continue;
        if (slot.count == 1)
            return static_cast<i32>(i);
        if (best < 0 || slot.count < slots[best].count)
            best = static_cast<i32>(i);
    }
    return best;
}

i32 Inventory::AddItems(const ItemData* item, u16 n_items, Vector<u16>* changed_slots) {
    LM_ASSERT(item, 0);
    LM_ASSERT(n_items > 0, 0);
    const u32 max_per_slot = item->MaxPerSlot();
    return max_per_slot <= 1 ? AddUnstackable(item, n_items, changed_slots)
                             : AddStackable(item, max_per_slot, n_items, changed_slots);
}

i32 Inventory::AddUnstackable(const ItemData* item, u16 n_items, Vector<u16>* changed_slots) {
    u16 empty[Bag_Slots_Max];
    u32 found = 0;
    for (u32 i = kFirstBagSlot; i < size && found < n_items; ++i) {
        if (slots[i].IsEmpty())
            empty[found++] = static_cast<u16>(i);
    }
    if (found < n_items)
        return 0;
    if (changed_slots) {
        for (u32 k = 0; k < found; ++k) {
            slots[empty[k]].item = item;
            slots[empty[k]].count = 1;
            changed_slots->push_back(empty[k]);
        }
    }
    return 1;
}

i32 Inventory::AddStackable(const ItemData* item, u32 max_per_slot, u16 n_items, Vector<u16>* changed_slots) {
    u16 empty[Bag_Slots_Max];
    u16 stacks[Bag_Slots_Max];
    u32 empty_count = 0, stack_count = 0;
    u16 room = 0;
    for (u32 i = kFirstBagSlot; i < size; ++i) {
        const InventorySlot& slot = slots[i];
        if (slot.IsEmpty()) {
            empty[empty_count++] = static_cast<u16>(i);
        } else if (slot.item == item && slot.count < max_per_slot) {
            stacks[stack_count++] = static_cast<u16>(i);
            room = static_cast<u16>(room + (max_per_slot - slot.count));
        }
        if (room >= n_items)
            break;
    }
    if (empty_count * max_per_slot + room < n_items)
        return 0;
    if (!changed_slots)
        return 1;
    u32 remaining = n_items;
    for (u32 k = 0; k < stack_count && remaining > 0; ++k) {
        InventorySlot& slot = slots[stacks[k]];
        const u32 put = std::min(max_per_slot - slot.count, remaining);
        slot.count = static_cast<u16>(slot.count + put);
        remaining -= put;
        changed_slots->push_back(stacks[k]);
    }
    for (u32 k = 0; k < empty_count && remaining > 0; ++k) {
        InventorySlot& slot = slots[empty[k]];
        const u32 put = std::min(max_per_slot, remaining);
        slot.item = item;
        slot.count = static_cast<u16>(put);
        remaining -= put;
        changed_slots->push_back(empty[k]);
    }
    return 1;
}
