// MenuGame: the in-game screen.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/PlayerInfo.h"

class BaseActor;
class GroupMember;
class GroupMemberInfoBar;
struct SkillData;

class MenuGame : public MenuBase {
public:
    static constexpr lumora::i16 kGroupBarsX = 3;
    static constexpr lumora::i16 kGroupBarsY = 44;
    // What a tap on the world or the fire key does besides the cursor's command.
    enum Modes : lumora::i32 {
        Normal = 0,
        GroupInvite = 1,  // the hero under the cursor is invited into the group
        TradeInvite = 2,  // the hero under the cursor is invited to trade
    };

    MenuGame();
    ~MenuGame() override;

    // The world when a session shows one, then the pulse step and the HUD on top.
    void Draw(lumora::Render2D* render) override;
    // Nothing while hidden; the target panel follows the local hero's target.
    void Update() override;
    // Binds the own panel to the local hero and rebuilds the party bars.
    void OnShow() override;
    // Empties both panels.
    void OnHide() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;

    // The pulse of the outlines: each value steps by its speed; at 100 or more the values become
    // (100, -80, -80, -50, 50, -100), at 0 or less all 0, and the speeds turn. One pulse takes 20 frames.
    void UpdatePulse();
    // The whole parts of the first (status 1) or second (status 2) triple; none for any other status.
    lumora::ColorShift PulseTint(lumora::i32 status) const;

    // The target panel shows the local hero's target, or nothing without one.
    void UpdateTargetPanel();
    // Unbinds every panel that shows the actor, before the actor goes away.
    void ForgetActor(const BaseActor* actor);

    // The party bars, one per member of the session's Group in its order.
    void AddGroupMemberBar(GroupMember* group_member);
    void RemoveGroupMemberBar(const GroupMember* group_member);
    void ClearGroupMemberBars();
    void RebuildGroupMemberBars();
    // The bar of that hero shows its name, health or energy again; nothing for an id without a bar.
    void UpdateGroupMemberName(lumora::u32 hero_id);
    void UpdateGroupMemberHealth(lumora::u32 hero_id);
    void UpdateGroupMemberEnergy(lumora::u32 hero_id);
    // The leader crowns: on the own panel while the local hero leads the party, on the leader's bar.
    void UpdateGroupMemberBars();

    Modes Mode() const { return mode; }
    // Stores the mode. The soft keys follow it once the screen has its soft-key buttons.
    void SetMode(lumora::i32 new_mode) { mode = static_cast<Modes>(new_mode); }

    // The selected skill's icon slides in, enabled (asserts skill_data).
    void ShowSelectedSkill(const SkillData* skill_data);
    // The selected icon is greyed: its request waits for the server.
    void HideSelectedSkill();
    // The selected icon slides out and is enabled again.
    void ClearSelectedIcon();

    ChatConsole chat_console;
    PlayerInfo own_info;                                // the own hero
    PlayerInfo target_info;                             // the current target
    lumora::Vector<GroupMemberInfoBar*> group_members;  // owned, in the party's order
    lumora::u32 tap_pending =
        0;  // a world tap happened in the current update step; the game object clears it
    lumora::i32 pulse_values[6] = {0, 0, 0, 0, 0, 0};
    lumora::i32 pulse_speeds[6] = {10, -8, -8, -5, 5, -10};
    // The direction key held; at most one is set. The map cursor steers by them.
    lumora::u32 key_left = 0;
    lumora::u32 key_right = 0;
    lumora::u32 key_up = 0;
    lumora::u32 key_down = 0;
    lumora::u32 icon_shown = 0;  // 1: the selected icon slides in; 0: it slides out

private:
    Modes mode = Normal;
    // The bar of the member at that index of the party, or null (the assertion when it has no bar).
    GroupMemberInfoBar* BarOf(lumora::u32 hero_id);
};
