// The map legend's colour swatches: each shows the colour the map paints for its meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// While the map legend shows, the inside of its three colour swatches on the screen (0x00RRGGBB, as
// GalleryGame::Screenshot gives it) must be the colour the game's map paints for the swatch's meaning,
// from the map's own colour table: the current location's free ground, that of an uncovered quest location
// other than the current one, and unexplored land.
std::vector<Finding> CheckLegendSwatches(GalleryGame& game, const std::string& window,
                                         const std::vector<uint32_t>& pixels);

}  // namespace gallery
