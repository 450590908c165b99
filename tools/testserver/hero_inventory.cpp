// The hero's inventory: worn-slot rule, stacking, bag room and bag updates.
#include "tools/testserver/hero_inventory.h"

#include <algorithm>
#include <iterator>

#include "engine/core/byte_stream.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"
#include "tools/gamedata/game_tables.h"

namespace testserver {

namespace {

// The item as the client reads it from its table file.
ItemData ClientItem(const gamedata::ItemRecord& record) {
    const gamedata::Bytes bytes = record.Write(ItemData::kMaxRecordSize);
    lumora::ByteStream in;
    in.WriteBytes(bytes.data(), static_cast<lumora::u32>(bytes.size()));
    in.SetPosition(0);
    ItemData item;
    item.Read(in, ItemData::kMaxRecordSize);
    return item;
}

}  // namespace

int MaxPerSlot(const gamedata::ItemRecord& item) {
    return static_cast<int>(ClientItem(item).MaxPerSlot());
}

bool FitsWornSlot(int slot, const gamedata::ItemRecord& record) {
    if (slot < 0 || slot >= kFirstBagSlot)
        return false;
    // The client's rule for a hero that meets every requirement of the item: only the slot decides.
    const ItemData item = ClientItem(record);
    lumora::Map<lumora::u8, lumora::u8> skills;
    for (lumora::u32 i = 0; i < 2; ++i) {
        if (item.RequiredSkillId(i) != 0)
            skills.insert(item.RequiredSkillId(i), item.RequiredSkillLevel(i));
    }
    return CanEquipInSlot(static_cast<lumora::u32>(slot), item.RequiredLevel(), skills, &item);
}

int InventorySize(const Hero& hero) {
    return kBaseBagSlots + hero.extra_slots;
}

std::optional<std::vector<int>> StoreInBag(Hero& hero, const gamedata::ItemRecord& item, int count,
                                           int durability) {
    const int limit = MaxPerSlot(item);
    std::map<int, ItemStack> inventory = hero.inventory;
    std::vector<int> changed;
    int left = count;
    for (auto it = inventory.lower_bound(kFirstBagSlot); it != inventory.end() && left > 0 && limit > 1;
         ++it) {
        ItemStack& stack = it->second;
        if (stack.item_id != item.id || stack.count >= limit)
            continue;
        const int moved = std::min(left, limit - stack.count);
        stack.count = static_cast<uint16_t>(stack.count + moved);
        left -= moved;
        changed.push_back(it->first);
    }
    for (int slot = kFirstBagSlot; slot < InventorySize(hero) && left > 0; ++slot) {
        if (inventory.contains(slot))
            continue;
        const int moved = std::min(left, limit);
        inventory[slot] = {item.id, static_cast<uint16_t>(moved), static_cast<uint8_t>(durability)};
        left -= moved;
        changed.push_back(slot);
    }
    if (left > 0)
        return std::nullopt;
    hero.inventory = std::move(inventory);
    return changed;
}

int CountInBag(const Hero& hero, uint16_t item_id) {
    int count = 0;
    for (auto it = hero.inventory.lower_bound(kFirstBagSlot); it != hero.inventory.end(); ++it)
        if (it->second.item_id == item_id)
            count += it->second.count;
    return count;
}

std::optional<std::vector<int>> TakeFromBag(Hero& hero, uint16_t item_id, int count) {
    if (count < 0 || CountInBag(hero, item_id) < count)
        return std::nullopt;
    std::vector<int> changed;
    for (auto it = hero.inventory.rbegin(); it != hero.inventory.rend() && count > 0;) {
        ItemStack& stack = it->second;
        if (it->first < kFirstBagSlot || stack.item_id != item_id) {
            ++it;
            continue;
        }
        const int taken = std::min<int>(count, stack.count);
        stack.count = static_cast<uint16_t>(stack.count - taken);
        count -= taken;
        changed.push_back(it->first);
        if (stack.count == 0)
            it = std::make_reverse_iterator(hero.inventory.erase(std::next(it).base()));
        else
            ++it;
    }
    return changed;
}

void SendBagSlot(Session& session, const Hero& hero, int slot) {
    auto it = hero.inventory.find(slot);
    const ItemStack stack = it == hero.inventory.end() ? ItemStack{} : it->second;
    session.Send("SVP_MY_BAG_UPDATE", {{"item_id", stack.item_id},
                                       {"count", stack.count},
                                       {"slot_id", slot},
                                       {"durability", stack.durability}});
}

void SendInventory(Session& session, const Hero& hero) {
    for (const auto& [slot, stack] : hero.inventory)
        SendBagSlot(session, hero, slot);
}

std::string InventoryProblem(const Hero& hero) {
    for (const auto& [slot, stack] : hero.inventory) {
        const std::string where = "inventory slot " + std::to_string(slot) + ": ";
        const gamedata::ItemRecord* item = gamedata::FindDemoItem(stack.item_id);
        if (!item)
            return where + "item " + std::to_string(stack.item_id) + " is not in the items table";
        if (slot >= InventorySize(hero))
            return where + "the inventory has " + std::to_string(InventorySize(hero)) + " slots";
        if (stack.count > MaxPerSlot(*item))
            return where + std::to_string(stack.count) + " units where a slot holds " +
                   std::to_string(MaxPerSlot(*item));
        if (slot < kFirstBagSlot && !FitsWornSlot(slot, *item))
            return where + "item " + std::to_string(item->id) + " does not fit the worn slot";
    }
    return "";
}

}  // namespace testserver
