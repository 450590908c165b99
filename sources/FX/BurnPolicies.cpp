// BurnPolicies: where flames and bubbles start and how they move.
#include "sources/FX/BurnPolicies.h"

using lumora::i32;
using lumora::Particle;
using lumora::ParticleContext;

namespace {

// In 16.16 fixed point this is 1000 * 65536, well inside the signed 32-bit range.
constexpr lumora::Fixed kLife = 65536000;  // 1000 seconds

// x and y relative to the emitter, z (not used) 255.
void PlaceRelative(Particle& particle, i32 x, i32 y) {
    particle.position = lumora::FixedVector3{Whole(x), Whole(y), Whole(255)};
}

i32 Below(PolicyRandom& random, lumora::u32 n) {
    return static_cast<i32>(random.Below(n));
}

}  // namespace

void InitLife_Burn::operator()(Particle& particle, const ParticleContext&) {
    particle.life = kLife;
}

void InitPosition_Burn::operator()(Particle& particle, const ParticleContext&) {
    // The draw is 0..24, so subtracting 12 centres the spread on the emitter: 0 gives -12, 24
    // gives 12.
    const i32 x = Below(random, 25) - 12;
    // Positive y points down: a draw of 0 gives 6, a draw of 3 gives 3.
    const i32 y = 6 - Below(random, 4);
    PlaceRelative(particle, x, y);
}

void InitSize_Burn::operator()(Particle& particle, const ParticleContext&) {
    particle.size = lumora::FixedVector3{lumora::kFixedOne, 0, 0};
}

void InitPosition_Swamp::operator()(Particle& particle, const ParticleContext&) {
    const i32 x = Below(random, 31) - 15;
    // Draws of 0..5 give 5..0, so no bubble starts above the emitter.
    const i32 y = 5 - Below(random, 6);
    PlaceRelative(particle, x, y);
}

void InitVelocity_Swamp::operator()(Particle& particle, const ParticleContext&) {
    // Negative y is up; -65536 / 2 is exactly -32768, so nothing is lost to rounding.
    particle.velocity = lumora::FixedVector3{0, -lumora::kFixedOne / 2, 0};
}
