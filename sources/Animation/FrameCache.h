// FrameCache: the hero frame table, the image frames of the doll's item graphics keyed for binary search.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/render/image_frame.h"

// One picture of one item graphic as a sprite tree holds it.
struct HeroFrameEntry {
    lumora::u8 sprite_layer = 0;      // the doll layer, 9 for both one-handed weapon layers
    lumora::i16 item_graphic_id = 0;  // the sprite node's number
    lumora::u8 picture_index = 0;     // the picture's name as numbered in its animation tree
    lumora::ImageFrame frame;         // holds a reference on its image; next_variant is always null
};

// Entries are appended while loading and found only after Sort.
class FrameCache {
public:
    // Appends a copy of frame (without its size variants) under the key.
    void Add(lumora::u8 sprite_layer, lumora::i16 item_graphic_id, lumora::u8 picture_index,
             const lumora::ImageFrame& frame);
    // Ascending by (sprite layer, item graphic id as signed, picture index).
    void Sort();
    // The frame with exactly that key, or null when absent or when the entry has no image.
    const lumora::ImageFrame* Find(lumora::u8 sprite_layer, lumora::i16 item_graphic_id,
                                   lumora::u8 picture_index) const;
    void Clear() { entries.clear(); }

    lumora::Vector<HeroFrameEntry> entries;
};
