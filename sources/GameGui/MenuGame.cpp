// MenuGame: the in-game screen.
#include "sources/GameGui/MenuGame.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "engine/system/input_event.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/ObjectClassID.h"
#include "sources/DebugInfo.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/GroupMemberInfoBar.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuTargets.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Group/Group.h"
#include "sources/HelpManager.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/SkillData.h"

using lumora::i16;
using lumora::i32;
using lumora::u32;

namespace {

// Two colour triples at the height of the pulse: entries 0 to 2 for status 1, entries 3 to 5 for
// status 2. Entry 0 also serves as the phase, so its top must equal the 100 tested in UpdatePulse.
constexpr i32 kPulseTop[6] = {100, -80, -80, -50, 50, -100};
constexpr lumora::ColorShift kSelectedIconDisabledTint{-50, -50, -50};
constexpr lumora::ColorShift kLootMarkTint{50, 50, 50};
constexpr i16 kMarkMargin = 3;
// Edge of a map cell in pixels; TapMap divides by it to turn a screen point into a cell.
constexpr i16 kCellPixels = 24;
constexpr i32 kFirstHelpTopic = 0;
// Answers of MenuConfirm and the values the dialog answer carries for them.
constexpr lumora::u16 kAnswerOk = 0;
constexpr lumora::u16 kAnswerCancel = 1;

// The hero's death animation has ended (a dying hero is still alive).
bool IsDead(const BaseActor* hero) {
    // No hero counts as not dead, so callers may pass a null local_player.
    return hero && hero->alive == 0;
}

}  // namespace

MenuGame::MenuGame() = default;

MenuGame::~MenuGame() {
    // The screen owns the party bars created with new in AddGroupMemberBar and
    // RebuildGroupMemberBars; the other widgets are members and need no delete.
    ClearGroupMemberBars();
}

void MenuGame::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuGame::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_HOTKEYS));
}

void MenuGame::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuGame::CreateContent() {
    window_frame.AddChild(&own_info);
    window_frame.AddChild(&target_info);
    window_frame.AddChild(&selected_icon);
    window_frame.AddChild(&chat_console);
    window_frame.AddChild(&fr_group_loot_mark);
    window_frame.AddChild(&fr_arena_queue_mark);
    own_info.Init(g_data, Align::Left);
    target_info.Init(g_data, Align::Right);
    // Both panels start hidden, as no actor is assigned until OnShow and UpdateTargetPanel do so.
    own_info.Hide();
    target_info.Hide();
    selected_icon.Init(g_data);
    selected_icon.SetIcon(nullptr, 0, 1);
    selected_icon.SetFocusable(false);
    selected_icon.slot_border.SetFocusable(false);
    // Seen when HideSelectedSkill disables the slot: the icon then stays in place, darkened.
    selected_icon.SetDisabledTint(kSelectedIconDisabledTint);
    chat_console.Init(g_data);
    fr_group_loot_mark.SetPicture(GuiPicture(GPI_ICON_GROUP_LOOT_MARK));
    fr_group_loot_mark.SetEnabled(false);
    fr_group_loot_mark.SetColorShift(kLootMarkTint);
    fr_group_loot_mark.flash_period = kLootMarkFlashPeriod;
    fr_group_loot_mark.LimitFlashCountdown(kLootMarkFlashPeriod);
    fr_arena_queue_mark.SetPicture(GuiPicture(GPI_ICON_ARENA_MARK));
    fr_arena_queue_mark.SetEnabled(false);
    SetLayoutVariant(1);
}

