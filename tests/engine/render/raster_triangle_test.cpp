// RasterTriangle against a slow reference rasteriser: degenerate triangles, flat and one-row edges,
// clipping at every viewport edge, extreme coordinates and seeded random triangles.
#include "engine/render/span_blitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/render/span_reference.h"

namespace lumora {
namespace {

using Wide = __int128;

constexpr int kWidth = 64, kHeight = 48;

struct Viewport {
    int x0, y0, x1, y1;
};

constexpr Viewport kFull = {0, 0, kWidth, kHeight};
constexpr Viewport kInner = {8, 6, 56, 42};

reference::Texture MakeTexture(std::mt19937& rng) {
    reference::Texture t;
    t.width = 16;
    t.height = 8;
    t.palette.resize(256);
    for (auto& c : t.palette) {
        const uint32_t alpha = rng() % 5 == 0 ? rng() & 0xFF : 0xFF;
        c = alpha << 16 | (rng() & 0xFFFF);
    }
    t.indices.resize(size_t(t.width * t.height));
    for (auto& i : t.indices)
        i = uint8_t(rng());
    return t;
}

Wide Ceil16(Wide v) {
    return (v + 0xFFFF) >> 16;
}

// One edge as the reference walks it: 16.16 values, a slope per row, the rows left.
struct RefEdge {
    Wide x, u, v, dx, du, dv;
    Wide rows;
};

RefEdge RefSetUp(const TriangleVertex& a, const TriangleVertex& b) {
    const Wide ya = Wide(a.y) << 16, yb = Wide(b.y) << 16;
    RefEdge e{};
    e.rows = Ceil16(yb) - Ceil16(ya);
    if (e.rows <= 0)
        return e;
    const Wide dy = yb - ya;
    auto slope = [&](Wide delta) {
        return e.rows == 1 ? (delta * (Wide(0x40000000) / dy)) >> 14 : (delta << 16) / dy;
    };
    e.dx = slope(Wide(b.x - a.x) << 16);
    e.du = slope(Wide(b.u - a.u) << 16);
    e.dv = slope(Wide(b.v - a.v) << 16);
    const Wide pre = (Ceil16(ya) << 16) - ya;
    e.x = (Wide(a.x) << 16) + ((e.dx * pre) >> 16);
    e.u = (Wide(a.u) << 16) + ((e.du * pre) >> 16);
    e.v = (Wide(a.v) << 16) + ((e.dv * pre) >> 16);
    return e;
}

// Walks the triangle row by row from its top vertex, the forward chain on the left carrying u and v, the
// backward chain on the right, and samples every covered pixel inside the viewport.
void ReferenceTriangle(const TriangleVertex p[3], const Viewport& vp, int level, const int8_t tint[3],
                       const reference::Texture& texture, std::vector<uint32_t>& buffer) {
    const Wide area = Wide(p[0].x - p[2].x) * (p[1].y - p[2].y) - Wide(p[1].x - p[2].x) * (p[0].y - p[2].y);
    if (area == 0)
        return;
    const Wide du_dx =
        ((Wide(p[0].u - p[2].u) * (p[1].y - p[2].y) - Wide(p[1].u - p[2].u) * (p[0].y - p[2].y)) << 16) /
        area;
    const Wide dv_dx =
        ((Wide(p[0].v - p[2].v) * (p[1].y - p[2].y) - Wide(p[1].v - p[2].v) * (p[0].y - p[2].y)) << 16) /
        area;
    int top = 0, bottom = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i].y < p[top].y)
            top = i;
        if (p[i].y >= p[bottom].y)
            bottom = i;
    }
    std::vector<int> left{top}, right{top};
    while (left.back() != bottom)
        left.push_back((left.back() + 1) % 3);
    while (right.back() != bottom)
        right.push_back((right.back() + 2) % 3);

    size_t li = 0, ri = 0;
    RefEdge l{}, r{};
    auto next = [&p](const std::vector<int>& chain, size_t& i, RefEdge& e) {
        while (i + 1 < chain.size()) {
            e = RefSetUp(p[chain[i]], p[chain[i + 1]]);
            ++i;
            if (e.rows > 0)
                return true;
        }
        return false;
    };
    if (!next(left, li, l) || !next(right, ri, r))
        return;
    const bool tinted = tint[0] || tint[1] || tint[2];
    for (Wide y = Ceil16(Wide(p[top].y) << 16);; ++y) {
        if (y >= vp.y0 && y < vp.y1) {
            const Wide xs = Ceil16(l.x), xe = Ceil16(r.x);
            const Wide u0 = l.u + ((du_dx * ((xs << 16) - l.x)) >> 16);
            const Wide v0 = l.v + ((dv_dx * ((xs << 16) - l.x)) >> 16);
            for (Wide x = std::max<Wide>(xs, vp.x0); x < std::min<Wide>(xe, vp.x1); ++x) {
                const uint32_t u = uint32_t(uint64_t(u0 + du_dx * (x - xs)));
                const uint32_t v = uint32_t(uint64_t(v0 + dv_dx * (x - xs)));
                uint32_t& word = buffer[size_t(y) * kWidth + size_t(x)];
                word = reference::FilterPixel(texture, u, v, word, level, tinted ? tint : nullptr);
            }
        }
        for (RefEdge* e : {&l, &r}) {
            e->x += e->dx;
            e->u += e->du;
            e->v += e->dv;
            --e->rows;
        }
        if (l.rows == 0 && !next(left, li, l))
            break;
        if (r.rows == 0 && !next(right, ri, r))
            break;
    }
}

