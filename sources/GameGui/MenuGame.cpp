// MenuGame: the in-game screen.
#include "sources/GameGui/MenuGame.h"

#include "engine/render/render2d.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/DebugInfo.h"
#include "sources/GameGui/GroupMemberInfoBar.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Group/Group.h"

using lumora::i16;
using lumora::i32;
using lumora::u32;

namespace {

constexpr i32 kPulseTop[6] = {100, -80, -80, -50, 50, -100};

}  // namespace

MenuGame::MenuGame() = default;

MenuGame::~MenuGame() {
    ClearGroupMemberBars();
}

void MenuGame::CreateContent() {
    window_frame.AddChild(&own_info);
    window_frame.AddChild(&target_info);
    window_frame.AddChild(&chat_console);
    own_info.Init(g_data, Align::Left);
    target_info.Init(g_data, Align::Right);
    own_info.Hide();
    target_info.Hide();
    chat_console.Init(g_data);
    SetLayoutVariant(1);
}

void MenuGame::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, height);
    own_info.SetPosition(0, 0);
    own_info.Layout();
    target_info.SetPosition(static_cast<i16>(width - target_info.width), 0);
    target_info.Layout();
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
    if (game_play && !game_play->actors.empty()) {
        if (game_play->state == GamePlayState::InGame)
            game_play->DrawWorld();
        DrawDebugInfo(g_data);
        game_play->DrawMessageLines();
    }
    render->Flush();
    UpdatePulse();
    DrawChildren(render);
    dirty = 0;
}

void MenuGame::UpdatePulse() {
    for (u32 i = 0; i < 6; ++i)
        pulse_values[i] += pulse_speeds[i];
    if (pulse_values[0] >= 100) {
        for (u32 i = 0; i < 6; ++i) {
            pulse_values[i] = kPulseTop[i];
            pulse_speeds[i] = -pulse_speeds[i];
        }
    } else if (pulse_values[0] <= 0) {
        for (u32 i = 0; i < 6; ++i) {
            pulse_values[i] = 0;
            pulse_speeds[i] = -pulse_speeds[i];
        }
    }
}

lumora::ColorShift MenuGame::PulseTint(i32 status) const {
    lumora::ColorShift tint;
    if (status == 1 || status == 2) {
        const i32* triple = &pulse_values[(status - 1) * 3];
        tint.Set(triple[0], triple[1], triple[2]);
    }
    return tint;
}

void MenuGame::Update() {
    if (!Visible())
        return;
    UpdateTargetPanel();
    MenuBase::Update();
}

void MenuGame::UpdateTargetPanel() {
    GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    BaseActor* hero = game_play ? game_play->local_player : nullptr;
    target_info.SetActor(hero ? hero->target : nullptr);
}

void MenuGame::ForgetActor(const BaseActor* actor) {
    if (!actor)
        return;
    if (own_info.actor == actor)
        own_info.SetActor(nullptr);
    if (target_info.actor == actor)
        target_info.SetActor(nullptr);
}

void MenuGame::OnShow() {
    // The screen is also shown before a session has its hero (the menus' own tests, the hero choice).
    if (g_data && g_data->game_play && g_data->game_play->local_player) {
        own_info.SetActor(g_data->game_play->local_player);
        RebuildGroupMemberBars();
        UpdateGroupMemberBars();
    }
    MenuBase::OnShow();
}

void MenuGame::OnHide() {
    MenuBase::OnHide();
    own_info.SetActor(nullptr);
    target_info.SetActor(nullptr);
}

// --- Party bars -----------------------------------------------------------------------------------------

void MenuGame::AddGroupMemberBar(GroupMember* group_member) {
    LM_ASSERT(group_member);
    GroupMemberInfoBar* bar = new GroupMemberInfoBar;
    bar->Init(g_data);
    bar->SetGroupMember(group_member);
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
    own_info.SetLeaderMarkVisible(group.Exists() && hero && hero->actor_id == group.leader_id);
    for (GroupMemberInfoBar* bar : group_members) {
        bar->SetLeaderMarkVisible(bar->group_member &&
                                  bar->group_member->HeroId() == static_cast<u32>(group.leader_id));
    }
}

// The icon slot and its slide come with the screen's HUD; until then only the slide's direction is kept.
void MenuGame::ShowSelectedSkill(const SkillData* skill_data) {
    LM_ASSERT(skill_data);
    icon_shown = 1;
}

void MenuGame::HideSelectedSkill() {}

void MenuGame::ClearSelectedIcon() {
    icon_shown = 0;
}
