// Palette effects: tint, darkening, colour masks, the tint-exempt table and the colour remaps.
#include "engine/render/color_effects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"

namespace lumora {
namespace {

void Fill(ColorTable& table, std::initializer_list<u32> colours) {
    table.Resize(static_cast<i32>(colours.size()));
    i32 i = 0;
    for (u32 c : colours)
        table.colors[i++] = c;
}

std::vector<u32> Colours(const ColorTable& table) {
    return std::vector<u32>(table.colors, table.colors + table.count);
}

void SetRemap(ColorRemap& remap, std::initializer_list<std::pair<u32, u32>> pairs) {
    remap.Resize(static_cast<i32>(pairs.size()));
    for (const auto& [from, to] : pairs) {
        remap.from[remap.count] = from;
        remap.to[remap.count] = to;
        ++remap.count;
    }
}

struct TintCase {
    const char* name;
    u32 colour;
    i32 r, g, b;
    u32 expected;
};

class Tint565Cases : public testing::TestWithParam<TintCase> {};

TEST_P(Tint565Cases, AddsClampedChannels) {
    const TintCase& c = GetParam();
    EXPECT_EQ(Tint565(c.colour, c.r, c.g, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tint565Cases,
                         testing::Values(TintCase{"white_stays_white", 0xFFFF, 5, 5, 5, 0xFFFF},
                                         TintCase{"black_stays_black", 0x0000, -3, 0, 0, 0x0000},
                                         TintCase{"one_step_each", 0x0841, 1, 1, 1, 0x1062},
                                         TintCase{"keeps_alpha_byte", 0x00800841, 1, 1, 1, 0x00801062},
                                         TintCase{"clamps_each_channel", 0x7BEF, 20, -40, 17, 0xF81F},
                                         TintCase{"extreme_steps", 0x00FF0841, INT_MAX, INT_MIN, 0,
                                                  0x00FFF801}),
                         [](const auto& info) { return info.param.name; });

TEST(DarkenPalette, ScalesEveryChannelAndKeepsAlpha) {
    std::mt19937 rng(7);
    for (i32 level : {-3, 0, 1, 5, 8, 15, 16, 17, 255}) {
        ColorTable palette;
        palette.Resize(64);
        for (i32 i = 0; i < palette.count; ++i)
            palette.colors[i] = (rng() & 0x00FF0000) | (rng() & 0xFFFF);
        const std::vector<u32> before = Colours(palette);
        DarkenPalette(level, palette);
        const u32 keep = level <= 0 ? 16 : (level >= 16 ? 0 : u32(16 - level));
        for (i32 i = 0; i < palette.count; ++i) {
            const u32 c = before[size_t(i)];
            const u32 r = ((c >> 11) & 31) * keep / 16, g = ((c >> 5) & 63) * keep / 16,
                      b = (c & 31) * keep / 16;
            ASSERT_EQ(palette.colors[i], (c & 0xFFFF0000) | r << 11 | g << 5 | b) << "level " << level;
        }
    }
}

TEST(DarkenPalette, SixteenMakesBlackAndZeroChangesNothing) {
    ColorTable palette;
    Fill(palette, {0x00FFFFFF, 0x0080F81F, 0x000007E0});
    DarkenPalette(0, palette);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FFFFFF, 0x0080F81F, 0x000007E0}));
    DarkenPalette(16, palette);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FF0000, 0x00800000, 0x00000000}));
}

struct MaskCase {
    const char* name;
    u32 red, green, blue;
    u32 expected;
};

class MaskFrom4444Cases : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskFrom4444Cases, BuildsTheChannelMasks) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MaskFrom4444(c.red, c.green, c.blue), c.expected);
}

// Byte masks: 0 -> 0x00, 1 -> 0x1F, 2-3 -> 0x3F, 4-7 -> 0x7F, 8-15 -> 0xFF; red and blue keep their top 5
// bits, green its top 6.
INSTANTIATE_TEST_SUITE_P(Cases, MaskFrom4444Cases,
                         testing::Values(MaskCase{"red_only", 0xF, 0x0, 0x0, 0x00FFF800},
                                         MaskCase{"mid_grey_keeps_all", 0x8, 0x8, 0x8, 0x00FFFFFF},
                                         MaskCase{"nothing", 0x0, 0x0, 0x0, 0x00FF0000},
                                         MaskCase{"ones", 0x1, 0x1, 0x1, 0x00FF18E3},
                                         MaskCase{"two_four_three", 0x2, 0x4, 0x3, 0x00FF3BE7},
                                         MaskCase{"seven_fifteen_five", 0x7, 0xF, 0x5, 0x00FF7FEF}),
                         [](const auto& info) { return info.param.name; });

TEST(MaskPalette, AndsWithTheMaskOfTheColourNibbles) {
    ColorTable palette;
    Fill(palette, {0x00FFFFFF, 0x0080FFFF, 0x00001234});
    MaskPalette(0xF888, palette);  // mid grey: white glyphs stay white
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FFFFFF, 0x0080FFFF, 0x00001234}));
    MaskPalette(0xFF00, palette);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FFF800, 0x0080F800, 0x00001000}));
}

TEST(TintPalette, LeavesExemptColoursAlone) {
    ColorTable exempt;
    Fill(exempt, {0x00FF0841, 0x00FF0000});
    ColorTable palette;
    Fill(palette, {0x00FF0000, 0x00FF0841, 0x00800841, 0x00FFFFFF});
    TintPalette(&exempt, palette, 1, 1, 1);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FF0000, 0x00FF0841, 0x00801062, 0x00FFFFFF}));
}

