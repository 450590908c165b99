// Run spans: copied rows trimmed to their visible texels, blended rows mixed texel by texel over the whole
// span in loops that carry no branches so that the compiler vectorises them (built for AVX2 as well).
// Where the machine has AVX2 or AVX-512, copied rows are written without a call into the library: solid
// rows by a few unmasked copies of fixed sizes that overlap; rows with holes and mirrored rows with AVX-512
// by masked stores of their visible texels, 16 at a time, with AVX2 by blends of 8 (or 4) texels over the
// back-buffer words they fall on, stored whole (AVX2's masked stores are slow on some processors). Compact
// RGB565 rows are widened in the same copies. Rows of at most 16 texels that follow one another are each
// one masked copy under the mask of their visible texels with AVX-512, with AVX2 their whole span blended.
#include "engine/render/run_spans.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Converted texels as the blits read them: full colours as they are; the RGB565 texels of compact rows
// widened, `key` standing for transparency.
[[gnu::always_inline]] inline u32 Colour(u32 texel, u16) {
    return texel;
}
[[gnu::always_inline]] inline u32 Colour(u16 texel, u16 key) {
    return WidenTexel(texel, key);
}
// The same for a texel known to be visible.
[[gnu::always_inline]] inline u32 VisibleColour(u32 texel) {
    return texel;
}
[[gnu::always_inline]] inline u32 VisibleColour(u16 texel) {
    return kOpaque | texel;
}

// A copied texel: its colour where it is visible, else the back-buffer word it falls on.
struct CopiedTexel {
    u16 key;  // compact rows' transparent value
    template <typename Texel>
    [[gnu::always_inline]] u32 operator()(Texel texel, u32 dest) const {
        const u32 c = Colour(texel, key);
        return Visible(c) ? c : dest;
    }
};

// The first converted texel of texture row `texel_row`.
[[gnu::always_inline]] inline const u32* RowTexels(const RunRows& source, u32 texel_row, u32 shift, u32) {
    return source.colors + (texel_row << shift);
}
[[gnu::always_inline]] inline const u16* RowTexels(const RunRows& source, u32 texel_row, u32 shift, u16) {
    return source.colors16 + (texel_row << shift);
}

