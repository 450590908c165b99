// A slow per-pixel model of the sprite blitters: each pixel is worked out on its own from the draw item,
// its frame, image and palette, with nothing stepped across a row and no code shared with the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_item.h"

namespace lumora::reference {

// The renderer state a blit reads.
struct BlitTarget {
    std::vector<uint32_t>* buffer;  // width x height words
    int width;
    int height;
    int vp_x0, vp_y0, vp_x1, vp_y1;
    bool direct;
    bool force_filter;
};

// Draws one picture-piece item the way the blitters are meant to.
void Blit(const DrawItem& item, const BlitTarget& target);

// The 256 colours a direct-colour blit of the item reads: the frame's palette after the palette tint,
// the remap, the colour mask and the darkness; entries past the palette's count are 0.
std::vector<uint32_t> EffectivePalette(const DrawItem& item, const uint32_t* colours, int count);

}  // namespace lumora::reference
