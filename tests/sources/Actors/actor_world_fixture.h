// A game session over an open 28 x 28 location with the path finder, in a started system: the setting in
// which actors walk, queue actions and carry markers.
#pragma once

#include <cstring>

#include "sources/Actors/BaseActor.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/PathFinder.h"
#include "tests/sources/game_data_fixture.h"

namespace game_test {

// One pixel in the world's fixed-point positions.
constexpr lumora::Fixed kPixel = lumora::kFixedOne;

class ActorWorldTest : public GameDataTest {
protected:
    static constexpr lumora::Fixed kSpeed2 = 2 * lumora::kFixedOne;

    void SetUp() override {
        GameDataTest::SetUp();
        data_.system = &system_;
        data_.path_finder = &finder_;
        play_.actions_manager.g_data = &data_;
        play_.markers_manager.g_data = &data_;
        play_.hits_manager.g_data = &data_;
        play_.location.g_data = &data_;
        memset(play_.location.scheme, 0x10, sizeof(play_.location.scheme));
        data_.game_play = &play_;
    }

    // An initialised actor of that id standing on the cell, owned by the session.
    BaseActor* AddActor(lumora::i32 id, lumora::Point cell, lumora::Fixed speed = kSpeed2) {
        auto* actor = new BaseActor;
        actor->Init(&data_);
        actor->actor_id = id;
        actor->SetSpeed(speed);
        actor->SetCellPosition(cell);
        play_.AddActor(actor);
        return actor;
    }

    static void Step(BaseActor* actor, int updates) {
        for (int i = 0; i < updates; ++i)
            actor->Update();
    }

    GlobalData data_;
    PathFinder finder_;
    GamePlay play_;
};

}  // namespace game_test
