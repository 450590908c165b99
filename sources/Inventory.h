// Inventory: a hero's worn equipment and bag as slots of (item, count), with the stacking rule and the
// searches of the hot keys and item windows.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"

struct GlobalData;
struct ItemData;

// Slots of an inventory: 0..13 are worn items, 14..133 the bag.
constexpr lumora::u32 Inventory_Slots_Max = 134;
constexpr lumora::u32 Bag_Slots_Max = 120;
constexpr lumora::u32 kFirstBagSlot = Inventory_Slots_Max - Bag_Slots_Max;

struct InventorySlot {
    // Empty without an item or with a count of 0.
    bool IsEmpty() const { return item == nullptr || count == 0; }
    void Clear() { *this = InventorySlot{}; }
    // The order of the shop's lists: empty slots first, then by item class, lower first.
    static bool SortsBefore(const InventorySlot& a, const InventorySlot& b);

    const ItemData* item = nullptr;  // a record of the items table; null for none
    lumora::u16 count = 0;
    lumora::u8 durability = 0;  // as the server sent it
};

// The local hero owns one, kept up to date by the server slot by slot; the shop and loot windows build
// temporary ones to try purchases and pickups before they ask the server. Only slots below size are used.
class Inventory {
public:
    Inventory() = default;

    // Empties every slot; the size stays.
    void Clear();
    // Takes every slot, the size and g_data of the other; the slots refer to the same item records.
    void CopyFrom(const Inventory& other) { *this = other; }
    // Slots from the new size up to the old one are emptied; slots gained are left as they are. A size
    // above 134 asserts and changes nothing. Wide, so that 54 + a server's extra bag slots cannot wrap
    // to a small bag.
    void SetSize(lumora::u32 new_size);
    bool IsValidSlot(lumora::u16 index) const { return index < size; }
    // Whether a bag slot holds the item with a count above 0.
    bool HasItem(lumora::u16 item_id) const;
    // The bag slot holding the item with the smallest count above 0 (the first of equal ones; a count of 1
    // at once), or -1.
    lumora::i32 FindSmallestStack(lumora::u16 item_id) const;
    // Whether n of the item fit in the bag, filling existing stacks before empty slots. With changed_slots
    // the items are put there and the index of every slot that received some is appended, in the order
    // filled; without it nothing changes. A null item or n of 0 asserts and gives 0.
    lumora::i32 AddItems(const ItemData* item, lumora::u16 n_items,
                         lumora::Vector<lumora::u16>* changed_slots);

    GlobalData* g_data = nullptr;  // for the assertions; set by the owner
    InventorySlot slots[Inventory_Slots_Max];
    lumora::u8 size = 0;

private:
    lumora::i32 AddUnstackable(const ItemData* item, lumora::u16 n_items,
                               lumora::Vector<lumora::u16>* changed_slots);
    lumora::i32 AddStackable(const ItemData* item, lumora::u32 max_per_slot, lumora::u16 n_items,
                             lumora::Vector<lumora::u16>* changed_slots);
};
