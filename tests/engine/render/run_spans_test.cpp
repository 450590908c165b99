// Copied run rows written by every copier this machine runs, against a per-texel reference: spans that
// end inside and across the copiers' 8- and 16-texel steps, forward and reversed, over rows with holes,
// rows without visible texels and solid rows, walking the texture rows in steps that wrap and one after
// another, from rows of full colours and from compact RGB565 rows, of textures wide and narrow (rows that
// carry the mask of their visible texels).
#include "engine/render/run_spans.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lumora {
namespace {

constexpr int kTextureRows = 8;  // texture rows
constexpr int kPitch = 80;  // words a screen row
constexpr int kRows = 11;   // screen rows a case draws unless it says

constexpr u16 kKey = 0x0841;  // compact rows' transparent texels

// Rows of colours: row 0 solid, row 1 without a visible texel, the others runs of visible and transparent
// texels 1 to `longest` long. Full colours: transparent texels keep their colour bits, so only the alpha
// byte hides them. Compact rows: opaque RGB565 texels and kKey.
struct Texture {
    int width, shift;
    std::vector<u32> colors;
    std::vector<u16> colors16;
    std::vector<RowExtent> extents = std::vector<RowExtent>(kTextureRows);
    bool compact;

    Texture(std::mt19937& rng, bool compact_rows, int row_shift, int longest)
        : width(1 << row_shift),
          shift(row_shift),
          colors(width * kTextureRows),
          colors16(width * kTextureRows),
          compact(compact_rows) {
        for (int y = 0; y < kTextureRows; ++y) {
            for (int x = 0; x < width;) {
                const bool visible = y == 0 || (y != 1 && rng() % 2 == 0);
                for (int n = 1 + static_cast<int>(rng() % longest); n > 0 && x < width; --n, ++x) {
                    u16 texel = kKey;
                    while (visible && texel == kKey)
                        texel = static_cast<u16>(rng());
                    colors16[y * width + x] = texel;
                    const u32 alpha = visible ? 1 + rng() % 255 : 0;
                    colors[y * width + x] = compact ? WidenTexel(texel, kKey)
                                                    : alpha << 16 | (rng() & 0xFFFF) | (rng() & 0xFF000000);
                }
            }
            int first = 0, end = width;
            while (first < width && !Visible(colors[y * width + first]))
                ++first;
            while (end > first && !Visible(colors[y * width + end - 1]))
                --end;
            bool solid = true;
            u16 shown = 0;
            for (int x = first; x < end; ++x) {
                solid = solid && Visible(colors[y * width + x]);
                if (width <= static_cast<int>(kNarrowRowWidth) && Visible(colors[y * width + x]))
                    shown = static_cast<u16>(shown | 1u << x);
            }
            extents[y] = first == end
                             ? RowExtent{0, 0, 1}
                             : RowExtent{static_cast<u16>(first), static_cast<u16>(end), solid, shown};
        }
    }

