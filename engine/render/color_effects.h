// Colour effects applied to a palette once per blit: tint, darkening, colour masks and remaps.
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ColorRemap;
class ColorTable;

// Adds r, g, b to the RGB565 channels of colour (red and blue clamped 0..31, green 0..63); the alpha
// byte (bits 16-23) is kept.
u32 Tint565(u32 colour, i32 r, i32 g, i32 b);
// Resizes target when its capacity is below source's count, then copies source's colours and count.
void CopyPalette(const ColorTable& source, ColorTable& target);
// level capped at 16: every channel scaled by (16 - level) / 16; alpha kept; 16 gives black, 0 (or less)
// changes nothing.
void DarkenPalette(i32 level, ColorTable& palette);
// An RGB565 AND-mask (alpha byte 0xFF) from three 4-bit channel masks.
u32 MaskFrom4444(u32 red, u32 green, u32 blue);
// ANDs every colour with MaskFrom4444 of the 0xRGB nibbles of mask.
void MaskPalette(u32 mask, ColorTable& palette);
// Tints every colour not found in exempt (every colour when exempt is null or empty).
void TintPalette(const ColorTable* exempt, ColorTable& palette, i32 r, i32 g, i32 b);
// The same effects on the first count colours of an array.
void DarkenColors(i32 level, u32* colours, i32 count);
void MaskColors(u32 mask, u32* colours, i32 count);
void TintColors(const ColorTable* exempt, u32* colours, i32 count, i32 r, i32 g, i32 b);
void RemapColorsLinear(const ColorRemap& remap, u32* colours, i32 count);
// Binary search for colour in the ascending colours[first..last] (both inclusive); its index or -1.
i32 FindColorSorted(i32 first, i32 last, const u32* colours, u32 colour);
// Replaces each remap.from colour found in the palette by its remap.to colour, recording the replaced
// entry in index_out (remap.count entries; -1 when not found). Palette and remap.from are ascending.
void RemapPaletteSorted(ColorTable& palette, const ColorRemap& remap, i32* index_out);
// RemapPaletteSorted over the first count colours of an array.
void RemapColorsSorted(u32* colours, i32 count, const ColorRemap& remap, i32* index_out);
// For each remap pair in order, every palette entry equal to from becomes to.
void RemapPaletteLinear(const ColorRemap& remap, ColorTable& palette);
// Undoes RemapPaletteSorted: each recorded entry gets its from colour back.
void UnmapPaletteSorted(const ColorRemap& remap, const i32* indices, ColorTable& palette);

}  // namespace lumora
