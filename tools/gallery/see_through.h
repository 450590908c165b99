// The see-through check: each checked window drawn again alone, over a screen filled with one marker colour
// and then with another; a pixel of the window's rectangle that shows the marker both times shows whatever
// lies under the window, unless it lies in an area the window leaves open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "tools/gallery/window_checks.h"

namespace lumora {
class Render2D;
}
class Widget;

namespace gallery {

// An area a window leaves open on purpose, on the screen: what lies under the window shows there.
struct OpenArea {
    lumora::Rect rect;
    std::string what;  // what the area is
};

// The two marker colours as the back buffer holds them (RGB565): no picture drawn over them at full
// opacity leaves both unchanged.
inline constexpr uint32_t kMarkerColours[2] = {0xF81F, 0x07E0};

// Draws each widget alone (as the GUI root draws a window, untinted) over the screen filled with each
// marker, and finds the pixels of each window's rectangle that show the marker both times, outside the
// open areas. The renderer's back buffer holds nothing useful afterwards.
std::vector<Finding> FindSeeThrough(lumora::Render2D& render, const std::vector<const Widget*>& widgets,
                                    const std::vector<CheckedWindow>& windows,
                                    const std::vector<OpenArea>& open);

}  // namespace gallery
