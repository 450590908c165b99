// Buffs: the timer, what each class changes on its owner and undoes, and an actor's bookkeeping of the
// server's and the client's removals in every order, with the visual effect handed between buffs.
#include "sources/Buffs/BaseBuff.h"

#include <gtest/gtest.h>

#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Fixed;
using lumora::Point;

// One second of buff time in fixed point, so 10 * kSeconds is ten seconds.
constexpr Fixed kSeconds = lumora::kFixedOne;

// A hero whose doll refreshes are counted.
class SpyHero : public RemotePlayer {
public:
    // Replaces the refresh without calling the base class, so the doll is counted but not rebuilt.
    void RefreshDoll() override { ++doll_refreshes; }
    int doll_refreshes = 0;
};

// A local hero whose attack-range updates are counted.
class SpyLocalHero : public LocalPlayer {
public:
    void RefreshDoll() override { ++doll_refreshes; }
    // Unlike the doll refresh, this still runs the real update and returns its result, so the
    // hero's range behaves as usual.
    lumora::i16 UpdateAttackRange(lumora::i32 for_state) override {
        ++range_updates;
        return LocalPlayer::UpdateAttackRange(for_state);
    }
    int doll_refreshes = 0;
    int range_updates = 0;
};

class SpyHotkeys : public MenuRadialHotkeys {
public:
    // Counts the calls in place of the real update.
    void UpdateAvailability() override { ++availability_updates; }
    int availability_updates = 0;
};

// Puts a local hero with id 1 into the world and joins it to a GUI, because buffs also show up in
// the own panel and the hotkey menu. Tests read the results from the actor's counters, from the
// panel's first icon and from the effect list.
class BuffsTest : public FxWorldTest {
protected:
    void SetUp() override {
        FxWorldTest::SetUp();
        gui_.menu_game = menu_game_ = new MenuGame;  // the GUI root owns its menus
        gui_.menu_radial_hotkeys = hotkeys_ = new SpyHotkeys;
        data_.game_gui = &gui_;
        hero_ = AddLocalHero(1, {5, 5});
        // The own panel shows the buffs of this actor, which FirstIcon relies on.
        menu_game_->own_info.actor = hero_;
    }
    void TearDown() override {
        // The base teardown runs while game_gui still points to gui_; the pointer is cleared only
        // afterwards.
        FxWorldTest::TearDown();
        data_.game_gui = nullptr;
    }

    // A new buff of the type on the actor, stored under the id, with an effect handle.
    BaseBuff* Give(BaseActor* actor, lumora::u16 id, lumora::i32 type, Fixed duration = 10 * kSeconds,
                   FxHandle fx_handle = 0) {
        // Follows the order of a normal arrival: create, apply to the actor, then store under the
        // id. Apply takes the effect handle before the duration, the reverse of this helper's own
        // parameters. The actor holds the buff from AddBuff on, so the returned pointer is good
        // only until the buff is removed.
        BaseBuff* buff = CreateBuff(type);
        buff->Apply(&data_, type, actor, fx_handle, duration);
        actor->AddBuff(buff, id);
        return buff;
    }
    // Starts an effect on the owner and returns its handle, so that a test can later ask the
    // effect list whether it is still there.
    FxHandle NewFx(BaseActor* owner) { return fx().PlayFx(20, owner, FixedPoint{}, nullptr, 0)->handle; }
    // The picture of the own panel's first buff icon.
    const lumora::Picture* FirstIcon() const { return menu_game_->own_info.buff_icons[0].Picture(); }

    GameGui gui_;
    MenuGame* menu_game_ = nullptr;
    SpyHotkeys* hotkeys_ = nullptr;
    LocalPlayer* hero_ = nullptr;
};

// A tick takes 2184 off the time and reports whether any is left. From 6554 that leaves 4370, 2186
// and 2, and the fourth tick uses up the rest. These buffs are never stored on an actor, so they
// can live on the stack.
TEST_F(BuffsTest, TimerTicksWhileTimeIsLeft) {
    BaseBuff tenth;
    tenth.Apply(&data_, 1, hero_, 0, 6554);
    EXPECT_TRUE(tenth.Tick());
    EXPECT_TRUE(tenth.Tick());
    EXPECT_TRUE(tenth.Tick());
    EXPECT_FALSE(tenth.Tick());
    BaseBuff none;
    none.Apply(&data_, 1, hero_, 0, 0);
    EXPECT_FALSE(none.Tick());
}

