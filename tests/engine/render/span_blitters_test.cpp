// Span blitters against per-pixel references over a table of texture sizes, starts and steps (negative,
// wrapping), levels 0..16, alphas and tints.
#include "engine/render/span_blitters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/render/span_reference.h"

namespace lumora {
namespace {

using reference::Alpha;
using reference::Join;
using reference::Mix;
using reference::Rgb;
using reference::Split;
using reference::Texture;

// FilterSamples: FilterSamples then MixSamples over the same pixels, which must draw what FilterTintBlend
// draws (tinted when a tint step is not 0).
enum class Kind {
    // The numeric value of a kind feeds the random seed of SpanMatchesReference, so reordering
    // these entries changes the textures and buffers that its cases draw with.
    Copy,
    Blend,
    Tint,
    TintBlend,
    FilterBlend,
    FilterTintBlend,
    FilterSamples,
    Blend4444,
    Blend4444UV
};

// The strings become parts of the GoogleTest case names, so each has to be unique and made of
// letters, digits and underscores only.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Copy:
            return "copy";
        case Kind::Blend:
            return "blend";
        case Kind::Tint:
            return "tint";
        case Kind::TintBlend:
            return "tint_blend";
        case Kind::FilterBlend:
            return "filter_blend";
        case Kind::FilterTintBlend:
            return "filter_tint_blend";
        case Kind::FilterSamples:
            return "filter_samples";
        case Kind::Blend4444:
            return "blend4444";
        case Kind::Blend4444UV:
            return "blend4444_uv";
    }
    // Reached only for a value outside the enum, since every listed kind returns from the switch.
    return "";
}

// These kinds read the 16-bit texels directly; the others go through the 8-bit indices and the
// palette.
bool Is4444(Kind kind) {
    return kind == Kind::Blend4444 || kind == Kind::Blend4444UV;
}

// Draws one span with the blitter under test. FilterSamples is the only kind that takes two calls
// to reach the back buffer.
void RunSpan(Kind kind, const SpanParams& p) {
    switch (kind) {
        case Kind::Copy:
            return SpanCopy(p);
        case Kind::Blend:
            return SpanBlend(p);
        case Kind::Tint:
            return SpanTint(p);
        case Kind::TintBlend:
            return SpanTintBlend(p);
        case Kind::FilterBlend:
            return SpanFilterBlend(p);
        case Kind::FilterTintBlend:
            return SpanFilterTintBlend(p);
        case Kind::FilterSamples: {
            // The first pass writes into this scratch row in place of the back buffer. The second
            // pass keeps the real dest and reads the row through `samples`, so the row has to
            // outlive both calls and hold one word per pixel.
            std::vector<u32> samples(static_cast<size_t>(p.count));
            SpanParams sampled = p;
            sampled.dest = samples.data();
            FilterSamples(sampled);
            SpanParams mixed = p;
            mixed.samples = samples.data();
            return MixSamples(mixed);
        }
        case Kind::Blend4444:
            return SpanBlend4444(p);
        case Kind::Blend4444UV:
            return SpanBlend4444UV(p);
    }
}

// A texture of w x h texels: 8-bit indices into a palette, and 4444 texels for the plain-mode spans.
struct Source {
    Texture texture;
    std::vector<uint16_t> texels;
    // Log2 of the width: shifting a row number left by it gives the offset of that row's first
    // texel.
    int row_shift = 0;
};

// Alpha bytes that sit on the weights' edges: transparent, the nibble boundaries, opaque.
constexpr uint32_t kAlphas[] = {0x00, 0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xEF, 0xF0, 0xFE, 0xFF, 0xFF};