TEST(TintPalette, WithoutExemptColoursTintsEverything) {
    ColorTable empty;
    for (const ColorTable* exempt : std::initializer_list<const ColorTable*>{nullptr, &empty}) {
        ColorTable palette;
        Fill(palette, {0x00FF0000, 0x00800841});
        TintPalette(exempt, palette, 1, 1, 1);
        EXPECT_EQ(Colours(palette), (std::vector<u32>{0x00FF0821, 0x00801062}));
    }
}

TEST(CopyPalette, GrowsATooSmallTargetAndKeepsALargerOne) {
    ColorTable source;
    Fill(source, {1, 2, 3});
    ColorTable small;
    small.Resize(1);
    CopyPalette(source, small);
    EXPECT_EQ(small.capacity, 3);
    EXPECT_EQ(Colours(small), (std::vector<u32>{1, 2, 3}));

    ColorTable large;
    large.Resize(256);
    CopyPalette(source, large);
    EXPECT_EQ(large.capacity, 256);
    EXPECT_EQ(Colours(large), (std::vector<u32>{1, 2, 3}));
}

struct FindCase {
    const char* name;
    i32 first, last;
    u32 colour;
    i32 expected;
};

class FindColorSortedCases : public testing::TestWithParam<FindCase> {};

TEST_P(FindColorSortedCases, SearchesTheInclusiveRange) {
    static const u32 kColours[] = {2, 4, 6, 8, 10, 12, 14};
    const FindCase& c = GetParam();
    EXPECT_EQ(FindColorSorted(c.first, c.last, kColours, c.colour), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindColorSortedCases,
                         testing::Values(FindCase{"first", 0, 6, 2, 0}, FindCase{"last", 0, 6, 14, 6},
                                         FindCase{"middle", 0, 6, 8, 3}, FindCase{"between", 0, 6, 9, -1},
                                         FindCase{"below", 0, 6, 1, -1}, FindCase{"above", 0, 6, 15, -1},
                                         FindCase{"before_range", 2, 6, 4, -1},
                                         FindCase{"range_end", 2, 4, 10, 4},
                                         FindCase{"empty_range", 3, 2, 8, -1}),
                         [](const auto& info) { return info.param.name; });

TEST(RemapPaletteSorted, MissingColourIsSkippedAndUnmapRestoresThePalette) {
    ColorTable palette;
    Fill(palette, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80});
    const std::vector<u32> original = Colours(palette);
    ColorRemap remap;
    // 0x20 one past the start, 0x35 missing, 0x40 one past the hit, 0x70 found by the search.
    SetRemap(remap, {{0x20, 0xA}, {0x35, 0xB}, {0x40, 0xC}, {0x70, 0xD}});
    i32 indices[4];
    RemapPaletteSorted(palette, remap, indices);
    EXPECT_EQ((std::vector<i32>(indices, indices + 4)), (std::vector<i32>{1, -1, 3, 6}));
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x10, 0xA, 0x30, 0xC, 0x50, 0x60, 0xD, 0x80}));

    UnmapPaletteSorted(remap, indices, palette);
    EXPECT_EQ(Colours(palette), original);
}

TEST(RemapPaletteSorted, AReplacedEntryIsNotMatchedAgain) {
    ColorTable palette;
    Fill(palette, {0x10, 0x20, 0x30});
    ColorRemap remap;
    SetRemap(remap, {{0x20, 0x30}, {0x30, 0x40}});  // the first pair writes the second pair's from colour
    i32 indices[2];
    RemapPaletteSorted(palette, remap, indices);
    EXPECT_EQ((std::vector<i32>(indices, indices + 2)), (std::vector<i32>{1, 2}));
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x10, 0x30, 0x40}));
    UnmapPaletteSorted(remap, indices, palette);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x10, 0x20, 0x30}));
}

TEST(RemapPaletteSorted, PairsAfterThePaletteEndAreNotFound) {
    ColorTable palette;
    Fill(palette, {0x10, 0x20, 0x30});
    ColorRemap remap;
    SetRemap(remap, {{0x30, 0x1}, {0x31, 0x2}, {0x10, 0x3}});
    i32 indices[3];
    RemapPaletteSorted(palette, remap, indices);
    EXPECT_EQ((std::vector<i32>(indices, indices + 3)), (std::vector<i32>{2, -1, -1}));
    EXPECT_EQ(Colours(palette), (std::vector<u32>{0x10, 0x20, 0x1}));
}

TEST(RemapPaletteSorted, EmptyPaletteFindsNothing) {
    ColorTable palette;
    ColorRemap remap;
    SetRemap(remap, {{0x30, 0x1}, {0x31, 0x2}});
    i32 indices[2] = {7, 7};
    RemapPaletteSorted(palette, remap, indices);
    EXPECT_EQ((std::vector<i32>(indices, indices + 2)), (std::vector<i32>{-1, -1}));
}

TEST(RemapPaletteLinear, ReplacesEveryMatchInPairOrder) {
    ColorTable palette;
    Fill(palette, {5, 7, 5, 3});
    ColorRemap remap;
    SetRemap(remap, {{5, 7}, {7, 9}});  // the second pair also changes what the first one wrote
    RemapPaletteLinear(remap, palette);
    EXPECT_EQ(Colours(palette), (std::vector<u32>{9, 9, 9, 3}));
}

}  // namespace
}  // namespace lumora
