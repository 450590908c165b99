// CommonPolicies: the particle policies several effects share.
#pragma once

#include "engine/particles/particle.h"

// Whole pixels, degrees or alpha as a Fixed value.
constexpr lumora::Fixed Whole(lumora::i32 value) {
    return value * lumora::kFixedOne;
}

// life -= dt.
struct LifeCountdown {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext& context) {
        particle.life -= context.dt;
    }
};

// position += velocity, all three components.
struct Move {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext&) {
        particle.position.x += particle.velocity.x;
        particle.position.y += particle.velocity.y;
        particle.position.z += particle.velocity.z;
    }
};

// position += velocity with the z (an alpha) kept at 0 or above.
struct FadingMove {
    void operator()(lumora::Particle& particle, const lumora::ParticleContext&) {
        particle.position.x += particle.velocity.x;
        particle.position.y += particle.velocity.y;
        particle.position.z += particle.velocity.z;
        if (particle.position.z < 0)
            particle.position.z = 0;
    }
};