void MenuGame::Layout() {
    // The base layout comes first, because the marks below are placed from the right soft key's
    // position.
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, height);
    own_info.SetPosition(0, 0);
    own_info.Layout();
    target_info.SetPosition(static_cast<i16>(width - target_info.width), 0);
    target_info.Layout();
    selected_icon.FitToBorder();
    // The offset counts up from the bottom edge: at 0 the slot lies just below the screen, and at
    // its own height it is fully in view. Update moves it between the two.
    selected_icon.SetPosition(static_cast<i16>((width - selected_icon.width) >> 1),
                              static_cast<i16>(height - icon_offset));
    LM_ASSERT(fr_group_loot_mark.Picture());
    fr_group_loot_mark.SetSize(fr_group_loot_mark.picture_width, fr_group_loot_mark.picture_height);
    // The marks stack upwards from the right soft key. With a screen 240 wide, the key at y 300
    // and marks of 16 x 16, the loot mark is at x 240 - 16 - 3 = 221, y 300 - 16 - 3 = 281, and
    // the arena mark at y 281 - 16 - 3 = 262.
    fr_group_loot_mark.SetPosition(
        static_cast<i16>(width - fr_group_loot_mark.width - kMarkMargin),
        static_cast<i16>(right_soft_key.y - fr_group_loot_mark.height - kMarkMargin));
    LM_ASSERT(fr_arena_queue_mark.Picture());
    fr_arena_queue_mark.SetSize(fr_arena_queue_mark.picture_width, fr_arena_queue_mark.picture_height);
    fr_arena_queue_mark.SetPosition(
        static_cast<i16>(width - fr_arena_queue_mark.width - kMarkMargin),
        static_cast<i16>(fr_group_loot_mark.y - fr_arena_queue_mark.height - kMarkMargin));
    // Each bar starts where the one above ends. The height is added after the bar's own Layout, so
    // bars of different heights do not overlap.
    i16 y = kGroupBarsY;
    for (GroupMemberInfoBar* bar : group_members) {
        bar->SetPosition(kGroupBarsX, y);
        bar->Layout();
        y = static_cast<i16>(y + bar->height);
    }
}

void MenuGame::FillContent() {
    own_info.UpdateName();
    target_info.UpdateName();
    for (GroupMemberInfoBar* bar : group_members)
        bar->UpdateName();
}

void MenuGame::Draw(lumora::Render2D* render) {
    GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    // Without actors there is no world to show and only the widgets are drawn. With actors but
    // outside InGame, the debug info and message lines still appear.
    if (game_play && !game_play->actors.empty()) {
        if (game_play->state == GamePlayState::InGame)
            game_play->DrawWorld();
        DrawDebugInfo(g_data);
        game_play->DrawMessageLines();
    }
    // Finishes the world's drawing before the widgets, which have to lie on top of it.
    render->Flush();
    // Advanced once per draw, not per update, so the pulse runs at the speed of the drawn frames.
    // It comes before DrawChildren, so all widgets of a frame see the same values.
    UpdatePulse();
    DrawChildren(render);
    dirty = 0;
}

void MenuGame::UpdatePulse() {
    for (u32 i = 0; i < 6; ++i)
        pulse_values[i] += pulse_speeds[i];
    // Entry 0 decides for all six, so both triples turn at the same moment. If entry 0 goes from
    // 95 to 105, every entry is set to its exact top and every speed changes sign; this also
    // removes rounding left by the whole-number steps.
    if (pulse_values[0] >= 100) {
        for (u32 i = 0; i < 6; ++i) {
            pulse_values[i] = kPulseTop[i];
            pulse_speeds[i] = -pulse_speeds[i];
        }
    } else if (pulse_values[0] <= 0) {
        // The lower turn works the same way: all entries go back to exactly 0, so no error builds
        // up from one cycle to the next.
        for (u32 i = 0; i < 6; ++i) {
            pulse_values[i] = 0;
            pulse_speeds[i] = -pulse_speeds[i];
        }
    }
}

lumora::ColorShift MenuGame::PulseTint(i32 status) const {
    lumora::ColorShift tint;
    if (status == 1 || status == 2) {
        // Status 1 reads entries 0 to 2, status 2 entries 3 to 5. At the top that gives {100, -80,
        // -80} and {-50, 50, -100}; other statuses get the default tint.
        const i32* triple = &pulse_values[(status - 1) * 3];
        tint.Set(triple[0], triple[1], triple[2]);
    }
    return tint;
}

