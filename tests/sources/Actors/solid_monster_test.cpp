// Monsters and interactive objects over hand-made animation runs: the monster's death delay, frozen and
// walking playback and the fall back to idle; the object's state queue and the states it refuses.
#include "sources/Actors/SolidMonster.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "sources/Animation/IAObjectAnimation.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {
namespace {

using lumora::Picture;

// Animation runs as an export gives them: a named head, frames with their display times, a null slot.
class Runs {
public:
    // Times {3, 3} add four slots to the palette: the head with the name, two frames and the
    // closing null. A frame's display time travels in its tree_index.
    void Add(const std::string& name, const std::vector<lumora::i16>& times) {
        names_.push_back(name);
        Picture& head = pictures_.emplace_back();
        head.flags = lumora::kPictureAnimationHead;
        // The head keeps a bare pointer into the stored string. Adding to a deque's end leaves its
        // elements where they are, so the pointer stays good through later calls; in a vector the
        // strings could move.
        head.tree_ref = names_.back().c_str();
        palette.push_back(&head);
        for (lumora::i16 time : times) {
            Picture& frame = pictures_.emplace_back();
            frame.tree_index = time;
            palette.push_back(&frame);
        }
        palette.push_back(nullptr);
    }
    lumora::Palette palette;

private:
    // Both containers are deques for the sake of stable addresses, as the palette and the heads
    // point into them.
    std::deque<std::string> names_;
    std::deque<Picture> pictures_;
};

class SolidMonsterTest : public ActorWorldTest {
protected:
    void SetUp() override {
        ActorWorldTest::SetUp();
        const char* const suffixes[] = {"left", "right", "back", "face"};
        for (const char* suffix : suffixes) {
            runs_.Add(std::string("stand-") + suffix, {3, 3});
            runs_.Add(std::string("walk-") + suffix, {2, 2});
            runs_.Add(std::string("a-ml-") + suffix, {1, 3});
            runs_.Add(std::string("damage-") + suffix, {2});
        }
        runs_.Add("die", {5});
        animation_.animation_palette = runs_.palette;
        // The primary strike stands for itself, played from the a-ml runs, the only attack runs
        // given here.
        animation_.attack_substitute[0] = State_Attack_Primary;
        ASSERT_EQ(animation_.BindAnimations(), 1);
    }
    void TearDown() override {
        // The pictures belong to runs_, so the animation gives up its pointers to them before it
        // is destroyed.
        animation_.animation_palette.clear();
        ActorWorldTest::TearDown();
    }

    // The monster is handed to play_, and the tests do not delete it. It gets its animation,
    // speed, place and direction before it joins, so the first Update finds it complete.
    SolidMonster* AddMonster(lumora::Fixed speed = kSpeed2) {
        auto* monster = new SolidMonster;
        monster->Init(&data_);
        monster->animation = &animation_;
        monster->actor_id = 50;
        monster->SetSpeed(speed);
        monster->SetCellPosition({5, 5});
        monster->SetDirection(Facing_Down);
        play_.AddActor(monster);
        return monster;
    }

