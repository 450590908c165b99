// ClusterBuffPolicies: a swarm of bees buzzing inside a circle of 12 pixels around the emitter.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/FX/PolicyRandom.h"

// 1.0, never lowered.
struct InitLife_ClusterBuff {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Within 12 pixels of the emitter (relative).
struct InitPosition_ClusterBuff {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// Mirrored horizontally about half the time.
struct InitSize_ClusterBuff {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// 1.3 x (cos a + sin a, cos a - sin a) for a random whole angle a.
struct InitVelocity_ClusterBuff {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// A bee that has left the circle heads at 1.3 pixels per update for a random point within 11 pixels;
// every bee moves by its velocity.
struct UpdatePosition_ClusterBuff {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};

using ClusterBuffSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_ClusterBuff, InitPosition_ClusterBuff, InitSize_ClusterBuff,
                           lumora::NullPolicy, InitVelocity_ClusterBuff>,
    lumora::CompletePolicy<lumora::NullPolicy, UpdatePosition_ClusterBuff, lumora::NullPolicy, lumora::NullPolicy,
                           lumora::NullPolicy>>;
