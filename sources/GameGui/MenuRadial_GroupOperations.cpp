// MenuRadialGroupOperations: the radial menu of the party.
#include "sources/GameGui/MenuRadial_GroupOperations.h"

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using lumora::u32;

// Keeps the party's radial menu in step with the session's party and turns each press into a
// window, a game screen mode or a request. UpdateButtons enables the buttons from the member count
// and from HeroLeads. The down and centre handlers ask HeroLeads again at the press, so their
// branch follows the leader of that moment and not the state the buttons were last given.
MenuRadialGroupOperations::MenuRadialGroupOperations() = default;

MenuRadialGroupOperations::~MenuRadialGroupOperations() = default;

void MenuRadialGroupOperations::CreateContent() {
    MenuRadial::CreateContent();
    SetButtonIcon(BTN_LEFT, GPI_ICON_GROUP_MEMBERS);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_SET_GROUP_LEAD);
    SetButtonIcon(BTN_UP, GPI_ICON_ADD_TO_GROUP);
    SetButtonIcon(BTN_DOWN, GPI_ICON_REM_FROM_GROUP);
    SetButtonIcon(BTN_CENTER, GPI_ICON_GROUP_OPTIONS);
    HideRightSoftKey();
    SetMayBeForeground(0);
}

void MenuRadialGroupOperations::OnShow() {
    // UpdateButtons returns at once unless Visible() holds, so this call has an effect only if the
    // menu already counts as visible here.
    UpdateButtons();
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

bool MenuRadialGroupOperations::HeroLeads() const {
    const GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    return game_play && game_play->group.IsLeader();
}

void MenuRadialGroupOperations::UpdateButtons() {
    if (!Visible())
        return;
    const GamePlay* game_play = g_data ? g_data->game_play : nullptr;
    // Without a session the count is 0 and HeroLeads is false, which leaves up as the only button
    // that can be enabled.
    const u32 members = game_play ? game_play->group.members.size() : 0;
    const bool leads = HeroLeads();
    const bool in_party = members > 0;
    Button(BTN_LEFT)->SetEnabled(in_party);
    Button(BTN_RIGHT)->SetEnabled(leads);
    // A hero without a party may invite and so start one; a member who does not lead may not, and
    // a leader may until the count reaches kMaxMembers.
    Button(BTN_UP)->SetEnabled((leads || !in_party) && members < Group::kMaxMembers);
    Button(BTN_DOWN)->SetEnabled(in_party);
    Button(BTN_CENTER)->SetEnabled(in_party);
}

void MenuRadialGroupOperations::OnLeftButton() {
    g_data->game_gui->ShowGroupMembers(MenuGroupMembers::View, 0);
    Close();
}

void MenuRadialGroupOperations::OnRightButton() {
    g_data->game_gui->ShowGroupMembers(MenuGroupMembers::MakeLeader, 0);
    Close();
}

void MenuRadialGroupOperations::OnUpButton() {
    // A skill still waiting for its target is dropped first, because the next tap on the game
    // screen is meant to pick the hero to invite.
    DropSelectedSkill();
    g_data->game_gui->menu_game->SetMode(MenuGame::GroupInvite);
    Close();
}

void MenuRadialGroupOperations::OnDownButton() {
    // The leader picks whom to remove in the member window. Another member sends the removal of
    // his own actor id, which is how he leaves; without a session or local player nothing is sent
    // and the menu just closes.
    if (HeroLeads()) {
        g_data->game_gui->ShowGroupMembers(MenuGroupMembers::Remove, 0);
    } else if (GamePlay* game_play = g_data->game_play; game_play && game_play->local_player) {
        SendGroupRemove(game_play->net_client, static_cast<lumora::u16>(game_play->local_player->actor_id));
    }
    Close();
}

void MenuRadialGroupOperations::OnCenterButton() {
    GameGui* gui = g_data->game_gui;
    if (HeroLeads())
        OpenInstead(gui->menu_group_options);
    else
        OpenInstead(gui->menu_group_info);
}
