// The actors' world with the effects and visual effects managers of the session, effect animations of
// chosen lengths, and a local hero.
#pragma once

#include <deque>
#include <vector>

#include "engine/render/picture.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/FX/FxManager.h"
#include "sources/GameGraphics.h"
#include "sources/GuiPictureId.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "tests/sources/Actors/actor_world_fixture.h"

namespace game_test {

// An actor reported as a monster.
// A solid monster without animation data: it steps as any actor and draws nothing.
class TestMonster : public SolidMonster {
public:
    lumora::i32 Update() override { return BaseActor::Update(); }
    void Draw() override {}
};

class FxWorldTest : public ActorWorldTest {
protected:
    void SetUp() override {
        ActorWorldTest::SetUp();
        // Heroes take their hair colour (0) from the table when they are initialised.
        OpenPack({{"hair_colors.dat", {0, 0, 0, 0, 0x20, 0x3A, 0x5A, 0, 0, 0, 0, 0}}});
        ASSERT_TRUE(hair_colors_.Init(&system_, "hair_colors.dat"));
        data_.hair_colors_table = &hair_colors_;
        data_.game_graphics = &graphics_;
        play_.fx_manager.g_data = &data_;
        play_.effects_manager.g_data = &data_;
    }
    void TearDown() override {
        // The buffs end while the system that reports their assertions still runs.
        for (auto it = play_.actors.begin(); it != play_.actors.end(); ++it)
            it->value->ClearBuffs();
        play_.fx_manager.Clear();
        ActorWorldTest::TearDown();
    }

    FxManager& fx() { return play_.fx_manager; }

    // Effects animation `effect` becomes `frames` frames of `ticks` ticks each.
    void SetEffectAnimation(int effect, int frames, int ticks) {
        std::vector<lumora::Picture*>& run = runs_.emplace_back();
        run.push_back(&pictures_.emplace_back());  // the named head
        for (int i = 0; i < frames; ++i) {
            lumora::Picture& frame = pictures_.emplace_back();
            frame.tree_index = static_cast<lumora::i16>(ticks);
            run.push_back(&frame);
        }
        run.push_back(nullptr);
        graphics_.animation_runs[GPI_EFFECT_0 + effect] = run.data();
    }
    lumora::Picture** EffectRun(int effect) { return graphics_.animation_runs[GPI_EFFECT_0 + effect]; }

    template <typename Actor>
    Actor* Place(Actor* actor, lumora::i32 id, lumora::Point cell) {
        actor->Init(&data_);
        actor->actor_id = id;
        actor->SetSpeed(kSpeed2);
        actor->SetCellPosition(cell);
        play_.AddActor(actor);
        return actor;
    }
    LocalPlayer* AddLocalHero(lumora::i32 id, lumora::Point cell) {
        LocalPlayer* hero = Place(new LocalPlayer, id, cell);
        play_.local_player = hero;
        return hero;
    }
    TestMonster* AddMonster(lumora::i32 id, lumora::Point cell) { return Place(new TestMonster, id, cell); }

    void StepFx(int updates) {
        for (int i = 0; i < updates; ++i)
            fx().Update();
    }
    bool LoggedLine(const std::string& line) const {
        for (const std::string& logged : Logged()) {
            if (logged == line)
                return true;
        }
        return false;
    }

    GameGraphics graphics_;
    DataTable<HairColorData> hair_colors_;
    std::deque<lumora::Picture> pictures_;
    std::deque<std::vector<lumora::Picture*>> runs_;
};

}  // namespace game_test
