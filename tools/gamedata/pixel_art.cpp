// Character drawings turned into canvases, outlines and placing.
#include "tools/gamedata/pixel_art.h"

#include <algorithm>

#include "tools/gamedata/colors.h"

namespace gamedata {

InkPalette::InkPalette() = default;

const InkPalette& InkPalette::Standard() {
    static const InkPalette palette = [] {
        struct Ink {
            char c;
            uint32_t color;
        };
        const Ink inks[] = {
            {'k', Rgb(22, 20, 30)},    {'w', Rgb(244, 244, 236)}, {'l', Rgb(192, 198, 210)},
            {'m', Rgb(132, 138, 154)}, {'d', Rgb(80, 86, 104)},   {'y', Rgb(250, 212, 84)},
            {'o', Rgb(196, 136, 40)},  {'r', Rgb(214, 62, 52)},   {'R', Rgb(128, 30, 34)},
            {'g', Rgb(96, 184, 80)},   {'G', Rgb(38, 108, 52)},   {'b', Rgb(84, 142, 232)},
            {'B', Rgb(40, 70, 150)},   {'c', Rgb(116, 212, 232)}, {'p', Rgb(166, 96, 206)},
            {'P', Rgb(96, 48, 136)},   {'n', Rgb(156, 104, 60)},  {'N', Rgb(94, 60, 36)},
            {'s', Rgb(238, 194, 154)}, {'S', Rgb(190, 140, 104)}, {'e', Rgb(236, 222, 174)},
            {'E', Rgb(196, 174, 120)}, {'t', Rgb(206, 216, 230)}, {'T', Rgb(136, 148, 170)},
            {'f', Rgb(240, 120, 40)},  {'F', Rgb(252, 226, 96)},  {'i', Rgb(200, 236, 252)},
            {'h', Rgb(240, 150, 180)},
        };
        InkPalette p;
        for (const Ink& ink : inks)
            p.colors_[static_cast<unsigned char>(ink.c)] = ink.color;
        return p;
    }();
    return palette;
}

InkPalette InkPalette::With(char ink, uint32_t color) const {
    InkPalette copy = *this;
    copy.colors_[static_cast<unsigned char>(ink) & 0x7F] = color;
    return copy;
}

uint32_t InkPalette::operator[](char ink) const {
    return colors_[static_cast<unsigned char>(ink) & 0x7F];
}

Canvas FromRows(const std::string_view* rows, size_t count, const InkPalette& palette) {
    size_t width = 0;
    for (size_t i = 0; i < count; ++i)
        width = std::max(width, rows[i].size());
    Canvas canvas(static_cast<int>(width), static_cast<int>(count));
    for (size_t y = 0; y < count; ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            canvas.Set(static_cast<int>(x), static_cast<int>(y), palette[rows[y][x]]);
    return canvas;
}

Canvas FromRows(std::initializer_list<std::string_view> rows, const InkPalette& palette) {
    return FromRows(rows.begin(), rows.size(), palette);
}

Canvas Outlined(const Canvas& ink, uint32_t color, bool diagonal) {
    Canvas result(ink.width() + 2, ink.height() + 2);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            if (AlphaOf(ink.At(x - 1, y - 1)) != 0)
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0))
                        continue;
                    touches = AlphaOf(ink.At(x - 1 + dx, y - 1 + dy)) != 0;
                }
            if (touches)
                result.Set(x, y, color);
        }
    result.Draw(ink, 1, 1);
    return result;
}

Canvas Centred(const Canvas& art, int w, int h) {
    Canvas canvas(w, h);
    canvas.Blit(art, (w - art.width()) / 2, (h - art.height()) / 2);
    return canvas;
}

Canvas Recoloured(const Canvas& art, uint32_t from, uint32_t to) {
    Canvas result = art;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (AlphaOf(art.At(x, y)) != 0 && art.At(x, y) == from)
                result.Set(x, y, to);
    return result;
}

}  // namespace gamedata
