// CompletePolicy: the six attribute policies of a particle system applied to one particle in slot order.
#pragma once

#include "engine/particles/particle.h"

namespace lumora {

// An empty policy slot.
struct NullPolicy {
    void operator()(Particle&, const ParticleContext&) {}
};

// Life, position, size, gravity, velocity and a spare slot. Each policy is a value with
// operator()(Particle&, const ParticleContext&); one that draws random numbers keeps its own state.
template <typename Life, typename Position, typename Size, typename Gravity, typename Velocity,
          typename Spare = NullPolicy>
struct CompletePolicy {
    void Apply(Particle& particle, const ParticleContext& context) {
        life(particle, context);
        position(particle, context);
        size(particle, context);
        gravity(particle, context);
        velocity(particle, context);
        spare(particle, context);
    }

    Life life;
    Position position;
    Size size;
    Gravity gravity;
    Velocity velocity;
    Spare spare;
};

}  // namespace lumora
