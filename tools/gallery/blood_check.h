// The heroes' blood: a hero standing or walking looks whole, so no pixel of the blood layer's colours shows
// inside its doll's rectangle on the screen.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// A standing or walking hero's doll as the screen shows it.
struct DollOnScreen {
    std::string what;  // "the character window's doll"
    bool walking = false;
    lumora::Rect rect;  // the doll rectangle
};

// The pixels of each doll's rectangle (cut to the screen) that show one of the blood colours (0x00RRGGBB):
// a finding for each doll that has any.
std::vector<Finding> FindBloodOnDolls(const std::string& window, const ScreenPixels& screen,
                                      const std::set<uint32_t>& blood,
                                      const std::vector<DollOnScreen>& dolls);

// The screen (0x00RRGGBB, as GalleryGame::Screenshot gives it) searched for the colours of the blood
// layer's pictures as the back buffer holds them, inside the doll rectangle (the client's doll bounds
// around the feet) of every idle or walking hero drawn: the hero choice's dolls, the hero creation's
// previews, the character window's doll and the heroes of the world.
std::vector<Finding> CheckHeroBlood(GalleryGame& game, const std::string& window,
                                    const std::vector<uint32_t>& pixels);

}  // namespace gallery
