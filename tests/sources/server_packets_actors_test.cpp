// The game session's monster, corpse, object, action, doll and local-hero packets against a loopback game
// server: monsters appearing and walking, actions gathered to their effect count, kills and corpses,
// objects, fog, and every refusal of a bad packet with hand-written bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sources/Actors/Player.h"
#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/SolidCorpse.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Cache.h"
#include "sources/FX/DartBase.h"
#include "sources/GameGui/MenuGame.h"
#include "tests/sources/server_actors_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::kFixedOne;
using master_test::Record;

constexpr lumora::u16 kWolfId = 100;

class ServerActors : public ServerActorsTest {
protected:
    // In the world with a wolf of id 100 standing at (10, 10).
    void EnterWithWolf() {
        Enter();
        ASSERT_EQ(Deliver(AddMonster(kWolfId, kWolf, 10, 10, 10, 10)), 1);
        ASSERT_NE(play().FindActor(kWolfId), nullptr);
    }
    // The packets arrive and are handled, without the rest of the step: the handlers' result.
    i32 Handle(const std::string& bytes) {
        Arrive(bytes);
        return play().UpdateServerPackets();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
};

TEST_F(ServerActors, AMonsterAppearsOnItsCellAndWalksToItsDestination) {
    Enter();
    // Speed 0.5 doubled: one pixel per step; attack range 0: all the way.
    ASSERT_EQ(Deliver(AddMonster(kWolfId, kWolf, 10, 10, 14, 10, 0x8000).U8(22, 0)), 1);
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->GetClassID(), ObjectClassID::OCID_SolidMonster);
    EXPECT_NE(static_cast<SolidMonster*>(wolf)->animation, nullptr);
    EXPECT_EQ(wolf->speed, kFixedOne);
    EXPECT_TRUE(wolf->is_npc);
    EXPECT_EQ(wolf->monster_type_id, kWolf);
    EXPECT_EQ(wolf->name, lumora::WString(language_.GetIngameString(wolf->name_string_id)));
    EXPECT_EQ(wolf->health, 40);
    EXPECT_EQ(wolf->max_health, 50);
    EXPECT_EQ(wolf->max_energy, 12);
    EXPECT_EQ(wolf->shadow_kind, 2);  // the values of monster class 3
    EXPECT_EQ(wolf->destination, (lumora::Point{14, 10}));
    Steps(4 * 24 + 4);
    EXPECT_EQ(wolf->CellPosition(), (lumora::Point{14, 10}));
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ServerActors, SpeedsAreDoubledWideAndSaturate) {
    Enter();
    ASSERT_EQ(Deliver(AddMonster(101, kWolf, 10, 10, 10, 10, 0x7FFFFFFF) +
                      AddMonster(102, kWolf, 11, 10, 11, 10, 0x80000000) +
                      AddMonster(103, kWolf, 12, 10, 12, 10, 0)),
              1);
    EXPECT_EQ(play().FindActor(101)->speed, INT32_MAX);
    EXPECT_EQ(play().FindActor(102)->speed, INT32_MIN);
    EXPECT_EQ(play().FindActor(103)->speed, 0);
}

TEST_F(ServerActors, ADollMonsterIsAHeroLikeNpcThatSwitchesWeaponSets) {
    Enter();
    ASSERT_EQ(Deliver(AddMonster(101, kGuard, 10, 10, 10, 10).U8(25, 1)), 1);
    Player* guard = AsPlayer(play().FindActor(101));
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->is_npc);
    EXPECT_EQ(guard->Faction(), 1);
    EXPECT_EQ(guard->gender, 1);  // the doll record's look
    constexpr int kHeadLayer = 4;
    EXPECT_EQ(guard->c_actor.item_graphic_ids[kHeadLayer], 1);  // a woman's head of faction 1
    EXPECT_EQ(guard->shadow_kind, 3);
    ASSERT_NE(guard->equipment[HeroDollSlots::Body], nullptr);  // doll slot 3: item 20
    EXPECT_EQ(guard->equipment[HeroDollSlots::Body], items_.GetItem(20));
    EXPECT_EQ(guard->equipment[HeroDollSlots::MainHand], items_.GetItem(1));  // the second set's weapon
    EXPECT_EQ(guard->equipment[HeroDollSlots::OffHand], nullptr);
    EXPECT_EQ(guard->equipment[HeroDollSlots::Helmet], items_.GetItem(33));  // doll slot 1: the hood

    EXPECT_EQ(Deliver(Record(6, 59).U16(2, 101).U8(4, 0)), 1);
    EXPECT_EQ(guard->equipment[HeroDollSlots::MainHand], nullptr);  // the doll's own slot 2 is empty
    EXPECT_EQ(guard->equipment[HeroDollSlots::OffHand], items_.GetItem(21));
    EXPECT_EQ(Deliver(Record(6, 59).U16(2, 101).U8(4, 1)), 1);
    EXPECT_EQ(guard->equipment[HeroDollSlots::MainHand], items_.GetItem(1));
}