// Sizes are given as logarithms because wrapping by mask works only for powers of two. The results
// depend on the order of the rng calls, so an extra draw anywhere changes all the data after it.
Source MakeSource(int log2_w, int log2_h, std::mt19937& rng) {
    Source s;
    s.texture.width = 1 << log2_w;
    s.texture.height = 1 << log2_h;
    s.row_shift = log2_w;
    const size_t n = size_t(s.texture.width) * size_t(s.texture.height);
    s.texture.palette.resize(256);
    for (auto& c : s.texture.palette) {
        // About a third of the alphas are arbitrary bytes and the rest come from kAlphas, where
        // 0x00 and 0xFF stand twice and so turn up more often.
        const uint32_t alpha = rng() % 3 == 0 ? rng() & 0xFF : kAlphas[rng() % std::size(kAlphas)];
        c = alpha << 16 | (rng() & 0xFFFF);
    }
    s.texture.indices.resize(n);
    for (auto& i : s.texture.indices)
        i = uint8_t(rng());
    s.texels.resize(n);
    for (auto& t : s.texels)
        t = uint16_t(rng() % 4 == 0 ? rng() & 0x0FFF : rng());  // a quarter transparent
    return s;
}

// The expected back-buffer word after one pixel of the span, written from the per-pixel formulas.
uint32_t ExpectedPixel(Kind kind, const Source& s, uint32_t u, uint32_t v, uint32_t dest, int level,
                       const int8_t tint[3], uint16_t mask) {
    const Texture& tex = s.texture;
    if (Is4444(kind)) {
        // Here v counts whole rows in its upper half, unlike SpanParams::v, so the row is masked
        // first and then multiplied by the width.
        const uint32_t t = s.texels[size_t((v >> 16) & uint32_t(tex.height - 1)) * size_t(tex.width) +
                                    ((u >> 16) & uint32_t(tex.width - 1))];
        if ((t >> 12) == 0)
            return dest;
        // The texel's top nibble is its alpha. With level 8 and alpha 7, l is 64, giving weights 4
        // and 12; with level 1 and alpha 14, l is 15, the source weight is 0 and the colour
        // nibbles stay as they were. The two weights add up to 16, so no nibble can overflow.
        const int l = level * (int(t >> 12) + 1);
        const int src_weight = l >> 4, dest_weight = 16 - l / 16;
        const uint32_t masked = t & mask, low = dest & 0xFFFF;
        uint32_t out = 0;
        for (int shift = 0; shift < 12; shift += 4) {
            const int nibble =
                (int((masked >> shift) & 15) * src_weight + int((low >> shift) & 15) * dest_weight) >> 4;
            out |= uint32_t(nibble) << shift;
        }
        // The source alpha is the mask's top nibble, not the texel's own, which has already been
        // used for the weight. Under mask 0x0FFF the source therefore adds nothing to the stored
        // alpha.
        const int alpha = (int(mask >> 12) * src_weight + int(low >> 12) * dest_weight) >> 4;
        return (dest & 0xFFFF0000) | uint32_t(alpha) << 12 | out;
    }
    // The null tint asks for plain filtering. FilterSamples shares the tinted reference below
    // because its two passes must give the same words as the single-pass blitter.
    if (kind == Kind::FilterBlend)
        return reference::FilterPixel(tex, u, v, dest, level, nullptr);
    if (kind == Kind::FilterTintBlend || kind == Kind::FilterSamples)
        return reference::FilterPixel(tex, u, v, dest, level, tint);
    const uint32_t t = tex.At(u, v);
    if (Alpha(t) == 0)
        return dest;
    const bool tinted = kind == Kind::Tint || kind == Kind::TintBlend;
    const Rgb colour = tinted ? reference::Tint(Split(t), tint) : Split(t);
    // Copy and Tint ignore the level and carry the texel's upper half over, alpha included; the
    // blends below store an opaque alpha instead.
    if (kind == Kind::Copy || kind == Kind::Tint)
        return (t & 0xFFFF0000) | Join(colour);
    // The weight runs from 1 to 16. Level 16 with alpha 0xFF gives 16 * 15 / 16 + 1 = 16, which
    // replaces the pixel, while level 0 still gives 1, so a visible texel is never left out
    // completely. Level 8 with alpha 0x80 gives 5 parts texel to 11 parts back buffer.
    const int m = level * (Alpha(t) >> 4) / 16 + 1;
    return 0x00FF0000 | Join(Mix(Split(dest), 16 - m, colour, m));
}

