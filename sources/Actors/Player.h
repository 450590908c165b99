// Player: an actor drawn as a hero doll: other players' heroes, the local hero, doll-drawn characters.
#pragma once

#include "engine/core/types.h"
#include "sources/Actors/BaseActor.h"

// Holds what the buffs change on a hero; the doll, its equipment and its attack animations come with the
// hero doll.
class Player : public BaseActor {
public:
    Player() = default;
    // Clears the buffs while the hero part still exists: their destruction calls into it.
    ~Player() override;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_Player; }

    // Dresses the doll from the equipment; the weapons stay off while disarm_counter is positive. Waits for
    // the doll.
    virtual void RefreshDoll() {}
    // The attack state of the hero's next strike: the primary attack until the equipment is kept.
    virtual lumora::i32 GetAttackState() const { return State_Attack_Primary; }

    void IncDisarmCounter();
    void DecDisarmCounter();

    lumora::u8 disarm_counter = 0;  // active disarming effects; while positive no weapon is shown
};

// Another player's hero.
class RemotePlayer : public Player {
public:
    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_RemotePlayer; }
};

// The actor as a hero when its class id names one (Player, RemotePlayer, LocalPlayer), else null.
Player* AsPlayer(BaseActor* actor);
