// The quest dialog: the texts of the quest file, the award rows and the gold and reputation row, the
// scroll keys, the answers (bytes written out by hand), the saved dialog and the bounds of the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/SkillSlot.h"
#include "tests/sources/GameGui/quest_windows_fixture.h"
#include "tools/gamedata/game_tables.h"

namespace game_test {
namespace {

using lumora::i32;

constexpr int16_t kPotion = 80;  // stacks by 20
constexpr int16_t kStrike = static_cast<int16_t>(gamedata::kDemoStrikeSkill);
// Eight bytes on the wire: the size 8, the type 0x16 (22), two zero bytes and a four-byte answer,
// 1 with its low byte first. The explicit length 8 is needed because a string built from the bare
// literal would end at its first zero byte.
const std::string kAccept = std::string("\x08\x16\x00\x00\x01\x00\x00\x00", 8);
// Differs from the accepting answer only in the byte at offset 4, which is 0 here.
const std::string kDecline = std::string("\x08\x16\x00\x00\x00\x00\x00\x00", 8);

// Brings server dialogs up the way the session does, through a delivered record, and leaves them
// ready for key presses.
class QuestDialogTest : public QuestWindowsTest {
protected:
    MenuQuestDialog& dialog() { return *gui_->menu_quest_dialog; }
    // The server's dialog arrives and the input lock passes.
    void Open(const std::string& record) {
        // A failed assertion in this helper returns from the helper only; the calling test goes on
        // with its next line.
        ASSERT_EQ(Deliver(record), 1);
        ASSERT_TRUE(dialog().Visible());
        WaitInputLock();
    }
};

// An award is written as kind, id and amount. Kinds 1 (item) and 2 (skill) get a row each and are
// counted in rows; kinds 3 (gold) and 4 (reputation) share one further row that is not counted.
// The reputation fields are compared only when reputation_shown is set, so the other cases leave
// them at 0 and empty.
struct DialogCase {
    const char* name;
    std::vector<TestAward> awards;
    size_t rows;
    bool gold_shown;
    bool reputation_shown;
    lumora::i16 reputation_icon_x;
    std::u16string reputation_text;
};

class QuestDialogRows : public QuestDialogTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(QuestDialogRows, BuildsTheRowsOfTheAwards) {
    EnterWithWindows();
    Open(DialogRecord("wolf_hunt", 2, GetParam().awards));
    MenuQuestDialog& d = dialog();
    EXPECT_EQ(Text(d.lb_title.text), u"Wolf hunt");
    EXPECT_EQ(Text(d.tb_text.text), u"That one will trouble nobody now. Come back for your gold.");
    ASSERT_EQ(d.awards.size(), GetParam().rows);
    GoldReputationAwardBclock& row = d.gold_reputation;
    // The shared row is a member of the dialog and exists whatever the awards are, so its parent,
    // not its existence, tells whether this dialog uses it.
    const bool attached = row.Parent() == &d.content;
    EXPECT_EQ(attached, GetParam().gold_shown || GetParam().reputation_shown);
    if (attached) {
        EXPECT_EQ(row.fr_icon_gold.Visible(), GetParam().gold_shown);
        EXPECT_EQ(row.fr_icon_reputation.Visible(), GetParam().reputation_shown);
        if (GetParam().gold_shown) {
            EXPECT_EQ(row.fr_icon_gold.x, 4);
        }
        if (GetParam().reputation_shown) {
            EXPECT_EQ(row.fr_icon_reputation.x, GetParam().reputation_icon_x);
            EXPECT_EQ(Text(row.lb_reputation.text), GetParam().reputation_text);
        }
        // The shared row comes last, under the text and the item and skill rows of 36 each: with a
        // potion and a skill it starts 72 below the text block.
        EXPECT_EQ(row.y, d.text_block.height + 36 * static_cast<i32>(GetParam().rows));
    }
    // A short text fits: nothing scrolls.
    EXPECT_EQ(d.scroll_range, 0);
    EXPECT_EQ(d.slider.max_value, 0);
    EXPECT_EQ(d.content.y, 0);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The loss of 15 travels as the unsigned 4294967281 and is shown as "15", without its sign.
// Reputation alone takes the left place at 4; behind gold its icon moves to 4 + 16 + 60 + 4 = 84.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestDialogRows,
    testing::Values(
        DialogCase{"no_awards", {}, 0, false, false, 0, u""},
        DialogCase{"gold_only", {{3, 0, 50}}, 0, true, false, 0, u""},
        DialogCase{"reputation_only", {{4, 0, 7}}, 0, false, true, 4, u"7"},
        DialogCase{"reputation_loss", {{4, 0, static_cast<uint32_t>(-15)}}, 0, false, true, 4, u"15"},
        DialogCase{"gold_item_skill", {{3, 0, 50}, {1, kPotion, 3}, {2, kStrike, 2}}, 2, true, false, 0, u""},
        DialogCase{"gold_then_reputation", {{3, 0, 50}, {4, 0, 7}}, 0, true, true, 4 + 16 + 60 + 4, u"7"}),
    [](const auto& info) { return info.param.name; });

// Both amounts are 15 apart from the sign, which the text leaves out, so the tint is what tells a
// loss from a gain.
TEST_F(QuestDialogTest, TheReputationIsTintedByItsSign) {
    EnterWithWindows();
    Open(DialogRecord("wolf_hunt", 2, {{4, 0, static_cast<uint32_t>(-15)}}));
    EXPECT_EQ(dialog().gold_reputation.lb_reputation.tint, (lumora::ColorShift{0, -127, -127}));
    dialog().Close();
    Open(DialogRecord("wolf_hunt", 2, {{4, 0, 15}}));
    EXPECT_EQ(dialog().gold_reputation.lb_reputation.tint, (lumora::ColorShift{-255, 0, 0}));
}

// Both dialogs are at stage 1 and without awards, so the tint can differ only through the quest
// itself.
TEST_F(QuestDialogTest, TheTitleTintFollowsTheQuestKind) {
    EnterWithWindows();
    Open(DialogRecord("mail_dg_01", 1, {}));
    EXPECT_EQ(Text(dialog().lb_title.text), u"The lost letters");
    EXPECT_EQ(dialog().lb_title.tint, (lumora::ColorShift{-131, -72, 0}));
    dialog().Close();
    Open(DialogRecord("wolf_hunt", 1, {}));
    EXPECT_EQ(dialog().lb_title.tint, (lumora::ColorShift{0, 0, -255}));
}

TEST_F(QuestDialogTest, AwardSlotsHaveTheirRecordIndexAndShowTheirInformation) {
    EnterWithWindows();
    Open(DialogRecord("wolf_hunt", 2, {{3, 0, 50}, {1, kPotion, 3}, {2, kStrike, 2}}));
    ASSERT_EQ(dialog().awards.size(), 2u);
    // The id is 5 plus the award's index in the record. The gold at index 0 has no slot but still
    // counts, so the potion at index 1 gets 6 and the skill at index 2 gets 7.
    EXPECT_EQ(dialog().awards[0]->slot->id, 6);
    EXPECT_EQ(dialog().awards[1]->slot->id, 7);
    EXPECT_EQ(
        Text(dialog().awards[1]->tb_name.text),
        Text(language_.GetIngameString(static_cast<i32>(skills_.Find(gamedata::kDemoStrikeSkill)->name_id))));

    dialog().awards[0]->slot->Click();
    ASSERT_EQ(gui().item_infos.size(), 1u);
    EXPECT_EQ(gui().item_infos[0].item, items_.GetItem(kPotion));
    EXPECT_EQ(gui().item_infos[0].count, 3);
    EXPECT_EQ(gui().item_infos[0].durability, 100);

    dialog().awards[1]->slot->Click();
    EXPECT_TRUE(gui_->menu_skill_info->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
    // A server dialog closes the information windows it opened.
    dialog().Close();
    EXPECT_FALSE(gui_->menu_skill_info->Visible());
}

TEST_F(QuestDialogTest, AcceptAndDeclineAnswerTheServer) {
    EnterWithWindows();
    Open(DialogRecord("wolf_hunt", 1, {}));
    EXPECT_TRUE(dialog().right_soft_key.Visible());
    PressKey(lumora::RightSoft);
    EXPECT_EQ(Sent(8), kAccept);
    EXPECT_FALSE(dialog().Visible());

    // With acceptance refused by the record the right soft key is hidden, but the left one must
    // still send the declining answer.
    Open(DialogRecord("wolf_hunt", 1, {}, /*can_accept=*/0));
    EXPECT_FALSE(dialog().right_soft_key.Visible());
    PressKey(lumora::LeftSoft);
    EXPECT_EQ(Sent(8), kDecline);
    EXPECT_FALSE(dialog().Visible());
}

TEST_F(QuestDialogTest, WithoutBagRoomAcceptOnlyWarnsAndDeclineStillAnswers) {
    EnterWithWindows();
    // The fourth argument keeps the quest acceptable, so the missing bag room alone holds the
    // answer back.
    Open(DialogRecord("wolf_hunt", 1, {{1, kPotion, 1}}, 1, /*no_bag_room=*/1));
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(NothingSent());
    EXPECT_TRUE(dialog().Visible());
    ASSERT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, 53);
    EXPECT_EQ(gui_->menu_error->severity, 1);
    // Closed by a direct call, so that the next left soft key reaches the dialog and does not just
    // confirm the box.
    gui_->menu_error->Close();
    PressKey(lumora::LeftSoft);
    EXPECT_EQ(Sent(8), kDecline);
}

TEST_F(QuestDialogTest, ASavedDialogIsReadOnlyAndOutlivesTheServersClose) {
    EnterWithWindows();
    const std::string record = DialogRecord("wolf_hunt", 1, {{2, kStrike, 2}});
    // 96 bytes hold a whole record: 16 before the awards and ten awards of 8 bytes.
    lumora::u8 bytes[96];
    memcpy(bytes, record.data(), 96);
    gui_->ShowQuestDialog(bytes, 1);
    WaitInputLock();
    ASSERT_TRUE(dialog().Visible());
    EXPECT_EQ(dialog().window_frame.Picture(), gui_->menu_quest_dialog->GuiPicture(GPI_BCK_QUEST_DIALOG_REQ));
    EXPECT_FALSE(dialog().right_soft_key.Visible());  // even though it can be accepted
    EXPECT_EQ(dialog().client_area.height, 208);

    // Command 1 closes a dialog opened by the server; a saved one has to stay.
    ASSERT_EQ(Deliver(CommandRecord(1)), 1);
    EXPECT_TRUE(dialog().Visible());

    dialog().awards[0]->slot->Click();
    ASSERT_TRUE(gui_->menu_skill_info->Visible());
    dialog().Close();
    // Unlike a server dialog, a saved one leaves the skill window open when it closes, so the test
    // closes that window itself.
    EXPECT_TRUE(gui_->menu_skill_info->Visible());
    gui_->menu_skill_info->Close();

    // Shown again to check the left soft key: on a saved dialog it closes the window without
    // sending the declining answer.
    gui_->ShowQuestDialog(bytes, 1);
    WaitInputLock();
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(dialog().Visible());
    EXPECT_TRUE(NothingSent());

    // A server dialog is closed by the same command.
    Open(record);
    EXPECT_EQ(dialog().client_area.height, 21);
    ASSERT_EQ(Deliver(CommandRecord(1)), 1);
    EXPECT_FALSE(dialog().Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The focus runs from the text block through the award rows and stops at both ends instead of
// wrapping round.
TEST_F(QuestDialogTest, UpAtTheTopAndDownOnTheLastVisibleRowDoNothing) {
    EnterWithWindows();
    Open(DialogRecord("wolf_hunt", 2, {{1, kPotion, 3}, {2, kStrike, 2}}));
    MenuQuestDialog& d = dialog();
    ASSERT_EQ(d.content.FocusedChild(), &d.text_block);
    PressKey(lumora::Up);
    EXPECT_EQ(d.content.FocusedChild(), &d.text_block);
    PressKey(lumora::Down);
    EXPECT_EQ(d.content.FocusedChild(), d.awards[0]);
    PressKey(lumora::Down);
    EXPECT_EQ(d.content.FocusedChild(), d.awards[1]);
    PressKey(lumora::Down);
    EXPECT_EQ(d.content.FocusedChild(), d.awards[1]);
    PressKey(lumora::Up);
    EXPECT_EQ(d.content.FocusedChild(), d.awards[0]);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestDialogTest, ALongTextScrollsThreeLinesPerKeyAndRowsScrollIntoView) {
    EnterWithWindows();
    Open(DialogRecord("saga", 1, {{1, kPotion, 3}}));
    MenuQuestDialog& d = dialog();
    ASSERT_GT(d.scroll_range, 0);
    // The slider runs backwards: it stands at its maximum when the text is at the top and at 0
    // when it is at the bottom, while content.y goes from 0 down to -scroll_range.
    const lumora::u16 max = d.slider.max_value;
    EXPECT_EQ(max, d.scroll_range / d.tb_text.LineHeight());
    EXPECT_EQ(d.slider.value, max);
    EXPECT_EQ(d.content.y, 0);
    PressKey(lumora::Down);  // the text goes on below the view: it scrolls, the focus stays
    EXPECT_EQ(d.slider.value, max - 3);
    EXPECT_EQ(d.content.FocusedChild(), &d.text_block);
    EXPECT_LT(d.content.y, 0);
    PressKey(lumora::Up);
    EXPECT_EQ(d.slider.value, max);
    EXPECT_EQ(d.content.y, 0);
    // The limit of 100 presses ends the loop even if the slider stops moving.
    for (int i = 0; i < 100 && d.slider.value > 0; ++i)
        PressKey(lumora::Down);
    // The slider's maximum is a truncated division by the line height, so this also checks that a
    // remainder smaller than one line is scrolled at the end.
    EXPECT_EQ(d.content.y, -d.scroll_range);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(QuestDialogTest, ReadsAtMostTenAwardsAndTenNameBytes) {
    EnterWithWindows();
    // Twelve gold awards claimed, and a name that fills its ten bytes up to the dialog number.
    Record record = DialogRecord("mail_dg_01", 1, {});
    // Byte 13 holds the number of awards; 255 claims far more than the ten that fit in the record.
    record.U8(13, 255);
    for (int i = 0; i < 10; ++i)
        record.U16(16 + 8 * i, 3).U32(20 + 8 * i, static_cast<uint32_t>(10 + i));
    // A named string keeps the bytes alive while the dialog reads them through the raw pointer.
    const std::string bytes = record;
    // Fed to the dialog directly, without the server's delivery, so the parsed fields can be
    // checked before the window is shown.
    dialog().SetDialogData(reinterpret_cast<const lumora::u8*>(bytes.data()));
    EXPECT_EQ(dialog().AwardsCount(), 10u);
    EXPECT_EQ(std::string(dialog().QuestId().c_str()), "mail_dg_01");
    // A later gold award replaces the earlier one: the amounts run from 10 to 19, and adding them
    // up would give 145.
    EXPECT_EQ(dialog().gold_reputation.gold, 19u);  // the last of the ten
    gui_->root_form->ShowForm(&dialog());
    EXPECT_EQ(Text(dialog().lb_title.text), u"The lost letters");
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
