// EffectsManager: queue timing and order, the handler table, damage, buffs, vitals, the local hero's values
// and the jump next to a target.
#include "sources/Actions_Effects/EffectsManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sources/Buffs/BaseBuff.h"
#include "sources/FX/FxAnimation.h"
#include "sources/FX/FxCharge.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChar.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::Point;
using lumora::u8;

// One update takes this much off a queued delay.
constexpr Fixed kStep = 2184;

// Counts refreshes instead of drawing, so a test can tell both that a value reached the screen and
// that it did so exactly once.
class SpyMenuChar : public MenuChar {
public:
    void UpdateResists() override { ++resists; }
    void UpdatePowers() override { ++powers; }
    void UpdateStatBytes() override { ++stat_bytes; }
    int resists = 0;
    int powers = 0;
    int stat_bytes = 0;
};

// An effect: actor, id, then the five data bytes (offsets 3..7).
EffectData Effect(lumora::u16 actor, u8 id, u8 b3 = 0, u8 b4 = 0, u8 b5 = 0, u8 b6 = 0, u8 b7 = 0) {
    // data[0] is the byte at offset 3 of the effect, so data[1] and data[2] form the value at
    // offset 4.
    EffectData effect;
    effect.actor_id = actor;
    effect.effect_id = id;
    const u8 bytes[5] = {b3, b4, b5, b6, b7};
    for (int i = 0; i < 5; ++i)
        effect.data[i] = bytes[i];
    return effect;
}
// Effect with two i16 values at offsets 4 and 6.
EffectData Pair(lumora::u16 actor, u8 id, lumora::i16 first, lumora::i16 second, u8 b3 = 0) {
    // Low byte first, negative values in two's complement: -10 becomes F6 FF. The byte at offset 3
    // comes last in the parameters because few effects use it.
    const auto lo = [](lumora::i16 v) { return static_cast<u8>(v & 0xFF); };
    const auto hi = [](lumora::i16 v) { return static_cast<u8>((v >> 8) & 0xFF); };
    return Effect(actor, id, b3, lo(first), hi(first), lo(second), hi(second));
}
EffectData SetHealth(lumora::u16 actor, lumora::i16 current, lumora::i16 maximum) {
    return Pair(actor, 19, current, maximum);
}
EffectData Heal(lumora::u16 actor, lumora::i16 amount) {
    return Pair(actor, 2, amount, 0);
}
// Effect 8 carries the type at offset 3, the buff's id at 4 and its duration at 6. 32768 seconds,
// for example, is stored as 00 80.
EffectData Buff(lumora::u16 actor, u8 type, lumora::u16 id, lumora::u16 seconds) {
    return Effect(actor, 8, type, static_cast<u8>(id), static_cast<u8>(id >> 8), static_cast<u8>(seconds),
                  static_cast<u8>(seconds >> 8));
}

class EffectsManagerTest : public FxWorldTest {
protected:
    void SetUp() override {
        FxWorldTest::SetUp();
        gui_.menu_char = menu_char_ = new SpyMenuChar;  // the GUI root owns its menus
        data_.game_gui = &gui_;
    }
    void TearDown() override {
        FxWorldTest::TearDown();
        // gui_ is a member of this class and is destroyed before the base's data_, so the pointer
        // is cleared while both still exist.
        data_.game_gui = nullptr;
    }
    EffectsManager& effects() { return play_.effects_manager; }
    // A delay of 0 is due at the next update, so the effect has been applied on return. That
    // update also advances whatever else is queued.
    void Apply(const EffectData& effect) {
        effects().QueueEffect(effect, 0);
        effects().Update();
    }
    // The kinds of the actor's hits, in order.
    std::vector<lumora::i32> HitKinds(lumora::u16 actor) {
        // Stays empty when the actor has no entry, so comparing with a list also proves that no
        // unexpected hit was shown.
        std::vector<lumora::i32> kinds;
        auto it = play_.hits_manager.hits.find(actor);
        if (it != play_.hits_manager.hits.end()) {
            for (const Hit& hit : it->value)
                kinds.push_back(hit.kind);
        }
        return kinds;
    }

    GameGui gui_;
    SpyMenuChar* menu_char_ = nullptr;
};

