// Span blitters: one screen row of a picture piece, nearest or bilinear, copied, tinted or blended.
#include "engine/render/span_blitters.h"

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

// Bilinear spans: Shade turns the filtered RGB565 colour into the colour that is mixed in.
template <typename Shade>
inline void FilterSpan(const SpanParams& p, Shade shade) {
    u32* dest = p.dest;
    const u32* palette = p.palette;
    const u8* indices = p.indices;
    const u32 u_mask = p.u_mask, v_mask = p.v_mask;
    const u32 du = static_cast<u32>(p.du), dv = static_cast<u32>(p.dv);
    const u32 row_shift = static_cast<u32>(p.row_shift) & 15;
    const u32 next_row = kTexel << row_shift;
    const u32 fv_shift = 12 + row_shift;
    const u32 level = Level(p);
    u32 u = p.u, v = p.v;
    for (i32 n = p.count; n > 0; --n, ++dest, u += du, v += dv) {
        const u32 u0 = u & u_mask, u1 = (u + kTexel) & u_mask;
        const u32 v0 = v & v_mask, v1 = (v + next_row) & v_mask;
        const u32 a = palette[indices[(v0 | u0) >> 16]];
        const u32 b = palette[indices[(v0 | u1) >> 16]];
        const u32 c = palette[indices[(v1 | u0) >> 16]];
        const u32 d = palette[indices[(v1 | u1) >> 16]];
        const u32 fu = (u >> 12) & 0xF, fv = (v >> fv_shift) & 0xF;
        const u32 top = (AlphaOf(b) * fu + AlphaOf(a) * (16 - fu)) >> 4;
        const u32 bottom = (AlphaOf(d) * fu + AlphaOf(c) * (16 - fu)) >> 4;
        const u32 weight = level * ((bottom * fv + top * (16 - fv)) >> 8);
        if (weight <= 15)
            continue;
        const u32 top_colour = packed::Mix(packed::Spread(a), 16 - fu, packed::Spread(b), fu);
        const u32 bottom_colour = packed::Mix(packed::Spread(c), 16 - fu, packed::Spread(d), fu);
        const u32 colour = shade(packed::Pack(packed::Mix(top_colour, 16 - fv, bottom_colour, fv)));
        const u32 w = weight >> 4;
        *dest =
            kOpaque | packed::Pack(packed::Mix(packed::Spread(*dest), 15 - w, packed::Spread(colour), w + 1));
    }
}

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
    FilterSpan(p, [](u32 colour) { return colour; });
}

void SpanFilterTintBlend(const SpanParams& p) {
    const i32 r = p.tint[0], g = p.tint[1], b = p.tint[2];
    FilterSpan(p, [r, g, b](u32 colour) { return packed::Tint(colour, r, g, b); });
}

void SpanBlend4444(const SpanParams& p) {
    Span4444<false>(p);
}

void SpanBlend4444UV(const SpanParams& p) {
    Span4444<true>(p);
}

}  // namespace lumora