struct Scene {
    reference::Texture texture;
    std::vector<uint32_t> initial;

    explicit Scene(uint32_t seed) {
        std::mt19937 rng(seed);
        texture = MakeTexture(rng);
        initial.resize(kWidth * kHeight);
        for (auto& w : initial)
            w = rng() & 0xFFFF;
    }

    std::vector<uint32_t> Draw(const TriangleVertex p[3], const Viewport& vp, int level,
                               const int8_t tint[3]) {
        std::vector<uint32_t> buffer = initial;
        TriangleTarget target;
        target.vp_x0 = vp.x0;
        target.vp_y0 = vp.y0;
        target.vp_x1 = vp.x1;
        target.vp_y1 = vp.y1;
        target.buffer = buffer.data();
        target.pitch = kWidth;
        target.indices = texture.indices.data();
        target.palette = texture.palette.data();
        target.u_mask = uint32_t(texture.width - 1) << 16;
        target.v_mask = uint32_t((texture.height - 1) * texture.width) << 16;
        target.row_shift = 4;
        target.level = level;
        RasterTriangle(p, target, tint);
        return buffer;
    }

    std::vector<uint32_t> Expect(const TriangleVertex p[3], const Viewport& vp, int level,
                                 const int8_t tint[3]) {
        std::vector<uint32_t> buffer = initial;
        ReferenceTriangle(p, vp, level, tint, texture, buffer);
        return buffer;
    }

    // Every word outside the viewport still holds what it held before.
    bool OutsideUntouched(const std::vector<uint32_t>& buffer, const Viewport& vp) const {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= vp.x0 && x < vp.x1 && y >= vp.y0 && y < vp.y1;
                if (!inside && buffer[size_t(y * kWidth + x)] != initial[size_t(y * kWidth + x)])
                    return false;
            }
        }
        return true;
    }
};

constexpr int8_t kNoTint[3] = {0, 0, 0};
constexpr int8_t kSomeTint[3] = {4, -9, 2};

struct TriangleCase {
    const char* name;
    TriangleVertex p[3];
    Viewport vp;
    int level;
    bool tinted;
    bool draws;
};

class RasterTriangleCases : public testing::TestWithParam<TriangleCase> {};

TEST_P(RasterTriangleCases, MatchesTheReference) {
    const TriangleCase& c = GetParam();
    Scene scene(11);
    const int8_t* tint = c.tinted ? kSomeTint : kNoTint;
    const std::vector<uint32_t> drawn = scene.Draw(c.p, c.vp, c.level, tint);
    EXPECT_TRUE(scene.OutsideUntouched(drawn, c.vp));
    EXPECT_EQ(drawn != scene.initial, c.draws);
    EXPECT_EQ(drawn, scene.Expect(c.p, c.vp, c.level, tint));
}

// Vertex order: the chain forwards from the top vertex is the left side (the corners of an on-screen
// clockwise quad taken as (0, 2, 1) and (2, 0, 3)); the other winding covers nothing.
constexpr TriangleVertex kUpperHalf[3] = {{10, 5, 0, 0}, {40, 30, 15, 7}, {40, 5, 15, 0}};