// Applies op to the n texels from src: op(src[k], out[k]) goes to out[k], or to out[n - 1 - k] (with that
// word) when reversed.
template <bool kReversed, typename Texel, typename Op>
[[gnu::always_inline]] inline void EachTexel(u32* __restrict out, const Texel* __restrict src, i32 n, Op op) {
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
template <bool kReversed, bool kTrimmed, typename Texel, typename Draw>
[[gnu::always_inline]] inline void WalkRows(const RunParams& p, Draw draw) {
    const u32 lo = p.column, hi = p.column + static_cast<u32>(p.count);
    const u32 shift = static_cast<u32>(p.source->row_shift) & 15;
    const RunRows& source = *p.source;
    u32* dest = p.dest;
    u32 v = p.v;
    for (i32 row = 0; row < p.rows; ++row, dest += p.pitch, v += p.dv) {
        const u32 texel_row = ((v << shift) & p.source->v_mask) >> (16 + shift);
        const RowExtent extent = source.rows[texel_row];
        const Texel* texels = RowTexels(source, texel_row, shift, Texel{});
        if constexpr (kTrimmed) {
            const u32 a = extent.first > lo ? extent.first : lo;
            const u32 b = extent.end < hi ? extent.end : hi;
            if (a < b)
                draw(kReversed ? dest + (hi - b) : dest + (a - lo), texels + a, static_cast<i32>(b - a),
                     extent.solid != 0);
        } else if (extent.first < hi && extent.end > lo) {
            draw(dest, texels + lo, p.count, extent.solid != 0 && extent.first <= lo && extent.end >= hi);
        }
    }
}

// Copied rows are trimmed: a solid row of full colours is one memcpy.
template <bool kReversed, typename Texel>
[[gnu::always_inline]] inline void Copy(const RunParams& p) {
    const u16 key = p.source->key;
    WalkRows<kReversed, true, Texel>(p, [key](u32* out, const Texel* src, i32 n, bool solid) {
        if (!solid) {
            EachTexel<kReversed>(out, src, n, CopiedTexel{key});
        } else if constexpr (kReversed || sizeof(Texel) != sizeof(u32)) {
            EachTexel<kReversed>(out, src, n, [](Texel t, u32) { return VisibleColour(t); });
        } else {
            std::memcpy(out, src, static_cast<size_t>(n) * sizeof(u32));
        }
    });
}

// Blended rows are mixed over the whole span.
template <bool kReversed, typename Texel>
[[gnu::always_inline]] inline void Blend(const RunParams& p) {
    const u32 level = p.level < 0 ? 0u : (p.level > 16 ? 16u : static_cast<u32>(p.level));
    const u16 key = p.source->key;
    WalkRows<kReversed, false, Texel>(p, [level, key](u32* out, const Texel* src, i32 n, bool) {
        EachTexel<kReversed>(out, src, n, [level, key](Texel t, u32 d) {
            const u32 c = Colour(t, key);
            return Visible(c) ? Mixed(d, c, level) : d;
        });
    });
}

template <bool kReversed, typename Texel>
[[gnu::always_inline]] inline void Draw(const RunParams& p) {
    if (p.mode == RunMode::kBlend)
        Blend<kReversed, Texel>(p);
    else
        Copy<kReversed, Texel>(p);
}

__attribute__((target_clones("avx2", "default"))) void DrawPortable(const RunParams& p) {
    if (p.source->colors16) {
        if (p.reversed)
            Draw<true, u16>(p);
        else
            Draw<false, u16>(p);
    } else if (p.reversed) {
        Draw<true, u32>(p);
    } else {
        Draw<false, u32>(p);
    }
}

using RowsFunction = void (*)(const RunParams&);

#if defined(__x86_64__)

// A copied part of one screen row: src[k] goes to out[k], or to out[n - 1 - k] when the rows are
// reversed; n is 0 when the row shows no visible texel inside the span.
template <typename Texel>
struct TrimmedRow {
    u32* out;
    const Texel* src;
    u32 n;
    bool solid;  // no texel of the part is transparent
};

// The rows of a copied piece, each trimmed to its visible texels inside the span, wherever the row
// coordinate takes them. The parameter record is read once, so that the stores of one row do not make the
// next reload it.
template <typename Texel>
class TrimmedRows {
public:
    [[gnu::always_inline]] explicit TrimmedRows(const RunParams& p)
        : dest_(p.dest),
          texels_(RowTexels(*p.source, 0, 0, Texel{})),
          extents_(p.source->rows),
          pitch_(p.pitch),
          lo_(p.column),
          hi_(p.column + static_cast<u32>(p.count)),
          shift_(static_cast<u32>(p.source->row_shift) & 15),
          v_(p.v),
          dv_(p.dv),
          v_mask_(p.source->v_mask),
          reversed_(p.reversed) {}

    [[gnu::always_inline]] TrimmedRow<Texel> Next() {
        const u32 texel_row = ((v_ << shift_) & v_mask_) >> (16 + shift_);
        v_ += dv_;
        const RowExtent& extent = extents_[texel_row];
        const u32 first = extent.first, end = extent.end;
        const bool solid = extent.solid != 0;
        const u32 a = first > lo_ ? first : lo_;
        const u32 b = end < hi_ ? end : hi_;
        u32* dest = dest_;
        dest_ += pitch_;
        return {reversed_ ? dest + (hi_ - b) : dest + (a - lo_), texels_ + (texel_row << shift_) + a,
                a < b ? b - a : 0, solid};
    }

private:
    u32* dest_;
    const Texel* texels_;
    const RowExtent* extents_;
    i64 pitch_;
    u32 lo_, hi_, shift_, v_, dv_, v_mask_;
    bool reversed_;
};

// The highest texture row the row mask keeps, and the first row's.
[[gnu::always_inline]] inline u32 LastRow(const RunParams& p) {
    return p.source->v_mask >> (16 + (static_cast<u32>(p.source->row_shift) & 15));
}
[[gnu::always_inline]] inline u32 FirstRow(const RunParams& p) {
    return (p.v >> 16) & LastRow(p);
}

// Whether p is a forward piece whose every row reads the texture row after the one before, none wrapping.
[[gnu::always_inline]] inline bool RowsFollowOn(const RunParams& p) {
    const u32 last = LastRow(p);
    return !p.reversed && p.dv == 1u << 16 && (last & (last + 1)) == 0 &&
           FirstRow(p) + static_cast<u32>(p.rows) - 1 <= last;
}

// The rows of an unscaled forward piece whose texture rows follow one another without wrapping (the
// common case, RowsFollowOn): walked by pointers, without the row coordinate.
template <typename Texel>
class ConsecutiveRows {
public:
    [[gnu::always_inline]] explicit ConsecutiveRows(const RunParams& p)
        : dest_(p.dest),
          texels_(RowTexels(*p.source, FirstRow(p), static_cast<u32>(p.source->row_shift) & 15, Texel{})),
          extents_(p.source->rows + FirstRow(p)),
          pitch_(p.pitch),
          width_(p.source->width),
          lo_(p.column),
          hi_(p.column + static_cast<u32>(p.count)) {}

    [[gnu::always_inline]] TrimmedRow<Texel> Next() {
        // Field by field: a copy of the whole extent is kept on the stack by the compiler.
        const u32 first = extents_->first, end = extents_->end;
        const bool solid = extents_->solid != 0;
        ++extents_;
        const u32 a = first > lo_ ? first : lo_;
        const u32 b = end < hi_ ? end : hi_;
        const TrimmedRow<Texel> row{dest_ + (a - lo_), texels_ + a, a < b ? b - a : 0, solid};
        dest_ += pitch_;
        texels_ += width_;
        return row;
    }

private:
    u32* dest_;
    const Texel* texels_;
    const RowExtent* extents_;
    i64 pitch_;
    i64 width_;
    u32 lo_, hi_;
};

#define LM_AVX2 __attribute__((target("avx2,bmi2")))
#define LM_AVX2_INLINE __attribute__((target("avx2,bmi2"), always_inline)) inline
#define LM_AVX2_LAMBDA __attribute__((target("avx2,bmi2"), always_inline))
#define LM_AVX512 __attribute__((target("avx512f,avx512vl,avx512bw,bmi2")))
#define LM_AVX512_INLINE __attribute__((target("avx512f,avx512vl,avx512bw,bmi2"), always_inline)) inline

// The n texels (1 <= n < 8) of a solid part, forward, by two copies that overlap where n is not their size.
LM_AVX2_INLINE void CopyShort(u32* out, const u32* src, u32 n) {
    if (n >= 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 4), b);
    } else {
        const u32 a = src[0], b = src[n >> 1], c = src[n - 1];
        out[0] = a;
        out[n >> 1] = b;
        out[n - 1] = c;
    }
}

