// SprintPolicies: afterimages that stay where the hero was and fade out.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"

// Three seconds.
struct InitLife_Sprint {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// At the emitter with alpha 255 in z.
struct InitPosition_Sprint {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Scale 1.0 in x; y (the depth key) and z (the snapshot) are filled by the FX.
struct InitSize_Sprint {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Still; the alpha falls by 7 per update.
struct InitVelocity_Sprint {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using UpdateLife_Sprint = LifeCountdown;
using UpdatePosition_Sprint = FadingMove;
using UpdateSize_Sprint = lumora::NullPolicy;

using SprintSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Sprint, InitPosition_Sprint, InitSize_Sprint, lumora::NullPolicy,
                           InitVelocity_Sprint>,
    lumora::CompletePolicy<UpdateLife_Sprint, UpdatePosition_Sprint, UpdateSize_Sprint, lumora::NullPolicy,
                           lumora::NullPolicy>>;
