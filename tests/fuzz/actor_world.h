// What the fuzz targets over a small world of actors share: the session's managers wired to the global
// data, placing an actor, and a monster that needs no animation data to step.
#pragma once

#include <cstring>

#include "sources/Actors/SolidMonster.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

namespace fuzz {

// The session becomes g_data's game session, its managers and location reach g_data, and every cell of the
// location is free ground of zone 1.
inline void WireSession(GamePlay& play, GlobalData* g_data) {
    g_data->game_play = &play;
    play.actions_manager.g_data = g_data;
    play.skills_manager.g_data = g_data;
    play.effects_manager.g_data = g_data;
    play.fx_manager.g_data = g_data;
    play.hits_manager.g_data = g_data;
    play.markers_manager.g_data = g_data;
    play.location.g_data = g_data;
    memset(play.location.scheme, 0x10, sizeof(play.location.scheme));
}

// An initialised actor of the kind with that id standing on the cell, owned by the session.
template <typename Actor>
Actor* Place(GamePlay& play, GlobalData* g_data, lumora::i32 id, lumora::Point cell) {
    auto* actor = new Actor;
    actor->Init(g_data);
    actor->actor_id = id;
    actor->SetSpeed(2 * lumora::kFixedOne);
    actor->SetCellPosition(cell);
    play.AddActor(actor);
    return actor;
}

// A solid monster that steps as any actor and draws nothing; its animation data is optional.
class Monster : public SolidMonster {
public:
    lumora::i32 Update() override { return BaseActor::Update(); }
    void Draw() override {}
};

}  // namespace fuzz
