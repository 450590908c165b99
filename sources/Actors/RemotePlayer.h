// RemotePlayer: another player's hero in view, created by the hero-status handler.
#pragma once

#include "sources/Actors/Player.h"

class RemotePlayer : public Player {
public:
    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_RemotePlayer; }
};