// The n texels (n >= 8) of a solid part, forward, 8 at a time; the last 8 overlap the ones before.
LM_AVX2_INLINE void CopyLong(u32* out, const u32* src, u32 n) {
    for (u32 i = 0; i + 8 < n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 8)));
}

// Opaque colours of 8 or 4 compact texels.
LM_AVX2_INLINE __m256i Opaque8(const u16* from) {
    return _mm256_or_si256(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from))),
                           _mm256_set1_epi32(static_cast<int>(kOpaque)));
}
LM_AVX2_INLINE __m128i Opaque4(const u16* from) {
    return _mm_or_si128(_mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from))),
                        _mm_set1_epi32(static_cast<int>(kOpaque)));
}

// The n texels of a solid compact part, forward, widened 8 at a time by copies that overlap where n is not
// their size.
LM_AVX2_INLINE void CopySolidCompact256(u32* out, const u16* src, u32 n) {
    if (n >= 8) {
        for (u32 i = 0; i + 8 < n; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Opaque8(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8), Opaque8(src + n - 8));
    } else if (n >= 4) {
        const __m128i a = Opaque4(src), b = Opaque4(src + n - 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 4), b);
    } else {
        const u32 a = kOpaque | src[0], b = kOpaque | src[n >> 1], c = kOpaque | src[n - 1];
        out[0] = a;
        out[n >> 1] = b;
        out[n - 1] = c;
    }
}

// The visible ones of n texels (a part with holes), forward, by masked stores, 16 at a time.
LM_AVX512_INLINE void CopyVisible512(u32* out, const u32* src, u32 n) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(kOpaque));
    for (; n > 16; n -= 16, src += 16, out += 16) {
        const __m512i c = _mm512_loadu_si512(src);
        _mm512_mask_storeu_epi32(out, _mm512_test_epi32_mask(c, alpha), c);
    }
    const __mmask16 left = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n));
    const __m512i c = _mm512_maskz_loadu_epi32(left, src);
    _mm512_mask_storeu_epi32(out, _mm512_mask_test_epi32_mask(left, c, alpha), c);
}

