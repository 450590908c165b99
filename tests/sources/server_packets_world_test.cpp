// The game session's handlers of the heroes in view and of movement, fed hand-written records: records of
// a wrong size, unknown and refused ids, counts past the packet, cells off the grid, and the main paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Actors/LocalPlayer.h"
#include "sources/Cache.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::Point;
using lumora::u16;
using lumora::u8;

using Bytes = std::vector<u8>;

// Feeds raw packet bytes to the session's handlers and checks what they do to actors and to the
// cache's waiting list. In these records byte 0 holds the size, byte 1 the packet type that picks
// the handler, and the ids, counts and ranges after them are 16-bit, low byte first. The fixture
// builds a session with a local hero and two other actors, and each test hands packets to Handle
// and then reads the actors' target, range and destination. Refused records share one
// parameterized test, while the accepted ones have a test per behaviour.
constexpr i32 kWorldHeroId = 1;

// The session's local hero, without a doll.
class StandInHero : public LocalPlayer {
public:
    // Calls BaseActor::Init directly, so LocalPlayer's own initialisation is skipped.
    void Init(GlobalData* data) override { BaseActor::Init(data); }
};

// An actor that counts as the local hero.
class TestLocalHero : public BaseActor {
public:
    // The class id is what marks this actor as local: it is a plain BaseActor, and the test that
    // uses it gives it an id other than main_player_id.
    i32 GetClassID() const override { return ObjectClassID::OCID_LocalPlayer; }
};

class WorldPacketsTest : public ActorWorldTest {
protected:
    // Leaves three actors in the session: the hero 1 at (3, 3), the walker 5 at (10, 10) and the
    // other 6 at (12, 10). The tests rely on these ids and cells, and on ids such as 9 and 40
    // being free.
    void SetUp() override {
        ActorWorldTest::SetUp();
        play_.g_data = &data_;
        play_.cache = new Cache(lumora::WString(), nullptr);  // deleted by the session
        play_.main_player_id = kWorldHeroId;
        hero_ = new StandInHero;
        hero_->Init(&data_);
        hero_->actor_id = kWorldHeroId;
        hero_->SetCellPosition({3, 3});
        play_.AddActor(hero_);
        play_.local_player = hero_;
        walker_ = AddActor(5, {10, 10});
        other_ = AddActor(6, {12, 10});
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so that nothing there reaches the hero
        // through this second pointer; the hero was also handed to AddActor.
        play_.local_player = nullptr;
        ActorWorldTest::TearDown();
    }

    // The packet through the handler table, as the dispatch loop hands it over.
    i32 Handle(const Bytes& packet) { return (play_.*play_.packet_handlers[packet[1]])(packet.data()); }

    // Copies the ids in the cache's own iteration order, which the expected vectors must match.
    std::vector<u16> Waiting() const { return {play_.cache->waiting.begin(), play_.cache->waiting.end()}; }

    LocalPlayer* hero_ = nullptr;
    BaseActor* walker_ = nullptr;
    BaseActor* other_ = nullptr;
};

// One refused record; the result also decides where the test looks for the message. With 0 it
// expects a failed assertion, with 1 an error line in the log.
struct WorldRefusedCase {
    const char* name;
    Bytes packet;
    i32 result;
    const char* logged;  // the assertion's expression, or the start of the error line
};

class WorldPacketsRefused : public WorldPacketsTest, public testing::WithParamInterface<WorldRefusedCase> {};

// Nothing changes: the actors stand where they stood with their targets and ranges, no id waits.
TEST_P(WorldPacketsRefused, ChangesNothing) {
    // Gives the walker a target and a range first, so that a handler which changed them before
    // refusing would be caught. The refused moves and chases carry range 1 and the range packets
    // 4, never the 2 set here.
    walker_->SetTargetId(6);
    walker_->SetAttackRange(2);
    EXPECT_EQ(Handle(GetParam().packet), GetParam().result);
    if (GetParam().result == 0) {
        EXPECT_TRUE(Asserted(GetParam().logged));
    } else {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the rest of the error line is free to vary.
        EXPECT_EQ(Logged().back().rfind(GetParam().logged, 0), 0u) << Logged().back();
    }
    EXPECT_EQ(play_.FindActor(kWorldHeroId), hero_);
    EXPECT_EQ(play_.FindActor(5), walker_);
    EXPECT_EQ(walker_->destination, (Point{10, 10}));
    EXPECT_EQ(walker_->target, other_);
    EXPECT_EQ(walker_->attack_range, 2);
    EXPECT_TRUE(play_.cache->waiting.empty());
}

