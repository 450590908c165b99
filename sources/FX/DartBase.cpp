// DartBase: the missile's wait, flight computation, movement and hand-over of its effects.
#include "sources/FX/DartBase.h"

#include "engine/math/angle.h"
#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/SolidMonster.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using lumora::Fixed;
using lumora::i32;
using lumora::i64;

namespace {

// What one update step takes off the delay: a thirtieth of a second.
constexpr Fixed kStepSeconds = 2184;
// Pixels above a hero's ground point at which missiles hit it.
constexpr i32 kHeroHitHeight = 15;

// a / divisor, the divisor a real number converted to Fixed by truncation (and kept inside its range).
Fixed FixedDivByFloat(Fixed a, double divisor) {
    // Converting a double outside the range of Fixed to an integer is undefined, so the divisor
    // stops just below 32768.
    constexpr double kLargest = 2147483647.0 / lumora::kFixedOne;
    if (divisor > kLargest)
        divisor = kLargest;
    return lumora::FixedDiv(a, static_cast<Fixed>(divisor * lumora::kFixedOne));
}

// The cell of a pixel coordinate as the flight angle takes it: close to a division by 24.
lumora::i16 AngleCell(Fixed pixel) {
    // 2730 / 65536 is slightly less than 1 / 24, so positive multiples of 24 land in the cell
    // below: 48 x 2730 = 131040 is just under 2 x 65536 and gives 1, while 49 gives 2.
    return static_cast<lumora::i16>(((pixel >> 16) * 2730) >> 16);
}

}  // namespace

// Counts on a fresh dart: progress, applied and flight_computed are not reset here.
void DartBase::Launch(lumora::u32 attacker, lumora::u32 victim, Fixed start_delay, const lumora::Point& offset,
                      const lumora::Vector<EffectData>& effects, Fixed speed) {
    attacker_id = attacker;
    victim_id = victim;
    launch_offset = offset;
    effects_data = effects;
    abs_speed = speed;
    delay = start_delay;
    flying = 1;
}

bool DartBase::WaitForFlight() {
    if (!flying)
        return false;
    if (!flight_computed) {
        if (delay > 0)
            delay -= kStepSeconds;
        // Tested again after the subtraction so that the update which uses up the delay already
        // flies. A delay of 6553 (0.1 seconds) goes 4369, 2185, 1, -2183, and the flight starts in
        // the fourth update.
        if (delay > 0)
            return false;
        // Set before the result is known, so the flight is computed once and a failure ends the
        // dart instead of being retried.
        flight_computed = 1;
        flying = ComputeFlight();
    }
    return flying != 0;
}

void DartBase::MoveAlongFlight() {
    FixedPoint position;
    // Computed from the start each time, so rounding does not add up from step to step. Progress
    // grows only afterwards: the first move puts the dart at the start, and with a step of 0.3 it
    // stands at 0, 0.3, 0.6 and 0.9 of the way before it arrives.
    position.x = start.x + lumora::FixedMul(delta.x, progress);
    position.y = start.y + lumora::FixedMul(delta.y, progress);
    pixel = position;
    progress += step;
}

void DartBase::Update() {
    if (!flying)
        return;
    if (WaitForFlight()) {
        if (progress >= lumora::kFixedOne)
            flying = 0;
        else
            MoveAlongFlight();
    }
    // A dart whose flight could not be computed ends here too, so its effects are handed over even
    // though it never moved.
    if (!flying)
        ApplyEffects();
}

void DartBase::ApplyEffects() {
    if (applied)
        return;
    // Set before the session is looked up, so without a session the effects are dropped and not
    // tried again.
    applied = 1;
    if (g_data && g_data->game_play)
        g_data->game_play->effects_manager.QueueEffects(effects_data, 0);
}

i32 DartBase::ComputeFlight() {
    LM_ASSERT(effects_data.size() > 0, 0);
    LM_ASSERT(abs_speed > 0, 0);
    if (!g_data || !g_data->game_play)
        return 0;
    // The ids are resolved only now, after the delay, so an actor that left the world during the
    // wait shows up as null here.
    const BaseActor* attacker = g_data->game_play->FindActor(attacker_id);
    const BaseActor* victim = g_data->game_play->FindActor(victim_id);
    if (!attacker || !victim)
        return 0;

    start.x = attacker->pixel.x + launch_offset.x * lumora::kFixedOne;
    start.y = attacker->pixel.y + launch_offset.y * lumora::kFixedOne;
    const i32 kind = victim->GetClassID();
    LM_ASSERT(ObjectClassID::IsCollected(kind) || ObjectClassID::IsSolid(kind), 0);
    if (ObjectClassID::IsSolid(kind)) {
        const MonsterAnimation* animation = static_cast<const SolidMonster*>(victim)->animation;
        LM_ASSERT(animation, 0);
        height_offset = static_cast<i32>(animation->height / 2);
    } else {
        height_offset = kHeroHitHeight;
    }
    // The aim is taken once. A victim that changes its course later is not followed, and the dart
    // still ends at this point.
    FixedPoint aim = victim->next_pixel;
    aim.y -= height_offset * lumora::kFixedOne;
    delta.x = aim.x - start.x;
    delta.y = aim.y - start.y;
    if (delta.x == 0 && delta.y == 0)
        return 0;
    const i64 dx = delta.x >> 16;
    const i64 dy = delta.y >> 16;
    const i64 distance_squared = dx * dx + dy * dy;
    // Catches offsets that are not zero but shrink to zero whole pixels, such as (0.5, 0), which
    // would otherwise be a division by zero.
    if (distance_squared == 0)
        return 0;
    const Fixed speed_squared = lumora::FixedMul(abs_speed, abs_speed);
    // This is speed / distance. Dividing the squared distance by 100 keeps it inside the Fixed
    // range up to about 1810 pixels, and the final / 10 undoes it. Speed 6 over 300 pixels: 36 /
    // 900 = 0.04, its root is 0.2, and a tenth of that is 0.02, so 50 moves.
    step = lumora::FixedSqrt(FixedDivByFloat(speed_squared, static_cast<double>(distance_squared) / 100.0)) / 10;
    if (step > lumora::kFixedOne)
        step = lumora::kFixedOne;

    const lumora::Point start_cell{AngleCell(start.x), AngleCell(start.y)};
    const lumora::Point aim_cell{AngleCell(aim.x), AngleCell(aim.y)};
    // Two points in one cell give no direction, so the dart takes the attacker's facing; with any
    // other facing value the angle stays as it was.
    if (start_cell == aim_cell) {
        switch (attacker->direction) {
            case Facing_Left:
                angle = 180 * lumora::kFixedOne;
                break;
            case Facing_Right:
                angle = 0;
                break;
            case Facing_Up:
                angle = 270 * lumora::kFixedOne;
                break;
            case Facing_Down:
                angle = 90 * lumora::kFixedOne;
                break;
            default:
                break;
        }
    } else {
        angle = lumora::PointAngle(aim_cell, start_cell) * lumora::kFixedOne;
    }
    return 1;
}

i32 DartBase::TakeDepth() {
    FixedPoint ground = pixel;
    // The aim point was raised by height_offset, so adding it back sorts the dart by the ground
    // below it and not by its height in the air.
    ground.y += height_offset * lumora::kFixedOne;
    depth = TakeObjectDepth(g_data, ground);
    return depth;
}
