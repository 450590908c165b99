// GroupLoot: adding, removing, voting and counting down the party's pending items.
#include "sources/Group/GroupLoot.h"

#include <climits>

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/SocialViews.h"
#include "sources/Tables/ItemsTable.h"

using lumora::Fixed;
using lumora::i32;
using lumora::i64;
using lumora::u32;
using lumora::Vector;

namespace {

// What one update step takes off a countdown: a thirtieth of a second.
constexpr Fixed kStepSeconds = 2184;

// Whole seconds as a countdown, computed wide: past the largest Fixed it saturates.
Fixed TimeoutOf(lumora::u16 seconds) {
    // The high 16 bits of a Fixed are whole seconds. 32767 seconds give 2147418112, which still
    // fits; 32768 would give 2147483648, one more than INT_MAX, and is cut to INT_MAX.
    const i64 timeout = i64{seconds} << 16;
    return timeout > INT_MAX ? INT_MAX : static_cast<Fixed>(timeout);
}

// An emptied slot has loot id 0 and is passed over, so a search for id 0 finds nothing. When index
// is given it is written on both outcomes, so the caller never reads an old value.
template <typename Slot>
Slot* FindIn(const Vector<Slot*>& list, u32 loot_id, i32* index) {
    for (u32 i = 0; i < list.size(); ++i) {
        if (!list[i]->IsEmpty() && list[i]->loot_id == loot_id) {
            if (index)
                *index = static_cast<i32>(i);
            return list[i];
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

template <typename Slot>
i32 FirstEmptyIn(const Vector<Slot*>& list) {
    for (u32 i = 0; i < list.size(); ++i) {
        if (list[i]->IsEmpty())
            return static_cast<i32>(i);
    }
    return -1;
}

// Emptied places count towards the size: a list of 100 has room only if at least one of them is
// empty.
template <typename Slot>
bool HasRoomIn(const Vector<Slot*>& list) {
    return list.size() < GroupLoot::kMaxSlots || FirstEmptyIn(list) >= 0;
}

template <typename Slot>
void CompactList(Vector<Slot*>& list) {
    // The test comes before the decrement, so the unsigned counter runs from size - 1 to 0 and an
    // empty list is skipped. Going backwards, an erase moves only slots that were already visited.
    for (u32 i = list.size(); i-- > 0;) {
        if (!list[i]->IsEmpty())
            continue;
        delete list[i];
        list.erase(list.begin() + i, list.begin() + i + 1);
    }
}

template <typename Slot>
void DeleteAll(Vector<Slot*>& list) {
    for (Slot* slot : list)
        delete slot;
    list.clear();
}

// The overload is picked by slot type at compile time, which lets Place() serve all three lists. A
// vote other than 0 in the packet makes a slot that does not count down from the start.
void Fill(VoteLootSlot& slot, const PendingLoot& loot) {
    slot.vote = loot.vote;
}
void Fill(LeaderLootSlot& slot, const PendingLoot& loot) {
    for (u32 i = 0; i < LeaderLootSlot::kCandidates; ++i)
        slot.candidates[i] = loot.candidates[i];
}
void Fill(PrivateLootSlot& /*slot*/, const PendingLoot& /*loot*/) {}

// Voted slots wait for the server.
bool CountsDown(const LootSlot& /*slot*/) {
    return true;
}
// Overload resolution prefers this exact match for vote slots; private and leader slots convert to
// LootSlot and take the version above.
bool CountsDown(const VoteLootSlot& slot) {
    return slot.vote == 0;
}

}  // namespace

GroupLoot::~GroupLoot() {
    DeleteAll(private_slots);
    DeleteAll(vote_slots);
    DeleteAll(leader_slots);
}

template <typename Slot>
Slot* GroupLoot::Place(Vector<Slot*>& list, const PendingLoot& loot) {
    // Both checks run before the list is touched, so a refused item leaves the slots and the
    // window as they were.
    if (FindIn(list, loot.loot_id, nullptr)) {
        lumora::ReportAssertFailure("slot == 0", __FILE__, __LINE__);
        return nullptr;
    }
    const ItemData* item =
        g_data && g_data->items_table ? g_data->items_table->GetItem(loot.item_id) : nullptr;
    if (!item) {
        lumora::ReportAssertFailure("item", __FILE__, __LINE__);
        return nullptr;
    }
    // An emptied place is reused only while the window is shown; -1 leads to a new slot at the
    // end, and existing positions stay the same either way.
    const i32 empty = SessionViews(g_data).IsLootWindowShown() ? FirstEmptyIn(list) : -1;
    Slot* slot = nullptr;
    if (empty >= 0) {
        slot = list[static_cast<u32>(empty)];
        *slot = Slot();
    } else {
        slot = new Slot;
        list.push_back(slot);
    }
    slot->loot_id = loot.loot_id;
    slot->item = item;
    slot->durability = loot.durability;
    slot->timeout = TimeoutOf(loot.timeout);
    Fill(*slot, loot);
    return slot;
}

template <typename Slot>
void GroupLoot::Drop(Vector<Slot*>& list, u32 index) {
    // Emptying keeps the list's length and the positions after this one. The erase below moves
    // later slots down by one, so loops that call this must run from the last slot to the first.
    if (SessionViews(g_data).IsLootWindowShown()) {
        *list[index] = Slot();
        return;
    }
    delete list[index];
    list.erase(list.begin() + index, list.begin() + index + 1);
}

void GroupLoot::Changed() {
    SessionViews(g_data).RefreshLootWindow();
    UpdateMark();
}

void GroupLoot::UpdateMark() {
    if (g_data && g_data->game_play && g_data->game_gui && g_data->game_gui->menu_game)
        g_data->game_gui->menu_game->UpdateGroupLootMark();
}

bool GroupLoot::AddPrivateSlot(const PendingLoot& loot) {
    if (!Place(private_slots, loot))
        return false;
    Changed();
    return true;
}

bool GroupLoot::AddVoteSlot(const PendingLoot& loot) {
    if (!Place(vote_slots, loot))
        return false;
    Changed();
    return true;
}

bool GroupLoot::AddLeaderSlot(const PendingLoot& loot) {
    if (!Place(leader_slots, loot))
        return false;
    Changed();
    return true;
}

bool GroupLoot::HasPrivateRoom() const {
    return HasRoomIn(private_slots);
}

bool GroupLoot::HasVoteRoom() const {
    return HasRoomIn(vote_slots);
}

bool GroupLoot::HasLeaderRoom() const {
    return HasRoomIn(leader_slots);
}

// The slot is looked up first, so close() runs only for an item that is really pending. It must
// not change the list, because index was taken before it and Drop() uses it afterwards.
template <typename Slot, typename Close>
bool GroupLoot::Remove(Vector<Slot*>& list, u32 loot_id, Close close) {
    i32 index = -1;
    if (!FindIn(list, loot_id, &index))
        return false;
    close();
    Drop(list, static_cast<u32>(index));
    Changed();
    return true;
}

bool GroupLoot::RemovePrivateSlot(u32 loot_id) {
    return Remove(private_slots, loot_id, [] {});
}

bool GroupLoot::RemoveVoteSlot(u32 loot_id) {
    return Remove(vote_slots, loot_id, [&] { SessionViews(g_data).CloseVoteRadial(loot_id); });
}

bool GroupLoot::RemoveLeaderSlot(u32 loot_id) {
    return Remove(leader_slots, loot_id, [&] { SessionViews(g_data).CloseAllotMembersFor(loot_id); });
}

PrivateLootSlot* GroupLoot::FindPrivateSlot(u32 loot_id, i32* index) const {
    return FindIn(private_slots, loot_id, index);
}

VoteLootSlot* GroupLoot::FindVoteSlot(u32 loot_id, i32* index) const {
    return FindIn(vote_slots, loot_id, index);
}

LeaderLootSlot* GroupLoot::FindLeaderSlot(u32 loot_id, i32* index) const {
    return FindIn(leader_slots, loot_id, index);
}

i32 GroupLoot::FirstEmptyPrivateSlot() const {
    return FirstEmptyIn(private_slots);
}

i32 GroupLoot::FirstEmptyVoteSlot() const {
    return FirstEmptyIn(vote_slots);
}

i32 GroupLoot::FirstEmptyLeaderSlot() const {
    return FirstEmptyIn(leader_slots);
}

void GroupLoot::SetVote(u32 loot_id, u32 vote) {
    i32 index = -1;
    VoteLootSlot* slot = loot_id != 0 ? FindIn(vote_slots, loot_id, &index) : nullptr;
    if (!slot) {
        lumora::ReportAssertFailure("v_slot && !v_slot->IsEmpty()", __FILE__, __LINE__);
        return;
    }
    // Any value other than 0 stops the countdown through CountsDown(), with the remaining time
    // kept in the slot. Only this slot is redrawn, since no position has changed.
    slot->vote = vote;
    SessionViews(g_data).UpdateVoteLootSlot(index);
    UpdateMark();
}

void GroupLoot::ClearLeaderSlots() {
    SocialViews& views = SessionViews(g_data);
    // The same choice as in Drop(), made once for the whole list: a shown window keeps its
    // positions, a hidden one lets the slots be deleted.
    if (views.IsLootWindowShown()) {
        for (LeaderLootSlot* slot : leader_slots)
            *slot = LeaderLootSlot();
    } else {
        DeleteAll(leader_slots);
    }
    views.CloseAllotMembers();
    Changed();
}

namespace {

// Counts the list's waiting slots down from the last to the first. A slot whose shown seconds change is
// refreshed by its position; an expired one is handed to expire (which takes it out) and gives true.
template <typename Slot, typename Refresh, typename Expire>
bool CountDown(Vector<Slot*>& list, Refresh refresh, Expire expire) {
    bool changed = false;
    // Backwards, because expire may erase slot i, and then only positions already handled move.
    for (u32 i = list.size(); i-- > 0;) {
        Slot& slot = *list[i];
        if (slot.IsEmpty() || !CountsDown(slot))
            continue;
        // Whole seconds before the step, compared below so that a slot is redrawn only when its
        // number changes. From 5 seconds (327680) the first step gives 325496, shown as 4; the
        // number 3 comes with the 31st step.
        const i32 shown = slot.timeout >> 16;
        slot.timeout -= kStepSeconds;
        if (slot.timeout <= 0) {
            // After this call slot may refer to a deleted object, so nothing in this branch reads
            // it again.
            expire(i);
            changed = true;
        } else if ((slot.timeout >> 16) != shown) {
            refresh(static_cast<i32>(i));
        }
    }
    return changed;
}

}  // namespace

void GroupLoot::Update() {
    SocialViews& views = SessionViews(g_data);
    bool changed = CountDown(
        private_slots, [&](i32 index) { views.UpdatePrivateLootSlot(index); },
        [&](u32 index) { Drop(private_slots, index); });
    // The |= evaluates its right side every time. A short-circuit || would skip this list's
    // countdown in a step where a private slot had expired.
    changed |= CountDown(
        vote_slots, [&](i32 index) { views.UpdateVoteLootSlot(index); },
        [&](u32 index) {
            // The id is read before Drop(), which either resets it to 0 or deletes the slot.
            views.CloseVoteRadial(vote_slots[index]->loot_id);
            Drop(vote_slots, index);
        });
    changed |= CountDown(
        leader_slots, [&](i32 index) { views.UpdateLeaderLootSlot(index); },
        [&](u32 index) {
            views.CloseAllotMembersFor(leader_slots[index]->loot_id);
            Drop(leader_slots, index);
        });
    // One refresh covers every slot that expired in this step, however many there were.
    if (changed)
        Changed();
}

void GroupLoot::CompactPrivateSlots() {
    CompactList(private_slots);
}

void GroupLoot::CompactVoteSlots() {
    CompactList(vote_slots);
}

void GroupLoot::CompactLeaderSlots() {
    CompactList(leader_slots);
}

// Waiting slots survive, but their positions may shift, so an index found earlier must be looked
// up again. No view is refreshed from here.
void GroupLoot::CompactAll() {
    CompactPrivateSlots();
    CompactVoteSlots();
    CompactLeaderSlots();
}
