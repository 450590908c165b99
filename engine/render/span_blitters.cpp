// Span blitters: one screen row of a picture piece, nearest or bilinear, copied, tinted or blended.
#include "engine/render/span_blitters.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/render/packed_color.h"

namespace lumora {

namespace {

constexpr u32 kTexel = 0x10000;      // one texel in 16.16
constexpr u32 kOpaque = 0x00FF0000;  // alpha byte of blended back-buffer words

// The level as the spans use it: 0..16 whatever the caller passed.
inline u32 Level(const SpanParams& p) {
    return p.level < 0 ? 0u : (p.level > 16 ? 16u : static_cast<u32>(p.level));
}

inline u32 AlphaOf(u32 colour) {
    return (colour >> 16) & 0xFF;
}

// The texel colour at (u, v) of a direct-colour image; v is shifted by the row shift.
inline u32 Fetch(const u32* palette, const u8* indices, u32 u, u32 v, u32 u_mask, u32 v_mask) {
    return palette[indices[((v & v_mask) | (u & u_mask)) >> 16]];
}

// The destination blended towards colour c with weight m (1..16) out of 16; alpha byte 0xFF. Weight 16
// gives c itself, without the arithmetic.
inline u32 BlendOver(u32 dest, u32 c, u32 m) {
    if (m == 16)
        return kOpaque | (c & 0xFFFF);
    return kOpaque | packed::Pack(packed::Mix(packed::Spread(dest), 16 - m, packed::Spread(c), m));
}

// Nearest-texel spans differ only in what they make of a texel that is not transparent; Write turns it
// into the new back-buffer word given the old one.
template <typename Write>
inline void NearestSpan(const SpanParams& p, Write write) {
    u32* dest = p.dest;
    const u32* palette = p.palette;
    const u8* indices = p.indices;
    const u32 u_mask = p.u_mask, v_mask = p.v_mask;
    const u32 du = static_cast<u32>(p.du), dv = static_cast<u32>(p.dv);
    u32 u = p.u, v = p.v;
    if (du == kTexel && dv == 0 && p.count > 0 &&
        ((u & u_mask) >> 16) + static_cast<u32>(p.count) <= (u_mask >> 16) + 1) {
        // Unscaled and inside one texture row: the indices are read in a straight line.
        const u8* texel = indices + (((v & v_mask) | (u & u_mask)) >> 16);
        for (const u32* end = dest + p.count; dest != end; ++dest) {
            const u32 t = palette[*texel++];
            if (AlphaOf(t) != 0)
                *dest = write(t, *dest);
        }
        return;
    }
    for (i32 n = p.count; n > 0; --n, ++dest) {
        const u32 t = Fetch(palette, indices, u, v, u_mask, v_mask);
        if (AlphaOf(t) != 0)
            *dest = write(t, *dest);
        u += du;
        v += dv;
    }
}

// The four texels one bilinear sample reads: top-left, top-right, bottom-left, bottom-right.
struct FilterTexels {
    u32 a, b, c, d;
};

// The texture a bilinear span samples.
struct FilterTexture {
    explicit FilterTexture(const SpanParams& p)
        : palette(p.palette),
          indices(p.indices),
          u_mask(p.u_mask),
          v_mask(p.v_mask),
          next_row(kTexel << (static_cast<u32>(p.row_shift) & 15)),
          fv_shift(12 + (static_cast<u32>(p.row_shift) & 15)) {}

    FilterTexels Read(u32 u, u32 v) const {
        const u32 u0 = u & u_mask, u1 = (u + kTexel) & u_mask;
        const u32 v0 = v & v_mask, v1 = (v + next_row) & v_mask;
        return {palette[indices[(v0 | u0) >> 16]], palette[indices[(v0 | u1) >> 16]],
                palette[indices[(v1 | u0) >> 16]], palette[indices[(v1 | u1) >> 16]]};
    }

