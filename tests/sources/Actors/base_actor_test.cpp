// BaseActor: walking and chasing on the cell grid, the action queue, the state and death rules, display
// values and the refused action ids.
#include "sources/Actors/BaseActor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sources/Markers/MarkersManager.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {
namespace {

using lumora::Point;

// Cells are 24 pixels wide and an actor stands at the centre, so column 5 is at 5 * 24 + 12 = 132
// and column 6 at 156. With the default speed of AddActor an update covers 2 pixels, so a cell
// takes 12 updates. The step counts in these tests rest on that.
class BaseActorTest : public ActorWorldTest {};

TEST_F(BaseActorTest, WalksTwoCellsRightAtSpeedTwo) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({7, 5}, false);
    actor->Update();
    EXPECT_EQ(actor->pixel.x, 134 * kPixel);
    // While the actor is between centres, next_cell names the cell being entered, and cell changes
    // on arrival.
    EXPECT_EQ(actor->next_cell, (Point{6, 5}));
    EXPECT_EQ(actor->state, State_Move);
    EXPECT_EQ(actor->direction, Facing_Right);
    // With the update above this makes 12 updates, 132 + 12 * 2 = 156, which is exactly the centre
    // of column 6.
    Step(actor, 11);
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    EXPECT_EQ(actor->pixel.x, 156 * kPixel);
    EXPECT_EQ(actor->state, State_Move);
    actor->Update();  // no idle update on the way
    EXPECT_EQ(actor->next_cell, (Point{7, 5}));
    EXPECT_EQ(actor->pixel.x, 158 * kPixel);
    // Again 12 updates with the one above: 156 + 24 = 180. The path is used up here, so the state
    // falls back to idle in the arriving update itself.
    Step(actor, 11);
    EXPECT_EQ(actor->cell, (Point{7, 5}));
    EXPECT_EQ(actor->pixel.x, 180 * kPixel);
    EXPECT_EQ(actor->pixel.y, 132 * kPixel);
    EXPECT_EQ(actor->state, State_Idle);
}

TEST_F(BaseActorTest, ArrivalSnapsToTheCentreAndDropsTheOvershoot) {
    BaseActor* actor = AddActor(1, {5, 5}, 5 * kPixel);
    actor->MoveTo({7, 5}, false);
    Step(actor, 5);  // 132 + 25 = 157 passes the centre at 156
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    EXPECT_EQ(actor->pixel.x, 156 * kPixel);
    actor->Update();
    // The walk goes on from the centre, 156 + 5 = 161. Had the surplus pixel been carried over,
    // this would be 162.
    EXPECT_EQ(actor->pixel.x, 161 * kPixel);
}

// The largest speed the server can give reaches the next cell in one step.
TEST_F(BaseActorTest, TheLargestSpeedArrivesInOneStep) {
    // Added to a positive 32-bit position this speed would overflow, so the arrival has to be
    // settled without trusting such a sum.
    BaseActor* actor = AddActor(1, {5, 5}, INT32_MAX);
    actor->MoveTo({7, 5}, false);
    actor->Update();
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    EXPECT_EQ(actor->pixel.x, 156 * kPixel);
    // The second walk goes up, where the coordinate falls: from 132 to 108, the centre of row 4.
    // It checks the snap for a negative step as well.
    actor->MoveTo({6, 3}, false);
    actor->Update();
    EXPECT_EQ(actor->cell, (Point{6, 4}));
    EXPECT_EQ(actor->pixel.y, 108 * kPixel);
}

TEST_F(BaseActorTest, UnreachableGoalKeepsTheDestinationAndHalts) {
    // The wall fills column 9 over all 28 rows, so the search finds no way around it.
    for (int y = 0; y < 28; ++y)
        play_.location.scheme[SchemeIndex(9, y)] = 0x00;
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({7, 5}, false);
    actor->Update();
    actor->MoveTo({12, 5}, false);  // beyond the wall
    // The failed search leaves the old destination readable but empties the path, so the
    // destination alone doesn't tell whether the actor will get there.
    EXPECT_EQ(actor->destination, (Point{7, 5}));
    EXPECT_EQ(actor->path.count, 0);
    // The step already begun is still finished: 1 + 11 updates bring the actor to (6, 5). With no
    // path left it then stands there instead of going on to (7, 5).
    Step(actor, 11);
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    actor->Update();
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    EXPECT_EQ(actor->state, State_Idle);
}

