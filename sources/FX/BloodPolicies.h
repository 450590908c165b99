// BloodPolicies: a splash of red dots that fly apart, fade and shrink.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/FX/PolicyRandom.h"

// Up to 0.999 seconds.
struct InitLife_Blood {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// At the emitter with alpha 100 in z.
struct InitPosition_Blood {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Scale 1, 2 or 3 on every axis.
struct InitSize_Blood {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// Down 0..2 pixels and sideways -1..1 pixels per update; the alpha falls by 5.
struct InitVelocity_Blood {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// The scale loses 0.15 per update down to 0.
struct UpdateSize_Blood {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using UpdateLife_Blood = LifeCountdown;
using UpdatePosition_Blood = FadingMove;

using BloodSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Blood, InitPosition_Blood, InitSize_Blood, lumora::NullPolicy,
                           InitVelocity_Blood>,
    lumora::CompletePolicy<UpdateLife_Blood, UpdatePosition_Blood, UpdateSize_Blood, lumora::NullPolicy,
                           lumora::NullPolicy>>;