// An effect is applied when its delay has already run out as an update begins; otherwise the
// update only shortens the delay. Thus 0 applies at the first update, while 1 and a full step both
// wait for the second.
TEST_F(EffectsManagerTest, DueEffectsApplyInQueueOrderAndDelaysWaitAStepLonger) {
    BaseActor* actor = AddActor(1, {5, 5});
    effects().QueueEffect(SetHealth(1, 10, 100), 0);
    effects().QueueEffect(Heal(1, 5), 0);
    effects().QueueEffect(Heal(1, 1), 1);
    effects().QueueEffect(Heal(1, 100), kStep);
    effects().Update();
    // Setting 10 and then healing 5 gives 15; the reverse order would end at 10.
    EXPECT_EQ(actor->health, 15);
    ASSERT_EQ(effects().delayed_effects.size(), 2u);
    effects().Update();
    // 15 + 1 + 100 = 116, above the maximum of 100: a heal is not cut off at the maximum.
    EXPECT_EQ(actor->health, 116);
    EXPECT_TRUE(effects().delayed_effects.empty());

    // Fifteen steps take off 15 * 2184 = 32760 and leave 8, the sixteenth brings the delay below
    // zero, and the seventeenth applies the effect.
    effects().QueueEffect(Heal(1, 1), 32768);
    for (int step = 1; step <= 16; ++step) {
        effects().Update();
        EXPECT_EQ(actor->health, 116) << step;
    }
    effects().Update();
    EXPECT_EQ(actor->health, 117);
}

TEST_F(EffectsManagerTest, ApplyForAppliesTheActorsEffectsNewestFirstAndKeepsTheOthers) {
    BaseActor* first = AddActor(1, {5, 5});
    BaseActor* second = AddActor(2, {7, 5});
    effects().QueueEffect(SetHealth(2, 20, 100), kStep * 5);
    effects().QueueEffect(Heal(1, 5), kStep * 5);
    effects().QueueEffect(Heal(2, 7), kStep * 5);
    effects().QueueEffect(SetHealth(1, 50, 100), kStep * 5);
    // Ignores the remaining delay. Walking the queue from its end sets 50 and then heals to 55;
    // queue order would end at 50.
    effects().ApplyFor(1);
    EXPECT_EQ(first->health, 55);  // the newer set first, then the heal
    EXPECT_EQ(second->health, 0);
    // ApplyAll, by contrast, keeps queue order: set 20, then heal 7, gives 27. Newest first would
    // end at 20.
    effects().ApplyAll();
    EXPECT_EQ(second->health, 27);
    EXPECT_TRUE(effects().delayed_effects.empty());
}

// Three groups: ids 13 and 26 are accepted silently, 10, 17 and 18 log a missing handler, and ids
// outside 1 to 30 fail the validity assertion. None of the unhandled ones may request a quit, and
// all leave the queue.
TEST_F(EffectsManagerTest, HandlerTableIgnoresSomeIdsAndDropsTheConnectionOnOthers) {
    AddActor(1, {5, 5});
    for (u8 id : {13, 26})
        Apply(Effect(1, id));
    EXPECT_FALSE(LoggedError());
    for (u8 id : {10, 17, 18}) {
        Apply(Effect(1, id));
        EXPECT_TRUE(LoggedLine("ERROR: No handler registered for effect: " + std::to_string(id)));
    }
    EXPECT_FALSE(system_.IsQuitRequested());
    for (u8 id : {0, 31, 255}) {
        Apply(Effect(1, id));
        EXPECT_TRUE(Asserted("EffectTypes::IsValid(effect.effect_data.effect_id)"));
    }
    EXPECT_TRUE(effects().delayed_effects.empty());
    EXPECT_EQ(effects().handlers[1], &EffectsManager::OnDamage);
    int registered = 0;
    // Of the 30 valid ids, two are ignored and three unknown, which leaves 25 with a real handler.
    for (int id = 1; id < EffectTypes::Count; ++id) {
        if (effects().handlers[id] != &EffectsManager::OnUnknownEffect &&
            effects().handlers[id] != &EffectsManager::OnIgnoredEffect)
            ++registered;
    }
    EXPECT_EQ(registered, 25);
}

