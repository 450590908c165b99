// The blank a glyph keeps in a bold draw, on glyphs drawn by hand.
#include "tools/gamedata/bold_glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/gamedata/alphabet.h"

namespace gamedata {
namespace {

// Rows of '#' (ink) and '.', '|' between rows.
Canvas Glyph(const std::string& rows) {
    int w = 0, h = 1, x = 0;
    for (char c : rows) {
        if (c == '|') {
            ++h;
            x = 0;
        } else {
            w = std::max(w, ++x);
        }
    }
    Canvas canvas(w, h);
    x = 0;
    int y = 0;
    for (char c : rows) {
        if (c == '|') {
            ++y;
            x = 0;
            continue;
        }
        if (c == '#')
            canvas.Set(x, y, kInkColor);
        ++x;
    }
    return canvas;
}

struct BoldCase {
    const char* name;
    std::string glyph;
    int glyph_blank, bold_blank, filled_counters;
    bool readable;
};

class BoldGlyph : public testing::TestWithParam<BoldCase> {};

TEST_P(BoldGlyph, KeepsItsBlank) {
    const Canvas bold = BoldDraw(Glyph(GetParam().glyph));
    Canvas glyph(bold.width(), bold.height());
    glyph.Draw(Glyph(GetParam().glyph), 0, 0);
    const BoldBlank blank = MeasureBold(glyph, bold);
    EXPECT_EQ(blank.glyph_blank, GetParam().glyph_blank);
    EXPECT_EQ(blank.bold_blank, GetParam().bold_blank);
    EXPECT_EQ(blank.filled_counters, GetParam().filled_counters);
    EXPECT_EQ(blank.Readable(), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoldGlyph,
                         testing::Values(
                             // Strokes two columns apart keep a slit each: half their blank.
                             BoldCase{"two_column_gaps", "###.|#..#|#..#", 5, 3, 0, true},
                             // Strokes one column apart close: a box with a notch.
                             BoldCase{"one_column_gaps", "##.#.|#.#.#|#.#.#", 6, 1, 0, false},
                             // The box is the ink's: a blank row and column around it count for nothing.
                             BoldCase{"box_around_the_ink", ".....|.#.#.|.#.#.", 2, 0, 0, false},
                             // A bowl one column wide fills though most of the box stays blank.
                             BoldCase{"filled_bowl", "..#..|..#..|.###.|#.#.#|.###.|..#..|..#..", 22, 20, 2,
                                      false},
                             // A bowl two columns wide keeps a column.
                             BoldCase{"kept_bowl", ".##.|#..#|#..#|.##.", 8, 6, 0, true},
                             // A letter that is a box keeps nothing and loses nothing.
                             BoldCase{"box_letter", "###", 0, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gamedata
