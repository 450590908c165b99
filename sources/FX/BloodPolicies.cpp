// BloodPolicies: the values of a blood particle and their change per update.
#include "sources/FX/BloodPolicies.h"

using lumora::Fixed;
using lumora::Particle;
using lumora::ParticleContext;

namespace {

// Sets the starting values of blood dots and shrinks them on each update. Position z holds the
// alpha and velocity z its change, so the step that moves a dot can fade it as well: 100 falling
// by 5 reaches 0 after 20 updates.
constexpr Fixed kStartAlpha = Whole(100);
constexpr Fixed kAlphaStep = Whole(-5);
constexpr Fixed kShrink = 9830;  // 0.15

// The whole remainder divided by a whole divisor, as Fixed.
Fixed WholeRatio(lumora::u32 remainder, lumora::i32 divisor) {
    return lumora::FixedDiv(Whole(static_cast<lumora::i32>(remainder)), Whole(divisor));
}

}  // namespace

void InitLife_Blood::operator()(Particle& particle, const ParticleContext&) {
    // A remainder of 250 gives 0.25 seconds; 0 gives no lifetime at all.
    particle.life = WholeRatio(random.Mod(1000), 1000);
}

void InitPosition_Blood::operator()(Particle& particle, const ParticleContext&) {
    particle.position.z = kStartAlpha;
}

void InitSize_Blood::operator()(Particle& particle, const ParticleContext&) {
    const Fixed k = Whole(static_cast<lumora::i32>(random.Mod(3)) + 1);
    particle.size = lumora::FixedVector3{k, k, k};
}

void InitVelocity_Blood::operator()(Particle& particle, const ParticleContext&) {
    particle.velocity.y = WholeRatio(random.Mod(21), 10);
    // Subtracting one centres the range: a remainder of 5 gives 0.5 - 1 = -0.5, a drift to the
    // left.
    particle.velocity.x = WholeRatio(random.Mod(21), 10) - lumora::kFixedOne;
    particle.velocity.z = kAlphaStep;
}

void UpdateSize_Blood::operator()(Particle& particle, const ParticleContext&) {
    // Comparing before subtracting keeps the scale from going negative; a scale of 1 reaches 0 on
    // the seventh update.
    particle.size.x = particle.size.x > kShrink ? particle.size.x - kShrink : 0;
    particle.size.y = particle.size.y > kShrink ? particle.size.y - kShrink : 0;
}
