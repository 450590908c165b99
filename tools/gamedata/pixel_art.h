// Pixel drawings written as rows of characters, one colour per character, and the outline and placing
// helpers that the demo art builds its icons with.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tools/gamedata/canvas.h"

namespace gamedata {

// The colour of each drawing character; '.' and ' ' (and any character without a colour) are transparent.
class InkPalette {
public:
    // The demo art's shared colours: k outline black, w white, l light grey, m grey, d dark grey, y gold,
    // o dark gold, r red, R dark red, g green, G dark green, b blue, B dark blue, c cyan, p purple,
    // P dark purple, n brown, N dark brown, s skin, S skin shade, e parchment, E parchment shade, t steel,
    // T steel shade, f flame orange, F flame yellow, i ice, h pink.
    static const InkPalette& Standard();

    InkPalette();
    // A copy with `ink` drawn in `color`.
    InkPalette With(char ink, uint32_t color) const;
    uint32_t operator[](char ink) const;

private:
    std::array<uint32_t, 128> colors_{};
};

// A canvas as wide as the longest row and as high as the rows, each character one pixel.
Canvas FromRows(std::initializer_list<std::string_view> rows,
                const InkPalette& palette = InkPalette::Standard());
Canvas FromRows(const std::string_view* rows, size_t count, const InkPalette& palette);

// The drawing one pixel larger on every side, every transparent pixel that touches ink (sideways, or also
// diagonally when `diagonal`) painted `color`.
Canvas Outlined(const Canvas& ink, uint32_t color, bool diagonal = false);

// A w x h canvas with `art` drawn in its middle (halves rounded down), clipped where it is larger.
Canvas Centred(const Canvas& art, int w, int h);

// `art` with every opaque pixel of colour `from` replaced by `to` (alpha kept from `to`).
Canvas Recoloured(const Canvas& art, uint32_t from, uint32_t to);

}  // namespace gamedata
