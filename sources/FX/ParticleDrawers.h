// ParticleDrawers: the drawer policies of the particle effects.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/particles/particle.h"
#include "sources/FX/ParticleView.h"

class HeroDoll;

namespace lumora {
struct Picture;
}  // namespace lumora

// Each drawer takes one key for the system or one per particle from draw_sequence (which grows by 100
// per key taken, drawn or hidden) and submits the particles to the draw list when visible.

// Red dots "pt_red" scaled by size x with the alpha in position z.
struct Drawer_Blood {
    static void Draw(const ParticleView& view);
};
// The frame of each particle's time at emitter + position.
struct Drawer_Burn {
    static void Draw(const ParticleView& view);
};
// Bees "pt_bee" at emitter + position, scaled (mirrored) by size x and y.
struct Drawer_ClusterBuff {
    static void Draw(const ParticleView& view);
};
// Each butterfly turned along its heading, bobbing, under its own cell's key.
struct Drawer_Butterfly {
    static void Draw(const ParticleView& view);
};
// As the butterfly, lower on its frame.
struct Drawer_Dragonfly {
    static void Draw(const ParticleView& view);
};
// Each firefly at emitter + offset under its own cell's key.
struct Drawer_Firefly {
    static void Draw(const ParticleView& view);
};
// As the firefly, lower on its frame.
struct Drawer_Fly {
    static void Draw(const ParticleView& view);
};
// One zig-zag bolt of "px_cyan" quadrilaterals from start towards end, one segment per particle (jitter
// in position y, alpha in size z); behind the owner when it faces up.
struct Drawer_Lightning {
    static void Draw(const ParticleView& view, lumora::Point start, lumora::Point end, lumora::i32 facing);
};
// Afterimages: the doll layers of each particle's snapshot (frames, one per doll layer, or null) at the
// particle's position and stored key (size y), alpha in position z.
struct Drawer_Sprint {
    static void Draw(const ParticleView& view, const HeroDoll* doll, lumora::Picture** const* snapshots,
                     lumora::u32 snapshot_count);
};
