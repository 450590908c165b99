// MenuGroupMembers: the party members window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class GroupMember;

class MenuGroupMembers : public MenuBase {
public:
    // What choosing a row does.
    enum GroupMembersModes : lumora::u32 {
        Remove = 0,      // the leader removes a member
        MakeLeader = 1,  // the leadership goes to a member
        View = 2,        // nothing: the list is only looked at
        Allot = 3,       // the leader gives a leader-loot item to a member
    };

    MenuGroupMembers();
    ~MenuGroupMembers() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // The row of a member that leaves the party goes; waits for the window's rows.
    void RemoveMember(const GroupMember* /*member*/) {}

    lumora::u32 mode = 0;   // 0 remove a member, 1 make a leader, 2 list only, 3 allot a leader-loot item
    lumora::u32 value = 0;  // the loot id in mode 3, else 0
};