    const u32* palette;
    const u8* indices;
    u32 u_mask, v_mask;
    u32 next_row;  // one texel row in the shifted v
    u32 fv_shift;  // v's fraction sixteenths lie above this bit
};

// The sample's alpha (0..15) at (u, v) of the four texels.
inline u32 SampleAlpha(const FilterTexels& t, u32 fu, u32 fv) {
    const u32 top = (AlphaOf(t.b) * fu + AlphaOf(t.a) * (16 - fu)) >> 4;
    const u32 bottom = (AlphaOf(t.d) * fu + AlphaOf(t.c) * (16 - fu)) >> 4;
    return (bottom * fv + top * (16 - fv)) >> 8;
}

// The filtered RGB565 colour of the four texels.
inline u32 SampleColour(const FilterTexels& t, u32 fu, u32 fv) {
    const u32 top_colour = packed::Mix(packed::Spread(t.a), 16 - fu, packed::Spread(t.b), fu);
    const u32 bottom_colour = packed::Mix(packed::Spread(t.c), 16 - fu, packed::Spread(t.d), fu);
    return packed::Pack(packed::Mix(top_colour, 16 - fv, bottom_colour, fv));
}

// A back-buffer word with a sample of alpha a and spread colour mixed in at the level; the word itself when
// the sample is too faint.
inline u32 MixSample(u32 dest, u32 spread_colour, u32 a, u32 level) {
    const u32 weight = level * a;
    if (weight <= 15)
        return dest;
    const u32 w = weight >> 4;
    return kOpaque | packed::Pack(packed::Mix(packed::Spread(dest), 15 - w, spread_colour, w + 1));
}

// Bilinear spans: Shade turns the filtered RGB565 colour into the colour that is mixed in.
template <typename Shade>
inline void FilterSpan(const SpanParams& p, Shade shade) {
    const FilterTexture texture(p);
    u32* dest = p.dest;
    const u32 du = static_cast<u32>(p.du), dv = static_cast<u32>(p.dv);
    const u32 level = Level(p);
    u32 u = p.u, v = p.v;
    for (i32 n = p.count; n > 0; --n, ++dest, u += du, v += dv) {
        const FilterTexels t = texture.Read(u, v);
        const u32 fu = (u >> 12) & 0xF, fv = (v >> texture.fv_shift) & 0xF;
        const u32 a = SampleAlpha(t, fu, fv);
        if (level * a <= 15)
            continue;
        *dest = MixSample(*dest, packed::Spread(shade(SampleColour(t, fu, fv))), a, level);
    }
}

#if defined(__x86_64__)

#define LM_AVX2 __attribute__((target("avx2")))
#define LM_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

LM_AVX2_INLINE __m256i Set(u32 value) {
    return _mm256_set1_epi32(static_cast<int>(value));
}

// packed::Spread, Pack and Mix on eight colours.
LM_AVX2_INLINE __m256i Spread8(__m256i c) {
    return _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(c, Set(0x07E0)), 16),
                           _mm256_and_si256(c, Set(0xF81F)));
}
LM_AVX2_INLINE __m256i Pack8(__m256i x) {
    return _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(x, 16), Set(0x07E0)),
                           _mm256_and_si256(x, Set(0xF81F)));
}
LM_AVX2_INLINE __m256i Mix8(__m256i a, __m256i wa, __m256i b, __m256i wb) {
    const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(a, wa), _mm256_mullo_epi32(b, wb));
    return _mm256_and_si256(_mm256_srli_epi32(sum, 4), Set(packed::kSpreadMask));
}
LM_AVX2_INLINE __m256i Alpha8(__m256i c) {
    return _mm256_and_si256(_mm256_srli_epi32(c, 16), Set(0xFF));
}

