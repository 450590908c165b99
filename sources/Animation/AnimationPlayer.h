// AnimationPlayer: the playback record of one animation, a run of palette slots whose frames carry
// display times in animation ticks.
#pragma once

#include "engine/core/types.h"

namespace lumora {
struct Picture;
}  // namespace lumora

// A plain record embedded by value in its owners; it owns nothing (the frames belong to the data tree
// that exported them). Unbound, playing, or held on its last frame (no loop and elapsed == duration).
struct AnimationPlayer {
    static constexpr lumora::u32 Loop = 0x20000000;  // wrap at the end

    // Binds the animation (the slot of its named entry, or null) and restarts it; loop non-zero sets Loop.
    void Set(lumora::Picture** animation, lumora::i32 loop);
    // Plays ticks (16-bit arithmetic): wraps with Loop, else holds at the end, then selects the first
    // frame whose running sum of display times reaches elapsed. Nothing without frames or with a duration
    // of 0 or less.
    void Advance(lumora::i16 ticks);
    // Elapsed 0: the first frame.
    void Restart();
    // Whether a non-looping animation has played through.
    bool IsOver() const { return elapsed == duration; }

    lumora::Picture** frames = nullptr;          // the named entry's slot; null when nothing is bound
    lumora::Picture* current_frame = nullptr;    // the frame shown now
    lumora::i16 frame_count = 0;
    lumora::i16 duration = 0;  // sum of the frames' display times
    lumora::u32 flags = 0;
    lumora::i16 elapsed = 0;  // ticks played in the current cycle
};