TriangleCase Case(const char* name, std::initializer_list<TriangleVertex> p, Viewport vp, int level,
                  bool tinted, bool draws) {
    TriangleCase c{name, {}, vp, level, tinted, draws};
    std::copy(p.begin(), p.end(), c.p);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterTriangleCases,
    testing::Values(
        Case("upper_half_of_quad", {kUpperHalf[0], kUpperHalf[1], kUpperHalf[2]}, kFull, 16, false, true),
        Case("lower_half_of_quad", {{40, 30, 15, 7}, {10, 5, 0, 0}, {10, 30, 0, 7}}, kFull, 16, true, true),
        Case("rotated", {{30, 2, 0, 0}, {12, 20, 0, 9}, {50, 25, 12, 3}}, kFull, 11, false, true),
        Case("one_row_triangle", {{5, 10, 0, 0}, {8, 11, 7, 3}, {40, 10, 2, 9}}, kFull, 16, false, true),
        Case("one_row_then_long", {{20, 10, 3, 3}, {3, 40, 9, 30}, {40, 11, 40, 1}}, kFull, 16, true, true),
        Case("thin_sliver", {{0, 0, 0, 0}, {1, 47, 3, 20}, {63, 47, 15, 1}}, kFull, 16, false, true),
        Case("clipped_left", {{-30, 10, 0, 0}, {20, 35, 15, 7}, {20, 12, 9, 2}}, kInner, 16, false, true),
        Case("clipped_right", {{30, 10, 0, 0}, {90, 35, 15, 7}, {70, 8, 9, 2}}, kInner, 16, false, true),
        Case("clipped_top", {{30, -25, 0, 0}, {15, 20, 3, 12}, {50, 18, 13, 5}}, kInner, 16, true, true),
        Case("clipped_bottom", {{30, 20, 0, 0}, {5, 80, 3, 12}, {60, 70, 13, 5}}, kInner, 16, false, true),
        Case("clipped_all_edges", {{30, -40, 0, 0}, {-60, 90, 3, 60}, {120, 90, 60, 5}}, kInner, 16, false,
             true),
        Case("outside_viewport", {{0, 0, 0, 0}, {3, 5, 3, 12}, {7, 2, 13, 5}}, kInner, 16, false, false),
        Case("negative_texture", {{10, 3, -20, -9}, {14, 40, 33, -40}, {60, 9, -1, 17}}, kFull, 16, false,
             true),
        Case("level_one_too_faint", {kUpperHalf[0], kUpperHalf[1], kUpperHalf[2]}, kFull, 1, false, false),
        Case("faint_level", {kUpperHalf[0], kUpperHalf[1], kUpperHalf[2]}, kFull, 2, false, true),
        Case("half_level", {kUpperHalf[0], kUpperHalf[1], kUpperHalf[2]}, kFull, 8, true, true),
        Case("extreme_corners", {{-32768, -32768, 0, 0}, {32767, 32767, 15, 7}, {32767, -32768, 15, 0}},
             kInner, 16, false, true),
        Case("extreme_texture", {{5, 5, -32768, 32767}, {50, 40, 32767, -32768}, {60, 3, 32767, 32767}},
             kInner, 16, true, true),
        Case("reversed_winding", {kUpperHalf[0], kUpperHalf[2], kUpperHalf[1]}, kFull, 16, false, false)),
    [](const auto& info) { return info.param.name; });

TEST(RasterTriangle, SeededRandomTrianglesMatchTheReference) {
    std::mt19937 rng(2024);
    Scene scene(5);
    for (int i = 0; i < 400; ++i) {
        const int spread = i % 4 == 0 ? 400 : 80;
        auto coord = [&](int lo) { return lo + int(rng() % uint32_t(spread)) - spread / 4; };
        TriangleVertex p[3];
        for (auto& v : p)
            v = {coord(0), coord(0), coord(-10), coord(-10)};
        const Viewport vp = i % 2 ? kInner : kFull;
        const int level = int(rng() % 17);
        const int8_t* tint = i % 3 == 0 ? kSomeTint : kNoTint;
        const std::vector<uint32_t> drawn = scene.Draw(p, vp, level, tint);
        ASSERT_TRUE(scene.OutsideUntouched(drawn, vp)) << "triangle " << i;
        ASSERT_EQ(drawn, scene.Expect(p, vp, level, tint)) << "triangle " << i;
    }
}

