// CoverPainter: which pixels recorded items cover, painted again by the renderer's own blitters.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"
#include "tools/gallery/draw_record.h"

namespace lumora {
class Render2D;
}

namespace gallery {

// One byte per pixel of a rectangle, row-major; non-zero where covered.
struct CoverMask {
    lumora::Rect area;
    std::vector<uint8_t> covered;

    bool At(int x, int y) const {
        return area.Contains(x, y) &&
               covered[static_cast<size_t>((y - area.y0) * (area.x1 - area.x0) + x - area.x0)];
    }
    int Count() const;
};

// Paints into the renderer's back buffer, which holds nothing useful afterwards; the renderer's visible area
// is put back after each paint.
class CoverPainter {
public:
    explicit CoverPainter(lumora::Render2D* render) : render_(render) {}

    // The pixels of area (cut to the screen) that the elements cover at half opacity or more: each drawn
    // white at its own alpha over black, under the visible area it was drawn with, or over the whole
    // screen when `uncut` is set (what the element would cover if nothing cut it).
    CoverMask Paint(const std::vector<const DrawnElement*>& elements, lumora::Rect area, bool uncut = false);

private:
    lumora::Render2D* render_;
};

}  // namespace gallery
