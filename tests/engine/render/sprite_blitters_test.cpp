// Sprite blitters: every layout and mode against the per-pixel reference over seeded random scenes
// (sizes, clip edges, mirrorings, scales, tints, alphas, remaps, darkness, colour masks), each drawn three
// times so that converted rows and prepared samples are made and drawn from, and the cases
// that pin single rules: mirroring, the choice of span, filtering thresholds, palette effects and their
// undoing, size variants, and pieces that must draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/color_remap.h"
#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "engine/render/prepared_pieces.h"
#include "sprite_fixture.h"
#include "sprite_reference.h"

namespace lumora::test {
namespace {

enum class Layout { kUpright, kTurn90, kTurn180, kTurn270, kRotated, kSheared };

// Screen corners (frame top-left, top-right, bottom-right, bottom-left) of a piece covering the screen
// rectangle x, y, sw, sh; kRotated turns an sw x sh rectangle clockwise by `angle` degrees about its
// centre, kSheared slides its bottom edge right by `shear`.
void CornersOf(Layout layout, int x, int y, int sw, int sh, double angle, int shear, int out[8]) {
    const int r = x + sw, b = y + sh;
    auto set = [out](std::initializer_list<int> v) { std::copy(v.begin(), v.end(), out); };
    switch (layout) {
        case Layout::kUpright:
            set({x, y, r, y, r, b, x, b});
            break;
        case Layout::kTurn90:
            set({r, y, r, b, x, b, x, y});
            break;
        case Layout::kTurn180:
            set({r, b, x, b, x, y, r, y});
            break;
        case Layout::kTurn270:
            set({x, b, x, y, r, y, r, b});
            break;
        case Layout::kSheared:
            set({x, y, r, y, r + shear, b, x + shear, b});
            break;
        case Layout::kRotated: {
            const double cx = x + sw / 2.0, cy = y + sh / 2.0, c = std::cos(angle * M_PI / 180),
                         s = std::sin(angle * M_PI / 180);
            const double dx[4] = {-sw / 2.0, sw / 2.0, sw / 2.0, -sw / 2.0};
            const double dy[4] = {-sh / 2.0, -sh / 2.0, sh / 2.0, sh / 2.0};
            for (int i = 0; i < 4; ++i) {
                out[2 * i] = static_cast<int>(std::lround(cx + dx[i] * c - dy[i] * s));
                out[2 * i + 1] = static_cast<int>(std::lround(cy + dx[i] * s + dy[i] * c));
            }
            break;
        }
    }
}

// Everything that varies between two random scenes.
struct Scene {
    int image_w, image_h;
    int palette_count;
    int colours;
    int fx, fy, fw, fh;
    u32 frame_flags;
    int palette_index;
    int x, y, sw, sh;
    double angle;
    int shear;
    Rect viewport;
    bool mirror_x, mirror_y;
    int alpha, darkness;
    u32 mask;
    ColorShift tint, palette_tint;
    bool exempt, remap, force_filter;

