// The blank a glyph keeps in a bold draw: its box's and its enclosed areas'.
#include "tools/gamedata/bold_glyph.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gamedata {
namespace {

bool Ink(const Canvas& canvas, int x, int y) {
    return (canvas.At(x, y) >> 24) != 0;
}

int BlankInInkBox(const Canvas& canvas) {
    const InkBox box = FindInk(canvas);
    int blank = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            blank += Ink(canvas, x, y) ? 0 : 1;
    return blank;
}

}  // namespace

BoldBlank MeasureBold(const Canvas& glyph, const Canvas& bold) {
    BoldBlank measure;
    measure.glyph_blank = BlankInInkBox(glyph);
    measure.bold_blank = BlankInInkBox(bold);
    // Areas of blank (four-connected) that do not reach the canvas's edge are enclosed by the ink.
    const int w = glyph.width(), h = glyph.height();
    std::vector<uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<size_t>(start)] || Ink(glyph, start % w, start / w))
            continue;
        bool enclosed = true, kept = false;
        std::vector<int> open = {start};
        seen[static_cast<size_t>(start)] = 1;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % w, y = at / w;
            enclosed = enclosed && x > 0 && y > 0 && x < w - 1 && y < h - 1;
            kept = kept || !Ink(bold, x, y);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                const int n = ny * w + nx;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<size_t>(n)] ||
                    Ink(glyph, nx, ny))
                    continue;
                seen[static_cast<size_t>(n)] = 1;
                open.push_back(n);
            }
        }
        if (enclosed && !kept)
            ++measure.filled_counters;
    }
    return measure;
}

Canvas BoldDraw(const Canvas& glyph) {
    Canvas bold(glyph.width() + 1, glyph.height());
    bold.Draw(glyph, 1, 0);
    bold.Draw(glyph, 0, 0);
    return bold;
}

}  // namespace gamedata
