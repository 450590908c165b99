// The quest log from the server's packets: a quest's stage texts, marker and counters read from its file,
// the counters of later packets, the end of a quest before and on the active one, stored and live quest
// dialogs with their sizes, a reload in the other language and records that keep their address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Language.h"
#include "tests/sources/social_fixture.h"
#include "tools/gamedata/quest_texts.h"
#include "tools/gamedata/sectioned_text_writer.h"

namespace game_test {
namespace {

using lumora::u32;

// SVP_UPDATE_QUESTS_PROGRESS with the values 4..7 and the totals 10..13.
Record Progress(const std::string& name, uint8_t stage, uint16_t first_value = 4) {
    Record record(30, 36);
    record.Bytes(2, name).U8(28, stage);
    for (int i = 0; i < 4; ++i)
        record.U16(12 + 2 * i, static_cast<uint16_t>(first_value + i))
            .U16(20 + 2 * i, static_cast<uint16_t>(10 + i));
    return record;
}
// SVP_QUEST_DIALOG_OPEN of that size: dialog 1, the award count given, can accept, each award present
// gold 100 + its index.
Record Dialog(const std::string& name, uint8_t size, uint8_t awards_count) {
    Record record(size, 35);
    record.Bytes(2, name).U8(12, 1).U8(13, awards_count).U8(15, 1);
    for (int i = 0; 16 + 8 * (i + 1) <= size; ++i)
        record.U16(16 + 8 * i, 3).U32(20 + 8 * i, static_cast<uint32_t>(100 + i));
    return record;
}
Record SaveNextDialog() {
    return Record(4, 5).U16(2, 5);
}

// A quest of stage 3 with two counters and the marker "12,7:1", and one whose stage 1 names five.
std::vector<gamedata::NamedFile> TestQuestFiles() {
    using gamedata::SectionedTextWriter;
    std::vector<gamedata::NamedFile> files = gamedata::QuestFiles();
    files.push_back({"quests/third.dmq", SectionedTextWriter()
                                             .Section(u"general")
                                             .Key(u"name_eng", u"Third")
                                             .Key(u"name_rus", u"Третий")
                                             .Section(u"stage3")
                                             .Key(u"name_eng", u"Stage three")
                                             .Key(u"name_rus", u"Этап три")
                                             .Key(u"marker", u"12,7:1")
                                             .Key(u"counter1_eng", u"Bones")
                                             .Key(u"counter1_rus", u"Кости")
                                             .Key(u"counter2_eng", u"Skulls")
                                             .Key(u"counter2_rus", u"Черепа")
                                             .Key(u"counter4_eng", u"Never read")
                                             .Line(u"")
                                             .Write()
                                             .value()});
    SectionedTextWriter five;
    five.Section(u"general").Key(u"name_eng", u"Five").Section(u"stage1");
    for (char16_t j = u'1'; j <= u'5'; ++j)
        five.Key(std::u16string(u"counter") + j + u"_eng", std::u16string(u"C") + j);
    files.push_back({"quests/five.dmq", five.Line(u"").Write().value()});
    return files;
}

std::vector<int> Values(const lumora::Vector<lumora::u16>& values) {
    return std::vector<int>(values.begin(), values.end());
}

class QuestsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        gamedata::PackBuilder pack;
        pack.Add(TestQuestFiles());
        pack.WritePack(Path("quests.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"quests.pak")));
    }
    QuestsManager& log() { return play().quests_manager; }
    Quest* Find(const char* name) { return log().FindQuest(lumora::String(name)); }
    static std::u16string Text(const lumora::WString& text) { return std::u16string(text.c_str()); }
};

TEST_F(QuestsTest, ANewQuestAtStageThreeReadsThatStageAndLaterPacketsOnlyItsCounters) {
    Enter();
    ASSERT_EQ(Deliver(Progress("third", 3)), 1);
    Quest* quest = Find("third");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(Text(quest->title), u"Third");
    EXPECT_EQ(Text(quest->stage_text), u"Stage three");
    EXPECT_EQ(quest->stage, 3);
    EXPECT_EQ(quest->has_marker, 1u);
    EXPECT_EQ(quest->marker.x, 12);
    EXPECT_EQ(quest->marker.y, 7);
    EXPECT_EQ(quest->marker.z, 1);
    ASSERT_EQ(quest->counter_names.size(), 2u);  // counter 3 is missing: 4 is never read
    EXPECT_EQ(Text(quest->counter_names[1]), u"Skulls");
    EXPECT_EQ(Values(quest->counter_values), (std::vector<int>{4, 5}));
    EXPECT_EQ(Values(quest->counter_totals), (std::vector<int>{10, 11}));
    EXPECT_EQ(quest->special, 0u);
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"quest list"}));

    views_.calls.clear();
    views_.progress_name = "third";
    quest->stage_text = u"kept";
    ASSERT_EQ(Deliver(Progress("third", 3, 8)), 1);
    EXPECT_EQ(Text(quest->stage_text), u"kept");
    EXPECT_EQ(Values(quest->counter_values), (std::vector<int>{8, 9}));
    EXPECT_EQ(views_.calls, (std::vector<std::string>{"quest progress"}));
}

