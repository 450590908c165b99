// Render2D: start-up, list capacity, picture-piece submission and culling, lines against a per-pixel
// reference, depth sorting, viewport and origin, clearing and the image registry.
#include "engine/render/render2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/line_clip.h"
#include "engine/render/picture.h"
#include "engine/system/system.h"
#include "host/testing.h"

namespace lumora {
namespace {

// This is 1,413,120 bytes. The 320x240 back buffer of 4-byte words takes 307,200, which leaves
// about 221 bytes for each of the 5000 draw records together with its list pointer and sort
// scratch. If DrawItem grows past that, Init no longer fits and most tests here fail at their
// first assertion.
constexpr i32 kGamePool = 0x159000;

// Gives each test a running System with a known pool and log, and a Render2D that has not been
// initialised. Tests call Init themselves, because some pass other colour depths, one expects it
// to fail and others work on a renderer without buffers.
class Render2DTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the system starts, since the start-up test looks for this exact number in the
        // logged "Free memory" lines.
        host::test::SetAvailablePhysicalMemory(123456);
        system_.Init("Duskmere", kGamePool);
        // The tests that read the log need a level above zero; at level 0 the image deletions, for
        // one, are not logged.
        system_.log_level = 4;
    }
    void TearDown() override {
        if (System::Current())
            system_.Shutdown();
        // Comes after Shutdown, which still writes a free-memory line to the log and so may ask
        // the host for the faked value.
        host::test::ResetAll();
    }

    // Reads the whole file again on each call, so lines written since the last call are seen, and
    // a missing file gives an empty list. The folder path must already end in a separator. Binary
    // mode keeps a carriage return if there is one, and the exact comparisons in the tests would
    // then fail.
    std::vector<std::string> LogLines() const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Matches a whole line, not a part of one. A line that ends in a varying number has to be
    // searched by its prefix instead.
    bool Logged(const std::string& line) const {
        auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // A drawable piece with an upright w x h frame placed at (x, y).
    Picture Piece(i16 x, i16 y, i16 w, i16 h) {
        // Depth, alpha, flags and scale keep Picture's defaults. Corners run clockwise from the
        // top left, the order an upright item needs. The sums are worked out in int, and braces
        // refuse to narrow them to i16, hence the casts. Bounds and corners are separate data:
        // several tests overwrite one and leave the other.
        Picture piece;
        piece.frame = &frame_;
        piece.corners[0] = {x, y};
        piece.corners[1] = {static_cast<i16>(x + w), y};
        piece.corners[2] = {static_cast<i16>(x + w), static_cast<i16>(y + h)};
        piece.corners[3] = {x, static_cast<i16>(y + h)};
        piece.bounds = {x, y, static_cast<i16>(x + w), static_cast<i16>(y + h)};
        return piece;
    }

    // Cuts the 32-bit word to its low half, where the colour lies; the high half holds other data
    // that drawing must leave alone. The coordinates are not checked, so they must lie on the
    // screen.
    u16 Pixel(int x, int y) const { return static_cast<u16>(render_.back_buffer[y * render_.width + x]); }

    // Members are destroyed in reverse order, so the renderer goes before the system whose pool
    // holds its buffers, and the folder with the log goes last.
    host::test::TempProgramFolder folder_;
    System system_;
    Render2D render_;
    ImageFrame frame_;
};

TEST_F(Render2DTest, InitLogsItsLinesAndGivesThePoolBackAtOnce) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    // The count is back at 0 although the buffers still lie inside the pool's memory, as the
    // in_pool checks below show. The amount taken can therefore be read only from the log line.
    EXPECT_EQ(system_.pool_used, 0);
    EXPECT_TRUE(Logged("Free memory before Render2D init : 123456"));
    EXPECT_TRUE(Logged("Init Render2D : width=320 height=240 bpp=16"));
    EXPECT_TRUE(Logged("Free memory after Render2D init : 123456"));
    std::string used;
    // Takes the text after the last space as the number. If several lines match, the last one
    // wins.
    for (const std::string& line : LogLines())
        if (line.rfind("Render2D system memory pool size used : ", 0) == 0)
            used = line.substr(line.rfind(' ') + 1);
    ASSERT_FALSE(used.empty());
    // The casts to long keep the comparison signed, as stol returns a long and sizeof an unsigned
    // type. The bound is strict because the list pointers and the sort scratch come on top of
    // these two buffers.
    EXPECT_GT(std::stol(used), 320 * 240 * 4 + 5000 * long(sizeof(DrawItem)));
    EXPECT_LT(std::stol(used), kGamePool);

