// Run spans: copied rows trimmed to their visible texels, blended rows mixed texel by texel over the whole
// span in loops that carry no branches so that the compiler vectorises them (built for AVX2 as well).
#include "engine/render/run_spans.h"

#include <cstring>

#include "engine/render/image_runs.h"
#include "engine/render/packed_color.h"

namespace lumora {
namespace {

constexpr u32 kOpaque = 0x00FF0000;  // alpha byte of blended back-buffer words

[[gnu::always_inline]] inline bool Visible(u32 colour) {
    return (colour & 0x00FF0000) != 0;
}

// The blend weight of SpanBlend: level × (alpha >> 4) / 16 + 1. Mixing with weight 16 gives the colour
// itself under the opaque alpha byte, as SpanBlend's shortcut does.
[[gnu::always_inline]] inline u32 Mixed(u32 dest, u32 c, u32 level) {
    const u32 m = ((level * ((c >> 20) & 0xF)) >> 4) + 1;
    return kOpaque | packed::Pack(packed::Mix(packed::Spread(dest), 16 - m, packed::Spread(c), m));
}

// Applies op to the n texels from src: src[k] goes to out[k], or to out[n - 1 - k] when reversed.
template <bool kReversed, typename Op>
[[gnu::always_inline]] inline void EachTexel(u32* __restrict out, const u32* __restrict src, i32 n, Op op) {
    if constexpr (kReversed) {
        for (i32 k = 0; k < n; ++k)
            out[n - 1 - k] = op(src[k], out[n - 1 - k]);
    } else {
        for (i32 k = 0; k < n; ++k)
            out[k] = op(src[k], out[k]);
    }
}

// Walks the rows that show a visible texel inside the span. Trimmed: Draw(out, src, n, solid) writes the
// row's visible texels inside the span, out being the lowest back-buffer word they cover, solid when none
// of them is transparent. Not trimmed: Draw(out, src, n, solid) writes the whole span, so that every row
// of a piece runs the same loop the same number of times; solid when every texel of the span is visible.
template <bool kReversed, bool kTrimmed, typename Draw>
[[gnu::always_inline]] inline void WalkRows(const RunParams& p, Draw draw) {
    const u32 lo = p.column, hi = p.column + static_cast<u32>(p.count);
    const u32 shift = static_cast<u32>(p.row_shift) & 15;
    const RunRows& source = p.source;
    u32* dest = p.dest;
    u32 v = p.v;
    for (i32 row = 0; row < p.rows; ++row, dest += p.pitch, v += p.dv) {
        const u32 texel_row = ((v << shift) & p.v_mask) >> (16 + shift);
        const RowExtent extent = source.rows[texel_row];
        const u32* colors = source.colors + (texel_row << shift);
        if constexpr (kTrimmed) {
            const u32 a = extent.first > lo ? extent.first : lo;
            const u32 b = extent.end < hi ? extent.end : hi;
            if (a < b)
                draw(kReversed ? dest + (hi - b) : dest + (a - lo), colors + a, static_cast<i32>(b - a),
                     extent.solid != 0);
        } else if (extent.first < hi && extent.end > lo) {
            draw(dest, colors + lo, p.count, extent.solid != 0 && extent.first <= lo && extent.end >= hi);
        }
    }
}

// Copied rows are trimmed: a solid row is one memcpy.
template <bool kReversed>
[[gnu::always_inline]] inline void Copy(const RunParams& p) {
    WalkRows<kReversed, true>(p, [](u32* out, const u32* src, i32 n, bool solid) {
        if (!solid)
            EachTexel<kReversed>(out, src, n, [](u32 c, u32 d) { return Visible(c) ? c : d; });
        else if constexpr (kReversed)
            EachTexel<true>(out, src, n, [](u32 c, u32) { return c; });
        else
            std::memcpy(out, src, static_cast<size_t>(n) * sizeof(u32));
    });
}

// Blended rows are mixed over the whole span.
template <bool kReversed>
[[gnu::always_inline]] inline void Blend(const RunParams& p) {
    const u32 level = p.level < 0 ? 0u : (p.level > 16 ? 16u : static_cast<u32>(p.level));
    WalkRows<kReversed, false>(p, [level](u32* out, const u32* src, i32 n, bool) {
        EachTexel<kReversed>(out, src, n,
                             [level](u32 c, u32 d) { return Visible(c) ? Mixed(d, c, level) : d; });
    });
}

template <bool kReversed>
[[gnu::always_inline]] inline void Draw(const RunParams& p) {
    if (p.mode == RunMode::kBlend)
        Blend<kReversed>(p);
    else
        Copy<kReversed>(p);
}

}  // namespace

__attribute__((target_clones("avx2", "default"))) void DrawRunRows(const RunParams& p) {
    if (p.reversed)
        Draw<true>(p);
    else
        Draw<false>(p);
}

}  // namespace lumora
