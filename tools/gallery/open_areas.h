// The areas that windows leave open on purpose, where the see-through check lets what lies under them show.
#pragma once

#include <string>
#include <vector>

#include "tools/gallery/see_through.h"

namespace gallery {

class GalleryGame;

// The open areas of the gallery's window of that name, on the screen as the game shows it now.
std::vector<OpenArea> OpenAreasOf(GalleryGame& game, const std::string& window);

}  // namespace gallery