    EXPECT_EQ(render_.item_capacity, 5000);
    EXPECT_EQ(render_.GetWidth(), 320);
    EXPECT_EQ(render_.GetHeight(), 240);
    EXPECT_FALSE(render_.IsDirectColor());
    EXPECT_EQ(render_.GetAlpha(), 255u);
    EXPECT_EQ(render_.GetColorMask(), 0xFFFFu);
    EXPECT_EQ(render_.vp_x1, 320);
    EXPECT_EQ(render_.vp_y1, 240);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(render_.items) % alignof(DrawItem), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(render_.item_ptrs) % alignof(DrawItem*), 0u);
    // The sort's scratch lies in the pool with the other buffers, aligned.
    const auto in_pool = [&](const void* at, size_t bytes) {
        // The end is compared with <= because p + bytes points one past the last byte, which may
        // coincide with the end of the pool.
        const u8* p = static_cast<const u8*>(at);
        return p >= system_.pool && p + bytes <= system_.pool + system_.pool_size;
    };
    EXPECT_TRUE(in_pool(render_.sort_words, 5000 * sizeof(u64)));
    EXPECT_TRUE(in_pool(render_.sort_before, 5000 * sizeof(DrawItem*)));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(render_.sort_words) % alignof(u64), 0u);
    // Each record costs four things: the DrawItem, its pointer in the list, one 64-bit sort word
    // and one scratch pointer. With 8-byte pointers that is sizeof(DrawItem) + 24 bytes, 5000
    // times over.
    EXPECT_GE(std::stol(used), 320 * 240 * 4 + 5000 * long(sizeof(DrawItem) + sizeof(DrawItem*) +
                                                           sizeof(u64) + sizeof(DrawItem*)));
}

TEST_F(Render2DTest, InitFailsWhenThePoolCannotHoldTheBuffersAndDrawingThenDoesNothing) {
    // The pool size is given to System::Init, so the fixture's system has to be restarted to get a
    // smaller one. The 65,536 bytes here are less than the 307,200 the back buffer alone needs.
    system_.Shutdown();
    system_.Init("Duskmere", 0x10000);
    EXPECT_FALSE(render_.Init(5, 6, 5));
    EXPECT_EQ(system_.pool_used, 0);
    EXPECT_EQ(render_.back_buffer, nullptr);
    // With a null back buffer, each of these calls must return without touching memory or taking a
    // record.
    render_.DrawLine(0, 0, 10, 10, 0xFFF, 0);
    Picture piece = Piece(0, 0, 8, 8);
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 0);
    render_.Clear();
    render_.Flush();
}

TEST_F(Render2DTest, EnableDirectColorRebuildsTheColourTable) {
    ASSERT_TRUE(render_.Init(5, 5, 5));
    render_.EnableDirectColor();
    EXPECT_TRUE(render_.IsDirectColor());
    EXPECT_EQ(system_.color_table[0xFFFF], 0x7FFFu);  // RGB565 white on a 555 display
    // RGB565 green is 63 in bits 5 to 10. A 555 display has five bits for it, so 63 becomes 31,
    // and 31 << 5 is 0x03E0.
    EXPECT_EQ(system_.color_table[0x07E0], 0x03E0u);
}

// Capacity: a piece needs a spare record, a line may take the last one.
TEST_F(Render2DTest, ListCapacityLeavesTheLastRecordToLines) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    Picture piece = Piece(10, 10, 4, 4);
    // Leaves two of the 5000 records free. The line must lie inside the viewport, since one that
    // is clipped away takes no record.
    for (int i = 0; i < 4998; ++i)
        render_.DrawLine(0, 0, 1, 0, 0xFFF, i);
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 4999);
    // One record is free now, which is not enough for a piece, so the count stays at 4999. The
    // line after it takes that record, and from 5000 on both kinds are dropped without an error.
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 4999);
    render_.DrawLine(0, 0, 1, 0, 0xFFF, 0);
    EXPECT_EQ(render_.slots_used, 5000);
    render_.DrawLine(0, 0, 1, 0, 0xFFF, 0);
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 5000);
    EXPECT_EQ(render_.item_count, 5000);

    // Flush empties the list by resetting both counts, so the next frame can submit pieces again.
    render_.Flush();
    EXPECT_EQ(render_.slots_used, 0);
    EXPECT_EQ(render_.item_count, 0);
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 1);
}

// Pieces that take no record.
struct SkipCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Called after Init with a piece that lies in full view, and changes the one thing that should
    // keep it off the list. It is a plain function pointer, so the lambdas below cannot capture
    // anything.
    void (*prepare)(Render2D& render, Picture& piece);
};

class PieceSkipTest : public Render2DTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(PieceSkipTest, TakesNoRecord) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    Picture piece = Piece(100, 100, 16, 16);
    GetParam().prepare(render_, piece);
    render_.AddPictureItem(&piece, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 0);
    EXPECT_EQ(render_.item_count, 0);
}