// Where a span starts in the texture and how it walks (16.16, v not yet shifted).
struct Walk {
    const char* name;
    int log2_w, log2_h;
    int count;
    // Unsigned, so that starts left of or above the texture and steps past 32 bits wrap with
    // defined results. In negative_start, u is 0xFFFD8000, whose upper half masked with 7 is
    // column 5.
    uint32_t u, v;
    int32_t du, dv;
};

// The unscaled walks have du of exactly one texel and dv of 0. unscaled_inside_row goes through
// columns 23 to 31 and stops on the last texel of its row; unscaled_wraps_last_pixel goes from
// column 3 to 7, and only its sixth pixel wraps to column 0. Names must be unique, as they end up
// in the test names.
constexpr Walk kWalks[] = {
    {"unscaled_row", 4, 4, 16, 0, 0x30000, 0x10000, 0},
    {"unscaled_inside_row", 5, 2, 9, 0x178000, 0x20000, 0x10000, 0},
    {"unscaled_wraps_last_pixel", 3, 3, 6, 0x30000, 0x78000, 0x10000, 0},
    {"half_steps", 3, 3, 30, 0x8000, 0x3000, 0x8000, 0x1000},
    {"wraps_right", 3, 2, 40, 0x64000, 0x10000, 0x14000, 0x2300},
    {"negative_steps", 4, 3, 33, 0x20000, 0x10000, -0x13000, -0x7000},
    {"negative_start", 3, 4, 25, uint32_t(-0x28000), uint32_t(-0x10000), 0x9000, 0x11000},
    {"column", 2, 5, 40, 0x18000, 0x4000, 0, 0xC000},
    {"backwards_column", 5, 2, 17, 0x38000, 0x28000, 0, -0x10000},
    {"one_texel", 0, 0, 6, 0x1234, 0x5678, 0x3100, -0x2000},
    {"wide_flat", 6, 1, 70, 0x3F8000, 0x18000, 0x10000, 0x800},
    {"tall_thin", 1, 6, 50, 0x4000, 0x3F0000, 0x2000, 0x52000},
    {"huge_steps", 3, 3, 12, 0x7FFF0000, 0x80000000, 0x7FFF1234, int32_t(0x80004321)},
    {"single_pixel", 4, 4, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0x10000, 0x10000},
};

constexpr int8_t kTints[][3] = {{0, 0, 0}, {5, -3, 2}, {-31, 63, -31}, {31, -63, 31}, {127, -128, 0}};
// From all bits kept, through whole nibbles dropped and nibbles cut in part, to the alpha nibble
// cleared. Only the 4444 kinds make use of these in ExpectedPixel.
constexpr uint16_t kMasks[] = {0xFFFF, 0xF0F0, 0x7ABC, 0x0FFF};

class SpanMatchesReference : public testing::TestWithParam<std::tuple<Kind, Walk>> {};