void MenuGame::Update() {
    if (!Visible())
        return;
    UpdateTargetPanel();
    const i16 slot_height = selected_icon.height;
    // Slides the slot by one pixel per update towards the end chosen by icon_shown. A slot 26 high
    // needs 26 updates to come in, and a change of icon_shown halfway turns it round from where it
    // is.
    i16 offset = icon_offset;
    if (icon_shown && offset < slot_height)
        ++offset;
    else if (!icon_shown && offset > 0)
        --offset;
    if (offset != icon_offset) {
        icon_offset = offset;
        selected_icon.SetY(static_cast<i16>(height - icon_offset));
    }
    MenuBase::Update();
}

void MenuGame::UpdateTargetPanel() {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    // While the target list is open the panel keeps its present actor; neither the hero's target
    // nor the cursor may change it.
    if (gui && gui->menu_targets && gui->menu_targets->Visible())
        return;
    GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    BaseActor* hero = game_play ? game_play->local_player : nullptr;
    // The hero's target wins over whatever lies under the cursor.
    if (hero && hero->target) {
        target_info.SetActor(hero->target);
        return;
    }
    BaseObject* object = game_play ? game_play->cursor.Target() : nullptr;
    // No object is treated as the plain base class, which is not in the list below, so the panel
    // is emptied.
    const i32 class_id = object ? object->GetClassID() : ObjectClassID::OCID_BaseObject;
    // Only these classes reach the cast to BaseActor below. A class added here has to derive from
    // BaseActor, or the cast is invalid.
    const bool shown = class_id == ObjectClassID::OCID_Player ||
                       class_id == ObjectClassID::OCID_RemotePlayer ||
                       class_id == ObjectClassID::OCID_SolidMonster;
    target_info.SetActor(shown ? static_cast<BaseActor*>(object) : nullptr);
}

// The panels keep plain pointers, so an actor has to be forgotten here before it is deleted. The
// hero's target and the cursor must let go of it as well, otherwise the next UpdateTargetPanel
// sets it again.
void MenuGame::ForgetActor(const BaseActor* actor) {
    if (!actor)
        return;
    if (own_info.actor == actor)
        own_info.SetActor(nullptr);
    if (target_info.actor == actor)
        target_info.SetActor(nullptr);
}

void MenuGame::OnShow() {
    icon_shown = 0;
    selected_icon.Enable();
    icon_offset = 0;
    // The screen is also shown before a session has its hero (the menus' own tests, the hero choice).
    if (g_data && g_data->game_play && g_data->game_play->local_player) {
        own_info.SetActor(g_data->game_play->local_player);
        // Built anew from the group on each show, so changes made while the screen was hidden are
        // picked up; the leader marks are set afterwards, since they go onto these new bars.
        RebuildGroupMemberBars();
        UpdateGroupMemberBars();
        UpdateGroupLootMark();
        UpdateArenaQueueMark();
    }
    SetMode(Normal);
    // Key flags and a tap left from before the show would otherwise still count as held.
    ReleaseKeys();
    MenuBase::OnShow();
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(kFirstHelpTopic);
}

void MenuGame::OnHide() {
    MenuBase::OnHide();
    // A hidden screen holds no actor, so the actors may go away with their session; OnShow assigns
    // the hero again.
    own_info.SetActor(nullptr);
    target_info.SetActor(nullptr);
}

// --- Party bars -----------------------------------------------------------------------------------------

void MenuGame::AddGroupMemberBar(GroupMember* group_member) {
    LM_ASSERT(group_member);
    GroupMemberInfoBar* bar = new GroupMemberInfoBar;
    bar->Init(g_data);
    bar->SetGroupMember(group_member);
    // Added at the end, as BarOf looks bars up by the member's index in the group: the member has
    // to be last in the group's list too.
    group_members.push_back(bar);
    window_frame.AddChild(bar);
    Layout();
    FillContent();
}

