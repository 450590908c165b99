// DartAnimation: a missile that loops a flight animation and may play an impact animation on arrival.
#pragma once

#include "sources/Animation/AnimationPlayer.h"
#include "sources/FX/DartBase.h"

namespace lumora {
struct Picture;
}  // namespace lumora

class DartAnimation : public DartBase {
public:
    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_DartAnimation; }
    // As DartBase::Update, the animation playing one tick per flying update; on arrival the impact
    // animation (when there is one) plays through where the dart stands before the dart ends.
    void Update() override;
    // The current frame, rotated by angle; nothing before the flight starts.
    void Draw() override;
    // Binds the flight animation, looping (a missing one asserts and leaves the player unbound), and keeps
    // the impact animation (may be null).
    void SetFlightAnimation(lumora::Picture** flight, lumora::Picture** impact);

    AnimationPlayer player;
    lumora::Picture** impact_animation = nullptr;  // not owned
};
