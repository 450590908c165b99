// Particle: one live particle of a particle system, with the three-component Fixed vector it is made of.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"

// The game's global data: opaque to the engine, handed through to the policies that test the location.
struct GlobalData;

namespace lumora {

// Three Fixed components.
struct FixedVector3 {
    Fixed x = 0;
    Fixed y = 0;
    Fixed z = 0;
};

// Every component times s (Fixed products).
inline FixedVector3 Vector3Scale(const FixedVector3& v, Fixed s) {
    return {FixedMul(v.x, s), FixedMul(v.y, s), FixedMul(v.z, s)};
}
// x² + y² + z², each square a Fixed product.
inline Fixed Vector3LengthSquared(const FixedVector3& v) {
    return FixedMul(v.x, v.x) + FixedMul(v.y, v.y) + FixedMul(v.z, v.z);
}
// Every component divided by s (Fixed divisions).
inline FixedVector3 Vector3DivScalar(const FixedVector3& v, Fixed s) {
    return {FixedDiv(v.x, s), FixedDiv(v.y, s), FixedDiv(v.z, s)};
}

// What each effect keeps in the fields is up to its policies; life at 0 or below removes the particle.
struct Particle {
    FixedVector3 position;
    FixedVector3 velocity;
    Fixed life = 0;  // seconds left
    FixedVector3 size;
    FixedVector3 gravity;
};

// What a policy may use besides its particle.
struct ParticleContext {
    Fixed dt = 0;                 // the update step in seconds
    GlobalData* world = nullptr;  // null for the systems that never look at the location
};

}  // namespace lumora