    std::string Describe() const {
        std::ostringstream o;
        o << "image " << image_w << "x" << image_h << " colours " << colours << " frame " << fx << "," << fy
          << " " << fw << "x" << fh << " flags " << std::hex << frame_flags << std::dec << " palette "
          << palette_index << " screen " << x << "," << y << " " << sw << "x" << sh << " angle " << angle
          << " shear " << shear << " viewport " << viewport.x0 << "," << viewport.y0 << "-" << viewport.x1
          << "," << viewport.y1 << " mirror " << mirror_x << mirror_y << " alpha " << alpha << " dark "
          << darkness << " mask " << std::hex << mask << std::dec << " tint " << tint.r << "," << tint.g
          << "," << tint.b << " ptint " << palette_tint.r << "," << palette_tint.g << "," << palette_tint.b
          << " exempt " << exempt << " remap " << remap << " force " << force_filter;
        return o.str();
    }
};

// Random numbers of 32 bits.
struct Rng {
    explicit Rng(u32 seed) : engine(seed) {}
    u32 operator()() { return static_cast<u32>(engine()); }
    std::mt19937 engine;
};

template <typename T>
T Pick(Rng& rng, std::initializer_list<T> values) {
    return values.begin()[rng() % values.size()];
}

int Between(Rng& rng, int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<u32>(hi - lo + 1));
}

Scene RandomScene(Rng& rng, Layout layout, bool direct) {
    Scene s{};
    static const int kSizes[][2] = {{16, 16}, {32, 8}, {8, 32}, {64, 64}, {4, 4}, {1, 8}, {8, 1}, {2, 2}};
    const auto& size = kSizes[rng() % 8];
    s.image_w = size[0];
    s.image_h = size[1];
    s.palette_count = Pick(rng, {1, 1, 2});
    s.colours = Pick(rng, {2, 16, 37, 256});
    s.fx = Between(rng, 0, s.image_w - 1);
    s.fy = Between(rng, 0, s.image_h - 1);
    s.fw = Pick(rng, {1, 2, 3, s.image_w, Between(rng, 1, s.image_w)});
    s.fh = Pick(rng, {1, 2, 3, s.image_h, Between(rng, 1, s.image_h)});
    s.frame_flags = Pick<u32>(rng, {0, 0, 0x80000000u, 0xC0000000u});
    s.palette_index = Pick(rng, {-1, 0, s.palette_count - 1});

    const bool turned = layout == Layout::kTurn90 || layout == Layout::kTurn270;
    const int across = turned ? s.fh : s.fw, down = turned ? s.fw : s.fh;
    switch (rng() % 5) {
        case 0:
        case 1:
            s.sw = across, s.sh = down;
            break;
        case 2:
            s.sw = across * 11 / 10 + 1, s.sh = down * 11 / 10 + 1;
            break;
        case 3:
            s.sw = Between(rng, 1, 2 * across + 3), s.sh = Between(rng, 1, 2 * down + 3);
            break;
        default:
            s.sw = Between(rng, 1, 200), s.sh = Between(rng, 1, 150);
            break;
    }
    if (layout == Layout::kSheared) {
        // Sizes and shear that keep every edge crossing and texel step exact in 16.16.
        s.sw = Pick(rng, {1, 2, 4, 8, 16, 32, 64});
        s.sh = Pick(rng, {1, 2, 4, 8, 16, 32, 64});
        s.shear = Between(rng, -40, 40);
    }
    s.angle = layout == Layout::kRotated ? Between(rng, -3600, 3600) / 10.0 : 0;
    if (rng() % 20 == 0 && layout != Layout::kRotated) {
        // Far beyond the screen on every side.
        s.x = Between(rng, -32768, -200);
        s.y = Between(rng, -32768, -200);
        s.sw = Between(rng, 400, 32767 - s.x);
        s.sh = Between(rng, 300, 32767 - s.y);
        if (layout == Layout::kSheared)
            s.sw = 32768, s.sh = 32768, s.x = -32768, s.y = -32768, s.shear = 0;
    } else {
        s.x = Between(rng, -s.sw - 4, 324);
        s.y = Between(rng, -s.sh - 4, 244);
    }
    switch (rng() % 6) {
        case 0:
            s.viewport = {static_cast<i16>(Between(rng, 0, 200)), static_cast<i16>(Between(rng, 0, 150)), 0,
                          0};
            s.viewport.x1 = static_cast<i16>(Between(rng, s.viewport.x0, 320));
            s.viewport.y1 = static_cast<i16>(Between(rng, s.viewport.y0, 240));
            break;
        case 1:
            s.viewport = {static_cast<i16>(s.x + 1), static_cast<i16>(s.y + 1),
                          static_cast<i16>(s.x + s.sw - 1), static_cast<i16>(s.y + s.sh - 1)};
            s.viewport.Intersect({0, 0, 320, 240});
            break;
        default:
            s.viewport = {0, 0, 320, 240};
            break;
    }
    s.mirror_x = rng() % 2;
    s.mirror_y = rng() % 2;
    s.alpha = Pick(rng, {255, 255, 255, 254, 239, 238, 200, 128, 31, 16, 15, 1});
    s.darkness = rng() % 4 ? 0 : Pick(rng, {1, 5, 15, 16, 20});
    s.mask = rng() % 4 ? 0xFFFF : Pick<u32>(rng, {0xF888, 0xFF00, 0xF0F0, 0xF123, 0xF000 | (rng() & 0xFFF)});
    if (rng() % 3 == 0)
        s.tint.Set(Between(rng, -255, 255), Between(rng, -255, 255), Between(rng, -255, 255));
    if (direct && rng() % 3 == 0) {
        s.palette_tint.Set(Between(rng, -255, 255), Between(rng, -255, 255), Between(rng, -255, 255));
        s.exempt = rng() % 2;
    }
    s.remap = direct && rng() % 3 == 0;
    s.force_filter = rng() % 10 == 0;
    return s;
}

// Ascending colours without repeats, most opaque, some transparent, some with partial alpha.
std::vector<u32> RandomPalette(Rng& rng, int count) {
    std::set<u32> colours;
    while (static_cast<int>(colours.size()) < count) {
        const u32 alpha = Pick<u32>(rng, {0, 0xFF, 0xFF, 0xFF, 0x80, rng() & 0xFF});
        colours.insert(alpha << 16 | (rng() & 0xFFFF));
    }
    return {colours.begin(), colours.end()};
}

class SpriteSweep : public RendererTest, public testing::WithParamInterface<std::tuple<Layout, bool>> {
protected:
    // Draws the scene through the renderer and through the reference, three times (see below).
    void Check(const Scene& s, Rng& rng) {
        const bool direct = std::get<1>(GetParam());
        render_.direct_color = direct ? 1 : 0;
        render_.force_filter = s.force_filter ? 1 : 0;
        render_.SetViewportRect(s.viewport);

        std::vector<std::vector<u32>> palettes;
        for (int i = 0; i < s.palette_count; ++i)
            palettes.push_back(RandomPalette(rng, s.colours));
        const bool stray = rng() % 8 == 0;  // some indices beyond the palette's count
        RefPtr<Image> image;
        if (direct) {
            image = MakeIndexedImage(s.image_w, s.image_h, palettes, [&](int, int) {
                return static_cast<u8>(stray ? rng() % 256 : rng() % s.colours);
            });
        } else {
            image = MakePlainImage(s.image_w, s.image_h, [&](int, int) {
                const u32 alpha = Pick<u32>(rng, {0, 0xF, 0xF, rng() & 0xF});
                return static_cast<u16>(alpha << 12 | (rng() & 0xFFF));
            });
        }
        ImageFrame frame;
        SetFrame(frame, image, s.fx, s.fy, s.fw, s.fh, s.frame_flags);
        frame.palette_index = static_cast<i16>(s.palette_index);

        ColorTable exempt;
        ColorRemap remap;
        if (direct) {
            const std::vector<u32>& used = palettes[s.palette_index < 0 ? 0 : s.palette_index];
            exempt.Resize(3);
            for (int i = 0; i < 3; ++i)
                exempt.colors[i] = used[rng() % used.size()];
            std::vector<u32> from;
            for (u32 c : used)
                if (rng() % 3 == 0)
                    from.push_back(c);
            from.push_back(0x00ABCDEF);  // not in any palette
            std::sort(from.begin(), from.end());
            from.erase(std::unique(from.begin(), from.end()), from.end());
            remap.Resize(static_cast<i32>(from.size()));
            remap.count = static_cast<i32>(from.size());
            for (size_t i = 0; i < from.size(); ++i)
                remap.from[i] = from[i], remap.to[i] = (rng() & 0xFFFF) | 0xFF0000;
        }

        int corners[8];
        CornersOf(std::get<0>(GetParam()), s.x, s.y, s.sw, s.sh, s.angle, s.shear, corners);
        for (int v : corners)
            if (v < INT16_MIN || v > INT16_MAX)
                return;
        render_.SetColorShift(s.tint);
        render_.SetPaletteShift(s.exempt ? &exempt : nullptr, s.palette_tint);
        // Three draws: the first asks for the image's converted rows or prepared samples, the second makes
        // them, the third draws from them somewhere else.
        const int moves[3][2] = {{0, 0}, {0, 0}, {Between(rng, -40, 40), Between(rng, -40, 40)}};
        for (const auto& move : moves) {
            int moved[8];
            for (int i = 0; i < 8; ++i)
                moved[i] = corners[i] + move[i % 2];
            if (std::any_of(std::begin(moved), std::end(moved),
                            [](int v) { return v < INT16_MIN || v > INT16_MAX; }))
                break;
            Picture piece = PieceAt(&frame, moved);
            piece.alpha = static_cast<u8>(s.alpha);
            piece.darkness = static_cast<u8>(s.darkness);
            piece.color_mask = s.mask;
            piece.scale_x = s.mirror_x ? -kFixedOne : kFixedOne;
            piece.scale_y = s.mirror_y ? -kFixedOne : kFixedOne;
            if (!Draw(s, *image, piece, s.remap ? &remap : nullptr, rng))
                break;
        }
    }

