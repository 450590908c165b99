// Sprite blitters of picture-piece items: upright, turned by 90, 180 or 270 degrees, and any other quad.
// Render2D::Flush picks one by the item's corner layout.
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

#include "engine/core/ref_ptr.h"
#include "engine/render/blit_palette.h"
#include "engine/render/image.h"
#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "engine/render/prepared_pieces.h"
#include "engine/render/render2d.h"
#include "engine/render/run_spans.h"
#include "engine/render/span_blitters.h"

namespace lumora {
namespace {

constexpr u32 kFrameKeyed = 0x80000000;
constexpr u32 kFrameBlended = 0x40000000;
constexpr i64 kOne = 0x10000;
// Filtering starts when both steps differ from one texel a pixel by more than this (16.16).
constexpr i64 kUprightFilterMargin = 512;
constexpr i64 kTurnedFilterMargin = 0x2200;
// Plain mode blends every piece below this alpha.
constexpr u32 kPlainBlendBelow = 239;
// A variant chain is searched this far at most, so that a chain that loops cannot stall the renderer.
constexpr i32 kMaxVariants = 256;

i32 Min(i32 a, i32 b) {
    return a < b ? a : b;
}
i32 Max(i32 a, i32 b) {
    return a > b ? a : b;
}
i64 Abs(i64 a) {
    return a < 0 ? -a : a;
}

// 16.16 texture coordinates wrap within the image, so they are kept modulo 2^32.
u32 Wrap(i64 value) {
    return static_cast<u32>(value);
}

// (a * b) >> 16 kept modulo 2^32 like every texture coordinate, also where the full product would not fit
// 64 bits (steps of degenerate quads).
i64 WrappingProduct16(i64 a, i64 b) {
    return static_cast<i64>(static_cast<u64>(a) * static_cast<u64>(b)) >> 16;
}

// The first and last texel coordinate a texture axis is walked between, in whole texels.
struct AxisEnds {
    i32 from;
    i32 to;
};

// 16.16 step per screen pixel of an axis walked over `pixels` pixels (pixels > 0).
i64 StepOf(const AxisEnds& axis, i32 pixels) {
    const i64 texels = i64{axis.to} - axis.from;
    if (texels == pixels || texels == -pixels)  // drawn at the frame's size: no division
        return texels < 0 ? -kOne : kOne;
    return texels * kOne / pixels;
}

bool FarFromOne(i64 step, i64 margin) {
    return Abs(kOne - Abs(step)) > margin;
}

// The region of the screen a piece covers inside the viewport, maximum exclusive.
struct ScreenClip {
    i32 x0, y0, x1, y1;
};

bool ClipToViewport(const Render2D& render, i32 x, i32 y, i32 w, i32 h, ScreenClip& clip) {
    clip.x0 = Max(x, Max(render.vp_x0, 0));
    clip.y0 = Max(y, Max(render.vp_y0, 0));
    clip.x1 = Min(x + w, Min(render.vp_x1, render.width));
    clip.y1 = Min(y + h, Min(render.vp_y1, render.height));
    return clip.x0 < clip.x1 && clip.y0 < clip.y1;
}

// Every address the image's masks can form lies inside `texels` (width x height entries).
bool Addressable(const Image& image, const void* texels) {
    if (!texels || image.width <= 0 || image.height <= 0 || image.row_shift < 0 || image.row_shift > 15)
        return false;
    const u32 texel_count = static_cast<u32>(image.width) * static_cast<u32>(image.height);
    return ((image.u_mask | image.v_mask) >> 16) < texel_count;
}

i32 LargerSide(const ImageFrame& frame) {
    return Max(frame.w, frame.h);
}

// Among the frame and its variants, the one whose larger side is closest to `size`; the earlier one on
// equal distance.
ImageFrame* ClosestVariant(ImageFrame* frame, i32 size) {
    ImageFrame* best = frame;
    i64 best_distance = Abs(i64{LargerSide(*frame)} - size);
    i32 left = kMaxVariants;
    for (ImageFrame* variant = frame->next_variant; variant && left > 0;
         variant = variant->next_variant, --left) {
        const i64 distance = Abs(i64{LargerSide(*variant)} - size);
        if (distance < best_distance) {
            best = variant;
            best_distance = distance;
        }
    }
    return best;
}

// The palette of a frame chosen among variants: the item's own when it is the item's frame.
ColorTable* PaletteOf(const DrawItem& item, const ImageFrame& frame, const Image& image) {
    return &frame == item.item_frame ? item.item_palette : image.GetPalette(frame.palette_index);
}

// A piece is scaled when its larger on-screen side equals neither side of its frame.
bool IsScaled(const ImageFrame& frame, i32 w, i32 h) {
    const i32 larger = Max(w, h);
    return larger != frame.w && larger != frame.h;
}

// Upright u: grows from the left edge to the right one; mirrored it runs back from the right edge.
AxisEnds UprightU(const ImageFrame& f, bool mirrored, bool scaled) {
    if (!mirrored)
        return {f.x, f.x + f.w};
    if (f.w == 1)
        return {f.x, f.x};  // a single column stays on it
    if (f.h == 1 || !scaled)
        return {f.x + f.w - 1, f.x - 1};
    return {f.x + f.w, f.x};
}

AxisEnds UprightV(const ImageFrame& f, bool mirrored, bool scaled) {
    if (!mirrored)
        return {f.y, f.y + f.h};
    if (f.h == 1 || (f.w == 1 && f.h == 0))
        return {f.y, f.y};  // a single row stays on it
    if (f.w != 1 && !scaled)
        return {f.y + f.h - 1, f.y - 1};
    if (f.w != 1)
        return {f.y + f.h, f.y};
    return {f.y + f.h - 1, f.y - 1};
}

// An axis of a turned piece, from its near edge and extent: a growing axis runs from the near edge to
// the far one; a falling one back from the far edge (the last texel when drawn at the frame's size). A
// falling axis of a single texel stays on it.
AxisEnds TurnedAxis(i32 near, i32 extent, bool grows, bool scaled) {
    if (grows)
        return {near, near + extent};
    if (extent < 2)
        return {near, near};
    if (scaled)
        return {near + extent, near};
    return {near + extent - 1, near - 1};
}

// An axis-aligned piece as its rows walk the texture.
struct AlignedWalk {
    i32 x, y, w, h;    // on-screen top-left and size, both sides at least 1
    AxisEnds along;    // the texture axis that changes along a screen row
    AxisEnds down;     // the texture axis that advances from row to row
    bool rows_walk_u;  // a row samples a texture row (upright, 180) or a texture column (90, 270)
    i64 filter_margin;
    bool runs_asked = false;  // the image's converted rows were asked for already and not given
};

using SpanFunction = void (*)(const SpanParams&);

SpanFunction ChooseSpan(bool tinted, bool filtered, bool blended) {
    if (filtered)
        return tinted ? SpanFilterTintBlend : SpanFilterBlend;
    if (tinted)
        return blended ? SpanTintBlend : SpanTint;
    return blended ? SpanBlend : SpanCopy;
}

i32 LevelOf(const DrawItem& item) {
    return (item.item_alpha + 1) >> 4;
}

bool Tinted(const DrawItem& item) {
    return item.item_tint_steps[0] != 0 || item.item_tint_steps[1] != 0 || item.item_tint_steps[2] != 0;
}

// The record of rows that sample texture rows one texel a pixel, drawn from the image's converted rows
// (under the effects) when no row wraps around the texture; false when they cannot be. Inline: it lies on
// the way of every unscaled piece.
[[gnu::always_inline]] inline bool UnscaledRunParams(const Render2D& render, Image& image,
                                                     const ColorTable& palette, const BlitEffects& effects,
                                                     const ScreenClip& clip, u32 along, bool reversed,
                                                     u32 down, u32 step_down, bool blended, i32 level,
                                                     RunParams& p) {
    // All but the rows and their column are written before the rows' lookup, so that no part of the clip
    // waits on the stack across it (a record for rows not found is not read).
    p.dest = render.back_buffer + i64{clip.y0} * render.width + clip.x0;
    p.pitch = render.width;
    p.rows = clip.y1 - clip.y0;
    p.count = clip.x1 - clip.x0;
    p.v = down;
    p.dv = step_down;
    p.mode = blended ? RunMode::kBlend : RunMode::kCopy;
    p.reversed = reversed;
    p.level = level;
    const RunRows* source = ImageRuns::Find(image, palette, effects);
    if (!source)
        return false;
    const i32 first = static_cast<i32>(along >> 16) & (source->width - 1);
    const i32 lowest = reversed ? first - (p.count - 1) : first;
    if ((reversed && lowest < 0) || lowest + p.count > source->width)
        return false;
    p.source = source;
    p.column = static_cast<u32>(lowest);
    return true;
}

// The colours the spans of a blit of the item read: kept with the image's converted rows where it keeps
// them for the palette and effects (with them, in *pieces when asked for, the prepared pieces kept for the
// same), else worked out by `prepared` (whose end undoes its changes to the palette). Null when the palette
// is missing or inconsistent: nothing is drawn.
const u32* BlitColours(Render2D& render, const DrawItem& item, Image& image, ColorTable* palette,
                       std::optional<BlitPalette>& prepared, PreparedPieces** pieces = nullptr) {
    BlitEffects effects;
    if (!BlitPalette::EffectsOf(item, palette, effects))
        return nullptr;
    const u32* kept = nullptr;
    if (pieces)
        *pieces = ImageRuns::PiecesOf(image, *palette, effects, kept);
    else
        kept = ImageRuns::Colors(image, *palette, effects);
    if (kept)
        return kept;
    prepared.emplace(render, item, palette);
    return prepared->Colors();
}

// The spans of a prepared piece whose anchor lies at (x, y), each cut to the viewport and its samples mixed
// in at the level.
void DrawPrepared(Render2D& render, const PreparedPiece& piece, i32 x, i32 y, i32 level) {
    const i64 x0 = Max(render.vp_x0, 0), y0 = Max(render.vp_y0, 0);
    const i64 x1 = Min(render.vp_x1, render.width), y1 = Min(render.vp_y1, render.height);
    SpanParams p;
    p.level = level;
    for (i32 i = 0; i < piece.span_count; ++i) {
        const PreparedSpan& span = piece.spans[i];
        const i64 row = i64{y} + span.dy;
        if (row < y0 || row >= y1)
            continue;
        const i64 from = i64{x} + span.dx;
        const i64 a = from > x0 ? from : x0;
        const i64 b = from + span.count < x1 ? from + span.count : x1;
        if (a < b) {
            p.dest = render.back_buffer + row * render.width + a;
            p.samples = piece.samples + span.first + (a - from);
            p.count = static_cast<i32>(b - a);
            MixSamples(p);
        }
    }
}

// Direct-colour rows of an axis-aligned piece, one span per row.
void DrawAlignedRows(Render2D& render, const DrawItem& item, const ImageFrame& frame, Image& image,
                     ColorTable* palette, const AlignedWalk& walk) {
    ScreenClip clip;
    if (!Addressable(image, image.indices) || !ClipToViewport(render, walk.x, walk.y, walk.w, walk.h, clip))
        return;
    const i64 step_along = StepOf(walk.along, walk.w);
    const i64 step_down = StepOf(walk.down, walk.h);
    const i64 du = walk.rows_walk_u ? step_along : step_down;
    const i64 dv = walk.rows_walk_u ? step_down : step_along;
    const bool filtered = render.force_filter != 0 ||
                          (FarFromOne(du, walk.filter_margin) && FarFromOne(dv, walk.filter_margin));
    const i32 level = LevelOf(item);
    const bool blended = (frame.flags & kFrameBlended) != 0 || level < 16;

    const u32 along = Wrap(i64{walk.along.from} * kOne + i64{clip.x0 - walk.x} * step_along);
    u32 down = Wrap(i64{walk.down.from} * kOne + i64{clip.y0 - walk.y} * step_down);
    const u32 step = Wrap(step_down);
    BlitEffects effects;
    RunParams runs;
    if (!filtered && walk.rows_walk_u && Abs(step_along) == kOne && !walk.runs_asked &&
        BlitPalette::EffectsOf(item, palette, effects) &&
        UnscaledRunParams(render, image, *palette, effects, clip, along, step_along < 0, down, step, blended,
                          level, runs)) {
        DrawRunRows(runs);
        return;
    }
    // A filtered piece is drawn from its prepared samples once made.
    const bool prepare =
        filtered && u64{static_cast<u32>(walk.w)} * static_cast<u32>(walk.h) <= PreparedPieces::kMaxSamples;
    std::optional<BlitPalette> prepared;
    PreparedPieces* pieces = nullptr;
    const u32* colours = BlitColours(render, item, image, palette, prepared, prepare ? &pieces : nullptr);
    if (!colours)
        return;
    const SpanFunction span = ChooseSpan(Tinted(item), filtered, blended);
    SpanParams p;
    p.count = clip.x1 - clip.x0;
    p.palette = colours;
    p.indices = image.indices;
    p.u_mask = image.u_mask;
    p.v_mask = image.v_mask;
    p.row_shift = image.row_shift;
    p.level = level;
    for (int i = 0; i < 3; ++i)
        p.tint[i] = item.item_tint_steps[i];

    const i32 shift = image.row_shift;
    if (walk.rows_walk_u) {
        p.du = static_cast<i32>(Wrap(step_along));
        p.dv = 0;
    } else {
        p.dv = static_cast<i32>(Wrap(step_along) << shift);
        p.du = 0;
    }
    // The texture coordinates of the row at `down` from its pixel at `along`.
    auto place = [&p, shift, &walk](u32 at_along, u32 at_down) {
        p.u = walk.rows_walk_u ? at_along : at_down;
        p.v = (walk.rows_walk_u ? at_down : at_along) << shift;
    };
    if (pieces) {
        PreparedKey key;
        const i32 words[] = {1,      walk.along.from, walk.along.to,           walk.down.from, walk.down.to,
                             walk.w, walk.h,          walk.rows_walk_u ? 1 : 0};
        std::copy(std::begin(words), std::end(words), key.words);
        bool make = false;
        PreparedPiece& piece = pieces->Find(key, make);
        if (make && ImageRuns::MakePiece(*pieces, piece, walk.h, static_cast<u32>(walk.w * walk.h))) {
            // Every pixel of the whole piece, from its top-left one.
            const u32 left = Wrap(i64{walk.along.from} * kOne);
            p.count = walk.w;
            for (i32 row = 0; row < walk.h; ++row) {
                const u32 first = static_cast<u32>(row * walk.w);
                piece.spans[row] = PreparedSpan{row, 0, walk.w, first};
                place(left, Wrap(i64{walk.down.from} * kOne + i64{row} * step_down));
                p.dest = piece.samples + first;
                FilterSamples(p);
            }
        }
        if (piece.made) {
            DrawPrepared(render, piece, walk.x, walk.y, level);
            return;
        }
    }
    p.count = clip.x1 - clip.x0;
    for (i32 y = clip.y0; y < clip.y1; ++y, down += step) {
        p.dest = render.back_buffer + i64{y} * render.width + clip.x0;
        place(along, down);
        span(p);
    }
}

// How a plain-mode piece writes its texels.
enum class PlainWrite { kOpaque, kKeyed, kBlended };

PlainWrite PlainWriteOf(const DrawItem& item, const ImageFrame& frame) {
    if ((frame.flags & kFrameBlended) != 0 || item.item_alpha < kPlainBlendBelow)
        return PlainWrite::kBlended;
    return (frame.flags & kFrameKeyed) != 0 ? PlainWrite::kKeyed : PlainWrite::kOpaque;
}

// The plain-mode colour mask: the item's colour nibbles under an alpha nibble lowered by the darkness.
u16 PlainMask(const DrawItem& item) {
    const i32 darkness = Min(item.item_darkness, 15);
    return static_cast<u16>((item.item_mask & 0x0FFF) | (15 - darkness) << 12);
}

// Opaque and keyed plain-mode writes of one row: texel AND mask into the low half of each word; keyed
// rows skip texels whose alpha nibble is 0.
void WritePlainRow(const SpanParams& p, bool keyed) {
    u32 u = p.u, v = p.v;
    for (i32 i = 0; i < p.count; ++i, u += static_cast<u32>(p.du), v += static_cast<u32>(p.dv)) {
        const u16 texel = p.texels[((v & p.v_mask) | (u & p.u_mask)) >> 16];
        if (!keyed || texel > 0x0FFF)
            p.dest[i] = (p.dest[i] & 0xFFFF0000u) | (texel & p.mask);
    }
}

SpanParams PlainParams(const DrawItem& item, const Image& image) {
    SpanParams p;
    p.texels = image.pixels;
    p.u_mask = image.u_mask;
    p.v_mask = image.v_mask;
    p.row_shift = image.row_shift;
    p.level = LevelOf(item);
    p.mask = PlainMask(item);
    return p;
}

void DrawPlainUpright(Render2D& render, const DrawItem& item, const ImageFrame& frame, const Image& image,
                      const AlignedWalk& walk) {
    ScreenClip clip;
    if (!Addressable(image, image.pixels) || !ClipToViewport(render, walk.x, walk.y, walk.w, walk.h, clip))
        return;
    const i64 du = StepOf(walk.along, walk.w);
    const i64 dv = StepOf(walk.down, walk.h);
    const PlainWrite write = PlainWriteOf(item, frame);
    SpanParams p = PlainParams(item, image);
    p.count = clip.x1 - clip.x0;
    p.u = Wrap(i64{walk.along.from} * kOne + i64{clip.x0 - walk.x} * du);
    p.du = static_cast<i32>(Wrap(du));
    u32 v = Wrap(i64{walk.down.from} * kOne + i64{clip.y0 - walk.y} * dv);
    for (i32 y = clip.y0; y < clip.y1; ++y, v += Wrap(dv)) {
        p.dest = render.back_buffer + i64{y} * render.width + clip.x0;
        p.v = v << image.row_shift;
        if (write == PlainWrite::kBlended)
            SpanBlend4444(p);
        else
            WritePlainRow(p, write == PlainWrite::kKeyed);
    }
}

// A turned piece: which item corner is its on-screen top-left and how the texture runs.
struct Turn {
    i32 first_corner;
    bool rows_walk_u;
    bool u_grows;  // unmirrored directions
    bool v_grows;
};

constexpr Turn kTurn90 = {3, false, true, false};
constexpr Turn kTurn180 = {2, true, false, false};
constexpr Turn kTurn270 = {1, false, false, true};

void BlitTurned(Render2D& render, const DrawItem& item, const Turn& turn) {
    ImageFrame* frame = item.item_frame;
    if (!render.direct_color || !frame)
        return;
    const RefPtr<Image> image = frame->image;
    if (!image)
        return;
    const i16* c = item.item_corners;
    auto corner_x = [&](i32 i) { return i32{c[2 * ((turn.first_corner + i) & 3)]}; };
    auto corner_y = [&](i32 i) { return i32{c[2 * ((turn.first_corner + i) & 3) + 1]}; };
    AlignedWalk walk;
    walk.x = corner_x(0);
    walk.y = corner_y(0);
    walk.w = corner_x(1) - walk.x;
    walk.h = corner_y(3) - walk.y;
    if (walk.w <= 0 || walk.h <= 0)
        return;
    const bool scaled = IsScaled(*frame, walk.w, walk.h);
    const bool u_grows = turn.u_grows != ((item.item_flags & kItemMirrorX) != 0);
    const bool v_grows = turn.v_grows != ((item.item_flags & kItemMirrorY) != 0);
    const AxisEnds u = TurnedAxis(frame->x, frame->w, u_grows, scaled);
    const AxisEnds v = TurnedAxis(frame->y, frame->h, v_grows, scaled);
    walk.rows_walk_u = turn.rows_walk_u;
    walk.along = turn.rows_walk_u ? u : v;
    walk.down = turn.rows_walk_u ? v : u;
    walk.filter_margin = kTurnedFilterMargin;
    DrawAlignedRows(render, item, *frame, *image, item.item_palette, walk);
}

// Length of a screen edge in whole pixels.
i32 EdgeLength(i32 dx, i32 dy) {
    return static_cast<i32>(std::sqrt(static_cast<double>(i64{dx} * dx + i64{dy} * dy)));
}

// One corner of a quad on screen with its texel coordinate.
struct QuadCorner {
    i32 x, y, u, v;
};

// Makes the prepared piece of a quad's two triangles from their spans with the vertices moved by
// (-x, -y), the piece's anchor then being (x, y): first counted, then sampled.
void PrepareQuad(PreparedPieces& pieces, PreparedPiece& piece, const TriangleVertex first[3],
                 const TriangleVertex second[3], i32 x, i32 y, const u32* colours, const Image& image,
                 const i8 tint[3]) {
    struct Walk {
        PreparedPiece* piece = nullptr;
        SpanParams params;
        i32 spans = 0;
        u32 samples = 0;
    } walk;
    constexpr i64 kFar = i64{1} << 21;
    const TriangleClip everywhere{-kFar, -kFar, kFar, kFar};
    TriangleVertex moved[2][3];
    for (int i = 0; i < 3; ++i) {
        moved[0][i] = {first[i].x - x, first[i].y - y, first[i].u, first[i].v};
        moved[1][i] = {second[i].x - x, second[i].y - y, second[i].u, second[i].v};
    }
    auto count = [](void* context, const TriangleSpan& span) {
        Walk& w = *static_cast<Walk*>(context);
        ++w.spans;
        w.samples += static_cast<u32>(span.count);
    };
    for (const auto& triangle : moved)
        TriangleSpans(triangle, everywhere, count, &walk);
    if (walk.samples > PreparedPieces::kMaxSamples ||
        !ImageRuns::MakePiece(pieces, piece, walk.spans, walk.samples))
        return;
    walk.piece = &piece;
    SpanParams& p = walk.params;
    p.palette = colours;
    p.indices = image.indices;
    p.u_mask = image.u_mask;
    p.v_mask = image.v_mask;
    p.row_shift = image.row_shift;
    for (int i = 0; i < 3; ++i)
        p.tint[i] = tint[i];
    walk.spans = 0;
    walk.samples = 0;
    auto sample = [](void* context, const TriangleSpan& span) {
        Walk& w = *static_cast<Walk*>(context);
        const u32 shift = static_cast<u32>(w.params.row_shift) & 15;
        w.piece->spans[w.spans++] =
            PreparedSpan{static_cast<i32>(span.y), static_cast<i32>(span.x), span.count, w.samples};
        w.params.count = span.count;
        w.params.u = span.u;
        w.params.v = span.v << shift;
        w.params.du = static_cast<i32>(span.du);
        w.params.dv = static_cast<i32>(span.dv << shift);
        w.params.dest = w.piece->samples + w.samples;
        FilterSamples(w.params);
        w.samples += static_cast<u32>(span.count);
    };
    for (const auto& triangle : moved)
        TriangleSpans(triangle, everywhere, sample, &walk);
}

// Plain-mode quad: the edges are walked into the span records (16.16 x, u and v at each row's left and
// right end), then each row is written from its left to its right end with the middle row's steps.
void DrawPlainQuad(Render2D& render, const DrawItem& item, const ImageFrame& frame, const Image& image,
                   const QuadCorner corners[4]) {
    if (!Addressable(image, image.pixels) || !render.spans)
        return;
    i32 top = INT_MAX, bottom = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        top = Min(top, corners[i].y);
        bottom = Max(bottom, corners[i].y);
    }
    const i32 first = Max(top, Max(render.vp_y0, 0));
    const i32 end = Min(bottom, Min(Min(render.vp_y1, render.height), render.span_count));
    if (first >= end)
        return;
    for (i32 y = first; y < end; ++y) {
        render.spans[y].left_x = INT_MAX;
        render.spans[y].right_x = INT_MIN;
    }
    for (int i = 0; i < 4; ++i) {
        const QuadCorner& a = corners[i];
        const QuadCorner& b = corners[(i + 1) & 3];
        if (a.y == b.y)
            continue;
        const i64 dy = b.y - a.y;
        const i32 y0 = Max(Min(a.y, b.y), first);
        const i32 y1 = Min(Max(a.y, b.y), end);
        for (i32 y = y0; y < y1; ++y) {
            const i64 t = y - a.y;
            const i32 x = static_cast<i32>(i64{a.x} * kOne + i64{b.x - a.x} * kOne * t / dy);
            const i32 u = static_cast<i32>(Wrap(i64{a.u} * kOne + i64{b.u - a.u} * kOne * t / dy));
            const i32 v = static_cast<i32>(Wrap(i64{a.v} * kOne + i64{b.v - a.v} * kOne * t / dy));
            SpanRecord& span = render.spans[y];
            if (x < span.left_x)
                span.left_x = x, span.left_u = u, span.left_v = v;
            if (x > span.right_x)
                span.right_x = x, span.right_u = u, span.right_v = v;
        }
    }

