// SprintPolicies: the values of an afterimage.
#include "sources/FX/SprintPolicies.h"

using lumora::Particle;
using lumora::ParticleContext;

// Sets the starting values of one afterimage: life, alpha, scale and fade speed. Alpha travels as
// position z and its change as velocity z, so from 255 at -7 per update, 36 updates leave 3.
void InitLife_Sprint::operator()(Particle& particle, const ParticleContext&) {
    particle.life = Whole(3);
}

void InitPosition_Sprint::operator()(Particle& particle, const ParticleContext&) {
    particle.position.z = Whole(255);
}

void InitSize_Sprint::operator()(Particle& particle, const ParticleContext&) {
    particle.size = lumora::FixedVector3{lumora::kFixedOne, 0, 0};
}

void InitVelocity_Sprint::operator()(Particle& particle, const ParticleContext&) {
    particle.velocity = lumora::FixedVector3{0, 0, Whole(-7)};
}
