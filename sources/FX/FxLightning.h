// FxLightning: a jittering bolt from the owner's hand to a target object or a point.
#pragma once

#include "engine/core/geometry.h"
#include "sources/FX/FxParticle.h"
#include "sources/FX/LightningPolicies.h"
#include "sources/FX/ParticleDrawers.h"

// The bolt starts at the FX position (the owner's hand) and ends at the target, raised by end_offset_y,
// or at the end point it was given.
class FxLightning : public FxParticle<LightningSystem, Drawer_Lightning> {
public:
    // The particle effect's update, then both ends of the bolt.
    void Update() override;
    // Requires an owner: the bolt takes its depth key and facing.
    void Draw() override;

    lumora::Point start_point;  // whole pixels
    lumora::Point end_point;
    lumora::i32 end_offset_y = 0;  // added to the target's y
};
