// The small drawings (marks, people, things) that the demo's icons are composed of.
#pragma once

#include <string_view>

#include "tools/gamedata/canvas.h"

namespace gamedata {

// The drawing of that name, without outline; throws for an unknown name.
Canvas Glyph(std::string_view name);
bool HasGlyph(std::string_view name);

}  // namespace gamedata
