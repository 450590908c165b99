// The demo's animation data end to end: both monsters and the object load through the shared graphics
// and draw in every state and direction; the hero doll binds, dresses, plays, snapshots and draws on the
// demo's hero data, with its culling and tints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/DrawDollLayers.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Animation/HeroDoll.h"
#include "sources/Animation/IAObjectAnimation.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/GameGraphics.h"
#include "sources/GamePlay.h"
#include "sources/InteractiveObjects/InteractiveObject.h"
#include "sources/Tables/StringTable.h"
#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/monster_art.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// The parts of a queued draw item that the tests compare. They are copied out, so one drawing can
// be set against another after the list has been cleared.
struct Queued {
    i32 key;
    lumora::u16 tint_word;
    bool remapped;
};

class DemoAnimationsTest : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        // The pack is built at the first SetUp and mounted again by each later test. The tests
        // must therefore leave it unchanged.
        static const gamedata::PackBuilder pack = [] {
            gamedata::PackBuilder p;
            gamedata::fixtures::AddWorldGraphics(p);
            gamedata::fixtures::AddMonsterTrees(p);
            gamedata::fixtures::AddMonsterAnimations(p);
            gamedata::fixtures::AddHeroAnimations(p);
            return p;
        }();
        Mount(pack);
        play_ = std::make_unique<GamePlay>();
        // The game is put together by hand: the play, its location and the graphics all need the
        // shared data, and the data in turn points to them.
        play_->g_data = &data_;
        play_->location.g_data = &data_;
        data_.game_play = play_.get();
        data_.monster_dts = &monster_dts_;
        data_.game_graphics = graphics_.get();
        data_.hero_animation_db = db_.get();
        monster_dts_.Bind(&system_, nullptr);
        ASSERT_TRUE(monster_dts_.LoadTable(gamedata::kMonsterTreesFile));
        graphics_->g_data = &data_;
        ASSERT_TRUE(graphics_->LoadInGameResources());
        data_.draw_sequence = kDrawSequenceStart;
    }
    void TearDown() override {
        // Whatever was loaded through the graphics is released before the graphics object itself,
        // and that before the base class takes down the renderer.
        graphics_->ClearMonsterAnimations();
        graphics_->ClearIAObjectAnimations();
        graphics_->ClearMonsterPalettes();
        graphics_.reset();  // the pictures go before the renderer's images
        db_.reset();
        // The shared data must not keep a pointer to the play once the play is destroyed.
        data_.game_play = nullptr;
        play_.reset();
        RenderDataTest::TearDown();
    }

    // Keeps the order of the renderer's own item list, which lets the tests tell shadow from body
    // by position.
    std::vector<Queued> List() const {
        std::vector<Queued> items;
        for (i32 i = 0; i < render_.item_count; ++i) {
            const lumora::DrawItem* item = render_.item_ptrs[i];
            items.push_back({item->key, item->item_tint_word, item->item_remap != nullptr});
        }
        return items;
    }
    // Empties the list and starts the draw sequence afresh, so the next count covers just what is
    // drawn after this call.
    void ClearList() {
        render_.Flush();
        data_.draw_sequence = kDrawSequenceStart;
    }

    StringTable monster_dts_;
    std::unique_ptr<GameGraphics> graphics_ = std::make_unique<GameGraphics>();
    std::unique_ptr<HeroAnimationDB> db_ = std::make_unique<HeroAnimationDB>();
    std::unique_ptr<GamePlay> play_;
};

