// The game session's login, hero list, message and command handlers against a loopback game server:
// the version check, the login answer, ping, the account's heroes up to the hero choice, the server's
// messages and window commands, and records of a wrong size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroRemove.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ConnectManager.h"
#include "tests/sources/Network/hex.h"
#include "tests/sources/game_play_fixture.h"
#include "tools/gamedata/quest_texts.h"

namespace game_test {
namespace {

using lumora::i32;
using master_test::Record;

// The error box keeps its severity as a plain integer, so the enumerator is converted once here
// for the comparisons below.
constexpr i32 kError = static_cast<i32>(MessageSeverity::Error);

// One version as the server reports it. The accepted flag drives both the expected step result and
// whether the error box must be up.
struct VersionCase {
    const char* name;
    int major, minor, build;
    bool accepted;
};

class GamePlayVersion : public GamePlayTest, public testing::WithParamInterface<VersionCase> {};

// The major number sits at byte 2, the minor at byte 3 and the build as 16 bits at byte 4. A
// refused version ends the step with 0 and shows string 45.
TEST_P(GamePlayVersion, AcceptsOnly044) {
    Connect();
    const i32 result = Deliver(Record(6, 0)
                                   .U8(2, static_cast<uint8_t>(GetParam().major))
                                   .U8(3, static_cast<uint8_t>(GetParam().minor))
                                   .U16(4, static_cast<uint16_t>(GetParam().build)));
    EXPECT_EQ(result, GetParam().accepted ? 1 : 0);
    EXPECT_EQ(gui_->menu_error->Visible(), !GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(gui_->menu_error->string_id, 45);
        EXPECT_EQ(gui_->menu_error->severity, kError);
    }
    // A refused version ends the session with a message but leaves the program running, unlike a
    // failed assertion, which asks for a quit.
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Each refused case differs from 0.4.4 in one field, so a comparison left out of the handler makes
// a case fail. Build 260 is 0x0104, whose low byte is 4: it would pass if the build were read as a
// single byte.
INSTANTIATE_TEST_SUITE_P(Versions, GamePlayVersion,
                         testing::Values(VersionCase{"v0_4_4", 0, 4, 4, true},
                                         VersionCase{"v0_4_5", 0, 4, 5, false},
                                         VersionCase{"v0_5_4", 0, 5, 4, false},
                                         VersionCase{"v1_4_4", 1, 4, 4, false},
                                         VersionCase{"build_260", 0, 4, 260, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected answer is computed here from the same three inputs the session has: the session
// code as the key, the synchro bytes and the challenge. The two sides agree only if the session
// reads both fields at the right offsets and in the right order.
TEST_F(GamePlayTest, AnswersTheChallengeUnderTheSessionCode) {
    Connect();
    const testserver::Synchro synchro = {3, 1, 4, 1, 5, 9, 2, 6};
    std::array<uint8_t, testserver::kChallengeSize> challenge{};
    // The step of 13 is odd, so the bytes do not repeat within 256 positions, and a shifted or
    // reordered read gives another answer. The values run 5, 18, 31 and wrap at index 20, where
    // 265 becomes 9.
    for (size_t i = 0; i < challenge.size(); ++i)
        challenge[i] = static_cast<uint8_t>(i * 13 + 5);
    testserver::Digest key;
    std::copy(code_, code_ + kSessionCodeSize, key.begin());
    const testserver::Answer answer = testserver::ChallengeAnswer(key, synchro, challenge);

    // The eight synchro bytes take offsets 4 to 11 and the challenge follows from 12 up to the
    // record's end at 252.
    EXPECT_EQ(Deliver(Record(252, 1)
                          .U16(2, 0xFFFF)
                          .Bytes(4, std::string(synchro.begin(), synchro.end()))
                          .Bytes(12, std::string(challenge.begin(), challenge.end()))),
              1);
    // The answer goes out as a 12-byte record of type 1: a four-byte header, then eight bytes of
    // answer. Both sides are turned to hex so that a mismatch can be read in the failure message.
    EXPECT_EQ(Hex(Received(12)), Hex(Raw({12, 1, 0, 0}) + std::string(answer.begin(), answer.end())));
}

TEST_F(GamePlayTest, AnswersAPingAndTakesAPong) {
    Connect();
    // Both records arrive in one delivery, so the session has to go on to the second after
    // answering the first. The ping's number returns unchanged in a record of type 3, low byte
    // first: 0xDEADBEEF is EF BE AD DE.
    EXPECT_EQ(Deliver(Record(8, 2).U32(4, 0xDEADBEEF) + Record(8, 3).U32(4, 1234)), 1);
    EXPECT_EQ(Hex(Received(8)), Hex(Raw({8, 3, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE})));
    EXPECT_EQ(play().ping_meter.last_ping, 0u);  // nothing armed the meter
}

// One hero record, written at the offsets of the wire table.
std::string Hero(uint16_t id, const std::string& name, uint16_t first_item) {
    // The name has bytes 6 to 15, so one of ten letters fills it without a terminator. The items
    // are 16-bit values from byte 20: items[6] is at 20 + 6 * 2 = 32, the last two of the 34
    // bytes.
    return Record(34, 6)
        .U16(2, id)
        .U16(4, 0x0002)
        .Bytes(6, name)
        .U8(16, 3)
        .U8(17, 2)
        .U8(18, 1)
        .U8(19, 5)
        .U16(20, first_item)
        .U16(32, 0xBEEF);
}

TEST_F(GamePlayTest, SixHeroesThenTheirEndShowTheHeroChoiceAndEndTheMasterSession) {
    Connect();
    // The master session is still open while the heroes arrive. The handler of command 0 must end
    // it and clear this pointer; the hero records alone must not.
    data_.connect_manager = new ConnectManager;
    std::string heroes;
    const char* names[] = {"Ann", "Bo", "Cyd", "Dee", "Eve", "TenLetters"};
    // The ids fall from 60 to 55 while the first items rise from 100 to 105, so heroes stored in
    // another order, or fields mixed up, cannot match.
    for (uint16_t i = 0; i < 6; ++i)
        heroes += Hero(static_cast<uint16_t>(60 - i), names[i], static_cast<uint16_t>(100 + i));
    EXPECT_EQ(Deliver(heroes), 1);
    // The first records already move the session to the hero choice state; the window itself waits
    // for command 0.
    EXPECT_EQ(play().state, GamePlayState::HeroChoice);
    EXPECT_NE(data_.connect_manager, nullptr);

    EXPECT_EQ(Deliver(Record(4, 5).U16(2, 0)), 1);
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_TRUE(gui_->menu_hero_choose->Visible());
    // The window points at the session's own list and holds no copy, which is why the list must be
    // taken from it before the session is deleted.
    EXPECT_EQ(gui_->menu_hero_choose->account_heroes_list, &play().account_heroes);
    ASSERT_EQ(play().account_heroes.size(), 6u);
    for (lumora::u32 i = 0; i < 6; ++i) {
        const AccountHero& hero = play().account_heroes[i];
        EXPECT_EQ(hero.hero_id, 60 - i);
        // Compared over the known length, because the ten-letter name leaves no room for a
        // terminator in its wire field.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(hero.name), std::string(names[i]).size()),
                  names[i]);
        EXPECT_EQ(hero.items[0], 100 + i);
    }
    const AccountHero& last = play().account_heroes[5];
    EXPECT_EQ(last.hair_color_id, 0x0002);
    EXPECT_EQ(last.class_id, 3);
    EXPECT_EQ(last.faction, 2);
    EXPECT_EQ(last.gender, 1);
    EXPECT_EQ(last.hair_style, 5);
    EXPECT_EQ(last.items[6], 0xBEEF);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The packet does not count; the hero choice refuses a seventh hero.
TEST_F(GamePlayTest, ASeventhHeroFailsTheHeroChoicesAssertion) {
    Connect();
    std::string heroes;
    for (uint16_t i = 0; i < 7; ++i)
        heroes += Hero(i, "Hero", 0);
    // The result is still 1 here, so the failed assertion shows in the quit request and not in the
    // step's result. The seven heroes are stored all the same.
    EXPECT_EQ(Deliver(heroes + Record(4, 5).U16(2, 0)), 1);
    EXPECT_EQ(play().account_heroes.size(), 7u);
    EXPECT_TRUE(system_.IsQuitRequested());
}

// One message code with the string it must show. The severity is sent beside the code and expected
// back unchanged.
struct MessageCase {
    const char* name;
    int code;
    int severity;
    i32 string_id;
    bool closes_connect_window;
};

class GamePlayMessage : public GamePlayTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(GamePlayMessage, ShowsTheCodesStringWithTheServersSeverity) {
    Connect();
    // The connect window is opened first, since a message that closes it could not be told from
    // one that leaves it alone otherwise.
    gui_->root_form->ShowForm(gui_->menu_connect);
    EXPECT_EQ(Deliver(Record(6, 4)
                          .U16(2, static_cast<uint16_t>(GetParam().severity))
                          .U16(4, static_cast<uint16_t>(GetParam().code))),
              1);
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, GetParam().string_id);
    EXPECT_EQ(gui_->menu_error->severity, GetParam().severity);
    EXPECT_EQ(gui_->menu_connect->Visible(), !GetParam().closes_connect_window);
}

// Codes 0 and 4 close the connect window, the others leave it open. Codes 5 and 65535 show string
// 52, the same as code 3, so a code beyond the known ones still gives a message. Those three codes
// come with severities 0, 2 and 0, which shows that the severity does not follow from the string.
INSTANTIATE_TEST_SUITE_P(
    Codes, GamePlayMessage,
    testing::Values(MessageCase{"code_0", 0, 2, 8, true}, MessageCase{"code_1", 1, 0, 9, false},
                    MessageCase{"code_2", 2, 1, 89, false}, MessageCase{"code_3", 3, 0, 52, false},
                    MessageCase{"code_4", 4, 1, 10, true}, MessageCase{"code_5", 5, 2, 52, false},
                    MessageCase{"code_65535", 65535, 0, 52, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayTest, AMessageSeverityBeyondErrorFailsTheBoxsAssertion) {
    Connect();
    // Severity 3 is one past Error. The check comes before the box is shown, so the step ends with
    // 0 and the box stays hidden.
    EXPECT_EQ(Deliver(Record(6, 4).U16(2, 3).U16(4, 1)), 0);
    EXPECT_TRUE(Asserted("severity < MessageSeverity::Count"));
    EXPECT_FALSE(gui_->menu_error->Visible());
}

// The expected window is given as a function because the cases are built before there is a GameGui
// to take a window from.
struct WindowCommandCase {
    const char* name;
    int command;
    MenuBase* (*shown)(const GameGui&);
};

class GamePlayWindowCommand : public GamePlayTest, public testing::WithParamInterface<WindowCommandCase> {};

// The container commands show their window over the game screen alone.
TEST_P(GamePlayWindowCommand, ShowsTheContainerWindowOverTheGame) {
    Connect();
    gui_->ShowGameScreen();
    // An open shop gives the command something to close: the container window must replace it
    // while the game screen below stays.
    gui_->ShowShop(1.0f, 1.0f, 0);
    EXPECT_EQ(Deliver(Record(4, 5).U16(2, static_cast<uint16_t>(GetParam().command))), 1);
    EXPECT_TRUE(GetParam().shown(*gui_)->Visible());
    EXPECT_FALSE(gui_->menu_shop->Visible());
    EXPECT_TRUE(gui_->menu_game->Visible());
}

// Commands 3 and 7 lead to the same window, command 4 to the loot window. The lambdas spell out
// MenuBase* as their return type, since a lambda returning the derived pointer would not convert
// to the function pointer in the case.
INSTANTIATE_TEST_SUITE_P(
    Commands, GamePlayWindowCommand,
    testing::Values(
        WindowCommandCase{"container_crack", 3,
                          [](const GameGui& gui) -> MenuBase* { return gui.menu_container_crack; }},
        WindowCommandCase{"container", 4, [](const GameGui& gui) -> MenuBase* { return gui.menu_loot; }},
        WindowCommandCase{"container_crack_b", 7,
                          [](const GameGui& gui) -> MenuBase* { return gui.menu_container_crack; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayTest, CloseInteractionMenusClosesTheServersWindowsAndKeepsAStoredDialog) {
    Connect();
    gui_->ShowGameScreen();
    gui_->ShowLoot();
    Files quests;
    for (const gamedata::NamedFile& file : gamedata::QuestFiles())
        quests[file.name] = file.bytes;
    OpenPack(quests, "quests.pak");
    // The first two bytes are the record's size and type, as on the wire, so the 96 must agree
    // with the array's length. The bytes not listed are zero.
    const lumora::u8 record[96] = {96, 35, 'w', 'o', 'l', 'f', '_', 'h', 'u', 'n', 't', 0, 1};
    gui_->ShowQuestDialog(record, 1);
    gui_->ShowConfirmText(u"server question", gui_->menu_game, 3);
    // Command 1 must take away the loot window and the question but pass over the quest dialog and
    // the game screen, so the test needs them open together.
    EXPECT_EQ(Deliver(Record(4, 5).U16(2, 1)), 1);
    EXPECT_FALSE(gui_->menu_loot->Visible());
    EXPECT_FALSE(gui_->menu_confirm->Visible());
    EXPECT_TRUE(gui_->menu_quest_dialog->Visible());
    EXPECT_TRUE(gui_->menu_game->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GamePlayTest, ACommandBeyondTheTableFailsTheAssertion) {
    Connect();
    // These commands and the ones used in the other tests cover 0 to 9 without a gap. The command
    // is printed on failure, as the loop would hide which one it was.
    for (int command : {2, 5, 6, 8, 9})
        EXPECT_EQ(Deliver(Record(4, 5).U16(2, static_cast<uint16_t>(command))), 1) << command;
    EXPECT_EQ(Deliver(Record(4, 5).U16(2, 10)), 0);
    EXPECT_TRUE(Asserted("false"));
    const std::vector<std::string> lines = Logged();
    // The text searched for stops at the colon after the file, so whatever the log writes behind
    // it may change freely.
    EXPECT_NE(lines.back().find("file: ..\\..\\..\\sources\\ServerPacketsHandlers:"), std::string::npos)
        << lines.back();
}

// A hero, the command that shows the hero choice, then the server closes: the ended session is deleted
// while the window stays, and the window must not keep the deleted session's hero list.
TEST_F(GamePlayTest, TheHeroChoiceForgetsTheHeroListOfADeletedSession) {
    Connect();
    const std::vector<uint8_t> stream =
        FromHex("2206010001004100000000000000000001010102000000000000000000000000000004050000");
    EXPECT_EQ(Deliver(std::string(stream.begin(), stream.end())), 1);
    MenuHeroChoose* menu = gui_->menu_hero_choose;
    ASSERT_TRUE(menu->Visible());
    // The order matters: the session has to notice the close and return 0 before it is deleted, as
    // in a real lost connection.
    peer_.Close();
    ASSERT_TRUE(StepUntil([&] { return last_result_ == 0; }));
    DestroyGamePlay(&data_);
    EXPECT_EQ(menu->account_heroes_list, nullptr);
    EXPECT_TRUE(menu->hero_blocks[0].IsEmpty());
    // The connection-lost box keeps the keys from the window; a window order away, it is on top again and a
    // slot takes the focus.
    menu->EnableAndFocus();
    menu->hero_blocks[0].SetFocus();
    EXPECT_FALSE(menu->right_soft_key.Visible());  // an empty slot has no hero to remove
    // The key is pressed only if it is shown. Had the slot kept its hero, the press would reach
    // the removal window and the check below would tell.
    if (menu->right_soft_key.Visible())
        menu->OnRightSoftKey();
    EXPECT_FALSE(gui_->menu_hero_remove->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The record's name is the structure name as it appears in the text of the failed assertion, so
// renaming a structure in the handlers means changing it here.
struct SizeCase {
    const char* record;
    int type;
    int size;  // the wrong one sent
};

class GamePlayWrongSize : public GamePlayTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(GamePlayWrongSize, FailsTheSizeAssertionOfTheRecord) {
    Connect();
    EXPECT_EQ(Deliver(Record(static_cast<uint8_t>(GetParam().size), static_cast<uint8_t>(GetParam().type))),
              0);
    // The line is built up to the colon after the file and compared as a prefix, which leaves the
    // rest of the logged line open.
    const std::string line = std::string("ERROR: assert failed `packet_in->size == sizeof(") +
                             GetParam().record + ")`, file: ..\\..\\..\\sources\\ServerPacketsHandlers:";
    const std::vector<std::string> lines = Logged();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind(line, 0) == 0;
    })) << line;
    EXPECT_TRUE(system_.IsQuitRequested());
    // The size is checked before the contents are used, so a hero record of 33 or 255 bytes adds
    // no hero.
    EXPECT_TRUE(play().account_heroes.empty());
}

// Sizes lie on both sides of the right one, such as 7 for a pong and 9 for a ping, both of 8
// bytes. The size is part of the test's name because SVP_ACCOUNT_HERO occurs twice and GoogleTest
// wants unique names.
INSTANTIATE_TEST_SUITE_P(
    Records, GamePlayWrongSize,
    testing::Values(SizeCase{"SVP_SERVER_INFO", 0, 5}, SizeCase{"SVP_LOGIN_DATA", 1, 251},
                    SizeCase{"SVP_PING", 2, 9}, SizeCase{"SVP_PONG", 3, 7}, SizeCase{"SVP_MESSAGE", 4, 5},
                    SizeCase{"SVP_COMMAND", 5, 3}, SizeCase{"SVP_ACCOUNT_HERO", 6, 33},
                    SizeCase{"SVP_ACCOUNT_HERO", 6, 255}, SizeCase{"SVP_ENTER_LOCATION", 7, 7},
                    SizeCase{"SVP_INIT_HERO", 8, 49}, SizeCase{"SVP_HERO_PERSISTENT_DATA", 10, 13},
                    SizeCase{"SVP_HERO_APPEARANCE", 11, 11}, SizeCase{"SVP_HERO_DOLL", 12, 19},
                    SizeCase{"SVP_HERO_STATUS", 13, 23}, SizeCase{"SVP_UPDATE_RANK", 61, 5},
                    SizeCase{"SVP_UPDATE_SPEED", 62, 9}, SizeCase{"SVP_ARENA_STATUS", 69, 35}),
    [](const auto& info) { return std::string(info.param.record) + "_" + std::to_string(info.param.size); });

}  // namespace
}  // namespace game_test