TEST_F(BuffsTest, EachTypeGetsItsClass) {
    TestMonster* monster = AddMonster(2, {9, 9});
    // Each row lists what one buff of that type adds to the three counters. The last two types
    // change none of them.
    const struct {
        lumora::i32 type;
        lumora::u8 brake, scout, frozen;
    } cases[] = {{3, 1, 0, 0}, {7, 0, 1, 0}, {25, 1, 0, 1}, {28, 1, 0, 0}, {1, 0, 0, 0}, {19, 0, 0, 0}};
    // The id is raised before each use, so the cases run from 101 to 106 and no id is used twice
    // on the monster.
    lumora::u16 id = 100;
    for (const auto& c : cases) {
        BaseBuff* buff = Give(monster, ++id, c.type);
        EXPECT_EQ(buff->Type(), c.type);
        EXPECT_EQ(monster->brake_counter, c.brake) << c.type;
        EXPECT_EQ(monster->scout_counter, c.scout) << c.type;
        EXPECT_EQ(monster->frozen_counter, c.frozen) << c.type;
        // Removal has to take back exactly what the buff added, or the leftover would also spoil
        // the next row.
        monster->RemoveBuff(id, c.type);
        EXPECT_EQ(monster->brake_counter + monster->scout_counter + monster->frozen_counter, 0) << c.type;
    }
    // 0 and 29 lie just outside the types that are created, and they give null rather than a plain
    // buff.
    EXPECT_EQ(CreateBuff(0), nullptr);
    EXPECT_EQ(CreateBuff(29), nullptr);
}

// The state is a counter and not a flag: with two buffs, removing the first takes frozen_counter
// from 2 to 1 and the monster stays frozen.
TEST_F(BuffsTest, OverlappingFrozenBuffsKeepTheMonsterFrozenUntilTheLastEnds) {
    TestMonster* monster = AddMonster(2, {9, 9});
    Give(monster, 10, BuffTypes::Frozen);
    Give(monster, 11, BuffTypes::Frozen);
    EXPECT_EQ(monster->frozen_counter, 2);
    EXPECT_EQ(monster->brake_counter, 2);
    EXPECT_EQ(hero_->control_lock_counter, 0);  // fear only locks the local hero
    monster->RemoveBuff(10, BuffTypes::Frozen);
    EXPECT_EQ(monster->frozen_counter, 1);
    monster->RemoveBuff(11, BuffTypes::Frozen);
    EXPECT_EQ(monster->frozen_counter, 0);
    EXPECT_EQ(monster->brake_counter, 0);
}

// Stealth writes fixed values instead of counting. The remote player keeps its full alpha of 255.
TEST_F(BuffsTest, StealthShowsOnlyOnTheLocalHeroAndIsNotCounted) {
    auto* other = Place(new RemotePlayer, 2, {9, 9});
    Give(other, 10, BuffTypes::Stealth);
    EXPECT_EQ(other->alpha, 255);
    Give(hero_, 11, BuffTypes::Stealth);
    Give(hero_, 12, BuffTypes::Stealth);
    // The 2 is a set value and not the number of buffs, which the removal below makes visible.
    EXPECT_EQ(hero_->visibility, 2);
    EXPECT_EQ(hero_->alpha, 64);
    // Buff 12 is still on the hero, yet removing one of the two already restores full visibility.
    hero_->RemoveBuff(11, BuffTypes::Stealth);
    EXPECT_EQ(hero_->visibility, 0);
    EXPECT_EQ(hero_->alpha, 255);
}

