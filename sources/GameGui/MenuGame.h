// MenuGame: the in-game screen.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/PlayerInfo.h"

class BaseActor;
class GroupMember;
class GroupMemberInfoBar;
struct ItemData;
struct SkillData;

// The world with the HUD on top: the local hero's and the target's panels, the party bars, the icon of the
// selected skill or of the item being used, the chat overlay and two notice marks. The direction keys,
// Fire and stylus taps steer the world cursor and the local hero; the soft keys open the hotkeys radial
// (left) and the main radial (right).
class MenuGame : public MenuBase {
public:
    static constexpr lumora::i16 kGroupBarsX = 3;
    static constexpr lumora::i16 kGroupBarsY = 44;
    static constexpr lumora::u32 kLootMarkFlashPeriod = 15;
    // Question ids of the server's formatted dialogs that the screen answers: 0..kDialogCount - 1.
    static constexpr lumora::u16 kDialogCount = 5;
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
    // Nothing while hidden; the target panel, the selected icon's slide, the input lock and the form.
    void Update() override;
    // The soft keys follow; a disabled screen (a radial menu on top) lets every key go.
    void OnEnabledChanged() override;
    // A screen that lost the focus lets every key go.
    void OnFocusChanged() override;
    // The menu's routing first; then, unless a child took the event or the screen is disabled, a released
    // direction key clears its flag and a pen-down taps the world.
    void HandleEvent(lumora::InputEvent& event) override;
    // The selected icon out of sight, the own panel on the local hero, the party bars rebuilt, the marks
    // refreshed, mode 0 and no keys held; then the menu's OnShow and help topic 0.
    void OnShow() override;
    // Empties both panels.
    void OnHide() override;
    // Answers the server's formatted questions 0..4: answer 0 (OK) sends 1, answer 1 (cancel) sends 0.
    void OnConfirm(lumora::u16 question_id, lumora::u16 answer) override;
    // The world shows through: the client area has no picture.
    void SetupClientArea() override;
    void SetupLeftSoftKey() override;
    void SetupRightSoftKey() override;
    void CreateContent() override;
    void Layout() override;
    void FillContent() override;
    // Each holds its own direction and lets the other three and a pending tap go.
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnKeyUp() override;
    void OnKeyDown() override;
    // A dead hero (its death animation over) asks the server to cancel; then the cursor's command runs.
    void OnKeyFire() override;
    // Mode 0: the hotkeys radial unless a skill use or an item use waits for the server; else back to 0.
    void OnLeftSoftKey() override;
    // The first main radial.
    void OnRightSoftKey() override;

    // The pulse of the outlines: each value steps by its speed; at 100 or more the values become
    // (100, -80, -80, -50, 50, -100), at 0 or less all 0, and the speeds turn. One pulse takes 20 frames.
    void UpdatePulse();
    // The whole parts of the first (status 1) or second (status 2) triple; none for any other status.
    lumora::ColorShift PulseTint(lumora::i32 status) const;

    // Unless the target list shows its own panel: the target panel shows the local hero's target, else the
    // cursor's target when it is a hero or a monster, else nothing.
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
    // The party-loot notice shows while a decision waits for the user: a private slot, a vote slot without
    // the user's vote, or, for the party's leader, a leader slot.
    void UpdateGroupLootMark();
    // The arena notice shows exactly while the local hero's arena mark is set.
    void UpdateArenaQueueMark();
    // Sets or clears the local hero's arena mark (the server's commands 8 and 9) and refreshes the notice.
    void SetArenaMark(lumora::i32 flag);

    Modes Mode() const { return mode; }
    // Stores the mode; on a shown screen mode 0 shows the hotkeys soft key and the menu key, an invite mode
    // the cancel key alone.
    void SetMode(lumora::i32 new_mode);

    // The selected skill's icon slides in, enabled (asserts skill_data and its icon).
    void ShowSelectedSkill(const SkillData* skill_data);
    // The same for an item whose use was requested (asserts item and its icon).
    void ShowSelectedItem(const ItemData* item);
    // The selected icon is greyed: its request waits for the server.
    void HideSelectedSkill();
    // The selected icon slides out and is enabled again.
    void ClearSelectedIcon();
    void SetItemUsePending(lumora::u32 flag) { item_use_pending = flag; }
    // The server answered an item use, or a location was entered: no item use waits any more and the
    // icon slides out.
    void OnItemUsed();
    // Clears the four direction flags and the pending tap.
    void ReleaseKeys();
    // The world cell under the screen point becomes the cursor's (clamped to the location); a dead hero
    // asks the server to cancel first. The direction keys go and the tap acts in this step.
    void TapMap(lumora::i16 x, lumora::i16 y);

    ChatConsole chat_console;
    PlayerInfo own_info;          // the own hero
    PlayerInfo target_info;       // the current target
    IconSlot selected_icon;       // the selected skill's or the used item's icon, sliding in from the bottom
    lumora::i16 icon_offset = 0;  // pixels of selected_icon above the screen's bottom, 0..its height
    lumora::u32 icon_shown = 0;   // 1: the selected icon slides in; 0: it slides out
    lumora::u32 item_use_pending = 0;  // an item use was requested and the server has not answered
    lumora::Vector<GroupMemberInfoBar*> group_members;  // owned, in the party's order
    Frame fr_group_loot_mark;                           // a party-loot decision waits for the user
    Frame fr_arena_queue_mark;                          // the local hero is queued for the arena
    // The direction key held; at most one is set. The map cursor steers by them.
    lumora::u32 key_left = 0;
    lumora::u32 key_right = 0;
    lumora::u32 key_up = 0;
    lumora::u32 key_down = 0;
    lumora::u32 tap_pending =
        0;  // a world tap happened in the current update step; the game object clears it
    lumora::i32 pulse_values[6] = {0, 0, 0, 0, 0, 0};
    lumora::i32 pulse_speeds[6] = {10, -8, -8, -5, 5, -10};

private:
    Modes mode = Normal;
    // The bar of the member at that index of the party, or null (the assertion when it has no bar).
    GroupMemberInfoBar* BarOf(lumora::u32 hero_id);
    // Holds one direction flag.
    void HoldKey(lumora::u32& key);
    // The icon slides in, enabled.
    void ShowSelectedIcon(const lumora::Picture* icon);
};