// out[k] takes src[n - 1 - k].
LM_AVX512 __attribute__((noinline)) void CopyVisibleReversed512(u32* out, const u32* src, u32 n) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(kOpaque));
    const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i backwards = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    u32 j = 0;
    for (; n - j > 16; j += 16) {
        const __m512i c =
            _mm512_maskz_permutexvar_epi32(0xFFFF, backwards, _mm512_loadu_si512(src + n - j - 16));
        _mm512_mask_storeu_epi32(out + j, _mm512_test_epi32_mask(c, alpha), c);
    }
    const u32 rest = n - j;
    const __mmask16 left = static_cast<__mmask16>(_bzhi_u32(0xFFFF, rest));
    const __m512i turn = _mm512_sub_epi32(_mm512_set1_epi32(static_cast<int>(rest - 1)), iota);
    const __m512i c = _mm512_maskz_permutexvar_epi32(left, turn, _mm512_maskz_loadu_epi32(left, src));
    _mm512_mask_storeu_epi32(out + j, _mm512_mask_test_epi32_mask(left, c, alpha), c);
}

// Solid forward parts by unmasked copies of fixed sizes; parts with holes and reversed parts by masked
// stores of their visible texels, 16 at a time.
template <typename Rows>
LM_AVX512_INLINE void CopyEachRow512(Rows rows, i32 count, bool reversed) {
    for (i32 row = count; row > 0; --row) {
        const auto t = rows.Next();
        if (t.n == 0)
            continue;
        if (reversed)
            CopyVisibleReversed512(t.out, t.src, t.n);
        else if (!t.solid)
            CopyVisible512(t.out, t.src, t.n);
        else if (t.n >= 16) {
            for (u32 i = 0; i + 16 < t.n; i += 16)
                _mm512_storeu_si512(t.out + i, _mm512_loadu_si512(t.src + i));
            _mm512_storeu_si512(t.out + t.n - 16, _mm512_loadu_si512(t.src + t.n - 16));
        } else if (t.n >= 8)
            CopyLong(t.out, t.src, t.n);
        else
            CopyShort(t.out, t.src, t.n);
    }
}

// The colours of the texels of a compact row among `lanes` (16 from t): the visible ones widened, the
// others 0.
LM_AVX512_INLINE __m512i Widened(__m256i t, __m256i key, __mmask16 lanes) {
    const __mmask16 visible = _mm256_mask_cmpneq_epu16_mask(lanes, t, key);
    return _mm512_maskz_or_epi32(visible, _mm512_maskz_cvtepu16_epi32(0xFFFF, t),
                                 _mm512_set1_epi32(static_cast<int>(kOpaque)));
}

// The visible ones of n compact texels, forward, by masked stores, 16 at a time.
LM_AVX512_INLINE void CopyVisibleCompact512(u32* out, const u16* src, u32 n, u16 key) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(kOpaque));
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    for (; n > 16; n -= 16, src += 16, out += 16) {
        const __m512i c = Widened(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), keys, 0xFFFF);
        _mm512_mask_storeu_epi32(out, _mm512_test_epi32_mask(c, alpha), c);
    }
    const __mmask16 left = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n));
    const __m512i c = Widened(_mm256_maskz_loadu_epi16(left, src), keys, left);
    _mm512_mask_storeu_epi32(out, _mm512_test_epi32_mask(c, alpha), c);
}

// out[k] takes the colour of src[n - 1 - k].
LM_AVX512 __attribute__((noinline)) void CopyVisibleCompactReversed512(u32* out, const u16* src, u32 n,
                                                                       u16 key) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(kOpaque));
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    const __m512i iota = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i backwards = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    u32 j = 0;
    for (; n - j > 16; j += 16) {
        const __m512i c = _mm512_maskz_permutexvar_epi32(
            0xFFFF, backwards,
            Widened(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - j - 16)), keys, 0xFFFF));
        _mm512_mask_storeu_epi32(out + j, _mm512_test_epi32_mask(c, alpha), c);
    }
    const u32 rest = n - j;
    const __mmask16 left = static_cast<__mmask16>(_bzhi_u32(0xFFFF, rest));
    const __m512i turn = _mm512_sub_epi32(_mm512_set1_epi32(static_cast<int>(rest - 1)), iota);
    const __m512i c =
        _mm512_maskz_permutexvar_epi32(left, turn, Widened(_mm256_maskz_loadu_epi16(left, src), keys, left));
    _mm512_mask_storeu_epi32(out + j, _mm512_mask_test_epi32_mask(left, c, alpha), c);
}