TEST_F(BuffsTest, DisarmRefreshesTheDollOnlyAtTheFirstAndTheLast) {
    TestMonster* monster = AddMonster(2, {9, 9});
    // A monster has no doll, so the buff must simply be accepted here.
    Give(monster, 9, BuffTypes::Disarm);  // nothing to disarm
    auto* hero = Place(new SpyHero, 3, {12, 12});
    Give(hero, 10, BuffTypes::Disarm);
    Give(hero, 11, BuffTypes::Disarm);
    EXPECT_EQ(hero->disarm_counter, 2);
    EXPECT_EQ(hero->doll_refreshes, 1);
    // The counter goes from 2 to 1, so the hero is still disarmed and the doll is left alone.
    hero->RemoveBuff(10, BuffTypes::Disarm);
    EXPECT_EQ(hero->doll_refreshes, 1);
    // Set before the last removal: the counter must still drop to 0, but the refresh that would
    // normally follow is skipped.
    hero->state = State_Die;
    hero->RemoveBuff(11, BuffTypes::Disarm);
    EXPECT_EQ(hero->disarm_counter, 0);
    EXPECT_EQ(hero->doll_refreshes, 1);  // a dying hero is not dressed again
}

// Without a target the range is not touched, neither on applying nor on removing. With one it is
// updated both times. The four doll refreshes come from two buffs, each being both the first and
// the last.
TEST_F(BuffsTest, DisarmedLocalHeroWithATargetTakesItsRangeAgain) {
    play_.actors.erase(play_.actors.find(1));
    delete hero_;
    auto* spy = Place(new SpyLocalHero, 1, {5, 5});
    play_.local_player = hero_ = spy;
    BaseActor* foe = AddActor(2, {9, 5});
    Give(spy, 10, BuffTypes::Disarm);
    EXPECT_EQ(spy->range_updates, 0);  // no target
    spy->RemoveBuff(10, BuffTypes::Disarm);
    spy->SetTarget(foe);
    Give(spy, 11, BuffTypes::Disarm);
    EXPECT_EQ(spy->range_updates, 1);
    spy->RemoveBuff(11, BuffTypes::Disarm);
    EXPECT_EQ(spy->range_updates, 2);
    EXPECT_EQ(spy->doll_refreshes, 4);
}

// The hero is sent to (9, 5) and is already stepping to (6, 5) when the stun arrives. Its
// destination is cut back to that next cell, so it finishes the step instead of halting between
// cells.
TEST_F(BuffsTest, StunLocksTheLocalHeroAndStopsItAtItsNextCell) {
    BaseActor* foe = AddActor(2, {5, 9});
    hero_->MoveTo({9, 5}, false);
    // Without this update the hero would not have begun its first step.
    hero_->Update();  // on its way to (6, 5)
    hero_->SetTargetId(2);
    ASSERT_EQ(hero_->target, foe);
    Give(hero_, 10, BuffTypes::Stun);
    EXPECT_EQ(hero_->control_lock_counter, 1);
    EXPECT_EQ(hero_->destination, (Point{6, 5}));
    // Both the target pointer and its id must be cleared.
    EXPECT_EQ(hero_->target, nullptr);
    EXPECT_EQ(hero_->target_id, 0u);
    // Stun, sleep and fear share one lock counter, so the hero regains control only when all three
    // are gone.
    Give(hero_, 11, BuffTypes::Sleep);
    Give(hero_, 12, BuffTypes::Fear);
    EXPECT_EQ(hero_->control_lock_counter, 3);
    hero_->ClearBuffs();
    EXPECT_EQ(hero_->control_lock_counter, 0);
}

// The bond also brakes the hero. The hotkeys are refreshed once when it starts and once when it
// ends, since both moments change the hero's state.
TEST_F(BuffsTest, ArenaBondBindsTheLocalHeroAndRefreshesTheHotkeys) {
    Give(hero_, 10, BuffTypes::ArenaBond);
    EXPECT_EQ(hero_->bond_counter, 1);
    EXPECT_EQ(hero_->brake_counter, 1);
    EXPECT_EQ(hotkeys_->availability_updates, 1);
    hero_->RemoveBuff(10, BuffTypes::ArenaBond);
    EXPECT_EQ(hero_->bond_counter, 0);
    EXPECT_EQ(hero_->brake_counter, 0);
    EXPECT_EQ(hotkeys_->availability_updates, 2);
}

// The buff sits on a monster, but fear still asks for the local hero in order to compare the two,
// and asserts when there is none.
TEST_F(BuffsTest, BuffsThatAskForTheLocalHeroAssertWithoutOne) {
    TestMonster* monster = AddMonster(2, {9, 9});
    play_.local_player = nullptr;
    BaseBuff* buff = CreateBuff(BuffTypes::Fear);
    buff->Apply(&data_, BuffTypes::Fear, monster, 0, kSeconds);
    EXPECT_TRUE(Asserted("local_player"));
    // The buff was applied but never stored on the monster, so the test has to delete it. The
    // local player is put back afterwards for the teardown.
    delete buff;
    play_.local_player = hero_;
}