void MenuGame::RemoveGroupMemberBar(const GroupMember* group_member) {
    for (u32 i = 0; i < group_members.size(); ++i) {
        if (group_members[i]->group_member != group_member)
            continue;
        delete group_members[i];
        // The following bars move up by one, which keeps them in step with a group list that has
        // dropped the same member. The loop must stop after this, because its index no longer
        // fits.
        group_members.erase(group_members.begin() + i, group_members.begin() + i + 1);
        break;
    }
    Layout();
    FillContent();
}

void MenuGame::ClearGroupMemberBars() {
    for (GroupMemberInfoBar* bar : group_members)
        delete bar;
    group_members.clear();
}

// Creates the bars in the order of the group's list, which BarOf relies on. Unlike
// AddGroupMemberBar it does no layout, so the bars get their places in the next Layout.
void MenuGame::RebuildGroupMemberBars() {
    LM_ASSERT(g_data && g_data->game_play);
    ClearGroupMemberBars();
    for (GroupMember* member : g_data->game_play->group.members) {
        GroupMemberInfoBar* bar = new GroupMemberInfoBar;
        bar->Init(g_data);
        bar->SetGroupMember(member);
        group_members.push_back(bar);
        window_frame.AddChild(bar);
    }
}

GroupMemberInfoBar* MenuGame::BarOf(u32 hero_id) {
    if (!g_data || !g_data->game_play)
        return nullptr;
    // Bars and members share their order: the hero at index 2 of the group has the bar
    // group_members[2]. Whoever changes one list has to change the other in the same way.
    const i32 index = g_data->game_play->group.IndexOf(hero_id);
    if (index < 0)
        return nullptr;
    LM_ASSERT(static_cast<u32>(index) < group_members.size(), nullptr);
    return group_members[static_cast<u32>(index)];
}

void MenuGame::UpdateGroupMemberName(u32 hero_id) {
    if (GroupMemberInfoBar* bar = BarOf(hero_id))
        bar->UpdateName();
}

void MenuGame::UpdateGroupMemberHealth(u32 hero_id) {
    if (GroupMemberInfoBar* bar = BarOf(hero_id))
        bar->UpdateHealth();
}

void MenuGame::UpdateGroupMemberEnergy(u32 hero_id) {
    if (GroupMemberInfoBar* bar = BarOf(hero_id))
        bar->UpdateEnergy();
}

void MenuGame::UpdateGroupMemberBars() {
    if (!g_data || !g_data->game_play)
        return;
    const Group& group = g_data->game_play->group;
    const BaseActor* hero = g_data->game_play->local_player;
    // All three conditions are needed: a group, a hero, and the hero as its leader. Outside a
    // group the leader id is not looked at.
    own_info.SetLeaderMarkVisible(group.Exists() && hero && hero->actor_id == group.leader_id);
    for (GroupMemberInfoBar* bar : group_members) {
        bar->SetLeaderMarkVisible(bar->group_member &&
                                  bar->group_member->HeroId() == static_cast<u32>(group.leader_id));
    }
}

// Lights the mark while some loot still waits for this player. It works from the slots alone, so
// it has to be called again after a slot, a vote or the leadership changes.
void MenuGame::UpdateGroupLootMark() {
    LM_ASSERT(g_data && g_data->game_play);
    const GamePlay& play = *g_data->game_play;
    const GroupLoot& loot = play.group_loot;
    bool waiting = false;
    for (const PrivateLootSlot* slot : loot.private_slots) {
        LM_ASSERT(slot);
        waiting = waiting || !slot->IsEmpty();
    }
    for (const VoteLootSlot* slot : loot.vote_slots) {
        LM_ASSERT(slot);
        // A vote slot counts only until the player has voted; afterwards it may stay filled
        // without keeping the mark lit.
        waiting = waiting || (!slot->IsEmpty() && slot->vote == 0);
    }
    // Leader slots concern the leader alone; other members ignore them even when they are filled.
    if (play.group.IsLeader()) {
        for (const LeaderLootSlot* slot : loot.leader_slots) {
            LM_ASSERT(slot);
            waiting = waiting || !slot->IsEmpty();
        }
    }
    fr_group_loot_mark.SetVisible(waiting);
}