// Opaque colours of 16 compact texels.
LM_AVX512_INLINE __m512i Opaque16(const u16* from) {
    return _mm512_or_si512(
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from))),
        _mm512_set1_epi32(static_cast<int>(kOpaque)));
}
// The n texels of a solid compact part, forward, widened by unmasked copies of fixed sizes that overlap.
LM_AVX512_INLINE void CopySolidCompact512(u32* out, const u16* src, u32 n) {
    if (n >= 16) {
        for (u32 i = 0; i + 16 < n; i += 16)
            _mm512_storeu_si512(out + i, Opaque16(src + i));
        _mm512_storeu_si512(out + n - 16, Opaque16(src + n - 16));
    } else {
        CopySolidCompact256(out, src, n);
    }
}

// CopyEachRow512 for compact rows.
template <typename Rows>
LM_AVX512_INLINE void CopyEachCompactRow512(Rows rows, i32 count, bool reversed, u16 key) {
    for (i32 row = count; row > 0; --row) {
        const auto t = rows.Next();
        if (t.n == 0)
            continue;
        if (reversed)
            CopyVisibleCompactReversed512(t.out, t.src, t.n, key);
        else if (!t.solid)
            CopyVisibleCompact512(t.out, t.src, t.n, key);
        else
            CopySolidCompact512(t.out, t.src, t.n);
    }
}

// Copies the texels among `lanes` from src to out, their colours as the blits read them: full colours as
// they are, compact texels widened; 8 lanes in 256-bit registers, 16 in 512-bit ones.
LM_AVX512_INLINE void CopyShown(u32* out, const u32* src, __mmask8 lanes) {
    _mm256_mask_storeu_epi32(out, lanes, _mm256_maskz_loadu_epi32(lanes, src));
}
LM_AVX512_INLINE void CopyShown(u32* out, const u32* src, __mmask16 lanes) {
    _mm512_mask_storeu_epi32(out, lanes, _mm512_maskz_loadu_epi32(lanes, src));
}
LM_AVX512_INLINE void CopyShown(u32* out, const u16* src, __mmask8 lanes) {
    const __m256i wide = _mm256_cvtepu16_epi32(_mm_maskz_loadu_epi16(lanes, src));
    _mm256_mask_storeu_epi32(out, lanes, _mm256_or_si256(wide, _mm256_set1_epi32(static_cast<int>(kOpaque))));
}
LM_AVX512_INLINE void CopyShown(u32* out, const u16* src, __mmask16 lanes) {
    const __m512i wide = _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm256_maskz_loadu_epi16(lanes, src));
    _mm512_mask_storeu_epi32(out, lanes, _mm512_or_si512(wide, _mm512_set1_epi32(static_cast<int>(kOpaque))));
}

// CopyNarrow512 over rows of at most as many texels as Mask has bits.
template <typename Mask, typename Texel>
LM_AVX512_INLINE void CopyNarrowRows(const RunParams& p) {
    const u32 first = FirstRow(p), lo = p.column;
    // The span in the row's own columns: the copy covers whole rows placed `lo` words before the span, and
    // writes none of the lanes before it.
    const u32 span = _bzhi_u32(0xFFFF, static_cast<u32>(p.count)) << lo;
    const i64 width = p.source->width, pitch = p.pitch;
    const RowExtent* extent = p.source->rows + first;
    const Texel* src = RowTexels(*p.source, first, static_cast<u32>(p.source->row_shift) & 15, Texel{});
    u32* dest = reinterpret_cast<u32*>(reinterpret_cast<uintptr_t>(p.dest) - uintptr_t{lo} * sizeof(u32));
    for (i32 row = p.rows; row > 0; --row, ++extent, src += width, dest += pitch)
        CopyShown(dest, src, static_cast<Mask>(extent->shown & span));
}

// Rows of at most 16 texels that follow one another: each row's visible texels inside the span are its
// mask of shown texels cut to the span, loaded and stored under that mask, without ends or branches.
template <typename Texel>
LM_AVX512 __attribute__((noinline)) void CopyNarrow512(const RunParams& p) {
    if (p.source->width <= 8)
        CopyNarrowRows<__mmask8, Texel>(p);
    else
        CopyNarrowRows<__mmask16, Texel>(p);
}

// Each walk in a function of its own, so that a piece sets up only the walk it takes.
LM_AVX512 __attribute__((noinline)) void CopyConsecutiveCompact512(const RunParams& p) {
    CopyEachCompactRow512(ConsecutiveRows<u16>(p), p.rows, false, p.source->key);
}
LM_AVX512 __attribute__((noinline)) void CopyTrimmedCompact512(const RunParams& p) {
    CopyEachCompactRow512(TrimmedRows<u16>(p), p.rows, p.reversed, p.source->key);
}
LM_AVX512 __attribute__((noinline)) void CopyConsecutive512(const RunParams& p) {
    CopyEachRow512(ConsecutiveRows<u32>(p), p.rows, false);
}
LM_AVX512 __attribute__((noinline)) void CopyTrimmed512(const RunParams& p) {
    CopyEachRow512(TrimmedRows<u32>(p), p.rows, p.reversed);
}