// A movement packet to the wolf at (10, 10), whose attack range is 3 and whose target, monster 101, has
// left the view: the actor it names, the target and the cell it carries, and what the wolf is left with.
// An unknown actor makes the packet do nothing; a cell off the location is refused only where it would be
// walked to, before anything changes.
struct MovementCase {
    const char* name;
    std::string bytes;
    lumora::Point destination;  // the wolf's, (10, 10) when it stays
    lumora::i16 attack_range;
    lumora::u32 target_id;  // what the wolf chases once monster 101 is back in view, 0: nothing
    bool refused;           // an error line written, and nothing else changed
};

constexpr lumora::u16 kGoneId = 101;
constexpr lumora::u16 kCorpseId = 900;  // lies at (15, 10)
constexpr lumora::u16 kUnknownId = 555;

master_test::Record Move(lumora::u16 actor, lumora::u8 x, lumora::u8 y, lumora::u8 range) {
    return Record(10, 15).U16(2, actor).U8(4, x).U8(5, y).U8(8, range);
}
master_test::Record Chase(lumora::u16 actor, lumora::u16 target, lumora::u8 x, lumora::u8 y,
                          lumora::u8 range) {
    return Record(12, 16).U16(2, actor).U16(4, target).U8(6, x).U8(7, y).U8(10, range);
}
master_test::Record MoveToCorpse(lumora::u16 actor, lumora::u16 corpse, lumora::u8 x, lumora::u8 y) {
    return Record(8, 18).U16(2, actor).U16(4, corpse).U8(6, x).U8(7, y);
}

const MovementCase kMovements[] = {
    {"move_unknown_actor_cell_off", Move(kUnknownId, 28, 10, 2), {10, 10}, 3, kGoneId, false},
    {"chase_unknown_actor_cell_off", Chase(kUnknownId, kHeroId, 40, 10, 2), {10, 10}, 3, kGoneId, false},
    {"corpse_unknown_actor_cell_off", MoveToCorpse(kUnknownId, 999, 28, 4), {10, 10}, 3, kGoneId, false},
    {"stop_unknown_actor", Record(4, 17).U16(2, kUnknownId), {10, 10}, 3, kGoneId, false},
    {"chase_range_unknown_actor", Record(6, 19).U16(2, kUnknownId).U8(4, 2), {10, 10}, 3, kGoneId, false},
    {"move", Move(kWolfId, 12, 10, 2), {12, 10}, 2, 0, false},
    {"chase_target_in_view_cell_off", Chase(kWolfId, kHeroId, 28, 28, 2), {10, 10}, 2, kHeroId, false},
    {"chase_target_out_of_view_cell_off", Chase(kWolfId, kUnknownId, 28, 10, 2), {10, 10}, 3, kGoneId, true},
    {"corpse_known_cell_off", MoveToCorpse(kWolfId, kCorpseId, 28, 28), {15, 10}, 1, 0, false},
    {"corpse_unknown_cell_on", MoveToCorpse(kWolfId, 999, 12, 10), {12, 10}, 1, 0, false},
    {"corpse_unknown_cell_off", MoveToCorpse(kWolfId, 999, 28, 10), {10, 10}, 3, kGoneId, true},
    {"stop", Record(4, 17).U16(2, kWolfId), {10, 10}, 3, 0, false},
    {"chase_range", Record(6, 19).U16(2, kWolfId).U8(4, 2), {10, 10}, 2, kGoneId, false},
};

class ServerActorsMovement : public ServerActors, public testing::WithParamInterface<MovementCase> {};

