// AnimationPlayer: binding an animation and choosing its frame by the ticks played.
#include "sources/Animation/AnimationPlayer.h"

#include "engine/data/palette.h"

using lumora::i16;
using lumora::Picture;

// Binding starts from a default record, so elapsed, flags and counts of the previous animation are
// gone even when null is passed, which leaves the player unbound.
void AnimationPlayer::Set(Picture** animation, lumora::i32 loop) {
    *this = AnimationPlayer();
    if (!animation)
        return;
    frames = animation;
    // Slot 0 is the named entry itself; the frames run from slot 1 to the null slot.
    current_frame = animation[1];
    if (loop)
        flags |= Loop;
    for (Picture** slot = animation + 1; *slot; ++slot) {
        duration = static_cast<i16>(duration + lumora::FrameDisplayTime(**slot));
        ++frame_count;
    }
}

void AnimationPlayer::Advance(i16 ticks) {
    if (!frames || duration <= 0)
        return;
    elapsed = static_cast<i16>(elapsed + ticks);
    // Strictly greater, so elapsed may rest on duration: with duration 30 and Loop, 30 stays 30
    // and 35 becomes 5.
    if (elapsed > duration)
        elapsed = (flags & Loop) ? static_cast<i16>(elapsed % duration) : duration;
    lumora::i32 sum = 0;
    for (Picture** slot = frames + 1; *slot; ++slot) {
        sum += lumora::FrameDisplayTime(**slot);
        // With display times 10 and 20, elapsed 10 still shows the first frame and 11 the second.
        if (sum >= elapsed) {
            current_frame = *slot;
            return;
        }
    }
}

void AnimationPlayer::Restart() {
    elapsed = 0;
    // Zero ticks leave elapsed alone but reselect current_frame.
    Advance(0);
}