TEST_F(EffectsManagerTest, EffectsForActorsOutOfViewAreDropped) {
    // Nobody has id 9. Effects may arrive after their actor has left view, so each handler must
    // give up quietly. The 1 at offset 3 is a valid buff type, which keeps the type assertion out
    // of the result for effect 8.
    for (u8 id : {1, 2, 3, 8, 9, 14, 16, 19, 22, 28, 30})
        Apply(Pair(9, id, 5, 5, 1));
    EXPECT_FALSE(LoggedError());
    EXPECT_TRUE(fx().fx_list.empty());
}

struct DamageCase {
    const char* name;
    u8 damage_type;
    // Equals the damage type except for 3 and 4, which are swapped.
    lumora::i32 hit;
    bool blood;  // FX 5, a blood splash
};

class Damage : public EffectsManagerTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, ShowsTheHitOfItsType) {
    BaseActor* actor = AddActor(1, {5, 5});
    actor->health = 40;
    // The amount 15 sits at offset 4 and the damage type at offset 3; 40 - 15 leaves 25.
    Apply(Pair(1, 1, 15, 0, GetParam().damage_type));
    EXPECT_EQ(actor->health, 25);
    EXPECT_EQ(HitKinds(1), std::vector<lumora::i32>{GetParam().hit});
    EXPECT_EQ(actor->hit_pause, 32768);
    EXPECT_EQ(fx().fx_list.size(), GetParam().blood ? 1u : 0u);
    EXPECT_FALSE(LoggedError());
}

