// What the fuzz targets over a small world of actors share: placing an actor and a monster that needs no
// animation data to step.
#pragma once

#include "sources/Actors/SolidMonster.h"
#include "sources/GamePlay.h"

namespace fuzz {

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
