// AmbientPolicies: flight, turning, dashes and bounds of the ambient creatures.
#include "sources/FX/AmbientPolicies.h"

#include "engine/math/trig.h"
#include "sources/Actors/BaseObject.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::Fixed;
using lumora::FixedMul;
using lumora::i32;
using lumora::Particle;
using lumora::ParticleContext;

namespace {

// Moves butterflies, dragonflies and fireflies by one step per update. For the first two, the
// velocity step sets the direction and the position step then accepts or refuses the move against
// the location's free cells. They signal each other through particle fields: a blocked butterfly
// clears its turn counter, while a dragonfly's zero velocity marks it as resting and ready for a
// new dash. Velocity must therefore run before position. Fireflies use no cells and only jitter
// inside a fixed square.
constexpr Fixed kDegreeInRadians = 1143;  // pi / 180
constexpr Fixed kButterflySpeed = 49152;  // 0.75
constexpr Fixed kDragonflySpeed = 229376;  // 3.5
constexpr Fixed kBobStep = lumora::kFixedOne / 2;
constexpr Fixed kBobLimit = Whole(2);
constexpr Fixed kFullTurn = Whole(360);
constexpr Fixed kFireflyBound = Whole(24);

// A pause of 15..59 updates (a whole count).
Fixed RestCount(PolicyRandom& random) {
    // Deliberately not scaled with Whole: the counters are lowered by a raw 1, so a stored 15
    // lasts fifteen updates.
    return 15 + static_cast<Fixed>(random.Below(45));
}

// Whether the pixel position lies on a free cell of the location within the columns and rows given.
bool OnFreeCell(const ParticleContext& context, Fixed x, Fixed y, i32 first_row, i32 last_column) {
    // Without a world or a running game no cell counts as free, so flying creatures stay where
    // they are.
    if (!context.world || !context.world->game_play)
        return false;
    const i32 column = PixelToCell(x);
    const i32 row = PixelToCell(y);
    // The bounds come first, so IsFree is asked only about cells inside the grid.
    if (x < 0 || y < 0 || column > last_column || row < first_row || row >= Map_Total_Cells)
        return false;
    return context.world->game_play->location.IsFree(column, row);
}

}  // namespace

void InitLife_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    particle.life = lumora::kFixedOne;
}

void InitPosition_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    particle.position.z = 0;
}

void InitSize_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    particle.size = lumora::FixedVector3{};
}

void InitGravity_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    particle.gravity = lumora::FixedVector3{0, 0, kBobStep};
}

void InitVelocity_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    // The upward direction has to match the starting heading of 0, because later updates turn both
    // by the same angle and never derive one from the other.
    particle.velocity = lumora::FixedVector3{0, -kButterflySpeed, RestCount(random)};
}

void UpdateGravity_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    lumora::FixedVector3& bob = particle.gravity;
    bob.y += bob.z;
    // From 0 the offset climbs 0.5, 1, 1.5, 2, flips there, falls to -2 and flips again: a full
    // swing takes 16 updates.
    if (bob.y >= kBobLimit || bob.y <= -kBobLimit)
        bob.z = -bob.z;
}

void UpdateVelocity_Butterfly::operator()(Particle& particle, const ParticleContext&) {
    lumora::FixedVector3& velocity = particle.velocity;
    Fixed& turn = particle.position.z;
    // The counter reaches 0 on schedule, or drops to -1 after a blocked step has cleared it; both
    // draw a new turn.
    if (--velocity.z <= 0) {
        velocity.z = RestCount(random);
        turn = Whole(static_cast<i32>(random.Below(10)) - 5);
    }
    Fixed& heading = particle.gravity.x;
    heading += turn;
    if (heading >= kFullTurn)
        heading -= kFullTurn;
    // Turns to the left outweigh those to the right; a full turn back keeps the heading's angle and its
    // value in range.
    if (heading <= -kFullTurn)
        heading += kFullTurn;
    // A turn of 4 degrees gives 4 * 1143 = 4572, about 0.07 radians.
    const Fixed angle = FixedMul(turn, kDegreeInRadians);
    const Fixed cos = lumora::FixedCos(angle);
    const Fixed sin = lumora::FixedSin(angle);
    // The old x is kept because the y line still needs it after velocity.x has been overwritten.
    const Fixed x = velocity.x;
    velocity.x = FixedMul(cos, x) + FixedMul(sin, velocity.y);
    velocity.y = FixedMul(cos, velocity.y) - FixedMul(sin, x);
}