TEST_F(BaseActorTest, NewDestinationBetweenCellsFinishesTheStepFirst) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({7, 5}, false);
    // Three updates put the actor at 138, between the centres 132 and 156, where it can't turn off
    // yet.
    Step(actor, 3);
    actor->MoveTo({6, 7}, false);  // searched from the next cell (6, 5)
    Step(actor, 9);
    EXPECT_EQ(actor->cell, (Point{6, 5}));
    actor->Update();
    // The new path goes straight down from (6, 5), so its first cell is (6, 6).
    EXPECT_EQ(actor->next_cell, (Point{6, 6}));
    EXPECT_EQ(actor->direction, Facing_Down);
}

// The target stands on column 9 and the chaser comes along the same row, so the stop column is 9
// minus the range: 8 for range 1, 6 for range 3, and the target's own cell for range 0.
struct ChaseCase {
    const char* name;
    lumora::i16 range;
    Point stop;
    lumora::i32 direction;
};

class BaseActorChase : public BaseActorTest, public testing::WithParamInterface<ChaseCase> {};

TEST_P(BaseActorChase, StopsWithinTheAttackRange) {
    // The target is added first so that SetTargetId finds it at once and the pointer can be
    // checked before the first update.
    BaseActor* target = AddActor(2, {9, 5});
    BaseActor* chaser = AddActor(1, {5, 5});
    chaser->SetTargetId(2);
    chaser->SetAttackRange(GetParam().range);
    EXPECT_EQ(chaser->target, target);
    // The longest chase is four cells, 4 * 12 = 48 updates. The rest of the 80 shows that the
    // chaser stays where it stopped.
    Step(chaser, 80);
    EXPECT_EQ(chaser->cell, GetParam().stop);
    EXPECT_EQ(chaser->state, State_Idle);
    EXPECT_EQ(chaser->direction, GetParam().direction);
}

INSTANTIATE_TEST_SUITE_P(Cases, BaseActorChase,
                         testing::Values(ChaseCase{"range_1", 1, {8, 5}, Facing_Right},
                                         ChaseCase{"range_0_walks_onto_it", 0, {9, 5}, Facing_Right},
                                         ChaseCase{"range_3", 3, {6, 5}, Facing_Right}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BaseActorTest, IdleWithinRangeNeitherTurnsNorMoves) {
    AddActor(2, {9, 5});
    BaseActor* chaser = AddActor(1, {8, 5});
    // The target is on the right, so a chaser that turned towards it while in range would no
    // longer face left.
    chaser->SetDirection(Facing_Left);
    chaser->SetTargetId(2);
    chaser->SetAttackRange(1);
    Step(chaser, 5);
    EXPECT_EQ(chaser->cell, (Point{8, 5}));
    EXPECT_EQ(chaser->direction, Facing_Left);
    EXPECT_EQ(chaser->state, State_Idle);
}

TEST_F(BaseActorTest, ChaseFollowsAMovingTargetAndUnknownIdsAreLookedUpAgain) {
    BaseActor* chaser = AddActor(1, {5, 5});
    // An id without an actor is still stored, and the lookup gives null. Setting the same id again
    // repeats the lookup, which is how the chaser finds the actor added later.
    EXPECT_EQ(chaser->SetTargetId(7), nullptr);
    EXPECT_EQ(chaser->target_id, 7u);
    BaseActor* late = AddActor(7, {5, 9});
    EXPECT_EQ(chaser->SetTargetId(7), late);
    EXPECT_EQ(chaser->SetTargetId(7), late);
    chaser->SetAttackRange(1);
    late->MoveTo({8, 9}, false);
    // The target needs 3 * 12 = 36 updates for its walk, so the chaser has to search again while
    // it moves, and has time left to catch up.
    for (int i = 0; i < 100; ++i) {
        late->Update();
        chaser->Update();
    }
    EXPECT_EQ(late->cell, (Point{8, 9}));
    // The sum of both distances must be 1, so the chaser ends on a cell sharing a side with the
    // target. A diagonal neighbour would give 2.
    EXPECT_EQ(std::abs(chaser->cell.x - 8) + std::abs(chaser->cell.y - 9), 1);
    EXPECT_EQ(chaser->state, State_Idle);
    // Id 0 means no target: it clears the pointer and also resets the attack range to 0.
    chaser->SetTargetId(0);
    EXPECT_EQ(chaser->target, nullptr);
    EXPECT_EQ(chaser->attack_range, 0);
}

TEST_F(BaseActorTest, BrakeHoldsThePlaceWhileTheHitPauseCountsDown) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({8, 5}, false);
    actor->Update();
    actor->IncBrakeCounter();
    actor->RaiseHitPause(lumora::kFixedOne / 2);
    // Raising keeps the longer pause, so the quarter doesn't shorten the half set before it.
    actor->RaiseHitPause(lumora::kFixedOne / 4);
    Step(actor, 20);
    EXPECT_EQ(actor->pixel.x, 134 * kPixel);
    // The pause loses 2184 an update even while the actor is braked. The expected value is 32768 -
    // 43680 = -10912, so the countdown isn't held at zero.
    EXPECT_EQ(actor->hit_pause, lumora::kFixedOne / 2 - 20 * 2184);
    // Both holds are lifted before the next update, which then continues from 134 to 136 as if
    // there had been no stop.
    actor->DecBrakeCounter();
    actor->ClearHitPause();
    actor->Update();
    EXPECT_EQ(actor->pixel.x, 136 * kPixel);
}