// The origin is subtracted from piece positions: with the origin at y = -200 the piece's top at
// 100 lands on 300, below the 240-line screen. In the smaller viewport case the piece starts at
// 100, the first column and row past its edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceSkipTest,
    testing::Values(
        SkipCase{"no_frame", [](Render2D&, Picture& p) { p.frame = nullptr; }},
        SkipCase{"not_drawable", [](Render2D&, Picture& p) { p.flags = 0x40000000; }},
        SkipCase{"left_of_viewport",
                 [](Render2D&, Picture& p) {
                     // Only the bounds move here, while the corners stay in view, so the skip
                     // shows that culling goes by the bounds.
                     p.bounds = {-20, 10, -4, 20};
                 }},
        SkipCase{"touching_right_edge",
                 [](Render2D&, Picture& p) {
                     // The left edge equals the viewport's exclusive right edge. Touching does not
                     // count as overlapping.
                     p.bounds = {320, 10, 330, 20};
                 }},
        SkipCase{"below_after_origin_moves_up", [](Render2D& r, Picture&) { r.SetOrigin(0, -200); }},
        SkipCase{"outside_smaller_viewport", [](Render2D& r, Picture&) { r.SetViewport(0, 0, 100, 100); }},
        SkipCase{"global_alpha_zero", [](Render2D& r, Picture&) { r.SetAlpha(0); }},
        SkipCase{"piece_alpha_zero", [](Render2D&, Picture& p) { p.alpha = 0; }},
        SkipCase{"product_below_256",
                 [](Render2D& r, Picture& p) {
                     // The item's alpha is ((global + 1) * piece) >> 8. Here it is 127 * 2 = 254,
                     // which shifts down to 0, so the piece would be invisible. With a global
                     // alpha of 127 the product would be 256 and the alpha 1.
                     r.SetAlpha(126);
                     p.alpha = 2;
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(Render2DTest, NullPieceIsSkipped) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    render_.AddPictureItem(nullptr, 0, nullptr);
    EXPECT_EQ(render_.slots_used, 0);
}

// A record is a snapshot: the renderer's origin, alpha, mask and tint are combined with the
// piece's own values at submission. The expected numbers below follow from the settings made here.
TEST_F(Render2DTest, PieceItemCopiesTheStateOfItsSubmission) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    render_.SetOrigin(-20, 30);
    render_.SetAlpha(127);
    render_.SetColorMask(0x8F8);
    ColorShift shift;
    shift.Set(255, -255, 16);
    render_.SetColorShift(shift);
    Picture piece = Piece(10, 40, 20, 10);
    piece.depth = 7;
    piece.alpha = 200;
    piece.darkness = 3;
    piece.color_mask = 0xF0FF;
    // A negative scale sets the mirror flag on the item. The corners keep their order, so the
    // piece still counts as upright.
    piece.scale_x = -kFixedOne;
    render_.AddPictureItem(&piece, 1000, nullptr);
    render_.SetAlpha(255);  // later state changes do not reach the item
    ASSERT_EQ(render_.item_count, 1);

    const DrawItem& item = *render_.item_ptrs[0];
    // The key is the priority passed in plus the piece's own depth: 1000 + 7.
    EXPECT_EQ(item.key, 1007);
    EXPECT_EQ(item.kind, kItemUprightPiece);
    // A global alpha of 127 counts as 128, so this is 25,600 >> 8 = 100.
    EXPECT_EQ(item.item_alpha, (128 * 200) >> 8);
    EXPECT_EQ(item.item_darkness, 3);
    // The low three digits are the AND of both masks, 0x8F8 & 0x0FF = 0x0F8. The top digit ends up
    // as F although the renderer's mask has none there.
    EXPECT_EQ(item.item_mask, 0xF0F8);
    EXPECT_EQ(item.item_tint_word, 0x5FF1);
    EXPECT_EQ(item.item_tint_steps[0], 31);
    EXPECT_EQ(item.item_tint_steps[1], -63);
    EXPECT_EQ(item.item_tint_steps[2], 1);
    EXPECT_EQ(item.item_flags, kItemMirrorX | kItemInsideViewport);
    EXPECT_EQ(item.item_frame, &frame_);
    EXPECT_EQ(item.item_palette, nullptr);  // plain mode
    // Each corner is its world position minus the origin (-20, 30): the top left goes from (10,
    // 40) to (30, 10), the bottom right from (30, 50) to (50, 20).
    const i16 expected[8] = {30, 10, 50, 10, 50, 20, 30, 20};
    EXPECT_TRUE(std::equal(expected, expected + 8, item.item_corners));
}

// Corners past the i16 range after the origin (and the scale) stop at its ends.
TEST_F(Render2DTest, PieceCornersSaturateToTheScreenCoordinateRange) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    struct Case {
        i16 origin_x, origin_y;
        Fixed scale;
        Point corners[4];
        i16 expected[8];
    };
    // The origin is subtracted before the scale is applied. In the last case y = -10000 gives
    // (-10000 - 100) * 2 = -20200; scaling first would give -20100. In the first case x = 32767 +
    // 20000 = 52767 stops at 32767 instead of wrapping to a negative number.
    const Case cases[] = {
        {-20000,
         20000,
         kFixedOne,
         {{-19990, -32768}, {32767, -32768}, {32767, 0}, {-19990, 0}},
         {10, -32768, 32767, -32768, 32767, -20000, 10, -20000}},
        {20000,
         -20000,
         kFixedOne,
         {{-32768, 0}, {0, 0}, {0, 32767}, {-32768, 32767}},
         {-32768, 20000, -20000, 20000, -20000, 32767, -32768, 32767}},
        {-100,
         100,
         2 * kFixedOne,
         {{20000, -20000}, {30000, -20000}, {30000, -10000}, {20000, -10000}},
         {32767, -32768, 32767, -32768, 32767, -20200, 32767, -20200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin_x << "," << c.origin_y);
        render_.scale_x = render_.scale_y = c.scale;
        render_.SetOrigin(c.origin_x, c.origin_y);
        Picture piece = Piece(0, 0, 1, 1);
        std::copy(c.corners, c.corners + 4, piece.corners);
        // Bounds over the whole i16 range keep the piece from being culled, so the corners alone
        // are under test.
        piece.bounds = {-32768, -32768, 32767, 32767};
        render_.AddPictureItem(&piece, 0, nullptr);
        ASSERT_EQ(render_.item_count, 1);
        EXPECT_TRUE(std::equal(c.expected, c.expected + 8, render_.item_ptrs[0]->item_corners));
        // Empties the list by hand, as Flush would, but without drawing the piece.
        render_.item_count = render_.slots_used = 0;
    }
}

// Corners in every order and place, at scale 1 and at a scale just above it (where they are worked out one
// by one and, being positive and small, come out the same): an
// upright item only for an upright rectangle listed from its top-left corner clockwise, and inside the
// viewport only with all four corners in it.
TEST_F(Render2DTest, PieceCornersGiveTheKindAndWhetherTheyLieInside) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    render_.SetViewport(8, 6, 292, 194);  // x 8..299, y 6..199
    struct Case {
        const char* what;
        Point corners[4];
        DrawItemKind kind;
        bool inside;
    };
    // The last pixels inside are 299 and 199, because 8 + 292 = 300 and 6 + 194 = 200 are
    // exclusive. Four equal corners still make an upright item, so the edge order must allow
    // equality. The entry at index 7 is used again after the loop; keep its place when adding
    // cases.
    const Case cases[] = {
        {"upright", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, kItemUprightPiece, true},
        {"on the viewport's last pixels", {{8, 6}, {299, 6}, {299, 199}, {8, 199}}, kItemUprightPiece, true},
        {"past the left edge", {{7, 10}, {30, 10}, {30, 20}, {7, 20}}, kItemUprightPiece, false},
        {"past the top edge", {{10, 5}, {30, 5}, {30, 20}, {10, 20}}, kItemUprightPiece, false},
        {"past the right edge", {{290, 10}, {300, 10}, {300, 20}, {290, 20}}, kItemUprightPiece, false},
        {"past the bottom edge", {{10, 190}, {30, 190}, {30, 200}, {10, 200}}, kItemUprightPiece, false},
        {"one pixel", {{10, 10}, {10, 10}, {10, 10}, {10, 10}}, kItemUprightPiece, true},
        {"turned a quarter", {{100, 50}, {100, 70}, {90, 70}, {90, 50}}, kItemPiece, true},
        {"upside down", {{10, 20}, {30, 20}, {30, 10}, {10, 10}}, kItemPiece, true},
        {"right to left", {{30, 10}, {10, 10}, {10, 20}, {30, 20}}, kItemPiece, true},
        {"left side slanted", {{10, 10}, {30, 10}, {30, 20}, {11, 20}}, kItemPiece, true},
        {"right side slanted", {{10, 10}, {30, 10}, {31, 20}, {10, 20}}, kItemPiece, true},
        {"top slanted", {{10, 10}, {30, 11}, {30, 20}, {10, 20}}, kItemPiece, true},
        {"bottom slanted", {{10, 10}, {30, 10}, {30, 20}, {10, 21}}, kItemPiece, true},
        {"turned, one corner past the left edge", {{20, 10}, {30, 20}, {20, 30}, {7, 20}}, kItemPiece, false},
        {"turned, one corner past the top edge", {{20, 5}, {30, 20}, {20, 30}, {10, 20}}, kItemPiece, false},
        {"turned, one corner past the bottom edge",
         {{20, 10}, {30, 20}, {20, 200}, {10, 20}},
         kItemPiece,
         false},
        {"turned, one corner past the right edge",
         {{20, 10}, {300, 20}, {20, 30}, {10, 20}},
         kItemPiece,
         false},
    };
    for (const Fixed scale : {kFixedOne, kFixedOne + 1}) {
        render_.scale_x = render_.scale_y = scale;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale);
            Picture piece = Piece(0, 0, 1, 1);
            std::copy(c.corners, c.corners + 4, piece.corners);
            piece.bounds = {-32768, -32768, 32767, 32767};
            render_.AddPictureItem(&piece, 0, nullptr);
            ASSERT_EQ(render_.item_count, 1);
            EXPECT_EQ(render_.item_ptrs[0]->kind, c.kind);
            EXPECT_EQ((render_.item_ptrs[0]->item_flags & kItemInsideViewport) != 0, c.inside);
            render_.item_count = render_.slots_used = 0;
        }
    }
    // The quarter turn again at scale 1, now with tight bounds. The picture's top edge runs from
    // (100, 50) down to (100, 70), which is a clockwise quarter turn, and the layout must be
    // recognised from the corners alone.
    Picture turned = Piece(0, 0, 1, 1);
    render_.scale_x = render_.scale_y = kFixedOne;
    std::copy(cases[7].corners, cases[7].corners + 4, turned.corners);
    turned.bounds = {90, 50, 100, 70};
    render_.AddPictureItem(&turned, 0, nullptr);
    ASSERT_EQ(render_.item_count, 1);
    EXPECT_EQ(PieceLayoutOf(*render_.item_ptrs[0]), PieceLayout::Rotate90);
}

