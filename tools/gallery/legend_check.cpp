// The map legend's colour swatches against the colours of the map, and its symbols against its captions.
#include "tools/gallery/legend_check.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/color.h"
#include "engine/core/text.h"
#include "engine/render/font.h"
#include "engine/render/render2d.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuMapLegend.h"
#include "sources/GlobalData.h"
#include "sources/SchemeMap.h"
#include "tools/gallery/draw_record.h"
#include "tools/gallery/gallery_game.h"

namespace gallery {
namespace {

// A swatch's inside: 7 x 5 pixels from (10, row + 6) of the legend's picture, the row's top at `row`.
constexpr int kSwatchX = 10;
// Added to a row's top in the legend's picture: the row at 48 has its swatch checked from picture
// row 54 on.
constexpr int kSwatchTop = 6;
constexpr int kSwatchWidth = 7;
constexpr int kSwatchHeight = 5;
// The columns before a caption that its row's symbol stands in.
constexpr int kSymbolColumns = 12;

// Masks off the top byte, so at most six digits are printed and the eight-character buffer holds
// them with the terminator: 0x00FF8000 gives "FF8000".
std::string Hex(uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", pixel & 0xFFFFFF);
    return text;
}

// The first and last rows of the rectangle (cut to the screen) holding a pixel other than the background;
// -1 for both when none does.
struct InkRows {
    int top = -1;
    int bottom = -1;
};

// The scan leaves a row at its first ink pixel, since one is enough to count the row. Blank rows
// between two inked ones do not split the result: ink in rows 4 and 9 alone gives 4 and 9.
InkRows InkRowsOf(const ScreenPixels& screen, const lumora::Rect& area, uint32_t background) {
    const lumora::Rect rect = screen.Cut(area);
    InkRows ink;
    for (int y = rect.y0; y < rect.y1; ++y) {
        for (int x = rect.x0; x < rect.x1; ++x) {
            if (screen.At(x, y) == background)
                continue;
            // The top is set once, at the first inked row; the bottom moves on with every later
            // one.
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            break;
        }
    }
    return ink;
}

// The colour most pixels of the rectangle (cut to the screen) show; 0 for none.
uint32_t CommonestColour(const ScreenPixels& screen, const lumora::Rect& area) {
    // Keeps the leader while counting, so one pass is enough. A colour must exceed the leading
    // count to take over, so on a tie the colour that reached the count first stays: A, B, B, A
    // gives B.
    const lumora::Rect rect = screen.Cut(area);
    std::map<uint32_t, int> counts;
    uint32_t commonest = 0;
    int most = 0;
    for (int y = rect.y0; y < rect.y1; ++y) {
        for (int x = rect.x0; x < rect.x1; ++x) {
            const int count = ++counts[screen.At(x, y)];
            if (count > most) {
                most = count;
                commonest = screen.At(x, y);
            }
        }
    }
    return commonest;
}

}  // namespace

// Compares exactly, without tolerance, so the expected colour must already have the screen's own
// rounding. Each swatch yields at most one finding, with the number of wrong pixels and the last
// wrong colour met. A swatch cut away entirely by the screen's edge has no pixels to compare and
// yields none.
std::vector<Finding> FindSwatchColours(const std::string& window, const ScreenPixels& screen,
                                       const std::vector<SwatchOnScreen>& swatches) {
    std::vector<Finding> findings;
    for (const SwatchOnScreen& swatch : swatches) {
        const lumora::Rect rect = screen.Cut(swatch.inside);
        int wrong = 0;
        uint32_t seen = swatch.colour;
        for (int y = rect.y0; y < rect.y1; ++y) {
            for (int x = rect.x0; x < rect.x1; ++x) {
                if (screen.At(x, y) != swatch.colour) {
                    seen = screen.At(x, y);
                    ++wrong;
                }
            }
        }
        if (wrong > 0)
            findings.push_back({window, "the legend's swatch for the " + swatch.meaning + " shows " +
                                            Hex(seen) + " in " + std::to_string(wrong) +
                                            " pixels where the map paints " + Hex(swatch.colour)});
    }
    return findings;
}

// Takes the expected colours from the map's own table rather than from constants, so a change of
// the map's colours moves the expectation along with it. The map menu is therefore needed as well
// as a visible legend; without either there is nothing to compare and the result is empty.
std::vector<Finding> CheckLegendSwatches(GalleryGame& game, const std::string& window,
                                         const std::vector<uint32_t>& pixels) {
    GameGui& gui = game.Gui();
    const MenuMapLegend* legend = gui.menu_map_legend;
    if (!legend || !legend->Visible() || !gui.menu_map)
        return {};
    const SchemeMap& map = gui.menu_map->scheme_map;
    // The ground is brought to 4444 first because the quest tint is combined with it as 4444 bits,
    // before the dimming.
    const lumora::u16 ground = SchemeMap::To4444(map.map_colors[0]);
    const struct {
        const char* meaning;
        int row;             // the top of the swatch's row in the legend's picture
        lumora::u16 colour;  // 4444, as the map writes its pixels
    } rows[] = {
        {"quest location", 48, SchemeMap::DimColor(ground | SchemeMap::kQuestTint)},
        {"current location", 108, ground},
        {"unexplored land", 123,
         SchemeMap::DimColor(SchemeMap::To4444(map.map_colors[SchemeMap::kBlockedColor]))},
    };
    // The rows are given in the picture's coordinates, so the window frame's screen position is
    // added. With the frame at y = 20, the row at 108 has its swatch's inside start at 20 + 108 +
    // 6 = 134.
    const int x = legend->window_frame.screen_x + kSwatchX;
    std::vector<SwatchOnScreen> swatches;
    for (const auto& row : rows) {
        const int y = legend->window_frame.screen_y + row.row + kSwatchTop;
        // The colour goes from 4444 to 565 and then to the screenshot's form, so that it loses the
        // same precision as a drawn pixel and can be compared for equality.
        swatches.push_back({row.meaning, HeldRect(x, y, x + kSwatchWidth, y + kSwatchHeight),
                            GalleryGame::ScreenPixel(lumora::Color444To565(row.colour))});
    }
    return FindSwatchColours(window, ScreenPixels{&pixels, game.Data().render->width}, swatches);
}

// Works on finished rectangles and pixels alone, so it needs no running game. The letter is
// measured first because it is the reference: without its ink there is no level to hold the symbol
// to.
std::vector<Finding> FindUnlevelSymbols(const std::string& window, const ScreenPixels& screen,
                                        uint32_t background, const std::vector<LegendRowOnScreen>& rows) {
    std::vector<Finding> findings;
    for (const LegendRowOnScreen& row : rows) {
        const InkRows letter = InkRowsOf(screen, row.letter, background);
        if (letter.top < 0)
            continue;
        const InkRows symbol = InkRowsOf(screen, row.symbol, background);
        if (symbol.top < 0) {
            findings.push_back({window, "the legend shows no symbol beside \"" + row.caption + "\" in " +
                                            RectText(row.symbol)});
            continue;
        }
        // Twice the distance of the symbol's middle below the letter's: whole half pixels.
        const int off = symbol.top + symbol.bottom - letter.top - letter.bottom;
        if (std::abs(off) <= 2)
            continue;
        findings.push_back({window, "the symbol beside \"" + row.caption + "\" stands " +
                                        HalfPixels(std::abs(off)) + " pixels " +
                                        (off < 0 ? "above" : "below") +
                                        " its caption's first letter (at most 1): its ink takes rows " +
                                        std::to_string(symbol.top) + " to " + std::to_string(symbol.bottom) +
                                        ", the letter's " + std::to_string(letter.top) + " to " +
                                        std::to_string(letter.bottom)});
    }
    return findings;
}

// Turns the legend's labels into rows of screen rectangles and leaves the measuring to
// FindUnlevelSymbols. Labels without a font or a text are left out, which also makes reading the
// first character below valid.
std::vector<Finding> CheckLegendLevels(GalleryGame& game, const std::string& window,
                                       const std::vector<uint32_t>& pixels) {
    const MenuMapLegend* legend = game.Gui().menu_map_legend;
    if (!legend || !legend->Visible())
        return {};
    const LabelBox* labels[] = {&legend->lb_legend_1, &legend->lb_legend_2, &legend->lb_legend_3,
                                &legend->lb_legend_4, &legend->lb_legend_5, &legend->lb_legend_6,
                                &legend->lb_legend_7, &legend->lb_legend_8, &legend->lb_legend_9,
                                &legend->lb_legend_10};
    std::vector<LegendRowOnScreen> rows;
    for (const LabelBox* label : labels) {
        const lumora::Font* font = label->font;
        if (!font || label->text.empty())
            continue;
        // The caption's first glyph's ink starts at the pen; the text stands on the row above its position.
        const int x = label->screen_x + label->margin_left;
        // Serves as the excluded lower edge of the letter's area. With the label at 40, a top
        // margin of 1 and a line height of 12 it is 53, so row 52 is the last one measured.
        const int position = label->screen_y + label->margin_top + font->line_height;
        // The symbol's area ends at the label's left edge and has the label's full height, so a
        // symbol reaching outside it is measured only in part.
        rows.push_back({lumora::WStrToUtf8(label->text).c_str(),
                        HeldRect(label->screen_x - kSymbolColumns, label->screen_y, label->screen_x,
                                 label->screen_y + label->height),
                        HeldRect(x, label->screen_y, x + font->GetCharWidth(label->text[0]), position)});
    }
    // The background is counted over the whole legend window, not in each row's small area, where
    // the ink itself could be the commonest colour.
    const ScreenPixels screen{&pixels, game.Data().render->width};
    return FindUnlevelSymbols(window, screen, CommonestColour(screen, WidgetRect(legend->window_frame)),
                              rows);
}

}  // namespace gallery