    const SpanRecord& middle = render.spans[first + (end - first) / 2];
    i64 du = 0, dv = 0;
    if (middle.right_x > middle.left_x) {
        const i64 width = i64{middle.right_x} - middle.left_x;
        du = i64{static_cast<i32>(static_cast<u32>(middle.right_u) - static_cast<u32>(middle.left_u))} *
             kOne / width;
        dv = i64{static_cast<i32>(static_cast<u32>(middle.right_v) - static_cast<u32>(middle.left_v))} *
             kOne / width;
    }
    const PlainWrite write = PlainWriteOf(item, frame);
    SpanParams p = PlainParams(item, image);
    p.du = static_cast<i32>(Wrap(du));
    p.dv = static_cast<i32>(Wrap(dv) << image.row_shift);
    const i32 clip_x0 = Max(render.vp_x0, 0);
    const i32 clip_x1 = Min(render.vp_x1, render.width);
    for (i32 y = first; y < end; ++y) {
        const SpanRecord& span = render.spans[y];
        if (span.left_x > span.right_x)
            continue;
        // Pixels whose left edge lies in [left, right): from the ceilings of both ends.
        const i64 left = span.left_x;
        i32 x0 = static_cast<i32>((left + kOne - 1) >> 16);
        i32 x1 = static_cast<i32>((i64{span.right_x} + kOne - 1) >> 16);
        const i64 lead = (i64{x0} << 16) - left;
        const i32 skip = Max(clip_x0 - x0, 0);
        x0 += skip;
        x1 = Min(x1, clip_x1);
        if (x0 >= x1)
            continue;
        const i64 pre = lead + i64{skip} * kOne;
        p.dest = render.back_buffer + i64{y} * render.width + x0;
        p.count = x1 - x0;
        p.u = Wrap(i64{span.left_u} + WrappingProduct16(du, pre));
        p.v = Wrap(i64{span.left_v} + WrappingProduct16(dv, pre)) << image.row_shift;
        if (write == PlainWrite::kBlended)
            SpanBlend4444UV(p);
        else
            WritePlainRow(p, write == PlainWrite::kKeyed);
    }
}

}  // namespace

