// The game session's world: the drawing order and depth keys, the labels over the heroes, corpses made
// from actors, and what an actor's removal takes with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "sources/Actors/PlayerCorpseStale.h"
#include "sources/Actors/RemotePlayer.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Cache.h"
#include "sources/FX/FxManager.h"
#include "sources/GameConfig.h"
#include "tests/sources/cursor_world_fixture.h"
#include "tests/sources/game_play_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::Point;

// What was drawn, in call order: a letter for the kind, the id, and the depth key the draw took.
struct Drawn {
    std::string what;
    i32 key;
    bool operator==(const Drawn&) const = default;
};
std::vector<Drawn> g_drawn;

class DrawnActor : public BaseActor {
public:
    void Draw() override {
        g_drawn.push_back({"a" + std::to_string(actor_id), TakeObjectDepth(g_data, pixel)});
    }
};

class DrawnHero : public TestHero {
public:
    void Draw() override {
        g_drawn.push_back({"a" + std::to_string(actor_id), TakeObjectDepth(g_data, pixel)});
    }
};

class DrawnCorpse : public TestCorpse {
public:
    DrawnCorpse(lumora::u32 id, GlobalData* data) : TestCorpse(ObjectClassID::OCID_SolidCorpse, id, 0, 0) {
        g_data = data;
        active = 1;
    }
    void Draw() override {
        g_drawn.push_back({"c" + std::to_string(corpse_id), TakeObjectDepth(g_data, pixel)});
    }
};

class DrawnObject : public IAObject {
public:
    explicit DrawnObject(GlobalData* data) { g_data = data; }
    void Draw() override {
        g_drawn.push_back({"o" + std::to_string(object_id), TakeObjectDepth(g_data, pixel)});
    }
};

// An effect that plays for ever.
class StillFx : public FxBase {
public:
    bool IsPlaying() const override { return true; }
    void Restart(i32) override {}
};

// Another player's hero without a doll.
class OtherHero : public BaseActor {
public:
    i32 GetClassID() const override { return ObjectClassID::OCID_RemotePlayer; }
};

class GamePlayWorldTest : public CursorWorldTest {
protected:
    void SetUp() override {
        CursorWorldTest::SetUp();
        g_drawn.clear();
        play_.g_data = &data_;
        play_.fx_manager.g_data = &data_;
        play_.main_player_id = kHeroId;
    }
    void TearDown() override {
        play_.g_data = nullptr;
        CursorWorldTest::TearDown();
    }

    // An effect of the owner aimed at the target, run by the session's manager.
    FxBase* PlayFx(BaseObject* owner, BaseObject* target) {
        auto* fx = new StillFx;
        fx->Init(&data_, owner, target, 0);
        return play_.fx_manager.Append(fx);
    }

    void LoadInGameResources() {
        WriteGameSessionPack(Path("world.pak"));
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"world.pak")));
        ASSERT_TRUE(data_.game_graphics->LoadInGameResources());
    }

    DrawnActor* AddDrawnActor(i32 id, Point cell) {
        auto* actor = new DrawnActor;
        actor->Init(&data_);
        actor->actor_id = id;
        actor->SetCellPosition(cell);
        play_.AddActor(actor);
        return actor;
    }

    // A local hero of id 2 on (10, 10) that records its draws, in place of the fixture's.
    DrawnHero* PutDrawnLocalHero() {
        play_.RemoveActor(kHeroId, true);
        auto* local = new DrawnHero;
        local->Init(&data_);
        local->actor_id = 2;
        local->SetCellPosition({10, 10});
        play_.AddActor(local);
        play_.local_player = local;
        return local;
    }
    // The fixture's hero back in place of the drawn one, which has left actors.
    void RestoreLocalHero(DrawnHero* local) {
        delete local;
        play_.local_player = hero_;
        play_.AddActor(hero_);
    }

    // The depth key of the cell plus the draw counter after n object draws.
    static i32 Key(Point cell, i32 draws_before) {
        return (cell.y * 28 + cell.x) * 1000000 + kDrawSequenceStart + 100 * draws_before;
    }
};

// The call order decides only among the objects of one cell: corpses, actors with the local hero last,
// objects.
TEST_F(GamePlayWorldTest, TheWorldIsQueuedCorpsesActorsTheLocalHeroLastThenObjects) {
    DrawnHero* local = PutDrawnLocalHero();
    AddDrawnActor(9, {10, 10});
    AddDrawnActor(4, {3, 20});
    play_.corpses.insert(30, new DrawnCorpse(30, &data_));
    play_.FindCorpse(30)->SetCellPosition({10, 10});
    auto* object = new DrawnObject(&data_);
    object->object_id = 5;
    object->SetCellPosition({10, 10});
    play_.ia_objects.insert(5, object);
    play_.state = GamePlayState::InGame;

    play_.DrawWorld();
    EXPECT_EQ(g_drawn, (std::vector<Drawn>{{"c30", Key({10, 10}, 0)},
                                           {"a4", Key({3, 20}, 1)},
                                           {"a9", Key({10, 10}, 2)},
                                           {"a2", Key({10, 10}, 3)},
                                           {"o5", Key({10, 10}, 4)}}));
    EXPECT_EQ(render_.origin_x, 0);
    EXPECT_EQ(render_.origin_y, 0);

    g_drawn.clear();
    play_.state = GamePlayState::HeroChoice;
    play_.Draw();  // the overlay and the message lines only
    EXPECT_TRUE(g_drawn.empty());
    play_.RemoveActor(2, true);
    RestoreLocalHero(local);
}