// Each case draws 17 levels times 5 tints over one texture, with a fresh random buffer for every
// span. The seed comes from the walk's length and the kind, so a failure repeats exactly.
TEST_P(SpanMatchesReference, OverLevelsTintsAndMasks) {
    const Kind kind = std::get<0>(GetParam());
    const Walk& walk = std::get<1>(GetParam());
    std::mt19937 rng(uint32_t(walk.count * 131 + int(kind)));
    const Source source = MakeSource(walk.log2_w, walk.log2_h, rng);
    const int w = source.texture.width, h = source.texture.height;
    constexpr int kGuard = 3;  // words after the span that must stay untouched

    for (int level = 0; level <= 16; ++level) {
        for (size_t t = 0; t < std::size(kTints); ++t) {
            // Shifting the mask by level and tint pairs every tint with every mask over the levels
            // without adding another loop.
            const uint16_t mask = kMasks[(size_t(level) + t) % std::size(kMasks)];
            std::vector<uint32_t> buffer(size_t(walk.count + kGuard));
            for (auto& word : buffer)
                word = rng();
            std::vector<uint32_t> expected = buffer;
            // Blend4444 has to stay on its starting row even though it is handed the walk's dv
            // like the other kinds, so the expectation holds v still for it.
            const bool steps_v = !(kind == Kind::Blend4444);
            uint32_t u = walk.u, v = walk.v;
            for (int i = 0; i < walk.count; ++i) {
                // Reads the back buffer before RunSpan changes it, so the expectation has to be
                // finished before the draw.
                expected[size_t(i)] =
                    ExpectedPixel(kind, source, u, v, buffer[size_t(i)], level, kTints[t], mask);
                u += uint32_t(walk.du);
                if (steps_v)
                    v += uint32_t(walk.dv);
            }

            SpanParams p;
            p.dest = buffer.data();
            p.count = walk.count;
            p.palette = source.texture.palette.data();
            p.indices = source.texture.indices.data();
            p.texels = source.texels.data();
            p.u = walk.u;
            // SpanParams wants v multiplied by the width, so that its upper half is already a
            // texel offset: row 3 of a 16-texel-wide texture becomes 0x300000, whose upper half is
            // 48. Fraction bits pushed up by the shift land below the row bits, where v_mask
            // clears them.
            p.v = walk.v << source.row_shift;
            p.du = walk.du;
            // Shifted as unsigned because dv can be negative or lose its top bits, as in
            // huge_steps; a signed shift of such values is not defined in every C++ standard.
            p.dv = int32_t(uint32_t(walk.dv) << source.row_shift);
            p.u_mask = uint32_t(w - 1) << 16;
            p.v_mask = uint32_t((h - 1) * w) << 16;
            p.row_shift = source.row_shift;
            p.level = level;
            std::copy(kTints[t], kTints[t] + 3, p.tint);
            p.mask = mask;
            RunSpan(kind, p);

            // Runs over the guard words too. Their expected values are the original random ones,
            // so a write past the end of the span fails here.
            for (size_t i = 0; i < buffer.size(); ++i) {
                ASSERT_EQ(buffer[i], expected[i])
                    << "pixel " << i << " level " << level << " tint " << t << " mask " << std::hex << mask;
            }
        }
    }
}