void MenuGame::UpdateArenaQueueMark() {
    LM_ASSERT(g_data && g_data->game_play);
    const LocalPlayer* hero = LocalHero(g_data);
    fr_arena_queue_mark.SetVisible(hero && hero->arena_mark != 0);
}

void MenuGame::SetArenaMark(i32 flag) {
    // The flag lives in the hero, not in the screen, so OnShow can restore the mark. Without a
    // hero the flag is not kept and the mark is hidden.
    if (LocalPlayer* hero = LocalHero(g_data))
        hero->arena_mark = flag;
    UpdateArenaQueueMark();
}

// --- Selected icon --------------------------------------------------------------------------------------

void MenuGame::ShowSelectedIcon(const lumora::Picture* icon) {
    // Undoes the darkening that HideSelectedSkill may have left from the previous skill.
    selected_icon.Enable();
    selected_icon.SetIcon(icon, 0, 0);
    // Only sets the goal; Update slides the slot into view.
    icon_shown = 1;
}

void MenuGame::ShowSelectedSkill(const SkillData* skill_data) {
    LM_ASSERT(skill_data);
    const lumora::Picture* st_icon =
        g_data->icons_table ? g_data->icons_table->GetIcon(skill_data->icon_id) : nullptr;
    LM_ASSERT(st_icon);
    ShowSelectedIcon(st_icon);
}

void MenuGame::ShowSelectedItem(const ItemData* item) {
    LM_ASSERT(item);
    const lumora::Picture* st_icon =
        g_data->icons_table ? g_data->icons_table->GetIcon(item->icon_id) : nullptr;
    LM_ASSERT(st_icon);
    ShowSelectedIcon(st_icon);
}

void MenuGame::HideSelectedSkill() {
    // Darkens the icon but leaves icon_shown as it is, so the slot stays on screen until
    // ClearSelectedIcon.
    selected_icon.SetEnabled(false);
}

void MenuGame::ClearSelectedIcon() {
    // The picture is not removed here, so the icon can still be seen while Update slides it out.
    icon_shown = 0;
    selected_icon.Enable();
}

void MenuGame::OnItemUsed() {
    // Frees the left soft key again, which does not open the hotkeys while an item use is pending.
    item_use_pending = 0;
    ClearSelectedIcon();
}

// --- Modes and input ------------------------------------------------------------------------------------

void MenuGame::SetMode(i32 new_mode) {
    // Stored even while the screen is hidden; only the soft keys are left untouched then.
    mode = static_cast<Modes>(new_mode);
    if (!Visible())
        return;
    // Normal offers the hotkeys and the second soft key. Other modes turn the left key into cancel
    // and hide the second one, so cancel is the only soft key left.
    if (mode == Normal) {
        left_soft_key.SetIcon(GuiPicture(GPI_ICON_HOTKEYS));
        soft_key_visible[1] = 1;
    } else {
        left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
        soft_key_visible[1] = 0;
    }
    ApplySoftKeys();
}

void MenuGame::ReleaseKeys() {
    key_left = 0;
    key_right = 0;
    key_up = 0;
    key_down = 0;
    tap_pending = 0;
}

void MenuGame::HoldKey(u32& key) {
    // Clears all flags first, so one direction at most is held and a pending tap is given up. The
    // order matters: key refers to one of the flags that ReleaseKeys clears.
    ReleaseKeys();
    key = 1;
}

void MenuGame::OnKeyLeft() {
    HoldKey(key_left);
}