TEST_F(BaseActorTest, CountersAssertAtTheirEnds) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->DecScoutCounter();
    // Asserted is given the text of the failed condition, so rewording the condition in the actor
    // means changing it here too.
    EXPECT_TRUE(Asserted("scout_counter-- > 0"));
    EXPECT_EQ(actor->scout_counter, 0);
    // The first 255 calls fill the counter. The 256th asserts and leaves it at 255 instead of
    // wrapping to 0.
    for (int i = 0; i < 256; ++i)
        actor->IncFrozenCounter();
    EXPECT_TRUE(Asserted("frozen_counter++ < 255"));
    EXPECT_EQ(actor->frozen_counter, 255);
}

// --- The action queue -----------------------------------------------------------------------------------

std::vector<int> g_dispatched;
// Handlers receive just the manager and the action, so the actor that has to die reaches
// RecordDeath through this global, which the test sets before its update.
BaseActor* g_dying = nullptr;

// Notes the id and changes nothing in the actor, so the order of ids shows what the queue let
// through. Even a death action leaves the actor alive with this handler.
void Record(ActionsManager&, const ServerAction& action) {
    g_dispatched.push_back(action.action_id);
}

// Changes the state in the middle of a dispatch, which lets a test see whether the actions behind
// a death are still played in the same update.
void RecordDeath(ActionsManager&, const ServerAction& action) {
    g_dispatched.push_back(action.action_id);
    g_dying->SetState(State_Die, false);
}

ServerAction Action(lumora::u8 id) {
    ServerAction action;
    action.action_id = id;
    // One effect travels with each action, so a test can check that entries left in the queue keep
    // their contents when those before them are taken out.
    action.effects.push_back(EffectData{9, 1, {}});
    return action;
}

// What holds the actor when the queue is tried. It is applied after the optional walk has begun,
// so a hold can be combined with standing between two cells.
enum class Hold { kNone, kBrake, kHitPause, kDying };

// The ids in dispatched must be the beginning of queue, because the test takes what follows them
// as the actions that must still be waiting.
struct QueueCase {
    const char* name;
    bool between_cells;
    Hold hold;
    std::vector<int> queue;
    std::vector<int> dispatched;
};