    static bool Visible(u32 c) { return (c & 0x00FF0000) != 0; }
};

struct SpanCopyCase {
    int column, count;
    bool reversed;
    int first_row;  // texture row of the first screen row
    int row_step;   // texture rows from one screen row to the next (wrapping)
    int rows = kRows;
};

// What the copy writes: every visible texel of the span at its place, nothing else.
void ReferenceCopy(const Texture& texture, const SpanCopyCase& c, int rows, std::vector<u32>& screen) {
    for (int r = 0; r < rows; ++r) {
        const int texel_row = (c.first_row + r * c.row_step) & (kTextureRows - 1);
        for (int k = 0; k < c.count; ++k) {
            const u32 colour = texture.colors[texel_row * texture.width + c.column + k];
            if (Texture::Visible(colour))
                screen[8 + r * kPitch + (c.reversed ? c.count - 1 - k : k)] = colour;
        }
    }
}

TEST(RunCopierTest, EveryCopierWritesTheVisibleTexelsOfTheSpan) {
    const std::vector<SpanCopyCase> wide = {
        {0, 64, false, 0, 1},
        {0, 64, true, 0, 1},
        {3, 1, false, 0, 1},
        {3, 1, true, 5, 1},
        {5, 7, false, 2, 1},
        {5, 8, true, 2, 1},
        {9, 9, false, 0, 3},
        {1, 15, true, 7, -1},
        {16, 16, false, 0, 1},
        {17, 17, true, 3, 1},
        {0, 31, false, 6, -3},
        {30, 33, true, 0, 1},
        {40, 24, false, 0, 2},
        {2, 48, true, 1, 1},
        {47, 17, false, 4, 0},
        {63, 1, true, 0, 1},
        // The solid row only, at every length up to a few steps.
        {10, 2, false, 0, 0},
        {10, 3, false, 0, 0},
        {11, 5, true, 0, 0},
        {4, 6, false, 0, 0},
        {6, 12, false, 0, 0},
        {6, 13, true, 0, 0},
        {1, 20, false, 0, 0},
        {0, 37, false, 0, 0},
        // Texture rows one after another without wrapping, up to the last row, and one row past it.
        {0, 64, false, 0, 1, kTextureRows},
        {5, 7, false, 3, 1, kTextureRows - 3},
        {17, 20, false, 1, 1, 2},
        {9, 30, true, 2, 1, 4},
        {5, 7, false, 3, 1, kTextureRows - 2},
    };
    // Rows of 16 and 8 texels: whole and cut at either end, one after another and not.
    const std::vector<SpanCopyCase> narrow16 = {
        {0, 16, false, 0, 1, kTextureRows}, {3, 9, false, 2, 1, kTextureRows - 2},
        {15, 1, false, 1, 1, 5},       {0, 5, false, 4, 1, 4},
        {7, 9, false, 0, 1, 1},        {2, 13, true, 0, 1, kTextureRows},
        {1, 14, false, 6, 3},          {0, 16, false, 0, 0},
    };
    const std::vector<SpanCopyCase> narrow8 = {
        {0, 8, false, 0, 1, kTextureRows}, {2, 5, false, 1, 1, kTextureRows - 1},
        {7, 1, false, 0, 1, 3},       {1, 7, true, 3, 1, 5},
        {0, 8, false, 5, 1},
    };
    std::mt19937 rng(1234);
    struct Kind {
        Texture texture;
        const std::vector<SpanCopyCase>& cases;
    };
    const Kind kinds[] = {
        {Texture(rng, false, 6, 20), wide},    {Texture(rng, true, 6, 20), wide},
        {Texture(rng, false, 4, 4), narrow16}, {Texture(rng, true, 4, 4), narrow16},
        {Texture(rng, false, 3, 3), narrow8},  {Texture(rng, true, 3, 3), narrow8},
    };
    const RunCopier copiers[] = {RunCopier::kPortable, RunCopier::kAvx2, RunCopier::kAvx512};
    for (RunCopier copier : copiers) {
        if (!RunCopierAvailable(copier))
            continue;
        for (const Kind& kind : kinds) {
            const Texture& texture = kind.texture;
            for (const SpanCopyCase& c : kind.cases) {
                SCOPED_TRACE(testing::Message()
                             << (texture.compact ? "compact " : "") << "width " << texture.width << " copier "
                             << static_cast<int>(copier) << " column " << c.column << " count " << c.count
                             << (c.reversed ? " reversed" : "") << " first row " << c.first_row << " step "
                             << c.row_step << " rows " << c.rows);
                std::vector<u32> start(kPitch * (kRows + 1));
                for (u32& word : start)
                    word = rng();
                std::vector<u32> screen = start, expected = start;
                ReferenceCopy(texture, c, c.rows, expected);

                RunRows source;
                if (texture.compact) {
                    source.colors16 = texture.colors16.data();
                    source.key = kKey;
                } else {
                    source.colors = texture.colors.data();
                }
                source.rows = texture.extents.data();
                source.width = texture.width;
                source.row_shift = texture.shift;
                source.v_mask = static_cast<u32>((kTextureRows - 1) * texture.width) << 16;
                RunParams p;
                p.dest = screen.data() + 8;
                p.pitch = kPitch;
                p.rows = c.rows;
                p.count = c.count;
                p.source = &source;
                p.column = static_cast<u32>(c.column);
                p.v = static_cast<u32>(c.first_row) << 16;
                p.dv = static_cast<u32>(c.row_step) << 16;
                p.mode = RunMode::kCopy;
                p.reversed = c.reversed;
                DrawRunRowsWith(copier, p);
                for (size_t i = 0; i < screen.size(); ++i)
                    ASSERT_EQ(screen[i], expected[i]) << "word " << i % kPitch << "," << i / kPitch;
            }
        }
    }
}

}  // namespace
}  // namespace lumora