// The clip rectangle stays in screen coordinates, while the cull rectangle is the viewport moved
// by the origin into world coordinates, where the pieces' bounds are. For x that is 10 - 300 =
// -290 up to -290 + 100 = -190.
TEST_F(Render2DTest, CullRectFollowsTheSignedOrigin) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    render_.SetViewport(10, 20, 100, 50);
    render_.SetOrigin(-300, 40);
    EXPECT_EQ(render_.clip_rect.x0, 10);
    EXPECT_EQ(render_.cull_rect.x0, -290);
    EXPECT_EQ(render_.cull_rect.y0, 60);
    EXPECT_EQ(render_.cull_rect.x1, -190);
    EXPECT_EQ(render_.cull_rect.y1, 110);
    EXPECT_EQ(render_.GetOrigin(), (Point{-300, 40}));
}

// Reference raster: the pixels of the segment after ordering by y, the minor coordinate at step i rounded
// half up from the exact line.
std::set<std::pair<int, int>> ReferenceLine(LineSegment s) {
    // The direction decides which way a half is rounded, so both ends are put in order first. A
    // horizontal line keeps the order it was given in.
    if (s.y1 < s.y0)
        std::swap(s.x0, s.x1), std::swap(s.y0, s.y1);
    std::set<std::pair<int, int>> pixels;
    long dx = s.x1 - s.x0, dy = s.y1 - s.y0, adx = std::abs(dx), sx = dx < 0 ? -1 : 1;
    // Steps along x when the line is at least as wide as tall. For 4 across and 2 down, step 1
    // lies at exactly half a pixel and gives (2*1*2 + 4) / 8 = 1, so a half moves on to the next
    // row. If adx is 0 here then dy is 0 too: the line is a single point, and the check avoids
    // dividing by zero.
    if (adx >= dy) {
        for (long i = 0; i <= adx; ++i)
            pixels.insert({int(s.x0 + sx * i), int(s.y0 + (adx == 0 ? 0 : (2 * i * dy + adx) / (2 * adx)))});
    } else {
        // Steps along y. The offset is rounded before the sign is applied, so a half goes in the
        // line's own direction: to the left for a line that runs left.
        for (long i = 0; i <= dy; ++i)
            pixels.insert({int(s.x0 + sx * ((2 * i * adx + dy) / (2 * dy))), int(s.y0 + i)});
    }
    return pixels;
}