// Each monster should queue exactly two items whatever it does: a shadow with its own colours and
// a body recoloured through its palette. Records with a doll are passed over, as they have no
// monster animation of their own to check here.
TEST_F(DemoAnimationsTest, BothMonstersDrawInEveryStateAndDirection) {
    for (const gamedata::MonsterRecord& record : gamedata::DemoGameTables().monsters) {
        if (record.doll_id != 0)
            continue;  // drawn as a hero
        SCOPED_TRACE(record.kind);
        MonsterAnimation* animation = graphics_->GetMonsterAnimation(static_cast<lumora::u16>(record.kind),
                                                                    record.animation);
        ASSERT_NE(animation, nullptr);
        EXPECT_GT(animation->height, 0u);
        const lumora::ColorRemap* palette = graphics_->GetMonsterPalette(static_cast<lumora::u16>(record.kind),
                                                                        static_cast<i16>(record.palette));
        ASSERT_NE(palette, nullptr);
        // A monster whose second attack stands for itself has a secondary strike, and only such a
        // monster brings pictures for a shot and for its end.
        const bool ranged = animation->attack_substitute[1] == State_Attack_Secondary;
        EXPECT_EQ(animation->shot != nullptr, ranged);
        EXPECT_EQ(animation->shot_end != nullptr, ranged);

        SolidMonster monster;
        monster.Init(&data_);
        monster.animation = animation;
        monster.palette = palette;
        monster.shadow_kind = 2;
        monster.SetCellPosition({5, 5});
        EXPECT_EQ(GetObjectHeight(&monster), static_cast<i32>(animation->height));
        for (i32 state : {State_Idle, State_Move, State_Attack_Primary, State_Attack_Secondary, State_Attack_Extra,
                          State_AB, State_Die}) {
            // Only the attacks may be absent. Idle, walking, State_AB and death are required of
            // every monster, so those are never skipped.
            if (state >= State_Attack_Primary && state <= State_Attack_Extra &&
                !animation->HasAnimationForState(state))
                continue;
            for (i32 direction = 0; direction < 4; ++direction) {
                SCOPED_TRACE(testing::Message() << state << " " << direction);
                lumora::Picture** run = animation->GetAnimation(state, direction);
                ASSERT_NE(run, nullptr);
                // The run is bound directly to the body, which shows any state and direction at
                // once without playing the monster into it.
                monster.body.Set(run, 1);
                monster.body.Advance(0);
                ClearList();
                monster.Draw();
                const std::vector<Queued> items = List();
                ASSERT_EQ(items.size(), 2u);
                EXPECT_EQ(items[0].key, monster.depth - 5);  // the shadow, under the body
                EXPECT_FALSE(items[0].remapped);
                EXPECT_EQ(items[1].key, monster.depth);
                EXPECT_TRUE(items[1].remapped);
            }
        }
        // Frozen: the body alone takes the blue-green tint.
        monster.IncFrozenCounter();
        ClearList();
        monster.Draw();
        const std::vector<Queued> frozen = List();
        ASSERT_EQ(frozen.size(), 2u);
        EXPECT_NE(frozen[1].tint_word, frozen[0].tint_word);
        // The frozen tint is set on the renderer for the body only and must be taken off again, or
        // whatever is drawn next would be coloured too.
        EXPECT_TRUE(render_.GetColorShift().IsZero());
    }
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_FALSE(LoggedError());
}

// The shadows, selection markers and lying heroes are drawn at an actor's feet: each lies centred on that
// point, under the monster's body rather than beside it.
TEST_F(DemoAnimationsTest, ShadowsMarkersAndLyingHeroesLieCentredOnTheFeet) {
    // Gathers 16 pictures: six shadows, six markers and four lying heroes. Shadows are numbered
    // from one past their base while the markers start at GPI_M1 itself, hence the different
    // offsets for one size.
    std::vector<i32> ids;
    for (i32 size = 1; size <= 6; ++size)
        ids.insert(ids.end(), {GPI_SHADOW_BASE + size, GPI_M1 + size - 1});
    for (i32 direction = 0; direction < 4; ++direction)
        ids.push_back(GPI_PLAYER_CORPSE_L + direction);
    for (i32 id : ids) {
        SCOPED_TRACE(id);
        const lumora::Picture* picture = graphics_->pictures[id];
        ASSERT_NE(picture, nullptr);
        // Opposite edges add up to zero around a centred point. A picture of odd size cannot be
        // split evenly, so 1 is allowed: edges at -3 and 4 pass, edges at 0 and 7 do not.
        EXPECT_LE(std::abs(picture->bounds.x0 + picture->bounds.x1), 1);
        EXPECT_LE(std::abs(picture->bounds.y0 + picture->bounds.y1), 1);
    }
}

