// The hero's facings: every picture of the hero doll drawn in its four directions must differ, so that a
// hero turns in the world and in the hero creation's previews.
#pragma once

#include <vector>

#include "tools/gallery/window_checks.h"

namespace gallery {

class GalleryGame;

// While the hero creation is shown: its four previews (each facing its own way) are drawn alike, and each
// item graphic of each doll layer, drawn alone in the idle, walking and strike animations, is drawn alike
// in two directions in one frame. Draws into the renderer's back buffer, which holds nothing useful
// afterwards. Nothing while the hero creation is hidden.
std::vector<Finding> CheckHeroFacings(GalleryGame& game, const std::string& window);

}  // namespace gallery
