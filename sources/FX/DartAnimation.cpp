// DartAnimation: the looping flight animation, the impact animation on arrival and their drawing.
#include "sources/FX/DartAnimation.h"

#include "engine/system/assert.h"
#include "sources/Animation/DrawAnimationFrame.h"

void DartAnimation::SetFlightAnimation(lumora::Picture** flight, lumora::Picture** impact) {
    impact_animation = impact;
    LM_ASSERT(flight);
    player.Set(flight, 1);
}

void DartAnimation::Update() {
    if (!flying)
        return;
    if (WaitForFlight()) {
        player.Advance(1);
        // Arrival is spread over several updates. The first one with progress at 1.0 binds the
        // impact animation, later ones recognise that phase by player.frames, and flying stays set
        // until the animation has played through, which also holds the effects back until then.
        if (progress < lumora::kFixedOne)
            MoveAlongFlight();
        else if (!impact_animation)
            flying = 0;
        else if (player.frames != impact_animation)
            player.Set(impact_animation, 0);
        else if (player.elapsed == player.duration)
            flying = 0;
    }
    // Also reached when WaitForFlight cleared flying because no flight could be computed.
    if (!flying)
        ApplyEffects();
}

void DartAnimation::Draw() {
    if (!flight_computed || !flying)
        return;
    const lumora::i32 key = TakeDepth();
    DrawAnimationFrame(g_data, player.current_frame, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), lumora::kFixedOne, lumora::kFixedOne, 0, 0, angle,
                       key, tint, alpha, 0xFFFF, nullptr);
}
