// MenuQuestProgress: the progress window of one quest.
#include "sources/GameGui/MenuQuestProgress.h"

#include "engine/system/assert.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

MenuQuestProgress::MenuQuestProgress() = default;

MenuQuestProgress::~MenuQuestProgress() = default;

void MenuQuestProgress::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_BCK_QUEST_DIALOG_REQ));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_MNU_QUEST_DIALOG));
}

void MenuQuestProgress::CreateContent() {
    window_frame.AddChild(&fr_fake_window_frame);
    SetRightSoftKeyVisible(0);
}

void MenuQuestProgress::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_MNU_QUEST_DIALOG));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
}

void MenuQuestProgress::SetQuestId(const char* new_quest_id) {
    if (!new_quest_id || !*new_quest_id) {
        lumora::ReportAssertFailure("!quest_id.empty()", __FILE__, __LINE__);
        return;
    }
    quest_id = new_quest_id;
}

void MenuQuestProgress::Refresh(bool refill) {
    if (!Visible())
        return;
    GamePlay* play = g_data ? g_data->game_play : nullptr;
    quest = play && !quest_id.empty() ? play->quests_manager.FindQuest(quest_id) : nullptr;
    if (refill)
        FillContent();
    if (!quest)
        Close();
}

void MenuQuestProgress::OnHide() {
    MenuBase::OnHide();
    quest_id.clear();
    quest = nullptr;
}
