// A slow per-pixel model of the sprite blitters, written channel by channel from their formulas.
#include "sprite_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "span_reference.h"

namespace lumora::reference {
namespace {

// Adds a signed step to each 5-6-5 channel and clamps it, so red 30 with a step of 5 stops at 31
// and cannot carry into its neighbour. The byte in bits 16 to 23 passes through unchanged, so a
// tint never alters a texel's alpha.
uint32_t Tint(uint32_t c, const int8_t steps[3]) {
    Rgb x = Split(c);
    x.r = std::clamp(x.r + steps[0], 0, 31);
    x.g = std::clamp(x.g + steps[1], 0, 63);
    x.b = std::clamp(x.b + steps[2], 0, 31);
    return (c & 0x00FF0000u) | Join(x);
}

// The RGB565 AND-mask of a 4444 colour mask: nibble n gives the byte mask 0xFF >> (3 - floor(log2 n)), 0
// for n = 0, of which red and blue keep the top 5 bits and green the top 6.
uint32_t Mask565(uint32_t mask) {
    auto byte_mask = [](uint32_t n) -> uint32_t {
        if (n == 0)
            return 0;
        // Only the highest set bit of the nibble counts: 4 and 5 both give log2 = 2 and the mask
        // 0x7F.
        int log2 = 0;
        while ((n >> (log2 + 1)) != 0)
            ++log2;
        return 0xFFu >> (3 - log2);
    };
    const uint32_t r = byte_mask(mask >> 8 & 15), g = byte_mask(mask >> 4 & 15), b = byte_mask(mask & 15);
    // The 0xFF in the third byte lets the alpha survive the AND. A mask of 0xF0F gives 0xFFF81F:
    // red and blue intact, green cleared.
    return 0xFF0000u | (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

// Whole texel of a 16.16 coordinate pair, wrapped inside the image.
int TexelAt(const Image& image, uint32_t u, uint32_t v) {
    // Masking with size - 1 wraps correctly only for power-of-two sizes. A coordinate of -1
    // arrives as 0xFFFF0000 and lands on texel 127 of a 128-wide image.
    const int x = int(u >> 16) & (image.width - 1);
    const int y = int(v >> 16) & (image.height - 1);
    return y * image.width + x;
}

// Holds references, so the item, image and palette must outlive the pen. In plain mode the palette
// is empty and must not be indexed.
struct Pen {
    const DrawItem& item;
    const Image& image;
    const std::vector<uint32_t>& palette;  // direct-colour mode
    int level;
    bool tinted;
};

// One pixel of a bilinear, blended sample (optionally tinted).
void FilteredPixel(const Pen& pen, uint32_t u, uint32_t v, uint32_t& dest) {
    const uint32_t one = 0x10000;
    // The four neighbours wrap at the image's edges, not the frame's, so samples on a frame's
    // border can mix in texels that lie outside it.
    const uint32_t a = pen.palette[pen.image.indices[TexelAt(pen.image, u, v)]];
    const uint32_t b = pen.palette[pen.image.indices[TexelAt(pen.image, u + one, v)]];
    const uint32_t c = pen.palette[pen.image.indices[TexelAt(pen.image, u, v + one)]];
    const uint32_t d = pen.palette[pen.image.indices[TexelAt(pen.image, u + one, v + one)]];
    // The top four bits of each fraction are the weights: halfway between two texels gives 8 of
    // 16.
    const int fu = int(u >> 12 & 15), fv = int(v >> 12 & 15);
    const int top = (Alpha(b) * fu + Alpha(a) * (16 - fu)) / 16;
    const int bottom = (Alpha(d) * fu + Alpha(c) * (16 - fu)) / 16;
    // Dividing by 256 rather than 16 also brings alpha down to 0..15: four texels of alpha 255
    // give 255 * 16 / 256 = 15.
    const int alpha = (bottom * fv + top * (16 - fv)) / 256;
    const int weight = pen.level * alpha;
    // A weight below 16 must return here, because the final mix gives the colour at least 1/16 and
    // would still change the destination.
    if (weight <= 15)
        return;
    // Colours are mixed without regard to their alpha, so the colour stored in a fully transparent
    // neighbour still affects the result.
    const Rgb upper = Mix(Split(a), 16 - fu, Split(b), fu);
    const Rgb lower = Mix(Split(c), 16 - fu, Split(d), fu);
    uint32_t colour = Join(Mix(upper, 16 - fv, lower, fv));
    if (pen.tinted)
        colour = Tint(colour, pen.item.item_tint_steps) & 0xFFFF;
    // Level 8 with alpha 15 gives weight 120 and w = 7, an even 8:8 mix. Level 16 with alpha 15
    // gives w = 15, which leaves nothing of the destination.
    const int w = weight / 16;
    dest = 0xFF0000u | Join(Mix(Split(dest), 15 - w, Split(colour), w + 1));
}

// The filtered path does its own blending and ignores `blended`; that flag matters only for
// single-texel samples.
void DirectPixel(const Pen& pen, bool filtered, bool blended, uint32_t u, uint32_t v, uint32_t& dest) {
    if (filtered) {
        FilteredPixel(pen, u, v, dest);
        return;
    }
    uint32_t texel = pen.palette[pen.image.indices[TexelAt(pen.image, u, v)]];
    const int alpha = Alpha(texel);
    if (alpha == 0)
        return;
    if (pen.tinted)
        texel = Tint(texel, pen.item.item_tint_steps);
    // Without blending, alpha is only a test for zero: a texel of alpha 1 is written as solidly as
    // one of 255, with its own alpha byte.
    if (!blended) {
        dest = texel;
        return;
    }
    // The + 1 lets full strength reach 16: level 16 and alpha 255 give 16 * 15 / 16 + 1 = 16. It
    // also means that the faintest non-zero alpha still contributes 1/16.
    const int m = pen.level * (alpha / 16) / 16 + 1;
    dest = 0xFF0000u | Join(Mix(Split(dest), 16 - m, Split(texel), m));
}

// Opaque ignores the texel's alpha nibble, keyed skips texels where it is 0, and blended skips
// those too and weights the rest by it.
enum class PlainMode { kOpaque, kKeyed, kBlended };

void PlainPixel(const Pen& pen, PlainMode mode, uint16_t mask, uint32_t u, uint32_t v, uint32_t& dest) {
    const uint32_t t = pen.image.pixels[TexelAt(pen.image, u, v)];
    if (mode != PlainMode::kOpaque && (t >> 12) == 0)
        return;
    if (mode != PlainMode::kBlended) {
        // A plain pixel occupies the low 16 bits of the buffer word; the high half is preserved
        // here and in the blended case.
        dest = (dest & 0xFFFF0000u) | (t & mask);
        return;
    }
    // The nibble counts as 1..16, so level 16 with alpha 15 gives s = 16 and keep = 0, while level
    // 8 with alpha 3 gives s = 2 and keep = 14.
    const int l = pen.level * (int(t >> 12) + 1);
    const int s = l / 16, keep = 16 - l / 16;
    const uint32_t masked = t & mask;
    uint32_t out = 0;
    for (int shift : {0, 4, 8})
        out |= uint32_t(((masked >> shift & 15) * s + (dest >> shift & 15) * keep) / 16) << shift;
    // The top nibble is mixed from the mask, not from the texel's alpha, which was already spent
    // in `s`. That is how darkness reaches the destination.
    out |= uint32_t(((mask >> 12 & 15) * s + (dest >> 12 & 15) * keep) / 16) << 12;
    dest = (dest & 0xFFFF0000u) | out;
}

// The blended flag wins over the keyed one. Item alphas of 239 to 254 draw at full strength unless
// the frame itself is blended, whereas direct-colour mode already fades at 254.
PlainMode PlainModeOf(const DrawItem& item, const ImageFrame& frame) {
    if ((frame.flags & 0x40000000u) || item.item_alpha < 239)
        return PlainMode::kBlended;
    return (frame.flags & 0x80000000u) ? PlainMode::kKeyed : PlainMode::kOpaque;
}

// Darkness is carried inverted in the top nibble: a colour mask of 0xF0F0 with darkness 8 becomes
// 0x70F0. Darkness of 15 or more gives 0 there.
uint16_t PlainMaskOf(const DrawItem& item) {
    return uint16_t((item.item_mask & 0x0FFF) | (15 - std::min<int>(item.item_darkness, 15)) << 12);
}

// Texel range of one axis and its 16.16 step over a number of screen pixels.
struct Axis {
    int64_t start;  // 16.16
    int64_t step;
};

// `pixels` must not be zero. The end is exclusive: 32 texels over 64 pixels step by 0x8000, and a
// mirrored run from 31 to -1 over 32 pixels steps by exactly -0x10000.
Axis Walk(int from, int to, int pixels) {
    return {int64_t(from) * 65536, int64_t(to - from) * 65536 / pixels};
}

enum class Shape { kUpright, kTurn90, kTurn180, kTurn270, kQuad };

Shape ShapeOf(const DrawItem& item) {
    // Kind 4 is taken as upright without looking at its corners; an upright rectangle of another
    // kind fails the three turn tests and is drawn as a quad.
    if (item.kind == 4)
        return Shape::kUpright;
    const int16_t* c = item.item_corners;
    const int x0 = c[0], y0 = c[1], x1 = c[2], y1 = c[3], x2 = c[4], y2 = c[5], x3 = c[6], y3 = c[7];
    // The corners run top-left, top-right, bottom-right, bottom-left of the frame. (10,0),
    // (10,20), (0,20), (0,0) is a quarter turn clockwise, with the frame's top-left at the
    // screen's top right. The comparisons admit equal corners, so a piece shrunk to a point
    // matches this first test.
    if (x0 == x1 && x3 == x2 && x3 <= x0 && y0 == y3 && y1 == y2 && y1 >= y0)
        return Shape::kTurn90;
    if (y0 == y1 && y3 == y2 && y3 <= y0 && x3 == x0 && x2 == x1 && x2 <= x3)
        return Shape::kTurn180;
    if (x0 == x1 && x2 == x3 && x1 <= x2 && y0 == y3 && y1 == y2 && y1 <= y0)
        return Shape::kTurn270;
    return Shape::kQuad;
}

const ImageFrame* ChooseVariant(const ImageFrame* frame, int size) {
    const ImageFrame* best = frame;
    for (const ImageFrame* f = frame->next_variant; f; f = f->next_variant) {
        // The strict comparison keeps the earlier frame on a tie: for size 48, a 32-texel frame is
        // kept over a 64-texel variant, while size 50 picks the variant.
        if (std::abs(std::max<int>(f->w, f->h) - size) < std::abs(std::max<int>(best->w, best->h) - size))
            best = f;
    }
    return best;
}

std::vector<uint32_t> PaletteFor(const DrawItem& item, const ImageFrame& frame) {
    // The item's own palette belongs to its original frame. A chosen variant may use another
    // image, so its table is looked up there; both then get the same item effects.
    const ColorTable* table =
        &frame == item.item_frame ? item.item_palette : frame.image->GetPalette(frame.palette_index);
    return EffectivePalette(item, table->colors, table->count);
}

bool FarFromOne(int64_t step, int64_t margin) {
    // The step's sign is dropped, so mirrored pieces are judged like unmirrored ones. With a
    // margin of 512, 129 texels over 128 pixels step by 66048 and still count as unscaled.
    return std::llabs(65536 - std::llabs(step)) > margin;
}

// Upright pieces: u across, v down; mirroring starts each axis from its far side.
void BlitUpright(const DrawItem& item, const BlitTarget& t) {
    const int16_t* c = item.item_corners;
    const int left = c[0], top = c[1], w = c[2] - c[0], h = c[7] - c[1];
    // Walk divides by both sizes, so zero must leave here.
    if (w == 0 || h == 0)
        return;
    const ImageFrame& f = *ChooseVariant(item.item_frame, std::max(w, h));
    // Matching either frame side is enough to count as unscaled: a 32 x 32 frame drawn 32 x 16 is
    // not `scaled`. This decides only where mirrored axes start.
    const bool scaled = std::max(w, h) != f.w && std::max(w, h) != f.h;
    int u0 = f.x, u1 = f.x + f.w, v0 = f.y, v1 = f.y + f.h;
    // At the frame's size a mirrored axis starts on its last texel: x = 52 and w = 32 run from 83
    // to 51, so the 32 pixels read 83 down to 52. When scaled it starts on the far boundary, 84. A
    // single texel gives a step of 0.
    if (item.item_flags & 0x08) {
        if (f.w == 1)
            u0 = u1 = f.x;
        else if (f.h == 1 || !scaled)
            u0 = f.x + f.w - 1, u1 = f.x - 1;
        else
            u0 = f.x + f.w, u1 = f.x;
    }
    if (item.item_flags & 0x10) {
        // Not quite the horizontal rule: a frame one texel wide starts from its last row even when
        // scaled.
        if (f.h == 1 || (f.w == 1 && f.h == 0))
            v0 = v1 = f.y;
        else if (f.w != 1 && !scaled)
            v0 = f.y + f.h - 1, v1 = f.y - 1;
        else if (f.w != 1)
            v0 = f.y + f.h, v1 = f.y;
        else
            v0 = f.y + f.h - 1, v1 = f.y - 1;
    }
    const Axis u = Walk(u0, u1, w), v = Walk(v0, v1, h);
    const int level = (item.item_alpha + 1) / 16;
    std::vector<uint32_t> palette;
    if (t.direct)
        palette = PaletteFor(item, f);
    const Pen pen{item, *f.image, palette, level,
                  item.item_tint_steps[0] || item.item_tint_steps[1] || item.item_tint_steps[2]};
    // Both axes must be off unit scale for filtering; a piece stretched along one axis only is
    // sampled by whole texels unless filtering is forced.
    const bool filtered = t.force_filter || (FarFromOne(u.step, 512) && FarFromOne(v.step, 512));
    const bool blended = (f.flags & 0x40000000u) || level < 16;
    for (int y = std::max(top, t.vp_y0); y < std::min(top + h, t.vp_y1); ++y) {
        for (int x = std::max(left, t.vp_x0); x < std::min(left + w, t.vp_x1); ++x) {
            // Offsets are measured from the unclipped corner, so clipping by the viewport cuts the
            // picture without sliding its texture. Negative coordinates wrap in the cast and are
            // masked in TexelAt.
            const uint32_t su = uint32_t(u.start + (x - left) * u.step);
            const uint32_t sv = uint32_t(v.start + (y - top) * v.step);
            uint32_t& dest = (*t.buffer)[size_t(y) * t.width + x];
            if (t.direct)
                DirectPixel(pen, filtered, blended, su, sv, dest);
            else
                PlainPixel(pen, PlainModeOf(item, f), PlainMaskOf(item), su, sv, dest);
        }
    }
}

// Ends of a turned piece's axis: growing from the near edge to the far one; falling from the far edge
// (from its last texel at the frame's size), or staying on a single texel.
void TurnedEnds(int near, int extent, bool grows, bool scaled, int& from, int& to) {
    if (grows)
        from = near, to = near + extent;
    else if (extent < 2)
        from = to = near;
    else if (scaled)
        from = near + extent, to = near;
    else
        from = near + extent - 1, to = near - 1;
}

void BlitTurned(const DrawItem& item, Shape shape, const BlitTarget& t) {
    if (!t.direct)
        return;
    const int16_t* c = item.item_corners;
    // The item corner that is the on-screen top-left, then its neighbours clockwise.
    const int first = shape == Shape::kTurn90 ? 3 : shape == Shape::kTurn180 ? 2 : 1;
    const int left = c[2 * first], top = c[2 * first + 1];
    const int w = c[2 * ((first + 1) % 4)] - left;
    const int h = c[2 * ((first + 3) % 4) + 1] - top;
    // ShapeOf accepts equal corners, so empty pieces do get this far.
    if (w <= 0 || h <= 0)
        return;
    // Unlike the other two paths, turned pieces use the item's frame as it is, without choosing a
    // variant.
    const ImageFrame& f = *item.item_frame;
    const bool scaled = std::max(w, h) != f.w && std::max(w, h) != f.h;
    // Unmirrored: 90 -> u grows downwards, v falls along a row; 180 -> both fall; 270 -> u falls
    // downwards, v grows along a row.
    bool u_grows = shape == Shape::kTurn90;
    bool v_grows = shape == Shape::kTurn270;
    // Mirroring acts on the texture's axes, not the screen's, so in a quarter turn flag 0x08
    // reverses u down the screen.
    if (item.item_flags & 0x08)
        u_grows = !u_grows;
    if (item.item_flags & 0x10)
        v_grows = !v_grows;
    int u0, u1, v0, v1;
    TurnedEnds(f.x, f.w, u_grows, scaled, u0, u1);
    TurnedEnds(f.y, f.h, v_grows, scaled, v0, v1);
    // In quarter turns u runs down the screen and v along a row, so a 48 x 32 frame covers 32 x 48
    // pixels and u is divided by the height.
    const bool rows_are_columns = shape != Shape::kTurn180;
    const Axis u = Walk(u0, u1, rows_are_columns ? h : w);
    const Axis v = Walk(v0, v1, rows_are_columns ? w : h);
    const int level = (item.item_alpha + 1) / 16;
    const std::vector<uint32_t> palette = PaletteFor(item, f);
    const Pen pen{item, *f.image, palette, level,
                  item.item_tint_steps[0] || item.item_tint_steps[1] || item.item_tint_steps[2]};
    // The margin is far wider than for upright pieces: 32 texels over 36 pixels step by 58254,
    // which is 7282 off, so a turned piece stays unfiltered where an upright one would be
    // filtered.
    const bool filtered = t.force_filter || (FarFromOne(u.step, 0x2200) && FarFromOne(v.step, 0x2200));
    const bool blended = (f.flags & 0x40000000u) || level < 16;
    for (int y = std::max(top, t.vp_y0); y < std::min(top + h, t.vp_y1); ++y) {
        for (int x = std::max(left, t.vp_x0); x < std::min(left + w, t.vp_x1); ++x) {
            const int along = x - left, down = y - top;
            const uint32_t su = uint32_t(u.start + (rows_are_columns ? down : along) * u.step);
            const uint32_t sv = uint32_t(v.start + (rows_are_columns ? along : down) * v.step);
            DirectPixel(pen, filtered, blended, su, sv, (*t.buffer)[size_t(y) * t.width + x]);
        }
    }
}

struct Vertex {
    int64_t x, y, u, v;  // whole pixels and texels
};

// A textured triangle, row by row: the forward chain of vertices from the top one is the left edge
// (with u and v), the backward chain the right edge; a row covers ceil(left) .. ceil(right) - 1.
void Triangle(const Vertex in[3], const Pen& pen, const BlitTarget& t) {
    // Twice the signed area. The gradients below share its sign convention, so the sign cancels: a
    // 10 x 10 right triangle over 10 texels has area -100 and still gets dudx = 65536.
    const int64_t area =
        (in[0].x - in[2].x) * (in[1].y - in[2].y) - (in[1].x - in[2].x) * (in[0].y - in[2].y);
    if (area == 0)
        return;
    const int64_t dudx =
        ((in[0].u - in[2].u) * (in[1].y - in[2].y) - (in[1].u - in[2].u) * (in[0].y - in[2].y)) * 65536 /
        area;
    const int64_t dvdx =
        ((in[0].v - in[2].v) * (in[1].y - in[2].y) - (in[1].v - in[2].v) * (in[0].y - in[2].y)) * 65536 /
        area;
    int top = 0;
    for (int i = 1; i < 3; ++i)
        if (in[i].y < in[top].y)
            top = i;
    int bottom_y = int(std::max({in[0].y, in[1].y, in[2].y}));
    // The edge of a chain that covers row y: value at y in 16.16 from the edge's start.
    auto edge_at = [&](int step, int64_t y, int64_t Vertex::*field, int64_t& value) {
        // Walks down from the top vertex, forwards or backwards by `step`; the + 3 keeps the index
        // non-negative.
        int a = top;
        for (int k = 0; k < 2; ++k) {
            const int b = (a + step + 3) % 3;
            // The half-open test gives a vertex's row to the edge that starts there and skips
            // horizontal edges, so `dy` is always positive.
            if (y >= in[a].y && y < in[b].y) {
                const int64_t dy = in[b].y - in[a].y;
                const int64_t slope = (in[b].*field - in[a].*field) * 65536 / dy;
                value = in[a].*field * 65536 + slope * (y - in[a].y);
                return true;
            }
            a = b;
        }
        return false;
    };
    for (int64_t y = in[top].y; y < bottom_y; ++y) {
        int64_t xl, xr, ul, vl;
        // u and v are followed along the forward chain only, so it has to be the left one. With
        // the opposite winding the row's start lies right of its end and nothing is drawn.
        if (!edge_at(1, y, &Vertex::x, xl) || !edge_at(-1, y, &Vertex::x, xr) ||
            !edge_at(1, y, &Vertex::u, ul) || !edge_at(1, y, &Vertex::v, vl))
            break;
        if (y < t.vp_y0 || y >= t.vp_y1)
            continue;
        // Both ends round up, so two triangles sharing an edge neither overlap nor leave a gap:
        // the column that ends one row starts the other's.
        const int64_t first = (xl + 0xFFFF) >> 16, end = (xr + 0xFFFF) >> 16;
        for (int64_t x = std::max<int64_t>(first, t.vp_x0); x < std::min<int64_t>(end, t.vp_x1); ++x) {
            // The edge's u and v belong to its exact position, so they are advanced to the first
            // whole pixel: an edge at 10.25 starts at pixel 11 with a lead of 0.75.
            const int64_t lead = (first << 16) - xl;
            const int64_t u = ul + ((dudx * lead) >> 16) + (x - first) * dudx;
            const int64_t v = vl + ((dvdx * lead) >> 16) + (x - first) * dvdx;
            FilteredPixel(pen, uint32_t(u), uint32_t(v), (*t.buffer)[size_t(y) * t.width + size_t(x)]);
        }
    }
}

// Plain-mode quads: each row between the leftmost and rightmost edge crossing, sampled along the row
// with the middle row's steps.
void PlainQuad(const Vertex q[4], const Pen& pen, PlainMode mode, uint16_t mask, const BlitTarget& t) {
    int64_t top = q[0].y, bottom = q[0].y;
    for (int i = 1; i < 4; ++i)
        top = std::min(top, q[i].y), bottom = std::max(bottom, q[i].y);
    const int64_t first = std::max<int64_t>(top, t.vp_y0), end = std::min<int64_t>(bottom, t.vp_y1);
    struct Row {
        // The extremes start reversed, so the first crossing of a row sets both its left and its
        // right end.
        double lx = 1e18, rx = -1e18, lu, lv, ru, rv;
    };
    std::vector<Row> rows(size_t(std::max<int64_t>(end - first, 0)));
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = q[i];
        const Vertex& b = q[(i + 1) % 4];
        for (int64_t y = first; y < end; ++y) {
            // Half-open as in Triangle; horizontal edges are skipped, which also avoids dividing
            // by zero below.
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
                continue;
            const double s = double(y - a.y) / double(b.y - a.y);
            const double x = a.x + (b.x - a.x) * s, u = a.u + (b.u - a.u) * s, v = a.v + (b.v - a.v) * s;
            Row& r = rows[size_t(y - first)];
            if (x < r.lx)
                r.lx = x, r.lu = u, r.lv = v;
            if (x > r.rx)
                r.rx = x, r.ru = u, r.rv = v;
        }
    }
    if (rows.empty())
        return;
    // This is the middle of the rows left after clipping, so the viewport can change the steps
    // when the quad's rows differ in slope.
    const Row& middle = rows[rows.size() / 2];
    const double du = middle.rx > middle.lx ? (middle.ru - middle.lu) / (middle.rx - middle.lx) : 0;
    const double dv = middle.rx > middle.lx ? (middle.rv - middle.lv) / (middle.rx - middle.lx) : 0;
    for (int64_t y = first; y < end; ++y) {
        const Row& r = rows[size_t(y - first)];
        const int64_t x0 = std::max<int64_t>(int64_t(std::ceil(r.lx)), t.vp_x0);
        const int64_t x1 = std::min<int64_t>(int64_t(std::ceil(r.rx)), t.vp_x1);
        for (int64_t x = x0; x < x1; ++x) {
            // Sampling restarts from each row's exact left crossing; only the steps are shared
            // between rows.
            const double u = r.lu + du * (double(x) - r.lx), v = r.lv + dv * (double(x) - r.lx);
            PlainPixel(pen, mode, mask, uint32_t(int64_t(std::floor(u * 65536))),
                       uint32_t(int64_t(std::floor(v * 65536))),
                       (*t.buffer)[size_t(y) * t.width + size_t(x)]);
        }
    }
}

void BlitQuad(const DrawItem& item, const BlitTarget& t) {
    const int16_t* c = item.item_corners;
    auto length = [](int dx, int dy) { return int(std::sqrt(double(dx) * dx + double(dy) * dy)); };
    // The lengths of the frame's top and right edges on screen, cut to whole pixels, choose the
    // variant, so a rotated piece is judged by its own size and not by its bounding box.
    const int size = std::max(length(c[2] - c[0], c[3] - c[1]), length(c[4] - c[2], c[5] - c[3]));
    const ImageFrame& f = *ChooseVariant(item.item_frame, size);
    int ul = f.x, ur = f.x + f.w, vt = f.y, vb = f.y + f.h;
    // Mirroring swaps texture ends and leaves the corners alone, which preserves the winding that
    // Triangle relies on.
    if (item.item_flags & 0x08)
        std::swap(ul, ur);
    if (item.item_flags & 0x10)
        std::swap(vt, vb);
    const Vertex q[4] = {
        {c[0], c[1], ul, vt}, {c[2], c[3], ur, vt}, {c[4], c[5], ur, vb}, {c[6], c[7], ul, vb}};
    const int level = (item.item_alpha + 1) / 16;
    std::vector<uint32_t> palette;
    if (t.direct)
        palette = PaletteFor(item, f);
    const bool tinted = item.item_tint_steps[0] || item.item_tint_steps[1] || item.item_tint_steps[2];
    const Pen pen{item, *f.image, palette, level, tinted};
    if (!t.direct) {
        PlainQuad(q, pen, PlainModeOf(item, f), PlainMaskOf(item), t);
        return;
    }
    // Split along the diagonal from corner 0 to corner 2. These orders put the forward chain on
    // the left for corners running clockwise on screen: the diagonal here, and the side from
    // corner 0 to corner 3 in the second triangle.
    const Vertex first[3] = {q[0], q[2], q[1]};
    const Vertex second[3] = {q[2], q[0], q[3]};
    Triangle(first, pen, t);
    Triangle(second, pen, t);
}

}  // namespace

std::vector<uint32_t> EffectivePalette(const DrawItem& item, const uint32_t* colours, int count) {
    // The full 256 entries let any byte index be looked up; those beyond `count` stay 0 and are
    // transparent. `count` must not exceed 256.
    std::vector<uint32_t> out(256, 0);
    std::copy(colours, colours + count, out.begin());
    const int8_t* steps = item.item_palette_steps;
    const ColorRemap* remap = item.item_remap;
    // The order is shift, remap, mask, darkness. With a shift, the remap is matched against the
    // shifted colours; without one, against the original colours.
    if (steps[0] || steps[1] || steps[2]) {
        const ColorTable* exempt = item.item_tint_exempt;
        for (int i = 0; i < count; ++i) {
            // Entries are compared whole, alpha byte included, and before they are tinted.
            const bool kept = exempt && std::find(exempt->colors, exempt->colors + exempt->count, out[i]) !=
                                            exempt->colors + exempt->count;
            if (!kept)
                out[i] = Tint(out[i], steps);
        }
        if (remap) {
            // Pairs are applied one after another, so A to B followed by B to C turns A into C.
            // The branch without a shift takes only the first match and would leave B.
            for (int j = 0; j < remap->count; ++j)
                std::replace(out.begin(), out.begin() + count, remap->from[j], remap->to[j]);
        }
    } else if (remap) {
        for (int i = 0; i < count; ++i) {
            const uint32_t* hit = std::find(remap->from, remap->from + remap->count, colours[i]);
            if (hit != remap->from + remap->count)
                out[i] = remap->to[hit - remap->from];
        }
    }
    if ((item.item_mask & 0xFFF) != 0xFFF) {
        const uint32_t mask = Mask565(item.item_mask);
        for (int i = 0; i < count; ++i)
            out[i] &= mask;
    }
    if (item.item_darkness != 0) {
        // Darkness 8 keeps 8/16, so a red of 31 becomes 15; 16 or more gives black. The alpha byte
        // is kept, so a darkened texel covers as much as before.
        const int keep = 16 - std::min<int>(item.item_darkness, 16);
        for (int i = 0; i < count; ++i) {
            const Rgb x = Split(out[i]);
            out[i] = (out[i] & 0xFF0000u) | Join({x.r * keep / 16, x.g * keep / 16, x.b * keep / 16});
        }
    }
    return out;
}

void Blit(const DrawItem& item, const BlitTarget& target) {
    switch (ShapeOf(item)) {
        case Shape::kUpright:
            BlitUpright(item, target);
            break;
        case Shape::kQuad:
            BlitQuad(item, target);
            break;
        default:
            BlitTurned(item, ShapeOf(item), target);
            break;
    }
}

}  // namespace lumora::reference
