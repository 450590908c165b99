// FrameCache: the hero frame table, the image frames of the doll's item graphics keyed for binary search.
#include "sources/Animation/FrameCache.h"

#include "engine/core/quick_sort.h"

using lumora::i16;
using lumora::i32;
using lumora::u8;

namespace {

// Orders by the three key parts; negative, zero or positive.
i32 CompareKey(const HeroFrameEntry& entry, u8 sprite_layer, i16 item_graphic_id, u8 picture_index) {
    // The sprite layer weighs most, then the signed item graphic id, then the picture index, so
    // the pictures of one item lie next to each other.
    if (entry.sprite_layer != sprite_layer)
        return entry.sprite_layer < sprite_layer ? -1 : 1;
    if (entry.item_graphic_id != item_graphic_id)
        return entry.item_graphic_id < item_graphic_id ? -1 : 1;
    if (entry.picture_index != picture_index)
        return entry.picture_index < picture_index ? -1 : 1;
    return 0;
}

}  // namespace

void FrameCache::Add(u8 sprite_layer, i16 item_graphic_id, u8 picture_index,
                     const lumora::ImageFrame& frame) {
    HeroFrameEntry entry;
    entry.sprite_layer = sprite_layer;
    entry.item_graphic_id = item_graphic_id;
    entry.picture_index = picture_index;
    entry.frame = frame;
    // The copied link would point at the size variants of the source frame, so it is cut here.
    entry.frame.next_variant = nullptr;
    entries.push_back(entry);
}

void FrameCache::Sort() {
    // Uses the same CompareKey as Find; the two must agree or the binary search misses entries.
    lumora::QuickSort(entries.data(), static_cast<i32>(entries.size()),
                      [](const HeroFrameEntry& a, const HeroFrameEntry& b) {
                          return CompareKey(a, b.sprite_layer, b.item_graphic_id, b.picture_index) < 0;
                      });
}

// The result points into entries, so a later Add, Sort or Clear can invalidate it.
const lumora::ImageFrame* FrameCache::Find(u8 sprite_layer, i16 item_graphic_id, u8 picture_index) const {
    i32 low = 0;
    // An empty table gives -1, and the loop is skipped.
    i32 high = static_cast<i32>(entries.size()) - 1;
    while (low <= high) {
        i32 middle = low + (high - low) / 2;
        i32 order = CompareKey(entries[middle], sprite_layer, item_graphic_id, picture_index);
        // An entry without an image counts as absent. If a key was added twice, whichever copy the
        // search meets first decides.
        if (order == 0)
            return entries[middle].frame.image ? &entries[middle].frame : nullptr;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}
