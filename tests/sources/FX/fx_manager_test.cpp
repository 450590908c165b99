// FxManager: creation by type and its refusals, delays, loops, chains, removal rules, anchors and the
// animated effect's lifetime.
#include "sources/FX/FxManager.h"

#include <gtest/gtest.h>

#include "engine/render/render2d.h"
#include "sources/FX/FxAnimation.h"
#include "sources/FX/FxCharge.h"
#include "tests/sources/FX/fx_world_fixture.h"

namespace game_test {
namespace {

using lumora::Point;

class FxManagerTest : public FxWorldTest {
protected:
    // The delay comes before the target here, the reverse of PlayFx, because most tests that need
    // more than an owner set just one of them. The position passed on is zero.
    FxBase* Play(lumora::i32 type, BaseObject* owner, lumora::Fixed delay = 0, BaseObject* target = nullptr) {
        return fx().PlayFx(type, owner, FixedPoint{}, target, delay);
    }
    // Compares pointers without looking into the object, so it can be asked about an effect that
    // has already ended. It looks at the heads of chains and does not find their later members.
    bool Listed(const FxBase* fx_object) {
        for (FxBase* head : fx().fx_list) {
            if (head == fx_object)
                return true;
        }
        return false;
    }
};

TEST_F(FxManagerTest, DelayedEffectFirstUpdatesInTheSecondStep) {
    SetEffectAnimation(4, 2, 10);
    BaseActor* owner = AddActor(1, {5, 5});
    // A step takes 2184 off the delay: 3276 leaves 1092, and the second step brings it to 0. In
    // that same step the effect already runs and moves to its owner.
    auto* fx_object = static_cast<FxAnimation*>(Play(10, owner, 3276));
    ASSERT_NE(fx_object, nullptr);
    fx().Update();
    EXPECT_EQ(fx_object->delay, 1092);
    EXPECT_EQ(fx_object->player.elapsed, 0);
    EXPECT_EQ(fx_object->pixel.x, 0);  // not following yet
    fx().Update();
    EXPECT_EQ(fx_object->delay, 0);
    EXPECT_EQ(fx_object->player.elapsed, 1);
    EXPECT_EQ(fx_object->pixel.x, owner->pixel.x);
}

TEST_F(FxManagerTest, OnceEndsWithItsAnimationWhileLoopedRestartsInTheSameUpdate) {
    // The first argument is the animation's slot, not the effect type: type 10 plays slot 4 and
    // type 20 plays slot 16. Two frames of 1 tick last 2 updates.
    SetEffectAnimation(4, 2, 1);   // type 10, once
    SetEffectAnimation(16, 2, 1);  // type 20, looped
    BaseActor* owner = AddActor(1, {5, 5});
    FxBase* once = Play(10, owner);
    auto* looped = static_cast<FxAnimation*>(Play(20, owner));
    fx().Update();
    EXPECT_TRUE(Listed(once));
    fx().Update();  // elapsed reaches the duration of 2
    EXPECT_FALSE(Listed(once));
    ASSERT_TRUE(Listed(looped));
    // Zero right after the update that reached the end: the restart takes no update of its own, so
    // a loop shows no gap.
    EXPECT_EQ(looped->player.elapsed, 0);
    StepFx(50);
    EXPECT_TRUE(Listed(looped));
    EXPECT_EQ(fx().fx_list.size(), 1u);
    EXPECT_EQ(data_.debug_info.effect_count, 1);
}

// No slot is filled here, so both effects have no frames. The once-only effect has nothing to wait
// for and goes at the first update, but a looped one stays listed until something removes it.
TEST_F(FxManagerTest, MissingAnimationEndsAtOnceUnlessLooped) {
    BaseActor* owner = AddActor(1, {5, 5});
    FxBase* once = Play(10, owner);
    FxBase* looped = Play(20, owner);
    fx().Update();
    EXPECT_FALSE(Listed(once));
    EXPECT_TRUE(Listed(looped));
    EXPECT_TRUE(looped->IsPlaying());
}

TEST_F(FxManagerTest, ChainEndsWithItsHeadWhateverTheLengthOfTheRest) {
    // The head lasts 1 * 2 = 2 updates, the next member 4 * 10 = 40. The chain goes after 2
    // updates, when the second member has played a small part of its own run.
    SetEffectAnimation(17, 1, 2);
    SetEffectAnimation(18, 4, 10);
    BaseActor* owner = AddActor(1, {5, 5});
    FxBase* head = Play(19, owner);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(static_cast<FxAnimation*>(head->next)->player.frames, EffectRun(18));
    fx().Remove(head->next);  // not a head: ignored
    EXPECT_TRUE(Listed(head));
    fx().Update();
    // The members of a chain play alongside the head, not after it: one update has advanced this
    // one too.
    EXPECT_EQ(static_cast<FxAnimation*>(head->next)->player.elapsed, 1);
    fx().Update();
    EXPECT_TRUE(fx().fx_list.empty());
}

TEST_F(FxManagerTest, RemovalRulesLookAtChainHeadsOnly) {
    BaseActor* owner = AddActor(1, {5, 5});
    BaseActor* victim = AddActor(2, {7, 5});
    BaseActor* other = AddActor(3, {9, 5});
    owner->SetDirection(Facing_Right);
    FxBase* aimed = Play(9, owner, 0, victim);  // the head's target is the victim
    FxBase* chain = Play(19, other);
    // The chain's head belongs to another actor, so RemoveFor(victim) has no reason to take it. A
    // target held by a later member does not count.
    chain->next->SetTarget(victim);  // only a chain member aims at it
    fx().RemoveFor(victim);
    EXPECT_FALSE(Listed(aimed));
    EXPECT_TRUE(Listed(chain));

    FxBase* owned = Play(9, owner, 0, other);
    // RemoveFor goes by owner or target, RemoveOwnedBy by owner alone, so this effect survives the
    // removal for its target.
    fx().RemoveOwnedBy(other);  // other is only its target
    EXPECT_TRUE(Listed(owned));
    // Retargeting changes the target in place. The effect stays listed with its owner, which the
    // next removal relies on.
    fx().Retarget(other, victim);
    EXPECT_EQ(owned->target, victim);
    fx().RemoveOwnedBy(owner);
    EXPECT_FALSE(Listed(owned));

    FxBase* removed = chain;
    fx().Remove(chain);
    EXPECT_FALSE(Listed(removed));
    fx().Remove(removed);  // already gone: nothing happens
    // A null old target is refused with an assertion; otherwise it would match the effects that
    // have no target.
    fx().Retarget(nullptr, victim);
    EXPECT_TRUE(Asserted("old_target && new_taget"));
}

// A handle outlives its effect and must not lead to a later one. The second effect has the same
// type and owner and may even get the first one's memory, yet its handle differs, so the old
// handle finds nothing.
TEST_F(FxManagerTest, HandlesOfEndedEffectsNameNothing) {
    BaseActor* owner = AddActor(1, {5, 5});
    FxBase* first = Play(20, owner);
    const FxHandle handle = first->handle;
    EXPECT_EQ(fx().Find(handle), first);
    fx().RemoveFor(owner);
    FxBase* second = Play(20, owner);
    EXPECT_NE(second->handle, handle);
    EXPECT_EQ(fx().Find(handle), nullptr);
    // Zero is not the handle of any effect and can stand for none.
    EXPECT_EQ(fx().Find(0), nullptr);
}

struct RefusedFxCase {
    const char* name;
    lumora::i32 type;
    bool with_owner;
    const char* assertion;  // null: the default creator's log line
};

class FxRefused : public FxManagerTest, public testing::WithParamInterface<RefusedFxCase> {};

// Refusals come in two forms. A failed precondition asserts, while a type within the range that
// has no creator is passed to the default one, which writes a log line with the type number. In
// both the result is null and the list stays empty.
TEST_P(FxRefused, CreatesNothing) {
    const RefusedFxCase& c = GetParam();
    BaseActor* owner = c.with_owner ? AddActor(1, {5, 5}) : nullptr;
    EXPECT_EQ(Play(c.type, owner), nullptr);
    EXPECT_TRUE(fx().fx_list.empty());
    if (c.assertion)
        EXPECT_TRUE(Asserted(c.assertion));
    else
        EXPECT_TRUE(LoggedLine("ERROR: No handler registered for FX: " + std::to_string(c.type)));
}

// Types -1 and 43 lie just outside the range, one on either side. Types 22 and 24 are inside it
// but have no handler. The ambient type is refused for its missing frames and not for its missing
// owner, since ambient effects have none.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxRefused,
    testing::Values(RefusedFxCase{"below_range", -1, true, "(fx_data.type > FxType::FxBad)"},
                    RefusedFxCase{"above_range", 43, true, "(fx_data.type < FxType::Count)"},
                    RefusedFxCase{"type_22", 22, true, nullptr}, RefusedFxCase{"type_24", 24, true, nullptr},
                    RefusedFxCase{"blood_without_owner", 5, false, "fx_data.owner"},
                    RefusedFxCase{"ambient_without_frames", 3, false, "frames"},
                    RefusedFxCase{"animation_without_owner", 10, false, "fx_data.owner"},
                    RefusedFxCase{"blink_without_owner", 7, false, "fx_data.owner"},
                    RefusedFxCase{"charge_without_owner", 27, false, "fx_data.owner"}),
    [](const auto& info) { return info.param.name; });

struct AnchorCase {
    const char* name;
    lumora::i32 type;
    lumora::i32 facing;
    lumora::i32 effect;    // the animation bound
    lumora::i32 offset_y;  // pixels above a hero's cell centre (height 30)
};

class FxAnchors : public FxManagerTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(FxAnchors, FollowTheOwnerAtTheirHeight) {
    const AnchorCase& c = GetParam();
    // All 34 slots are filled, so a wrong choice of slot shows up as a different run rather than
    // as missing frames.
    for (int effect = 0; effect < 34; ++effect)
        SetEffectAnimation(effect, 1, 5);
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    hero->SetDirection(c.facing);
    auto* fx_object = static_cast<FxAnimation*>(Play(c.type, hero));
    ASSERT_NE(fx_object, nullptr);
    EXPECT_EQ(fx_object->player.frames, EffectRun(c.effect));
    // The hero moves after the effect is created, so the position checked below can only come from
    // following the owner during the update.
    hero->SetCellPosition({6, 7});
    fx().Update();
    EXPECT_EQ(fx_object->pixel.x, hero->pixel.x);
    EXPECT_EQ(fx_object->pixel.y, hero->pixel.y - c.offset_y * kPixel);
    hero->SetDirection(Facing_Up);  // a facing animation keeps its choice
    fx().Update();
    EXPECT_EQ(fx_object->player.frames, EffectRun(c.effect));
}

// For a hero of height 30 the offsets are 0 at the feet, 15 at half height, 30 at the top and 42
// for 12 pixels above it. Type 9 chooses its slot by the facing: 2 for left, 0 for right and 1 for
// down.
INSTANTIATE_TEST_SUITE_P(Cases, FxAnchors,
                         testing::Values(AnchorCase{"feet", 15, Facing_Down, 9, 0},
                                         AnchorCase{"body", 12, Facing_Down, 5, 15},
                                         AnchorCase{"over_head", 11, Facing_Down, 12, 42},
                                         AnchorCase{"top", 25, Facing_Down, 11, 30},
                                         AnchorCase{"looped_buff", 41, Facing_Down, 26, 42},
                                         AnchorCase{"facing_left", 9, Facing_Left, 2, 15},
                                         AnchorCase{"facing_right", 9, Facing_Right, 0, 15},
                                         AnchorCase{"facing_down", 9, Facing_Down, 1, 15}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FxManagerTest, FacingOffsetsFollowTheOwnersDirectionAndNoneForNoDirection) {
    BaseActor* owner = AddActor(1, {5, 5});
    // Built on the stack and set up by hand, outside the manager's list, so that FollowOwner can
    // be called directly without an update.
    FxAnimation fx_object;
    fx_object.Init(&data_, owner, nullptr, 0);
    // The first argument applies in every direction; the others are added for left, up, right and
    // down, in that order. Left and right change x, up and down change y. Facing right gives x = 1
    // + 30 = 31 and leaves y at 2.
    fx_object.SetOffsets(FixedPoint{1 * kPixel, 2 * kPixel}, 10 * kPixel, 20 * kPixel, 30 * kPixel,
                         40 * kPixel);
    const struct {
        lumora::i32 direction;
        lumora::i32 dx, dy;
    } cases[] = {{Facing_None, 1, 2},
                 {Facing_Left, 11, 2},
                 {Facing_Up, 1, 22},
                 {Facing_Right, 31, 2},
                 {Facing_Down, 1, 42}};
    for (const auto& c : cases) {
        owner->direction = c.direction;
        fx_object.FollowOwner();
        EXPECT_EQ(fx_object.pixel.x, owner->pixel.x + c.dx * kPixel) << c.direction;
        EXPECT_EQ(fx_object.pixel.y, owner->pixel.y + c.dy * kPixel) << c.direction;
    }
}

// Drawing records its parameters in the shared transform; frames without pieces add nothing to the list.
class FxDrawTest : public FxManagerTest {
protected:
    void SetUp() override {
        FxManagerTest::SetUp();
        ASSERT_TRUE(render_.Init(5, 6, 5));
        data_.render = &render_;
        // A known start for the sequence: each animation drawn takes the current value for its
        // depth and moves it on by 100, so the tests can count drawings by it.
        data_.draw_sequence = 6000;
    }
    void TearDown() override {
        // The shared pointer is cleared first, so nothing in the base teardown can reach a
        // renderer whose images have been released.
        data_.render = nullptr;
        render_.ReleaseImages();
        FxManagerTest::TearDown();
    }
    lumora::Render2D render_;
};

TEST_F(FxDrawTest, AnimationDrawsAtItsOwnersDepthInFrontOrBehind) {
    SetEffectAnimation(16, 2, 5);
    BaseActor* owner = AddActor(1, {5, 5});
    owner->depth = 5000000;
    auto* fx_object = static_cast<FxAnimation*>(Play(20, owner));
    fx().Update();
    fx().Draw();
    // In front, the sequence is added to the owner's depth: 5000000 + 6000. Behind, it is
    // subtracted: the second drawing has sequence 6100 and gets 4993900, below the owner.
    EXPECT_EQ(data_.draw_transform.depth, 5006000);
    EXPECT_EQ(data_.draw_transform.x, owner->pixel.x >> 16);
    EXPECT_EQ(data_.draw_sequence, 6100);
    fx_object->SetDrawBehind(1);
    fx().Draw();
    EXPECT_EQ(data_.draw_transform.depth, 5000000 - 6100);
    EXPECT_EQ(data_.draw_sequence, 6200);
}

TEST_F(FxDrawTest, NothingIsDrawnWhileWaitingOrOverAnInvisibleActor) {
    SetEffectAnimation(16, 2, 5);
    LocalPlayer* hero = AddLocalHero(1, {5, 5});
    // A delay of five steps. The two updates in this test use up two of them, so this effect is
    // still waiting at both drawings.
    Play(20, hero, 5 * 2184);
    fx().Update();
    fx().Draw();
    EXPECT_EQ(data_.draw_sequence, 6000);
    BaseActor* other = AddActor(2, {7, 7});
    other->visibility = 1;  // a plain actor is drawn all the same
    Play(20, other);
    hero->SetVisibility(1);
    Play(20, hero);
    fx().Update();
    fx().Draw();
    // Three effects are listed by now, but the sequence has moved by a single 100. Just the one
    // over the plain actor was drawn; the first still waits and the last belongs to the invisible
    // hero.
    EXPECT_EQ(data_.draw_sequence, 6100);
}

TEST_F(FxDrawTest, ChargeSparksKeepTheirDepthAndShowHalfTransparentAtMost) {
    BaseActor* owner = AddActor(1, {3, 4});
    fx().PlayFx(FxType::Charge, owner, FixedPoint{5 * kPixel, 4 * kPixel}, nullptr, 0);
    fx().Draw();  // the first spark is drawn last
    // The first spark's timer is 173 but its alpha is held at 128. After four updates the timer is
    // 173 - 60 = 113, below that limit, and is used as the alpha directly.
    EXPECT_EQ(data_.draw_transform.alpha, 128);
    EXPECT_EQ(data_.draw_transform.depth, (4 * 28 + 3) * 1000000);
    // Sparks use the depth stored when the trail was built, here that of cell {3, 4}, and leave
    // the shared sequence alone.
    EXPECT_EQ(data_.draw_sequence, 6000);
    StepFx(4);
    fx().Draw();
    EXPECT_EQ(data_.draw_transform.alpha, 173 - 60);
}

}  // namespace
}  // namespace game_test
