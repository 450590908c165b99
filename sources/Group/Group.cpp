// Group: joining, leaving, the leader and the settings, and the members' live heroes.
#include "sources/Group/Group.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/SocialViews.h"

using lumora::i32;
using lumora::u32;

namespace {

// Gives null when the record or its GUI is absent, so callers need only one test before they push
// to the party bars.
MenuGame* GameScreen(GlobalData* g_data) {
    return g_data && g_data->game_gui ? g_data->game_gui->menu_game : nullptr;
}

}  // namespace

Group::~Group() {
    for (GroupMember* member : members)
        delete member;
    members.clear();
}

// Without a local hero this is -1, which is also what leader_id starts as. The two would then
// compare equal, so IsLeader() asks Exists() first and an empty party is never led.
i32 Group::LocalHeroId() const {
    const GamePlay* play = g_data ? g_data->game_play : nullptr;
    return play && play->local_player ? play->local_player->actor_id : -1;
}

bool Group::IsLeader() const {
    return Exists() && leader_id == LocalHeroId();
}

GroupMember* Group::FindMember(u32 id) const {
    const i32 index = IndexOf(id);
    return index < 0 ? nullptr : members[static_cast<u32>(index)];
}

// HeroId() prefers the live hero's id over the stored one, so an attached member is found by its
// actor id. The position holds only until the next removal, which moves later members down.
i32 Group::IndexOf(u32 id) const {
    for (u32 i = 0; i < members.size(); ++i) {
        if (members[i]->HeroId() == id)
            return static_cast<i32>(i);
    }
    return -1;
}

void Group::SetLeader(i32 hero_id) {
    // Stored before any refresh, because IsLeader() below compares the local hero with this value.
    leader_id = hero_id;
    MenuGame* menu = GameScreen(g_data);
    if (menu)
        menu->UpdateGroupMemberBars();
    SocialViews& views = SessionViews(g_data);
    views.UpdateGroupButtons();
    if (!IsLeader()) {
        views.CloseGroupOptions();
        views.CloseLeaderGroupMembers();
    }
    if (menu && g_data->game_play)
        menu->UpdateGroupLootMark();
    views.UpdateLootRightSoftKey();
}

// The list takes ownership on success, and the duplicate and full-party paths delete the member,
// so a caller must not use its pointer after false.
bool Group::AddMember(GroupMember* member) {
    LM_ASSERT(member, false);
    if (FindMember(member->HeroId())) {
        delete member;
        lumora::ReportAssertFailure("gm == 0", __FILE__, __LINE__);
        return false;
    }
    if (IsFull()) {
        delete member;
        return false;
    }
    // Tested before push_back, while an empty list still means that this is the first member.
    if (members.empty()) {
        const GamePlay* play = g_data ? g_data->game_play : nullptr;
        if (play && play->local_player)
            self.AttachPlayer(play->local_player);
    }
    members.push_back(member);
    if (MenuGame* menu = GameScreen(g_data)) {
        menu->AddGroupMemberBar(member);
        menu->UpdateGroupMemberBars();
    }
    SocialViews& views = SessionViews(g_data);
    views.UpdateGroupButtons();
    views.UpdateMapGroupMarks();
    return true;
}

void Group::RemoveMember(u32 hero_id) {
    const i32 index = IndexOf(hero_id);
    if (index < 0) {
        lumora::ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    // The pointer is kept for the whole removal: the bar and the list row are taken out while the
    // member is still alive.
    GroupMember* member = members[static_cast<u32>(index)];
    if (MenuGame* menu = GameScreen(g_data)) {
        menu->RemoveGroupMemberBar(member);
        menu->UpdateGroupMemberBars();
    }
    SocialViews& views = SessionViews(g_data);
    views.RemoveListedMember(member);
    // Until the erase on the next line the list holds a deleted pointer, so no view may be called
    // between the two.
    delete member;
    members.erase(members.begin() + index, members.begin() + index + 1);
    // The party radial and the marks follow once the member is gone: a last member's leaving ends the
    // party's buttons, and its mark goes with it.
    views.UpdateGroupButtons();
    views.UpdateMapGroupMarks();
    // leader_id and the options keep their values here, yet IsLeader() turns false because
    // Exists() does.
    if (members.empty()) {
        views.CloseGroupOptions();
        views.CloseGroupInfo();
        ClearLeaderLoot();
    }
}

void Group::Clear() {
    MenuGame* menu = GameScreen(g_data);
    // The bars point at the members: they go first.
    if (menu)
        menu->ClearGroupMemberBars();
    for (GroupMember* member : members)
        delete member;
    members.clear();
    // Comes after clear(), so that the refresh meets an empty party and not deleted members.
    if (menu)
        menu->UpdateGroupMemberBars();
    SocialViews& views = SessionViews(g_data);
    views.CloseGroupMembers();
    views.UpdateGroupButtons();
    views.UpdateMapGroupMarks();
    views.CloseGroupOptions();
    views.CloseGroupInfo();
    ClearLeaderLoot();
}

// The index is not checked: the three public setters pass 0, 1 and 2, exactly the range
// kOptionCount allows.
void Group::SetOption(u32 index, u32 value) {
    options[index] = value;
    if (Exists() && !IsLeader())
        SessionViews(g_data).RefillGroupInfo();
}

void Group::AttachPlayer(BaseActor* player) {
    if (!player)
        return;
    if (GroupMember* member = FindMember(static_cast<u32>(player->actor_id)))
        member->AttachPlayer(player);
}

void Group::DetachPlayer(BaseActor* player) {
    if (!player)
        return;
    if (GroupMember* member = FindMember(static_cast<u32>(player->actor_id)))
        member->DetachPlayer();
}

void Group::DetachAll() {
    for (GroupMember* member : members)
        member->DetachPlayer();
}

// Only the leader's list goes; private and vote slots stay and keep their own countdowns. The
// slots belong to the session, so without one there is nothing to clear.
void Group::ClearLeaderLoot() {
    if (g_data && g_data->game_play)
        g_data->game_play->group_loot.ClearLeaderSlots();
}
