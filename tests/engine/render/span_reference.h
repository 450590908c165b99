// Per-pixel references of the span blitters, written channel by channel from the formulas: a texture is
// addressed by plain (x, y) texel positions, colours are split into red, green and blue.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumora::reference {

// A direct-colour texture: indices row-major, a palette of 256 colours (RGB565 | alpha << 16).
struct Texture {
    int width = 1, height = 1;  // powers of two
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;

    // The colour of the texel that holds the 16.16 position (u, v), wrapping at the texture's edges.
    uint32_t At(uint32_t u, uint32_t v) const { return Texel(int(u >> 16), int(v >> 16)); }
    uint32_t Texel(int x, int y) const {
        x &= width - 1;
        y &= height - 1;
        return palette[indices[size_t(y) * size_t(width) + size_t(x)]];
    }
};

struct Rgb {
    int r, g, b;
};

inline Rgb Split(uint32_t c) {
    return {int((c >> 11) & 31), int((c >> 5) & 63), int(c & 31)};
}
inline uint32_t Join(Rgb c) {
    return uint32_t(c.r) << 11 | uint32_t(c.g) << 5 | uint32_t(c.b);
}
inline int Alpha(uint32_t c) {
    return int((c >> 16) & 0xFF);
}

// (a * wa + b * wb) / 16 for each channel, rounded down.
inline Rgb Mix(Rgb a, int wa, Rgb b, int wb) {
    return {(a.r * wa + b.r * wb) / 16, (a.g * wa + b.g * wb) / 16, (a.b * wa + b.b * wb) / 16};
}

inline Rgb Tint(Rgb c, const int8_t tint[3]) {
    return {std::clamp(c.r + tint[0], 0, 31), std::clamp(c.g + tint[1], 0, 63),
            std::clamp(c.b + tint[2], 0, 31)};
}

// The bilinear sample at (u, v) blended over dest at the level; dest unchanged when too faint.
inline uint32_t FilterPixel(const Texture& texture, uint32_t u, uint32_t v, uint32_t dest, int level,
                            const int8_t* tint) {
    const int x = int(u >> 16), y = int(v >> 16);
    const uint32_t a = texture.Texel(x, y), b = texture.Texel(x + 1, y);
    const uint32_t c = texture.Texel(x, y + 1), d = texture.Texel(x + 1, y + 1);
    const int fu = int(u >> 12) & 15, fv = int(v >> 12) & 15;
    const int alpha_top = (Alpha(b) * fu + Alpha(a) * (16 - fu)) >> 4;
    const int alpha_bottom = (Alpha(d) * fu + Alpha(c) * (16 - fu)) >> 4;
    const int weight = level * ((alpha_bottom * fv + alpha_top * (16 - fv)) >> 8);
    if (weight <= 15)
        return dest;
    const Rgb top = Mix(Split(a), 16 - fu, Split(b), fu);
    const Rgb bottom = Mix(Split(c), 16 - fu, Split(d), fu);
    Rgb colour = Mix(top, 16 - fv, bottom, fv);
    if (tint)
        colour = Tint(colour, tint);
    const int w = weight >> 4;
    return 0x00FF0000 | Join(Mix(Split(dest), 15 - w, colour, w + 1));
}

}  // namespace lumora::reference
