// Palette: the ordered pictures exported from data-tree nodes, with lookup of animation runs by name.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/render/picture.h"

namespace lumora {

// Set in Picture::flags on the named entry that heads an animation run of a palette.
constexpr u32 kPictureAnimationHead = 0x40000000;

// Entries are picture chains, named entries (not drawable) and the null entries that close animation
// runs: name, frames..., null. The pictures belong to the resource that exported them; exports append.
class Palette : public Vector<Picture*> {
public:
    // The slot of the first animation head whose name equals name byte for byte, or null. The run's
    // frames follow the slot up to the next null entry.
    Picture** FindByName(const char* name);
};

// How long a frame exported from a frame set is shown, in animation ticks (the frame set's value).
inline i16 FrameDisplayTime(const Picture& frame) {
    return frame.tree_index;
}

}  // namespace lumora
