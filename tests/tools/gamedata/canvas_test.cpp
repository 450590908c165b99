// Canvas drawing primitives used for procedural pictures.
#include "tools/gamedata/canvas.h"

#include <gtest/gtest.h>

namespace gamedata {
namespace {

constexpr uint32_t kInk = 0xFF102030;

// Rows of '#' (kInk) and '.' (transparent) for comparing small canvases.
std::vector<std::string> Rows(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x)
            row += canvas.At(x, y) == kInk ? '#' : canvas.At(x, y) == 0 ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

TEST(Canvas, DrawingIsClippedToTheCanvas) {
    Canvas canvas(4, 3);
    canvas.FillRect(-2, 1, 4, 10, kInk);
    canvas.Set(4, 0, kInk);
    canvas.Set(-1, -1, kInk);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"....", "##..", "##.."}));
    EXPECT_EQ(canvas.At(-1, 0), 0u);
    EXPECT_EQ(canvas.At(0, 3), 0u);
}

TEST(Canvas, OutlineLineAndCircle) {
    Canvas rect(5, 4);
    rect.DrawRect(0, 0, 5, 4, kInk);
    EXPECT_EQ(Rows(rect), (std::vector<std::string>{"#####", "#...#", "#...#", "#####"}));

    Canvas line(5, 3);
    line.DrawLine(4, 2, 0, 0, kInk);
    EXPECT_EQ(Rows(line), (std::vector<std::string>{"##...", "..##.", "....#"}));

    Canvas disc(5, 5);
    disc.FillCircle(2, 2, 2, kInk);
    EXPECT_EQ(Rows(disc), (std::vector<std::string>{".###.", "#####", "#####", "#####", ".###."}));
}

TEST(Canvas, GradientRunsFromTopToBottomInEveryChannel) {
    Canvas canvas(1, 3);
    canvas.VerticalGradient(0, 0, 1, 3, 0x00000000, 0xFF804020);
    EXPECT_EQ(canvas.At(0, 0), 0x00000000u);
    EXPECT_EQ(canvas.At(0, 1), 0x7F402010u);
    EXPECT_EQ(canvas.At(0, 2), 0xFF804020u);
}

TEST(Canvas, DrawSkipsTransparentPixelsWhereBlitCopiesThem) {
    Canvas source(2, 1);
    source.Set(0, 0, kInk);
    Canvas drawn(2, 1, 0xFFFFFFFF), blitted(2, 1, 0xFFFFFFFF);
    drawn.Draw(source, 0, 0);
    blitted.Blit(source, 0, 0);
    EXPECT_EQ(drawn.At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(blitted.At(1, 0), 0u);
    EXPECT_EQ(drawn.At(0, 0), kInk);
}

TEST(Canvas, CropBeyondTheEdgeIsTransparent) {
    Canvas canvas(2, 2, kInk);
    Canvas crop = canvas.Crop(1, 1, 2, 2);
    EXPECT_EQ(Rows(crop), (std::vector<std::string>{"#.", ".."}));
}

TEST(Canvas, RowsFollowTheListRepeatsIncluded) {
    Canvas canvas(2, 3);
    canvas.Set(0, 0, kInk);
    canvas.Set(1, 2, kInk);
    EXPECT_EQ(Rows(canvas.Rows({2, 0, 0, 1})), (std::vector<std::string>{".#", "#.", "#.", ".."}));
    EXPECT_TRUE(canvas.Rows({}).empty());
}

TEST(Canvas, InkBoxBoundsTheNonTransparentPixels) {
    Canvas canvas(5, 4);
    EXPECT_TRUE(FindInk(canvas).empty());
    canvas.Set(1, 2, 0x01000000);  // faint, but ink
    canvas.Set(3, 1, kInk);
    canvas.Set(2, 3, 0x00FFFFFF);  // transparent, whatever its colour
    const InkBox box = FindInk(canvas);
    EXPECT_FALSE(box.empty());
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{1, 1, 3, 2}));
}

}  // namespace
}  // namespace gamedata