// Texels of a row in 256-bit lanes (8) and 128-bit lanes (4): full colours as they are, compact ones
// zero-extended (still to be widened by Over).
LM_AVX2_INLINE __m256i Lanes8(const u32* src) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
}
LM_AVX2_INLINE __m256i Lanes8(const u16* src) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
}
LM_AVX2_INLINE __m128i Lanes4(const u32* src) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
}
LM_AVX2_INLINE __m128i Lanes4(const u16* src) {
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
}

// The texels' colours over the back-buffer words `under`, each word kept where its texel is transparent: a
// full colour whose alpha byte is 0, or a compact texel equal to the key (the others widened to opaque
// colours).
LM_AVX2_INLINE __m256i Over(__m256i t, __m256i under, __m256i, const u32*) {
    const __m256i hidden = _mm256_cmpeq_epi32(_mm256_and_si256(t, _mm256_set1_epi32(static_cast<int>(kOpaque))),
                                              _mm256_setzero_si256());
    return _mm256_blendv_epi8(t, under, hidden);
}
LM_AVX2_INLINE __m256i Over(__m256i t, __m256i under, __m256i key, const u16*) {
    return _mm256_blendv_epi8(_mm256_or_si256(t, _mm256_set1_epi32(static_cast<int>(kOpaque))), under,
                              _mm256_cmpeq_epi32(t, key));
}
LM_AVX2_INLINE __m128i Over(__m128i t, __m128i under, __m128i, const u32*) {
    const __m128i hidden =
        _mm_cmpeq_epi32(_mm_and_si128(t, _mm_set1_epi32(static_cast<int>(kOpaque))), _mm_setzero_si128());
    return _mm_blendv_epi8(t, under, hidden);
}
LM_AVX2_INLINE __m128i Over(__m128i t, __m128i under, __m128i key, const u16*) {
    return _mm_blendv_epi8(_mm_or_si128(t, _mm_set1_epi32(static_cast<int>(kOpaque))), under,
                           _mm_cmpeq_epi32(t, key));
}

