// MenuGame: the in-game screen.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/PlayerInfo.h"

struct SkillData;

class MenuGame : public MenuBase {
public:
    // What a tap on the world or the fire key does besides the cursor's command.
    enum Modes : lumora::i32 {
        Normal = 0,
        GroupInvite = 1,  // the hero under the cursor is invited into the group
        TradeInvite = 2,  // the hero under the cursor is invited to trade
    };

    MenuGame();
    ~MenuGame() override;

    void CreateContent() override;
    void Layout() override;

    // The party bar of that hero shows its health or energy again; nothing for ids without a bar (there
    // are no bars yet).
    void UpdateGroupMemberHealth(lumora::u32) {}
    void UpdateGroupMemberEnergy(lumora::u32) {}

    Modes Mode() const { return mode; }
    // Stores the mode. The soft keys follow it once the screen has its soft-key buttons.
    void SetMode(lumora::i32 new_mode) { mode = static_cast<Modes>(new_mode); }

    // The selected skill's icon slides in, enabled (asserts skill_data).
    void ShowSelectedSkill(const SkillData* skill_data);
    // The selected icon is greyed: its request waits for the server.
    void HideSelectedSkill();
    // The selected icon slides out and is enabled again.
    void ClearSelectedIcon();

    PlayerInfo own_info;     // the own hero
    PlayerInfo target_info;  // the current target
    lumora::u32 tap_pending =
        0;  // a world tap happened in the current update step; the game object clears it
    // The direction key held; at most one is set. The map cursor steers by them.
    lumora::u32 key_left = 0;
    lumora::u32 key_right = 0;
    lumora::u32 key_up = 0;
    lumora::u32 key_down = 0;
    lumora::u32 icon_shown = 0;  // 1: the selected icon slides in; 0: it slides out

private:
    Modes mode = Normal;
};
