// GroupLoot: the party's pending items in three lists (private, vote, leader), each with a countdown.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Group/GroupLootSlot.h"

struct GlobalData;

// Owns every slot. While the party loot window is shown a leaving slot is emptied in place and a new one
// takes the first empty place, so that the window's positions stay valid; the window compacts the lists
// when it shows, hides or changes page. Every change refreshes the window and the game screen's mark.
class GroupLoot {
public:
    // The most slots one list holds, emptied places included; a further add is refused.
    static constexpr lumora::u32 kMaxSlots = 100;

    GroupLoot() = default;
    ~GroupLoot();
    GroupLoot(const GroupLoot&) = delete;
    GroupLoot& operator=(const GroupLoot&) = delete;

    // Adds the packet's item. A loot id pending in that list already (assertion "slot == 0") or an item
    // id the tables do not hold (assertion "item") adds nothing and gives false.
    bool AddPrivateSlot(const PendingLoot& loot);
    bool AddVoteSlot(const PendingLoot& loot);
    bool AddLeaderSlot(const PendingLoot& loot);
    // Whether one more slot fits into that list.
    bool HasPrivateRoom() const;
    bool HasVoteRoom() const;
    bool HasLeaderRoom() const;

    // False when no non-empty slot of the list has the id; else the slot leaves (a vote slot closes its
    // vote radial, a leader slot the allot window shown for it).
    bool RemovePrivateSlot(lumora::u32 loot_id);
    bool RemoveVoteSlot(lumora::u32 loot_id);
    bool RemoveLeaderSlot(lumora::u32 loot_id);

    // The first non-empty slot with that id and its position, or null (index -1).
    PrivateLootSlot* FindPrivateSlot(lumora::u32 loot_id, lumora::i32* index = nullptr) const;
    VoteLootSlot* FindVoteSlot(lumora::u32 loot_id, lumora::i32* index = nullptr) const;
    LeaderLootSlot* FindLeaderSlot(lumora::u32 loot_id, lumora::i32* index = nullptr) const;
    // The position of the first empty slot, -1 when none.
    lumora::i32 FirstEmptyPrivateSlot() const;
    lumora::i32 FirstEmptyVoteSlot() const;
    lumora::i32 FirstEmptyLeaderSlot() const;

    // The local hero's vote on a pending vote slot (an assertion without one). A voted slot stops
    // counting down and waits for the server.
    void SetVote(lumora::u32 loot_id, lumora::u32 vote);
    // The party ended or lost its last other member: every leader slot leaves.
    void ClearLeaderSlots();
    // One update step: every waiting slot loses a thirtieth of a second, from the last to the first of
    // each list; a slot at 0 or below leaves.
    void Update();
    // Delete the emptied places of one list, from the last slot to the first.
    void CompactPrivateSlots();
    void CompactVoteSlots();
    void CompactLeaderSlots();
    void CompactAll();

    GlobalData* g_data = nullptr;
    lumora::Vector<PrivateLootSlot*> private_slots;
    lumora::Vector<VoteLootSlot*> vote_slots;
    lumora::Vector<LeaderLootSlot*> leader_slots;

private:
    // Places the item in its list: the first empty place while the loot window is shown, else a new
    // slot; null after the assertion of a duplicate or unknown item.
    template <typename Slot>
    Slot* Place(lumora::Vector<Slot*>& list, const PendingLoot& loot);
    // Takes the non-empty slot of that id out after close(); false without one.
    template <typename Slot, typename Close>
    bool Remove(lumora::Vector<Slot*>& list, lumora::u32 loot_id, Close close);
    // Takes the slot at that position out: deleted while the loot window is hidden, else emptied.
    template <typename Slot>
    void Drop(lumora::Vector<Slot*>& list, lumora::u32 index);
    // The loot window's page and the game screen's mark after a change.
    void Changed();
    void UpdateMark();
};