TEST_P(ServerActorsMovement, TakesTheActorTargetAndCellItNames) {
    const MovementCase& c = GetParam();
    EnterWithWolf();
    ASSERT_EQ(Handle(AddCorpse(kCorpseId, 15, 10, 0, 0) + AddMonster(kGoneId, kWolf, 12, 12, 12, 12) +
                     Chase(kWolfId, kGoneId, 10, 10, 1) + Record(4, 14).U16(2, kGoneId)),
              1);
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_EQ(wolf->target, nullptr);
    ASSERT_EQ(wolf->target_id, kGoneId);
    wolf->SetAttackRange(3);

    ASSERT_EQ(Handle(c.bytes), 1);
    EXPECT_EQ(wolf->destination, c.destination);
    EXPECT_EQ(wolf->attack_range, c.attack_range);
    EXPECT_EQ(wolf->target_id, c.target_id);
    const std::string refusal =
        "ERROR: Packet " + std::to_string(static_cast<lumora::u8>(c.bytes[1])) + " refused";
    EXPECT_EQ(LoggedLine(refusal), c.refused);
    EXPECT_EQ(LoggedError(), c.refused);

    // A target id the wolf kept binds again when its actor comes back.
    ASSERT_EQ(Handle(AddMonster(kGoneId, kWolf, 12, 12, 12, 12)), 1);
    Step();
    EXPECT_EQ(wolf->target, c.target_id ? play().FindActor(c.target_id) : nullptr);
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Packets, ServerActorsMovement, testing::ValuesIn(kMovements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerActors, AnActionOfThreeEffectsCompletesOnceOverAnEffectAndAnEffectsPacket) {
    EnterWithWolf();
    ASSERT_EQ(Handle(Action(kWolfId, 3, ServerActions::MonsterAttackMelee) + Effect(kHeroId, 1, 5) +
                     Effects({{{kHeroId, 1, 6}}, {{kHeroId, 1, 7}}})),
              1);
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_EQ(wolf->action_queue.size(), 1u);
    const ServerAction& action = wolf->action_queue[0];
    EXPECT_EQ(action.caller_actor_id, kWolfId);
    EXPECT_EQ(action.action_id, ServerActions::MonsterAttackMelee);
    ASSERT_EQ(action.effects.size(), 3u);
    EXPECT_EQ(action.effects[0].data[0], 5);
    EXPECT_EQ(action.effects[2].data[0], 7);
    EXPECT_EQ(play().pending_action.effects_count, 0);
    EXPECT_TRUE(play().pending_action.effects.empty());
    EXPECT_TRUE(play().effects_manager.delayed_effects.empty());
}

// A list grown past its announced count is not the action announced: it stays pending whatever follows,
// and the next announcement drops it.
TEST_F(ServerActors, AnActionWhoseEffectsGoPastTheCountStaysPendingUntilTheNextOneDropsIt) {
    EnterWithWolf();
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_EQ(Handle(Action(kWolfId, 3, ServerActions::MonsterAttackMelee) +
                     Effects({{{kHeroId, 1, 1}}, {{kHeroId, 1, 2}}, {{kHeroId, 1, 3}}, {{kHeroId, 1, 4}}})),
              1);
    ASSERT_EQ(Handle(Effect(kHeroId, 1, 5) + Effects({{{kHeroId, 1, 6}}})), 1);
    EXPECT_TRUE(wolf->action_queue.empty());
    EXPECT_EQ(play().pending_action.effects_count, 3);
    EXPECT_EQ(play().pending_action.caller_actor_id, kWolfId);
    EXPECT_TRUE(play().effects_manager.delayed_effects.empty());

    ASSERT_EQ(Handle(Action(kWolfId, 1, ServerActions::MonsterAttackRanged) + Effect(kHeroId, 1, 7)), 1);
    ASSERT_EQ(wolf->action_queue.size(), 1u);
    EXPECT_EQ(wolf->action_queue[0].action_id, ServerActions::MonsterAttackRanged);
    ASSERT_EQ(wolf->action_queue[0].effects.size(), 1u);
    EXPECT_EQ(wolf->action_queue[0].effects[0].data[0], 7);
    EXPECT_EQ(play().pending_action.effects_count, 0);
    EXPECT_TRUE(play().effects_manager.delayed_effects.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ServerActors, ANewActionDropsTheOneBeingGatheredAndZeroEffectsCompleteAtOnce) {
    EnterWithWolf();
    ASSERT_EQ(Handle(Action(kWolfId, 2, ServerActions::MonsterAttackMelee) + Effect(kHeroId, 1, 9) +
                     Action(kWolfId, 0, ServerActions::MonsterAttackRanged)),
              1);
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_EQ(wolf->action_queue.size(), 1u);
    EXPECT_EQ(wolf->action_queue[0].action_id, ServerActions::MonsterAttackRanged);
    EXPECT_TRUE(wolf->action_queue[0].effects.empty());
    // A caller out of view has its action dispatched at once: nothing stays pending or queued.
    ASSERT_EQ(Handle(Action(555, 1, ServerActions::MonsterAttackMelee) + Effect(kHeroId, 1, 9)), 1);
    EXPECT_EQ(play().pending_action.effects_count, 0);
    EXPECT_EQ(wolf->action_queue.size(), 1u);
}

TEST_F(ServerActors, EffectsWithNothingPendingAreQueuedInOrderWithoutDelay) {
    EnterWithWolf();
    ASSERT_EQ(Handle(Effect(kHeroId, 2, 1) + Effects({{{kHeroId, 2, 2}}, {{kHeroId, 2, 3}}})), 1);
    const auto& queued = play().effects_manager.delayed_effects;
    ASSERT_EQ(queued.size(), 3u);
    for (lumora::u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(queued[i].effect_data.data[0], i + 1);
        EXPECT_EQ(queued[i].delay, 0);
    }
}

TEST_F(ServerActors, TheHerosOwnSkillUseResetsItsSelection) {
    EnterWithWolf();
    play().skills_manager.selected_skill = 2;
    ASSERT_EQ(Handle(Action(kHeroId, 2, ServerActions::UseSkill, 1)), 1);
    EXPECT_TRUE(play().skills_manager.SkillSelected());  // another skill's answer
    ASSERT_EQ(Handle(Action(kHeroId, 2, ServerActions::UseSkill, 2)), 1);
    EXPECT_FALSE(play().skills_manager.SkillSelected());
    EXPECT_EQ(play().pending_action.effects_count, 2);
}

TEST_F(ServerActors, AKilledMonsterQueuesItsDeathAndKeepsItsCorpseData) {
    EnterWithWolf();
    ASSERT_EQ(Handle(Kill(kWolfId, 900, kHeroId, 10, 10)), 1);
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->health, 0);
    EXPECT_EQ(wolf->corpse_data.corpse_id, 900);
    EXPECT_EQ(wolf->corpse_data.owner_id, kHeroId);
    ASSERT_EQ(wolf->action_queue.size(), 1u);
    EXPECT_EQ(wolf->action_queue[0].action_id, ServerActions::Die);
    EXPECT_EQ(wolf->action_queue[0].caller_actor_id, kWolfId);
    EXPECT_TRUE(play().corpses.empty());
}

TEST_F(ServerActors, AKilledMonsterBecomesItsCorpseWhenItsDeathDelayIsOver) {
    EnterWithWolf();
    ASSERT_EQ(Deliver(Kill(kWolfId, 900, kHeroId, 10, 10)), 1);
    int steps = 1;
    while (play().FindActor(kWolfId) && steps < 60) {
        EXPECT_EQ(Corpse(900), nullptr);
        Step();
        ++steps;
    }
    EXPECT_EQ(play().FindActor(kWolfId), nullptr);
    EXPECT_GE(steps, 30);  // one second of dying
    BaseCorpse* corpse = Corpse(900);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_SolidCorpse);
    EXPECT_EQ(corpse->CellPosition(), (lumora::Point{10, 10}));
    EXPECT_EQ(corpse->owner_id, kHeroId);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A kill without a corpse id ends the dying without a corpse, rotten or not.
class DyingWithoutCorpseId : public ServerActors, public testing::WithParamInterface<bool> {};

TEST_P(DyingWithoutCorpseId, LeavesNoCorpse) {
    EnterWithWolf();
    ASSERT_EQ(Deliver(Kill(kWolfId, 0, kHeroId, 10, 10)), 1);
    if (GetParam()) {
        ASSERT_EQ(Deliver(Record(4, 60).U16(2, 0)), 1);
    }
    for (int steps = 0; play().FindActor(kWolfId) && steps < 60; ++steps)
        Step();
    EXPECT_EQ(play().FindActor(kWolfId), nullptr);
    EXPECT_TRUE(play().corpses.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Rotten, DyingWithoutCorpseId, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "rotten" : "fresh"); });

