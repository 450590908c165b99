// Pictures: corners after a piece's own transform (against a reference for free angles), the size of a
// chain, and DrawPicture's draw items (corners, layouts, mirroring, combined state, chains).
#include "engine/render/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/trig.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/draw_item.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/render2d.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "tests/engine/render/sprite_fixture.h"

namespace lumora {
namespace {

using Corners = std::array<Point, 4>;

constexpr Fixed Degrees(double degrees) {
    return static_cast<Fixed>(degrees * 65536);
}

Corners CornersOf(const Picture& piece) {
    return {piece.corners[0], piece.corners[1], piece.corners[2], piece.corners[3]};
}

Corners CornersOf(const DrawItem& item) {
    const i16* c = item.item_corners;
    return {Point{c[0], c[1]}, Point{c[2], c[3]}, Point{c[4], c[5]}, Point{c[6], c[7]}};
}

std::string Show(const Corners& corners) {
    std::string out;
    for (const Point& p : corners)
        out += '(' + std::to_string(p.x) + ',' + std::to_string(p.y) + ")";
    return out;
}

// A piece's transform, given in whole pixels and 16.16 scales and degrees.
struct Transform {
    i16 x = 0, y = 0;
    i16 offset_x = 0, offset_y = 0;
    Fixed scale_x = kFixedOne, scale_y = kFixedOne;
    Fixed angle = 0;
};

Picture PieceOf(ImageFrame* frame, const Transform& t) {
    Picture piece;
    piece.frame = frame;
    piece.x = t.x;
    piece.y = t.y;
    piece.offset_x = t.offset_x;
    piece.offset_y = t.offset_y;
    piece.scale_x = t.scale_x;
    piece.scale_y = t.scale_y;
    piece.angle = t.angle;
    return piece;
}

// Corners written out from the definition in floating point: the frame's box scaled about the pivot,
// named by geometric position, then turned and moved.
Corners ReferenceCorners(i32 w, i32 h, const Transform& t) {
    auto whole = [](double value, Fixed scale) { return std::floor(value * scale / 65536.0); };
    const double left = -whole(t.offset_x, t.scale_x);
    const double top = -whole(t.offset_y, t.scale_y);
    const double right = whole(w, t.scale_x) + left;
    const double bottom = whole(h, t.scale_y) + top;
    const double x0 = std::min(left, right), x1 = std::max(left, right);
    const double y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    double xs[4] = {x0, x1, x1, x0};
    double ys[4] = {y0, y0, y1, y1};
    const i64 up = static_cast<i64>(std::ceil(t.angle / 65536.0));
    const i64 turn = ((-up % 360) + 360) % 360;
    Corners out;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        if (t.angle != 0 && turn != 0) {
            if (turn % 90 == 0) {
                const double r = turn * M_PI / 180;
                const double nx = std::round(x * std::cos(r) + y * std::sin(r));
                y = std::round(-x * std::sin(r) + y * std::cos(r));
                x = nx;
            } else {
                const Fixed theta = static_cast<Fixed>(-i64{t.angle} * 1143 / 65536);
                const double c = FixedCos(theta), s = FixedSin(theta);
                const double nx = std::round((x * c + y * s) / 65536.0);
                y = std::round((-x * s + y * c) / 65536.0);
                x = nx;
            }
        }
        out[i] = Point{static_cast<i16>(x + t.x), static_cast<i16>(y + t.y)};
    }
    return out;
}

struct CornerCase {
    const char* name;
    i16 w, h;
    Transform transform;
    Corners expected;  // worked out by hand; kReference (all zero): compare with ReferenceCorners
};

class UpdateCorners : public testing::TestWithParam<CornerCase> {};

TEST_P(UpdateCorners, PlacesTheFrameCornersInGeometricOrder) {
    const CornerCase& c = GetParam();
    ImageFrame frame;
    frame.w = c.w;
    frame.h = c.h;
    Picture piece = PieceOf(&frame, c.transform);
    piece.UpdateCorners();
    const Corners expected =
        c.expected[0] == c.expected[2] ? ReferenceCorners(c.w, c.h, c.transform) : c.expected;
    EXPECT_EQ(Show(CornersOf(piece)), Show(expected));
    i16 x0 = expected[0].x, y0 = expected[0].y, x1 = x0, y1 = y0;
    for (const Point& p : expected) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    EXPECT_EQ(piece.bounds.x0, x0);
    EXPECT_EQ(piece.bounds.y0, y0);
    EXPECT_EQ(piece.bounds.x1, x1);
    EXPECT_EQ(piece.bounds.y1, y1);
}

constexpr Fixed kHalf = kFixedOne / 2;
constexpr Corners kReference{};

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCorners,
    testing::Values(
        CornerCase{"upright", 20, 10, {.x = 100, .y = 50}, {{{100, 50}, {120, 50}, {120, 60}, {100, 60}}}},
        CornerCase{"angle_90",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(90)},
                   {{{100, 50}, {100, 70}, {90, 70}, {90, 50}}}},
        CornerCase{"angle_minus_90",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(-90)},
                   {{{100, 50}, {100, 30}, {110, 30}, {110, 50}}}},
        CornerCase{"angle_180",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(180)},
                   {{{100, 50}, {80, 50}, {80, 40}, {100, 40}}}},
        CornerCase{"angle_360_is_upright",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(360)},
                   {{{100, 50}, {120, 50}, {120, 60}, {100, 60}}}},
        CornerCase{"angle_450_is_90",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(450)},
                   {{{100, 50}, {100, 70}, {90, 70}, {90, 50}}}},
        CornerCase{"angle_minus_270_is_90",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = Degrees(-270)},
                   {{{100, 50}, {100, 70}, {90, 70}, {90, 50}}}},
        // The whole angle is rounded up before the turn is chosen: -0.5 degrees turns nothing.
        CornerCase{"angle_minus_half_is_upright",
                   20,
                   10,
                   {.x = 100, .y = 50, .angle = -kHalf},
                   {{{100, 50}, {120, 50}, {120, 60}, {100, 60}}}},
        CornerCase{"mirrored_x",
                   20,
                   10,
                   {.x = 100, .y = 50, .scale_x = -kFixedOne},
                   {{{80, 50}, {100, 50}, {100, 60}, {80, 60}}}},
        CornerCase{"mirrored_y",
                   20,
                   10,
                   {.x = 100, .y = 50, .scale_y = -kFixedOne},
                   {{{100, 40}, {120, 40}, {120, 50}, {100, 50}}}},
        CornerCase{"mirrored_x_at_90",
                   20,
                   10,
                   {.x = 100, .y = 50, .scale_x = -kFixedOne, .angle = Degrees(90)},
                   {{{100, 30}, {100, 50}, {90, 50}, {90, 30}}}},
        CornerCase{"scaled_about_the_pivot",
                   20,
                   10,
                   {.x = 100,
                    .y = 50,
                    .offset_x = 5,
                    .offset_y = 3,
                    .scale_x = 2 * kFixedOne,
                    .scale_y = 2 * kFixedOne},
                   {{{90, 44}, {130, 44}, {130, 64}, {90, 64}}}},
        // Whole parts round toward minus infinity: 3 x 0.5 gives 1, -3 x 0.5 gives -2.
        CornerCase{"half_scale_whole_parts",
                   20,
                   10,
                   {.offset_x = 3, .offset_y = -3, .scale_x = kHalf, .scale_y = kHalf},
                   {{{-1, 2}, {9, 2}, {9, 7}, {-1, 7}}}},
        CornerCase{"half_degree", 200, 100, {.angle = kHalf}, kReference},
        CornerCase{"half_degree_about_the_centre",
                   200,
                   100,
                   {.x = 160, .y = 120, .offset_x = 100, .offset_y = 50, .angle = kHalf},
                   kReference},
        CornerCase{"angle_30",
                   64,
                   32,
                   {.x = 50, .y = 60, .offset_x = 32, .offset_y = 16, .angle = Degrees(30)},
                   kReference},
        CornerCase{"angle_minus_33_25_scaled",
                   40,
                   24,
                   {.x = 10,
                    .y = 10,
                    .offset_x = 7,
                    .offset_y = 5,
                    .scale_x = 3 * kHalf,
                    .scale_y = kHalf,
                    .angle = Degrees(-33.25)},
                   kReference},
        CornerCase{"angle_1000_75_mirrored",
                   48,
                   48,
                   {.x = -20,
                    .y = 300,
                    .offset_x = 24,
                    .offset_y = 24,
                    .scale_x = -kFixedOne,
                    .angle = Degrees(1000.75)},
                   kReference},
        CornerCase{
            "angle_89_5", 30, 10, {.offset_x = 15, .offset_y = 5, .angle = Degrees(89.5)}, kReference}),
    [](const auto& info) { return info.param.name; });

