// MenuGroupMembers: the party members window.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"

class MenuGroupMembers : public MenuBase {
public:
    MenuGroupMembers();
    ~MenuGroupMembers() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    lumora::u32 mode = 0;   // 0 remove a member, 1 make a leader, 2 list only, 3 allot a leader-loot item
    lumora::u32 value = 0;  // the loot id in mode 3, else 0
};