// What DrawAlignedRows draws for the piece, without working out steps, filtering and spans.
Render2D::Unscaled Render2D::PrepareUnscaled(const DrawItem& item, RunParams& p) {
    if (!item.item_frame)
        return Unscaled::kOther;
    const ImageFrame& frame = *item.item_frame;
    const i16* c = item.item_corners;
    const i32 x = c[0], y = c[1], w = frame.w, h = frame.h;
    Image* image = frame.image.Get();
    const ColorTable* palette = item.item_palette;
    BlitEffects effects;
    if (!direct_color || (item.item_flags & (kItemMirrorX | kItemMirrorY)) != 0 || !image ||
        frame.next_variant || c[2] - x != w || c[7] - y != h || w <= 0 || h <= 0 || force_filter != 0 ||
        !BlitPalette::EffectsOf(item, palette, effects))
        return Unscaled::kOther;
    ScreenClip clip;
    if (!ClipToViewport(*this, x, y, w, h, clip))
        return Unscaled::kHidden;
    const u32 along = Wrap(i64{frame.x} * kOne + i64{clip.x0 - x} * kOne);
    const u32 down = Wrap(i64{frame.y} * kOne + i64{clip.y0 - y} * kOne);
    const i32 level = LevelOf(item);
    const bool blended = (frame.flags & kFrameBlended) != 0 || level < 16;
    return UnscaledRunParams(*this, *image, *palette, effects, clip, along, false, down, kOne, blended, level,
                             p)
               ? Unscaled::kReady
               : Unscaled::kSpans;
}

