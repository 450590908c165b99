// HelpManager: the state file as read and written, the topic pages it loads and opens, and when it opens
// none.
#include "sources/HelpManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sources/GameGui/HelpBlock.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuSettings.h"
#include "tests/sources/GameGui/help_menu_fixture.h"

namespace game_test {
namespace {

struct StateCase {
    const char* name;
    std::optional<Bytes> file;  // nothing: no state file
    std::vector<lumora::i32> read;
    Bytes saved;  // what the manager leaves when it goes
};

class HelpStateFile : public GameDataTest, public testing::WithParamInterface<StateCase> {};

TEST_P(HelpStateFile, IsReadWhenBuiltAndRewrittenWhenGone) {
    const StateCase& c = GetParam();
    if (c.file) {
        ASSERT_TRUE(gamedata::WriteFileBytes(Path("dm_help.hst"), *c.file));
    }
    {
        HelpManager help;
        for (lumora::i32 topic = 0; topic < IDH_COUNT; ++topic) {
            const bool read = std::find(c.read.begin(), c.read.end(), topic) != c.read.end();
            EXPECT_EQ(help.IsShown(topic), read) << "topic " << topic;
        }
        EXPECT_FALSE(help.state_file.IsOpen());
    }
    std::ifstream in(Path("dm_help.hst"), std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpStateFile,
    testing::Values(
        StateCase{"Missing", std::nullopt, {}, {0, 0, 0, 0, 1, 0, 0, 0}},
        StateCase{
            "TwoTopics", Bytes{0, 0, 0, 0, 1, 0, 0, 0, 5, 12}, {5, 12}, {0, 0, 0, 0, 1, 0, 0, 0, 5, 12}},
        StateCase{"UnorderedAndRepeated",
                  Bytes{0, 0, 0, 0, 1, 0, 0, 0, 12, 0, 7, 0},
                  {0, 7, 12},
                  {0, 0, 0, 0, 1, 0, 0, 0, 0, 7, 12}},
        StateCase{"IndexesAbove12Skipped",
                  Bytes{0, 0, 0, 0, 1, 0, 0, 0, 13, 200, 3},
                  {3},
                  {0, 0, 0, 0, 1, 0, 0, 0, 3}},
        StateCase{"HeaderOnly", Bytes{0, 0, 0, 0, 1, 0, 0, 0}, {}, {0, 0, 0, 0, 1, 0, 0, 0}},
        StateCase{"Short", Bytes{0, 0, 0, 0, 1}, {}, {0, 0, 0, 0, 1, 0, 0, 0}},
        StateCase{"OtherVersion", Bytes{0, 0, 0, 0, 2, 0, 0, 0, 5}, {}, {0, 0, 0, 0, 1, 0, 0, 0}},
        StateCase{"FirstWordNotZero", Bytes{1, 0, 0, 0, 1, 0, 0, 0, 5}, {}, {0, 0, 0, 0, 1, 0, 0, 0}}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(HelpMenuTest, MarkingAndResettingSaveTheStateFileAtOnce) {
    Start();
    help_->rows.push_back(HelpRow());
    help_->MarkShown(IDH_LOGIN_WND);
    EXPECT_TRUE(help_->rows.empty());
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 12}));
    help_->MarkShown(IDH_GAME_WND);
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 12}));

    help_->ResetTopics();
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(help_->IsShown(IDH_LOGIN_WND));
    EXPECT_FALSE(help_->IsShown(IDH_GAME_WND));

    help_->MarkShown(IDH_COUNT);
    EXPECT_TRUE(Asserted("topic_id < IDH_COUNT"));
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
}

// The settings' reset button clears every read topic, and cancelling the settings does not undo it.
TEST_F(HelpMenuTest, SettingsResetButtonClearsTheReadTopics) {
    WriteState({0, 0, 0, 0, 1, 0, 0, 0, 1, 5, 12});
    Start();
    gui_->menu_main->ShowForm(gui_->menu_settings);
    ASSERT_TRUE(gui_->menu_settings->Visible());
    gui_->menu_settings->OnCommand(MenuSettings::kResetHelpId, GuiCommands::Click);
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
    gui_->menu_settings->OnLeftSoftKey();
    for (lumora::i32 topic = 0; topic < IDH_COUNT; ++topic)
        EXPECT_FALSE(help_->IsShown(topic)) << topic;
}

struct ShowCase {
    const char* name;
    lumora::i32 hints;
    std::optional<Bytes> page;  // the login topic's file; nothing: missing
    lumora::i32 language;
    bool read_before;
    bool clear_short_name;
    std::vector<std::pair<std::u16string, const char*>> rows;  // text and picture name; empty: not shown
    bool shown;
    const char* assertion;  // nullptr: none
};

