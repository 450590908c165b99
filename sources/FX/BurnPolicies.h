// BurnPolicies: flames around the feet (burn) and rising bubbles (swamp), each playing its animation once.
#pragma once

#include "engine/particles/particle_manager.h"
#include "engine/particles/particle_policy.h"
#include "sources/FX/CommonPolicies.h"
#include "sources/FX/PolicyRandom.h"

// 1000 seconds: the animation ends a flame or bubble long before.
struct InitLife_Burn {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// -12..12 pixels across and 3..6 pixels down from the emitter.
struct InitPosition_Burn {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
// Scale 1.0, frame time 0.
struct InitSize_Burn {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
// Still.
using InitVelocity_Burn = lumora::NullPolicy;
using UpdateLife_Burn = LifeCountdown;
using UpdatePosition_Burn = Move;
using UpdateSize_Burn = lumora::NullPolicy;

using InitLife_Swamp = InitLife_Burn;
// -15..15 pixels across and 0..5 pixels down from the emitter.
struct InitPosition_Swamp {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
    PolicyRandom random;
};
using InitSize_Swamp = InitSize_Burn;
// Half a pixel up per update.
struct InitVelocity_Swamp {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context);
};
using UpdateLife_Swamp = LifeCountdown;
using UpdatePosition_Swamp = Move;
using UpdateSize_Swamp = lumora::NullPolicy;

using BurnSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Burn, InitPosition_Burn, InitSize_Burn, lumora::NullPolicy, InitVelocity_Burn>,
    lumora::CompletePolicy<UpdateLife_Burn, UpdatePosition_Burn, UpdateSize_Burn, lumora::NullPolicy,
                           lumora::NullPolicy>>;
using SwampSystem = lumora::ParticleManager<
    lumora::CompletePolicy<InitLife_Swamp, InitPosition_Swamp, InitSize_Swamp, lumora::NullPolicy,
                           InitVelocity_Swamp>,
    lumora::CompletePolicy<UpdateLife_Swamp, UpdatePosition_Swamp, UpdateSize_Swamp, lumora::NullPolicy,
                           lumora::NullPolicy>>;