// The texels j..j + 7 (j..j + 3) of a part of n: forward from src[j..], reversed from src[n - j - 8..]
// (src[n - j - 4..]) turned.
template <bool kReversed, typename Texel>
LM_AVX2_INLINE __m256i Lanes8At(const Texel* src, u32 n, u32 j) {
    if constexpr (kReversed)
        return _mm256_permutevar8x32_epi32(Lanes8(src + n - j - 8), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    else
        return Lanes8(src + j);
}
template <bool kReversed, typename Texel>
LM_AVX2_INLINE __m128i Lanes4At(const Texel* src, u32 n, u32 j) {
    if constexpr (kReversed)
        return _mm_shuffle_epi32(Lanes4(src + n - j - 4), _MM_SHUFFLE(0, 1, 2, 3));
    else
        return Lanes4(src + j);
}

// The n texels of a part with holes, or of a reversed part (out[k] taking src[n - 1 - k]), 8 at a time
// (n >= 8) over the back-buffer words they fall on, stored whole; the last 8 overlap the ones before,
// which writes the same words again, and are mixed over the words before any is stored, so that their
// load does not wait for the stores before it.
template <bool kReversed, typename Texel>
LM_AVX2_INLINE void CopyBlendedLong(u32* out, const Texel* src, u32 n, __m256i key) {
    __m256i* last = reinterpret_cast<__m256i*>(out + n - 8);
    const __m256i tail = Over(Lanes8At<kReversed>(src, n, n - 8), _mm256_loadu_si256(last), key, src);
    for (u32 j = 0; j + 8 < n; j += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(out + j);
        _mm256_storeu_si256(at, Over(Lanes8At<kReversed>(src, n, j), _mm256_loadu_si256(at), key, src));
    }
    _mm256_storeu_si256(last, tail);
}
// The same for 4 <= n < 8, by two steps of 4.
template <bool kReversed, typename Texel>
LM_AVX2_INLINE void CopyBlendedShort(u32* out, const Texel* src, u32 n, __m128i key) {
    __m128i* first = reinterpret_cast<__m128i*>(out);
    __m128i* last = reinterpret_cast<__m128i*>(out + n - 4);
    const __m128i head = Over(Lanes4At<kReversed>(src, n, 0), _mm_loadu_si128(first), key, src);
    const __m128i tail = Over(Lanes4At<kReversed>(src, n, n - 4), _mm_loadu_si128(last), key, src);
    _mm_storeu_si128(first, head);
    _mm_storeu_si128(last, tail);
}

// Any n: stretches of fewer than 4 texels go texel by texel.
template <bool kReversed, typename Texel>
LM_AVX2_INLINE void CopyBlended256(u32* out, const Texel* src, u32 n, u16 key16) {
    if (n >= 8)
        CopyBlendedLong<kReversed>(out, src, n, _mm256_set1_epi32(key16));
    else if (n >= 4)
        CopyBlendedShort<kReversed>(out, src, n, _mm_set1_epi32(key16));
    else
        EachTexel<kReversed>(out, src, static_cast<i32>(n), CopiedTexel{key16});
}

// Solid forward parts by unmasked copies of fixed sizes; parts with holes and reversed parts blended.
template <typename Rows>
LM_AVX2_INLINE void CopyEachRow256(Rows rows, i32 count, bool reversed) {
    for (i32 row = count; row > 0; --row) {
        const auto t = rows.Next();
        if (t.n == 0)
            continue;
        if (reversed)
            CopyBlended256<true>(t.out, t.src, t.n, 0);
        else if (!t.solid)
            CopyBlended256<false>(t.out, t.src, t.n, 0);
        else if (t.n >= 8)
            CopyLong(t.out, t.src, t.n);
        else
            CopyShort(t.out, t.src, t.n);
    }
}

// Compact rows: solid forward parts widened 8 at a time, the others widened and blended.
template <typename Rows>
LM_AVX2_INLINE void CopyEachCompactRow256(Rows rows, i32 count, bool reversed, u16 key) {
    for (i32 row = count; row > 0; --row) {
        const auto t = rows.Next();
        if (t.n == 0)
            continue;
        if (reversed)
            CopyBlended256<true>(t.out, t.src, t.n, key);
        else if (!t.solid)
            CopyBlended256<false>(t.out, t.src, t.n, key);
        else
            CopySolidCompact256(t.out, t.src, t.n);
    }
}

// Calls copy(out, src, solid) for the span of each row of at most 16 texels, the rows following one another,
// that shows a visible texel inside it; src is the row's texel at the span's first column, solid whether
// every texel of the span is visible.
template <typename Texel, typename Copy>
LM_AVX2_INLINE void EachNarrowSpan(const RunParams& p, Copy copy) {
    const u32 first = FirstRow(p), lo = p.column;
    const u32 span = (0xFFFFu >> (16 - static_cast<u32>(p.count))) << lo;
    const i64 width = p.source->width, pitch = p.pitch;
    const RowExtent* extent = p.source->rows + first;
    const Texel* src = RowTexels(*p.source, first, static_cast<u32>(p.source->row_shift) & 15, Texel{}) + lo;
    u32* dest = p.dest;
    for (i32 row = p.rows; row > 0; --row, ++extent, src += width, dest += pitch) {
        const u32 shown = extent->shown & span;
        if (shown != 0)
            copy(dest, src, shown == span);
    }
}

// The colours of 8 (4) texels that are all visible.
LM_AVX2_INLINE __m256i Solid8(const u32* src) {
    return Lanes8(src);
}
LM_AVX2_INLINE __m256i Solid8(const u16* src) {
    return Opaque8(src);
}
LM_AVX2_INLINE __m128i Solid4(const u32* src) {
    return Lanes4(src);
}
LM_AVX2_INLINE __m128i Solid4(const u16* src) {
    return Opaque4(src);
}

// Rows of at most 16 texels that follow one another: the whole span of each row that shows a visible texel
// inside it, blended over the back-buffer words it covers as CopyBlended256 does (stored without reading
// those words where every texel of the span is visible), its choice by the span's length made once for the
// piece, without working out the row's ends.
template <typename Texel>
LM_AVX2 __attribute__((noinline)) void CopyNarrow256(const RunParams& p) {
    const u32 n = static_cast<u32>(p.count);
    const u16 key16 = p.source->key;
    if (n >= 8) {
        const __m256i key = _mm256_set1_epi32(key16);
        EachNarrowSpan<Texel>(p, [n, key](u32* out, const Texel* src, bool solid) LM_AVX2_LAMBDA {
            if (!solid) {
                CopyBlendedLong<false>(out, src, n, key);
                return;
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Solid8(src));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8), Solid8(src + n - 8));
        });
    } else if (n >= 4) {
        const __m128i key = _mm_set1_epi32(key16);
        EachNarrowSpan<Texel>(p, [n, key](u32* out, const Texel* src, bool solid) LM_AVX2_LAMBDA {
            if (!solid) {
                CopyBlendedShort<false>(out, src, n, key);
                return;
            }
            const __m128i head = Solid4(src), tail = Solid4(src + n - 4);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), head);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 4), tail);
        });
    } else {
        EachNarrowSpan<Texel>(p, [n, key16](u32* out, const Texel* src, bool) LM_AVX2_LAMBDA {
            EachTexel<false>(out, src, static_cast<i32>(n), CopiedTexel{key16});
        });
    }
}