const Bytes kThreeSections =
    TopicFile({{u"One", u"Один", u"narrow"}, {u"Two", u"Два", u""}, {nullptr, nullptr, u"wide"}});

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpTopicShow : public HelpMenuTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(HelpTopicShow, OpensTheWindowOnlyForADueTopic) {
    const ShowCase& c = GetParam();
    if (c.page)
        OpenPack({{TopicEntry(IDH_LOGIN_WND), *c.page}}, "help.pak");
    if (c.read_before)
        WriteState({0, 0, 0, 0, 1, 0, 0, 0, 12});
    config_.help_hints = c.hints;
    Start();
    language_.SetLanguage(c.language);
    if (c.clear_short_name)
        language_.current_language.short_name.clear();

    help_->ShowTopic(IDH_LOGIN_WND);

    EXPECT_EQ(HelpOnTop(), c.shown);
    std::vector<std::pair<std::u16string, const char*>> rows;
    for (const HelpRow& row : help_->rows)
        rows.emplace_back(U16(row.text), row.picture == narrow_ ? "narrow"
                                         : row.picture == wide_ ? "wide"
                                         : row.picture          ? "other"
                                                                : "");
    if (c.shown) {
        EXPECT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < std::min(rows.size(), c.rows.size()); ++i) {
            EXPECT_EQ(rows[i].first, c.rows[i].first) << i;
            EXPECT_STREQ(rows[i].second, c.rows[i].second) << i;
        }
        EXPECT_EQ(Help()->topic_id, IDH_LOGIN_WND);
        EXPECT_EQ(Help()->help_blocks.size(), c.rows.size());
    } else {
        EXPECT_TRUE(rows.empty());
    }
    if (c.assertion)
        EXPECT_TRUE(Asserted(c.assertion)) << c.assertion;
    else
        for (const std::string& line : Logged())
            EXPECT_NE(line.rfind("ERROR: assert failed", 0), 0u) << line;
    EXPECT_EQ(help_->IsShown(IDH_LOGIN_WND), c.read_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpTopicShow,
    testing::Values(ShowCase{"Due",
                             1,
                             kThreeSections,
                             0,
                             false,
                             false,
                             {{u"One", "narrow"}, {u"Two", ""}, {u"", "wide"}},
                             true,
                             nullptr},
                    ShowCase{"InRussian",
                             1,
                             kThreeSections,
                             1,
                             false,
                             false,
                             {{u"Один", "narrow"}, {u"Два", ""}, {u"", "wide"}},
                             true,
                             nullptr},
                    ShowCase{"HintsOff", 0, kThreeSections, 0, false, false, {}, false, nullptr},
                    ShowCase{"AlreadyRead", 1, kThreeSections, 0, true, false, {}, false, nullptr},
                    ShowCase{"MissingFile", 1, std::nullopt, 0, false, false, {}, false, nullptr},
                    ShowCase{"NoSections", 1, TopicFile({}), 0, false, false, {}, true, nullptr},
                    ShowCase{"UnknownPicture",
                             1,
                             TopicFile({{u"One", u"Один", u"narrow"}, {u"Two", u"Два", u"nosuch"}}),
                             0,
                             false,
                             false,
                             {},
                             false,
                             "it != g_data->game_graphics->help_images.end()"},
                    ShowCase{
                        "EmptyShortName", 1, kThreeSections, 0, false, true, {}, false, "!language.empty()"}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(HelpMenuTest, EachTopicReadsItsOwnFile) {
    Files files;
    for (lumora::i32 topic = 0; topic < IDH_COUNT; ++topic) {
        const std::string stem = HelpManager::TopicStem(topic);
        files[TopicEntry(topic)] = TopicFile({{std::u16string(stem.begin(), stem.end()).c_str(), u"", u""}});
    }
    OpenPack(files, "help.pak");
    Start();
    const char* stems[IDH_COUNT] = {"idh_game_wnd",       "idh_main_menu1_wnd",  "idh_main_menu2_wnd",
                                    "idh_main_menu3_wnd", "idh_hero_choose_wnd", "idh_quest_dlg_wnd",
                                    "idh_quest_list_wnd", "idh_quest_menu_wnd",  "idh_server_choose_wnd",
                                    "idh_skills_wnd",     "idh_hotkey_menu_wnd", "idh_group_menu_wnd",
                                    "idh_login_wnd"};
    for (lumora::i32 topic = 0; topic < IDH_COUNT; ++topic) {
        help_->ShowTopic(topic);
        ASSERT_TRUE(HelpOnTop()) << topic;
        ASSERT_EQ(help_->rows.size(), 1u);
        EXPECT_EQ(U16(help_->rows[0].text),
                  std::u16string(stems[topic], stems[topic] + strlen(stems[topic])));
        WaitInputLock();
        Press(lumora::LeftSoft);
        EXPECT_FALSE(Help()->Visible());
    }
    EXPECT_EQ(State(), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    help_->ShowTopic(IDH_COUNT);
    EXPECT_TRUE(Asserted("topic_id < IDH_COUNT"));
}

// The rows of an open page point into the manager's rows: a second topic leaves them alone.
TEST_F(HelpMenuTest, ASecondTopicWaitsWhileAPageIsOpen) {
    OpenPack({{TopicEntry(IDH_LOGIN_WND), kThreeSections},
              {TopicEntry(IDH_SERVER_CHOOSE_WND), TopicFile({{u"Servers", u"", u""}})}},
             "help.pak");
    Start();
    help_->ShowTopic(IDH_LOGIN_WND);
    help_->ShowTopic(IDH_SERVER_CHOOSE_WND);
    ASSERT_EQ(help_->rows.size(), 3u);
    EXPECT_EQ(U16(help_->rows[0].text), u"One");
    EXPECT_EQ(Help()->topic_id, IDH_LOGIN_WND);
    EXPECT_EQ(Help()->help_blocks[0]->help_item, &help_->rows[0]);
}

}  // namespace
}  // namespace game_test