    // Draws the piece over noise through the renderer and through the reference; false (with a failure)
    // when they differ or the palette was not given back.
    bool Draw(const Scene& s, const Image& image, const Picture& piece, const ColorRemap* remap, Rng& rng) {
        u32 noise = rng() | 1;
        for (u32& word : start_) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            word = noise;
        }
        std::copy(start_.begin(), start_.end(), render_.back_buffer);
        render_.AddPictureItem(&piece, 0, remap);
        expected_ = start_;
        if (render_.item_count == 1) {
            const DrawItem item = *render_.item_ptrs[0];
            reference::BlitTarget target{
                &expected_,    320,           240,           render_.vp_x0,
                render_.vp_y0, render_.vp_x1, render_.vp_y1, render_.direct_color != 0,
                s.force_filter};
            reference::Blit(item, target);
        }
        std::vector<std::vector<u32>> before;
        for (int i = 0; i < image.palette_count; ++i)
            before.emplace_back(image.palettes[i].colors, image.palettes[i].colors + image.palettes[i].count);
        render_.Flush();

        const u32* got = render_.back_buffer;
        if (!std::equal(expected_.begin(), expected_.end(), got)) {
            int diffs = 0, first = -1;
            for (int i = 0; i < 320 * 240; ++i)
                if (got[i] != expected_[i] && diffs++ == 0)
                    first = i;
            ADD_FAILURE() << s.Describe() << "\n"
                          << diffs << " pixels differ, first at " << first % 320 << "," << first / 320
                          << ": got " << std::hex << got[first] << " want " << expected_[first] << " (was "
                          << start_[first] << ")";
            return false;
        }
        if (expected_ != start_)
            ++drawn_;
        for (int i = 0; i < image.palette_count; ++i) {
            const ColorTable& p = image.palettes[i];
            if (std::vector<u32>(p.colors, p.colors + p.count) != before[i]) {
                ADD_FAILURE() << s.Describe() << "\npalette " << i << " not restored";
                return false;
            }
        }
        return true;
    }

