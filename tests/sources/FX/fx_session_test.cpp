// The game session's effects and visual effects: their place in the in-game step, and the effect ids and
// FX types the client cannot play ending the game-server connection.
#include <gtest/gtest.h>

#include "engine/render/render2d.h"
#include "sources/Actors/BaseActor.h"
#include "sources/FX/ParticleFxCreators.h"
#include "sources/GameGraphics.h"
#include "sources/GuiPictureId.h"
#include "tests/sources/game_play_fixture.h"

namespace game_test {
namespace {

// Checks effects through the whole game step, over a live test connection, instead of calling the
// managers' updates directly. Each test enters the world with one actor, queues an effect or plays
// a visual one, then steps the session and looks at the actor, the effects list, the log and the
// connection. A queued effect changes nothing until a step applies it, and finds its target by
// actor id.
class FxSessionTest : public GamePlayTest {
protected:
    // Connected and in the world with one actor of id 1.
    BaseActor* EnterWithActor() {
        Connect();
        // The state is set by hand after connecting, so that steps take the in-game path without a
        // login exchange.
        play().state = GamePlayState::InGame;
        auto* actor = new BaseActor;
        actor->Init(&data_);
        // The id is set before the actor is added, because queued effects name their target by it.
        // The world keeps the actor from then on; tests do not delete it.
        actor->actor_id = 1;
        actor->SetCellPosition({5, 5});
        play().AddActor(actor);
        return actor;
    }
};

// The effect is queued with no delay, so a single step must both apply it and update the blink.
TEST_F(FxSessionTest, TheInGameStepAppliesDueEffectsThenUpdatesTheVisualEffects) {
    BaseActor* actor = EnterWithActor();
    EffectData heal;
    heal.actor_id = 1;
    heal.effect_id = 2;
    heal.data[1] = 7;
    play().effects_manager.QueueEffect(heal, 0);
    FxBase* blink = play().fx_manager.PlayFx(FxType::Blink, actor, FixedPoint{}, nullptr, 0);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(actor->health, 7);
    EXPECT_TRUE(play().effects_manager.delayed_effects.empty());
    EXPECT_EQ(actor->alpha, 0);  // the blink's first update
    EXPECT_EQ(data_.debug_info.effect_count, 1);
}

// The hit creates its blood by itself; the test never calls PlayFx.
TEST_F(FxSessionTest, APhysicalHitShowsBloodAndKeepsTheConnection) {
    BaseActor* actor = EnterWithActor();
    actor->health = 40;
    EffectData hit;
    hit.actor_id = 1;
    hit.effect_id = 1;
    hit.data[0] = 0;  // physical
    hit.data[1] = 9;
    play().effects_manager.QueueEffect(hit, 0);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(actor->health, 31);
    ASSERT_EQ(play().fx_manager.fx_list.size(), 1u);
    const auto* blood = static_cast<const FxBlood*>(play().fx_manager.fx_list[0]);
    // Blood emits its dots in its first update, so fifty dots after a single step show that the
    // hit was applied before the visual effects were updated.
    EXPECT_EQ(blood->system.count, 50);
    ASSERT_NE(data_.game_graphics->pictures[GPI_PT_RED], nullptr);
    // Drops whatever the steps have drawn, so the count below covers this one Draw.
    data_.render->Flush();
    play().fx_manager.Draw();
    EXPECT_EQ(data_.render->item_count, 50);
    // 40 steps outlast a splash, whose dots live for 30 updates at most.
    for (int step = 0; step < 40; ++step)
        ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(play().net_client.IsConnected());
    EXPECT_TRUE(play().fx_manager.fx_list.empty());  // the splash is over
    EXPECT_FALSE(system_.IsQuitRequested());
}

// One id without a handler: is_fx chooses between playing it as a visual effect and queueing it as
// an effect, and line is the exact log line expected.
struct UnplayableCase {
    const char* name;
    bool is_fx;
    lumora::i32 id;
    const char* line;
};

class FxSessionUnplayable : public FxSessionTest, public testing::WithParamInterface<UnplayableCase> {};

TEST_P(FxSessionUnplayable, EndsTheConnectionAfterItsLogLine) {
    const UnplayableCase& c = GetParam();
    BaseActor* actor = EnterWithActor();
    if (c.is_fx) {
        // The refusal is immediate and returns null, while the connection is seen to end in the
        // steps that follow.
        EXPECT_EQ(play().fx_manager.PlayFx(c.id, actor, FixedPoint{}, nullptr, 0), nullptr);
    } else {
        EffectData effect;
        effect.actor_id = 1;
        // Effect ids are one byte, so a case's id must lie within 0 to 255 here.
        effect.effect_id = static_cast<lumora::u8>(c.id);
        play().effects_manager.QueueEffect(effect, 0);
    }
    ASSERT_TRUE(StepUntil([&] { return !play().net_client.IsConnected(); }));
    bool logged = false;
    // The whole line must match, not just a part of it; other lines may be logged around it.
    for (const std::string& line : Logged())
        logged = logged || line == c.line;
    EXPECT_TRUE(logged);
    // Losing the connection must not close the client itself.
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxSessionUnplayable,
    testing::Values(UnplayableCase{"fx_22", true, 22, "ERROR: No handler registered for FX: 22"},
                    UnplayableCase{"effect_17", false, 17, "ERROR: No handler registered for effect: 17"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