// SpanFilterBlend eight pixels at a time: the texels are read one by one, the weights and colours worked
// out for all eight together, and each pixel whose weight is too small keeps its word. The last block
// reads and writes only the pixels of the span (its other lanes read transparent texels), through a copy
// of its words: AVX2's masked loads and stores are slow on some processors.
LM_AVX2 __attribute__((noinline)) void FilterBlendAvx2(const SpanParams& p) {
    const FilterTexture texture(p);
    u32* dest = p.dest;
    const u32 du = static_cast<u32>(p.du), dv = static_cast<u32>(p.dv);
    const __m128i fv_shift = _mm_cvtsi32_si128(static_cast<int>(texture.fv_shift));
    const __m256i level = Set(Level(p));
    const __m256i sixteen = Set(16);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const i32 count = p.count;
    u32 u = p.u, v = p.v;
    alignas(32) u32 a[8], b[8], c[8], d[8];
    alignas(32) u32 words[8] = {};
    for (i32 k = 0; k < count; k += 8, dest += 8) {
        const i32 n = count - k < 8 ? count - k : 8;
        const __m256i us = _mm256_add_epi32(Set(u), _mm256_mullo_epi32(lane, Set(du)));
        const __m256i vs = _mm256_add_epi32(Set(v), _mm256_mullo_epi32(lane, Set(dv)));
        for (int i = 0; i < n; ++i, u += du, v += dv) {
            const FilterTexels t = texture.Read(u, v);
            a[i] = t.a, b[i] = t.b, c[i] = t.c, d[i] = t.d;
        }
        for (int i = n; i < 8; ++i)
            a[i] = b[i] = c[i] = d[i] = 0;
        const __m256i ta = _mm256_load_si256(reinterpret_cast<const __m256i*>(a));
        const __m256i tb = _mm256_load_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i tc = _mm256_load_si256(reinterpret_cast<const __m256i*>(c));
        const __m256i td = _mm256_load_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i fu = _mm256_and_si256(_mm256_srli_epi32(us, 12), Set(0xF));
        const __m256i fv = _mm256_and_si256(_mm256_srl_epi32(vs, fv_shift), Set(0xF));
        const __m256i rest_u = _mm256_sub_epi32(sixteen, fu), rest_v = _mm256_sub_epi32(sixteen, fv);
        const __m256i top = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(Alpha8(tb), fu), _mm256_mullo_epi32(Alpha8(ta), rest_u)), 4);
        const __m256i bottom = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(Alpha8(td), fu), _mm256_mullo_epi32(Alpha8(tc), rest_u)), 4);
        const __m256i weight = _mm256_mullo_epi32(
            level, _mm256_srli_epi32(
                       _mm256_add_epi32(_mm256_mullo_epi32(bottom, fv), _mm256_mullo_epi32(top, rest_v)), 8));
        const __m256i top_colour = Mix8(Spread8(ta), rest_u, Spread8(tb), fu);
        const __m256i bottom_colour = Mix8(Spread8(tc), rest_u, Spread8(td), fu);
        const __m256i colour = Pack8(Mix8(top_colour, rest_v, bottom_colour, fv));
        const __m256i w = _mm256_srli_epi32(weight, 4);
        u32* at = dest;
        if (n < 8) {
            for (int i = 0; i < n; ++i)
                words[i] = dest[i];
            at = words;
        }
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i mixed =
            _mm256_or_si256(Set(kOpaque), Pack8(Mix8(Spread8(old), _mm256_sub_epi32(Set(15), w),
                                                     Spread8(colour), _mm256_add_epi32(w, Set(1)))));
        // weight <= 15 keeps the old word; weight stays below 2^31, so the signed comparison holds.
        const __m256i keep = _mm256_cmpgt_epi32(Set(16), weight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_blendv_epi8(mixed, old, keep));
        if (n < 8)
            for (int i = 0; i < n; ++i)
                dest[i] = words[i];
    }
}

#undef LM_AVX2
#undef LM_AVX2_INLINE

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#else

bool HasAvx2() {
    return false;
}

#endif

// Chosen once, when the program is loaded.
const bool g_filter_avx2 = HasAvx2();