    Runs runs_;
    // Declared after runs_ and therefore destroyed before it, while the pictures still exist.
    MonsterAnimation animation_{nullptr};
};

TEST_F(SolidMonsterTest, WithoutAnAnimationItAssertsAndEnds) {
    SolidMonster monster;
    monster.Init(&data_);
    EXPECT_EQ(monster.Update(), 0);
    EXPECT_TRUE(Asserted("animation"));
}

// The delay starts at 65536 and loses 2184 with each update. After 30 updates 16 is left, the 31st
// takes it to -2168, and the 32nd finds it used up, binds the die frame and returns 0.
TEST_F(SolidMonsterTest, ADyingMonsterStandsFor31UpdatesThenBindsItsDieFrame) {
    SolidMonster* monster = AddMonster();
    monster->Update();
    monster->SetState(State_Die, true);
    for (int update = 1; update <= 31; ++update) {
        ASSERT_EQ(monster->Update(), 1) << update;
        EXPECT_EQ(monster->body.frames, animation_.animations[0][Facing_Down]);
    }
    EXPECT_EQ(monster->death_delay, 65536 - 31 * 2184);
    EXPECT_EQ(monster->Update(), 0);
    EXPECT_EQ(monster->body.frames, animation_.die);
    EXPECT_EQ(monster->alive, 0);
}

// Freezing stops the playback, not the death: if the dying state waited too, a frozen monster
// would stay on its feet until it thawed.
TEST_F(SolidMonsterTest, AFrozenMonsterKeepsItsFrameButStillDies) {
    SolidMonster* monster = AddMonster();
    monster->Update();
    monster->Update();
    const Picture* frame = monster->body.current_frame;
    const lumora::i16 elapsed = monster->body.elapsed;
    monster->IncFrozenCounter();
    for (int update = 0; update < 5; ++update)
        monster->Update();
    EXPECT_EQ(monster->body.current_frame, frame);
    EXPECT_EQ(monster->body.elapsed, elapsed);

    monster->SetState(State_Die, true);
    monster->Update();
    EXPECT_EQ(monster->body.elapsed, 1);  // idle bound afresh, then advanced frozen or not
    monster->Update();
    EXPECT_EQ(monster->body.elapsed, 2);
}

// The steps add up to 0.5, 1, 1.5, 2, 2.5 and 3, and only the whole part reaches the animation: 0,
// 1, 1, 2, 2, 3. The fraction has to be carried from update to update, or a slow walker would
// never move its legs.
TEST_F(SolidMonsterTest, HalfAPixelOfWalkAnimationStepAdvancesEverySecondUpdate) {
    SolidMonster* monster = AddMonster(lumora::kFixedOne);  // an animation step of 0.5
    // The goal is 15 cells away, far enough for the monster to be still walking after all six
    // updates.
    monster->MoveTo({20, 5}, false);
    std::vector<int> elapsed;
    for (int update = 0; update < 6; ++update) {
        monster->Update();
        ASSERT_EQ(monster->state, State_Move);
        elapsed.push_back(monster->body.elapsed);
    }
    EXPECT_EQ(elapsed, (std::vector<int>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(monster->body.frames, animation_.animations[1][Facing_Right]);
}

// The run lasts 1 + 3 = 4 ticks. The fourth update still shows the strike at its last tick, and
// the fifth sets the monster back to idle and binds the standing run.
TEST_F(SolidMonsterTest, AnAttackPlaysOnceAndFallsBackToIdle) {
    SolidMonster* monster = AddMonster();
    monster->Update();
    monster->SetState(State_Attack_Primary, false);
    std::vector<int> elapsed;
    for (int update = 0; update < 4; ++update) {
        monster->Update();
        EXPECT_EQ(monster->body.frames, animation_.animations[2][Facing_Down]);
        elapsed.push_back(monster->body.elapsed);
    }
    EXPECT_EQ(elapsed, (std::vector<int>{1, 2, 3, 4}));
    monster->Update();
    EXPECT_EQ(monster->state, State_Idle);
    EXPECT_EQ(monster->body.frames, animation_.animations[0][Facing_Down]);
}

// The object has runs of 4, 3 and 5 ticks for the states 0, 1 and 2 and none for state 3. It
// starts without an animation, so each test decides when it gets one.
class IAObjectTest : public ActorWorldTest {
protected:
    void SetUp() override {
        ActorWorldTest::SetUp();
        runs_.Add("idle", {2, 2});
        runs_.Add("activate", {3});
        runs_.Add("idle_activated", {5});
        animation_.animation_palette = runs_.palette;
        animation_.BindStates();
        object_.Init(&data_);
    }
    void TearDown() override {
        animation_.animation_palette.clear();
        ActorWorldTest::TearDown();
    }
    // The state shown after each of n updates.
    std::vector<int> States(int n) {
        std::vector<int> states;
        for (int i = 0; i < n; ++i) {
            object_.Update();
            states.push_back(object_.state);
        }
        return states;
    }

    Runs runs_;
    IAObjectAnimation animation_{nullptr};
    IAObject object_;
};

// Two states are queued at once, and the second does not replace the first: activation plays in
// full before the activated idle follows.
TEST_F(IAObjectTest, StatesWaitForTheEndOfTheCycle) {
    object_.SetAnimation(&animation_);
    object_.SetState(0);
    EXPECT_EQ(States(2), (std::vector<int>{0, 0}));
    object_.SetState(1);
    object_.SetState(2);
    // idle plays ticks 2..4, activate 1..3, then idle activated keeps looping.
    EXPECT_EQ(States(9), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(object_.picture.frames, animation_.states[2]);
    EXPECT_TRUE(object_.queued_states.empty());
}

// A state without frames has no cycle to wait for, so it gives way on the next update. State 3 is
// a valid state and is queued although it has no run.
TEST_F(IAObjectTest, WithoutGraphicsOrAnimationEachStateFollowsOnTheNextUpdate) {
    object_.SetState(0);
    object_.SetState(3);  // the tree has no "disabled"
    object_.SetState(1);
    EXPECT_EQ(States(3), (std::vector<int>{0, 3, 1}));

    object_.SetAnimation(&animation_);
    object_.SetState(3);
    object_.SetState(2);
    EXPECT_EQ(States(2), (std::vector<int>{1, 1}));  // activate plays out first
    // Moves the activation straight to its end. The next update takes state 3, which has no frames
    // and therefore lasts for one update only, and the one after takes state 2.
    object_.picture.elapsed = object_.picture.duration;
    EXPECT_EQ(States(2), (std::vector<int>{3, 2}));
}

// The states run from 0 to 3. The value -1 is what an object holds before its first state, so it
// is refused as a request, and the object stays at -1 with no frames.
TEST_F(IAObjectTest, BadAndUnknownStatesAreNotQueued) {
    object_.SetAnimation(&animation_);
    object_.SetState(-1);
    EXPECT_TRUE(Asserted("state != IAObjectStates::Bad"));
    for (int state : {4, 0xFFFF, -2})
        object_.SetState(state);
    EXPECT_TRUE(object_.queued_states.empty());
    EXPECT_TRUE(LoggedError());
    EXPECT_EQ(States(2), (std::vector<int>{-1, -1}));
    EXPECT_EQ(object_.picture.frames, nullptr);
}

// The state was reached before there was anything to show. SetAnimation binds the run of that
// state at once, from its start and looping, without waiting for an Update.
TEST_F(IAObjectTest, SettingTheAnimationReplaysTheCurrentState) {
    object_.SetState(2);
    object_.Update();
    EXPECT_EQ(object_.picture.frames, nullptr);
    object_.SetAnimation(&animation_);
    EXPECT_EQ(object_.picture.frames, animation_.states[2]);
    EXPECT_EQ(object_.picture.elapsed, 0);
    EXPECT_NE(object_.picture.flags & AnimationPlayer::Loop, 0u);
}

}  // namespace
}  // namespace game_test
