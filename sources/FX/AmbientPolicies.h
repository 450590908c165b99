// AmbientPolicies: butterflies and dragonflies flying over the free cells of the location, fireflies and
// flies jittering within their tile.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/FX/PolicyRandom.h"

// Butterfly and dragonfly fields: position x, y absolute pixels; velocity x, y pixels per update;
// gravity x the heading in degrees, y the bobbing offset, z its step; size z the frame time in ticks.
// Butterfly: position z the turn per update in degrees, velocity z the updates until the next turn
// choice (a whole count). Dragonfly: velocity z the updates of rest left, size y the dash updates left
// (whole counts).

// An update bundle that runs its policies in the creatures' order: bobbing, then turning or starting a
// dash, then moving.
template <typename Gravity, typename Velocity, typename Position>
struct AmbientUpdate {
    void Apply(lumora::Particle& particle, const lumora::ParticleContext& context) {
        gravity(particle, context);
        velocity(particle, context);
        position(particle, context);
    }

    Gravity gravity;
    Velocity velocity;
    Position position;
};

// 1.0, never lowered.
struct InitLife_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// At the emitter, no turn.
struct InitPosition_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Frame time 0.
struct InitSize_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Heading 0, bobbing 0 with step 0.5.
struct InitGravity_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Up at 0.75 pixels per update; the first turn choice in 15..59 updates.
struct InitVelocity_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// The bobbing offset swings between -2 and 2 pixels by its step.
struct UpdateGravity_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Counts down to the next turn choice (-5..4 degrees per update) and turns the heading and velocity.
struct UpdateVelocity_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// One step when it lands on a free cell of columns 0..26 and rows 2..27; otherwise stays and chooses a
// new turn at the next update.
struct UpdatePosition_Butterfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};

using InitLife_Dragonfly = InitLife_Butterfly;
using InitPosition_Dragonfly = InitPosition_Butterfly;
// Frame time 0, no dash.
using InitSize_Dragonfly = InitSize_Butterfly;
using InitGravity_Dragonfly = InitGravity_Butterfly;
// Up at 3.5 pixels per update with no rest left: it stops at its first update.
struct InitVelocity_Dragonfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using UpdateGravity_Dragonfly = UpdateGravity_Butterfly;
// Counts the rest down; a resting dragonfly whose rest is over tries a dash of 25..39 updates at 3.5
// pixels per update in a random whole direction whose first step lands on a free cell.
struct UpdateVelocity_Dragonfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// Dashes while its steps land on free cells of columns 0..26 and rows 1..27; a blocked or finished dash
// (or a failed try) stops it for a rest of 15..59 updates.
struct UpdatePosition_Dragonfly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};

// 1000 seconds, never lowered.
struct InitLife_Firefly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// The top-left corner of the tile (the offset from the FX position is 0).
struct InitPosition_Firefly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using InitSize_Firefly = InitSize_Butterfly;
// One pixel each way per update at random, kept within 0..24.
struct UpdatePosition_Firefly {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};

using ButterflySystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Butterfly, InitPosition_Butterfly, InitSize_Butterfly, InitGravity_Butterfly,
                           InitVelocity_Butterfly>,
    AmbientUpdate<UpdateGravity_Butterfly, UpdateVelocity_Butterfly, UpdatePosition_Butterfly>>;
using DragonflySystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Dragonfly, InitPosition_Dragonfly, InitSize_Dragonfly, InitGravity_Dragonfly,
                           InitVelocity_Dragonfly>,
    AmbientUpdate<UpdateGravity_Dragonfly, UpdateVelocity_Dragonfly, UpdatePosition_Dragonfly>>;
using FireflySystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Firefly, InitPosition_Firefly, InitSize_Firefly, lumora::NullPolicy,
                           lumora::NullPolicy>,
    lumora::CompletePolicy<lumora::NullPolicy, UpdatePosition_Firefly, lumora::NullPolicy, lumora::NullPolicy,
                           lumora::NullPolicy>>;