INSTANTIATE_TEST_SUITE_P(Cases, Damage,
                         testing::Values(DamageCase{"physical", 0, 0, true},
                                         DamageCase{"type_1", 1, 1, false}, DamageCase{"type_2", 2, 2, false},
                                         DamageCase{"type_3_crossed", 3, 4, false},
                                         DamageCase{"type_4_crossed", 4, 3, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EffectsManagerTest, DamageStopsAWalkingHeroAndPlaysAMonstersDamageAnimation) {
    BaseActor* walker = AddActor(1, {5, 5});
    BaseActor* stander = AddActor(2, {5, 9});
    TestMonster* monster = AddMonster(3, {9, 9});
    // One update after MoveTo puts the hero in mid-walk, the state that damage has to stop. The
    // second actor is casting, and a cast must survive the hit.
    walker->MoveTo({9, 5}, false);
    walker->Update();
    stander->state = State_Cast;
    // Longer than the 32768 a hit brings, so it must stay: a hit may not shorten a pause already
    // running.
    walker->hit_pause = 40000;
    for (lumora::u16 id : {1, 2, 3})
        Apply(Pair(id, 1, 1, 0, 1));
    EXPECT_EQ(walker->state, State_Idle);
    EXPECT_EQ(walker->hit_pause, 40000);
    EXPECT_EQ(stander->state, State_Cast);
    EXPECT_EQ(monster->state, State_AB);
    // A monster in the middle of an attack keeps that state, though the same hit put it into
    // State_AB before.
    monster->state = State_Attack_Primary;
    Apply(Pair(3, 1, 1, 0, 1));
    EXPECT_EQ(monster->state, State_Attack_Primary);
    // Type 9 has no hit kind, which the hits' own range assertion catches.
    Apply(Pair(3, 1, 1, 0, 9));
    EXPECT_TRUE(Asserted("kind >= 0 && kind < HT_Count"));
}

TEST_F(EffectsManagerTest, VitalsEffects) {
    BaseActor* actor = AddActor(1, {5, 5});
    Apply(SetHealth(1, 50, 50));
    EXPECT_EQ(actor->health, 50);
    EXPECT_EQ(actor->max_health, 50);
    // A current value above the maximum rejects the whole effect, so the health stays at 50.
    Apply(SetHealth(1, 60, 50));
    EXPECT_TRUE(Asserted("maximum >= current"));
    EXPECT_EQ(actor->health, 50);
    // Effect 28 adds a signed amount: -10 lowers the health to 40 and leaves the maximum alone.
    Apply(Pair(1, 28, -10, 0));
    EXPECT_EQ(actor->health, 40);
    EXPECT_EQ(actor->max_health, 50);
    // Effect 20 sets energy to 30 of 80, effect 16 adds 5 health and takes 10 energy, and effect
    // 24 adds 2 energy and 20 to its maximum. That gives 45 health and 30 - 10 + 2 = 22 energy of
    // 100.
    Apply(Pair(1, 20, 30, 80));
    Apply(Pair(1, 16, 5, -10));
    Apply(Pair(1, 24, 2, 20));
    EXPECT_EQ(actor->health, 45);
    EXPECT_EQ(actor->energy, 22);
    EXPECT_EQ(actor->max_energy, 100);
    Apply(Heal(1, 3));
    EXPECT_EQ(actor->health, 48);
    // Of all the effects above, the heal alone shows a hit.
    EXPECT_EQ(HitKinds(1), std::vector<lumora::i32>{11});
}

TEST_F(EffectsManagerTest, LocalHeroValuesReachTheCharacterScreen) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    // Present in the world, so the refusal below is due to its not being the local hero and not to
    // a missing actor.
    AddActor(2, {7, 7});
    Apply(Effect(1, 11, 1, 2, 3, 4, 5));
    Apply(Effect(1, 12, 6, 7, 8, 9, 10));
    Apply(Effect(1, 23, 42, 43));
    EXPECT_EQ(hero->resists[4], 5);
    EXPECT_EQ(hero->powers[0], 6);
    EXPECT_EQ(hero->stat_bytes[0], 42);
    EXPECT_EQ(hero->stat_bytes[1], 43);
    EXPECT_EQ(menu_char_->resists, 1);
    EXPECT_EQ(menu_char_->powers, 1);
    EXPECT_EQ(menu_char_->stat_bytes, 1);
    // The assertion must precede both the write and the refresh: the hero's values and the
    // screen's counters stay as they were.
    for (u8 id : {11, 12, 23})
        Apply(Effect(2, id, 99, 99, 99, 99, 99));
    EXPECT_TRUE(Asserted("local_player->PlayerID() == effect.effect_data.actor_id"));
    EXPECT_EQ(hero->resists[0], 1);
    EXPECT_EQ(menu_char_->stat_bytes, 1);
}

TEST_F(EffectsManagerTest, BuffEffectsCreateOnceAndShareTheFxOfTheirType) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    Apply(Buff(1, BuffTypes::Stun, 10, 5));
    ASSERT_NE(hero->FindBuffById(10), nullptr);
    EXPECT_EQ(hero->FindBuffById(10)->time, 5 * 65536);
    EXPECT_EQ(hero->control_lock_counter, 1);
    ASSERT_EQ(fx().fx_list.size(), 1u);
    EXPECT_EQ(hero->FindBuffById(10)->FX(), fx().fx_list[0]->handle);
    // An id the hero already has is ignored. Counting it again would raise the lock to 3 after
    // buff 11 instead of 2, and the hero would stay locked once both ended.
    Apply(Buff(1, BuffTypes::Stun, 10, 5));  // repeated
    Apply(Buff(1, BuffTypes::Stun, 11, 5));
    EXPECT_EQ(hero->control_lock_counter, 2);
    // Buffs of one type share one FX: the first holds its handle, later ones hold 0.
    EXPECT_EQ(hero->FindBuffById(11)->FX(), 0u);
    EXPECT_EQ(fx().fx_list.size(), 1u);
    // Buff 10 held the shared FX. When it ends, a buff of that type must still hold one, so buff
    // 11 now has a handle and the list still has a single FX.
    Apply(Effect(1, 9, BuffTypes::Stun, 10, 0));
    EXPECT_EQ(hero->FindBuffById(10), nullptr);
    EXPECT_EQ(fx().fx_list.size(), 1u);
    EXPECT_NE(hero->FindBuffById(11)->FX(), 0u);
}

TEST_F(EffectsManagerTest, LongBuffsSaturateInsteadOfEndingAtOnce) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    // Time is kept in units of 1/65536 second. 32767 * 65536 is the last whole second that fits a
    // signed 32-bit value; 32768 * 65536 would wrap to a negative time, so longer buffs get
    // 0x7FFFFFFF.
    Apply(Buff(1, 1, 10, 32767));
    Apply(Buff(1, 1, 11, 32768));
    Apply(Buff(1, 1, 12, 65535));
    EXPECT_EQ(hero->FindBuffById(10)->time, 32767 * 65536);
    EXPECT_EQ(hero->FindBuffById(11)->time, 0x7FFFFFFF);
    EXPECT_EQ(hero->FindBuffById(12)->time, 0x7FFFFFFF);
    // A wrapped time would already be negative, and this update would remove the buff.
    hero->Update();
    EXPECT_NE(hero->FindBuffById(12), nullptr);
}

