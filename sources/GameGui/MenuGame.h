// MenuGame: the in-game screen.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/PlayerInfo.h"

class MenuGame : public MenuBase {
public:
    MenuGame();
    ~MenuGame() override;

    void CreateContent() override;
    void Layout() override;

    // The party bar of that hero shows its health or energy again; nothing for ids without a bar (there
    // are no bars yet).
    void UpdateGroupMemberHealth(lumora::u32) {}
    void UpdateGroupMemberEnergy(lumora::u32) {}

    PlayerInfo own_info;     // the own hero
    PlayerInfo target_info;  // the current target
    lumora::u32 tap_pending =
        0;  // a world tap happened in the current update step; the game object clears it
};
