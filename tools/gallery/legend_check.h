// The map legend: its colour swatches show the colours the map paints for their meanings, and every symbol
// stands level with the caption of its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// A colour swatch on the screen and the colour (0x00RRGGBB) its inside must show.
struct SwatchOnScreen {
    std::string meaning;  // "current location"
    lumora::Rect inside;
    uint32_t colour;
};

// A finding for each swatch whose inside (cut to the screen) shows another colour than its own.
std::vector<Finding> FindSwatchColours(const std::string& window, const ScreenPixels& screen,
                                       const std::vector<SwatchOnScreen>& swatches);

// While the map legend shows, the inside of its three colour swatches on the screen (0x00RRGGBB, as
// GalleryGame::Screenshot gives it) must be the colour the game's map paints for the swatch's meaning,
// from the map's own colour table: the current location's free ground, that of an uncovered quest location
// other than the current one, and unexplored land.
std::vector<Finding> CheckLegendSwatches(GalleryGame& game, const std::string& window,
                                         const std::vector<uint32_t>& pixels);

// A legend row on the screen: the area its symbol stands in, and its caption's first letter from the
// caption's top down to its baseline (a descender below it does not count).
struct LegendRowOnScreen {
    std::string caption;  // UTF-8
    lumora::Rect symbol;
    lumora::Rect letter;
};

// Ink is every pixel other than the background. The middle of a row's symbol's ink rows stands within a
// pixel of the middle of its letter's; a finding for each row that does not, and for each row whose symbol
// area shows no ink. A row whose letter shows none is passed over.
// It compares middles, while the legend's layout sets the first ink row of its two house marks on that of
// a capital: the layout has only the font and the picture to go by, whereas the eight symbols of the
// legend's picture differ in height from their letters and are drawn centred on them. A mark levelled by
// its top passes as long as it is at most two rows taller than its letter.
std::vector<Finding> FindUnlevelSymbols(const std::string& window, const ScreenPixels& screen,
                                        uint32_t background, const std::vector<LegendRowOnScreen>& rows);

// While the map legend shows, each of its ten symbols (the eight its picture holds, the shop's and the
// arena's house marks) stands level with its row's caption: measured on the screen against the commonest
// colour of the legend's window, in the twelve columns before each caption.
std::vector<Finding> CheckLegendLevels(GalleryGame& game, const std::string& window,
                                       const std::vector<uint32_t>& pixels);

}  // namespace gallery