// Plain-mode blend of one 4444 texel over the low half of a back-buffer word.
inline u32 Blend4444(u32 t, u32 dest_word, u32 level, u32 mask) {
    const u32 s = (level * ((t >> 12) + 1)) >> 4;
    const u32 ds = 16 - s;
    const u32 src = t & mask;
    const u32 dst = dest_word & 0xFFFF;
    const u32 src_spread = (src & 0xF0) << 12 | (src & 0x0F0F);
    const u32 dst_spread = (dst & 0xF0) << 12 | (dst & 0x0F0F);
    const u32 x = (src_spread * s + dst_spread * ds) >> 4;
    const u32 colour = ((x >> 12) & 0xF0) | (x & 0x0F0F);
    const u32 alpha = (((mask >> 12) & 0xF) * s + ((dst >> 12) & 0xF) * ds) >> 4;
    return (dest_word & 0xFFFF0000) | alpha << 12 | colour;
}

template <bool kStepV>
inline void Span4444(const SpanParams& p) {
    u32* dest = p.dest;
    const u16* texels = p.texels;
    const u32 u_mask = p.u_mask, v_mask = p.v_mask;
    const u32 du = static_cast<u32>(p.du), dv = kStepV ? static_cast<u32>(p.dv) : 0;
    const u32 level = Level(p);
    const u32 mask = p.mask;
    u32 u = p.u, v = p.v;
    for (i32 n = p.count; n > 0; --n, ++dest) {
        const u32 t = texels[((v & v_mask) | (u & u_mask)) >> 16];
        if (t > 0x0FFF)
            *dest = Blend4444(t, *dest, level, mask);
        u += du;
        v += dv;
    }
}

}  // namespace

void SpanCopy(const SpanParams& p) {
    NearestSpan(p, [](u32 t, u32) { return t; });
}

void SpanBlend(const SpanParams& p) {
    const u32 level = Level(p);
    NearestSpan(p,
                [level](u32 t, u32 dest) { return BlendOver(dest, t, level * (AlphaOf(t) >> 4) / 16 + 1); });
}

void SpanTint(const SpanParams& p) {
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    NearestSpan(p, [r, g, b](u32 t, u32) { return packed::Tint(t, r, g, b); });
}

void SpanTintBlend(const SpanParams& p) {
    const u32 level = Level(p);
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    NearestSpan(p, [level, r, g, b](u32 t, u32 dest) {
        return BlendOver(dest, packed::Tint(t, r, g, b), level * (AlphaOf(t) >> 4) / 16 + 1);
    });
}

void SpanFilterBlend(const SpanParams& p) {
#if defined(__x86_64__)
    if (g_filter_avx2) {
        FilterBlendAvx2(p);
        return;
    }
#endif
    FilterSpan(p, [](u32 colour) { return colour; });
}

void SpanFilterTintBlend(const SpanParams& p) {
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    FilterSpan(p, [r, g, b](u32 colour) { return packed::Tint(colour, r, g, b); });
}

void FilterSamples(const SpanParams& p) {
    u32* out = p.dest;
    const FilterTexture texture(p);
    const u32 du = static_cast<u32>(p.du), dv = static_cast<u32>(p.dv);
    const bool tinted = p.tint[0] != 0 || p.tint[1] != 0 || p.tint[2] != 0;
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    u32 u = p.u, v = p.v;
    for (i32 n = p.count; n > 0; --n, ++out, u += du, v += dv) {
        const FilterTexels t = texture.Read(u, v);
        const u32 fu = (u >> 12) & 0xF, fv = (v >> texture.fv_shift) & 0xF;
        u32 colour = SampleColour(t, fu, fv);
        if (tinted)
            colour = packed::Tint(colour, r, g, b);
        *out = SampleAlpha(t, fu, fv) << kSampleAlphaShift | packed::Spread(colour);
    }
}

void MixSamples(const SpanParams& p) {
    u32* dest = p.dest;
    const u32* samples = p.samples;
    const u32 l = p.level < 0 ? 0u : (p.level > 16 ? 16u : static_cast<u32>(p.level));
    for (i32 i = 0; i < p.count; ++i) {
        const u32 s = samples[i];
        dest[i] = MixSample(dest[i], s & packed::kSpreadMask, s >> kSampleAlphaShift, l);
    }
}

void SpanBlend4444(const SpanParams& p) {
    Span4444<false>(p);
}

void SpanBlend4444UV(const SpanParams& p) {
    Span4444<true>(p);
}

}  // namespace lumora
