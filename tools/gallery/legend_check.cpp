// The map legend's colour swatches against the colours of the map.
#include "tools/gallery/legend_check.h"

#include <cstdio>

#include "engine/core/color.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GlobalData.h"
#include "sources/SchemeMap.h"
#include "tools/gallery/gallery_game.h"

namespace gallery {
namespace {

// A swatch's inside: 7 x 5 pixels from (10, row + 6) of the legend's picture, the row's top at `row`.
constexpr int kSwatchX = 10;
constexpr int kSwatchTop = 6;
constexpr int kSwatchWidth = 7;
constexpr int kSwatchHeight = 5;

struct Swatch {
    const char* meaning;
    int row;
    lumora::u16 color;  // 4444, as the map writes its pixels
};

std::string Hex(uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", pixel & 0xFFFFFF);
    return text;
}

}  // namespace

std::vector<Finding> CheckLegendSwatches(GalleryGame& game, const std::string& window,
                                         const std::vector<uint32_t>& pixels) {
    std::vector<Finding> findings;
    GameGui& gui = game.Gui();
    const MenuMapLegend* legend = gui.menu_map_legend;
    if (!legend || !legend->Visible() || !gui.menu_map)
        return findings;
    const lumora::Render2D& render = *game.Data().render;
    const SchemeMap& map = gui.menu_map->scheme_map;
    const lumora::u16 ground = SchemeMap::To4444(map.map_colors[0]);
    const Swatch swatches[] = {
        {"quest location", 48, SchemeMap::DimColor(ground | SchemeMap::kQuestTint)},
        {"current location", 108, ground},
        {"unexplored land", 123,
         SchemeMap::DimColor(SchemeMap::To4444(map.map_colors[SchemeMap::kBlockedColor]))},
    };
    const int x0 = legend->window_frame.screen_x, y0 = legend->window_frame.screen_y;
    for (const Swatch& swatch : swatches) {
        const uint32_t expected = GalleryGame::ScreenPixel(lumora::Color444To565(swatch.color));
        int wrong = 0;
        uint32_t seen = expected;
        for (int dy = 0; dy < kSwatchHeight; ++dy) {
            for (int dx = 0; dx < kSwatchWidth; ++dx) {
                const int x = x0 + kSwatchX + dx, y = y0 + swatch.row + kSwatchTop + dy;
                if (x < 0 || y < 0 || x >= render.width || y >= render.height)
                    continue;
                const uint32_t pixel = pixels[static_cast<size_t>(y * render.width + x)];
                if (pixel != expected) {
                    seen = pixel;
                    ++wrong;
                }
            }
        }
        if (wrong > 0)
            findings.push_back({window, std::string("the legend's swatch for the ") + swatch.meaning +
                                            " shows " + Hex(seen) + " in " + std::to_string(wrong) +
                                            " pixels where the map paints " + Hex(expected)});
    }
    return findings;
}

}  // namespace gallery