class BaseActorQueue : public BaseActorTest, public testing::WithParamInterface<QueueCase> {
protected:
    void SetUp() override {
        BaseActorTest::SetUp();
        for (auto& handler : play_.actions_manager.handlers)
            handler = &Record;
        // This must come after the loop, which would otherwise put Record back into the death
        // slot.
        play_.actions_manager.handlers[ServerActions::Die] = &RecordDeath;
        g_dispatched.clear();
    }
};

TEST_P(BaseActorQueue, PlaysTheReadyHead) {
    const QueueCase& c = GetParam();
    BaseActor* actor = AddActor(1, {5, 5});
    g_dying = actor;
    if (c.between_cells) {
        actor->MoveTo({9, 5}, false);
        // One update leaves the actor at 134, just past the centre at 132, so it counts as walking
        // between cells.
        actor->Update();
    }
    switch (c.hold) {
        case Hold::kBrake:
            actor->IncBrakeCounter();
            break;
        case Hold::kHitPause:
            actor->RaiseHitPause(lumora::kFixedOne);
            break;
        case Hold::kDying:
            actor->SetState(State_Die, false);
            break;
        case Hold::kNone:
            break;
    }
    for (int id : c.queue)
        actor->QueueAction(Action(static_cast<lumora::u8>(id)));
    actor->Update();
    EXPECT_EQ(g_dispatched, c.dispatched);
    // Stops the test on a wrong size, so the loop below can't index beyond the expected queue.
    ASSERT_EQ(actor->action_queue.size(), c.queue.size() - c.dispatched.size());
    for (lumora::u32 i = 0; i < actor->action_queue.size(); ++i) {
        // For the queue {1, 6, 2} with {1} dispatched, entry 0 is compared with c.queue[1], which
        // is 6, and entry 1 with 2.
        EXPECT_EQ(actor->action_queue[i].action_id, c.queue[c.dispatched.size() + i]);
        EXPECT_EQ(actor->action_queue[i].effects.size(), 1u);
    }
}

