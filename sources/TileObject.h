// TileObject: one animated tile of a location layer, playing its animation in a loop where the tile was.
#pragma once

#include "engine/core/types.h"
#include "engine/math/fixed.h"
#include "sources/Animation/AnimationPlayer.h"

struct TileObject {
    lumora::Fixed x = 0;  // the cell's top-left corner, in pixels
    lumora::Fixed y = 0;
    lumora::i16 cell_x = 0;
    lumora::i16 cell_y = 0;
    AnimationPlayer player;  // no frames when the tile set lacks the animation: then it draws nothing
};
