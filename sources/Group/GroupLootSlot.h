// GroupLootSlot: one item the party's loot rules hold back, as private, vote and leader slots.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"

struct ItemData;

// The members every slot starts with. A slot with loot id 0 is an emptied place.
struct LootSlot {
    bool IsEmpty() const { return loot_id == 0; }

    lumora::u32 loot_id = 0;         // the server's id of the pending item
    const ItemData* item = nullptr;  // the items table's record
    lumora::Fixed timeout = 0;       // seconds left, >= 0 while the slot waits
    lumora::u8 durability = 0;       // the item's condition byte
};

// An item waiting for the local hero to take it.
struct PrivateLootSlot : LootSlot {};

// An item the party votes on.
struct VoteLootSlot : LootSlot {
    lumora::u32 vote = 0;  // the local hero's vote: 0 none yet, 1 yes, 2 no
};

// An item the party leader gives to one of the candidates.
struct LeaderLootSlot : LootSlot {
    static constexpr lumora::u32 kCandidates = 8;
    // The id is one of the candidates.
    bool IsCandidate(lumora::u32 hero_id) const {
        for (lumora::u16 candidate : candidates) {
            if (candidate == hero_id)
                return true;
        }
        return false;
    }

    lumora::u16 candidates[kCandidates] = {};  // hero ids of the members who may receive the item
};

// What an add packet of the party loot says; the fields of the list's own kind only for that list.
struct PendingLoot {
    lumora::u16 item_id = 0;
    lumora::u16 timeout = 0;  // whole seconds to decide
    lumora::u8 durability = 0;
    lumora::u32 loot_id = 0;
    lumora::u16 vote = 0;
    lumora::u16 candidates[LeaderLootSlot::kCandidates] = {};
};