TEST(RasterTriangle, DegenerateTrianglesDrawNothing) {
    Scene scene(3);
    const TriangleVertex cases[][3] = {{{0, 0, 0, 0}, {10, 10, 5, 5}, {20, 20, 9, 9}},     // on a diagonal
                                       {{5, 7, 0, 0}, {30, 7, 5, 5}, {50, 7, 9, 9}},       // on one row
                                       {{9, 1, 0, 0}, {9, 30, 5, 5}, {9, 40, 9, 9}},       // on one column
                                       {{12, 12, 0, 0}, {12, 12, 5, 5}, {12, 12, 9, 9}}};  // one point
    for (const auto& p : cases)
        EXPECT_EQ(scene.Draw(p, kFull, 16, kNoTint), scene.initial);
}

TEST(RasterTriangle, AFlatEdgeAddsNoRowOfItsOwn) {
    Scene scene(4);
    // Rows 10 to 19 are covered: the flat top edge adds no row of its own and the bottom vertex ends it.
    const TriangleVertex p[3] = {{5, 10, 0, 0}, {20, 20, 7, 7}, {40, 10, 15, 0}};
    const std::vector<uint32_t> drawn = scene.Draw(p, kFull, 16, kNoTint);
    for (int y = 0; y < kHeight; ++y) {
        bool touched = false;
        for (int x = 0; x < kWidth; ++x)
            touched |= drawn[size_t(y * kWidth + x)] != scene.initial[size_t(y * kWidth + x)];
        EXPECT_EQ(touched, y >= 10 && y < 20) << "row " << y;
    }
}

TEST(RasterTriangle, CoordinatesBeyondTheRangeDrawNothing) {
    Scene scene(6);
    const TriangleVertex cases[][3] = {{{INT_MIN, 0, 0, 0}, {INT_MAX, 40, 5, 5}, {30, INT_MAX, 9, 9}},
                                       {{10, 10, 0, 0}, {40, 40, INT_MAX, INT_MIN}, {50, 5, 9, 9}}};
    for (const auto& p : cases)
        EXPECT_EQ(scene.Draw(p, kFull, 16, kNoTint), scene.initial);
}

// A quad split into (0, 2, 1) and (2, 0, 3) is covered once: a faint level makes a pixel drawn twice
// differ from one drawn once.
TEST(RasterTriangle, QuadHalvesCoverEveryPixelOnce) {
    reference::Texture white;
    white.width = white.height = 1;
    white.indices = {0};
    white.palette.assign(256, 0x00FFFFFF);
    const uint32_t once = 0x00FF0000 | 3 << 11 | 7 << 5 | 3;  // two sixteenths of white over black
    const TriangleVertex quads[][4] = {
        {{10, 5, 0, 0}, {40, 5, 0, 0}, {40, 30, 0, 0}, {10, 30, 0, 0}},   // upright
        {{30, 2, 0, 0}, {50, 20, 0, 0}, {30, 38, 0, 0}, {10, 20, 0, 0}},  // diamond
        {{12, 3, 0, 0}, {47, 9, 0, 0}, {41, 44, 0, 0}, {6, 38, 0, 0}}};   // turned
    for (const auto& q : quads) {
        std::vector<uint32_t> buffer(kWidth * kHeight, 0);
        TriangleTarget target;
        target.vp_x1 = kWidth;
        target.vp_y1 = kHeight;
        target.buffer = buffer.data();
        target.pitch = kWidth;
        target.indices = white.indices.data();
        target.palette = white.palette.data();
        target.level = 2;
        const TriangleVertex first[3] = {q[0], q[2], q[1]}, second[3] = {q[2], q[0], q[3]};
        RasterTriangle(first, target, kNoTint);
        RasterTriangle(second, target, kNoTint);
        int covered = 0;
        for (uint32_t word : buffer) {
            ASSERT_TRUE(word == 0 || word == once) << std::hex << word;
            covered += word == once;
        }
        EXPECT_GT(covered, 0);
        if (&q == &quads[0]) {
            EXPECT_EQ(covered, 30 * 25);
        }
    }
}

}  // namespace
}  // namespace lumora
