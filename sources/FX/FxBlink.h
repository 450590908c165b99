// FxBlink: the owner fades in over two seconds while flickering.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/FX/FxBase.h"

// Changes only its owner's alpha and draws nothing. At the end the owner gets peak_alpha back (fade in) or
// 0 (fade out).
class FxBlink : public FxBase {
public:
    static constexpr lumora::i32 FadeIn = 0;
    static constexpr lumora::i32 FadeOut = 1;

    // The blink step; the owner is not followed.
    void Update() override;
    void Draw() override {}
    bool IsPlaying() const override { return elapsed < duration; }
    void Restart(lumora::i32) override {}

    // The alpha at t seconds: the whole part of (sin(16.5 t) + 1) x (peak_alpha / 4) x t.
    lumora::u8 BlinkAlpha(lumora::Fixed t) const;

    lumora::Fixed elapsed = 0;
    lumora::Fixed duration = 2 * lumora::kFixedOne;
    lumora::Fixed peak_alpha = 0;  // the owner's alpha at creation
    lumora::u8 blink_alpha = 0;    // the alpha of the last update
    lumora::i32 mode = FadeIn;
};