void Render2D::BlitPieceUpright(DrawItem& item, bool runs_asked) {
    if (!item.item_frame)
        return;
    const i16* c = item.item_corners;
    AlignedWalk walk;
    walk.x = c[0];
    walk.y = c[1];
    walk.w = c[2] - c[0];
    walk.h = c[7] - c[1];
    if (walk.w <= 0 || walk.h <= 0)
        return;
    ImageFrame* frame = item.item_frame;
    if (frame->next_variant)
        frame = ClosestVariant(frame, Max(walk.w, walk.h));
    Image* image = frame->image.Get();  // the frame holds it while the piece is drawn
    if (!image)
        return;
    const bool scaled = IsScaled(*frame, walk.w, walk.h);
    walk.along = UprightU(*frame, (item.item_flags & kItemMirrorX) != 0, scaled);
    walk.down = UprightV(*frame, (item.item_flags & kItemMirrorY) != 0, scaled);
    walk.rows_walk_u = true;
    walk.filter_margin = kUprightFilterMargin;
    walk.runs_asked = runs_asked;
    if (direct_color)
        DrawAlignedRows(*this, item, *frame, *image, PaletteOf(item, *frame, *image), walk);
    else
        DrawPlainUpright(*this, item, *frame, *image, walk);
}

void Render2D::BlitPieceRot90(DrawItem& item) {
    BlitTurned(*this, item, kTurn90);
}

