// ParticleManager: a fixed array of particles that an init bundle fills and an update bundle changes.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "engine/particles/particle.h"

namespace lumora {

// InitBundle and UpdateBundle have Apply(Particle&, const ParticleContext&) (a CompletePolicy or a
// bundle of its own order). Particles live in the first `count` slots; a dead one is replaced by the last,
// so their order is not kept. Nothing is allocated after Allocate.
template <typename InitBundle, typename UpdateBundle>
class ParticleManager {
public:
    ParticleManager() = default;
    ~ParticleManager() { delete[] particles; }
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // capacity empty slots; a capacity below 1 keeps none.
    void Allocate(i32 new_capacity) {
        delete[] particles;
        particles = nullptr;
        count = 0;
        capacity = new_capacity > 0 ? new_capacity : 0;
        if (capacity > 0)
            particles = new Particle[static_cast<u32>(capacity)];
    }

    // One step of dt seconds: an inactive system empties; otherwise the dead go (the system turns
    // inactive when that empties it), the live are updated, and the emitter fires when its period is
    // exceeded.
    void Update(Fixed dt) {
        if (!active) {
            count = 0;
            return;
        }
        for (i32 i = 0; i < count;) {
            if (particles[i].life > 0) {
                ++i;
                continue;
            }
            particles[i] = particles[--count];
            if (count == 0)
                active = 0;
        }
        const ParticleContext context{dt, world};
        for (i32 i = 0; i < count; ++i)
            update.Apply(particles[i], context);
        emit_timer += dt;
        if (emit_period < emit_timer) {
            Emit();
            emit_timer = 0;
        }
    }

    // Up to emit_count new particles while there is room, each starting at the emitter.
    void Emit() {
        const ParticleContext context{0, world};
        for (i32 i = 0; i < emit_count && count < capacity; ++i) {
            Particle& particle = particles[count++];
            particle = Particle();
            particle.position = emitter;
            init.Apply(particle, context);
        }
    }

    Particle* particles = nullptr;  // capacity slots, owned
    i32 capacity = 0;
    i32 count = 0;             // live particles
    Fixed emit_period = 0;     // seconds between emissions
    FixedVector3 emitter;      // where new particles start
    i32 emit_count = 0;        // particles per emission; 0 emits nothing
    Fixed emit_timer = 0;      // seconds since the last emission
    i32 active = 0;            // 0: empty and still
    GlobalData* world = nullptr;
    InitBundle init;
    UpdateBundle update;
};

}  // namespace lumora