// Every kind is paired with every walk, each pair being a test of its own, with a name such as
// copy_unscaled_row.
INSTANTIATE_TEST_SUITE_P(Spans, SpanMatchesReference,
                         testing::Combine(testing::Values(Kind::Copy, Kind::Blend, Kind::Tint,
                                                          Kind::TintBlend, Kind::FilterBlend,
                                                          Kind::FilterTintBlend, Kind::FilterSamples,
                                                          Kind::Blend4444, Kind::Blend4444UV),
                                          testing::ValuesIn(kWalks)),
                         [](const auto& info) {
                             return std::string(KindName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A span over a 2 x 2 texture whose texels all hold one colour (palette colour and 4444 texel), drawn
// over a row of one back-buffer word; every pixel must end as the expected word.
struct UniformCase {
    const char* name;
    Kind kind;
    // Read by the palette kinds only, and `texel` by the 4444 kinds only; a case leaves the one it
    // doesn't need at 0.
    uint32_t colour;
    uint16_t texel;
    int level;
    int8_t tint;  // added to all three channels
    uint32_t initial, expected;
};

class UniformTexture : public testing::TestWithParam<UniformCase> {};

// With equal texels everywhere, the result doesn't depend on which texels are sampled or on the
// filter's fractions, so one literal word can stand for all five pixels.
TEST_P(UniformTexture, GivesTheExpectedWord) {
    const UniformCase& c = GetParam();
    const uint8_t indices[4] = {0, 1, 2, 3};
    const uint32_t palette[4] = {c.colour, c.colour, c.colour, c.colour};
    const uint16_t texels[4] = {c.texel, c.texel, c.texel, c.texel};
    std::vector<uint32_t> dest(5, c.initial);
    SpanParams p;
    p.dest = dest.data();
    p.count = int(dest.size());
    p.palette = palette;
    p.indices = indices;
    p.texels = texels;
    // The five pixels fall on columns 0, 0, 1, 1 and, after wrapping, 0 again, at different
    // fractions.
    p.u = 0x4000;
    p.du = 0x7000;
    p.dv = 0x9000 << 1;
    p.u_mask = 1u << 16;
    p.v_mask = 2u << 16;
    p.row_shift = 1;
    p.level = c.level;
    // The mask isn't set here, so the 4444 edge case, which expects 0xFABC to arrive whole, relies
    // on the SpanParams default letting those bits through.
    p.tint[0] = p.tint[1] = p.tint[2] = c.tint;
    RunSpan(c.kind, p);
    EXPECT_EQ(dest, std::vector<uint32_t>(dest.size(), c.expected));
}

// Alpha is zero while all the colour bits are set, at full level and with a tint, so a blitter
// that failed to skip the texel would visibly change the word.
UniformCase Transparent(Kind kind) {
    return {KindName(kind), kind, 0x0000FFFF, 0x0FFF, 16, 3, 0x12345678, 0x12345678};
}

INSTANTIATE_TEST_SUITE_P(TransparentIsNeverWritten, UniformTexture,
                         testing::Values(Transparent(Kind::Copy), Transparent(Kind::Blend),
                                         Transparent(Kind::Tint), Transparent(Kind::TintBlend),
                                         Transparent(Kind::FilterBlend), Transparent(Kind::FilterTintBlend),
                                         Transparent(Kind::FilterSamples), Transparent(Kind::Blend4444),
                                         Transparent(Kind::Blend4444UV)),
                         [](const auto& info) { return info.param.name; });

// Expected words worked out by hand. For filter_level_two, white over black at 2/16 gives 31 * 2 /
// 16 = 3 for the five-bit channels and 63 * 2 / 16 = 7 for the six-bit one, which pack to 0x18E3.
// For tint_keeps_texel_alpha, 0x0841 holds channels 1, 2, 1; adding 1 to each gives 2, 3, 2, or
// 0x1062.
INSTANTIATE_TEST_SUITE_P(
    Edges, UniformTexture,
    testing::Values(
        UniformCase{"blend_full_level_writes_texel", Kind::Blend, 0x00FF1234, 0, 16, 0, 0xFFFF, 0x00FF1234},
        UniformCase{"filter_full_level_writes_texel", Kind::FilterBlend, 0x00FF8410, 0, 16, 0, 0xFFFF,
                    0x00FF8410},
        // weight = level x 15: at level 1 it never exceeds 15; at level 2 two sixteenths of white are mixed
        // in
        UniformCase{"filter_level_one_too_faint", Kind::FilterBlend, 0x00FFFFFF, 0, 1, 0, 0, 0},
        UniformCase{"filter_level_two", Kind::FilterBlend, 0x00FFFFFF, 0, 2, 0, 0, 0x00FF18E3},
        UniformCase{"copy_keeps_texel_alpha", Kind::Copy, 0x00400841, 0, 16, 0, 0, 0x00400841},
        UniformCase{"tint_keeps_texel_alpha", Kind::Tint, 0x00400841, 0, 16, 1, 0, 0x00401062},
        UniformCase{"blend4444_keeps_high_half", Kind::Blend4444, 0, 0xFABC, 16, 0, 0xABCD0000, 0xABCDFABC}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lumora
