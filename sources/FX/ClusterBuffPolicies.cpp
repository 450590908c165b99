// ClusterBuffPolicies: where bees start, how fast and which way they fly, and their turning back.
#include "sources/FX/ClusterBuffPolicies.h"

#include "engine/math/trig.h"

using lumora::Fixed;
using lumora::FixedMul;
using lumora::i32;
using lumora::Particle;
using lumora::ParticleContext;

namespace {

// All three constants are 16.16 fixed point, where 65536 stands for 1.0: 1.3 x 65536 gives 85196.
constexpr Fixed kSpeed = 85196;           // 1.3 pixels per update
constexpr Fixed kDegreeInRadians = 1143;  // pi / 180
// 12 pixels squared, so the distance test needs no square root.
constexpr Fixed kTurnBackRadiusSquared = Whole(144);

// A whole offset of -(n/2)..(n/2) pixels per axis; both halved when they lie beyond the radius.
lumora::FixedVector3 RandomPoint(PolicyRandom& random, lumora::u32 n, i32 radius) {
    const i32 half = static_cast<i32>(n / 2);
    const i32 a = static_cast<i32>(random.Below(n)) - half;
    const i32 b = static_cast<i32>(random.Below(n)) - half;
    lumora::FixedVector3 point{Whole(a), Whole(b), 0};
    // Neither offset exceeds the radius, so one halving is enough: the corner (12, 12) has 288
    // against 144 and becomes (6, 6) with 72.
    if (a * a + b * b > radius * radius) {
        point.x /= 2;
        point.y /= 2;
    }
    return point;
}

}  // namespace

void InitLife_ClusterBuff::operator()(Particle& particle, const ParticleContext&) {
    particle.life = lumora::kFixedOne;
}

void InitPosition_ClusterBuff::operator()(Particle& particle, const ParticleContext&) {
    particle.position = RandomPoint(random, 25, 12);
}

void InitSize_ClusterBuff::operator()(Particle& particle, const ParticleContext&) {
    const Fixed mirror = random.Mod(100) < 50 ? -lumora::kFixedOne : lumora::kFixedOne;
    particle.size = lumora::FixedVector3{mirror, lumora::kFixedOne, 0};
}

void InitVelocity_ClusterBuff::operator()(Particle& particle, const ParticleContext&) {
    const Fixed angle = FixedMul(Whole(static_cast<i32>(random.Below(361))), kDegreeInRadians);
    const Fixed cos = FixedMul(kSpeed, lumora::FixedCos(angle));
    const Fixed sin = FixedMul(kSpeed, lumora::FixedSin(angle));
    // The squares of the two components add up to 2 x 1.3 x 1.3 at any angle, so a bee starts at
    // about 1.84 pixels per update and slows to 1.3 at its first turn back. Angle 0 gives (1.3,
    // 1.3).
    particle.velocity = lumora::FixedVector3{cos + sin, cos - sin, 0};
}

void UpdatePosition_ClusterBuff::operator()(Particle& particle, const ParticleContext&) {
    lumora::FixedVector3& position = particle.position;
    // Tested before the move, so a bee may overshoot the circle by one step and turns in the next
    // update. The goal lies within 11 pixels while the bee is at 12 or more, so the way to it is
    // about a pixel or longer and the division by its length never meets zero.
    if (lumora::Vector3LengthSquared(position) >= kTurnBackRadiusSquared) {
        const lumora::FixedVector3 goal = RandomPoint(random, 23, 11);
        const lumora::FixedVector3 way{goal.x - position.x, goal.y - position.y, -position.z};
        const Fixed length = lumora::FixedSqrt(lumora::Vector3LengthSquared(way));
        particle.velocity = lumora::Vector3Scale(lumora::Vector3DivScalar(way, length), kSpeed);
    }
    position.x += particle.velocity.x;
    position.y += particle.velocity.y;
    position.z += particle.velocity.z;
}
