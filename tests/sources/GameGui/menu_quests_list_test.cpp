// The quest list and the progress window over the quest log the server fills: rows, the active quest and
// the map's mark, the slider's maximum, the operations key on any row, the focus after a quest leaves, and
// the progress text with its counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/CheckBox.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuQuestProgress.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/QuestBlock.h"
#include "tests/sources/GameGui/quest_windows_fixture.h"

namespace game_test {
namespace {

// Quest records go in through Deliver as server packets would, and the tests then read the
// widgets' public fields directly. Nothing is cached: each accessor follows the pointer in gui_ on
// every call, so a list that was rebuilt by a packet is read in its new state.
class QuestListTest : public QuestWindowsTest {
protected:
    MenuQuestsList& list() { return *gui_->menu_quests_list; }
    MenuQuestProgress& progress() { return *gui_->menu_quest_progress; }
    // The first n numbered quests enter the log.
    void AddQuests(int n) {
        // The records are joined into one string and delivered at once, so the log grows by n
        // quests in a single call.
        std::string packets;
        // Quest numbers start at 1 while rows start at 0: row 23 therefore holds "q24".
        for (int i = 1; i <= n; ++i)
            packets += ProgressRecord(NumberedQuest(i), 1);
        // A failed ASSERT leaves just this helper and not the test that called it, so the test
        // runs on with an incomplete log after reporting the failure.
        ASSERT_EQ(Deliver(packets), 1);
    }
    void ShowList() {
        gui_->root_form->ShowForm(&list());
        ASSERT_TRUE(list().Visible());
    }
    // The index of the focused row, or -1.
    int FocusedRow() {
        // If several rows were focused, the lowest index would be returned, so a comparison with
        // one expected row does not prove that the others lost the focus.
        for (size_t i = 0; i < list().quests_blocks.size(); ++i)
            if (list().quests_blocks[i]->IsFocused())
                return static_cast<int>(i);
        return -1;
    }
    // The index is not checked here, so the caller has to know that the row exists, for example by
    // asserting the size of quests_blocks first.
    CheckBox& Box(size_t i) { return list().quests_blocks[i]->chk_quest; }
};

TEST_F(QuestListTest, AnEmptyLogShowsItsTextAndNoOperationsKey) {
    EnterWithWindows();
    ShowList();
    EXPECT_TRUE(list().quests_blocks.empty());
    EXPECT_TRUE(list().tb_no_quests.Visible());
    EXPECT_EQ(Text(list().tb_no_quests.text), Text(language_.GetGuiString(54)));
    EXPECT_FALSE(list().right_soft_key.Visible());
    // The key is pressed although its button is hidden: hiding the button is not enough, the press
    // itself must not open the operations menu for a row that does not exist.
    PressKey(lumora::RightSoft);
    EXPECT_FALSE(gui_->menu_radial_quest_operations->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestListTest, OneQuestIsActiveAtATimeAndUncheckingClearsTheMapMark) {
    EnterWithWindows();
    // The rows come in the order of the records: "wolf_hunt" is row 0 and "mail_dg_01" row 1, and
    // the indices below rely on it.
    ASSERT_EQ(Deliver(ProgressRecord("wolf_hunt", 1) + ProgressRecord("mail_dg_01", 1)), 1);
    ShowList();
    ASSERT_EQ(list().quests_blocks.size(), 2u);
    EXPECT_FALSE(list().tb_no_quests.Visible());
    EXPECT_EQ(Text(Box(0).caption.text), u"Wolf hunt");
    // The two captions differ in tint. The progress window is expected to give the title of
    // "mail_dg_01" this same tint, so a change here has to be made there too.
    EXPECT_EQ(Box(1).caption.tint, (lumora::ColorShift{-131, -72, 0}));
    EXPECT_EQ(Box(0).caption.tint, (lumora::ColorShift{0, 0, -255}));

    Box(0).Toggle();
    EXPECT_EQ(play().quests_manager.active_quest_index, 0);
    // Box 0 is left checked on purpose. The manager holds a single index, so checking box 1 must
    // also clear the other box, or the list would show two active quests.
    Box(1).Toggle();
    EXPECT_EQ(play().quests_manager.active_quest_index, 1);
    EXPECT_EQ(Box(0).checked, 0u);

    // The map shows the goal of the active quest; unchecking takes it off.
    list().Close();
    gui_->root_form->ShowForm(gui_->menu_map);
    EXPECT_EQ(gui_->menu_map->scheme_map.quest_pos.x, 11);
    // The list was closed in between, so the check mark has to be restored from the active quest
    // when the list is shown again.
    ShowList();
    EXPECT_EQ(Box(1).checked, 1u);
    // Unchecking the active row leaves no quest active: both the index and the x of the map's mark
    // go to -1, which stands for none.
    Box(1).Toggle();
    EXPECT_EQ(play().quests_manager.active_quest_index, -1);
    EXPECT_EQ(gui_->menu_map->scheme_map.quest_pos.x, -1);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores.
struct RowsCase {
    const char* name;
    int quests;
    lumora::u16 max;
};

class QuestListRows : public QuestListTest, public testing::WithParamInterface<RowsCase> {};

// A row is 35 pixels high. Five rows take 175 pixels and fit into 208, so the slider has nothing
// to scroll. Six rows take 210: the last one ends 2 pixels too low, and that counts as one whole
// step, not as two pixels.
TEST_P(QuestListRows, TheSliderCountsTheRowsBelow208Pixels) {
    EnterWithWindows();
    AddQuests(GetParam().quests);
    ShowList();
    EXPECT_EQ(list().content.height, 35 * GetParam().quests);
    EXPECT_EQ(list().slider.max_value, GetParam().max);
    // Row 1 is read without a check, so every case needs at least two quests.
    EXPECT_EQ(list().quests_blocks[1]->y, 35);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestListRows, testing::Values(RowsCase{"five", 5, 0}, RowsCase{"six", 6, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(QuestListTest, TheOperationsKeyActsOnTheFocusedRowOfALongList) {
    EnterWithWindows();
    AddQuests(25);
    ShowList();
    EXPECT_EQ(FocusedRow(), 0);
    EXPECT_TRUE(list().right_soft_key.Visible());
    // The focus starts on row 0 and one press moves it by one row, so 23 presses reach row 23, far
    // beyond the part visible at first.
    for (int i = 0; i < 23; ++i)
        PressKey(lumora::Down);
    ASSERT_EQ(FocusedRow(), 23);
    EXPECT_EQ(list().focused_slot_index, 23);
    // The pointer holds only as long as the list is not built again; no packet is delivered before
    // its last use.
    const QuestBlock* row = list().quests_blocks[23];
    // A row's y counts from the top of the content, and content.y is the scrolled offset of the
    // content in the viewport. Their sum must place the whole row inside the viewport and above
    // the soft key, which covers the bottom edge.
    EXPECT_GE(list().content.y + row->y, 0);
    EXPECT_LE(list().content.y + row->y + row->height, list().viewport.height - list().right_soft_key.height);
    PressKey(lumora::RightSoft);
    ASSERT_TRUE(gui_->menu_radial_quest_operations->Visible());
    // The menu must take the quest of the focused row, index 23, and not of the first visible one.
    EXPECT_EQ(std::string(gui_->menu_radial_quest_operations->quest_id.c_str()), "q24");
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestListTest, AfterItsQuestLeavesTheFocusGoesToTheRowAtTheSameIndexOrTheLast) {
    EnterWithWindows();
    AddQuests(3);
    ShowList();
    PressKey(lumora::Down);
    PressKey(lumora::Down);
    ASSERT_EQ(FocusedRow(), 2);
    // The operations menu is opened for "q3" first, so the quest disappears while a window still
    // refers to it.
    PressKey(lumora::RightSoft);
    ASSERT_TRUE(gui_->menu_radial_quest_operations->Visible());
    // The server ends the quest: the radial menu closes and the list is built again.
    ASSERT_EQ(Deliver(ProgressRecord("q3", 255)), 1);
    EXPECT_FALSE(gui_->menu_radial_quest_operations->Visible());
    ASSERT_EQ(list().quests_blocks.size(), 2u);
    // The focus was at index 2, but two rows remain, so it falls back to the last one, index 1.
    EXPECT_EQ(FocusedRow(), 1);
    EXPECT_TRUE(list().right_soft_key.Visible());

    // This time a row above the focused one leaves. "q2" moves from index 1 to 0, and the focus
    // has to end on it because no other row is left.
    ASSERT_EQ(Deliver(ProgressRecord("q1", 255)), 1);
    EXPECT_EQ(FocusedRow(), 0);
    EXPECT_EQ(Text(Box(0).caption.text), u"q2");
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The values and totals belong together by index: entry i of both makes the line of counter i. The
// text is compared in full, line breaks included.
struct ProgressCase {
    const char* name;
    std::string quest;
    std::vector<uint16_t> values;
    std::vector<uint16_t> totals;
    std::u16string text;
};

class QuestProgressText : public QuestListTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(QuestProgressText, ShowsTheStageAndOneLinePerCounter) {
    EnterWithWindows();
    ASSERT_EQ(Deliver(ProgressRecord(GetParam().quest, 1, GetParam().values, GetParam().totals)), 1);
    gui_->ShowQuestProgress(GetParam().quest.c_str());
    ASSERT_TRUE(progress().Visible());
    // The stage text is followed by a blank line and then a line "name: value/total" for a
    // counter. Without counters the blank line is missing too.
    EXPECT_EQ(Text(progress().tb_text.text), GetParam().text);
    EXPECT_EQ(progress().tb_text.height, progress().tb_text.TextHeight() + 15);
}

// The zero in 0/2 shows that a counter not yet begun still gets its line. The total 65535 is the
// largest 16-bit value and would appear as -1 if it were read as signed.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestProgressText,
    testing::Values(ProgressCase{"two_counters",
                                 "mail_dg_01",
                                 {3, 0},
                                 {10, 2},
                                 u"Gather the letters and their seals.\n\nLetters: 3/10\nSeals: 0/2"},
                    ProgressCase{"no_counters", "q1", {}, {}, u"Go."},
                    ProgressCase{"five_keys",
                                 "saga",
                                 {1, 2, 3, 4},
                                 {5, 6, 7, 65535},
                                 u"Count them all.\n\nKey1: 1/5\nKey2: 2/6\nKey3: 3/7\nKey4: 4/65535"}),
    [](const auto& info) { return info.param.name; });

TEST_F(QuestListTest, TheProgressWindowFollowsItsQuestAndClosesWhenItLeaves) {
    EnterWithWindows();
    ASSERT_EQ(Deliver(ProgressRecord("mail_dg_01", 1, {1, 0}, {10, 2})), 1);
    gui_->ShowQuestProgress("mail_dg_01");
    EXPECT_EQ(Text(progress().lb_title.text), u"The lost letters");
    EXPECT_EQ(progress().lb_title.tint, (lumora::ColorShift{-131, -72, 0}));
    // The stage is the same and just the values change. The open window must take them over
    // without being shown again.
    ASSERT_EQ(Deliver(ProgressRecord("mail_dg_01", 1, {4, 1}, {10, 2})), 1);
    EXPECT_EQ(Text(progress().tb_text.text),
              u"Gather the letters and their seals.\n\nLetters: 4/10\nSeals: 1/2");
    // The next stage brings its own text and no counters, so the old counter lines must be gone.
    ASSERT_EQ(Deliver(ProgressRecord("mail_dg_01", 2)), 1);
    EXPECT_EQ(Text(progress().tb_text.text), u"Bring them home.");
    // With this value the quest leaves the log. The window must also forget its id, or it would go
    // on looking for a quest that is not there.
    ASSERT_EQ(Deliver(ProgressRecord("mail_dg_01", 254)), 1);
    EXPECT_FALSE(progress().Visible());
    EXPECT_TRUE(progress().quest_id.empty());

    // Shown for a quest that is no longer in the log, it closes at the next update and the game screen
    // takes input again.
    gui_->ShowQuestProgress("mail_dg_01");
    gui_->Update();
    EXPECT_FALSE(progress().Visible());
    EXPECT_TRUE(gui_->IsGameScreenActive());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestListTest, TheProgressOfAQuestJustAddedIsShown) {
    EnterWithWindows();
    ASSERT_EQ(Deliver(ProgressRecord("wolf_hunt", 1, {2}, {5})), 1);
    gui_->ShowQuestProgress("wolf_hunt");
    const std::u16string text = Text(progress().tb_text.text);
    // Only the first five characters and the counter at the end are compared; the text between
    // them is left open.
    EXPECT_EQ(text.substr(0, 5), u"Hunt ");
    const std::u16string counter = u"\n\nWolves: 2/5";
    // Without this check a shorter text would make the unsigned subtraction below wrap around, and
    // substr would throw instead of reporting a plain failure.
    ASSERT_GE(text.size(), counter.size());
    EXPECT_EQ(text.substr(text.size() - counter.size()), counter);
}

// OK in the settings after a switch of the language: the shown quest windows take the quest texts of the
// new language.
TEST_F(QuestListTest, TheSettingsOkShowsTheQuestTextsInTheNewLanguage) {
    EnterWithWindows();
    config_.agreement_major = 0;
    config_.agreement_minor = 4;
    config_.agreement_build = 4;
    ASSERT_EQ(Deliver(ProgressRecord("mail_dg_01", 1, {3, 0}, {10, 2})), 1);
    // Both quest windows are filled in the old language before the settings open, so the texts
    // checked at the end can only be right if OK refreshes them.
    gui_->ShowQuestProgress("mail_dg_01");
    ShowList();
    MenuSettings& settings = *gui_->menu_settings;
    settings.SetLayoutVariant(0);
    gui_->root_form->ShowForm(&settings);
    // The language row is built but not placed in the window: its change is made here as the row makes it.
    settings.sel_language.SetValue(1);
    // The selector and the language object get the same index, and the quest windows are not
    // touched until the key is pressed.
    language_.SetLanguage(1);
    PressKey(lumora::RightSoft);
    EXPECT_FALSE(settings.Visible());
    EXPECT_EQ(Text(Box(0).caption.text), u"Потерянные письма");
    EXPECT_EQ(Text(progress().lb_title.text), u"Потерянные письма");
    // The words change but the counters stay at 3/10 and 0/2: the refresh reads the log again and
    // needs no new packet.
    EXPECT_EQ(Text(progress().tb_text.text), u"Собери письма и их печати.\n\nПисьма: 3/10\nПечати: 0/2");
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