    std::vector<u32> start_ = std::vector<u32>(320 * 240);
    std::vector<u32> expected_;
    int drawn_ = 0;  // scenes that changed the buffer
};

std::string SweepName(Layout layout, bool direct) {
    static const char* const kNames[] = {"upright", "turn90", "turn180", "turn270", "rotated", "sheared"};
    return std::string(kNames[static_cast<int>(layout)]) + (direct ? "_direct" : "_plain");
}

TEST_P(SpriteSweep, MatchesTheReference) {
    Rng rng(1234 + static_cast<int>(std::get<0>(GetParam())) * 7 + std::get<1>(GetParam()));
    for (int i = 0; i < 400 && !HasFailure(); ++i)
        Check(RandomScene(rng, std::get<0>(GetParam()), std::get<1>(GetParam())), rng);
    const bool turned_plain = !std::get<1>(GetParam()) && std::get<0>(GetParam()) >= Layout::kTurn90 &&
                              std::get<0>(GetParam()) <= Layout::kTurn270;
    if (turned_plain)
        EXPECT_EQ(drawn_, 0);  // turned pieces are skipped in plain mode
    else
        EXPECT_GT(drawn_, 500);  // the sweep is not vacuous
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SpriteSweep,
    testing::Values(std::make_tuple(Layout::kUpright, true), std::make_tuple(Layout::kUpright, false),
                    std::make_tuple(Layout::kTurn90, true), std::make_tuple(Layout::kTurn180, true),
                    std::make_tuple(Layout::kTurn270, true), std::make_tuple(Layout::kTurn90, false),
                    std::make_tuple(Layout::kTurn180, false), std::make_tuple(Layout::kTurn270, false),
                    std::make_tuple(Layout::kRotated, true), std::make_tuple(Layout::kSheared, false)),
    [](const auto& info) { return SweepName(std::get<0>(info.param), std::get<1>(info.param)); });

// Pieces of a small image whose texels say where they come from: index = 8 * row + column, and the
// palette entry of index i is the opaque colour i + 1 (so that no texel is black).
class SpriteRulesTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        std::vector<u32> palette;
        for (u32 i = 0; i < 64; ++i)
            palette.push_back(0xFF0000u | (i + 1));
        image_ = MakeIndexedImage(8, 8, {palette}, [](int x, int y) { return static_cast<u8>(8 * y + x); });
        Fill(0);
    }

    // The texel (column, row) of the image as a back-buffer word.
    static u32 Texel(int column, int row) { return 0xFF0000u | static_cast<u32>(8 * row + column + 1); }

    void Draw(Picture piece, const ColorRemap* remap = nullptr) {
        render_.AddPictureItem(&piece, 0, remap);
        render_.Flush();
    }

    RefPtr<Image> image_;
    ImageFrame frame_;
};

TEST_F(SpriteRulesTest, MirroredUprightPieceShowsTheLastColumnFirst) {
    SetFrame(frame_, image_, 2, 1, 4, 3);
    Picture piece = UprightPiece(&frame_, 10, 20, 4, 3);
    piece.scale_x = -kFixedOne;
    Draw(piece);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(At(10, 20 + row), Texel(5, 1 + row));
        EXPECT_EQ(At(13, 20 + row), Texel(2, 1 + row));
    }

    Fill(0);
    piece.scale_x = kFixedOne;
    piece.scale_y = -kFixedOne;
    Draw(piece);
    EXPECT_EQ(At(10, 20), Texel(2, 3));
    EXPECT_EQ(At(13, 22), Texel(5, 1));
}

// The turned blitters start each axis where the frame's corner lands on the screen.
struct TurnCase {
    const char* name;
    int corners[8];  // a 4 x 2 frame drawn at its size at (10, 20)
    int top_left[2];
    int bottom_right[2];  // texels shown at the screen's top-left and bottom-right of the piece
};

