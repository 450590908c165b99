// MenuRadialQuestOperations: the radial menu of one quest of the log.
#include "sources/GameGui/MenuRadial_QuestOperations.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using lumora::u16;

namespace {

// Offers the actions for the quest named by quest_id, which must be set before the show because
// OnShow looks the record up to decide which buttons work. Up and down look it up again when
// pressed, so no pointer is kept while the log changes. Abandoning takes two steps: down raises a
// question and closes the menu, and the answer comes back through OnConfirm.
constexpr u16 kAbandonQuestion = 0;
constexpr u16 kConfirmed = 0;
// The saved dialog leaves the open windows under it.
constexpr lumora::u32 kKeepWindows = 1;

}  // namespace

MenuRadialQuestOperations::MenuRadialQuestOperations() = default;

MenuRadialQuestOperations::~MenuRadialQuestOperations() = default;

void MenuRadialQuestOperations::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    DisableButton(BTN_RIGHT);
    SetButtonIcon(BTN_UP, GPI_ICON_QUEST_DIALOG);
    SetButtonIcon(BTN_DOWN, GPI_ICON_QUEST_CANCEL);
    SetButtonIcon(BTN_CENTER, GPI_ICON_QUEST_PROGRESS);
    HideRightSoftKey();
}

void MenuRadialQuestOperations::OnShow() {
    UpdateButtons();
    MenuRadial::OnShow();
    ShowHelpTopic(kHelpTopic);
}

Quest* MenuRadialQuestOperations::FindQuest() const {
    LM_ASSERT(g_data->game_play, nullptr);
    Quest* quest = g_data->game_play->quests_manager.FindQuest(quest_id);
    LM_ASSERT(quest, nullptr);
    return quest;
}

void MenuRadialQuestOperations::UpdateButtons() {
    const Quest* quest = FindQuest();
    // Without a record the method leaves here, so up and down keep the state they had.
    if (!quest)
        return;
    const bool has_dialog = quest->has_saved_dialog != 0;
    Button(BTN_UP)->SetEnabled(has_dialog);
    Button(BTN_DOWN)->SetEnabled(has_dialog);
}

void MenuRadialQuestOperations::OnUpButton() {
    const Quest* quest = FindQuest();
    if (!quest)
        return;
    // Up is disabled without a saved dialog; this covers one that went away after the last
    // UpdateButtons.
    LM_ASSERT(quest->has_saved_dialog);
    g_data->game_gui->ShowQuestDialog(quest->saved_dialog, kKeepWindows);
    Close();
}

void MenuRadialQuestOperations::OnDownButton() {
    const Quest* quest = FindQuest();
    if (!quest)
        return;
    lumora::WString text(u" \"");
    text += quest->title;
    text += u"\"?";
    g_data->game_gui->ShowConfirm(this, kAbandonQuestionString, text);
    Close();
}

void MenuRadialQuestOperations::OnCenterButton() {
    LM_ASSERT(g_data->game_gui);
    // Only the id is passed, so the centre needs no record here and works without a saved dialog.
    g_data->game_gui->ShowQuestProgress(quest_id.c_str());
    Close();
}

void MenuRadialQuestOperations::OnConfirm(u16 question_id, u16 answer) {
    if (question_id != kAbandonQuestion || answer != kConfirmed)
        return;
    GamePlay* game_play = g_data->game_play;
    // The question outlives the menu: the quest may have left the log before the answer.
    if (game_play && game_play->quests_manager.FindQuest(quest_id))
        SendAbandonQuest(game_play->net_client, quest_id);
    Close();
}

void MenuRadialQuestOperations::CloseIfShowing(const lumora::String& name) {
    // Nothing here clears quest_id on closing, so a match alone does not mean the menu is on
    // screen.
    if (Visible() && quest_id == name)
        Close();
}
