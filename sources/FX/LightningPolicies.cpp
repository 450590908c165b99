// LightningPolicies: jitter and fading of the bolt's segments.
#include "sources/FX/LightningPolicies.h"

using lumora::Particle;
using lumora::ParticleContext;

namespace {

constexpr lumora::Fixed kLife = 98304;  // 1.5
constexpr lumora::Fixed kAlphaStep = Whole(10);

}  // namespace

void InitLife_Lightning::operator()(Particle& particle, const ParticleContext&) {
    particle.life = kLife;
}

void InitPosition_Lightning::operator()(Particle& particle, const ParticleContext&) {
    // Mod(11) gives 0 to 10, so the result runs from 5 down to -5.
    particle.position.y = Whole(5 - static_cast<lumora::i32>(random.Mod(11)));
}

void InitSize_Lightning::operator()(Particle& particle, const ParticleContext&) {
    particle.size = lumora::FixedVector3{lumora::kFixedOne, lumora::kFixedOne, Whole(255)};
}

void UpdateSize_Lightning::operator()(Particle& particle, const ParticleContext&) {
    // From 255 the alpha reaches 5 after 25 updates and drops below 0 on the 26th, well before the
    // life of about 45 steps ends. Zeroing the life ends the segment then, and the alpha never
    // reaches the drawer negative.
    particle.size.z -= kAlphaStep;
    if (particle.size.z < 0) {
        particle.size.z = 0;
        particle.life = 0;
    }
}