// The local hero's death takes it out of actors while the session keeps it: from then on it is not drawn.
TEST_F(GamePlayWorldTest, TheDeadLocalHeroIsNotDrawn) {
    DrawnHero* local = PutDrawnLocalHero();
    AddDrawnActor(9, {10, 10});
    play_.state = GamePlayState::InGame;
    play_.RemoveActor(2, true);
    ASSERT_EQ(play_.local_player, local);

    play_.Draw();
    EXPECT_EQ(g_drawn, (std::vector<Drawn>{{"a9", Key({10, 10}, 0)}}));
    RestoreLocalHero(local);
}

TEST_F(GamePlayWorldTest, NothingIsDrawnWithoutActors) {
    play_.state = GamePlayState::InGame;
    play_.RemoveActor(kHeroId, true);
    play_.corpses.insert(30, new DrawnCorpse(30, &data_));
    play_.Draw();
    EXPECT_TRUE(g_drawn.empty());
    play_.AddActor(hero_);
}

// A dead hero's corpse keeps the effects aimed at it; those the hero cast end with it.
TEST_F(GamePlayWorldTest, AnActorLeavingACorpseHandsItTheEffectsAimedAtIt) {
    BaseActor* dead = AddActor(3, {4, 4}, 0, 0);
    dead->corpse_data.corpse_id = 30;
    TestCorpse* corpse = CursorWorldTest::AddCorpse(30, {4, 4}, 0);
    FxBase* aimed = PlayFx(hero_, dead);
    PlayFx(dead, hero_);
    ASSERT_EQ(play_.fx_manager.fx_list.size(), 2u);
    play_.RemoveActor(3, false);
    ASSERT_EQ(play_.fx_manager.fx_list.size(), 1u);
    EXPECT_EQ(play_.fx_manager.fx_list[0], aimed);
    EXPECT_EQ(aimed->target, corpse);
    play_.RemoveCorpse(corpse);
    EXPECT_TRUE(play_.fx_manager.fx_list.empty());
}

TEST_F(GamePlayWorldTest, WithoutACorpseEveryEffectOfTheActorEnds) {
    BaseActor* gone = AddActor(3, {4, 4}, 0, 0);
    PlayFx(hero_, gone);
    PlayFx(gone, hero_);
    play_.RemoveActor(3, false);
    EXPECT_TRUE(play_.fx_manager.fx_list.empty());
}

TEST_F(GamePlayWorldTest, TheLocalHeroIsNeverRemovedAsAnotherActor) {
    hero_->SetTargetId(0);
    play_.RemoveActor(kHeroId, false);
    EXPECT_EQ(play_.FindActor(kHeroId), hero_);
    EXPECT_EQ(Logged().back(), "ERROR: The local hero is not removed as another actor.");
    play_.RemoveActor(kHeroId, true);  // its own death: out of the world, still the session's
    EXPECT_EQ(play_.FindActor(kHeroId), nullptr);
    EXPECT_EQ(play_.local_player, hero_);
    play_.AddActor(hero_);
}

TEST_F(GamePlayWorldTest, AHeroReportedDeadBecomesAStaleCorpseOnItsCell) {
    auto* other = new OtherHero;
    other->Init(&data_);
    other->actor_id = 12;
    other->corpse_data.corpse_id = 40;
    other->corpse_data.owner_id = 3;
    other->SetCellPosition({6, 8});
    play_.AddActor(other);
    play_.PlayerToCorpse(other);
    EXPECT_EQ(play_.FindActor(12), nullptr);
    BaseCorpse* corpse = play_.FindCorpse(40);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
    EXPECT_EQ(corpse->CellPosition(), (Point{6, 8}));
    EXPECT_EQ(corpse->owner_id, 3);
    EXPECT_EQ(corpse->active, 1);
    EXPECT_FALSE(system_.quit) << Logged().back();
}

TEST_F(GamePlayWorldTest, OnlyAHeroOfAnotherPlayerBecomesACorpse) {
    BaseActor* monster = AddActor(3, {4, 4}, 0, 1);
    play_.PlayerToCorpse(monster);
    EXPECT_TRUE(Asserted("ObjectClassID::IsCollected(player->GetClassID()) && !player->IsNpc()"));
    EXPECT_EQ(play_.FindActor(3), monster);
    system_.quit = 0;
    play_.PlayerToCorpse(hero_);
    EXPECT_TRUE(Asserted("player != local_player"));
}

