// The heroes' blood: a hero standing or walking looks whole, so no pixel of the blood layer's colours shows
// inside its doll's rectangle on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// The screen (0x00RRGGBB, as GalleryGame::Screenshot gives it) searched for the colours of the blood
// layer's pictures as the back buffer holds them, inside the doll rectangle (the client's doll bounds
// around the feet) of every idle or walking hero drawn: the hero choice's dolls, the hero creation's
// previews, the character window's doll and the heroes of the world.
std::vector<Finding> CheckHeroBlood(GalleryGame& game, const std::string& window,
                                    const std::vector<uint32_t>& pixels);

}  // namespace gallery
