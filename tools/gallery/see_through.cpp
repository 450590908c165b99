// The see-through check: the windows drawn alone over two marker colours.
#include "tools/gallery/see_through.h"

#include <algorithm>

#include "engine/core/color_shift.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/Widget.h"

namespace gallery {
namespace {

// The areas told in a finding; the rest are counted.
constexpr size_t kAreasTold = 4;

// Finds the holes in windows by drawing them twice and comparing the results. DrawnOver fills the
// back buffer with a marker, draws the widgets over it and returns a copy; FindSeeThrough marks
// the pixels of each window that kept the marker in both copies and lie in no open area. Areas
// then gathers the marked pixels into connected patches, so that a finding can name the largest
// ones instead of single pixels. Without a back buffer nothing is drawn and nothing is found.
struct Area {
    // x1 and y1 lie one past the last pixel, so a single pixel makes a 1x1 box.
    lumora::Rect box;
    int pixels = 0;
};

// The 4-connected areas of the set pixels of a w x h mask, largest first.
std::vector<Area> Areas(std::vector<uint8_t> mask, int w, int h) {
    std::vector<Area> areas;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[static_cast<size_t>(start)])
            continue;
        Area area;
        area.box =
            lumora::Rect{static_cast<lumora::i16>(start % w), static_cast<lumora::i16>(start / w),
                         static_cast<lumora::i16>(start % w + 1), static_cast<lumora::i16>(start / w + 1)};
        // A pixel is cleared when it is pushed, not when it is popped, so it cannot get onto the
        // stack twice and be counted twice.
        mask[static_cast<size_t>(start)] = 0;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            ++area.pixels;
            area.box.x0 = std::min(area.box.x0, static_cast<lumora::i16>(x));
            area.box.y0 = std::min(area.box.y0, static_cast<lumora::i16>(y));
            area.box.x1 = std::max(area.box.x1, static_cast<lumora::i16>(x + 1));
            area.box.y1 = std::max(area.box.y1, static_cast<lumora::i16>(y + 1));
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                // The index alone does not show that a neighbour lies outside: in a mask 10 wide,
                // (-1, 1) gives 9, the last pixel of the row above. The bounds are therefore
                // tested before the mask is read.
                const size_t i = static_cast<size_t>(ny * w + nx);
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && mask[i]) {
                    mask[i] = 0;
                    stack.push_back(ny * w + nx);
                }
            }
        }
        areas.push_back(area);
    }
    // Areas of equal size stay in the order the scan met them, row by row, which keeps the wording
    // of a finding the same from run to run.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const Area& a, const Area& b) { return a.pixels > b.pixels; });
    return areas;
}

// The back buffer after the widgets are drawn alone over the marker.
std::vector<uint32_t> DrawnOver(lumora::Render2D& render, const std::vector<const Widget*>& widgets,
                                uint32_t marker) {
    const size_t count = static_cast<size_t>(render.width) * static_cast<size_t>(render.height);
    std::fill_n(render.back_buffer, count, marker);
    // The widgets are drawn untinted and from the screen's corner; the caller's tint and origin
    // are put back afterwards.
    const lumora::ColorShift saved_shift = render.GetColorShift();
    const lumora::Point saved_origin = render.GetOrigin();
    render.SetColorShift(lumora::ColorShift());
    render.SetOrigin(0, 0);
    for (const Widget* widget : widgets)
        Widget::DrawObserved(const_cast<Widget*>(widget), &render);
    // Flushed before the buffer is read, so that drawing the renderer still holds back is in the
    // copy.
    render.Flush();
    render.SetOrigin(saved_origin.x, saved_origin.y);
    render.SetColorShift(saved_shift);
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = render.back_buffer[i] & 0xFFFF;
    return pixels;
}

}  // namespace

std::vector<Finding> FindSeeThrough(lumora::Render2D& render, const std::vector<const Widget*>& widgets,
                                    const std::vector<CheckedWindow>& windows,
                                    const std::vector<OpenArea>& open) {
    std::vector<Finding> findings;
    if (!render.back_buffer)
        return findings;
    const int w = render.width, h = render.height;
    // One drawing would not do: a pixel painted opaquely in 0xF81F looks bare in the first, but it
    // is still 0xF81F in the second, where a bare one is 0x07E0. All the widgets are drawn
    // together, so a pixel that any of them covers is not a hole.
    const std::vector<uint32_t> first = DrawnOver(render, widgets, kMarkerColours[0]);
    const std::vector<uint32_t> second = DrawnOver(render, widgets, kMarkerColours[1]);
    for (const CheckedWindow& window : windows) {
        std::vector<uint8_t> shows(static_cast<size_t>(w * h), 0);
        int total = 0;
        // The part of a window outside the screen has no pixels to look at and is left out.
        for (int y = std::max<int>(window.rect.y0, 0); y < std::min<int>(window.rect.y1, h); ++y) {
            for (int x = std::max<int>(window.rect.x0, 0); x < std::min<int>(window.rect.x1, w); ++x) {
                const size_t i = static_cast<size_t>(y * w + x);
                if (first[i] != kMarkerColours[0] || second[i] != kMarkerColours[1])
                    continue;
                if (std::any_of(open.begin(), open.end(),
                                [&](const OpenArea& a) { return a.rect.Contains(x, y); }))
                    continue;
                shows[i] = 1;
                ++total;
            }
        }
        if (total == 0)
            continue;
        const std::vector<Area> areas = Areas(std::move(shows), w, h);
        std::string where;
        for (size_t i = 0; i < areas.size() && i < kAreasTold; ++i) {
            if (i > 0)
                where += ", ";
            where += RectText(areas[i].box) + " (" + std::to_string(areas[i].pixels) + ")";
        }
        if (areas.size() > kAreasTold)
            where += " and " + std::to_string(areas.size() - kAreasTold) + " more areas";
        // The total takes in the pixels of the areas that are only counted, so it can exceed the
        // sum of the numbers listed.
        findings.push_back({window.name, "the window " + RectText(window.rect) + " is see-through at " +
                                             std::to_string(total) +
                                             " pixels, where what lies under it shows: " + where});
    }
    return findings;
}

}  // namespace gallery
