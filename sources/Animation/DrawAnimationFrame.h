// DrawAnimationFrame: hands one animation frame to the renderer's draw list; and the world depth keys.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"

namespace lumora {
class ColorRemap;
struct Picture;
}  // namespace lumora

struct FixedPoint;
struct GlobalData;

// Depth keys of one cell: a cell's objects, markers and tiles lie in its million.
constexpr lumora::i32 kCellDepthStep = 1000000;
// What each object takes of draw_sequence: room for the depth offsets of its pieces.
constexpr lumora::i32 kDrawSequenceStep = 100;
// draw_sequence at the start of every world drawing.
constexpr lumora::i32 kDrawSequenceStart = 6000;

// Draws frame (a chain, may be null) at position with pivot subtracted from the frame's coordinates before
// scaling (a positive y raises it), a negative scale mirroring that axis, angle in degrees, under the
// depth key; a non-zero tint is added to the renderer's colour shift for this draw only. Alpha 0 draws
// nothing. remap may be null.
void DrawAnimationFrame(GlobalData* g_data, const lumora::Picture* frame, lumora::i16 x, lumora::i16 y,
                        lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::i16 pivot_x, lumora::i16 pivot_y,
                        lumora::Fixed angle, lumora::i32 depth, const lumora::ColorShift& tint,
                        lumora::u8 alpha, lumora::u16 color_mask, const lumora::ColorRemap* remap);

// Fills g_data's shared draw transform (position, pivot, depth, scale, angle, alpha, colour mask, no
// darkness) and recomputes its corners; the transform of every world draw call.
const lumora::Picture& FillDrawTransform(GlobalData* g_data, lumora::i16 x, lumora::i16 y, lumora::Fixed scale_x,
                                         lumora::Fixed scale_y, lumora::i16 pivot_x, lumora::i16 pivot_y,
                                         lumora::Fixed angle, lumora::i32 depth, lumora::u8 alpha,
                                         lumora::u16 color_mask);

// The depth base of the cell holding a pixel position: object_depth_base + (y * 28 + x) * 1,000,000.
lumora::i32 WorldDepthKey(const GlobalData* g_data, const FixedPoint& position);
// An object's key for this drawing: WorldDepthKey + draw_sequence, after which draw_sequence grows by 100.
lumora::i32 TakeObjectDepth(GlobalData* g_data, const FixedPoint& position);
