// Corpses: the fade-out, the own corpse's pulse, and creating the monster and stale hero corpses.
#include "sources/Actors/BaseCorpse.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sources/Actors/Player.h"
#include "sources/Actors/PlayerCorpse.h"
#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/SolidCorpse.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::u32;

// The corpses are created directly and not added to the session, so the fixture owns them and
// frees them at the end of each test. The hero is handed to the session instead.
class CorpseTest : public ActorWorldTest {
protected:
    // An active stale corpse of that owner on (4, 6).
    PlayerCorpseStale* MakeCorpse(lumora::u16 owner) {
        const lumora::u8 cell[2] = {4, 6};
        PlayerCorpseStale* corpse = PlayerCorpseStale::Create(cell, 77, owner, 5, Facing_Down, &data_);
        // Create leaves a corpse inactive, and an inactive one neither fades nor pulses, so most
        // tests need this.
        corpse->active = 1;
        corpses_.emplace_back(corpse);
        return corpse;
    }
    // The session's local hero of that id; only its id counts here, so it has no doll.
    void AddLocalHero(lumora::i32 id) {
        auto* hero = new LocalPlayer;
        // The qualified call runs the base class's set-up alone and skips what LocalPlayer would
        // add.
        hero->BaseActor::Init(&data_);
        hero->actor_id = id;
        play_.AddActor(hero);
        play_.local_player = hero;
    }

    std::vector<std::unique_ptr<BaseCorpse>> corpses_;
};

TEST_F(CorpseTest, FadesOverThirtyOneUpdatesFlatteningTowardsItsFoot) {
    BaseCorpse* corpse = MakeCorpse(9);
    corpse->BeginFade();
    EXPECT_EQ(corpse->fade_timer, lumora::kFixedOne);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(corpse->Update(), 1) << "update " << i;
    // Each update takes 2184 off the timer: 65536 - 30 * 2184 = 16. The rest is less than one
    // step, so the next update ends at exactly 0 and returns 0 to say the corpse is done.
    EXPECT_EQ(corpse->fade_timer, 16);
    EXPECT_EQ(corpse->alpha, 0);  // 16 * 255 / 65536
    EXPECT_EQ(corpse->Update(), 0);
    EXPECT_EQ(corpse->fade_timer, 0);
    EXPECT_EQ(corpse->scale_y, 0);
    EXPECT_EQ(corpse->scale_x, lumora::kFixedOne);
}

TEST_F(CorpseTest, AtHalfTheFadeIsHalfOpaqueAndHalfHigh) {
    BaseCorpse* corpse = MakeCorpse(9);
    // One step is added because Update lowers the timer before it works out the values. It lands
    // on 32768, where 32768 * 255 / 65536 = 127.5 is cut to 127.
    corpse->fade_timer = 32768 + BaseCorpse::kFadeStep;
    EXPECT_EQ(corpse->Update(), 1);
    EXPECT_EQ(corpse->fade_timer, 32768);
    EXPECT_EQ(corpse->alpha, 127);
    EXPECT_EQ(corpse->scale_y, 32768);
}

TEST_F(CorpseTest, ABeginningFadeLeavesARunningOneAndANeverFadingCorpseStays) {
    BaseCorpse* corpse = MakeCorpse(9);
    // Without BeginFade the timer isn't running, and the corpse stays opaque however often it is
    // updated.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(corpse->Update(), 1);
    EXPECT_EQ(corpse->alpha, 255);
    corpse->fade_timer = 26214;  // 0.4
    corpse->BeginFade();
    EXPECT_EQ(corpse->fade_timer, 26214);
}

TEST_F(CorpseTest, AnInactiveCorpseNeitherFadesNorPulses) {
    AddLocalHero(7);
    BaseCorpse* corpse = MakeCorpse(7);
    corpse->active = 0;
    // This is less than one step, so an active corpse would finish its fade in the single update
    // below. The owner is the local hero, so it would also pulse.
    corpse->fade_timer = 1000;
    EXPECT_EQ(corpse->Update(), 1);
    EXPECT_EQ(corpse->fade_timer, 1000);
    EXPECT_TRUE(corpse->tint.IsZero());
}

TEST_F(CorpseTest, TheOwnCorpsePulsesBrighterAndBackWhileOthersKeepTheirTint) {
    AddLocalHero(7);
    BaseCorpse* own = MakeCorpse(7);
    BaseCorpse* other = MakeCorpse(8);
    std::vector<i32> values;
    for (int i = 0; i < 36; ++i) {
        own->Update();
        other->Update();
        ASSERT_EQ(own->tint.g, own->tint.r);
        ASSERT_EQ(own->tint.b, own->tint.r);
        values.push_back(own->tint.r);
    }
    // The tint rises by 3 an update to 45 after 15 updates. The turn takes one update in which the
    // value repeats, at 45 and again at 0, so the pulse repeats after 32 updates.
    const std::vector<i32> expected = {3,  6,  9,  12, 15, 18, 21, 24, 27, 30, 33, 36,
                                       39, 42, 45, 45, 42, 39, 36, 33, 30, 27, 24, 21,
                                       18, 15, 12, 9,  6,  3,  0,  0,  3,  6,  9,  12};
    EXPECT_EQ(values, expected);
    EXPECT_TRUE(other->tint.IsZero());
    play_.local_player = nullptr;
}

