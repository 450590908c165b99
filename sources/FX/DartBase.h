// DartBase: a missile that waits for its attacker's release, flies straight to its victim and hands the
// attack's effects to the effects manager on arrival.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/math/fixed.h"
#include "sources/Actions_Effects/EffectData.h"
#include "sources/Actors/BaseObject.h"

struct GlobalData;

// Created by a strike operation or skill handler, then owned by the game session's darts, which update it
// every step and remove it once flying is 0. A plain DartBase draws nothing: it carries the effects (and
// the visual effects owned by it) invisibly.
class DartBase : public BaseObject {
public:
    // Every member zero.
    DartBase() = default;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_DartBase; }
    void SetGlobalData(GlobalData* data) { g_data = data; }
    // Keeps the ids, offset, a copy of the effects, the speed (pixels per update) and the delay (seconds
    // before the flight). The dart flies whatever the delay: with none, its flight starts at the first
    // update.
    void Launch(lumora::u32 attacker, lumora::u32 victim, lumora::Fixed start_delay, const lumora::Point& offset,
                const lumora::Vector<EffectData>& effects, lumora::Fixed speed);
    // One update step: the delay counts down; when it runs out the flight is computed once, then every step
    // moves the dart along it until it arrives. Once it stops flying its effects are handed over.
    virtual void Update();
    virtual void Draw() {}
    // Queues effects_data with no delay in the session's effects manager; only the first call does.
    void ApplyEffects();
    // From the attacker's position plus launch_offset to the victim's next position raised by its height:
    // start, delta, step and angle. 1 on success, 0 when an actor is gone, the distance is 0 or an
    // assertion failed.
    lumora::i32 ComputeFlight();

    GlobalData* g_data = nullptr;
    lumora::u32 attacker_id = 0;
    lumora::u32 victim_id = 0;
    FixedPoint start;  // pixels
    lumora::Point launch_offset;
    FixedPoint delta;             // aim point minus start
    lumora::Fixed progress = 0;   // 0 to 1.0
    lumora::Fixed step = 0;       // progress per update
    lumora::Vector<EffectData> effects_data;
    lumora::Fixed abs_speed = 0;  // pixels per update
    lumora::Fixed angle = 0;      // degrees of the drawing: 0 right, 90 down, 180 left, 270 up
    lumora::i32 flying = 0;       // waiting or flying; 0 ends the dart
    lumora::Fixed delay = 0;      // seconds before the flight starts
    lumora::i32 applied = 0;      // the effects have been handed over
    lumora::i32 height_offset = 0;  // pixels between the aim point and the victim's ground point
    lumora::i32 flight_computed = 0;  // the delay has run out and the flight is known

protected:
    // The waiting part of an update: counts the delay down and computes the flight when it runs out.
    // True when the dart flies on in this update.
    bool WaitForFlight();
    // Puts the dart at start + delta * progress, then progress grows by step.
    void MoveAlongFlight();
    // The depth key of this drawing (the ground point below the dart), kept as depth.
    lumora::i32 TakeDepth();
};
