// FxBlink: the blink alpha and its step.
#include "sources/FX/FxBlink.h"

#include "engine/math/trig.h"

using lumora::Fixed;
using lumora::FixedMul;

namespace {

constexpr Fixed kBlinkRate = 0x108000;  // 16.5 radians per second
constexpr Fixed kStepSeconds = 2184;

}  // namespace

lumora::u8 FxBlink::BlinkAlpha(Fixed t) const {
    const Fixed wave = lumora::FixedSin(FixedMul(kBlinkRate, t)) + lumora::kFixedOne;
    // The wave runs from 0 to 2 and t up to 2 seconds, so a quarter of the peak makes the largest
    // product just peak_alpha.
    const lumora::i32 value = FixedMul(FixedMul(wave, peak_alpha / 4), t) >> 16;
    if (value < 0)
        return 0;
    return static_cast<lumora::u8>(value > 255 ? 255 : value);
}

void FxBlink::Update() {
    // Fading out runs the same curve backwards in time.
    blink_alpha = BlinkAlpha(mode == FadeIn ? elapsed : duration - elapsed);
    elapsed += kStepSeconds;
    if (!owner)
        return;
    // Tested after elapsed has grown, so the last update sets the exact final alpha instead of
    // wherever the wave stands.
    if (IsPlaying())
        owner->alpha = blink_alpha;
    else
        owner->alpha = mode == FadeIn ? static_cast<lumora::u8>(peak_alpha >> 16) : 0;
}
