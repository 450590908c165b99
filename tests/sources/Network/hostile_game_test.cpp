// A hostile game server: after the stock login and an empty hero list, the test server sends each
// out-of-range value of the game packets the client handles (sizes one byte short and long, types without
// a handler and past the table, a length byte below the header, a packet cut by the close, a seventh hero,
// unknown classes and factions, names without a terminator or with control characters, a message severity
// and code past their tables, an unknown command), then closes. Each ends in its failure and nothing worse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "tests/sources/Network/master_packet_bytes.h"
#include "tests/sources/game_road_fixture.h"

namespace game_test {
namespace {

using master_test::Raw;
using master_test::Record;

// An account hero of a known class and faction unless given.
std::string Hero(uint16_t id, const std::string& name, uint8_t class_id = 1, uint8_t faction = 2) {
    return Record(34, 6).U16(2, id).Bytes(6, name).U8(16, class_id).U8(17, faction);
}
const std::string kHeroesEnd = Record(4, 5).U16(2, 0);

struct HostileCase {
    const char* name;
    std::string stream;     // sent after the hero list's end; then the server closes
    const char* assertion;  // the assertion that ends the program; nullptr: none
    int box_string;         // the message box shown; -1: none expected
    const char* logged;     // a line the log must hold; nullptr: none checked
    std::string later;      // sent once the client has had steps to take the stream
};

std::string SevenHeroes() {
    std::string heroes;
    for (uint16_t i = 1; i <= 7; ++i)
        heroes += Hero(i, "Hero");
    return heroes + kHeroesEnd;
}

const HostileCase kCases[] = {
    {"server_info_short", Record(5, 0), "packet_in->size == sizeof(SVP_SERVER_INFO)", -1, nullptr, {}},
    {"login_data_long", Record(253, 1), "packet_in->size == sizeof(SVP_LOGIN_DATA)", -1, nullptr, {}},
    {"ping_short", Record(7, 2), "packet_in->size == sizeof(SVP_PING)", -1, nullptr, {}},
    {"pong_long", Record(9, 3), "packet_in->size == sizeof(SVP_PONG)", -1, nullptr, {}},
    {"message_short", Record(5, 4), "packet_in->size == sizeof(SVP_MESSAGE)", -1, nullptr, {}},
    {"command_long", Record(5, 5), "packet_in->size == sizeof(SVP_COMMAND)", -1, nullptr, {}},
    {"account_hero_short", Record(33, 6), "packet_in->size == sizeof(SVP_ACCOUNT_HERO)", -1, nullptr, {}},
    {"account_hero_long", Record(35, 6), "packet_in->size == sizeof(SVP_ACCOUNT_HERO)", -1, nullptr, {}},
    {"type_without_a_handler_before_a_hero",
     Record(2, 34),
     nullptr,
     -1,
     "ERROR: No handler registered for packet: 34",
     {}},
    {"type_without_a_handler_in_the_hero_choice", Hero(5, "Ann") + kHeroesEnd, "UpdateServerPackets()", -1,
     "ERROR: No handler registered for packet: 41", Record(2, 41)},
    {"type_past_the_table", Record(2, 72), "packet.type < PT_SERVER_COUNT", -1, nullptr, {}},
    {"type_255", Record(2, 255), "packet.type < PT_SERVER_COUNT", -1, nullptr, {}},
    {"unknown_command", Record(4, 5).U16(2, 10), "false", -1, nullptr, {}},
    {"message_severity_past_the_table",
     Record(6, 4).U16(2, 3).U16(4, 1),
     "severity < MessageSeverity::Count",
     -1,
     nullptr,
     {}},
    {"a_seventh_hero",
     SevenHeroes(),
     "is_in_range<size_type>(0, account_heroes_list->size(), HEROES_PER_ACCOUNT)",
     -1,
     nullptr,
     {}},
    {"a_hero_of_an_unknown_class", Hero(5, "Odd", 200) + kHeroesEnd, "class_data", -1, nullptr, {}},
    {"a_hero_of_faction_0",
     Hero(5, "Odd", 1, 0) + kHeroesEnd,
     "CharacterFactions::IsValid(player->Faction())",
     -1,
     nullptr,
     {}},
    {"a_hero_of_faction_5",
     Hero(5, "Odd", 1, 5) + kHeroesEnd,
     "CharacterFactions::IsValid(player->Faction())",
     -1,
     nullptr,
     {}},
    {"length_byte_below_the_header", Raw({1, 6}), nullptr, 42, nullptr, {}},
    {"packet_cut_by_the_close", std::string(Hero(5, "Cut")).substr(0, 20), nullptr, 42, nullptr, {}},
    {"name_without_a_terminator", Hero(5, "TenLetters") + kHeroesEnd, nullptr, 42, nullptr, {}},
    {"name_with_control_characters", Hero(5, "a\x01\x07\n\r\tb\x7f") + kHeroesEnd, nullptr, 42, nullptr, {}},
    {"message_code_past_the_table", Record(6, 4).U16(2, 2).U16(4, 0xFFFF), nullptr, 52, nullptr, {}},
};

class HostileGame : public GameRoadTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileGame, EndsInItsFailureAndNothingWorse) {
    const HostileCase& c = GetParam();
    StartGame(
        "option strict off\n"
        "expect game CLP_LOGIN_ANSWER\n"
        "send-raw game " +
        master_test::Hex(c.stream) + "\n" +
        (c.later.empty() ? "" : "wait 100ms\nsend-raw game " + master_test::Hex(c.later) + "\n") +
        "close game\n");
    ASSERT_TRUE(RunUntilTheGameEnds()) << server_.Transcript();

    EXPECT_EQ(system_.IsQuitRequested(), c.assertion != nullptr);
    if (c.assertion) {
        EXPECT_TRUE(Asserted(c.assertion)) << c.assertion;
    }
    if (c.logged) {
        const std::vector<std::string> lines = Logged();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << c.logged;
    }
    if (c.box_string >= 0) {
        EXPECT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->string_id, c.box_string);
    }
    // Once the session is gone, the hero choice keeps no pointer into it.
    if (!data_.game_play) {
        EXPECT_EQ(gui_->menu_hero_choose->account_heroes_list, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileGame, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