// A hero whose corpse rotted while it was dying leaves a stale corpse, replacing one of its id.
TEST_F(GamePlayWorldTest, ARottenHeroLeavesAStaleCorpseWhenItsDyingEnds) {
    Connect();
    play_.cache = new Cache(lumora::WString(), nullptr);
    play_.state = GamePlayState::InGame;
    BaseActor* dying = AddActor(3, {4, 5}, 0, 0);
    dying->corpse_data = CorpseData{41, 1, 2};
    dying->alive = 0;
    CursorWorldTest::AddCorpse(41, {1, 1}, 0);
    EXPECT_EQ(play_.Update(), 1);
    EXPECT_EQ(play_.FindActor(3), nullptr);
    BaseCorpse* corpse = play_.FindCorpse(41);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetClassID(), ObjectClassID::OCID_PlayerCorpseStale);
    EXPECT_EQ(corpse->CellPosition(), (Point{4, 5}));
    EXPECT_EQ(data_.debug_info.actor_count, 1);
    delete play_.cache;
    play_.cache = nullptr;
}

struct ShownRankCase {
    const char* name;
    i32 faction, rank;
    i32 shown_alliance, shown_rank;
};

class ActorLabels : public GamePlayWorldTest, public testing::WithParamInterface<ShownRankCase> {};

// The rank icon of a hero is its small rank icon; ranks past the last show the last.
TEST_P(ActorLabels, ShowTheSmallRankIconOfABoundedRank) {
    LoadInGameResources();
    data_.game_config->show_rank_icons = 1;
    data_.game_config->show_names = 0;
    hero_->alive = 0;                // no name over everything
    auto* other = new RemotePlayer;  // the labels need no doll
    other->actor_id = 12;
    other->faction = GetParam().faction;
    other->rank = GetParam().rank;
    other->SetCellPosition({6, 8});
    play_.AddActor(other);
    const i32 before = render_.item_count;
    play_.DrawActorLabels();
    ASSERT_EQ(render_.item_count, before + 1);
    const lumora::Picture* expected =
        data_.game_graphics->GetSmallRankIcon(GetParam().shown_alliance, GetParam().shown_rank);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(render_.item_ptrs[before]->item_frame, expected->frame);
    EXPECT_FALSE(system_.quit);
    render_.Flush();
}

INSTANTIATE_TEST_SUITE_P(Ranks, ActorLabels,
                         testing::Values(ShownRankCase{"none", 1, 0, 1, 0}, ShownRankCase{"first", 3, 1, 1, 1},
                                         ShownRankCase{"last", 2, 11, 0, 11},
                                         ShownRankCase{"past_the_last", 4, 12, 0, 11},
                                         ShownRankCase{"far_past", 1, 500, 1, 11},
                                         ShownRankCase{"negative", 2, -3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Monsters, non-player characters, the invisible and the local hero carry no labels in the loop.
TEST_F(GamePlayWorldTest, LabelsAreOnlyForVisibleHeroesOfOtherPlayers) {
    LoadInGameResources();
    data_.game_config->show_rank_icons = 1;
    data_.game_config->show_names = 0;
    hero_->alive = 0;
    for (i32 id : {12, 13}) {
        auto* other = new RemotePlayer;
        other->actor_id = id;
        other->faction = 1;
        other->SetCellPosition({6, 8});
        play_.AddActor(other);
    }
    play_.FindActor(12)->is_npc = 1;
    play_.FindActor(13)->visibility = 1;
    const i32 before = render_.item_count;
    play_.DrawActorLabels();
    EXPECT_EQ(render_.item_count, before);
}

// The other heroes' names and icons reach the back buffer in one flush; the local hero's name stays queued
// for the next one, over everything.
TEST_F(GamePlayWorldTest, OtherHeroesLabelsTakeOneFlush) {
    LoadInGameResources();
    data_.game_config->show_rank_icons = 1;
    data_.game_config->show_names = 1;
    hero_->name = lumora::WString(u"Aldric");
    for (i32 id : {12, 13, 14}) {
        auto* other = new RemotePlayer;
        other->actor_id = id;
        other->faction = 1;
        other->rank = 2;
        other->name = lumora::WString(u"Wynne");
        other->SetCellPosition({static_cast<lumora::i16>(4 + id - 12), 8});
        play_.AddActor(other);
    }
    std::vector<i32> flushed;
    render_.flush_observer = [](void* context, const lumora::Render2D&, lumora::DrawItem* const*, i32 count) {
        static_cast<std::vector<i32>*>(context)->push_back(count);
    };
    render_.flush_observer_context = &flushed;
    render_.Flush();
    flushed.clear();
    play_.DrawActorLabels();
    // Three icons and three names of five letters at the least.
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_GE(flushed[0], 3 + 3 * 5);
    EXPECT_GE(render_.item_count, 6);
    render_.flush_observer = nullptr;
    render_.Flush();
}

}  // namespace
}  // namespace game_test
