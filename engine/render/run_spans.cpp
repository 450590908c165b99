// Run spans: transparent runs skipped whole, opaque runs copied, translucent runs blended texel by texel.
#include "engine/render/run_spans.h"

#include <cstring>

#include "engine/render/image_runs.h"
#include "engine/render/packed_color.h"

namespace lumora {
namespace {

constexpr u32 kOpaque = 0x00FF0000;  // alpha byte of blended back-buffer words

// The blend weight of SpanBlend: level × (alpha >> 4) / 16 + 1.
inline u32 BlendWeight(u32 colour, u32 level) {
    return ((level * ((colour >> 20) & 0xF)) >> 4) + 1;
}

// The destination blended towards c with weight m (1..16); weight 16 gives c itself.
inline u32 Mixed(u32 dest, u32 c, u32 m) {
    return kOpaque | packed::Pack(packed::Mix(packed::Spread(dest), 16 - m, packed::Spread(c), m));
}

// Applies op to n texels of a run: src[k] goes to out[k], or to out[n - 1 - k] when reversed. The loops
// carry no branches so that the compiler can vectorise them.
template <bool kReversed, typename Op>
inline void EachTexel(u32* out, const u32* src, i32 n, Op op) {
    if constexpr (kReversed) {
        for (i32 k = 0; k < n; ++k)
            out[n - 1 - k] = op(src[k], out[n - 1 - k]);
    } else {
        for (i32 k = 0; k < n; ++k)
            out[k] = op(src[k], out[k]);
    }
}

// Copies n >= 1 words in blocks of constant size, the last block of each size overlapping the one before,
// as a call to memcpy would but without the call: most runs are a few dozen words.
inline void CopyWords(u32* out, const u32* src, i32 n) {
    if (n >= 8) {
        for (i32 k = 0; k + 8 <= n; k += 8)
            std::memcpy(out + k, src + k, 32);
        std::memcpy(out + n - 8, src + n - 8, 32);
    } else if (n >= 4) {
        std::memcpy(out, src, 16);
        std::memcpy(out + n - 4, src + n - 4, 16);
    } else if (n >= 2) {
        std::memcpy(out, src, 8);
        std::memcpy(out + n - 2, src + n - 2, 8);
    } else {
        out[0] = src[0];
    }
}

// Walks the runs of every row that are not transparent; Draw(out, src, n, kind) writes the part of one
// inside the row, out being the lowest back-buffer word that part covers.
template <bool kReversed, typename Draw>
inline void WalkRuns(const RunParams& p, Draw draw) {
    const u32 lo = p.column, hi = p.column + static_cast<u32>(p.count);
    const u32 shift = static_cast<u32>(p.row_shift) & 15;
    const RunRows& source = p.source;
    u32* dest = p.dest;
    u32 v = p.v;
    for (i32 row = 0; row < p.rows; ++row, dest += p.pitch, v += p.dv) {
        const u32 texel_row = ((v << shift) & p.v_mask) >> (16 + shift);
        const u32* colors = source.colors + (texel_row << shift);
        const RunSpan* run =
            source.runs + source.row_first[texel_row] + source.next[(texel_row << shift) + lo];
        const RunSpan* end = source.runs + source.row_first[texel_row + 1];
        for (; run < end && run->start < hi; ++run) {
            const u32 a = run->start > lo ? run->start : lo;
            const u32 b = run->end < hi ? run->end : hi;
            draw(kReversed ? dest + (hi - b) : dest + (a - lo), colors + a, static_cast<i32>(b - a),
                 static_cast<RunKind>(run->kind));
        }
    }
}

template <bool kReversed>
void RunCopy(const RunParams& p) {
    WalkRuns<kReversed>(p, [](u32* out, const u32* src, i32 n, RunKind) {
        if constexpr (kReversed)
            EachTexel<true>(out, src, n, [](u32 c, u32) { return c; });
        else
            CopyWords(out, src, n);
    });
}

template <bool kReversed>
void RunTint(const RunParams& p) {
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    WalkRuns<kReversed>(p, [r, g, b](u32* out, const u32* src, i32 n, RunKind) {
        EachTexel<kReversed>(out, src, n, [r, g, b](u32 c, u32) { return packed::Tint(c, r, g, b); });
    });
}

// Blended runs: shade gives the colour mixed in for a texel colour (its alpha byte kept).
template <bool kReversed, typename Shade>
inline void BlendRuns(const RunParams& p, Shade shade) {
    const u32 level = p.level < 0 ? 0u : (p.level > 16 ? 16u : static_cast<u32>(p.level));
    WalkRuns<kReversed>(p, [level, shade](u32* out, const u32* src, i32 n, RunKind kind) {
        if (kind == RunKind::kOpaque && level == 16)
            EachTexel<kReversed>(out, src, n, [shade](u32 c, u32) { return kOpaque | (shade(c) & 0xFFFF); });
        else
            EachTexel<kReversed>(out, src, n, [level, shade](u32 c, u32 d) {
                return Mixed(d, shade(c), BlendWeight(c, level));
            });
    });
}

template <bool kReversed>
void RunBlend(const RunParams& p) {
    BlendRuns<kReversed>(p, [](u32 c) { return c; });
}

template <bool kReversed>
void RunTintBlend(const RunParams& p) {
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    BlendRuns<kReversed>(p, [r, g, b](u32 c) { return packed::Tint(c, r, g, b); });
}

}  // namespace

RunFunction ChooseRunSpan(bool tinted, bool blended, bool reversed) {
    if (tinted)
        return blended ? (reversed ? RunTintBlend<true> : RunTintBlend<false>)
                       : (reversed ? RunTint<true> : RunTint<false>);
    return blended ? (reversed ? RunBlend<true> : RunBlend<false>)
                   : (reversed ? RunCopy<true> : RunCopy<false>);
}

}  // namespace lumora
