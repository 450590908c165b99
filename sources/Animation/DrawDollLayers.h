// DrawDollLayers and DrawCorpseDollLayers: a hero's 18 doll layers into the renderer's draw list, each
// piece taking its picture from the hero frame table by the layer's item graphic.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"

namespace lumora {
class ColorRemap;
struct Picture;
}  // namespace lumora

class HeroAnimationDB;
class HeroDoll;
struct GlobalData;

// Half the width and the height above and below the position of the box a doll is culled by.
constexpr lumora::i32 kDollHalfWidth = 36;
constexpr lumora::i32 kDollAbove = 48;
constexpr lumora::i32 kDollBelow = 24;

// Gives every piece of the frame its sprite picture from the hero frame table (by the layer's sprite layer,
// the item graphic and the piece's picture index) up to the first piece without a picture index, with
// offsets 0 and its corners recomputed; a piece whose picture the table lacks keeps no image. False when
// the first piece has no index.
bool ResolveDollPieces(const HeroAnimationDB& db, lumora::Picture* frame, lumora::u8 layer,
                       lumora::i16 item_graphic_id);

// Whether a doll at (x, y) lies wholly outside the renderer's viewport (in world pixels).
bool IsDollCulled(const GlobalData* g_data, lumora::i32 x, lumora::i32 y);

// Draws the doll's layers in use at the position: the whole-doll tint on every layer but the shadow and
// blood, the hair tint on the hair, the layer tints on the others (through the renderer's remap tint on
// the skin layers, which are drawn through the doll's skin colours). Alpha 0 and a culled doll draw
// nothing; every other call counts one doll drawn.
void DrawDollLayers(GlobalData* g_data, const HeroDoll& doll, lumora::i16 x, lumora::i16 y, lumora::i16 pivot_x,
                    lumora::i16 pivot_y, lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::Fixed angle,
                    lumora::i32 depth, const lumora::ColorShift& tint, const lumora::ColorShift& hair_tint,
                    lumora::u8 alpha, lumora::u16 color_mask);

// Draws the frozen layers of a fresh hero corpse: every layer with a frame, each with its layer tint as a
// colour shift, the whole-doll tint on all of them, the hair tint on the hair, the skin layers through
// skin_remap. No culling; alpha 0 draws nothing.
void DrawCorpseDollLayers(GlobalData* g_data, lumora::Picture* const* frames, const lumora::i16* item_graphic_ids,
                          const lumora::u32* layer_tints, const lumora::ColorRemap* skin_remap,
                          const lumora::ColorShift& hair_tint, lumora::i16 x, lumora::i16 y, lumora::i16 pivot_x,
                          lumora::i16 pivot_y, lumora::Fixed scale_x, lumora::Fixed scale_y, lumora::Fixed angle,
                          lumora::i32 depth, const lumora::ColorShift& tint, lumora::u8 alpha,
                          lumora::u16 color_mask);