TEST_F(DemoAnimationsTest, TheDemoObjectDrawsInEveryState) {
    const gamedata::IaObjectRecord& record = gamedata::DemoGameTables().ia_objects.at(0);
    IAObjectAnimation* animation = graphics_->GetIAObjectAnimation(record.animation_tree, record.animation);
    ASSERT_NE(animation, nullptr);
    // A second request gives the same animation back instead of loading another copy.
    EXPECT_EQ(graphics_->GetIAObjectAnimation(record.animation_tree, record.animation), animation);
    IAObject object;
    object.Init(&data_);
    object.SetCellPosition({3, 4});
    object.SetAnimation(animation);
    for (i32 state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        ASSERT_NE(animation->states[state], nullptr);
        object.SetState(state);
        // A queued state waits for the end of the running cycle, so the cycle is moved to its end
        // and a single Update is enough to change over.
        object.picture.elapsed = object.picture.duration;
        object.Update();
        ASSERT_EQ(object.state, state);
        ClearList();
        object.Draw();
        ASSERT_EQ(List().size(), 1u);
        EXPECT_EQ(List()[0].key, object.depth);
    }
    // A load that fails returns null and leaves no entry behind, so the one good animation is
    // still the only one held.
    EXPECT_EQ(graphics_->GetIAObjectAnimation(9, 0), nullptr);
    EXPECT_TRUE(Asserted("ia_obj_anim->Load(id_dt, id_anim)"));
    EXPECT_EQ(graphics_->ia_object_animations.size(), 1u);
}

// The hero doll on the demo's hero data.
class DemoDollTest : public DemoAnimationsTest {
protected:
    // The order matters: the database reads through the renderer, and the doll is bound to a
    // database that is already loaded. The key set at the end is not bound to frames yet; each
    // test calls Rebuild when it wants them.
    void SetUp() override {
        DemoAnimationsTest::SetUp();
        system_.render = &render_;  // the hero data reads its sprite trees through the system's renderer
        ASSERT_TRUE(graphics_->LoadAnimationDB());
        doll_.Bind(db_.get(), &render_);
        ASSERT_EQ(doll_.bound, 1);
        ASSERT_EQ(doll_.SetFaction(1), 1);
        // A bare hero with the demo's sword, shield and helmet.
        doll_.SetLayer(0, 0, HeroDoll::kNoTint);   // body
        // The arguments are the item variant, the layer and the tint, in that order: variant 0 on
        // layer 4.
        doll_.SetLayer(0, 4, HeroDoll::kNoTint);   // head
        doll_.SetLayer(2, 5, HeroDoll::kNoTint);   // hair
        doll_.SetLayer(0, 6, HeroDoll::kNoTint);   // ears
        doll_.SetLayer(0, 7, HeroDoll::kNoTint);   // hands
        doll_.SetLayer(0, 8, HeroDoll::kNoTint);   // legs
        doll_.SetLayer(1, 10, 0x9C7040);           // sword, right hand
        doll_.SetLayer(21, 1, HeroDoll::kNoTint);  // shield
        doll_.SetLayer(22, 3, HeroDoll::kNoTint);  // helmet
        doll_.SetLayer(0, 16, HeroDoll::kNoTint);  // shadow
        doll_.SetState(State_Move);
        doll_.SetDirection(Facing_Down);
        doll_.SetContext(3);
        doll_.SetLoop(1);
    }
    void TearDown() override {
        // The renderer pointer is withdrawn before the base class begins to take things down.
        system_.render = nullptr;
        DemoAnimationsTest::TearDown();
    }
    // Matches the SetLayer calls in SetUp: layers 0, 1, 3, 4, 5, 6, 7, 8, 10 and 16. A layer added
    // there has to be counted here.
    static constexpr int kLayersInUse = 10;
    HeroDoll doll_;
};