// Between cells action 1 plays at once, while 2 and 6 wait and hold back those behind them; so in
// {2, 1, 4} even the 1 waits. A brake or a hit pause lets actions play between cells. A death
// played from the queue doesn't stop the rest of that update, but an actor already dying plays
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseActorQueue,
    testing::Values(QueueCase{"walking_head_waits", true, Hold::kNone, {2, 1, 4}, {}},
                    QueueCase{"cancel_plays_at_once", true, Hold::kNone, {1, 2}, {1}},
                    QueueCase{"standing_plays_all", false, Hold::kNone, {1, 2, 0, 5}, {1, 2, 0, 5}},
                    QueueCase{"braked_plays", true, Hold::kBrake, {2, 4}, {2, 4}},
                    QueueCase{"hit_pause_plays", true, Hold::kHitPause, {3}, {3}},
                    QueueCase{"walking_death_waits", true, Hold::kNone, {1, 6, 2}, {1}},
                    QueueCase{"death_in_the_walk_lets_the_rest_play", false, Hold::kNone, {6, 2, 4}, {6, 2, 4}},
                    QueueCase{"dying_plays_nothing", false, Hold::kDying, {1, 2}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BaseActorTest, WaitingActionPlaysOnceTheActorStands) {
    for (auto& handler : play_.actions_manager.handlers)
        handler = &Record;
    g_dispatched.clear();
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({6, 5}, false);
    actor->Update();
    actor->QueueAction(Action(1));
    actor->QueueAction(Action(2));
    // These are updates 2 to 11 of the step, up to pixel 154. Action 1 plays on the way and action
    // 2 waits for the twelfth update, which both arrives and plays it.
    Step(actor, 10);
    EXPECT_EQ(g_dispatched, (std::vector<int>{1}));
    actor->Update();  // arrives
    EXPECT_EQ(g_dispatched, (std::vector<int>{1, 2}));
}

TEST_F(BaseActorTest, UnknownActionIdIsRefusedAndTheDeathStillPlays) {
    for (auto& handler : play_.actions_manager.handlers)
        handler = &Record;
    g_dispatched.clear();
    BaseActor* actor = AddActor(12, {5, 5});
    actor->QueueAction(Action(7));
    actor->QueueAction(Action(200));
    actor->QueueAction(Action(ServerActions::Die));
    // The ids 7 and 200 are refused on queueing. If they entered the queue, the death behind them
    // would not be alone in it.
    EXPECT_EQ(actor->action_queue.size(), 1u);
    EXPECT_TRUE(LoggedError());
    EXPECT_EQ(Logged().front(), "ERROR: Unknown server action 7 for actor 12");
    actor->Update();
    EXPECT_EQ(g_dispatched, (std::vector<int>{6}));
}

TEST_F(BaseActorTest, ApplyQueuedActionsPlaysEverythingInOrder) {
    for (auto& handler : play_.actions_manager.handlers)
        handler = &Record;
    g_dispatched.clear();
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({9, 5}, false);
    actor->Update();
    actor->QueueAction(Action(2));
    actor->QueueAction(Action(6));
    // Between cells an update would leave both 2 and 6 waiting. This call plays the whole queue
    // without asking whether the actor is ready.
    actor->ApplyQueuedActions();
    EXPECT_EQ(g_dispatched, (std::vector<int>{2, 6}));
    EXPECT_TRUE(actor->action_queue.empty());
}

// --- States and death -----------------------------------------------------------------------------------

struct StateCase {
    const char* name;
    lumora::i32 from;
    lumora::i32 to;
    bool force;
    lumora::i32 state;
    lumora::i32 alive;
};

class BaseActorState : public BaseActorTest, public testing::WithParamInterface<StateCase> {};

TEST_P(BaseActorState, FollowsTheRules) {
    const StateCase& c = GetParam();
    BaseActor* actor = AddActor(1, {5, 5});
    // The fields are written directly, because SetState would apply its own rules to the starting
    // state. With alive at 0, a 1 afterwards can come just from the tested call.
    actor->state = c.from;
    actor->alive = 0;
    actor->SetState(c.to, c.force);
    EXPECT_EQ(actor->state, c.state);
    EXPECT_EQ(actor->alive, c.alive);
}

// A dying actor leaves that state by force alone, and being forced into another state sets alive
// to 1. State_AB never replaces an attack in these cases, forced or not, but does replace idling
// and walking.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseActorState,
    testing::Values(StateCase{"dying_keeps_its_state", State_Die, State_Idle, false, State_Die, 0},
                    StateCase{"forced_revives", State_Die, State_Idle, true, State_Idle, 1},
                    StateCase{"forced_death_stays_dead", State_Die, State_Die, true, State_Die, 0},
                    StateCase{"damage_keeps_an_attack", State_Attack_Secondary, State_AB, false,
                              State_Attack_Secondary, 0},
                    StateCase{"damage_keeps_a_forced_attack", State_Attack_Extra, State_AB, true,
                              State_Attack_Extra, 0},
                    StateCase{"damage_while_idle", State_Idle, State_AB, false, State_AB, 0},
                    StateCase{"damage_while_walking", State_Move, State_AB, false, State_AB, 0},
                    StateCase{"attack_ends", State_Attack_Primary, State_Idle, false, State_Idle, 0},
                    StateCase{"death", State_Move, State_Die, false, State_Die, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(BaseActorTest, DyingActorNeitherWalksNorPlaysButReportsItsAliveFlag) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->MoveTo({9, 5}, false);
    actor->Update();
    actor->SetState(State_Die, false);
    // SetState leaves the alive flag alone, so the update still returns 1 for a dying actor. It
    // returns 0 once the flag is cleared separately.
    EXPECT_EQ(actor->Update(), 1);
    EXPECT_EQ(actor->pixel.x, 134 * kPixel);
    actor->alive = 0;
    EXPECT_EQ(actor->Update(), 0);
}

// --- Vitals and display values --------------------------------------------------------------------------

TEST_F(BaseActorTest, VitalsAreClampedWhenRead) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->SetMaxHealth(100);
    actor->SetHealth(120);
    EXPECT_EQ(actor->GetHealth(), 100);
    actor->SetHealth(-5);
    EXPECT_EQ(actor->GetHealth(), 0);
    actor->AddHealth(30);
    // The stored value was -5, not the 0 that was read, so adding 30 gives 25. Clamping on writing
    // would give 30 here.
    EXPECT_EQ(actor->health, 25);
    actor->SetMaxEnergy(50);
    actor->AddEnergy(-3);
    EXPECT_EQ(actor->energy, -3);
    EXPECT_EQ(actor->GetEnergy(), 0);
}

TEST_F(BaseActorTest, VisibilitySetsTheAlphaAndRefusesOtherValues) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->SetVisibility(2);
    EXPECT_EQ(actor->alpha, 64);
    actor->SetVisibility(1);
    EXPECT_EQ(actor->alpha, 0);
    // Alpha is 0 at this point, so a refused value that fell back to opaque would be noticed. The
    // same holds for -1 below.
    actor->SetVisibility(3);
    EXPECT_TRUE(Asserted("false"));
    EXPECT_EQ(actor->alpha, 0);
    actor->SetVisibility(-1);
    EXPECT_EQ(actor->alpha, 0);
    actor->SetVisibility(0);
    EXPECT_EQ(actor->alpha, 255);
}

