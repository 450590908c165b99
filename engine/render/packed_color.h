// Packed RGB565 arithmetic shared by the palette effects and the span blitters: green is spread apart
// from red and blue so that two weighted colours can be added in one 32-bit word.
#pragma once

#include "engine/core/types.h"

namespace lumora::packed {

// The channel bits of a spread colour: green 21-26, red 11-15, blue 0-4.
constexpr u32 kSpreadMask = 0x07E0F81F;

// RGB565 in bits 0-15 (higher bits ignored) to the spread form.
inline u32 Spread(u32 c) {
    return ((c & 0x07E0) << 16) | (c & 0xF81F);
}

// A spread colour (fraction bits allowed) back to RGB565.
inline u32 Pack(u32 x) {
    return ((x >> 16) & 0x07E0) | (x & 0xF81F);
}

// (a * wa + b * wb) / 16 per channel, rounded down, for spread colours and wa + wb <= 16; spread result.
inline u32 Mix(u32 a, u32 wa, u32 b, u32 wb) {
    return ((a * wa + b * wb) >> 4) & kSpreadMask;
}

// The spread colour scaled by w / 16 per channel (w 0..16), rounded down.
inline u32 Scale(u32 a, u32 w) {
    return ((a * w) >> 4) & kSpreadMask;
}

inline i32 ClampChannel(i32 v, i32 max) {
    return v < 0 ? 0 : (v > max ? max : v);
}

// Adds r, g, b to the RGB565 channels of c, each clamped to its range; bits 16-31 are kept. The steps
// must lie well inside the i32 range (the spans pass i8 steps).
inline u32 Tint(u32 c, i32 r, i32 g, i32 b) {
    const i32 red = ClampChannel(static_cast<i32>((c >> 11) & 31) + r, 31);
    const i32 green = ClampChannel(static_cast<i32>((c >> 5) & 63) + g, 63);
    const i32 blue = ClampChannel(static_cast<i32>(c & 31) + b, 31);
    return (c & 0xFFFF0000) | static_cast<u32>(red << 11) | static_cast<u32>(green << 5) |
           static_cast<u32>(blue);
}

}  // namespace lumora::packed
