// The quest radial menu over the quest log the server fills: the buttons of a quest with and without a
// saved dialog, the saved dialog over the open windows, the progress, the abandon question and its answer
// (bytes written out by hand), and the menu closing with its quest.
#include <gtest/gtest.h>

#include <string>

#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "tests/sources/GameGui/quest_windows_fixture.h"

namespace game_test {
namespace {

using lumora::i16;

// SVP_COMMAND code that stores the next quest dialog in its quest.
constexpr uint16_t kSaveNextDialog = 5;

class QuestRadialTest : public QuestWindowsTest {
protected:
    // "wolf_hunt" in the log, with its finished task's dialog stored when saved is set; "saga" without.
    void EnterWithQuests() {
        EnterWithWindows();
        ASSERT_EQ(Deliver(ProgressRecord("wolf_hunt", 1) + ProgressRecord("saga", 1)), 1);
        ASSERT_EQ(Deliver(CommandRecord(kSaveNextDialog) + DialogRecord("wolf_hunt", 2, {})), 1);
        ASSERT_NE(play().quests_manager.FindQuest("wolf_hunt")->has_saved_dialog, 0u);
        gui_->root_form->ShowForm(gui_->menu_quests_list);
    }
    void ShowRadial(const char* quest) {
        gui_->ShowQuestOperations(quest);
        ASSERT_TRUE(radial().Visible());
    }
    bool Enabled(i16 id) { return (radial().Button(id)->flags & WidgetFlags::Disabled) == 0; }
    // The abandon question asked and confirmed with the right soft key.
    void AbandonConfirmed() {
        PressKey(lumora::Down);
        ASSERT_TRUE(gui_->menu_confirm->Visible());
        WaitInputLock();
        PressKey(lumora::RightSoft);
        ASSERT_FALSE(gui_->menu_confirm->Visible());
    }
    MenuRadialQuestOperations& radial() { return *gui_->menu_radial_quest_operations; }
};

TEST_F(QuestRadialTest, AQuestWithoutSavedDialogOffersOnlyItsProgress) {
    EnterWithQuests();
    ShowRadial("saga");
    EXPECT_FALSE(Enabled(BTN_LEFT));
    EXPECT_FALSE(Enabled(BTN_RIGHT));
    EXPECT_FALSE(Enabled(BTN_UP));
    EXPECT_FALSE(Enabled(BTN_DOWN));
    EXPECT_TRUE(Enabled(BTN_CENTER));
    EXPECT_FALSE(radial().right_soft_key.Visible());
    PressKey(lumora::Up);
    EXPECT_TRUE(radial().Visible());
    PressKey(lumora::Fire);
    EXPECT_FALSE(radial().Visible());
    ASSERT_TRUE(gui_->menu_quest_progress->Visible());
    EXPECT_EQ(std::string(gui_->menu_quest_progress->quest_id.c_str()), "saga");
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestRadialTest, TheSavedDialogShowsOverTheOpenWindowsAndKeepsThem) {
    EnterWithQuests();
    ShowRadial("wolf_hunt");
    EXPECT_TRUE(Enabled(BTN_UP));
    EXPECT_TRUE(Enabled(BTN_DOWN));
    PressKey(lumora::Up);
    EXPECT_FALSE(radial().Visible());
    ASSERT_TRUE(gui_->menu_quest_dialog->Visible());
    EXPECT_EQ(gui_->menu_quest_dialog->is_saved_dialog, 1u);
    EXPECT_TRUE(gui_->menu_quests_list->Visible());
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestRadialTest, TheConfirmedAbandonQuestionSendsTheQuestsName) {
    EnterWithQuests();
    ShowRadial("wolf_hunt");
    PressKey(lumora::Down);
    MenuConfirm& confirm = *gui_->menu_confirm;
    ASSERT_TRUE(confirm.Visible());
    EXPECT_FALSE(radial().Visible());
    EXPECT_EQ(confirm.string_id, 55);
    EXPECT_EQ(confirm.decision_acceptor, &radial());
    const std::u16string extra = u" \"" + Text(play().quests_manager.FindQuest("wolf_hunt")->title) + u"\"?";
    EXPECT_EQ(Text(confirm.extra_text), extra);
    EXPECT_EQ(Text(confirm.text_box.text), GuiText(55) + extra);
    // Cancelling sends nothing.
    WaitInputLock();
    PressKey(lumora::LeftSoft);
    EXPECT_TRUE(NothingSent());

    ShowRadial("wolf_hunt");
    AbandonConfirmed();
    // CLP_ABANDON_QUEST: size 12, type 24, the name in 10 bytes.
    EXPECT_EQ(Sent(12), std::string("\x0c\x18wolf_hunt\x00", 12));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestRadialTest, AnAbandonAnsweredAfterTheQuestLeftSendsNothing) {
    EnterWithQuests();
    ShowRadial("wolf_hunt");
    PressKey(lumora::Down);
    ASSERT_TRUE(gui_->menu_confirm->Visible());
    // The server completes the quest while the question waits.
    ASSERT_EQ(Deliver(ProgressRecord("wolf_hunt", 254)), 1);
    ASSERT_TRUE(gui_->menu_confirm->Visible());
    WaitInputLock();
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestRadialTest, TheRadialClosesWithItsOwnQuestOnly) {
    EnterWithQuests();
    ShowRadial("wolf_hunt");
    ASSERT_EQ(Deliver(ProgressRecord("saga", 2)), 1);
    EXPECT_TRUE(radial().Visible());
    ASSERT_EQ(Deliver(ProgressRecord("wolf_hunt", 255)), 1);
    EXPECT_FALSE(radial().Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
