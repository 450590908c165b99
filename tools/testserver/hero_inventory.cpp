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

// The last class CLP_USE_ITEM may name: equipment 0..10 and the usable items.
constexpr int kLastUsedClass = 13;
// The doll slots equipment is put into; the slots above them hold the second weapon set.
constexpr int kEquipSlots = 11;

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

std::string SlotProblem(const Hero& hero, int slot, int64_t item_id, bool bag_only) {
    auto it = hero.inventory.find(slot);
    if ((bag_only && slot < kFirstBagSlot) || slot >= InventorySize(hero) || it == hero.inventory.end() ||
        it->second.item_id != item_id)
        return std::string(bag_only ? "bag" : "inventory") + " slot " + std::to_string(slot) +
               " does not hold item " + std::to_string(item_id);
    return "";
}

std::string UseProblem(const Hero& hero, int slot, int64_t item_id) {
    if (std::string problem = SlotProblem(hero, slot, item_id, true); !problem.empty())
        return problem;
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(item_id);
    if (!item || item->item_class > kLastUsedClass)
        return "item " + std::to_string(item_id) + " is neither usable nor equipment";
    if (!IsUsableItemClass(item->item_class) && !PickWornSlot(hero, *item))
        return "no worn slot takes item " + std::to_string(item_id);
    return "";
}

std::optional<int> PickWornSlot(const Hero& hero, const gamedata::ItemRecord& item) {
    std::optional<int> taken;
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        if (!FitsWornSlot(slot, item))
            continue;
        if (!hero.inventory.contains(slot))
            return slot;
        if (!taken)
            taken = slot;
    }
    return taken;
}

void UseBagItem(Session& session, Hero& hero, int slot) {
    ItemStack& stack = hero.inventory.at(slot);
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(stack.item_id);
    const int cooldown = item && item->item_class == kCooldownItemClass ? kItemCooldownSeconds : 0;
    session.Send("SVP_ITEM_USED", {{"cooldown", cooldown}});
    if (--stack.count == 0)
        hero.inventory.erase(slot);
    SendBagSlot(session, hero, slot);
}

void DiscardSlot(Session& session, Hero& hero, int slot) {
    hero.inventory.erase(slot);
    SendBagSlot(session, hero, slot);
}

std::vector<int> SwapWeaponSets(Hero& hero) {
    std::vector<int> changed;
    for (const auto& [first, second] : hero.weapon_sets) {
        auto a = hero.inventory.find(first);
        auto b = hero.inventory.find(second);
        if (a == hero.inventory.end() && b == hero.inventory.end())
            continue;
        std::optional<ItemStack> at_first;
        if (a != hero.inventory.end())
            at_first = a->second;
        if (b != hero.inventory.end())
            hero.inventory[first] = b->second;
        else
            hero.inventory.erase(first);
        if (at_first)
            hero.inventory[second] = *at_first;
        else
            hero.inventory.erase(second);
        changed.push_back(first);
        changed.push_back(second);
    }
    return changed;
}

void SendCash(Session& session, const Hero& hero) {
    session.Send("SVP_CASH_UPDATE", {{"gold", hero.gold}, {"second_amount", hero.second_amount}});
}

std::vector<LootStack> ParseLootStacks(const Value& value, const std::string& where) {
    const std::vector<Value> list = value.IsList() && !value.list().empty() && value.list()[0].IsList()
                                        ? value.list()
                                        : std::vector<Value>{value};
    std::vector<LootStack> stacks;
    for (const Value& element : list) {
        const std::vector<Value>& fields = element.IsList() ? element.list() : std::vector<Value>{};
        const gamedata::ItemRecord* item =
            fields.size() == 3 && fields[0].IsNumber() ? gamedata::FindDemoItem(fields[0].number()) : nullptr;
        if (!item || fields[1].number() < 1 || fields[1].number() > 255 || fields[2].number() < 0 ||
            fields[2].number() > 255)
            throw Error(where + "items " + element.ToString() + " is not <item>:<1..255>:<0..255>");
        stacks.push_back({item, static_cast<int>(fields[1].number()), static_cast<int>(fields[2].number())});
    }
    return stacks;
}

void SendLoot(Session& session, const std::vector<LootStack>& stacks) {
    constexpr int kClearLoot = 2;
    constexpr int kOpenContainer = 4;
    session.Send("SVP_COMMAND", {{"command", kClearLoot}});
    std::vector<Value> records;
    for (const LootStack& stack : stacks)
        records.push_back(Value::List({stack.item->id, stack.count, stack.durability}));
    if (!records.empty())
        session.Send("SVP_CONTAINER_ITEMS", {{"items", Value::List(std::move(records))}});
    session.Send("SVP_COMMAND", {{"command", kOpenContainer}});
}

std::string TakeLoot(Session& session, Hero& hero, std::vector<LootStack>& stacks, const Packet& packet) {
    const int64_t index = packet.Number("index");
    const int64_t count = packet.Number("count");
    if (index < 0 || static_cast<size_t>(index) >= stacks.size() || count < 1 ||
        count > stacks[static_cast<size_t>(index)].count)
        return "the container holds no such units";
    LootStack& stack = stacks[static_cast<size_t>(index)];
    const std::optional<std::vector<int>> slots =
        StoreInBag(hero, *stack.item, static_cast<int>(count), stack.durability);
    if (!slots)
        return "the bag has no room";
    stack.count -= static_cast<int>(count);
    for (int slot : *slots)
        SendBagSlot(session, hero, slot);
    return "";
}

bool LootLeft(const std::vector<LootStack>& stacks) {
    return std::any_of(stacks.begin(), stacks.end(), [](const LootStack& stack) { return stack.count > 0; });
}

}  // namespace testserver