// The size cases miss the fixed record size by one byte either way: a move takes 10 bytes, so 9
// and 11 are tried. Packet 9 varies in length, so its count is checked against the bytes present:
// a count of 3 in 8 bytes is refused, because after the 4 leading bytes only two ids fit.
INSTANTIATE_TEST_SUITE_P(
    Records, WorldPacketsRefused,
    testing::Values(
        WorldRefusedCase{"remove_short", {3, 14, 5}, 0, "packet_in->size == sizeof(SVP_REMOVE_ACTOR)"},
        WorldRefusedCase{"remove_long", {5, 14, 5, 0, 0}, 0, "packet_in->size == sizeof(SVP_REMOVE_ACTOR)"},
        WorldRefusedCase{"move_short", {9, 15, 5, 0, 11, 10, 0, 0, 1}, 0, "packet_in->size == sizeof(SVP_MOVE)"},
        WorldRefusedCase{
            "move_long", {11, 15, 5, 0, 11, 10, 0, 0, 1, 0, 0}, 0, "packet_in->size == sizeof(SVP_MOVE)"},
        WorldRefusedCase{
            "chase_short", {11, 16, 5, 0, 1, 0, 11, 10, 0, 0, 1}, 0, "packet_in->size == sizeof(SVP_CHASE)"},
        WorldRefusedCase{"chase_long",
                    {13, 16, 5, 0, 1, 0, 11, 10, 0, 0, 1, 0, 0},
                    0,
                    "packet_in->size == sizeof(SVP_CHASE)"},
        WorldRefusedCase{"stop_short", {3, 17, 5}, 0, "packet_in->size == sizeof(SVP_STOP)"},
        WorldRefusedCase{"stop_long", {5, 17, 5, 0, 0}, 0, "packet_in->size == sizeof(SVP_STOP)"},
        WorldRefusedCase{"range_short", {5, 19, 5, 0, 4}, 0, "packet_in->size == sizeof(SVP_SET_CHASE_RANGE)"},
        WorldRefusedCase{
            "range_long", {7, 19, 5, 0, 4, 0, 0}, 0, "packet_in->size == sizeof(SVP_SET_CHASE_RANGE)"},
        WorldRefusedCase{"remove_the_local_hero", {4, 14, kWorldHeroId, 0}, 1, "ERROR: Packet 14 refused"},
        WorldRefusedCase{"move_x_off_the_grid", {10, 15, 5, 0, 28, 10, 0, 0, 1, 0}, 1, "ERROR: Packet 15 refused"},
        WorldRefusedCase{
            "move_y_off_the_grid", {10, 15, 5, 0, 11, 255, 0, 0, 1, 0}, 1, "ERROR: Packet 15 refused"},
        WorldRefusedCase{
            "chase_off_the_grid", {12, 16, 5, 0, 99, 0, 40, 10, 0, 0, 1, 0}, 1, "ERROR: Packet 16 refused"},
        WorldRefusedCase{"enemies_without_count", {2, 9}, 1, "ERROR: Packet 9 refused"},
        WorldRefusedCase{"enemies_count_cut", {3, 9, 1}, 1, "ERROR: Packet 9 refused"},
        WorldRefusedCase{"enemies_count_past_the_ids", {8, 9, 3, 0, 7, 0, 8, 0}, 1, "ERROR: Packet 9 refused"},
        WorldRefusedCase{"enemies_count_past_255", {6, 9, 0xFF, 0xFF, 7, 0}, 1, "ERROR: Packet 9 refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each record names the absent actor 9. Unlike a refused record, it returns 1 without logging an
// error. The chase aims at 5, which does exist, so only the missing chaser can stop it.
TEST_F(WorldPacketsTest, UnknownActorsMakeMovesDoNothing) {
    for (const Bytes& packet :
         {Bytes{10, 15, 9, 0, 11, 10, 0, 0, 1, 0}, Bytes{12, 16, 9, 0, 5, 0, 11, 10, 0, 0, 1, 0},
          Bytes{4, 17, 9, 0}, Bytes{6, 19, 9, 0, 4, 0}, Bytes{4, 14, 9, 0}}) {
        // The cast makes the trace show the packet type as a number, since a byte would print as a
        // character.
        SCOPED_TRACE(static_cast<int>(packet[1]));
        EXPECT_EQ(Handle(packet), 1);
    }
    EXPECT_EQ(play_.actors.size(), 3u);
    EXPECT_EQ(walker_->destination, (Point{10, 10}));
    EXPECT_FALSE(LoggedError());
}

// The cell is in bytes 4 and 5 and the range in bytes 8 and 9. The destination stays the full (13,
// 10), while the range of 1 ends the walk at (12, 10).
TEST_F(WorldPacketsTest, AMoveDropsTheTargetSetsTheRangeAndWalks) {
    walker_->SetTargetId(6);
    EXPECT_EQ(Handle({10, 15, 5, 0, 13, 10, 27, 27, 1, 0}), 1);
    EXPECT_EQ(walker_->target, nullptr);
    EXPECT_EQ(walker_->target_id, 0u);
    EXPECT_EQ(walker_->attack_range, 1);
    EXPECT_EQ(walker_->destination, (Point{13, 10}));
    Step(walker_, 40);
    EXPECT_EQ(walker_->CellPosition(), (Point{12, 10}));  // one cell short: the range
}

// The cell (20, 20) in the record is ignored because actor 6 is in view: the destination stays at
// the walker's own cell.
TEST_F(WorldPacketsTest, AChaseOfAnActorInViewOnlyTargetsIt) {
    EXPECT_EQ(Handle({12, 16, 5, 0, 6, 0, 20, 20, 0, 0, 2, 0}), 1);
    EXPECT_EQ(walker_->target, other_);
    EXPECT_EQ(walker_->destination, (Point{10, 10}));
    EXPECT_EQ(walker_->attack_range, 2);
}

TEST_F(WorldPacketsTest, AChaseOfAnActorOutOfViewWalksToTheCell) {
    EXPECT_EQ(Handle({12, 16, 5, 0, 40, 0, 14, 10, 0, 0, 1, 0}), 1);
    EXPECT_EQ(walker_->target, nullptr);
    EXPECT_EQ(walker_->target_id, 40u);  // bound when it comes into view
    EXPECT_EQ(walker_->destination, (Point{14, 10}));
    EXPECT_EQ(walker_->attack_range, 1);
}

TEST_F(WorldPacketsTest, AStopHaltsAtTheNextCellAndDropsTheTarget) {
    walker_->MoveTo({15, 10}, false);
    walker_->SetTargetId(6);
    // One update sets the walker off from (10, 10), so the stop finds it under way and shortens
    // the destination from (15, 10) to (11, 10), not back to the cell it left.
    walker_->Update();
    EXPECT_EQ(Handle({4, 17, 5, 0}), 1);
    EXPECT_EQ(walker_->destination, (Point{11, 10}));
    EXPECT_EQ(walker_->target, nullptr);
    Step(walker_, 30);
    EXPECT_EQ(walker_->CellPosition(), (Point{11, 10}));
}

TEST_F(WorldPacketsTest, TheChaseRangeOfTheLocalHeroIsShownByTheOverlay) {
    EXPECT_EQ(Handle({6, 19, 5, 0, 4, 0}), 1);
    EXPECT_EQ(walker_->attack_range, 4);
    // The walker's new range must not reach the overlay, which follows the local hero alone.
    EXPECT_EQ(data_.debug_info.chase_range, 0);
    auto* local = new TestLocalHero;
    local->Init(&data_);
    local->actor_id = 2;
    play_.AddActor(local);
    EXPECT_EQ(Handle({6, 19, 2, 0, 7, 0}), 1);
    EXPECT_EQ(local->attack_range, 7);
    EXPECT_EQ(data_.debug_info.chase_range, 7);
}

// The second packet shows that a count of zero is valid and leaves the list as it was. The third
// repeats 8, which is kept once, and uses 8 of its 9 bytes: spare bytes are accepted, whereas
// missing ones are refused.
TEST_F(WorldPacketsTest, EnemyHeroesWaitInTheCacheOnceEach) {
    EXPECT_EQ(Handle({8, 9, 2, 0, 7, 0, 8, 0}), 1);
    EXPECT_EQ(Handle({4, 9, 0, 0}), 1);
    EXPECT_EQ(Handle({9, 9, 2, 0, 8, 0, 9, 0, 0xEE}), 1);  // a byte past the ids is not read
    EXPECT_EQ(Waiting(), (std::vector<u16>{7, 8, 9}));
}

// Heroes that leave are no longer asked about; whoever aimed at them loses them.
TEST_F(WorldPacketsTest, ARemovedActorLeavesTheWaitingListAndTheTargets) {
    // Id 6 waits although its actor is in view, so a single removal shows both effects: the actor
    // goes and its id leaves the list, while 7 stays.
    ASSERT_EQ(Handle({8, 9, 2, 0, 6, 0, 7, 0}), 1);
    walker_->SetTargetId(6);
    EXPECT_EQ(Handle({4, 14, 6, 0}), 1);
    EXPECT_EQ(play_.FindActor(6), nullptr);
    EXPECT_EQ(walker_->target, nullptr);
    EXPECT_EQ(walker_->target_id, 6u);  // bound again if it comes back
    EXPECT_EQ(Waiting(), (std::vector<u16>{7}));
    EXPECT_EQ(Handle({4, 14, 7, 0}), 1);  // not in view: still leaves the list
    EXPECT_TRUE(Waiting().empty());
}

}  // namespace
}  // namespace game_test
