// Group: the hero's party as the server describes it: the leader and the other members in joining order.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Group/GroupMember.h"

struct GlobalData;

// Owns its members. The local hero is never in members.
class Group {
public:
    static constexpr lumora::u32 kMaxMembers = 7;

    Group() = default;
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    bool Exists() const { return !members.empty(); }
    bool IsFull() const { return members.size() >= kMaxMembers; }
    // The first member whose hero id (live or stored) is id, or null.
    GroupMember* FindMember(lumora::u32 id) const;
    // The position of that member in members, or -1.
    lumora::i32 IndexOf(lumora::u32 id) const;

    GlobalData* g_data = nullptr;
    lumora::i32 leader_id = -1;
    lumora::Vector<GroupMember*> members;
};