void Render2D::BlitPieceRot180(DrawItem& item) {
    BlitTurned(*this, item, kTurn180);
}

void Render2D::BlitPieceRot270(DrawItem& item) {
    BlitTurned(*this, item, kTurn270);
}

void Render2D::BlitPiece(DrawItem& item) {
    if (!item.item_frame)
        return;
    const i16* c = item.item_corners;
    const i32 size = Max(EdgeLength(c[2] - c[0], c[3] - c[1]), EdgeLength(c[4] - c[2], c[5] - c[3]));
    ImageFrame* frame = item.item_frame;
    if (frame->next_variant)
        frame = ClosestVariant(frame, size);
    const RefPtr<Image> image = frame->image;
    if (!image)
        return;
    i32 u0 = frame->x, u1 = frame->x + frame->w, v0 = frame->y, v1 = frame->y + frame->h;
    if (item.item_flags & kItemMirrorX)
        u0 = u1, u1 = frame->x;
    if (item.item_flags & kItemMirrorY)
        v0 = v1, v1 = frame->y;
    const QuadCorner corners[4] = {
        {c[0], c[1], u0, v0}, {c[2], c[3], u1, v0}, {c[4], c[5], u1, v1}, {c[6], c[7], u0, v1}};

    if (!direct_color) {
        DrawPlainQuad(*this, item, *frame, *image, corners);
        return;
    }
    if (!Addressable(*image, image->indices))
        return;
    // A piece of a few pixels is drawn from its prepared samples once made.
    i32 box_x0 = c[0], box_x1 = c[0], box_y0 = c[1], box_y1 = c[1];
    for (int i = 1; i < 4; ++i) {
        box_x0 = Min(box_x0, c[2 * i]), box_x1 = Max(box_x1, c[2 * i]);
        box_y0 = Min(box_y0, c[2 * i + 1]), box_y1 = Max(box_y1, c[2 * i + 1]);
    }
    const bool prepare = u64{static_cast<u32>(box_x1 - box_x0 + 1)} * static_cast<u32>(box_y1 - box_y0 + 1) <=
                         PreparedPieces::kMaxSamples;
    std::optional<BlitPalette> prepared;
    PreparedPieces* pieces = nullptr;
    const u32* colours = BlitColours(*this, item, *image, PaletteOf(item, *frame, *image), prepared,
                                     prepare ? &pieces : nullptr);
    if (!colours)
        return;
    auto vertex = [&](int i) {
        return TriangleVertex{corners[i].x, corners[i].y, corners[i].u, corners[i].v};
    };
    const TriangleVertex first[3] = {vertex(0), vertex(2), vertex(1)};
    const TriangleVertex second[3] = {vertex(2), vertex(0), vertex(3)};
    if (pieces) {
        PreparedKey key;
        const i32 words[] = {2,           u0,          u1,          v0,          v1,         c[2] - c[0],
                             c[3] - c[1], c[4] - c[0], c[5] - c[1], c[6] - c[0], c[7] - c[1]};
        std::copy(std::begin(words), std::end(words), key.words);
        bool make = false;
        PreparedPiece& piece = pieces->Find(key, make);
        if (make)
            PrepareQuad(*pieces, piece, first, second, c[0], c[1], colours, *image, item.item_tint_steps);
        if (piece.made) {
            DrawPrepared(*this, piece, c[0], c[1], LevelOf(item));
            return;
        }
    }
    TriangleTarget target;
    target.vp_x0 = Max(vp_x0, 0);
    target.vp_y0 = Max(vp_y0, 0);
    target.vp_x1 = Min(vp_x1, width);
    target.vp_y1 = Min(vp_y1, height);
    target.buffer = back_buffer;
    target.pitch = width;
    target.indices = image->indices;
    target.palette = colours;
    target.u_mask = image->u_mask;
    target.v_mask = image->v_mask;
    target.row_shift = image->row_shift;
    target.level = LevelOf(item);
    RasterTriangle(first, target, item.item_tint_steps);
    RasterTriangle(second, target, item.item_tint_steps);
}

}  // namespace lumora