class LineRasterTest : public Render2DTest, public testing::WithParamInterface<bool> {};

TEST_P(LineRasterTest, MatchesTheReferenceAndStaysInsideTheViewport) {
    const bool direct = GetParam();
    ASSERT_TRUE(render_.Init(5, 6, 5));
    if (direct)
        render_.EnableDirectColor();
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const Rect viewports[] = {{0, 0, 320, 240}, {37, 11, 201, 150}, {0, 0, 1, 1}};
    for (const Rect& vp : viewports) {
        for (int trial = 0; trial < 60; ++trial) {
            render_.SetViewportRect(vp);
            render_.SetOrigin(static_cast<i16>(int(random() % 81) - 40),
                              static_cast<i16>(int(random() % 81) - 40));
            // The low half starts at zero so that the expected colour can be ORed in, and the
            // pattern in the high half shows whether drawing disturbs it.
            std::fill(render_.back_buffer, render_.back_buffer + 320 * 240, 0xABCD0000u);
            // The ends range over x -90..409 and y -80..319, so lines fall inside, across and
            // wholly outside the viewports.
            LineSegment world{int(random() % 500) - 90, int(random() % 400) - 80, int(random() % 500) - 90,
                              int(random() % 400) - 80};
            const u32 rgb = random() & 0xFFF;
            render_.DrawLine(world.x0, world.y0, world.x1, world.y1, rgb, 0);

            LineSegment screen{world.x0 - render_.origin_x, world.y0 - render_.origin_y,
                               world.x1 - render_.origin_x, world.y1 - render_.origin_y};
            std::set<std::pair<int, int>> expected;
            // ClipLine cuts the segment to its visible part, and the reference then rasters from
            // the cut ends. The renderer has to do the same, since rounding from the full line's
            // ends could pick other pixels.
            if (ClipLine(vp, screen))
                expected = ReferenceLine(screen);
            // A line with no visible part takes no record.
            ASSERT_EQ(render_.item_count, expected.empty() ? 0 : 1);
            render_.Flush();

            const u16 colour = direct ? Color444To565(rgb) : static_cast<u16>(0xF000 | rgb);
            std::vector<u32> want(320 * 240, 0xABCD0000u);
            for (const auto& [x, y] : expected) {
                // Also guards the index into the expected buffer on the next line.
                ASSERT_TRUE(vp.Contains(x, y)) << x << "," << y;
                want[y * 320 + x] |= colour;
            }
            // The whole buffer is compared, so a pixel written outside the viewport or a changed
            // high half fails as well.
            ASSERT_TRUE(std::equal(want.begin(), want.end(), render_.back_buffer))
                << "line " << world.x0 << "," << world.y0 << " - " << world.x1 << "," << world.y1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LineRasterTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "direct" : "plain"; });

TEST_F(Render2DTest, RectangleIsFourLines) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    std::fill(render_.back_buffer, render_.back_buffer + 320 * 240, 0u);
    render_.DrawRect(5, 6, 15, 9, 0xF00, 0);
    EXPECT_EQ(render_.item_count, 4);
    render_.Flush();
    // Both end coordinates are drawn, so x = 15 and y = 9 belong to the outline. The set takes in
    // the corners shared by two sides just once.
    std::set<std::pair<int, int>> expected;
    for (int x = 5; x <= 15; ++x)
        expected.insert({x, 6}), expected.insert({x, 9});
    for (int y = 6; y <= 9; ++y)
        expected.insert({5, y}), expected.insert({15, y});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Pixel(x, y), expected.count({x, y}) ? 0xFF00 : 0) << x << "," << y;
}