// Keeps the order of the manager's list, so a test can also see whether a marker was taken out and
// added again.
std::vector<lumora::i32> MarkerTypesOf(const MarkersManager& markers) {
    std::vector<lumora::i32> types;
    for (const Marker* marker : markers.markers)
        types.push_back(marker->type);
    return types;
}

TEST_F(BaseActorTest, NpcRoleReplacesTheRoleSign) {
    BaseActor* actor = AddActor(1, {5, 5});
    // Each pair is a role and the marker type expected for it. The roles are set one after the
    // other on the same actor, so a sign that isn't removed would show as a second entry.
    const std::pair<lumora::i32, lumora::i32> roles[] = {{1, 4}, {2, 7}, {3, 8}, {4, 9},
                                                         {5, 3}, {6, 2}, {7, 6}, {8, 5}};
    for (const auto& [role, marker] : roles) {
        actor->SetNpcRole(role);
        EXPECT_EQ(MarkerTypesOf(play_.markers_manager), (std::vector<lumora::i32>{marker})) << role;
    }
    play_.markers_manager.AddMarker(actor, MarkerTypes::Selection);
    actor->SetNpcRole(8);  // the same role changes nothing
    // The sign still stands before the selection marker, type 1. Removing and adding it again
    // would have put it behind.
    EXPECT_EQ(MarkerTypesOf(play_.markers_manager), (std::vector<lumora::i32>{5, 1}));
    actor->SetNpcRole(0);
    EXPECT_EQ(MarkerTypesOf(play_.markers_manager), (std::vector<lumora::i32>{1}));
    EXPECT_FALSE(LoggedError());
    // The role is stored although it has no marker type. The assertion fires and no sign is added,
    // so the selection marker stays alone.
    actor->SetNpcRole(9);
    EXPECT_TRUE(Asserted("marker_type != Bad"));
    EXPECT_EQ(actor->npc_role, 9);
    EXPECT_EQ(MarkerTypesOf(play_.markers_manager), (std::vector<lumora::i32>{1}));
}

TEST_F(BaseActorTest, RemovedActorLeavesTargetsAndMarkersAndPlaysItsQueue) {
    for (auto& handler : play_.actions_manager.handlers)
        handler = &Record;
    g_dispatched.clear();
    BaseActor* victim = AddActor(3, {9, 9});
    BaseActor* chaser = AddActor(1, {5, 5});
    chaser->SetTargetId(3);
    play_.markers_manager.AddMarker(victim, MarkerTypes::Selection);
    victim->QueueAction(Action(4));
    // Removal plays the waiting action without an update and clears the pointer in the chaser,
    // which would otherwise keep an actor no longer in the session.
    play_.RemoveActor(3, false);
    EXPECT_EQ(chaser->target, nullptr);
    EXPECT_EQ(chaser->target_id, 3u);  // looked up again if it comes back
    EXPECT_TRUE(play_.markers_manager.markers.empty());
    EXPECT_EQ(play_.FindActor(3), nullptr);
    EXPECT_EQ(g_dispatched, (std::vector<int>{4}));
}

}  // namespace
}  // namespace game_test