// Setters only mark the doll dirty when the key or a variant really changes; Rebuild then binds
// the frames of every layer in use and clears the mark.
TEST_F(DemoDollTest, BindsDressesAndPlays) {
    EXPECT_EQ(doll_.dirty, 1);
    doll_.Rebuild();
    EXPECT_EQ(doll_.dirty, 0);
    for (i32 layer = 0; layer < kHeroLayerCount; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(doll_.layers[layer].current_frame != nullptr, doll_.InUse(layer));
    }
    EXPECT_EQ(doll_.GetElapsed(), 0);
    EXPECT_EQ(doll_.GetDuration(), 8);  // two steps of 4 ticks
    doll_.Advance(5);
    EXPECT_EQ(doll_.GetElapsed(), 5);
    // 5 + 4 = 9 ticks in a cycle of 8 leave 1.
    doll_.Advance(4);
    EXPECT_EQ(doll_.GetElapsed(), 1);  // looping

    // The snapshot is an array the caller owns and frees with delete[]. It has one slot per layer,
    // null where the layer is not in use.
    lumora::Picture** snapshot = doll_.SnapshotFrames();
    for (i32 layer = 0; layer < kHeroLayerCount; ++layer)
        EXPECT_EQ(snapshot[layer], doll_.InUse(layer) ? doll_.layers[layer].current_frame : nullptr) << layer;
    delete[] snapshot;

    // A key without animations empties the layers in use; the others stay untouched.
    doll_.SetState(11);
    doll_.Rebuild();
    EXPECT_EQ(doll_.GetDuration(), 0);
    EXPECT_EQ(doll_.layers[0].frames, nullptr);
    // Losing its frames does not cost a layer its loop flag.
    EXPECT_NE(doll_.layers[0].flags & AnimationPlayer::Loop, 0u);

    // Unchanged keys leave the doll clean; an id of -1 changes nothing, not even the tint.
    doll_.SetState(11);
    doll_.SetLayer(-1, 10, 0x123456);
    EXPECT_EQ(doll_.dirty, 0);
    EXPECT_EQ(doll_.LayerVariant(10), 1);
    EXPECT_EQ(doll_.layer_tints[10], 0x9C7040u);
    // The same variant with a new tint: the tint is stored, but the frames do not depend on it, so
    // nothing needs rebuilding.
    doll_.SetLayer(1, 10, 0x808081);
    EXPECT_EQ(doll_.dirty, 0);
    EXPECT_EQ(doll_.layer_tints[10], 0x808081u);
    // Clearing removes a picture, so the doll is dirty again, and the tint goes back to none so
    // that it cannot colour the next item on this layer.
    doll_.ClearLayer(10);
    EXPECT_EQ(doll_.dirty, 1);
    EXPECT_EQ(doll_.LayerVariant(10), -1);
    EXPECT_EQ(doll_.layer_tints[10], HeroDoll::kNoTint);
    // Layers run from 0 to 17. One past the end reads as empty.
    EXPECT_EQ(doll_.LayerVariant(18), -1);
}

// Every strike and cast a hero can play lands after a positive time, and so does every attack of the
// demo monsters in every direction.
TEST_F(DemoDollTest, EveryAttackAndCastHasAStrikeTime) {
    // Takes every code from 2 to 9 in every context, including combinations no weapon asks for, so
    // a gap in the hero data shows up here.
    for (lumora::u8 state = 2; state <= 9; ++state) {
        for (lumora::u8 context = 0; context < kHeroContextCount; ++context) {
            SCOPED_TRACE(testing::Message() << int{state} << " " << int{context});
            const HeroDescription* descr = db_->FindDescription(state, context);
            ASSERT_NE(descr, nullptr);
            EXPECT_GT(descr->strike_time, 0);
        }
    }
    for (const gamedata::MonsterRecord& record : gamedata::DemoGameTables().monsters) {
        if (record.doll_id != 0)
            continue;  // drawn as a hero
        MonsterAnimation* animation = graphics_->GetMonsterAnimation(static_cast<lumora::u16>(record.kind),
                                                                    record.animation);
        ASSERT_NE(animation, nullptr);
        for (i32 state = State_Attack_Primary; state <= State_Attack_Extra; ++state) {
            // Attacks the monster lacks have no description to look at.
            if (!animation->HasAnimationForState(state))
                continue;
            for (i32 direction = 0; direction < 4; ++direction) {
                SCOPED_TRACE(testing::Message() << record.kind << " " << state << " " << direction);
                const AttackDescription* descr = animation->GetAttackDescription(state, direction);
                ASSERT_NE(descr, nullptr);
                EXPECT_GT(descr->strike_time, 0);
            }
        }
    }
}

// The numbers on either side of 1 to 4 return 0 and clear the skin set. Keeping the last one would
// show the hero in the skin of the faction tried before.
TEST_F(DemoDollTest, FactionsPickTheirSkinSet) {
    for (i32 faction = 1; faction <= 4; ++faction) {
        EXPECT_EQ(doll_.SetFaction(faction), 1);
        EXPECT_EQ(doll_.skin_set, db_->SkinSet(faction));
    }
    for (i32 faction : {0, 5, -1}) {
        EXPECT_EQ(doll_.SetFaction(faction), 0);
        EXPECT_EQ(doll_.skin_set, nullptr);
    }
}