// A slime's missile at the hero, at each stage of its life when the location changes: its action still
// queued, launched and waiting for the strike, and in flight. The change drops the monster animations
// the missile plays; the missile goes with them.
struct MissileStage {
    const char* name;
    int steps;  // after the action arrived
    bool launched;
    bool flying;  // its flight has started
};

class MissileAtLocationChange : public ServerActors, public testing::WithParamInterface<MissileStage> {};

TEST_P(MissileAtLocationChange, GoesWithTheOldLocation) {
    const MissileStage& stage = GetParam();
    constexpr lumora::u16 kSlimeId = 101;
    constexpr lumora::u16 kSlime = 2;
    Enter();
    play().main_player_id = kHeroId;
    gui_->ShowGameScreen();
    ASSERT_EQ(Deliver(AddMonster(kSlimeId, kSlime, 10, 10, 10, 10)), 1);
    ASSERT_EQ(Handle(Action(kSlimeId, 1, ServerActions::MonsterAttackRanged) + Effect(kHeroId, 1, 5)), 1);
    Steps(stage.steps);
    ASSERT_EQ(play().darts.size(), stage.launched ? 1u : 0u);
    if (stage.launched) {
        ASSERT_EQ(play().darts[0]->flight_computed, stage.flying ? 1 : 0);
    }

    play().ClearWorld();
    EXPECT_TRUE(play().darts.empty());
    Steps(2);
    gui_->DrawAll(&render_);
    render_.Flush();
    EXPECT_FALSE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Stages, MissileAtLocationChange,
                         testing::Values(MissileStage{"queued", 0, false, false},
                                         MissileStage{"waiting", 2, true, false},
                                         MissileStage{"in_flight", 11, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerActors, AMonsterMovesChasesTheHeroAndStops) {
    EnterWithWolf();
    BaseActor* wolf = play().FindActor(kWolfId);
    ASSERT_EQ(Deliver(Record(10, 15).U16(2, kWolfId).U8(4, 10).U8(5, 14).U8(6, 10).U8(7, 14)), 1);
    EXPECT_EQ(wolf->destination, (lumora::Point{10, 14}));
    Steps(40);
    // The hero is in view: the chase follows it, up to the attack range.
    ASSERT_EQ(Deliver(Record(12, 16).U16(2, kWolfId).U16(4, kHeroId).U8(6, 3).U8(7, 3).U8(10, 1)), 1);
    EXPECT_EQ(wolf->target, hero_);
    EXPECT_EQ(wolf->attack_range, 1);
    Steps(10);
    ASSERT_EQ(Deliver(Record(4, 17).U16(2, kWolfId)), 1);
    EXPECT_EQ(wolf->target, nullptr);
    EXPECT_EQ(wolf->destination, wolf->NextCellPosition());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ServerActors, AnUnknownActorsKillMakesAStaleHeroCorpseAtOnceReplacingOneOfItsId) {
    Enter();
    ASSERT_EQ(Deliver(Kill(555, 901, kHeroId, 5, 6)), 1);
    ASSERT_EQ(Deliver(Kill(556, 901, 12, 6, 6)), 1);
    ASSERT_EQ(play().corpses.size(), 1u);
    BaseCorpse* corpse = Corpse(901);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
    EXPECT_EQ(corpse->CellPosition(), (lumora::Point{6, 6}));
    EXPECT_EQ(corpse->owner_id, 12);
    EXPECT_EQ(corpse->shadow_kind, 3);
    EXPECT_TRUE(corpse->active);
}

TEST_F(ServerActors, CorpsesOfEachKindFadeOnceAndChangeOwner) {
    Enter();
    ASSERT_EQ(Deliver(AddCorpse(900, 5, 5, kWolf, 0) + AddCorpse(901, 6, 5, 0, kHeroId) +
                      AddCorpse(902, 7, 5, kGuard, 0)),
              1);
    EXPECT_EQ(Corpse(900)->GetClassID(), ObjectClassID::OCID_SolidCorpse);
    EXPECT_NE(static_cast<SolidCorpse*>(Corpse(900))->frame, nullptr);
    EXPECT_EQ(Corpse(900)->shadow_kind, 2);
    EXPECT_EQ(Corpse(901)->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
    EXPECT_EQ(Corpse(902)->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
    EXPECT_NE(Corpse(902)->name_string_id, 0);  // the guard's name

    ASSERT_EQ(Deliver(Record(6, 30).U16(2, 900).U16(4, kHeroId) + Record(4, 29).U16(2, 900)), 1);
    EXPECT_EQ(Corpse(900)->owner_id, kHeroId);
    const lumora::Fixed fading = Corpse(900)->fade_timer;
    EXPECT_LT(fading, kFixedOne);
    EXPECT_GT(fading, 0);
    ASSERT_EQ(Deliver(Record(4, 29).U16(2, 900)), 1);  // does not restart the fade
    EXPECT_LT(Corpse(900)->fade_timer, fading);
    Steps(30);
    EXPECT_EQ(Corpse(900), nullptr);
    EXPECT_EQ(play().corpses.size(), 2u);
}

TEST_F(ServerActors, RotCorpseMarksTheDyingActorOrLeavesAStaleCorpse) {
    EnterWithWolf();
    play().FindActor(kWolfId)->corpse_data.corpse_id = 903;
    ASSERT_EQ(Handle(Record(4, 60).U16(2, 903)), 1);
    EXPECT_EQ(play().FindActor(kWolfId)->corpse_data.rotten, 1);
    ASSERT_EQ(Handle(AddCorpse(901, 6, 5, 0, kHeroId) + Record(4, 60).U16(2, 901)), 1);
    EXPECT_EQ(Corpse(901)->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
}

TEST_F(ServerActors, ObjectsAreAddedReplacedStatedAndRemoved) {
    Enter();
    ASSERT_EQ(Deliver(AddObject(5, kChest, 0, 8, 8)), 1);
    IAObject* chest = Object(5);
    ASSERT_NE(chest, nullptr);
    EXPECT_NE(chest->animation, nullptr);
    EXPECT_EQ(chest->CellPosition(), (lumora::Point{8, 8}));
    EXPECT_FALSE(chest->name.empty());

    ASSERT_EQ(Deliver(AddObject(5, kPlainStone, 1, 9, 8)), 1);
    IAObject* stone = Object(5);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->animation, nullptr);
    EXPECT_EQ(stone->CellPosition(), (lumora::Point{9, 8}));
    ASSERT_EQ(Deliver(Record(6, 40).U16(2, 5).U16(4, 3)), 1);
    EXPECT_EQ(stone->state, 3);
    ASSERT_EQ(Deliver(Record(4, 39).U16(2, 5)), 1);
    EXPECT_EQ(Object(5), nullptr);
}

TEST_F(ServerActors, AnInvisibleActorIsNoLongerTheHerosTarget) {
    EnterWithWolf();
    hero_->SetTargetId(kWolfId);
    ASSERT_EQ(Deliver(Record(6, 43).U16(2, kWolfId).U8(4, 2)), 1);
    EXPECT_EQ(play().FindActor(kWolfId)->alpha, 64);
    EXPECT_EQ(hero_->target_id, kWolfId);
    ASSERT_EQ(Deliver(Record(6, 43).U16(2, kWolfId).U8(4, 1)), 1);
    EXPECT_EQ(play().FindActor(kWolfId)->alpha, 0);
    EXPECT_EQ(hero_->target_id, 0u);
}

TEST_F(ServerActors, ModeAttitudeAndRole) {
    EnterWithWolf();
    ASSERT_EQ(Deliver(Record(6, 44).U16(2, kWolfId).U8(4, 3) + Record(6, 46).U16(2, kWolfId).U8(4, 2) +
                      Record(6, 37).U16(2, kWolfId).U16(4, 1)),
              1);
    BaseActor* wolf = play().FindActor(kWolfId);
    EXPECT_EQ(wolf->mode, 3);
    EXPECT_EQ(wolf->attitude, 2);
    EXPECT_EQ(wolf->npc_role, 1);
}

TEST_F(ServerActors, DollUpdatesChangeAHerosSlotAndItsCachedAppearance) {
    Enter();
    ASSERT_EQ(Deliver(AddMonster(101, kGuard, 10, 10, 10, 10)), 1);
    ASSERT_EQ(Deliver(Record(8, 26).U16(2, 101).U16(4, 22).U8(6, HeroDollSlots::Helmet)), 1);
    Player* guard = AsPlayer(play().FindActor(101));
    EXPECT_EQ(guard->equipment[HeroDollSlots::Helmet], items_.GetItem(22));
    CacheRecord* record = play().cache->Find(101);
    ASSERT_NE(record, nullptr);  // stored whole from the hero in view
    EXPECT_EQ(record->item_ids[HeroDollSlots::Helmet], 22);

    // Out of view: only the cached item and its hash change.
    const lumora::u32 hash = record->doll_hash;
    play().RemoveActor(101, false);
    ASSERT_EQ(Deliver(Record(8, 26).U16(2, 101).U16(4, 20).U8(6, HeroDollSlots::Helmet)), 1);
    EXPECT_EQ(record->item_ids[HeroDollSlots::Helmet], 20);
    EXPECT_NE(record->doll_hash, hash);
}

TEST_F(ServerActors, ReputationItemUseSkillsAndFog) {
    Enter();
    gui_->menu_game->icon_shown = 1;
    ASSERT_EQ(Deliver(Record(8, 45).U32(4, 1500) + Record(4, 64).U16(2, 5)), 1);
    EXPECT_EQ(hero_->reputation, 1500);
    EXPECT_EQ(play().ItemCooldownSeconds(), 5);
    EXPECT_EQ(gui_->menu_game->icon_shown, 0u);

    ASSERT_EQ(Handle(Record(16, 23).U16(2, 2).U8(4, 1).U8(5, 3).U8(7, 40).U16(8, 25).U8(10, 9).U8(11, 255)),
              1);
    ASSERT_NE(play().skills_manager.FindSkill(1), nullptr);
    EXPECT_EQ(play().skills_manager.FindSkill(1)->level, 3);
    EXPECT_EQ(play().skills_manager.FindSkill(1)->cooldown, 5 * kFixedOne / 2);
    EXPECT_EQ(play().skills_manager.FindSkill(9), nullptr);

    ASSERT_EQ(Deliver(Record(10, 63).U8(2, 3).U8(3, 1).U8(4, 5).U8(5, 1).U8(6, 2).U8(7, 7).U8(8, 2).U8(9, 3)),
              1);
    auto layer = loader_.uncovered.find(1);
    ASSERT_NE(layer, loader_.uncovered.end());
    ASSERT_EQ(layer->value.size(), 3u);
    EXPECT_EQ(layer->value[0].x, 2);
    EXPECT_EQ(layer->value[0].y, 3);
    EXPECT_EQ(layer->value[1].y, 7);
    EXPECT_EQ(layer->value[2].x, 5);
}

// A packet the session refuses: the handler's result, the line it logs, and nothing else changed.
struct RefusalCase {
    const char* name;
    std::string bytes;
    i32 result;        // 0: an assertion stops the step; 1: dropped with an error line
    const char* line;  // the assertion's expression, or the start of the error line
};

std::string Wrong(uint8_t size, uint8_t type) {
    return Record(size, type);
}

const RefusalCase kRefusals[] = {
    {"move_to_corpse_size", Wrong(9, 18), 0, "packet_in->size == sizeof(SVP_MOVE_TO_CORPSE)"},
    {"move_to_corpse_cell", Record(8, 18).U16(2, kWolfId).U8(6, 28), 1, "ERROR: Packet 18 refused"},
    {"action_size", Wrong(7, 20), 0, "packet_in->size == sizeof(SVP_USE_ACTION_MULTIEFFECTS)"},
    {"effect_size", Wrong(11, 21), 0, "packet_in->size == sizeof(SVP_EFFECT)"},
    {"effects_count_past_end", Record(12, 22).U16(2, 2).U16(4, kHeroId).U8(6, 1), 1,
     "ERROR: Packet 22 refused"},
    {"effects_header_only", Record(3, 22), 1, "ERROR: Packet 22 refused"},
    {"skills_count_past_end", Record(10, 23).U16(2, 2).U8(4, 1).U8(5, 1), 1, "ERROR: Packet 23 refused"},
    {"monster_size", Wrong(27, 24), 0, "packet_in->size == sizeof(SVP_ADD_MONSTER)"},
    {"monster_dest_outside", Record(28, 24).U16(2, 101).U16(8, kWolf).U8(10, 3).U8(11, 4).U8(12, 40), 1,
     "ERROR: Packet 24 refused"},
    {"monster_id_taken", Record(28, 24).U16(2, kWolfId).U16(8, kWolf).U8(10, 3).U8(11, 4).U8(12, 3).U8(13, 4),
     0, "!monster"},
    {"monster_type_unknown", Record(28, 24).U16(2, 101).U16(8, 77).U8(10, 3).U8(11, 4).U8(12, 3).U8(13, 4), 0,
     "monster_data"},
    {"monster_cell_outside",
     Record(28, 24).U16(2, 101).U16(8, kWolf).U8(10, 30).U8(11, 4).U8(12, 3).U8(13, 4), 0,
     "location.IsFree(packet->curr_pos)"},
    {"doll_monster_cell_outside",
     Record(28, 24).U16(2, 101).U16(8, kGuard).U8(10, 30).U8(11, 4).U8(12, 3).U8(13, 4), 0,
     "location.IsFree(packet->curr_pos)"},
    {"doll_slot", Record(8, 26).U16(2, 12).U16(4, 1).U8(6, 7), 0,
     "packet->slot_id < HeroDollSlots::TotalVisibleSlots"},
    {"doll_of_local_hero", Record(8, 26).U16(2, kHeroId).U16(4, 1).U8(6, 2), 0, "player != local_player"},
    {"doll_of_monster", Record(8, 26).U16(2, kWolfId).U16(4, 1).U8(6, 2), 1, "ERROR: Packet 26 refused"},
    {"kill_cell_outside", Kill(555, 901, 0, 3, 28), 1, "ERROR: Packet 27 refused"},
    {"kill_size", Wrong(11, 27), 0, "packet_in->size == sizeof(SVP_KILL_ACTOR)"},
    {"corpse_cell_outside", AddCorpse(901, 255, 0, 0, 0), 1, "ERROR: Packet 28 refused"},
    {"corpse_id_taken", AddCorpse(900, 3, 3, 0, 0), 0, "!corpse"},
    {"rot_monster_corpse", Record(4, 60).U16(2, 900), 0,
     "corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseFresh || "
     "corpse->GetClassID() == ObjectClassID::OCID_PlayerCorpseStale"},
    {"role_unknown_actor", Record(6, 37).U16(2, 555).U16(4, 1), 0, "player"},
    {"object_cell_outside", AddObject(5, kChest, 0, 28, 0), 1, "ERROR: Packet 38 refused"},
    {"object_type_unknown", AddObject(5, 77, 0, 3, 3), 0, "ia_object_data"},
    {"remove_unknown_object", Record(4, 39).U16(2, 5), 0, "object"},
    {"state_unknown_object", Record(6, 40).U16(2, 5).U16(4, 1), 0, "object"},
    {"weapon_set_of_monster", Record(6, 59).U16(2, kWolfId).U8(4, 1), 0,
     "ObjectClassID::IsCollected(player->GetClassID())"},
    {"weapon_set_of_local_hero", Record(6, 59).U16(2, kHeroId).U8(4, 1), 0, "player != local_player"},
    {"fog_count_past_end", Record(6, 63).U8(2, 2).U8(3, 0).U8(4, 1).U8(5, 1), 1, "ERROR: Packet 63 refused"},
    {"fog_without_layer", Record(3, 63), 1, "ERROR: Packet 63 refused"},
    {"item_used_size", Wrong(5, 64), 0, "packet_in->size == sizeof(SVP_ITEM_USED)"},
};

class ServerActorsRefusal : public ServerActors, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ServerActorsRefusal, LogsItAndChangesNothing) {
    const RefusalCase& c = GetParam();
    EnterWithWolf();
    ASSERT_EQ(Deliver(AddCorpse(900, 12, 12, kWolf, 0)), 1);
    const size_t actors = play().actors.size();
    // The handler reads the record from a buffer of exactly its size, where a read past it is a finding.
    std::vector<lumora::u8> packet(c.bytes.begin(), c.bytes.end());
    auto buffer = std::make_unique<lumora::u8[]>(packet.size());
    std::copy(packet.begin(), packet.end(), buffer.get());
    EXPECT_EQ((play().*play().packet_handlers[packet[1]])(buffer.get()), c.result);
    if (c.result == 0) {
        EXPECT_TRUE(Asserted(c.line)) << c.line;
        EXPECT_TRUE(system_.IsQuitRequested());
    } else {
        EXPECT_FALSE(system_.IsQuitRequested());
        bool logged = false;
        for (const std::string& line : Logged())
            logged = logged || line.rfind(c.line, 0) == 0;
        EXPECT_TRUE(logged) << c.line;
    }
    EXPECT_EQ(play().actors.size(), actors);
    EXPECT_EQ(play().corpses.size(), 1u);
    EXPECT_TRUE(play().ia_objects.empty());
    EXPECT_TRUE(play().effects_manager.delayed_effects.empty());
    EXPECT_TRUE(loader_.uncovered.empty());
}

INSTANTIATE_TEST_SUITE_P(Packets, ServerActorsRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