void MenuGame::OnKeyRight() {
    HoldKey(key_right);
}

void MenuGame::OnKeyUp() {
    HoldKey(key_up);
}

void MenuGame::OnKeyDown() {
    HoldKey(key_down);
}

void MenuGame::OnKeyFire() {
    LM_ASSERT(g_data->game_play);
    GamePlay* game_play = g_data->game_play;
    // For a dead hero the fire key also sends the cancel action; the cursor command below is still
    // applied.
    if (IsDead(game_play->local_player))
        SendCancelAction(game_play->net_client);
    if (LocalPlayer* hero = LocalHero(g_data))
        hero->ApplyCursorCommand();
}

void MenuGame::OnLeftSoftKey() {
    // In a special mode the key only leads back to Normal; the hotkeys need a second press.
    if (mode != Normal) {
        SetMode(Normal);
        return;
    }
    const GamePlay* game_play = g_data->game_play;
    // While an item or skill use is pending the hotkeys stay shut, so no second one can be picked
    // there.
    if (item_use_pending || (game_play && game_play->skills_manager.SkillPending()))
        return;
    ShowForm(g_data->game_gui->menu_radial_hotkeys);
}

void MenuGame::OnRightSoftKey() {
    ShowForm(g_data->game_gui->menu_radial_main1);
}

void MenuGame::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    // HandleEvent ignores key releases while the screen is disabled, so a key let go in that time
    // would stay held for good.
    if (!Enabled())
        ReleaseKeys();
}

void MenuGame::OnFocusChanged() {
    MenuBase::OnFocusChanged();
    // Without focus the release of a key may go to another window, so the flags are dropped at
    // once.
    if (!IsFocused())
        ReleaseKeys();
}

void MenuGame::HandleEvent(lumora::InputEvent& event) {
    // The base class goes first, so an event taken there, such as a tap on a widget, does not also
    // reach the map.
    MenuBase::HandleEvent(event);
    if (event.handled || !Enabled())
        return;
    if (event.type == lumora::KeyUp) {
        switch (event.x) {
            case lumora::Left:
                // Clears only the released key. If Left is held, Right is pressed and then Left is
                // let go, Right goes on being held.
                key_left = 0;
                break;
            case lumora::Right:
                key_right = 0;
                break;
            case lumora::Up:
                key_up = 0;
                break;
            case lumora::Down:
                key_down = 0;
                break;
            default:
                // Other keys leave the event unhandled.
                return;
        }
        event.handled = 1;
    } else if (event.type == lumora::PenDown) {
        TapMap(event.x, event.y);
        event.handled = 1;
    }
}

void MenuGame::TapMap(i16 x, i16 y) {
    GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    if (!game_play)
        return;
    if (IsDead(game_play->local_player))
        SendCancelAction(game_play->net_client);
    // The camera offset turns the screen point into a map point: x 100 with camera.x 500 gives
    // 600, and 600 / 24 = cell 25.
    const i16 cell_x = static_cast<i16>(static_cast<i16>(x + game_play->camera.x) / kCellPixels);
    const i16 cell_y = static_cast<i16>(static_cast<i16>(y + game_play->camera.y) / kCellPixels);
    game_play->cursor.SetCellPosition(lumora::Point{cell_x, cell_y});
    // Has to come before tap_pending is set, since ReleaseKeys clears that flag too. A tap thus
    // replaces a held direction.
    ReleaseKeys();
    tap_pending = 1;
}

void MenuGame::OnConfirm(lumora::u16 question_id, lumora::u16 answer) {
    // Ids from kDialogCount on are not answered to the server from here.
    if (question_id >= kDialogCount)
        return;
    if (answer != kAnswerOk && answer != kAnswerCancel) {
        lumora::ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    // The two codes run opposite ways: the box's 0 (confirmed) is sent as 1, and its 1 (declined)
    // as 0.
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, answer == kAnswerOk ? 1 : 0);
}
