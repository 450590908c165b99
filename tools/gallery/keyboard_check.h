// The on-screen keyboard's character keys, in every layout it offers and both halves of each: every caption
// readable in the keyboard's bold draw, and no two keys of different characters drawn alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gallery/cover_painter.h"
#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// One character key as the screen shows it.
struct DrawnKey {
    char16_t code = 0;
    std::vector<uint32_t> pixels;  // the key's rectangle of the screen, row-major
    CoverMask bold;                // what its caption covers: the glyph drawn twice, one pixel apart
    CoverMask plain;               // what the glyph covers drawn once, in place
    bool one_glyph = false;        // the caption was drawn as one glyph, twice
};

// What is wrong with keys shown together: a key without its caption drawn as one glyph twice; a caption
// that its bold draw makes unreadable (less than half the blank of the plain glyph's box kept: a filled
// box; a bowl of the glyph filled whole); two keys of different characters with the same pixels (the same
// character twice is no finding).
std::vector<std::string> CheckKeys(const std::vector<DrawnKey>& keys);

// Draws the game's shown keyboard once with every layout it offers (the English codes and the game
// language's) in each half, and checks each drawing's keys; the keyboard's layout and half are put back.
// The findings name `window`, the layout and the half.
std::vector<Finding> CheckKeyboard(GalleryGame& game, CoverPainter& painter, const std::string& window);

}  // namespace gallery