LM_AVX2 __attribute__((noinline)) void CopyConsecutiveCompact256(const RunParams& p) {
    CopyEachCompactRow256(ConsecutiveRows<u16>(p), p.rows, false, p.source->key);
}
LM_AVX2 __attribute__((noinline)) void CopyTrimmedCompact256(const RunParams& p) {
    CopyEachCompactRow256(TrimmedRows<u16>(p), p.rows, p.reversed, p.source->key);
}
LM_AVX2 __attribute__((noinline)) void CopyConsecutive256(const RunParams& p) {
    CopyEachRow256(ConsecutiveRows<u32>(p), p.rows, false);
}
LM_AVX2 __attribute__((noinline)) void CopyTrimmed256(const RunParams& p) {
    CopyEachRow256(TrimmedRows<u32>(p), p.rows, p.reversed);
}

// Hands the piece's rows to the copier of their form and walk: narrow rows that follow one another,
// other rows that follow one another, or any.
template <RowsFunction kNarrowCompact, RowsFunction kConsecutiveCompact, RowsFunction kTrimmedCompact,
          RowsFunction kNarrow, RowsFunction kConsecutive, RowsFunction kTrimmed>
void CopyRowsBy(const RunParams& p) {
    const bool compact = p.source->colors16 != nullptr;
    if (!RowsFollowOn(p))
        compact ? kTrimmedCompact(p) : kTrimmed(p);
    else if (static_cast<u32>(p.source->width) <= kNarrowRowWidth)
        compact ? kNarrowCompact(p) : kNarrow(p);
    else
        compact ? kConsecutiveCompact(p) : kConsecutive(p);
}

#undef LM_AVX2
#undef LM_AVX2_INLINE
#undef LM_AVX2_LAMBDA
#undef LM_AVX512
#undef LM_AVX512_INLINE

bool Supports(RunCopier copier) {
    __builtin_cpu_init();
    switch (copier) {
        case RunCopier::kPortable:
            return true;
        case RunCopier::kAvx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
        case RunCopier::kAvx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2");
    }
    return false;
}

RowsFunction CopierFunction(RunCopier copier) {
    switch (copier) {
        case RunCopier::kAvx512:
            return CopyRowsBy<CopyNarrow512<u16>, CopyConsecutiveCompact512, CopyTrimmedCompact512,
                              CopyNarrow512<u32>, CopyConsecutive512, CopyTrimmed512>;
        case RunCopier::kAvx2:
            return CopyRowsBy<CopyNarrow256<u16>, CopyConsecutiveCompact256, CopyTrimmedCompact256,
                              CopyNarrow256<u32>, CopyConsecutive256, CopyTrimmed256>;
        case RunCopier::kPortable:
            break;
    }
    return DrawPortable;
}

#else

bool Supports(RunCopier copier) {
    return copier == RunCopier::kPortable;
}

RowsFunction CopierFunction(RunCopier) {
    return DrawPortable;
}

#endif

RowsFunction BestCopier() {
    for (RunCopier copier : {RunCopier::kAvx512, RunCopier::kAvx2})
        if (Supports(copier))
            return CopierFunction(copier);
    return DrawPortable;
}

// Chosen once, when the program is loaded.
const RowsFunction g_copy_rows = BestCopier();

}  // namespace

void DrawRunRows(const RunParams& p) {
    if (p.mode == RunMode::kBlend)
        DrawPortable(p);
    else
        g_copy_rows(p);
}

bool RunCopierAvailable(RunCopier copier) {
    return Supports(copier);
}

void DrawRunRowsWith(RunCopier copier, const RunParams& p) {
    if (p.mode == RunMode::kBlend || !Supports(copier))
        DrawPortable(p);
    else
        CopierFunction(copier)(p);
}

}  // namespace lumora
