// The game session against a loopback game server: the connection and login record, the dispatch loop
// (whole and partial packets, a handler stopping the step, unknown and unhandled types), connection
// failures, the item cooldown and what the session leaves behind.
#include "sources/GamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sources/Actors/BaseActor.h"
#include "sources/Cache.h"
#include "sources/Console.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MessageSeverity.h"
#include "tests/sources/game_play_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::i32;
using master_test::Record;

constexpr i32 kError = static_cast<i32>(MessageSeverity::Error);
constexpr i32 kWarning = static_cast<i32>(MessageSeverity::Warning);

// The digest's raw bytes as a string, so that it can be appended to a record built with Raw.
std::string Digest(const testserver::Digest& digest) {
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// A record starts with its size and its type, here 8 and 2, and the number sits at offset 4. The
// answer has type 3 and returns the number in little-endian order: 0x01020304 comes back as 4, 3,
// 2, 1.
const std::string kPing1 = Record(8, 2).U32(4, 0x01020304);
const std::string kPing2 = Record(8, 2).U32(4, 0xA0B0C0D0);
const std::string kPing3 = Record(8, 2).U32(4, 7);
const std::string kPong1 = Raw({8, 3, 0, 0, 4, 3, 2, 1});
const std::string kPong2 = Raw({8, 3, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0});
const std::string kPong3 = Raw({8, 3, 0, 0, 7, 0, 0, 0});

TEST_F(GamePlayTest, ConnectsOnceAndLogsInWithTheDoubleHashOfTheLogin) {
    Connect();
    // The 34 bytes are the size, type 0 and the 32 bytes of the double SHA-256.
    EXPECT_EQ(Hex(login_record_), Hex(Raw({34, 0}) + Digest(testserver::DoubleSha256("tester"))));
    EXPECT_EQ(play().net_client.retries_left, 0);
    EXPECT_EQ(last_result_, 1);
    EXPECT_EQ(Step(), 1);
}

TEST_F(GamePlayTest, TwoWholePacketsAreHandledInOneStepAndAHalfOneWaits) {
    Connect();
    // Two whole pings and five of the third's eight bytes arrive, 21 in all. The step counts only
    // the 16 bytes of the whole packets as read, and the third ping is answered once its last
    // three bytes are there.
    Arrive(kPing1 + kPing2 + kPing3.substr(0, 5));
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(play().net_client.bytes_read, 16u);
    EXPECT_EQ(Hex(Received(16)), Hex(kPong1 + kPong2));
    EXPECT_EQ(Deliver(kPing3.substr(5)), 1);
    EXPECT_EQ(Hex(Received(8)), Hex(kPong3));
}

// A handler that stops the step leaves what follows it for the next step.
TEST_F(GamePlayTest, AnUnhandledTypeStopsTheStepAndLeavesTheRest) {
    Connect();
    // Both types pass through the same connection, so the byte count is taken anew in each round
    // and compared by difference.
    for (int type : {34, 41}) {
        SCOPED_TRACE(type);
        const lumora::u32 before = play().net_client.bytes_read;
        EXPECT_EQ(Deliver(kPing1 + Record(2, static_cast<uint8_t>(type)) + kPing2), 0);
        // Eight bytes of the first ping and two of the unhandled record; the second ping stays
        // unread.
        EXPECT_EQ(play().net_client.bytes_read, before + 10);
        const std::vector<std::string> lines = Logged();
        EXPECT_EQ(lines.back(), "ERROR: No handler registered for packet: " + std::to_string(type));
        // The next step takes up the ping left behind. Both answers then wait at the peer, the
        // first of them from the step that was stopped.
        EXPECT_EQ(Step(), 1);
        EXPECT_EQ(Hex(Received(16)), Hex(kPong1 + kPong2));
    }
    // During the login a stopped step only returns 0; it does not ask the program to quit.
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GamePlayTest, ATypeBeyondTheTableFailsTheAssertionInEveryState) {
    for (GamePlayState state : {GamePlayState::LoggingIn, GamePlayState::HeroChoice, GamePlayState::InGame}) {
        SCOPED_TRACE(static_cast<int>(state));
        // Connect puts a new session into data_.game_play without deleting the old one, so the
        // previous round's session has to go first.
        DestroyGamePlay(&data_);
        Connect();
        play().state = state;
        // Unlike 34 and 41, which are within the table but have no handler, 72 fails the bounds
        // assertion itself.
        EXPECT_EQ(Deliver(Record(2, 72)), 0);
        EXPECT_TRUE(Asserted("packet.type < PT_SERVER_COUNT"));
        EXPECT_TRUE(system_.IsQuitRequested());
        // The flag would otherwise stay set and satisfy the next round's check without a new
        // assertion.
        system_.quit = 0;
    }
}

// The default handler's 0 ends a hero choice or a game through the step's own assertion.
TEST_F(GamePlayTest, AStoppedStepAfterTheLoginFailsTheStepsAssertion) {
    // LoggingIn is left out because there the same record ends the step with 0 and no assertion.
    for (GamePlayState state : {GamePlayState::HeroChoice, GamePlayState::InGame}) {
        SCOPED_TRACE(static_cast<int>(state));
        DestroyGamePlay(&data_);
        Connect();
        play().state = state;
        EXPECT_EQ(Deliver(Record(2, 34)), 0);
        EXPECT_TRUE(Asserted("UpdateServerPackets()"));
        system_.quit = 0;
    }
}

TEST_F(GamePlayTest, AFailedConnectionShowsString41AndEndsTheSession) {
    nettest::RefusingPort refusing;
    // Create is used alone, since Connect requires the session to reach LoggingIn. The fixture's
    // last_result_ starts at 1, so the wait below can only end through a step that returned 0.
    Create(refusing.port());
    ASSERT_TRUE(StepUntil([&] { return last_result_ == 0; }));
    EXPECT_EQ(play().state, GamePlayState::Connecting);
    EXPECT_TRUE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->menu_error->string_id, 41);
    EXPECT_EQ(gui_->menu_error->severity, kError);
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: network failure while connecting."), lines.end());
    EXPECT_FALSE(system_.IsQuitRequested());
}

