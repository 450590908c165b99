// ParticleView: what a particle drawer sees of its system and FX.
#pragma once

#include "engine/core/types.h"
#include "engine/particles/particle.h"

class BaseObject;
struct AnimationPlayer;
struct GlobalData;

// Built by the FX for one draw; the drawers read the particles and advance draw_sequence even when the
// system is hidden.
struct ParticleView {
    GlobalData* g_data = nullptr;
    const lumora::Particle* particles = nullptr;
    lumora::i32 count = 0;
    lumora::FixedVector3 emitter;          // the FX position of the last update
    const BaseObject* owner = nullptr;     // its depth key is the system's; null: the emitter's cell
    AnimationPlayer* player = nullptr;     // the particles' frames, for animated systems
    bool visible = true;                   // false: nothing is drawn
};
