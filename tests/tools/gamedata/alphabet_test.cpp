// The built-in alphabet: its coverage, composed letters and text drawing on a canvas.
#include "tools/gamedata/alphabet.h"

#include <gtest/gtest.h>

#include "tools/gamedata/fnt_writer.h"

namespace gamedata {
namespace {

bool HasInk(const Canvas& canvas) {
    for (uint32_t pixel : canvas.pixels())
        if (pixel >> 24)
            return true;
    return false;
}

struct Range {
    char16_t first, last;
};

TEST(Alphabet, CoversAsciiLatin1LettersCyrillicAndSmileys) {
    std::vector<char16_t> expected;
    for (Range range : {Range{32, 126}, Range{0xC0, 0xFF}, Range{0x401, 0x451}, Range{0xE000, 0xE013}})
        for (char16_t code = range.first; code <= range.last; ++code) {
            if (code != 0xD7 && code != 0xF7)  // the multiplication and division signs are not letters
                expected.push_back(code);
        }
    std::vector<char16_t> codes;
    for (const AlphabetGlyph& glyph : AlphabetGlyphs())
        codes.push_back(glyph.code);
    EXPECT_EQ(codes, expected);
}

TEST(Alphabet, EveryGlyphHasAPlaceInTheGlyphTableAndInk) {
    for (const AlphabetGlyph& glyph : AlphabetGlyphs()) {
        SCOPED_TRACE(static_cast<int>(glyph.code));
        EXPECT_TRUE(IsGlyphCode(glyph.code));
        EXPECT_EQ(HasInk(glyph.bitmap), glyph.code != u' ');
        if (!glyph.colored) {
            for (uint32_t pixel : glyph.bitmap.pixels())
                EXPECT_TRUE(pixel == 0 || pixel == kInkColor);
        }
    }
}

TEST(Alphabet, AccentedCapitalIsTheBaseWithTheAccentOnTop) {
    const AlphabetGlyph* e = FindAlphabetGlyph(u'E');
    const AlphabetGlyph* e_acute = FindAlphabetGlyph(u'\u00C9');
    ASSERT_TRUE(e && e_acute);
    EXPECT_EQ(e->top_row, 0);
    EXPECT_EQ(e_acute->top_row, -3);
    EXPECT_EQ(e_acute->bitmap.Crop(0, 3, 4, 7), e->bitmap);
    EXPECT_TRUE(HasInk(e_acute->bitmap.Crop(0, 0, 4, 2)));
    EXPECT_FALSE(HasInk(e_acute->bitmap.Crop(0, 2, 4, 1)));
}

// An accent above keeps a blank row to the letter only where it would touch the letter's top row.
TEST(Alphabet, AccentKeepsARowClearWhereItWouldTouchTheLetter) {
    struct Case {
        char16_t code;
        int top_row;
    };
    for (Case c : {Case{u'\u00C4', -1}, Case{u'\u00DC', -2}, Case{u'\u00FC', 0}, Case{u'\u00E4', 1},
                   Case{u'\u0451', 1}, Case{u'\u0439', 0}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const AlphabetGlyph* glyph = FindAlphabetGlyph(c.code);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->top_row, c.top_row);
    }
}

// The low-accent form keeps every glyph between the capitals' top row and the descenders' bottom row.
TEST(Alphabet, LowAccentFormStandsWithinTheCapitalsAndTheDescenders) {
    for (const AlphabetGlyph& glyph : AlphabetGlyphs(AlphabetForm::kLowAccents)) {
        SCOPED_TRACE(static_cast<int>(glyph.code));
        EXPECT_GE(glyph.top_row, 0);
        EXPECT_LE(glyph.top_row + glyph.bitmap.height() - 1, kBaselineRow + 2);
    }
}

// Letters the plain form draws apart stay apart in the low-accent form (no two accents flatten alike).
TEST(Alphabet, LowAccentFormKeepsLettersApart) {
    const auto& plain = AlphabetGlyphs();
    const auto& low = AlphabetGlyphs(AlphabetForm::kLowAccents);
    ASSERT_EQ(plain.size(), low.size());
    for (size_t i = 0; i < low.size(); ++i)
        for (size_t j = i + 1; j < low.size(); ++j) {
            if (plain[i].bitmap == plain[j].bitmap && plain[i].top_row == plain[j].top_row)
                continue;
            EXPECT_FALSE(low[i].bitmap == low[j].bitmap && low[i].top_row == low[j].top_row)
                << std::hex << "U+" << static_cast<int>(low[i].code) << " and U+"
                << static_cast<int>(low[j].code);
        }
}

struct LowCase {
    const char* name;
    char16_t code;
    int top_row;
    const char* rows;  // '#' ink, '.' blank, '|' between rows
};

class LowAccent : public testing::TestWithParam<LowCase> {};

// A capital and its accent keep the capital's seven rows: six under a one-row accent that does not touch
// it (Й stays apart from й), five under the others; an accent that would touch the letter takes one row
// above a blank one, as does one that would close its letter into another glyph; the ring closes on the
// letter's top row.
TEST_P(LowAccent, DrawsTheLetter) {
    const AlphabetGlyph* glyph = FindAlphabetGlyph(GetParam().code, AlphabetForm::kLowAccents);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->top_row, GetParam().top_row);
    std::string rows;
    for (int y = 0; y < glyph->bitmap.height(); ++y) {
        if (y > 0)
            rows += '|';
        for (int x = 0; x < glyph->bitmap.width(); ++x)
            rows += (glyph->bitmap.At(x, y) >> 24) ? '#' : '.';
    }
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LowAccent,
    testing::Values(
        LowCase{"e_acute_capital", u'\u00C9', 0, "..##|....|####|#...|###.|#...|####"},
        LowCase{"e_grave_capital", u'\u00C8', 0, "##..|....|####|#...|###.|#...|####"},
        LowCase{"yo_capital", u'\u0401', 0, "#..#|....|####|#...|###.|#...|####"},
        LowCase{"short_i_capital", u'\u0419', 0, ".##.|#..#|#..#|#..#|#.##|##.#|#..#"},
        LowCase{"a_diaeresis_capital", u'\u00C4', 0, "#..#|.##.|#..#|#..#|####|#..#|#..#"},
        LowCase{"u_circumflex_capital_stands_apart_from_zero", u'\u00DB', 0,
                ".##.|....|#..#|#..#|#..#|#..#|.##."},
        LowCase{"a_ring_capital", u'\u00C5', 0, ".##.|#..#|.##.|#..#|####|#..#|#..#"},
        LowCase{"o_circumflex_capital", u'\u00D4', 0, ".###.|.....|.###.|#...#|#...#|#...#|.###."},
        LowCase{"e_acute", u'\u00E9', 0, "..##|....|.##.|#..#|####|#...|.###"},
        LowCase{"u_acute_keeps_two_rows", u'\u00FA', 0, "..#.|.#..|#..#|#..#|#..#|#..#|.###"},
        LowCase{"short_i", u'\u0439', 0, "#..#|.##.|#..#|#..#|#.##|##.#|#..#"},
        LowCase{"c_cedilla_capital_is_plain", u'\u00C7', 0, ".##.|#..#|#...|#...|#...|#..#|.##.|..#.|.#.."}),
    [](const auto& info) { return info.param.name; });

TEST(Alphabet, CedillaHangsBelowTheBaseline) {
    const AlphabetGlyph* c = FindAlphabetGlyph(u'\u00E7');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->top_row, 2);
    EXPECT_EQ(c->top_row + c->bitmap.height() - 1, kBaselineRow + 2);
}

