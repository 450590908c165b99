// SolidMonster: a monster drawn as one animated body through its colour palette, with a shadow under it.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Animation/AnimationPlayer.h"

namespace lumora {
class ColorRemap;
}  // namespace lumora

class MonsterAnimation;

// Created by the monster packets, which set the animation and palette right after Init. Update returns 0
// once a dead monster's death delay has run out; the game session then makes its corpse from the die
// frame bound at that moment.
class SolidMonster : public BaseActor {
public:
    // Seconds a dying monster's delay loses per update: 1/30 s in 16.16.
    static constexpr lumora::Fixed kDeathDelayStep = 2184;
    // Added to the monster's tint while it is frozen.
    static constexpr lumora::i32 kFrozenRed = -200;
    static constexpr lumora::i32 kFrozenGreen = 150;
    static constexpr lumora::i32 kFrozenBlue = 255;

    SolidMonster() = default;
    ~SolidMonster() override = default;

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_SolidMonster; }
    // Keeps g_data, initialised and alive; no animation.
    void Init(GlobalData* data) override;
    // Without an animation: an assertion and 0. Otherwise the actor's step, the fall back to idle of a
    // played attack, damage or cast, the animation of a changed state or direction, and the body's ticks.
    lumora::i32 Update() override;
    // The shadow 5 below the body's depth key, then the body through the palette, frozen-tinted.
    void Draw() override;

    AnimationPlayer body;
    MonsterAnimation* animation = nullptr;        // not owned; from the game graphics cache
    const lumora::ColorRemap* palette = nullptr;  // not owned; may be null
    lumora::Fixed death_delay = lumora::kFixedOne;  // seconds left before a dead monster becomes a corpse
};