// The draw list's sort works in the scratch the renderer took at Init.
using DrawListSort = Render2DTest;

TEST_F(DrawListSort, SortsKeysAscending) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    std::mt19937 random(3);
    // Runs from a single item up to the full capacity of the list.
    for (int n : {1, 2, 3, 7, 64, 500, 5000}) {
        std::vector<DrawItem> items(n);
        std::vector<DrawItem*> list;
        for (DrawItem& item : items) {
            // Keys fall in -20..19, which gives many duplicates, and about one in eight is moved
            // far into the negative range.
            item.key = static_cast<i32>(random() % 40) - 20 + (random() % 8 == 0 ? INT32_MIN / 2 : 0);
            list.push_back(&item);
        }
        std::vector<DrawItem*> before = list;
        // Both bounds are inclusive, hence n - 1.
        render_.SortDrawList(list.data(), 0, n - 1);
        for (int i = 1; i < n; ++i)
            ASSERT_LE(list[i - 1]->key, list[i]->key);
        // Ordering the pointers by address before and after shows that the sort only rearranged
        // them and lost or doubled none.
        std::sort(before.begin(), before.end());
        std::vector<DrawItem*> after = list;
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after);
    }
}

TEST_F(DrawListSort, SortedAndReversedInputsOfFullSize) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    // Input already in order, or in reverse, is where a quicksort with a badly chosen pivot
    // degrades. The keys are distinct, so the result must be strictly ascending.
    for (bool reversed : {false, true}) {
        std::vector<DrawItem> items(5000);
        std::vector<DrawItem*> list;
        for (int i = 0; i < 5000; ++i) {
            items[i].key = reversed ? 5000 - i : i;
            list.push_back(&items[i]);
        }
        render_.SortDrawList(list.data(), 0, 4999);
        for (int i = 1; i < 5000; ++i)
            ASSERT_LT(list[i - 1]->key, list[i]->key);
    }
}

// The draw list's sort as it was over the pointers themselves: middle element as pivot, Hoare partitioning,
// the smaller part first. The order it leaves equal keys in is the order pieces that overlap are drawn in.
void PointerQuickSort(DrawItem** data, int count) {
    // With a count of 0 or 1 high is not above low, so the loop is skipped and an empty part is
    // harmless.
    int low = 0;
    int high = count - 1;
    while (low < high) {
        // The key is copied because the swaps below may move the pivot item.
        const int pivot = data[low + (high - low) / 2]->key;
        int i = low;
        int j = high;
        while (i <= j) {
            // Both scans stop at keys equal to the pivot, so equal items get swapped: two items
            // with the same key trade places. Changing either comparison to <= would change the
            // order under test, and the scans could run past the ends.
            while (data[i]->key < pivot)
                ++i;
            while (pivot < data[j]->key)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(data[i], data[j]);
                ++i;
                --j;
            }
        }
        // Recursing into the smaller part and looping over the larger one keeps the depth to about
        // log2 of the count, roughly 13 levels for 6000 items.
        if (j - low < high - i) {
            PointerQuickSort(data + low, j - low + 1);
            low = i;
        } else {
            PointerQuickSort(data + i, high - i + 1);
            high = j;
        }
    }
}

TEST_F(DrawListSort, LeavesEqualKeysInThePointerSortsOrder) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    std::mt19937 random(7);
    // (items, distinct keys): few keys make long runs of equal ones; extreme keys test the word's bias.
    const std::pair<int, int> shapes[] = {{2, 1},    {3, 2},     {17, 3},    {64, 4},     {200, 2},
                                          {512, 16}, {512, 512}, {1000, 7},  {4999, 40},  {5000, 5},
                                          {5000, 1}, {5001, 9},  {6000, 300}};
    // The shapes with 5001 and 6000 items are longer than the 5000-entry scratch taken at Init.
    // The sort must give the same order for them too.
    for (const auto& [n, distinct] : shapes) {
        for (int round = 0; round < 20; ++round) {
            std::vector<i32> keys(static_cast<size_t>(distinct));
            // A quarter of the keys lie within 2 of INT32_MIN, a quarter within 2 of INT32_MAX and
            // the rest in -1000..999. Two picks may be equal, so the number of distinct keys is an
            // upper limit.
            for (i32& key : keys) {
                const u32 pick = random() % 4;
                key = pick == 0 ? INT32_MIN + static_cast<i32>(random() % 3)
                                : (pick == 1 ? INT32_MAX - static_cast<i32>(random() % 3)
                                             : static_cast<i32>(random() % 2000) - 1000);
            }
            std::vector<DrawItem> items(static_cast<size_t>(n));
            std::vector<DrawItem*> list;
            for (DrawItem& item : items) {
                item.key = keys[random() % keys.size()];
                list.push_back(&item);
            }
            // Some lists arrive partly in order, as the draw's submissions mostly do.
            if (round % 4 == 1)
                std::sort(list.begin(), list.begin() + n / 2,
                          [](const DrawItem* a, const DrawItem* b) { return a->key < b->key; });
            // The sort of a part of a longer list, too.
            const int first = round % 3 == 2 && n > 2 ? 1 : 0;
            // When first is 1 the leading item is outside the sorted range. The whole lists are
            // compared, so it must stay where it was.
            std::vector<DrawItem*> expected = list;
            PointerQuickSort(expected.data() + first, n - first);
            render_.SortDrawList(list.data(), first, n - 1);
            // Compares the pointers, not the keys, so equal keys in a different order fail.
            ASSERT_EQ(list, expected) << n << " items, " << distinct << " keys, round " << round;
        }
    }
}