TEST_F(EffectsManagerTest, BuffTypesOutsideTheTableAssertBeforeAnythingIsMade) {
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    // Valid types run from 1 to 28, so 0 and 29 are the nearest values outside. The check must
    // come before the buff and its FX are made, or half of the pair could remain.
    for (u8 type : {0, 29, 255})
        Apply(Buff(1, type, 10, 5));
    EXPECT_TRUE(Asserted("BuffTypes::IsValid(buff_type)"));
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_TRUE(fx().fx_list.empty());
}

struct TeleportCase {
    const char* name;
    Point from;
    Point cell;          // the effect's cell
    lumora::i32 target;  // placed at target_cell when not 0
    Point target_cell;
    Point landing;
    lumora::i32 facing;  // Facing_None: unchanged
};

class Teleport : public EffectsManagerTest, public testing::WithParamInterface<TeleportCase> {};

TEST_P(Teleport, LandsOnTheLastCellBeforeTheGoal) {
    const TeleportCase& c = GetParam();
    BaseActor* actor = AddActor(1, c.from);
    if (c.target)
        AddActor(c.target, c.target_cell);
    // The cell is at offsets 4 and 5 and the target's id at 6. With a target the cell is
    // disregarded, which is why those rows can leave it at 0, 0.
    Apply(
        Effect(1, 22, 0, static_cast<u8>(c.cell.x), static_cast<u8>(c.cell.y), static_cast<u8>(c.target), 0));
    EXPECT_EQ(actor->cell, c.landing);
    // Both cells must move together, otherwise the actor would still be on its way to its old next
    // cell.
    EXPECT_EQ(actor->next_cell, c.landing);
    ASSERT_EQ(fx().fx_list.size(), 1u);
    FxBase* charge = fx().fx_list[0];
    // One point for each step actually taken. On open ground that is the sum of both distances:
    // from (5, 5) to (9, 5) gives 4, and a jump that does not move gives 0.
    EXPECT_EQ(static_cast<FxCharge*>(charge)->points.size(),
              static_cast<lumora::u32>(std::abs(c.landing.x - c.from.x) + std::abs(c.landing.y - c.from.y)));
    if (c.facing != Facing_None) {
        EXPECT_EQ(actor->direction, c.facing);
    }
    EXPECT_FALSE(LoggedError());
}

// The landing is one step short of the goal. A target on a neighbouring cell or on the actor's own
// cell causes no move, but still a charge FX and a turn; with no distance at all the actor faces
// up.
INSTANTIATE_TEST_SUITE_P(
    Cases, Teleport,
    testing::Values(TeleportCase{"to_a_cell", {5, 5}, {10, 5}, 0, {}, {9, 5}, Facing_None},
                    TeleportCase{"to_a_target", {5, 5}, {0, 0}, 2, {5, 12}, {5, 11}, Facing_Down},
                    TeleportCase{"target_on_the_next_cell", {5, 5}, {0, 0}, 2, {4, 5}, {5, 5}, Facing_Left},
                    TeleportCase{"target_on_the_same_cell", {5, 5}, {0, 0}, 2, {5, 5}, {5, 5}, Facing_Up}),
    [](const auto& info) { return info.param.name; });

TEST_F(EffectsManagerTest, TeleportWalksThePathBackwardsToItsLastStep) {
    // Rows 0 to 26 are blocked and row 27 is open, so the path goes 3 down, 4 right and 3 up. A
    // straight jump would take 4 steps.
    for (int y = 0; y < 27; ++y)
        play_.location.scheme[SchemeIndex(7, y)] = 0x00;  // a wall with a gap at the bottom
    BaseActor* actor = AddActor(1, {5, 24});
    Apply(Effect(1, 22, 0, 9, 24, 0, 0));  // 10 steps round the wall
    // More than one cell next to the goal can end a shortest path, so the distance is checked
    // instead of a fixed cell. Being right of column 7 shows that the actor got past the wall.
    EXPECT_EQ(std::abs(actor->cell.x - 9) + std::abs(actor->cell.y - 24), 1);
    EXPECT_GT(actor->cell.x, 7);
    ASSERT_EQ(fx().fx_list.size(), 1u);
    EXPECT_EQ(static_cast<FxCharge*>(fx().fx_list[0])->points.size(), 9u);
}

