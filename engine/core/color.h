// Colour value helpers and the signed colour tint.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"

namespace lumora {

// Widens a 12-bit 0xRGB colour to RGB565: each non-zero 4-bit channel v becomes ((v + 1) * M) >> 4
// (M = 31 for red and blue, 63 for green) and 0 stays 0, so 0xFFF gives 0xFFFF. Bits above the low
// 12 are ignored.
constexpr u16 Color444To565(u32 c) {
    u32 r = (c >> 8) & 0xF;
    u32 g = (c >> 4) & 0xF;
    u32 b = c & 0xF;
    r = r ? ((r + 1) * 31) >> 4 : 0;
    g = g ? ((g + 1) * 63) >> 4 : 0;
    b = b ? ((b + 1) * 31) >> 4 : 0;
    return static_cast<u16>((r << 11) | (g << 5) | b);
}

// Packs 8-bit channels into a 4444 colour: the high nibble of each, alpha in bits 12-15.
constexpr u16 Color8888To4444(u8 red, u8 green, u8 blue, u8 alpha) {
    return static_cast<u16>((alpha >> 4) << 12 | (red >> 4) << 8 | (green >> 4) << 4 | (blue >> 4));
}

}  // namespace lumora