TEST_F(Render2DTest, FlushDrawsInDepthOrder) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    // Submitted with keys 30, 10 and 20, so drawing in submission order would leave a different
    // colour at the crossing (10, 5).
    render_.DrawLine(0, 5, 20, 5, 0x00F, 30);
    render_.DrawLine(0, 5, 20, 5, 0xF00, 10);
    render_.DrawLine(10, 0, 10, 20, 0x0F0, 20);
    render_.Flush();
    EXPECT_EQ(Pixel(10, 5), 0xF00F);  // the highest key is drawn last
    EXPECT_EQ(Pixel(10, 6), 0xF0F0);
}

TEST_F(Render2DTest, ClearFillsTheViewportOnlyAndKeepsTheHighHalf) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    std::fill(render_.back_buffer, render_.back_buffer + 320 * 240, 0x12340000u);
    render_.SetViewport(3, 4, 17, 9);
    render_.SetColor(0x48C);
    render_.Clear();
    // The first pass checks the plain-mode clear made above. The end of the loop switches to
    // direct colour and clears again, which the second pass then checks.
    for (int pass = 0; pass < 2; ++pass) {
        const u16 colour = pass == 0 ? 0xF48C : Color444To565(0x48C);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                // A width of 17 from x = 3 ends before 20, and a height of 9 from y = 4 ends
                // before 13.
                const bool in = x >= 3 && x < 20 && y >= 4 && y < 13;
                ASSERT_EQ(render_.back_buffer[y * 320 + x], in ? 0x12340000u | colour : 0x12340000u);
            }
        render_.EnableDirectColor();
        render_.Clear();
    }
}

TEST_F(Render2DTest, ViewportBeyondTheScreenIsKeptInside) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    render_.SetViewport(-50, 200, 1000, 1000);
    // The viewport fields keep what was asked for, while the vp fields hold the part on the
    // screen: x from -50 to 950 becomes 0 to 320, y from 200 to 1200 becomes 200 to 240.
    EXPECT_EQ(render_.viewport_x, -50);
    EXPECT_EQ(render_.viewport_w, 1000);
    EXPECT_EQ(render_.vp_x0, 0);
    EXPECT_EQ(render_.vp_y0, 200);
    EXPECT_EQ(render_.vp_x1, 320);
    EXPECT_EQ(render_.vp_y1, 240);
    EXPECT_EQ(render_.clip_rect.x1, 320);
    render_.SetColor(0xFFF);
    render_.Clear();  // must stay inside the buffer
    render_.DrawLine(-100, 239, 1000, 239, 0xFFF, 0);
    render_.Flush();
    EXPECT_EQ(Pixel(319, 239), 0xFFFF);

    // A negative width gives an empty viewport with equal edges, not one whose right edge lies
    // left of its left edge.
    render_.SetViewport(100, 100, -20, 10);
    EXPECT_EQ(render_.vp_x1, render_.vp_x0);
}

TEST_F(Render2DTest, SetScreenSwapsTheSizeAndKeepsTheClipInside) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    // 240x320 needs the same 76,800 pixels as before, so the existing back buffer still serves.
    render_.SetScreen(240, 320, 90);
    EXPECT_EQ(render_.GetWidth(), 240);
    EXPECT_EQ(render_.GetHeight(), 320);
    EXPECT_EQ(render_.GetRotation(), 90);
    EXPECT_EQ(render_.vp_x1, 240);
    EXPECT_EQ(render_.vp_y1, 320);
    EXPECT_EQ(render_.clip_rect.x1, 240);  // was 320, cut to the new screen
    EXPECT_EQ(render_.clip_rect.y1, 240);  // not touched
    EXPECT_FALSE(system_.IsQuitRequested());

    // This would need 102,400 pixels. The renderer asks the system to quit and keeps the old size.
    render_.SetScreen(320, 320, 0);  // larger than the back buffer
    EXPECT_TRUE(system_.IsQuitRequested());
    EXPECT_EQ(render_.GetWidth(), 240);
}

// The word holds each magnitude >> 4 as a hex digit for red, green and blue, with bits 14, 13 and
// 12 set for components above zero. For (255, -255, 16) the digits are F, F, 1 and the bits for
// red and blue give 5, so 0x5FF1. The steps agree with value * 31 / 255, or * 63 / 255 for green,
// cut towards zero: -100 in green gives -24.
struct TintCase {
    const char* name;
    i32 r, g, b;
    i32 word;
    i8 steps[3];
};

class TintWordTest : public Render2DTest, public testing::WithParamInterface<TintCase> {};

