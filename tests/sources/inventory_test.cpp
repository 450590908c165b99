// Inventory: stacking into the bag (as a test and for real), the bag searches, the size and the shop order.
#include "sources/Inventory.h"

#include <gtest/gtest.h>

#include <vector>

#include "sources/Tables/ItemData.h"

namespace game_test {
namespace {

using lumora::u16;

// Checks stacking, searching, resizing and slot ordering by writing slots straight into an
// Inventory and reading them back. Items need just an id and a class here, and the shared ones
// outlive the slots that point at them. The stacking cases go through one parameterised test that
// calls AddItems twice, first without a list of changed slots and then with one. The bag starts at
// slot 14 and ends at the size, so the tests set a size first and plant items on both sides of
// those limits.
ItemData MakeItem(u16 id, lumora::u8 item_class) {
    ItemData item;
    item.id = id;
    item.item_class = item_class;
    return item;
}

const ItemData kPotion = MakeItem(80, 11);  // 20 to a slot
const ItemData kSword = MakeItem(1, 0);     // 1 to a slot
const ItemData kRing = MakeItem(40, 9);

// Both ends are included: 14 and 19 give six counts. A last of 65535 would never end the loop,
// because i would wrap to 0.
std::vector<u16> Counts(const Inventory& inventory, u16 first, u16 last) {
    std::vector<u16> counts;
    for (u16 i = first; i <= last; ++i)
        counts.push_back(inventory.slots[i].count);
    return counts;
}

// Copies into a standard vector so that the result can be compared with the expected lists.
std::vector<u16> List(const lumora::Vector<u16>& list) {
    return std::vector<u16>(list.begin(), list.end());
}

struct AddCase {
    const char* name;
    const ItemData* item;
    std::vector<u16> before;  // counts of slots 14..19 (0: empty)
    u16 n;
    // The result expected from AddItems, the same for the test call and the real one.
    int fits;
    // Not read when fits is 0, so the refused cases leave it empty.
    std::vector<u16> after;
    // Slot numbers in the order they were filled, not in ascending order.
    std::vector<u16> changed;
};

class InventoryAdd : public testing::TestWithParam<AddCase> {};

TEST_P(InventoryAdd, FillsStacksBeforeEmptySlots) {
    const AddCase& c = GetParam();
    Inventory inventory;
    inventory.SetSize(20);
    // Entry i belongs to slot 14 + i. With the size at 20, the six entries cover the whole bag.
    for (u16 i = 0; i < c.before.size(); ++i) {
        if (c.before[i] > 0) {
            inventory.slots[14 + i].item = c.item;
            inventory.slots[14 + i].count = c.before[i];
        }
    }
    // Worn slots are never part of the bag.
    inventory.slots[3].item = c.item;
    // The same item with room left, so a scan that started at slot 0 would top it up and show in
    // the check below.
    inventory.slots[3].count = 1;

    lumora::Vector<u16> changed;
    EXPECT_EQ(inventory.AddItems(c.item, c.n, nullptr), c.fits);
    EXPECT_EQ(Counts(inventory, 14, 19), c.before);  // a test changes nothing
    EXPECT_EQ(inventory.AddItems(c.item, c.n, &changed), c.fits);
    // A refused call must not place a part: 6 potions with room for 5 leave the last stack at 15.
    EXPECT_EQ(Counts(inventory, 14, 19), c.fits ? c.after : c.before);
    EXPECT_EQ(List(changed), c.fits ? c.changed : std::vector<u16>{});
    EXPECT_EQ(inventory.slots[3].count, 1);
    // A slot that was empty must have received the item as well as the count.
    for (u16 slot : changed)
        EXPECT_EQ(inventory.slots[slot].item, c.item);
}

// In "stacks_first", 5 potions meet stacks of 18 and 19: slot 15 takes 2, slot 17 takes 1, and the
// other 2 open slot 14, the first empty one. That gives the order 15, 17, 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryAdd,
    testing::Values(
        AddCase{"potions_into_an_empty_bag", &kPotion, {0, 0, 0, 0, 0, 0}, 3, 1, {3, 0, 0, 0, 0, 0}, {14}},
        AddCase{"stacks_first", &kPotion, {0, 18, 0, 19, 0, 0}, 5, 1, {2, 20, 0, 20, 0, 0}, {15, 17, 14}},
        AddCase{
            "stacks_alone_stop_the_scan", &kPotion, {20, 12, 0, 0, 0, 0}, 8, 1, {20, 20, 0, 0, 0, 0}, {15}},
        AddCase{"more_than_a_slot", &kPotion, {0, 0, 0, 0, 0, 0}, 45, 1, {20, 20, 5, 0, 0, 0}, {14, 15, 16}},
        AddCase{"bag_full_of_stacks", &kPotion, {20, 20, 20, 20, 20, 15}, 6, 0, {}, {}},
        AddCase{"exactly_the_room_left",
                &kPotion,
                {20, 20, 20, 20, 20, 15},
                5,
                1,
                {20, 20, 20, 20, 20, 20},
                {19}},
        AddCase{"swords_take_empty_slots", &kSword, {1, 0, 1, 0, 0, 1}, 2, 1, {1, 1, 1, 1, 0, 1}, {15, 17}},
        AddCase{"four_swords_three_slots", &kSword, {1, 0, 1, 0, 0, 1}, 4, 0, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Inventory, AddItemsRefusesNoItemAndNoCount) {
    Inventory inventory;
    inventory.SetSize(20);
    lumora::Vector<u16> changed;
    EXPECT_EQ(inventory.AddItems(nullptr, 1, &changed), 0);
    EXPECT_EQ(inventory.AddItems(&kPotion, 0, &changed), 0);
    EXPECT_TRUE(changed.empty());
}

TEST(Inventory, FindSmallestStackAndHasItemSearchTheBagOnly) {
    Inventory inventory;
    inventory.SetSize(20);
    // A worn slot holding the potion must stay invisible to both searches.
    inventory.slots[0] = InventorySlot{&kPotion, 1, 0};
    EXPECT_EQ(inventory.FindSmallestStack(80), -1);
    EXPECT_FALSE(inventory.HasItem(80));
    // Counts of slots 14 to 16. In the first two rows the smallest count is shared and the lower
    // slot, 15, wins. In the third, slot 14 has the item but a count of 0, so it is skipped and
    // the 2 in slot 16 is found.
    const u16 counts[][3] = {{5, 3, 3}, {5, 1, 1}, {0, 4, 2}};
    const int expected[] = {15, 15, 16};
    for (int c = 0; c < 3; ++c) {
        for (u16 i = 0; i < 3; ++i)
            inventory.slots[14 + i] = InventorySlot{&kPotion, counts[c][i], 0};
        EXPECT_EQ(inventory.FindSmallestStack(80), expected[c]) << c;
    }
    EXPECT_TRUE(inventory.HasItem(80));
    EXPECT_FALSE(inventory.HasItem(81));
    // Beyond the size nothing counts.
    inventory.Clear();
    // The slot array reaches further than the size, so this write is possible although the
    // searches stop earlier.
    inventory.slots[25] = InventorySlot{&kPotion, 2, 0};
    EXPECT_FALSE(inventory.HasItem(80));
    EXPECT_EQ(inventory.FindSmallestStack(80), -1);
}

TEST(Inventory, SetSizeEmptiesWhatItCutsOffAndRefusesMoreThan134) {
    Inventory inventory;
    inventory.SetSize(30);
    // The durability of 7 makes it visible that shrinking resets it along with the item.
    for (u16 i = 0; i < 30; ++i)
        inventory.slots[i] = InventorySlot{&kRing, 1, 7};
    inventory.SetSize(10);
    EXPECT_EQ(inventory.size, 10);
    EXPECT_FALSE(inventory.slots[9].IsEmpty());
    EXPECT_TRUE(inventory.slots[10].IsEmpty());
    EXPECT_TRUE(inventory.slots[29].IsEmpty());
    EXPECT_EQ(inventory.slots[29].durability, 0);
    // Written past the current size of 10, to show that growing does not wipe it.
    inventory.slots[40] = InventorySlot{&kRing, 1, 0};
    inventory.SetSize(134);
    EXPECT_EQ(inventory.size, 134);
    EXPECT_FALSE(inventory.slots[40].IsEmpty());  // slots gained are left as they are
    inventory.SetSize(135);
    EXPECT_EQ(inventory.size, 134);
    // The sum is 310, so the limit has to be checked before the value is narrowed.
    inventory.SetSize(54 + 256);  // 54 + 256 extra slots would be 54 in a byte
    EXPECT_EQ(inventory.size, 134);
    EXPECT_FALSE(inventory.slots[40].IsEmpty());
    EXPECT_TRUE(inventory.IsValidSlot(133));
    EXPECT_FALSE(inventory.IsValidSlot(134));
}

TEST(InventorySlot, ShopOrderPutsEmptySlotsFirstThenLowerClasses) {
    const InventorySlot empty;
    const InventorySlot sword{&kSword, 1, 0};
    const InventorySlot ring{&kRing, 1, 0};
    // An item with a count of 0 is ordered as an empty slot.
    const InventorySlot no_count{&kSword, 0, 0};
    EXPECT_TRUE(InventorySlot::SortsBefore(empty, sword));
    // An empty left side gives true even against another empty slot, whereas two equal filled
    // slots give false.
    EXPECT_TRUE(InventorySlot::SortsBefore(empty, empty));
    EXPECT_TRUE(InventorySlot::SortsBefore(no_count, sword));
    EXPECT_FALSE(InventorySlot::SortsBefore(sword, empty));
    EXPECT_TRUE(InventorySlot::SortsBefore(sword, ring));
    EXPECT_FALSE(InventorySlot::SortsBefore(ring, sword));
    EXPECT_FALSE(InventorySlot::SortsBefore(sword, sword));
}

}  // namespace
}  // namespace game_test
