// The hero's inventory as the stock world and shops keep it: the worn-slot rule, stacking, the bag's room
// and the bag updates that tell the client of a slot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/gamedata/record_writer.h"
#include "tools/testserver/server.h"
#include "tools/testserver/world.h"

namespace testserver {

// How many units of the item one inventory slot holds, by the client's stacking rule.
int MaxPerSlot(const gamedata::ItemRecord& item);
// Whether the worn slot (0..13) takes the item by the client's equip rule: the class of each doll slot
// (slot 4 also a one-handed weapon), nothing in slot 11, anything in slots 12 and 13. The hero's rank and
// skills are not asked.
bool FitsWornSlot(int slot, const gamedata::ItemRecord& item);
// The number of inventory slots: the worn slots and the bag.
int InventorySize(const Hero& hero);
// Puts the units into the bag as the client counts its room: stacks of the item first, then free slots, in
// slot order. The slots changed, in that order; none, with nothing changed, when they do not all fit.
std::optional<std::vector<int>> StoreInBag(Hero& hero, const gamedata::ItemRecord& item, int count,
                                           int durability);
// Units of the item in the bag's slots.
int CountInBag(const Hero& hero, uint16_t item_id);
// Takes that many units of the item out of the bag, from its last stack of the item backwards; the slots
// changed, in that order. Takes nothing and gives none when the bag holds fewer.
std::optional<std::vector<int>> TakeFromBag(Hero& hero, uint16_t item_id, int count);
// SVP_MY_BAG_UPDATE of the slot as the hero holds it; an empty slot goes as item 0, count 0, durability 0.
void SendBagSlot(Session& session, const Hero& hero, int slot);
// Every slot the hero's inventory holds, in slot order: what the client learns after SVP_INIT_HERO.
void SendInventory(Session& session, const Hero& hero);
// Why the inventory cannot be the hero's: an item the demo tables lack, a slot beyond the bag, more units
// than a slot holds or a worn item its slot does not take; empty when it can.
std::string InventoryProblem(const Hero& hero);
// The seconds every item of the cooldown class (13) cools down for after a use.
constexpr int kItemCooldownSeconds = 20;
// Why the inventory slot does not hold the item (a bag slot when bag_only); empty when it does.
std::string SlotProblem(const Hero& hero, int slot, int64_t item_id, bool bag_only);
// Why CLP_USE_ITEM without a target cannot use or put on the bag slot's item (SlotProblem, a class beyond
// the usable ones, equipment no worn slot takes); empty when it can.
std::string UseProblem(const Hero& hero, int slot, int64_t item_id);
// The doll slot (0..10) the server puts a bag item into: the first that takes it and is empty, else the
// first that takes it; none for an item no doll slot takes.
std::optional<int> PickWornSlot(const Hero& hero, const gamedata::ItemRecord& item);
// A usable item used from the bag slot: SVP_ITEM_USED with the item's cooldown (kItemCooldownSeconds for
// the cooldown class, else 0), then one unit less in the slot, told by its bag update.
void UseBagItem(Session& session, Hero& hero, int slot);
// The slot emptied and told by its bag update.
void DiscardSlot(Session& session, Hero& hero, int slot);
// Exchanges the items of each pair of the hero's weapon_sets; the slots changed, in that order.
std::vector<int> SwapWeaponSets(Hero& hero);
// SVP_CASH_UPDATE with the hero's gold and second money.
void SendCash(Session& session, const Hero& hero);

// A stack of a container or a corpse, in the order the client learns them: its index is the position.
struct LootStack {
    const gamedata::ItemRecord* item = nullptr;
    int count = 0;  // 0 once taken; the stack keeps its place
    int durability = 0;
};
// A spawn line's `<item>:<count>:<durability>,...` (a single stack without the list's commas too). Throws
// Error, starting with where, for an item the demo tables lack or a count or durability beyond a byte.
std::vector<LootStack> ParseLootStacks(const Value& value, const std::string& where);
// What the client's loot window needs: SVP_COMMAND 2, SVP_CONTAINER_ITEMS with every stack (taken ones
// with count 0; none when there are no stacks) and SVP_COMMAND 4.
void SendLoot(Session& session, const std::vector<LootStack>& stacks);
// CLP_LOOT_TAKE: moves the units of the stack into the hero's bag with one bag update per changed slot.
// The problem (a stack or units the container lacks, a bag without room) with nothing changed; empty
// when taken.
std::string TakeLoot(Session& session, Hero& hero, std::vector<LootStack>& stacks, const Packet& packet);
// Whether a stack still holds units.
bool LootLeft(const std::vector<LootStack>& stacks);

}  // namespace testserver