TEST(Alphabet, CyrillicTwinsShareTheLatinDrawing) {
    EXPECT_EQ(FindAlphabetGlyph(u'\u0410')->bitmap, FindAlphabetGlyph(u'A')->bitmap);
    EXPECT_EQ(FindAlphabetGlyph(u'\u0440')->bitmap, FindAlphabetGlyph(u'p')->bitmap);
    EXPECT_NE(FindAlphabetGlyph(u'\u0418')->bitmap, FindAlphabetGlyph(u'N')->bitmap);
    EXPECT_EQ(FindAlphabetGlyph(u'\u20AC'), nullptr);
}

TEST(Alphabet, DrawsTextOnItsBaseline) {
    Canvas canvas(20, 12);
    int pen = DrawAlphabetText(canvas, 1, 8, u"I\u20ACl", 0xFF00FF00);
    // I is three columns wide with its bottom row on the baseline; the unknown code is skipped.
    EXPECT_EQ(canvas.At(1, 2), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(3, 8), 0xFF00FF00u);
    EXPECT_EQ(canvas.At(1, 9), 0u);
    EXPECT_EQ(canvas.At(1, 1), 0u);
    EXPECT_EQ(canvas.At(5, 2), 0xFF00FF00u);  // l after one blank column
    EXPECT_EQ(pen, 1 + 4 + 3);
    EXPECT_EQ(AlphabetTextWidth(u"I\u20ACl"), 3 + 1 + 2);
    EXPECT_EQ(AlphabetTextWidth(u""), 0);
}

TEST(Alphabet, SmileysKeepTheirColours) {
    Canvas canvas(12, 12);
    DrawAlphabetText(canvas, 0, 8, u"\uE000", 0xFF00FF00);
    const AlphabetGlyph* smile = FindAlphabetGlyph(u'\uE000');
    ASSERT_TRUE(smile && smile->colored);
    EXPECT_EQ(canvas.At(4, 4), smile->bitmap.At(4, 4));
    EXPECT_NE(canvas.At(4, 4), 0xFF00FF00u);
}

}  // namespace
}  // namespace gamedata
