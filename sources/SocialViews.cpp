// GuiSocialViews: the social models' changes handed to the GUI's windows.
#include "sources/SocialViews.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::i32;
using lumora::u32;

namespace {

void CloseIfShown(Form* menu) {
    if (menu && menu->Visible())
        menu->Close();
}

}  // namespace

SocialViews& SessionViews(const GlobalData* g_data) {
    static SocialViews no_windows;
    if (!g_data || !g_data->game_play || !g_data->game_play->social_views || !g_data->game_gui)
        return no_windows;
    return *g_data->game_play->social_views;
}

void GuiSocialViews::UpdateGroupButtons() {
    (*g_data)->game_gui->menu_radial_group_operations->UpdateButtons();
}

void GuiSocialViews::UpdateMapGroupMarks() {
    MenuMap* menu = (*g_data)->game_gui->menu_map;
    if (menu->Visible())
        menu->UpdateGroupMarks();
}

void GuiSocialViews::CloseGroupOptions() {
    CloseIfShown((*g_data)->game_gui->menu_group_options);
}

void GuiSocialViews::CloseGroupInfo() {
    CloseIfShown((*g_data)->game_gui->menu_group_info);
}

void GuiSocialViews::RefillGroupInfo() {
    (*g_data)->game_gui->menu_group_info->FillContent();
}

void GuiSocialViews::CloseGroupMembers() {
    CloseIfShown((*g_data)->game_gui->menu_group_members);
}

void GuiSocialViews::CloseLeaderGroupMembers() {
    MenuGroupMembers* menu = (*g_data)->game_gui->menu_group_members;
    if (menu->mode != MenuGroupMembers::View)
        CloseIfShown(menu);
}

void GuiSocialViews::RemoveListedMember(const GroupMember* member) {
    (*g_data)->game_gui->menu_group_members->RemoveMember(member);
}

bool GuiSocialViews::IsLootWindowShown() const {
    return (*g_data)->game_gui->menu_group_loot->Visible();
}

void GuiSocialViews::RefreshLootWindow() {
    (*g_data)->game_gui->menu_group_loot->Refresh(true);
}

void GuiSocialViews::UpdatePrivateLootSlot(i32 index) {
    (*g_data)->game_gui->menu_group_loot->UpdatePrivateSlot(index);
}

void GuiSocialViews::UpdateVoteLootSlot(i32 index) {
    (*g_data)->game_gui->menu_group_loot->UpdateVoteSlot(index);
}

void GuiSocialViews::UpdateLeaderLootSlot(i32 index) {
    (*g_data)->game_gui->menu_group_loot->UpdateLeaderSlot(index);
}

void GuiSocialViews::UpdateLootRightSoftKey() {
    (*g_data)->game_gui->menu_group_loot->UpdateRightSoftKey();
}

void GuiSocialViews::CloseVoteRadial(u32 loot_id) {
    (*g_data)->game_gui->menu_radial_vote->CloseIfShowing(loot_id);
}

void GuiSocialViews::CloseAllotMembers() {
    MenuGroupMembers* menu = (*g_data)->game_gui->menu_group_members;
    if (menu->mode == MenuGroupMembers::Allot)
        CloseIfShown(menu);
}

void GuiSocialViews::CloseAllotMembersFor(u32 loot_id) {
    MenuGroupMembers* menu = (*g_data)->game_gui->menu_group_members;
    if (menu->mode == MenuGroupMembers::Allot && menu->value == loot_id)
        CloseIfShown(menu);
}

void GuiSocialViews::RefreshQuestList() {
    (*g_data)->game_gui->menu_quests_list->Refresh(true);
}

void GuiSocialViews::RefreshQuestProgress() {
    (*g_data)->game_gui->menu_quest_progress->Refresh(true);
}

lumora::String GuiSocialViews::ProgressQuestName() const {
    return (*g_data)->game_gui->menu_quest_progress->quest_id;
}

void GuiSocialViews::CloseQuestOperations(const lumora::String& name) {
    (*g_data)->game_gui->menu_radial_quest_operations->CloseIfShowing(name);
}

void GuiSocialViews::OpenQuestDialog(const lumora::u8 (&record)[96]) {
    (*g_data)->game_gui->ShowQuestDialog(record, 0);
}

void GuiSocialViews::ClearMapQuestMark() {
    MenuMap* menu = (*g_data)->game_gui->menu_map;
    if (menu->Visible())
        menu->ClearQuestMark();
}
