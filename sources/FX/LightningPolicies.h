// LightningPolicies: the segments of a bolt, jittering across it and fading out.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/FX/PolicyRandom.h"

// 1.5 seconds (the alpha runs out first).
struct InitLife_Lightning {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// y: a jitter of -5..5 whole pixels across the bolt.
struct InitPosition_Lightning {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// Scale 1.0, alpha 255 in z.
struct InitSize_Lightning {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// A fresh jitter every update.
using UpdatePosition_Lightning = InitPosition_Lightning;
// The alpha loses 10 per update; below 0 it and the life become 0.
struct UpdateSize_Lightning {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using UpdateLife_Lightning = LifeCountdown;

using LightningSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Lightning, InitPosition_Lightning, InitSize_Lightning, lumora::NullPolicy,
                           lumora::NullPolicy>,
    lumora::CompletePolicy<UpdateLife_Lightning, UpdatePosition_Lightning, UpdateSize_Lightning,
                           lumora::NullPolicy, lumora::NullPolicy>>;
