// CoverPainter: recorded items painted white over black and read back.
#include "tools/gallery/cover_painter.h"

#include <algorithm>

#include "engine/render/render2d.h"

namespace gallery {
namespace {

// The green channel of an RGB565 pixel at half its range or more: white painted at half opacity or more.
constexpr uint32_t kHalfGreen = 32;

// Exact equality decides which elements Paint puts into one flush, because a flush runs under a
// single visible area.
bool SameRect(const lumora::Rect& a, const lumora::Rect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

int CoverMask::Count() const {
    return static_cast<int>(std::count_if(covered.begin(), covered.end(), [](uint8_t c) { return c != 0; }));
}

// Copies the recorded items into the renderer's own item list with their colours forced to white,
// flushes them over black and turns the pixels read back into the mask.
CoverMask CoverPainter::Paint(const std::vector<const DrawnElement*>& elements, lumora::Rect area,
                              bool uncut) {
    lumora::Render2D& render = *render_;
    const lumora::Rect screen{0, 0, static_cast<lumora::i16>(render.width),
                              static_cast<lumora::i16>(render.height)};
    // The loops below index the back buffer from this rectangle, so it is cut to the screen first;
    // the mask keeps the cut area, not the one asked for.
    area.Intersect(screen);
    CoverMask mask;
    mask.area = area;
    const int w = area.x1 - area.x0;
    const int h = area.y1 - area.y0;
    mask.covered.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (w <= 0 || h <= 0 || !render.back_buffer || elements.empty())
        return mask;

    for (int y = area.y0; y < area.y1; ++y)
        std::fill_n(render.back_buffer + static_cast<size_t>(y) * render.width + area.x0, w, 0u);
    const lumora::i32 saved_x = render.viewport_x, saved_y = render.viewport_y;
    const lumora::i32 saved_w = render.viewport_w, saved_h = render.viewport_h;

    // One flush per visible area the elements were drawn under, in paint order within each.
    std::vector<bool> painted(elements.size(), false);
    // The first unpainted element opens a group and the inner loop gathers the later ones with the
    // same recorded clip: clips A, B, A make two groups, elements 0 and 2, then element 1.
    for (size_t first = 0; first < elements.size(); ++first) {
        if (painted[first])
            continue;
        const lumora::Rect same = elements[first]->clip;
        lumora::Rect clip = uncut ? screen : same;
        clip.Intersect(area);
        int count = 0;
        for (size_t i = first; i < elements.size(); ++i) {
            if (painted[i] || !SameRect(elements[i]->clip, same))
                continue;
            // Marked before the clip is tested, so that an element whose clip misses the area does
            // not open a group again.
            painted[i] = true;
            if (clip.x1 <= clip.x0 || count >= lumora::Render2D::kMaxItems - 1)
                continue;
            lumora::DrawItem& item = render.items[count];
            item = elements[i]->item;
            item.key = count;
            // A flag recorded under one visible area need not hold under this one, which may be
            // smaller.
            item.item_flags &= static_cast<lumora::u8>(~lumora::kItemInsideViewport);
            item.item_mask = 0xFFFF;
            item.item_darkness = 0;
            item.item_color = 0xFFF;
            item.item_tint_word = 0x7FFF;
            // 31, 63 and 31 are the highest values of RGB565's red, green and blue channels.
            item.item_tint_steps[0] = 31;
            item.item_tint_steps[1] = 63;
            item.item_tint_steps[2] = 31;
            item.item_palette_steps[0] = item.item_palette_steps[1] = item.item_palette_steps[2] = 0;
            item.item_tint_exempt = nullptr;
            item.item_remap = nullptr;
            render.item_ptrs[count] = &item;
            ++count;
        }
        if (count == 0)
            continue;
        render.SetViewport(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        render.slots_used = count;
        render.item_count = count;
        render.Flush();
    }
    render.SetViewport(saved_x, saved_y, saved_w, saved_h);

    for (int y = 0; y < h; ++y) {
        const uint32_t* row = render.back_buffer + static_cast<size_t>(y + area.y0) * render.width + area.x0;
        // Green lies in bits 5 to 10: white, 0xFFFF, gives 63 and counts as covered, while a pixel
        // whose green is 31 does not.
        for (int x = 0; x < w; ++x)
            mask.covered[static_cast<size_t>(y * w + x)] = ((row[x] >> 5) & 63) >= kHalfGreen ? 1 : 0;
    }
    return mask;
}

}  // namespace gallery