TEST_F(QuestsTest, AStageWithoutAMarkerAndAStageNamingFiveCountersKeepsFour) {
    Enter();
    ASSERT_EQ(Deliver(Progress("mail_dg_01", 2) + Progress("five", 1)), 1);
    const Quest* letters = Find("mail_dg_01");  // a name of exactly ten bytes
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(Text(letters->title), u"The lost letters");
    EXPECT_EQ(letters->special, 1u);
    EXPECT_EQ(letters->has_marker, 0u);
    EXPECT_TRUE(letters->counter_names.empty());
    const Quest* five = Find("five");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->counter_names.size(), 4u);
    EXPECT_EQ(Values(five->counter_values), (std::vector<int>{4, 5, 6, 7}));
}

struct EndCase {
    const char* name;
    const char* ended;
    uint8_t stage;
    lumora::i32 active_after;
    bool mark_cleared;
};

class QuestEnd : public QuestsTest, public testing::WithParamInterface<EndCase> {};

TEST_P(QuestEnd, RemovesTheQuestAndMovesTheActiveIndex) {
    Enter();
    ASSERT_EQ(Deliver(Progress("wolf_hunt", 1) + Progress("third", 3) + Progress("mail_dg_01", 1)), 1);
    log().SetActiveQuest(1);
    views_.calls.clear();
    ASSERT_EQ(Deliver(Progress(GetParam().ended, GetParam().stage)), 1);
    EXPECT_EQ(Find(GetParam().ended), nullptr);
    EXPECT_EQ(log().quests.size(), 2u);
    EXPECT_EQ(log().active_quest_index, GetParam().active_after);
    EXPECT_EQ(views_.Called("clear quest mark"), GetParam().mark_cleared);
    EXPECT_TRUE(views_.Called(std::string("close quest ") + GetParam().ended));
    EXPECT_TRUE(views_.Called("quest list"));
    EXPECT_TRUE(views_.Called("quest progress"));
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestEnd,
                         testing::Values(EndCase{"completed_active", "third", 254, -1, true},
                                         EndCase{"abandoned_active", "third", 255, -1, true},
                                         EndCase{"completed_before", "wolf_hunt", 254, 0, false},
                                         EndCase{"abandoned_after", "mail_dg_01", 255, 1, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(QuestsTest, AnArmedDialogIsStoredInItsQuestAndTheNextOneOpens) {
    Enter();
    ASSERT_EQ(Deliver(Progress("wolf_hunt", 1)), 1);
    ASSERT_EQ(Deliver(SaveNextDialog() + Dialog("wolf_hunt", 96, 2)), 1);
    const Quest* quest = Find("wolf_hunt");
    EXPECT_EQ(quest->has_saved_dialog, 1u);
    EXPECT_EQ(quest->saved_dialog[13], 2);
    EXPECT_EQ(quest->saved_dialog[28], 101);  // the second award's gold
    EXPECT_FALSE(log().IsSavingNextQuestDialog());
    EXPECT_FALSE(views_.Called("dialog"));

    ASSERT_EQ(Deliver(Dialog("wolf_hunt", 96, 1)), 1);
    EXPECT_TRUE(views_.Called("dialog"));
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct DialogCase {
    const char* name;
    uint8_t size;
    uint8_t awards_count;
    uint8_t count_kept;
};

class QuestDialogSize : public QuestsTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(QuestDialogSize, ReadsWhatThePacketHoldsAsZeroPaddedRecord) {
    Enter();
    // A long dialog first: its bytes must not show through a shorter one.
    ASSERT_EQ(Deliver(Dialog("wolf_hunt", 96, 10)), 1);
    views_.dialog.clear();
    ASSERT_EQ(Deliver(Dialog("wolf_hunt", GetParam().size, GetParam().awards_count)), 1);
    ASSERT_EQ(views_.dialog.size(), 96u);
    EXPECT_EQ(views_.dialog[13], GetParam().count_kept);
    for (size_t i = GetParam().size; i < 96; ++i)
        ASSERT_EQ(views_.dialog[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestDialogSize,
                         testing::Values(DialogCase{"head_only", 16, 3, 0},
                                         DialogCase{"two_awards", 32, 5, 2}, DialogCase{"odd_tail", 37, 2, 2},
                                         DialogCase{"whole", 96, 12, 10}, DialogCase{"longer", 120, 4, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(QuestsTest, ADialogShorterThanItsHeadIsRefused) {
    Enter();
    ASSERT_EQ(Deliver(Record(15, 35).Bytes(2, "wolf_hunt").U8(12, 1)), 1);
    EXPECT_FALSE(views_.Called("dialog"));
    EXPECT_TRUE(LoggedLine("ERROR: Packet 35 refused: dialog record too short"));
}

TEST_F(QuestsTest, TheTextsFollowALanguageChange) {
    Enter();
    ASSERT_EQ(Deliver(Progress("wolf_hunt", 1)), 1);
    Quest* quest = Find("wolf_hunt");
    EXPECT_EQ(Text(quest->stage_text), u"Hunt down a wolf by the village, Aldric.");
    quest->counter_values[0] = 3;
    language_.SetLanguage(1);
    log().LoadQuestTexts();
    EXPECT_EQ(Text(quest->title), u"Охота на волков");
    EXPECT_EQ(Text(quest->stage_text), u"Выследи волка у деревни, Aldric.");
    ASSERT_EQ(quest->counter_names.size(), 1u);
    EXPECT_EQ(Text(quest->counter_names[0]), u"Волки");
    EXPECT_EQ(quest->counter_values[0], 3);
    EXPECT_EQ(quest->stage, 1);
}

TEST_F(QuestsTest, ARecordKeepsItsAddressWhileTheLogGrows) {
    Enter();
    ASSERT_EQ(Deliver(Progress("wolf_hunt", 1)), 1);
    const Quest* quest = Find("wolf_hunt");
    std::string packets;
    for (int i = 0; i < 40; ++i)
        packets += Progress('q' + std::to_string(i), 0);  // stage 0: a record without texts
    ASSERT_EQ(Deliver(packets), 1);
    EXPECT_EQ(log().quests.size(), 41u);
    EXPECT_EQ(Find("wolf_hunt"), quest);
    EXPECT_EQ(log().quests[0], quest);
    EXPECT_STREQ(quest->name.c_str(), "wolf_hunt");
}

TEST_F(QuestsTest, StageZeroOfAKnownQuestAndASecondArmingAreAssertions) {
    Enter();
    ASSERT_EQ(Deliver(Progress("wolf_hunt", 1)), 1);
    EXPECT_EQ(Deliver(Progress("wolf_hunt", 0)), 1);
    EXPECT_TRUE(Asserted("false"));
    EXPECT_EQ(Deliver(SaveNextDialog() + SaveNextDialog()), 0);
    EXPECT_TRUE(Asserted("save_next_quest_dialog == false"));
}

}  // namespace
}  // namespace game_test