TEST_F(EffectsManagerTest, TeleportThatCannotLandLeavesTheActorWithALogLine) {
    // All 28 rows are blocked, so no path leads round this wall.
    for (int y = 0; y < 28; ++y)
        play_.location.scheme[SchemeIndex(9, y)] = 0x00;
    const struct {
        const char* name;
        Point cell;
        const char* line;
    } cases[] = {
        {"behind_a_wall", {12, 5}, "ERROR: No path for the jump of actor 1 to 12, 5"},
        {"off_the_map", {28, 5}, "ERROR: Effect 22 for actor 1 names the cell 28, 5 off the location"},
    };
    BaseActor* actor = AddActor(1, {5, 5});
    // Both refusals must happen before the actor moves or an FX starts, and neither may end the
    // session.
    for (const auto& c : cases) {
        Apply(Effect(1, 22, 0, static_cast<u8>(c.cell.x), static_cast<u8>(c.cell.y), 0, 0));
        EXPECT_EQ(actor->cell, (Point{5, 5})) << c.name;
        EXPECT_TRUE(fx().fx_list.empty()) << c.name;
        EXPECT_TRUE(LoggedLine(c.line)) << c.name;
    }
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(EffectsManagerTest, BeamToACellOffTheMapIsRefused) {
    AddActor(1, {5, 5});
    Apply(Effect(1, 30, 0, 3, 200, 0, 0));
    EXPECT_TRUE(LoggedLine("ERROR: Effect 30 for actor 1 names the cell 3, 200 off the location"));
    EXPECT_TRUE(fx().fx_list.empty());
    // The same effect with a cell on the map starts its FX, so the refusal above was due to the
    // cell alone.
    Apply(Effect(1, 30, 0, 3, 20, 0, 0));
    EXPECT_EQ(fx().fx_list.size(), 1u);
}

TEST_F(EffectsManagerTest, ActorFxEffectsPlayTheirFx) {
    // Separate runs for all animations let the frames pointer identify which one an effect
    // started.
    for (int effect = 0; effect < 34; ++effect)
        SetEffectAnimation(effect, 1, 5);
    AddActor(1, {5, 5});
    const struct {
        u8 effect;
        lumora::i32 animation;  // of the FX started
    } cases[] = {{14, 13}, {15, 15}, {21, 12}, {27, 17}, {29, 5}};
    for (const auto& c : cases) {
        Apply(Effect(1, c.effect));
        ASSERT_EQ(fx().fx_list.size(), 1u) << int(c.effect);
        EXPECT_EQ(static_cast<FxAnimation*>(fx().fx_list[0])->player.frames, EffectRun(c.animation));
        // Each pass looks at the first FX and expects exactly one, so the list is emptied in
        // between.
        fx().Clear();
    }
    for (u8 id : {3, 4, 5, 6, 7, 25})
        Apply(Effect(1, id));
    // Effects 6 and 7 share hit kind 9; the others have their own.
    EXPECT_EQ(HitKinds(1), (std::vector<lumora::i32>{5, 6, 7, 9, 9, 8}));
}

TEST_F(EffectsManagerTest, RemovingAnActorAppliesItsEffectsAndEndsTheFxOnIt) {
    SetEffectAnimation(16, 1, 5);
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    BaseActor* other = AddActor(2, {7, 7});
    effects().QueueEffect(Heal(1, 5), kStep * 10);
    effects().QueueEffect(Heal(2, 5), kStep * 10);
    fx().PlayFx(20, hero, FixedPoint{}, nullptr, 0);
    // This FX belongs to the other actor, yet it has to end too, since it would keep pointing at a
    // removed target.
    fx().PlayFx(9, other, FixedPoint{}, hero, 0);  // aimed at the hero
    FxBase* kept = fx().PlayFx(20, other, FixedPoint{}, nullptr, 0);
    // The hero's heal is applied at once though ten steps remain, so its health goes from 0 to 5.
    // The other actor's heal stays queued, and so does the FX that has no link to the hero.
    play_.RemoveActor(1, true);
    EXPECT_EQ(hero->health, 5);
    ASSERT_EQ(effects().delayed_effects.size(), 1u);
    EXPECT_EQ(effects().delayed_effects[0].effect_data.actor_id, 2);
    ASSERT_EQ(fx().fx_list.size(), 1u);
    EXPECT_EQ(fx().fx_list[0], kept);
}

}  // namespace
}  // namespace game_test