// --- Bookkeeping ----------------------------------------------------------------------------------------

TEST_F(BuffsTest, ServerRemovalAfterTheBuffDeletesIt) {
    lumora::Picture icon;
    // The picture must be in place before the buff is created, because the buff takes its icon
    // from this table.
    graphics_.pictures[GPI_BUFF_ICON_BASE + static_cast<int>(BuffTypes::Swamp)] = &icon;
    const BaseBuff* buff = Give(hero_, 10, BuffTypes::Swamp);
    ASSERT_EQ(buff->icon, &icon);
    EXPECT_EQ(FirstIcon(), buff->icon);
    hero_->RemoveBuff(10, BuffTypes::Swamp);
    EXPECT_EQ(hero_->FindBuffById(10), nullptr);
    EXPECT_EQ(hero_->brake_counter, 0);
    EXPECT_EQ(FirstIcon(), nullptr);
    // icon is a local variable, so the table must not keep its address after the test.
    graphics_.pictures[GPI_BUFF_ICON_BASE + static_cast<int>(BuffTypes::Swamp)] = nullptr;
}

// A removal for an unknown id is remembered as a candidate. When the buff with that id arrives, it
// is dropped at once and the candidate is used up.
TEST_F(BuffsTest, ServerRemovalBeforeTheBuffDiscardsItOnArrival) {
    TestMonster* monster = AddMonster(2, {9, 9});
    BaseBuff* staying = Give(monster, 5, BuffTypes::Stun);
    monster->RemoveBuff(10, BuffTypes::Stun);
    ASSERT_EQ(monster->buff_remove_candidates.size(), 1u);
    // The discarded buff brings a live effect. Since buff 5 has the same type, it inherits the
    // handle and the effect goes on.
    const FxHandle late = NewFx(monster);
    BaseBuff* buff = CreateBuff(BuffTypes::Stun);
    buff->Apply(&data_, BuffTypes::Stun, monster, late, kSeconds);
    monster->AddBuff(buff, 10);
    EXPECT_EQ(monster->FindBuffById(10), nullptr);
    EXPECT_TRUE(monster->buff_remove_candidates.empty());
    EXPECT_EQ(staying->FX(), late);  // the effect stays with the type
    EXPECT_NE(fx().Find(late), nullptr);
    // The same order again, but with no other swamp buff on the monster: nobody can take over the
    // effect, so it ends, and no brake is left behind.
    monster->RemoveBuff(12, BuffTypes::Swamp);
    BaseBuff* alone = CreateBuff(BuffTypes::Swamp);
    const FxHandle alone_fx = NewFx(monster);
    alone->Apply(&data_, BuffTypes::Swamp, monster, alone_fx, kSeconds);
    monster->AddBuff(alone, 12);
    EXPECT_EQ(fx().Find(alone_fx), nullptr);
    EXPECT_EQ(monster->brake_counter, 0);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

// The duration is exactly one tick, so a single update ends the buff. Its id then waits in
// buff_remove_confirm, and the server's later removal clears that entry instead of being stored as
// a candidate.
TEST_F(BuffsTest, RunOutBuffWaitsForTheServersRemoval) {
    Give(hero_, 10, BuffTypes::Swamp, 2184);
    hero_->UpdateBuffs();
    EXPECT_EQ(hero_->FindBuffById(10), nullptr);
    EXPECT_EQ(hero_->brake_counter, 0);
    ASSERT_EQ(hero_->buff_remove_confirm.size(), 1u);
    EXPECT_EQ(data_.debug_info.removals_confirmed, 1);
    hero_->RemoveBuff(10, BuffTypes::Swamp);
    EXPECT_TRUE(hero_->buff_remove_confirm.empty());
    EXPECT_TRUE(hero_->buff_remove_candidates.empty());
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

// The handle passes from buff 10 to buff 11, which had none. Sleep is still active at the end, but
// it is another type and does not keep the glow alive.
TEST_F(BuffsTest, TheVisualEffectOfATypeStaysWhileABuffOfTheTypeRemains) {
    const FxHandle glow = NewFx(hero_);
    Give(hero_, 10, BuffTypes::Stun, 10 * kSeconds, glow);
    BaseBuff* second = Give(hero_, 11, BuffTypes::Stun);
    Give(hero_, 12, BuffTypes::Sleep);
    hero_->RemoveBuff(10, BuffTypes::Stun);
    EXPECT_EQ(second->FX(), glow);
    EXPECT_NE(fx().Find(glow), nullptr);
    hero_->RemoveBuff(11, BuffTypes::Stun);
    EXPECT_EQ(fx().Find(glow), nullptr);
}

// While a scout buff is present, only its own time runs: it loses 2184 in one update and the swamp
// buff loses nothing. Both still count as buffs.
TEST_F(BuffsTest, ScoutingHoldsTheOtherTimers) {
    BaseBuff* swamp = Give(hero_, 10, BuffTypes::Swamp, kSeconds);
    BaseBuff* scout = Give(hero_, 11, BuffTypes::Scout, kSeconds);
    hero_->UpdateBuffs();
    EXPECT_EQ(swamp->time, kSeconds);
    EXPECT_EQ(scout->time, kSeconds - 2184);
    EXPECT_EQ(data_.debug_info.buff_count, 2);
}

// act is a plain function pointer, so the lambdas in the cases cannot capture anything and receive
// the actor and data as arguments.
struct RefusedBookkeepingCase {
    const char* name;
    void (*act)(BaseActor* actor, GlobalData* data);
    const char* assertion;
};

class BuffBookkeepingRefused : public BuffsTest,
                               public testing::WithParamInterface<RefusedBookkeepingCase> {};

// Applies a swamp buff without storing it, so that the case can make the refused AddBuff call
// itself.
BaseBuff* Swamp(BaseActor* actor, GlobalData* data) {
    BaseBuff* buff = CreateBuff(BuffTypes::Swamp);
    buff->Apply(data, BuffTypes::Swamp, actor, 0, kSeconds);
    return buff;
}

// Buff 10 is the good one that must survive. A brake counter of 1 also shows that a refused second
// swamp buff leaves no brake of its own.
TEST_P(BuffBookkeepingRefused, AssertsAndLeavesTheBuffsAsTheyWere) {
    Give(hero_, 10, BuffTypes::Swamp);
    GetParam().act(hero_, &data_);
    EXPECT_TRUE(Asserted(GetParam().assertion));
    EXPECT_NE(hero_->FindBuffById(10), nullptr);
    EXPECT_EQ(hero_->brake_counter, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuffBookkeepingRefused,
    testing::Values(RefusedBookkeepingCase{"removal_of_another_type",
                                           [](BaseActor* a, GlobalData*) {
                                               // Buff 10 is a swamp buff, so the id matches and the
                                               // type does not.
                                               a->RemoveBuff(10, BuffTypes::Stun);
                                           },
                                           "b->value->Type() == buff_type"},
                    RefusedBookkeepingCase{"same_id_again",
                                           [](BaseActor* a, GlobalData* d) { a->AddBuff(Swamp(a, d), 10); },
                                           "b == buffs.end()"},
                    RefusedBookkeepingCase{"id_confirmed_here",
                                           [](BaseActor* a, GlobalData* d) {
                                               // Makes id 20 look like a buff that has already run
                                               // out here, and then lets a buff arrive under it.
                                               a->buff_remove_confirm.push_back(20);
                                               a->AddBuff(Swamp(a, d), 20);
                                           },
                                           "r_conf == buff_remove_confirm.end()"},
                    RefusedBookkeepingCase{"confirm_unknown_id",
                                           [](BaseActor* a, GlobalData*) { a->ConfirmBuffRemoval(30); },
                                           "b != buffs.end()"},
                    RefusedBookkeepingCase{"removal_twice_before_arrival",
                                           [](BaseActor* a, GlobalData*) {
                                               // The first call stores 40 as a candidate; the
                                               // second finds it already there and is refused.
                                               a->RemoveBuff(40, BuffTypes::Swamp);
                                               a->RemoveBuff(40, BuffTypes::Swamp);
                                           },
                                           "rc == buff_remove_candidates.end()"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