struct LossCase {
    const char* name;
    GamePlayState state;
    i32 shown_severity;  // -1: no box shown before the loss
    i32 result;          // of the step that notices the loss
    i32 string_id;       // in the box afterwards
};

class GamePlayLoss : public GamePlayTest, public testing::WithParamInterface<LossCase> {};

// The loss is shown once, never over an Error box; only the game keeps running after it.
TEST_P(GamePlayLoss, ShowsString42UnlessAnErrorIsShown) {
    Connect();
    play().state = GetParam().state;
    // String 45 marks the earlier box: if it is still there after the loss, the box was kept, and
    // 42 means it was replaced.
    if (GetParam().shown_severity >= 0)
        ShowErrorMessage(&data_, 45, GetParam().shown_severity);
    peer_.Close();
    // The wait ends with the first step after which the connection is gone, so last_result_ is
    // that step's result.
    ASSERT_TRUE(StepUntil([&] { return !play().net_client.IsConnected(); }));
    EXPECT_EQ(last_result_, GetParam().result);
    EXPECT_EQ(gui_->menu_error->string_id, GetParam().string_id);
    EXPECT_EQ(gui_->menu_error->severity, kError);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The first three cases give each state's own result, 0 before the game and 1 in it. The last two
// start with a box: an Error keeps its 45, while a Warning gives way to 42 and the severity
// becomes Error.
INSTANTIATE_TEST_SUITE_P(States, GamePlayLoss,
                         testing::Values(LossCase{"logging_in", GamePlayState::LoggingIn, -1, 0, 42},
                                         LossCase{"hero_choice", GamePlayState::HeroChoice, -1, 0, 42},
                                         LossCase{"in_game", GamePlayState::InGame, -1, 1, 42},
                                         LossCase{"over_an_error", GamePlayState::InGame, kError, 1, 45},
                                         LossCase{"over_a_warning", GamePlayState::HeroChoice, kWarning, 0,
                                                  42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayTest, TheGameKeepsRunningAfterTheLossWithOneBox) {
    Connect();
    play().state = GamePlayState::InGame;
    peer_.Close();
    ASSERT_TRUE(StepUntil([&] { return !play().net_client.IsConnected(); }));
    // A later step that wrote the loss again would turn this 45 back into 42. SetMessage takes the
    // severity first, the reverse of ShowErrorMessage.
    gui_->menu_error->SetMessage(kError, 45);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Step(), 1);
    EXPECT_EQ(gui_->menu_error->string_id, 45);
}

TEST_F(GamePlayTest, AnUninitialisedSessionEndsAtItsFirstStep) {
    data_.game_play = new GamePlay;
    // The log is compared after the deletion, so a session that never ran Init must write neither
    // an error nor its traffic lines, and no hotkeys file either.
    const std::vector<std::string> before = Logged();
    EXPECT_EQ(play().Update(), 0);
    EXPECT_EQ(play().main_player_id, -1);
    DestroyGamePlay(&data_);
    EXPECT_EQ(Logged(), before);
    EXPECT_FALSE(std::ifstream(Path("dm_Northwind.cfg")).good());
}

// Without a renderer no picture tree can be read.
TEST_F(GamePlayTest, AFailedGraphicsLoadFailsInitWithItsAssertion) {
    data_.render = nullptr;
    data_.game_play = new GamePlay;
    const lumora::u8 loopback[4] = {127, 0, 0, 1};
    // Init is called directly because Create expects it to succeed. It fails before the connection
    // is begun, which leaves the state at None.
    EXPECT_EQ(play().Init("tester", &data_, code_, loopback, listener_.port(), u"Northwind"), 0);
    data_.render = &render_;
    EXPECT_TRUE(Asserted("g_data->game_graphics->LoadInGameResources()"));
    EXPECT_EQ(play().state, GamePlayState::None);
}

// Closing writes the server's hotkeys and appearance cache files and the connection's traffic, in that
// order; the next session on the server reads the cache back.
TEST_F(GamePlayTest, TheEndSavesTheServersHotkeysAndCacheAndLogsTheTraffic) {
    Connect();
    ASSERT_NE(play().cache, nullptr);
    CacheRecord record;
    record.class_id = 1;
    record.faction = 2;
    play().cache->Store(77, record, true, true);
    DestroyGamePlay(&data_);
    EXPECT_TRUE(std::ifstream(Path("dm_Northwind.cfg")).good());
    EXPECT_EQ(std::filesystem::file_size(Path("dm_Northwind.cch")), 12u + 48u);
    const std::vector<std::string> lines = Logged();
    ASSERT_GE(lines.size(), 2u);
    // The login's 34 bytes are all that was sent, and the server sent nothing.
    EXPECT_EQ(lines[lines.size() - 2], "Traffic @ Total Read: 0 Total Write: 34");
    EXPECT_EQ(lines.back().rfind("Total packets: ", 0), 0u);

    // Init alone reads the cache file, before any step is made; the same server nick leads it to
    // the file just written.
    Create(listener_.port());
    EXPECT_NE(play().cache->Find(77), nullptr);
}

// ---- item cooldown

struct CountdownCase {
    const char* name;
    Fixed start;
    int steps;
    // What ItemCooldownSeconds returns after the steps, with a started second counted as whole.
    i32 seconds;
};

class ItemCooldown : public GamePlayTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(ItemCooldown, CountsDownOneThirtiethPerGameStepToZero) {
    Connect();
    play().state = GamePlayState::InGame;
    play().item_cooldown = GetParam().start;
    for (int i = 0; i < GetParam().steps; ++i)
        ASSERT_EQ(Step(), 1);
    // The rest is rounded up. From 131072, thirty steps leave 65552, 16 more than a second, which
    // shows as 2; one more step leaves 63368 and shows 1. After sixty steps the 32 that remain
    // still show 1.
    EXPECT_EQ(play().ItemCooldownSeconds(), GetParam().seconds);
    // The last step stops at zero: 1000 less 2184 would otherwise give -1184.
    EXPECT_GE(play().item_cooldown, 0);
}

// 2184 per step: thirty steps take 65520, just short of a second.
INSTANTIATE_TEST_SUITE_P(Steps, ItemCooldown,
                         testing::Values(CountdownCase{"two_seconds", 2 * 65536, 0, 2},
                                         CountdownCase{"one_step", 2 * 65536, 1, 2},
                                         CountdownCase{"thirty_steps", 2 * 65536, 30, 2},
                                         CountdownCase{"thirty_one_steps", 2 * 65536, 31, 1},
                                         CountdownCase{"sixty_steps", 2 * 65536, 60, 1},
                                         CountdownCase{"sixty_one_steps", 2 * 65536, 61, 0},
                                         CountdownCase{"below_one_step", 1000, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayTest, SetItemCooldownTakesWholeSecondsWithinWhatAFixedHolds) {
    // The cooldown's arithmetic needs neither Init nor a connection.
    GamePlay session;
    session.item_cooldown = 2 * 65536 + 32768;  // 2.5 s
    EXPECT_EQ(session.ItemCooldownSeconds(), 3);
    session.SetItemCooldown(0);
    EXPECT_EQ(session.item_cooldown, 0);
    EXPECT_EQ(session.ItemCooldownSeconds(), 0);
    session.SetItemCooldown(7);
    EXPECT_EQ(session.item_cooldown, 7 * 65536);
    session.SetItemCooldown(65535);  // the widest value on the wire
    // 65535 seconds would overflow the signed 32-bit 16.16 value, so the count is capped at 32767
    // whole seconds.
    EXPECT_EQ(session.item_cooldown, 0x7FFF * 65536);
    session.SetItemCooldown(-1);
    // A negative count is taken as no cooldown.
    EXPECT_EQ(session.item_cooldown, 0);
}

// ---- the console's teleport

// The request carries the local hero's cell and the typed location, each coordinate as its low byte; a
// location without its layer stays on the current one.
TEST_F(GamePlayTest, TheConsolesTeleportAsksForTheTypedLocationFromTheHerosCell) {
    Connect();
    LocalPlayer* hero = play().local_player;
    hero->actor_id = 7;
    hero->SetCellPosition({5, 9});
    ASSERT_TRUE(play().AddActor(hero));
    // Layer 3 is what a location typed without a layer has to pick up.
    play().location.world_pos = {10, 10, 3};
    Console console;
    console.g_data = &data_;
    lumora::WString reply;

    EXPECT_EQ(console.Execute(lumora::WString(u"/tlp 11:12"), reply), 1);
    EXPECT_EQ(std::u16string(reply.c_str(), reply.length()), u"'Teleport' command success!");
    // Size 7, type 7, the hero's cell 5 and 9, the typed 11 and 12, then the current layer 3.
    EXPECT_EQ(Hex(Received(7)), Hex(Raw({7, 7, 5, 9, 11, 12, 3})));
    EXPECT_EQ(console.Execute(lumora::WString(u"/tlp 300:-1:0"), reply), 1);
    // Only the low bytes travel: 300 becomes 44 and -1 becomes 255. The typed layer 0 replaces the
    // current 3.
    EXPECT_EQ(Hex(Received(7)), Hex(Raw({7, 7, 5, 9, 44, 255, 0})));
    // A single coordinate is refused in the reply text, yet Execute still returns 1; it returns 0
    // only in the case without a hero below.
    EXPECT_EQ(console.Execute(lumora::WString(u"/tlp 300"), reply), 1);
    EXPECT_EQ(std::u16string(reply.c_str(), reply.length()), u"ERROR: bad parameters specified");

    // Without its local hero the session cannot name the cell.
    play().local_player = nullptr;
    EXPECT_EQ(console.Execute(lumora::WString(u"/tlp 1:2"), reply), 0);
    EXPECT_EQ(std::u16string(reply.c_str(), reply.length()), u"ERROR: No game session.");
    // The login and two requests of seven bytes: neither refused command sent anything.
    EXPECT_EQ(play().net_client.bytes_written, 34u + 14u);
    // The hero is put back before TearDown destroys the session.
    play().local_player = hero;
}

}  // namespace
}  // namespace game_test
