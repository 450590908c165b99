// Group: the hero's party as the server describes it: the leader, the other members in joining order and
// three party settings.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Group/GroupMember.h"

class BaseActor;
struct GlobalData;

// Owns its members. The local hero is never in members; self stands for it once the first member joined.
// Every change refreshes the game screen's party bars and the windows that show the party.
class Group {
public:
    // The party radial menu counts seven other members, and the world map has seven member marks.
    static constexpr lumora::u32 kMaxMembers = 7;
    static constexpr lumora::u32 kOptionCount = 3;

    Group() = default;
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    bool Exists() const { return !members.empty(); }
    // The party exists and the local hero leads it.
    bool IsLeader() const;
    bool IsFull() const { return members.size() >= kMaxMembers; }
    // The first member whose hero id (live or stored) is id, or null; self is not searched.
    GroupMember* FindMember(lumora::u32 id) const;
    // The position of that member in members, or -1.
    lumora::i32 IndexOf(lumora::u32 id) const;

    // The leader changes: the bars' crowns and the radial's buttons follow; a local hero who does not
    // lead (or has no party) loses the options window and the members window in its leader modes; the
    // loot mark and the loot window's right soft key follow.
    void SetLeader(lumora::i32 hero_id);
    // Takes the member: appended (the first one attaches self to the local hero), with its bar. A hero
    // already in the party (an assertion) or a full party leaves it out, deleted; false then.
    bool AddMember(GroupMember* member);
    // The member leaves with its bar and its row; the last one closes the options and information
    // windows and drops the leader's loot. An id that is not a member is an assertion.
    void RemoveMember(lumora::u32 hero_id);
    // The party ends for the local hero: the bars go first, then every member; the party windows close
    // and the leader's loot goes. The leader id, the options and self stay.
    void Clear();
    // Stores one setting; while the party exists and the local hero does not lead it, the information
    // window fills its lines again.
    void SetOption1(lumora::u32 value) { SetOption(0, value); }
    void SetOption2(lumora::u32 value) { SetOption(1, value); }
    void SetOption3(lumora::u32 value) { SetOption(2, value); }

    // The member of the hero's id, if any, reads the live hero from now on, or keeps its copy of it.
    void AttachPlayer(BaseActor* player);
    void DetachPlayer(BaseActor* player);
    // Every member keeps its copy: the heroes in view are about to go.
    void DetachAll();

    GlobalData* g_data = nullptr;
    lumora::i32 leader_id = -1;
    lumora::Vector<GroupMember*> members;
    GroupMember self;  // the local hero's own row; attached when the first member joins
    lumora::u32 options[kOptionCount] = {0, 1, 5};  // in the order the server sends them

private:
    void SetOption(lumora::u32 index, lumora::u32 value);
    // The local hero's id, or -1 without one.
    lumora::i32 LocalHeroId() const;
    // The party is gone for the local hero or has no other member: the leader's loot slots go.
    void ClearLeaderLoot();
};
