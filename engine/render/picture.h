// Picture: one piece of a drawable chain, an image frame placed with its own transform.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"

namespace lumora {

struct DtProperty;
struct ImageFrame;

// Set in Picture::flags on pieces that are drawn.
constexpr u32 kPictureDrawable = 0x80000000;

// Copying copies every field.
struct Picture {
    // Recomputes corners and bounds from the frame's size, the position, pivot, scales and angle;
    // nothing happens without a frame. Multiples of 90 degrees turn exactly, other angles through the
    // fixed-point cosine and sine with each coordinate rounded to the nearest whole pixel.
    void UpdateCorners();

    i32 tag = 0;
    u32 flags = kPictureDrawable;
    ImageFrame* frame = nullptr;  // may be null: nothing is drawn
    i16 x = 0;                    // position of the pivot
    i16 y = 0;
    i16 offset_x = 0;  // the pivot inside the frame
    i16 offset_y = 0;
    i32 depth = 0;              // added to the depth key of every draw
    Fixed scale_x = kFixedOne;  // negative: mirrored on that axis
    Fixed scale_y = kFixedOne;
    Fixed angle = 0;   // degrees, clockwise on the screen
    Rect bounds;       // smallest x, smallest y, largest x, largest y of the corners
    Point corners[4];  // top-left, top-right, bottom-right, bottom-left after the piece's transform
    u8 alpha = 255;
    u8 darkness = 0;                 // 0 none up to 16 black
    i16 tree_index = 0;              // data-tree export: the frame set's value (a frame's display time)
    const char* tree_ref = nullptr;  // data-tree export: the node's name
    const DtProperty* tree_link = nullptr;  // data-tree export: the node's property records
    Picture* next = nullptr;
    u32 color_mask = 0xFFFF;  // 4444 mask in the low 16 bits
};

// The extent of every corner of the chain: largest minus smallest x and y; (0, 0) for null.
void GetPictureSize(const Picture* picture, i32& width, i32& height);
// Whether the chain, drawn at (0, 0) without a transform, shows ink (as the renderer draws it, nothing
// when the first piece has no frame); top: the first row of that ink, the least over the drawable pieces
// of the top of the piece's bounds plus its frame's first ink row (FirstInkRow), or of the bounds' top
// alone for a piece that is scaled or turned.
bool GetPictureInkTop(const Picture* picture, i32& top);

}  // namespace lumora
