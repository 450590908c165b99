// Colour effects on palettes: tint, darkening, colour masks and colour remaps.
#include "engine/render/color_effects.h"

#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/packed_color.h"

namespace lumora {

namespace {

// Steps beyond a channel's whole range act like the range itself; clamping them keeps the sums small.
i32 ClampStep(i32 step) {
    return step < -64 ? -64 : (step > 64 ? 64 : step);
}

bool Contains(const ColorTable& table, u32 colour) {
    for (i32 i = 0; i < table.count; ++i) {
        if (table.colors[i] == colour)
            return true;
    }
    return false;
}

// The 5- or 6-bit channel mask of a 4-bit mask nibble: its byte mask keeps as many high bits as the
// nibble has significant bits (1 -> 0x1F, 2-3 -> 0x3F, 4-7 -> 0x7F, 8-15 -> 0xFF; 0 keeps none).
u32 ByteMask(u32 nibble) {
    nibble &= 0xF;
    if (nibble == 0)
        return 0;
    u32 top_bit = 0;
    while ((nibble >> (top_bit + 1)) != 0)
        ++top_bit;
    return 0xFFu >> (3 - top_bit);
}

}  // namespace

u32 Tint565(u32 colour, i32 r, i32 g, i32 b) {
    return packed::Tint(colour, ClampStep(r), ClampStep(g), ClampStep(b));
}

void CopyPalette(const ColorTable& source, ColorTable& target) {
    if (target.capacity < source.count)
        target.Resize(source.count);
    const i32 n = source.count < target.capacity ? source.count : target.capacity;
    for (i32 i = 0; i < n; ++i)
        target.colors[i] = source.colors[i];
    target.count = n;
}

void DarkenPalette(i32 level, ColorTable& palette) {
    DarkenColors(level, palette.colors, palette.count);
}

void DarkenColors(i32 level, u32* colours, i32 count) {
    if (level <= 0)
        return;
    const u32 keep = static_cast<u32>(16 - (level > 16 ? 16 : level));
    for (i32 i = 0; i < count; ++i) {
        const u32 c = colours[i];
        colours[i] = (c & 0xFFFF0000) | packed::Pack(packed::Scale(packed::Spread(c), keep));
    }
}

u32 MaskFrom4444(u32 red, u32 green, u32 blue) {
    return 0x00FF0000 | (ByteMask(red) >> 3) << 11 | (ByteMask(green) >> 2) << 5 | ByteMask(blue) >> 3;
}

void MaskPalette(u32 mask, ColorTable& palette) {
    MaskColors(mask, palette.colors, palette.count);
}

void MaskColors(u32 mask, u32* colours, i32 count) {
    const u32 and_mask = MaskFrom4444(mask >> 8, mask >> 4, mask);
    for (i32 i = 0; i < count; ++i)
        colours[i] &= and_mask;
}

void TintPalette(const ColorTable* exempt, ColorTable& palette, i32 r, i32 g, i32 b) {
    TintColors(exempt, palette.colors, palette.count, r, g, b);
}

void TintColors(const ColorTable* exempt, u32* colours, i32 count, i32 r, i32 g, i32 b) {
    r = ClampStep(r);
    g = ClampStep(g);
    b = ClampStep(b);
    const bool any_exempt = exempt != nullptr && exempt->count > 0;
    for (i32 i = 0; i < count; ++i) {
        u32& c = colours[i];
        if (!any_exempt || !Contains(*exempt, c))
            c = packed::Tint(c, r, g, b);
    }
}

i32 FindColorSorted(i32 first, i32 last, const u32* colours, u32 colour) {
    while (first <= last) {
        const i32 middle = first + (last - first) / 2;
        const u32 at = colours[middle];
        if (at == colour)
            return middle;
        if (at < colour)
            first = middle + 1;
        else
            last = middle - 1;
    }
    return -1;
}

void RemapPaletteSorted(ColorTable& palette, const ColorRemap& remap, i32* index_out) {
    RemapColorsSorted(palette.colors, palette.count, remap, index_out);
}

void RemapColorsSorted(u32* colours, i32 count, const ColorRemap& remap, i32* index_out) {
    const i32 end = count;
    i32 next = 0;  // the position after the previous hit
    for (i32 i = 0; i < remap.count; ++i) {
        if (next >= end) {
            index_out[i] = -1;
            continue;
        }
        const u32 from = remap.from[i];
        i32 at;
        if (colours[next] == from)
            at = next;
        else if (next + 1 < end && colours[next + 1] == from)
            at = next + 1;
        else
            at = FindColorSorted(next, end - 1, colours, from);
        index_out[i] = at;
        if (at >= 0) {
            colours[at] = remap.to[i];
            next = at + 1;
        }
    }
}

void RemapPaletteLinear(const ColorRemap& remap, ColorTable& palette) {
    RemapColorsLinear(remap, palette.colors, palette.count);
}

void RemapColorsLinear(const ColorRemap& remap, u32* colours, i32 count) {
    for (i32 i = 0; i < remap.count; ++i) {
        const u32 from = remap.from[i];
        const u32 to = remap.to[i];
        for (i32 k = 0; k < count; ++k) {
            if (colours[k] == from)
                colours[k] = to;
        }
    }
}

void UnmapPaletteSorted(const ColorRemap& remap, const i32* indices, ColorTable& palette) {
    for (i32 i = 0; i < remap.count; ++i) {
        const i32 k = indices[i];
        if (k >= 0 && k < palette.count)
            palette.colors[k] = remap.from[i];
    }
}

}  // namespace lumora