class TurnedCornerTest : public SpriteRulesTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedCornerTest, ShowsTheFrameTurned) {
    const TurnCase& c = GetParam();
    SetFrame(frame_, image_, 1, 2, 4, 2);
    Draw(PieceAt(&frame_, c.corners));
    const bool across = c.corners[0] == c.corners[2];  // 90 and 270 show 2 x 4 pixels
    EXPECT_EQ(At(10, 20), Texel(c.top_left[0], c.top_left[1]));
    EXPECT_EQ(At(across ? 11 : 13, across ? 23 : 21), Texel(c.bottom_right[0], c.bottom_right[1]));
    EXPECT_EQ(At(across ? 12 : 14, 20), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedCornerTest,
    testing::Values(TurnCase{"turn90", {12, 20, 12, 24, 10, 24, 10, 20}, {1, 3}, {4, 2}},
                    TurnCase{"turn180", {14, 22, 10, 22, 10, 20, 14, 20}, {4, 3}, {1, 2}},
                    TurnCase{"turn270", {10, 24, 10, 20, 12, 20, 12, 24}, {4, 2}, {1, 3}}),
    [](const auto& info) { return info.param.name; });

// A one-texel frame mirrored on its single axis shows that texel, not its neighbour.
TEST_F(SpriteRulesTest, MirroredSingleTexelAxisStaysOnTheFrame) {
    SetFrame(frame_, image_, 3, 2, 1, 4);
    Picture piece = UprightPiece(&frame_, 10, 20, 1, 4);
    piece.scale_x = -kFixedOne;
    Draw(piece);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(At(10, 20 + row), Texel(3, 2 + row));

    SetFrame(frame_, image_, 3, 2, 4, 1);
    piece = UprightPiece(&frame_, 10, 30, 4, 1);
    piece.scale_y = -kFixedOne;
    Draw(piece);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(At(10 + column, 30), Texel(3 + column, 2));

    // Turned by 180 both axes fall: a 1 x 3 frame keeps its column.
    SetFrame(frame_, image_, 6, 1, 1, 3);
    const int turned[8] = {41, 43, 40, 43, 40, 40, 41, 40};
    Draw(PieceAt(&frame_, turned));
    EXPECT_EQ(At(40, 40), Texel(6, 3));
    EXPECT_EQ(At(40, 42), Texel(6, 1));
}

TEST_F(SpriteRulesTest, SizeVariantClosestToTheLargerSideEarlierOnATie) {
    ImageFrame medium, large;
    SetFrame(frame_, image_, 0, 0, 2, 2);  // larger side 2, texel (0, 0)
    SetFrame(medium, image_, 4, 0, 4, 3);  // 4, texel (4, 0)
    SetFrame(large, image_, 0, 4, 8, 4);   // 8, texel (0, 4)
    frame_.next_variant = &medium;
    medium.next_variant = &large;
    const struct {
        int w, h;
        u32 shown;
    } cases[] = {{2, 2, Texel(0, 0)}, {3, 1, Texel(0, 0)}, {4, 4, Texel(4, 0)},  {2, 5, Texel(4, 0)},
                 {6, 6, Texel(4, 0)}, {7, 2, Texel(0, 4)}, {40, 40, Texel(0, 4)}};
    for (const auto& c : cases) {
        Fill(0);
        Draw(UprightPiece(&frame_, 10, 10, c.w, c.h));
        EXPECT_EQ(At(10, 10), c.shown) << c.w << "x" << c.h;
    }

    large.next_variant = &frame_;  // a chain that loops still ends
    Fill(0);
    Draw(UprightPiece(&frame_, 10, 10, 9, 9));
    EXPECT_EQ(At(10, 10), Texel(0, 4));
}

TEST_F(SpriteRulesTest, PiecesWithoutAreaDrawNothing) {
    SetFrame(frame_, image_, 0, 0, 8, 8);
    const int cases[][8] = {
        {10, 10, 10, 10, 10, 20, 10, 20},  // upright, no width
        {10, 10, 20, 10, 20, 10, 10, 10},  // upright, no height
        {5, 5, 5, 5, 5, 5, 5, 5},          // a point
        {10, 10, 20, 20, 30, 30, 40, 40},  // a line
        {12, 20, 12, 20, 10, 20, 10, 20},  // turned by 90, no height
        {14, 22, 14, 22, 14, 20, 14, 20},  // turned by 180, no width
    };
    for (const auto& corners : cases) {
        Draw(PieceAt(&frame_, corners));
        EXPECT_TRUE(
            std::all_of(render_.back_buffer, render_.back_buffer + 320 * 240, [](u32 w) { return w == 0; }))
            << corners[0] << "," << corners[1] << " " << corners[4] << "," << corners[5];
    }
}

// Images the masks would lead outside of, and palettes that cannot be read, draw nothing.
struct BadImageCase {
    const char* name;
    void (*spoil)(Image& image);
};

class BadImageTest : public SpriteRulesTest, public testing::WithParamInterface<BadImageCase> {};

TEST_P(BadImageTest, DrawsNothing) {
    GetParam().spoil(*image_);
    SetFrame(frame_, image_, 0, 0, 8, 8);
    for (Layout layout : {Layout::kUpright, Layout::kTurn90, Layout::kRotated}) {
        int corners[8];
        CornersOf(layout, 20, 20, 16, 16, 30, 0, corners);
        Draw(PieceAt(&frame_, corners));
    }
    EXPECT_TRUE(
        std::all_of(render_.back_buffer, render_.back_buffer + 320 * 240, [](u32 w) { return w == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadImageTest,
    testing::Values(BadImageCase{"no_indices", [](Image& i) { delete[] i.indices, i.indices = nullptr; }},
                    BadImageCase{"masks_beyond_texels", [](Image& i) { i.v_mask = (63u * 8) << 16; }},
                    BadImageCase{"row_shift_out_of_range", [](Image& i) { i.row_shift = 40; }},
                    BadImageCase{"no_size", [](Image& i) { i.width = 0; }},
                    BadImageCase{"no_palettes",
                                 [](Image& i) {
                                     delete[] i.palettes;
                                     i.palettes = nullptr;
                                     i.palette_count = 0;
                                 }},
                    BadImageCase{"count_above_capacity", [](Image& i) { i.palettes[0].count = 300; }}),
    [](const auto& info) { return info.param.name; });

// Pieces reaching to the ends of the 16-bit corner range are clipped to the viewport: everything inside it
// is drawn and nothing outside it.
TEST_F(SpriteRulesTest, HugePiecesStayInsideTheViewport) {
    std::vector<u32> white(1, 0xFFFFFFu);
    RefPtr<Image> plain = MakeIndexedImage(8, 8, {white}, [](int, int) { return u8{0}; });
    SetFrame(frame_, plain, 0, 0, 8, 8);
    render_.SetViewport(7, 5, 300, 200);
    const int cases[][8] = {
        {-32768, -32768, 32767, -32768, 32767, 32767, -32768, 32767},  // upright
        {32767, -32768, 32767, 32767, -32768, 32767, -32768, -32768},  // turned by 90
        {32767, 32767, -32768, 32767, -32768, -32768, 32767, -32768},  // turned by 180
        {-32768, 32767, -32768, -32768, 32767, -32768, 32767, 32767},  // turned by 270
        {0, -32768, 32767, 0, 0, 32767, -32768, 0},                    // turned by 45
    };
    for (const auto& corners : cases) {
        Fill(0);
        Draw(PieceAt(&frame_, corners));
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inside = x >= 7 && x < 307 && y >= 5 && y < 205;
                ASSERT_EQ(At(x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y << " corner " << corners[0];
            }
    }
}

// Which span draws a piece, seen on one white texel of alpha 0x80 over black: SpanCopy writes it as it is,
// SpanBlend mixes it by level * 8 / 16 + 1 sixteenths, SpanFilterBlend by its filtered weight (level * 8
// / 16 sixteenths, plus one) and SpanTint writes it tinted.
struct SpanCase {
    const char* name;
    Layout layout;
    int frame, screen_w, screen_h;  // square frame side, screen size
    int alpha;
    u32 frame_flags;
    bool force_filter;
    int red_shift;  // the per-pixel tint's red
    u32 expected;
};

constexpr u32 kCopied = 0x0080FFFF;
constexpr u32 kHalf = 0x00FF8C71;       // weight 9: (31 * 9 >> 4, 63 * 9 >> 4, 31 * 9 >> 4)
constexpr u32 kLevel15 = 0x00FF7BEF;    // weight 8
constexpr u32 kTintedRed = 0x008007FF;  // red stepped down by 31

class SpanChoiceTest : public RendererTest, public testing::WithParamInterface<SpanCase> {};

TEST_P(SpanChoiceTest, ShowsTheSpanOfTheRules) {
    const SpanCase& c = GetParam();
    std::vector<u32> palette{0x0080FFFFu};
    RefPtr<Image> image = MakeIndexedImage(128, 128, {palette}, [](int, int) { return u8{0}; });
    ImageFrame frame;
    SetFrame(frame, image, 0, 0, c.frame, c.frame, c.frame_flags);
    render_.force_filter = c.force_filter ? 1 : 0;
    ColorShift tint;
    tint.Set(c.red_shift, 0, 0);
    render_.SetColorShift(tint);
    Fill(0);
    int corners[8];
    CornersOf(c.layout, 10, 10, c.screen_w, c.screen_h, 0, 0, corners);
    Picture piece = PieceAt(&frame, corners);
    piece.alpha = static_cast<u8>(c.alpha);
    render_.AddPictureItem(&piece, 0, nullptr);
    render_.Flush();
    EXPECT_EQ(At(12, 12), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpanChoiceTest,
    testing::Values(
        SpanCase{"frame_size_copies", Layout::kUpright, 16, 16, 16, 255, 0, false, 0, kCopied},
        SpanCase{"alpha_254_blends", Layout::kUpright, 16, 16, 16, 254, 0, false, 0, kLevel15},
        SpanCase{"blended_frame_blends", Layout::kUpright, 16, 16, 16, 255, 0x40000000, false, 0, kHalf},
        SpanCase{"both_steps_beyond_1_128_filter", Layout::kUpright, 16, 17, 17, 255, 0, false, 0, kHalf},
        SpanCase{"filter_blends_at_alpha_254", Layout::kUpright, 16, 17, 17, 254, 0, false, 0, kLevel15},
        SpanCase{"one_step_beyond_copies", Layout::kUpright, 16, 17, 16, 255, 0, false, 0, kCopied},
        SpanCase{"steps_of_exactly_1_128_copy", Layout::kUpright, 127, 128, 128, 255, 0, false, 0, kCopied},
        SpanCase{"steps_just_beyond_1_128_filter", Layout::kUpright, 126, 127, 127, 255, 0, false, 0, kHalf},
        SpanCase{"halved_filters", Layout::kUpright, 32, 16, 16, 255, 0, false, 0, kHalf},
        SpanCase{"force_filter", Layout::kUpright, 16, 16, 16, 255, 0, true, 0, kHalf},
        SpanCase{"tint_copies_tinted", Layout::kUpright, 16, 16, 16, 255, 0, false, -255, kTintedRed},
        SpanCase{"upright_at_1_1_filters", Layout::kUpright, 20, 22, 22, 255, 0, false, 0, kHalf},
        SpanCase{"turn90_at_1_1_copies", Layout::kTurn90, 20, 22, 22, 255, 0, false, 0, kCopied},
        SpanCase{"turn180_at_1_1_copies", Layout::kTurn180, 20, 22, 22, 255, 0, false, 0, kCopied},
        SpanCase{"turn90_steps_below_0x2200_copy", Layout::kTurn90, 20, 23, 23, 255, 0, false, 0, kCopied},
        SpanCase{"turn90_steps_beyond_0x2200_filter", Layout::kTurn90, 13, 15, 15, 255, 0, false, 0, kHalf},
        SpanCase{"turn270_at_1_2_filters", Layout::kTurn270, 20, 24, 24, 255, 0, false, 0, kHalf},
        SpanCase{"turn90_forced", Layout::kTurn90, 20, 20, 20, 255, 0, true, 0, kHalf}),
    [](const auto& info) { return info.param.name; });

// The palette tint skips the colours of the exempt table; the palette is given back after the blit.
TEST_F(SpriteRulesTest, PaletteTintLeavesExemptColoursAlone) {
    std::vector<u32> palette{0xFF0000u, 0xFF001Fu, 0xFF07E0u};
    RefPtr<Image> image =
        MakeIndexedImage(4, 1, {palette}, [](int x, int) { return static_cast<u8>(x % 3); });
    SetFrame(frame_, image, 0, 0, 3, 1);
    ColorTable exempt;
    exempt.Resize(1);
    exempt.colors[0] = 0xFF001F;
    ColorShift red;
    red.Set(255, 0, 0);
    render_.SetPaletteShift(&exempt, red);
    Draw(UprightPiece(&frame_, 10, 10, 3, 1));
    EXPECT_EQ(At(10, 10), 0xFFF800u);
    EXPECT_EQ(At(11, 10), 0xFF001Fu);
    EXPECT_EQ(At(12, 10), 0xFFFFE0u);
    EXPECT_EQ(std::vector<u32>(image->palettes[0].colors, image->palettes[0].colors + 3), palette);
}

// Each draw of one image gets its own remap, also within one flush, and the palette is the same after.
TEST_F(SpriteRulesTest, SameImageWithDifferentRemapsInOneFlush) {
    std::vector<u32> palette{0xFF0001u, 0xFF0002u, 0xFF0003u};
    RefPtr<Image> image =
        MakeIndexedImage(4, 1, {palette}, [](int x, int) { return static_cast<u8>(x % 3); });
    SetFrame(frame_, image, 0, 0, 3, 1);
    ColorRemap first, second;
    first.Resize(2);
    first.count = 2;
    first.from[0] = 0xFF0001, first.to[0] = 0xFF1111;
    first.from[1] = 0xFF0003, first.to[1] = 0xFF3333;
    second.Resize(2);
    second.count = 2;
    second.from[0] = 0xFF0002, second.to[0] = 0xFF2222;
    second.from[1] = 0xFF0009, second.to[1] = 0xFF9999;  // not in the palette
    for (bool tinted : {false, true}) {
        ColorShift shift;
        shift.Set(0, tinted ? 4 : 0, 0);  // a green step of 0 keeps the colours; the linear remap applies
        render_.SetPaletteShift(nullptr, shift);
        Picture a = UprightPiece(&frame_, 10, 10, 3, 1), b = UprightPiece(&frame_, 10, 11, 3, 1),
                plain = UprightPiece(&frame_, 10, 12, 3, 1);
        render_.AddPictureItem(&a, 0, &first);
        render_.AddPictureItem(&b, 1, &second);
        render_.AddPictureItem(&plain, 2, nullptr);
        render_.Flush();
        const u32 want[3][3] = {
            {0xFF1111, 0xFF0002, 0xFF3333}, {0xFF0001, 0xFF2222, 0xFF0003}, {0xFF0001, 0xFF0002, 0xFF0003}};
        for (int row = 0; row < 3; ++row)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(At(10 + x, 10 + row), want[row][x]) << tinted << " row " << row << " x " << x;
        EXPECT_EQ(std::vector<u32>(image->palettes[0].colors, image->palettes[0].colors + 3), palette);
    }
}

// Darkness and the colour mask work on a copy: the image's palette is never touched by them.
TEST_F(SpriteRulesTest, DarknessAndMaskLeaveThePaletteAlone) {
    std::vector<u32> palette{0xFFFFFFu};
    RefPtr<Image> image = MakeIndexedImage(1, 1, {palette}, [](int, int) { return u8{0}; });
    SetFrame(frame_, image, 0, 0, 1, 1);
    Picture piece = UprightPiece(&frame_, 10, 10, 1, 1);
    piece.darkness = 8;
    piece.color_mask = 0xFF00;
    Draw(piece);
    EXPECT_EQ(At(10, 10), 0xFF7800u);  // red only, halved: 31 * 8 >> 4 = 15
    EXPECT_EQ(image->palettes[0].colors[0], 0xFFFFFFu);
}

// A plain-mode quad whose edges cross near its middle row takes its steps from a row only a fraction of a
// pixel wide: the texture arithmetic wraps instead of overflowing, and the writes stay in the viewport.
TEST_F(SpriteRulesTest, SelfCrossingPlainQuadStaysInsideTheViewport) {
    render_.direct_color = 0;
    RefPtr<Image> plain =
        MakePlainImage(8, 8, [](int x, int y) { return static_cast<u16>(0xF000 | (x * 8 + y)); });
    SetFrame(frame_, plain, 0, 0, 32767, 8);
    render_.SetViewport(200, 0, 100, 100);
    for (int dx : {0, 1, 3}) {
        // The edges from the top corners cross at row 50, the middle of the rows drawn.
        const int corners[8] = {-32768, 0, 32767, 0, -32768 + dx, 100, 32767, 100};
        Fill(0);
        Draw(PieceAt(&frame_, corners));
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (x < 200 || x >= 300 || y >= 100) {
                    ASSERT_EQ(At(x, y), 0u) << x << "," << y;
                }
    }
}

// Filtered pieces are kept in one ring: pieces it came round over are made again when drawn again and show
// what the spans showed, and the ring grows only when it comes round again within two frames.
TEST_F(SpriteRulesTest, PreparedPiecesTheRingCameRoundOverAreMadeAgain) {
    SetFrame(frame_, image_, 0, 0, 8, 8);
    PreparedPieces::SetRingBytes(PreparedPieces::kMinRing);
    // Two sets of sizes of about 50 KB of samples each: one fits in the ring, two do not.
    auto draw_set = [&](int set, std::vector<std::vector<u32>>& shown) {
        for (int k = 0; k < 15; ++k) {
            const int side = 12 + 2 * k + set;
            Fill(0);
            Draw(UprightPiece(&frame_, 10, 10, side, side));
            shown[k] = Buffer();
        }
    };
    std::vector<std::vector<u32>> spans[2] = {std::vector<std::vector<u32>>(15),
                                              std::vector<std::vector<u32>>(15)};
    std::vector<std::vector<u32>> prepared(15);
    draw_set(0, spans[0]);
    draw_set(1, spans[1]);
    for (int round = 0; round < 6; ++round) {
        ImageRuns::NextFrame();
        ImageRuns::NextFrame();
        draw_set(round % 2, prepared);
        EXPECT_EQ(prepared, spans[round % 2]) << "round " << round;
    }
    EXPECT_EQ(PreparedPieces::TotalBytes(), PreparedPieces::kMinRing);
    ImageRuns::NextFrame();
    for (int round = 0; round < 3; ++round) {
        draw_set(round % 2, prepared);
        EXPECT_EQ(prepared, spans[round % 2]) << "in one frame, round " << round;
    }
    EXPECT_EQ(PreparedPieces::TotalBytes(), 2 * PreparedPieces::kMinRing);
}

}  // namespace
}  // namespace lumora::test
