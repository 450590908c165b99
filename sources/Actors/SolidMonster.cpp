// SolidMonster: a monster's animation choice, its death delay and its drawing.
#include "sources/Actors/SolidMonster.h"

#include "engine/core/color_shift.h"
#include "engine/system/assert.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Animation/MonsterAnimation.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"

using lumora::i16;
using lumora::i32;

namespace {

// The depth below its object at which a shadow is drawn.
constexpr i32 kShadowDepth = 5;
// Kinds run from 1 to this number and are added to GPI_SHADOW_BASE; any other kind draws no
// shadow.
constexpr lumora::u8 kShadowKinds = 6;

}  // namespace

void SolidMonster::Init(GlobalData* data) {
    BaseActor::Init(data);
    // The animation must be set after this call, since Update asserts and returns 0 without one,
    // the same value a finished death gives.
    animation = nullptr;
}

i32 SolidMonster::Update() {
    LM_ASSERT(animation, 0);
    BaseActor::Update();
    // Runs before the change check below, so the idle animation is bound in this same update.
    if (state >= State_Attack_Primary && state <= State_Cast && body.elapsed == body.duration)
        SetState(State_Idle, false);
    // A dying monster keeps its idle animation during the death delay; the die animation is bound
    // only when the delay is over.
    if (state != prev_state || direction != prev_direction)
        body.Set(animation->GetAnimation(state == State_Die ? State_Idle : state, direction), 1);

    if (state == State_Move) {
        // Whole ticks go to the body and the fraction is carried on: at a half_speed of 1.5 the
        // updates advance 1, then 2 ticks. While frozen the whole ticks are dropped, so they do
        // not pile up.
        animation_time += half_speed;
        if (frozen_counter == 0)
            body.Advance(static_cast<i16>(animation_time >> 16));
        animation_time &= lumora::kFixedOne - 1;
    } else if (state == State_Die) {
        // From 1.0 (65536) in steps of 2184, the delay is still 16 after 30 updates, so the 31st
        // uses it up and the 32nd binds the die frame and clears alive. Freezing does not stop
        // this.
        if (death_delay > 0) {
            death_delay -= kDeathDelayStep;
            body.Advance(1);
        } else {
            body.Set(animation->GetAnimation(State_Die, direction), 1);
            alive = 0;
        }
    } else if (frozen_counter == 0) {
        body.Advance(1);
    }
    prev_state = state;
    prev_direction = direction;
    return alive;
}

void SolidMonster::Draw() {
    depth = TakeObjectDepth(g_data, pixel);
    const i16 x = static_cast<i16>(pixel.x >> 16);
    const i16 y = static_cast<i16>(pixel.y >> 16);
    if (shadow_kind >= 1 && shadow_kind <= kShadowKinds) {
        const lumora::Picture* shadow = g_data->game_graphics->pictures[GPI_SHADOW_BASE + shadow_kind];
        DrawAnimationFrame(g_data, shadow, x, y, scale_x, scale_y, 0, 0, 0, depth - kShadowDepth, tint, alpha,
                           color_mask, nullptr);
    }
    // Works on a copy, so the frozen colour does not build up in tint from one drawing to the
    // next; the shadow keeps the plain tint.
    lumora::ColorShift body_tint = tint;
    if (frozen_counter > 0) {
        lumora::ColorShift frozen;
        frozen.Set(kFrozenRed, kFrozenGreen, kFrozenBlue);
        body_tint += frozen;
    }
    DrawAnimationFrame(g_data, body.current_frame, x, y, scale_x, scale_y, 0, 0, 0, depth, body_tint, alpha,
                       color_mask, palette);
}