void UpdatePosition_Butterfly::operator()(Particle& particle, const ParticleContext& context) {
    const lumora::FixedVector3 next{particle.position.x + particle.velocity.x,
                                    particle.position.y + particle.velocity.y,
                                    particle.position.z + particle.velocity.z};
    // A refused step leaves the position alone and forces a fresh turn on the next update,
    // repeated until a step fits.
    if (OnFreeCell(context, next.x, next.y, 2, Map_Total_Cells - 2))
        particle.position = next;
    else
        particle.velocity.z = 0;
}

void InitVelocity_Dragonfly::operator()(Particle& particle, const ParticleContext&) {
    // With no dash and no rest stored, the first position step replaces this velocity with a rest
    // before the creature has moved.
    particle.velocity = lumora::FixedVector3{0, -kDragonflySpeed, 0};
}

void UpdateVelocity_Dragonfly::operator()(Particle& particle, const ParticleContext& context) {
    lumora::FixedVector3& velocity = particle.velocity;
    // The counter is lowered during a dash too, but the nonzero velocity then keeps a new dash
    // from starting.
    if (--velocity.z > 0 || velocity.x != 0 || velocity.y != 0)
        return;
    const i32 degrees = static_cast<i32>(random.Below(360));
    const Fixed angle = FixedMul(Whole(degrees), kDegreeInRadians);
    // The negative speed makes 0 degrees point up and 90 degrees point left (x = -3.5, y about 0),
    // the same convention the butterfly's rotation follows.
    const Fixed x = FixedMul(lumora::FixedSin(angle), -kDragonflySpeed);
    const Fixed y = FixedMul(lumora::FixedCos(angle), -kDragonflySpeed);
    // These bounds are wider than those of the position step: a first step into row 0 or column 27
    // passes here but is refused there, which ends the dash at once. On failure the velocity stays
    // zero and the position step starts another rest.
    if (!OnFreeCell(context, particle.position.x + x, particle.position.y + y, 0, Map_Total_Cells - 1))
        return;
    velocity.x = x;
    velocity.y = y;
    particle.gravity.x = Whole(degrees);
    // A raw count; 25 updates cover 87.5 pixels and 39 cover 136.5.
    particle.size.y = 25 + static_cast<Fixed>(random.Below(15));
}

void UpdatePosition_Dragonfly::operator()(Particle& particle, const ParticleContext& context) {
    Fixed& dash = particle.size.y;
    if (dash > 0) {
        const Fixed x = particle.position.x + particle.velocity.x;
        const Fixed y = particle.position.y + particle.velocity.y;
        if (OnFreeCell(context, x, y, 1, Map_Total_Cells - 2)) {
            particle.position.x = x;
            particle.position.y = y;
            --dash;
            return;
        }
        dash = 0;
    } else if (particle.velocity.z > 0) {
        return;
    }
    // Zeroing x and y is what lets the velocity step try another dash once the rest has run out.
    particle.velocity = lumora::FixedVector3{0, 0, RestCount(random)};
}

void InitLife_Firefly::operator()(Particle& particle, const ParticleContext&) {
    particle.life = Whole(1000);
}

void InitPosition_Firefly::operator()(Particle& particle, const ParticleContext&) {
    particle.position = lumora::FixedVector3{};
}

void UpdatePosition_Firefly::operator()(Particle& particle, const ParticleContext&) {
    lumora::FixedVector3& offset = particle.position;
    // The axes are drawn separately and neither can stand still, so each step is diagonal until
    // the clamp below cancels a part that would leave the square.
    offset.x += random.Below(100000) <= 50000 ? lumora::kFixedOne : -lumora::kFixedOne;
    offset.y += random.Below(100000) <= 50000 ? -lumora::kFixedOne : lumora::kFixedOne;
    offset.z = 0;
    offset.x = offset.x < 0 ? 0 : (offset.x > kFireflyBound ? kFireflyBound : offset.x);
    offset.y = offset.y < 0 ? 0 : (offset.y > kFireflyBound ? kFireflyBound : offset.y);
}