TEST_F(DemoDollTest, DrawsEveryLayerInUseUnlessCulled) {
    doll_.Rebuild();
    render_.SetViewport(46, 0, 200, 200);
    render_.SetOrigin(0, 0);
    const lumora::ColorShift none;
    struct Place {
        i16 x, y;
        bool drawn;
    };
    // The places sit on both sides of the culling edges. With the viewport starting at 46, a hero
    // at x 10 is out and at 11 is in; above the top, y -24 is out and -23 is in; below, 48 past
    // 200 is out.
    for (const Place& place : {Place{10, 100, false}, Place{11, 100, true}, Place{100, 48, true},
                               Place{100, 200 + 48, false}, Place{100, -24, false}, Place{100, -23, true}}) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        ClearList();
        // The counter only grows while drawing, so it is reset for each place. It counts the doll
        // once, not its ten layers.
        data_.debug_info.players_drawn = 0;
        DrawDollLayers(&data_, doll_, place.x, place.y, 0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, none,
                       none, 255, 0xFFFF);
        EXPECT_EQ(data_.debug_info.players_drawn, place.drawn ? 1 : 0);
        if (!place.drawn) {
            EXPECT_EQ(render_.item_count, 0);
        }
    }
    ClearList();
    DrawDollLayers(&data_, doll_, 120, 100, 0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, none, none, 255,
                   0xFFFF);
    EXPECT_EQ(render_.item_count, kLayersInUse);
    ClearList();
    // The same call with 0 in place of 255 queues nothing, although the doll is well inside the
    // viewport.
    DrawDollLayers(&data_, doll_, 120, 100, 0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, none, none, 0,
                   0xFFFF);
    EXPECT_EQ(render_.item_count, 0);
}

// Every hero wears the blood layer, which the demo animates for the death alone: in every other state its
// player is empty and draws nothing, so a standing, walking or striking hero looks whole.
TEST_F(DemoDollTest, TheBloodShowsOnTheDyingHeroAlone) {
    // Put on here because SetUp leaves layer 17 empty. State 10 is the death, the one state in
    // which an eleventh item is expected.
    doll_.SetLayer(0, 17, HeroDoll::kNoTint);
    const lumora::ColorShift none;
    for (i32 state = 0; state < 11; ++state) {
        SCOPED_TRACE(state);
        const bool dying = state == 10;
        doll_.SetState(state);
        // The new state reaches the layers only through Rebuild; without it they would still show
        // the frames of the state before.
        doll_.Rebuild();
        EXPECT_EQ(doll_.layers[17].current_frame != nullptr, dying);
        ClearList();
        DrawDollLayers(&data_, doll_, 120, 100, 0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, none, none,
                       255, 0xFFFF);
        EXPECT_EQ(render_.item_count, kLayersInUse + (dying ? 1 : 0));
    }
}

// A doll's shadow is left out of the tint, so a reddened hero does not cast a red shadow. A corpse
// is drawn from stored frames by another function, which tints every layer alike.
TEST_F(DemoDollTest, TintsSpareTheShadowOfADollButNotOfACorpse) {
    doll_.Rebuild();
    lumora::ColorShift red;
    red.Set(100, 0, 0);
    const lumora::ColorShift none;
    ClearList();
    DrawDollLayers(&data_, doll_, 120, 100, 0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, red, none, 255,
                   0xFFFF);
    std::vector<Queued> doll = List();
    ASSERT_EQ(doll.size(), static_cast<size_t>(kLayersInUse));
    // The shadow (layer 16) is drawn last, untinted; the body (layer 0) first, reddened and through the skin.
    EXPECT_EQ(doll.back().tint_word, 0);
    EXPECT_NE(doll.front().tint_word, 0);
    EXPECT_TRUE(doll.front().remapped);
    EXPECT_TRUE(render_.GetColorShift().IsZero());

    // The corpse is drawn from this frozen set of frames along with the doll's item ids, tints and
    // skin, so it no longer needs the doll to play.
    lumora::Picture** frames = doll_.SnapshotFrames();
    ClearList();
    DrawCorpseDollLayers(&data_, frames, doll_.item_graphic_ids, doll_.layer_tints, doll_.skin_set, none, 120, 100,
                         0, 0, lumora::kFixedOne, lumora::kFixedOne, 0, 1000, red, 255, 0xFFFF);
    std::vector<Queued> corpse = List();
    ASSERT_EQ(corpse.size(), static_cast<size_t>(kLayersInUse));
    // The last item of the corpse is its shadow. It carries the very tint word the living body got
    // from the same red.
    EXPECT_EQ(corpse.back().tint_word, doll.front().tint_word);
    EXPECT_TRUE(render_.GetColorShift().IsZero());
    delete[] frames;
}

}  // namespace
}  // namespace game_test