TEST_P(TintWordTest, PrecomputesBothForms) {
    const TintCase& c = GetParam();
    ColorShift shift;
    shift.Set(c.r, c.g, c.b);
    // Neither setter needs Init. Both must derive the same word and steps from the same shift, one
    // for the general tint and one for the palette's.
    render_.SetColorShift(shift);
    render_.SetPaletteShift(nullptr, shift);
    EXPECT_EQ(render_.tint_word, c.word);
    EXPECT_EQ(render_.palette_tint_word, c.word);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(render_.tint_steps[i], c.steps[i]);
        EXPECT_EQ(render_.palette_steps[i], c.steps[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TintWordTest,
                         testing::Values(TintCase{"zero", 0, 0, 0, 0, {0, 0, 0}},
                                         TintCase{"extremes", 255, -255, 16, 0x5FF1, {31, -63, 1}},
                                         TintCase{"small_positive", 15, 15, 15, 0x7000, {1, 3, 1}},
                                         TintCase{"negative", -40, -100, -9, 0x0260, {-4, -24, -1}},
                                         TintCase{"green_only", 0, 128, 0, 0x2080, {0, 31, 0}}),
                         [](const auto& info) { return info.param.name; });

// The image registry.
class ImageRegistryTest : public Render2DTest {
protected:
    // Puts an image straight into the registry, so no file is needed. The registry holds one
    // reference and the returned pointer another; a caller that drops the result leaves an image
    // held by the registry alone.
    RefPtr<Image> Register(const char* name) {
        RefPtr<Image> image = Image::Create();
        image->name = name;
        render_.images.push_back(image);
        return image;
    }
};

TEST_F(ImageRegistryTest, FindIgnoresTheCaseOfAsciiLettersOnly) {
    RefPtr<Image> plain = Register("gui/button_1");
    // The UTF-8 bytes of an accented e around a plain t. A hex escape takes in all hex digits that
    // follow it, which works here because t is not one.
    RefPtr<Image> accented = Register("\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(render_.FindImage("GUI/Button_1"), plain);
    EXPECT_EQ(render_.FindImage("\xc3\xa9T\xc3\xa9"), accented);
    EXPECT_FALSE(render_.FindImage("\xc3\x89t\xc3\xa9"));  // a capital accented letter is not A-Z
    EXPECT_FALSE(render_.FindImage("gui/button_2"));
}

TEST_F(ImageRegistryTest, LoadReturnsTheRegisteredImageAndDropsImagesHeldOnlyByTheRegistry) {
    RefPtr<Image> kept = Register("kept");
    // The result is dropped on purpose, so the registry's reference is the only one left. "kept"
    // survives the clean-up through the local pointer.
    Register("orphan");
    RefPtr<Image> again = render_.LoadImage("KEPT");
    EXPECT_EQ(again, kept);
    ASSERT_EQ(render_.images.size(), 1u);
    EXPECT_EQ(render_.images[0], kept);
}

TEST_F(ImageRegistryTest, LoadOfAnImageThatCannotBeReadIsNull) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    Register("orphan");
    // The orphan is dropped even though the load fails, and the failed name leaves no entry
    // behind.
    EXPECT_FALSE(render_.LoadImage("missing"));
    EXPECT_EQ(render_.images.size(), 0u);
}

TEST_F(ImageRegistryTest, ReleaseImagesLogsEachLastFirstAboveLevelZero) {
    ASSERT_TRUE(render_.Init(5, 6, 5));
    // Changed after Init so that the deletion lines carry a number of their own.
    host::test::SetAvailablePhysicalMemory(777);
    Register("first");
    Register("second");
    render_.ReleaseImages();
    EXPECT_EQ(render_.images.size(), 0u);
    auto lines = LogLines();
    // Must stop the test here, as the size is unsigned and size() - 2 would wrap on a shorter log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Image deleted : second Available free memory : 777");
    EXPECT_EQ(lines[lines.size() - 1], "Image deleted : first Available free memory : 777");

    // At level 0 the images are still released, but the log does not grow.
    system_.log_level = 0;
    Register("quiet");
    render_.ReleaseImages();
    EXPECT_EQ(LogLines().size(), lines.size());
    EXPECT_EQ(render_.images.size(), 0u);
}

// Works without the fixture because the system has to own a renderer made with new, which Shutdown
// deletes.
TEST(SystemShutdown, DeletesTheRenderer) {
    host::test::TempProgramFolder folder;
    System system;
    system.Init("Duskmere", kGamePool);
    system.log_level = 1;
    system.render = new Render2D;
    ASSERT_TRUE(system.render->Init(5, 6, 5));
    RefPtr<Image> image = Image::Create();
    image->name = "held";
    system.render->images.push_back(image);
    system.Shutdown();
    EXPECT_EQ(system.render, nullptr);
    // The local pointer keeps the image alive past the renderer, so its count can still be read.
    EXPECT_EQ(image->refcount, 1);  // the registry's reference is gone

    std::ifstream in(std::string(folder.path()) + "Duskmere_systemlog.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t deleted = log.find("Image deleted : held");
    ASSERT_NE(deleted, std::string::npos);
    // Images must be released while the log is still being written, ahead of the system's closing
    // memory line.
    EXPECT_LT(deleted, log.find("Free memory after system deinit"));
    host::test::ResetAll();
}

}  // namespace
}  // namespace lumora