TEST_F(CorpseTest, AStaleCorpseWithoutDirectionDrawsOneFromTheGameSeed) {
    // seed 1 -> 48271: bits 7 and 8 give 1; seed 2 -> 96542: 2.
    struct Case {
        u32 seed;
        u32 seed_after;
        i32 direction;
    };
    for (const Case& c : {Case{1, 48271, Facing_Right}, Case{2, 96542, Facing_Up}}) {
        u32 seed = c.seed;
        // The draw advances the seed through this pointer, so the test can check both the
        // direction and the seed left behind.
        data_.random_seed = &seed;
        const lumora::u8 cell[2] = {27, 0};
        std::unique_ptr<PlayerCorpseStale> corpse(PlayerCorpseStale::Create(cell, 300, 12, 0, -1, &data_));
        EXPECT_EQ(corpse->direction, c.direction) << c.seed;
        EXPECT_EQ(seed, c.seed_after);
        EXPECT_EQ(corpse->cell, (lumora::Point{27, 0}));
        EXPECT_EQ(corpse->corpse_id, 300u);
        EXPECT_EQ(corpse->owner_id, 12);
        EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
        EXPECT_EQ(corpse->active, 0);
    }
    // The seed was a local of the loop, so the pointer must not outlive it.
    data_.random_seed = nullptr;
}

TEST_F(CorpseTest, AFreshHeroCorpseKeepsTheDollAsTheHeroDiedWithIt) {
    Player hero;
    hero.g_data = &data_;
    hero.actor_id = 12;
    hero.attitude = 3;
    hero.name = lumora::WString(u"Wren");
    hero.SetCellPosition({5, 8});
    hero.direction = Facing_Left;
    // The first argument is the graphic and the second the layer: layer 0 gets graphic 4 and layer
    // 16 gets graphic 9. Layers never set stay at -1, as checked for layer 1 below.
    hero.c_actor.SetLayer(4, 0, 0x112233);
    hero.c_actor.SetLayer(9, 16, HeroDoll::kNoTint);
    hero.hair_tint.Set(1, 2, 3);
    std::unique_ptr<PlayerCorpseFresh> corpse(PlayerCorpseFresh::Create(&hero, &data_, 88, 12));
    ASSERT_TRUE(corpse);
    EXPECT_EQ(corpse->cell, (lumora::Point{5, 8}));
    EXPECT_EQ(corpse->direction, Facing_Left);
    EXPECT_EQ(corpse->name, lumora::WString(u"Wren"));
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_PlayerCorpseFresh);
    ASSERT_NE(corpse->frames, nullptr);
    EXPECT_EQ(corpse->item_graphic_ids[0], 4);
    EXPECT_EQ(corpse->layer_tints[0], 0x112233u);
    EXPECT_EQ(corpse->item_graphic_ids[16], 9);
    EXPECT_EQ(corpse->item_graphic_ids[1], -1);
    EXPECT_EQ(corpse->hair_tint, hero.hair_tint);
    // The doll has no skin colours: asserted, and the attitude is not kept.
    EXPECT_TRUE(Asserted("skin_palette"));
    EXPECT_EQ(corpse->CorpseAttitude(), 0);
    EXPECT_EQ(PlayerCorpseFresh::Create(nullptr, &data_, 88, 12), nullptr);
    EXPECT_TRUE(Asserted("player"));
}

TEST_F(CorpseTest, AMonsterCorpseNeedsItsFrame) {
    lumora::Picture frame;
    std::unique_ptr<SolidCorpse> corpse(SolidCorpse::Create(&frame, 0, &data_, nullptr, {3, 9}, 41, 6));
    ASSERT_TRUE(corpse);
    EXPECT_EQ(corpse->frame, &frame);
    EXPECT_EQ(corpse->cell, (lumora::Point{3, 9}));
    EXPECT_EQ(corpse->pixel.x, (3 * 24 + 12) * lumora::kFixedOne);
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_SolidCorpse);
    // Checked before the failing call, since that call asserts with the same text.
    EXPECT_FALSE(Asserted("st"));
    EXPECT_EQ(SolidCorpse::Create(nullptr, 0, &data_, nullptr, {3, 9}, 41, 6), nullptr);
    EXPECT_TRUE(Asserted("st"));
}

}  // namespace
}  // namespace game_test