TEST(UpdateCornersHalfDegree, TurnsThroughTheExactAngle) {
    // cos and sin of -0.5 degrees are 0.99996 and -0.00873: the far corner moves down by about 1.7 and
    // the bottom-left one left by about 0.9, rounded to whole pixels.
    ImageFrame frame;
    frame.w = 200;
    frame.h = 100;
    Picture piece = PieceOf(&frame, {.angle = kHalf});
    piece.UpdateCorners();
    EXPECT_EQ(Show(CornersOf(piece)), Show({{{0, 0}, {200, 2}, {199, 102}, {-1, 100}}}));
}

TEST(UpdateCornersWithoutFrame, LeavesThePieceAlone) {
    Picture piece;
    piece.corners[2] = Point{7, 8};
    piece.bounds = Rect{1, 2, 3, 4};
    piece.UpdateCorners();
    EXPECT_EQ(piece.corners[2], (Point{7, 8}));
    EXPECT_EQ(piece.bounds.x1, 3);
}

TEST(PictureSize, IsTheExtentOfEveryCornerOfTheChain) {
    i32 w = -1, h = -1;
    GetPictureSize(nullptr, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    ImageFrame frame;
    frame.w = 20;
    frame.h = 10;
    Picture first = PieceOf(&frame, {.x = 5, .y = 5});
    first.UpdateCorners();
    GetPictureSize(&first, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);

    Picture second = PieceOf(&frame, {.x = 40, .y = 0, .angle = Degrees(90)});
    second.UpdateCorners();
    GetPictureSize(&second, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 20);

    first.next = &second;  // x from 5 (first) to 40 (second), y from 0 to 20 (second)
    GetPictureSize(&first, w, h);
    EXPECT_EQ(w, 35);
    EXPECT_EQ(h, 20);
}

// Frames of a 4 x 8 image whose first ink row is 3; pieces added to the chain one by one.
TEST(PictureInkTop, IsTheFirstInkRowOfTheDrawablePieces) {
    i32 top = 7;
    EXPECT_FALSE(GetPictureInkTop(nullptr, top));
    EXPECT_EQ(top, 0);

    ImageFrame inked;
    test::SetFrame(
        inked, test::MakePlainImage(4, 8, [](int, int y) { return static_cast<u16>(y >= 3 ? 0xF000 : 0); }),
        0, 0, 4, 8);
    ImageFrame blank = inked;
    blank.h = 3;
    Picture first = PieceOf(&inked, {.y = 5});
    Picture blank_piece = PieceOf(&blank, {.y = -30});
    Picture hidden = PieceOf(&inked, {.y = -20});
    hidden.flags = 0;
    Picture raised = PieceOf(&inked, {.y = -4});
    Picture scaled = PieceOf(&inked, {.y = -10, .scale_y = 2 * kFixedOne});
    for (Picture* piece : {&first, &blank_piece, &hidden, &raised, &scaled})
        piece->UpdateCorners();

    ASSERT_TRUE(GetPictureInkTop(&first, top));
    EXPECT_EQ(top, 5 + 3);
    first.next = &blank_piece;
    blank_piece.next = &hidden;
    ASSERT_TRUE(GetPictureInkTop(&first, top));
    EXPECT_EQ(top, 5 + 3);  // neither a frame without ink nor a hidden piece counts
    hidden.next = &raised;
    ASSERT_TRUE(GetPictureInkTop(&first, top));
    EXPECT_EQ(top, -4 + 3);
    raised.next = &scaled;
    ASSERT_TRUE(GetPictureInkTop(&first, top));
    EXPECT_EQ(top, -10);  // a scaled piece counts from its bounds' top

    Picture frameless;
    frameless.next = &first;
    EXPECT_FALSE(GetPictureInkTop(&frameless, top));  // the renderer draws no chain that starts so
}

// DrawPicture: submissions checked through the renderer's draw list.
class DrawPictureTest : public testing::Test {
protected:
    void SetUp() override {
        system_.Init("Duskmere", 0x159000);
        ASSERT_TRUE(render_.Init(5, 6, 5));
        frame_.w = 20;
        frame_.h = 10;
    }
    void TearDown() override {
        system_.Shutdown();
        host::test::ResetAll();
    }

    // A 20 x 10 piece whose pivot is its top-left corner, placed at (x, y).
    Picture Piece(i16 x = 0, i16 y = 0) {
        Picture piece = PieceOf(&frame_, {.x = x, .y = y});
        piece.UpdateCorners();
        return piece;
    }

    std::vector<DrawItem> Items() const {
        std::vector<DrawItem> items;
        for (i32 i = 0; i < render_.item_count; ++i)
            items.push_back(*render_.item_ptrs[i]);
        return items;
    }

    host::test::TempProgramFolder folder_;
    System system_;
    Render2D render_;
    ImageFrame frame_;
};

struct ParamsCase {
    const char* name;
    Transform params;
    Corners expected;
    PieceLayout layout;
    u8 mirror;
};

class DrawPictureParams : public DrawPictureTest, public testing::WithParamInterface<ParamsCase> {};

TEST_P(DrawPictureParams, TransformsTheCornersIntoOneItem) {
    const ParamsCase& c = GetParam();
    Picture piece = Piece();
    Picture params = PieceOf(nullptr, c.params);
    EXPECT_EQ(render_.DrawPicture(params, &piece, 0, nullptr), 0);
    const std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(Show(CornersOf(items[0])), Show(c.expected));
    EXPECT_EQ(PieceLayoutOf(items[0]), c.layout);
    EXPECT_EQ(items[0].item_flags & (kItemMirrorX | kItemMirrorY), c.mirror);
    EXPECT_EQ(items[0].item_frame, &frame_);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawPictureParams,
                         testing::Values(ParamsCase{"angle_0",
                                                    {.x = 100, .y = 50},
                                                    {{{100, 50}, {120, 50}, {120, 60}, {100, 60}}},
                                                    PieceLayout::Upright,
                                                    0},
                                         ParamsCase{"angle_90",
                                                    {.x = 100, .y = 50, .angle = Degrees(90)},
                                                    {{{100, 50}, {100, 70}, {90, 70}, {90, 50}}},
                                                    PieceLayout::Rotate90,
                                                    0},
                                         ParamsCase{"angle_minus_90",
                                                    {.x = 100, .y = 50, .angle = Degrees(-90)},
                                                    {{{100, 50}, {100, 30}, {110, 30}, {110, 50}}},
                                                    PieceLayout::Rotate270,
                                                    0},
                                         ParamsCase{"angle_180",
                                                    {.x = 100, .y = 50, .angle = Degrees(180)},
                                                    {{{100, 50}, {80, 50}, {80, 40}, {100, 40}}},
                                                    PieceLayout::Rotate180,
                                                    0},
                                         ParamsCase{"angle_360",
                                                    {.x = 100, .y = 50, .angle = Degrees(360)},
                                                    {{{100, 50}, {120, 50}, {120, 60}, {100, 60}}},
                                                    PieceLayout::Upright,
                                                    0},
                                         ParamsCase{"angle_450",
                                                    {.x = 100, .y = 50, .angle = Degrees(450)},
                                                    {{{100, 50}, {100, 70}, {90, 70}, {90, 50}}},
                                                    PieceLayout::Rotate90,
                                                    0},
                                         ParamsCase{"ten_degrees",
                                                    {.x = 100, .y = 50, .angle = Degrees(10)},
                                                    {{{100, 50}, {120, 53}, {118, 63}, {98, 60}}},
                                                    PieceLayout::General,
                                                    0},
                                         ParamsCase{"scaled_about_the_pivot",
                                                    {.x = 100,
                                                     .y = 50,
                                                     .offset_x = 5,
                                                     .offset_y = 2,
                                                     .scale_x = 2 * kFixedOne,
                                                     .scale_y = 3 * kFixedOne},
                                                    {{{90, 44}, {130, 44}, {130, 74}, {90, 74}}},
                                                    PieceLayout::Upright,
                                                    0},
                                         ParamsCase{"mirrored_x",
                                                    {.x = 100, .y = 50, .scale_x = -kFixedOne},
                                                    {{{80, 50}, {100, 50}, {100, 60}, {80, 60}}},
                                                    PieceLayout::Upright,
                                                    kItemMirrorX},
                                         ParamsCase{"mirrored_y",
                                                    {.x = 100, .y = 50, .scale_y = -kFixedOne},
                                                    {{{100, 40}, {120, 40}, {120, 50}, {100, 50}}},
                                                    PieceLayout::Upright,
                                                    kItemMirrorY}),
                         [](const auto& info) { return info.param.name; });

struct MirrorCase {
    const char* name;
    bool params_x, params_y, piece_x, piece_y;
    u8 mirror;
};

class DrawPictureMirror : public DrawPictureTest, public testing::WithParamInterface<MirrorCase> {};

TEST_P(DrawPictureMirror, ItemMirrorsWhereExactlyOneOfParamsAndPieceDoes) {
    const MirrorCase& c = GetParam();
    Picture piece = PieceOf(&frame_, {.x = 50,
                                      .y = 50,
                                      .scale_x = c.piece_x ? -kFixedOne : kFixedOne,
                                      .scale_y = c.piece_y ? -kFixedOne : kFixedOne});
    piece.UpdateCorners();
    Picture params = PieceOf(nullptr, {.x = 100,
                                       .y = 100,
                                       .scale_x = c.params_x ? -kFixedOne : kFixedOne,
                                       .scale_y = c.params_y ? -kFixedOne : kFixedOne});
    render_.DrawPicture(params, &piece, 0, nullptr);
    ASSERT_EQ(render_.item_count, 1);
    EXPECT_EQ(render_.item_ptrs[0]->item_flags & (kItemMirrorX | kItemMirrorY), c.mirror);
    EXPECT_EQ(render_.item_ptrs[0]->kind, kItemUprightPiece);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawPictureMirror,
                         testing::Values(MirrorCase{"none", false, false, false, false, 0},
                                         MirrorCase{"params_x", true, false, false, false, kItemMirrorX},
                                         MirrorCase{"piece_x", false, false, true, false, kItemMirrorX},
                                         MirrorCase{"both_x_cancel", true, false, true, false, 0},
                                         MirrorCase{"both_y_cancel", false, true, false, true, 0},
                                         MirrorCase{"params_x_piece_y", true, false, false, true,
                                                    kItemMirrorX | kItemMirrorY},
                                         MirrorCase{"all_cancel", true, true, true, true, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DrawPictureTest, CombinesDepthAlphaMaskAndDarknessOfParamsAndPiece) {
    Picture piece = Piece(10, 10);
    piece.depth = 7;
    piece.alpha = 255;
    piece.color_mask = 0xFF00;
    piece.darkness = 100;
    Picture params;
    params.depth = 5;
    params.alpha = 128;
    params.color_mask = 0xF0F0;
    params.darkness = 200;
    render_.DrawPicture(params, &piece, 100, nullptr);
    ASSERT_EQ(render_.item_count, 1);
    const DrawItem& item = *render_.item_ptrs[0];
    EXPECT_EQ(item.key, 112);
    EXPECT_EQ(item.item_alpha, 128);  // 128 x 256 >> 8, then (255 + 1) x 128 >> 8
    EXPECT_EQ(item.item_mask, 0xF000);
    EXPECT_EQ(item.item_darkness, 44);  // 300 kept to 8 bits

    render_.Flush();
    piece.alpha = 0;  // 255 x 1 >> 8 is 0: fully transparent
    params.alpha = 255;
    render_.DrawPicture(params, &piece, 0, nullptr);
    EXPECT_EQ(render_.item_count, 0);
}

TEST_F(DrawPictureTest, SkipsHiddenPiecesAndGoesOnAlongTheChain) {
    Picture first = Piece(0, 0);
    Picture hidden = Piece(30, 0);
    Picture frameless = Piece(60, 0);
    Picture last = Piece(90, 0);
    first.depth = 1;
    hidden.depth = 2;
    hidden.flags = 0x40000000;
    frameless.depth = 3;
    frameless.frame = nullptr;
    last.depth = 4;
    first.next = &hidden;
    hidden.next = &frameless;
    frameless.next = &last;
    render_.DrawPicture(Picture(), &first, 0, nullptr);
    std::vector<i32> keys;
    for (const DrawItem& item : Items())
        keys.push_back(item.key);
    EXPECT_EQ(keys, (std::vector<i32>{1, 4}));
}

TEST_F(DrawPictureTest, NothingForANullChainOrAFirstPieceWithoutFrame) {
    EXPECT_EQ(render_.DrawPicture(Picture(), nullptr, 0, nullptr), 0);
    Picture head = Piece();
    Picture tail = Piece(40, 40);
    head.frame = nullptr;
    head.next = &tail;
    render_.DrawPicture(Picture(), &head, 0, nullptr);
    EXPECT_EQ(render_.item_count, 0);
}

TEST_F(DrawPictureTest, CullsByTheTransformedBox) {
    Picture piece = Piece();  // on the screen where it stands
    Picture params;
    params.x = 400;  // moved past the right edge
    render_.DrawPicture(params, &piece, 0, nullptr);
    EXPECT_EQ(render_.item_count, 0);
    params.x = 310;  // partly inside
    render_.DrawPicture(params, &piece, 0, nullptr);
    ASSERT_EQ(render_.item_count, 1);
    EXPECT_EQ(render_.item_ptrs[0]->item_flags & kItemInsideViewport, 0);
}

TEST_F(DrawPictureTest, DirectColourItemsCarryTheFramesPaletteAndTheRemap) {
    render_.EnableDirectColor();
    RefPtr<Image> image = Image::Create();
    Image::InitBlank(image.Get(), &render_, "blank");
    ColorTable* palettes = new ColorTable[2];
    delete[] image->palettes;
    image->palettes = palettes;
    image->palette_count = 2;
    frame_.image = image;
    ColorRemap remap;

    Picture piece = Piece(10, 10);
    render_.DrawPicture(Picture(), &piece, 0, &remap);
    frame_.palette_index = 1;
    render_.DrawPicture(Picture(), &piece, 0, nullptr);
    ASSERT_EQ(render_.item_count, 2);
    EXPECT_EQ(render_.item_ptrs[0]->item_palette, &palettes[0]);
    EXPECT_EQ(render_.item_ptrs[0]->item_remap, &remap);
    EXPECT_EQ(render_.item_ptrs[1]->item_palette, &palettes[1]);
    EXPECT_EQ(render_.item_ptrs[1]->item_remap, nullptr);
}

}  // namespace
}  // namespace lumora
