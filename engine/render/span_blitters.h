// Span blitters: draw one screen row of a picture piece; the sprite blitters choose one per row.
#pragma once

#include "engine/core/types.h"

namespace lumora {

// Everything one span reads, already clipped: the functions only run their loop.
struct SpanParams {
    u32* dest = nullptr;           // first back-buffer word of the row
    i32 count = 0;                 // pixels to write, at least 1
    const u32* palette = nullptr;  // direct-colour mode: RGB565 in bits 0-15, alpha in bits 16-23; an
                                   // entry for every index the image holds
    const u8* indices = nullptr;   // direct-colour mode: the image's palette indices
    const u16* texels = nullptr;   // plain mode: the image's 4444 pixels
    u32 u = 0;                     // 16.16 texture coordinates; v is already shifted left by row_shift
    u32 v = 0;
    i32 du = 0;  // per pixel; dv likewise shifted
    i32 dv = 0;
    u32 u_mask = 0;
    u32 v_mask = 0;
    i32 row_shift = 0;
    i32 level = 16;                // 0..16
    i8 tint[3] = {0, 0, 0};        // red, green, blue steps in RGB565 units
    u16 mask = 0xFFFF;             // plain mode: the 4444 colour mask
    const u32* samples = nullptr;  // MixSamples: the span's FilterSamples words
};

// Direct-colour spans. A texel whose alpha byte is 0 is never written.
void SpanCopy(const SpanParams& p);
void SpanBlend(const SpanParams& p);
void SpanTint(const SpanParams& p);
void SpanTintBlend(const SpanParams& p);
void SpanFilterBlend(const SpanParams& p);
void SpanFilterTintBlend(const SpanParams& p);

// The bilinear samples of a filtered span taken apart from their mixing: FilterSamples writes to p.dest,
// for each of the span's p.count pixels, the word of its sample (the filtered colour, tinted when a tint
// step is not 0, in the spread form of packed::Spread, with the sample's alpha 0..15 in bits 27-30);
// MixSamples mixes p.count such words from p.samples into the back-buffer words at p.dest at p.level as
// SpanFilterBlend (or SpanFilterTintBlend) mixes its samples. Together they draw what those spans draw.
void FilterSamples(const SpanParams& p);
void MixSamples(const SpanParams& p);
constexpr u32 kSampleAlphaShift = 27;

// Plain-mode spans: 4444 writes into the low half of each word; texels with alpha nibble 0 are skipped.
// SpanBlend4444 steps u only (v fixed for the row); SpanBlend4444UV steps both.
void SpanBlend4444(const SpanParams& p);
void SpanBlend4444UV(const SpanParams& p);

// One vertex of a textured triangle: screen position in pixels, texture position in texels.
struct TriangleVertex {
    i32 x, y, u, v;
};

// Where RasterTriangle draws and what it samples.
struct TriangleTarget {
    i32 vp_x0 = 0, vp_y0 = 0, vp_x1 = 0, vp_y1 = 0;  // viewport edges, maximum exclusive
    u32* buffer = nullptr;
    i32 pitch = 0;  // words per row
    const u8* indices = nullptr;
    const u32* palette = nullptr;
    u32 u_mask = 0;
    u32 v_mask = 0;
    i32 row_shift = 0;
    i32 level = 16;
};

// The edges a triangle's spans are cut to, maximum exclusive.
struct TriangleClip {
    i64 x0, y0, x1, y1;
};

// One span of a triangle: its row, first pixel and length, the 16.16 texture coordinates at that pixel (v
// not shifted by the row shift) and their steps per pixel.
struct TriangleSpan {
    i64 y = 0, x = 0;
    i32 count = 0;
    u32 u = 0, v = 0;
    u32 du = 0, dv = 0;
};
using TriangleSpanVisitor = void (*)(void* context, const TriangleSpan& span);

// Hands visit the spans RasterTriangle covers with the vertices inside the clip, row by row in its order.
// A span's values do not depend on the clip but for its cut: vertices moved by whole pixels give the same
// spans moved alike.
void TriangleSpans(const TriangleVertex vertices[3], const TriangleClip& clip, TriangleSpanVisitor visit,
                   void* context);

// Covers one triangle with filtered, blended spans (tinted when any tint step is non-zero). The chain of
// edges that follows the vertex order forwards from the top vertex is the left side, so a piece's
// clockwise corners go in as (0, 2, 1) and (2, 0, 3); the other winding covers nothing. Writes only
// inside the viewport (which lies inside the buffer); vertices beyond 2^20 pixels or texels draw nothing.
void RasterTriangle(const TriangleVertex vertices[3], const TriangleTarget& target, const i8 tint[3]);

}  // namespace lumora
