// The game fonts made from the alphabet: their files, glyph records, metrics and images.
#include "tools/gamedata/font_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "tests/tools/gamedata/output_readers.h"
#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/bold_glyph.h"
#include "tools/gamedata/colors.h"

namespace gamedata {
namespace {

const FntGlyph& GlyphOf(const FntWriter& font, char16_t code) {
    auto it = std::find_if(font.glyphs().begin(), font.glyphs().end(),
                           [&](const FntGlyph& glyph) { return glyph.code == code; });
    if (it == font.glyphs().end())
        throw std::out_of_range("no glyph");
    return *it;
}

Canvas FrameOf(const FntWriter& font, char16_t code) {
    const FntGlyph& glyph = GlyphOf(font, code);
    return font.Images().at(glyph.image).Crop(glyph.x, glyph.y, glyph.width, glyph.height);
}

TEST(FontBuilder, TheSixGameFontsInLoadOrder) {
    std::vector<std::string> names;
    for (const FontDesign& design : GameFontDesigns())
        names.push_back(design.name);
    EXPECT_EQ(names, (std::vector<std::string>{"fonts/sorvel_5", "fonts/sorvel_5b", "fonts/sorvel_7",
                                               "fonts/sorvel_7b", "fonts/chat_7", "fonts/digits_5b"}));
    std::vector<std::string> files;
    for (const NamedFile& file : BuildGameFonts())
        files.push_back(file.name);
    EXPECT_EQ(files, (std::vector<std::string>{
                         "fonts/sorvel_5.fnt", "fonts/sorvel_50.imgp", "fonts/sorvel_5b.fnt",
                         "fonts/sorvel_5b0.imgp", "fonts/sorvel_7.fnt", "fonts/sorvel_70.imgp",
                         "fonts/sorvel_7b.fnt", "fonts/sorvel_7b0.imgp", "fonts/chat_7.fnt",
                         "fonts/chat_70.imgp", "fonts/digits_5b.fnt", "fonts/digits_5b0.imgp"}));
}

class GameFont : public testing::TestWithParam<FontDesign> {};

TEST_P(GameFont, RecordsFitTheirImagesAndLinesFitTheirGlyphs) {
    FntWriter font = BuildFont(GetParam());
    std::vector<NamedFile> files = font.Files(GetParam().name, ImageFormat::kImgp);
    test::Font file = test::ReadFnt(files[0].bytes);
    ASSERT_EQ(file.glyphs.size(), GetParam().digits_only ? 17u : AlphabetGlyphs().size());
    EXPECT_EQ(file.char_spacing, 1);
    int ascent = 0, descent = 0;
    for (const FntGlyph& glyph : file.glyphs) {
        SCOPED_TRACE(glyph.code);
        ASSERT_LT(glyph.image + 1u, files.size());
        ImgpImage image = test::ReadImgp(files[glyph.image + 1].bytes);
        EXPECT_LE(glyph.x + glyph.width, image.width);
        EXPECT_LE(glyph.y + glyph.height, image.height);
        EXPECT_LE(glyph.left, glyph.right);
        ascent = std::max(ascent, static_cast<int>(glyph.top));
        descent = std::max(descent, glyph.height - glyph.top);
    }
    EXPECT_EQ(file.line_spacing, ascent + descent + (GetParam().form == AlphabetForm::kLowAccents ? 1 : 0));
}

// A label draws its text position the line height (the tallest top + 1) below its top, so the glyphs of
// a line take the rows from 1 down to line height + deepest descent - 1: a line of the bold small font
// holds in the twelve rows of an actor panel's name label.
TEST(FontBuilder, BoldSmallFontsLineHoldsInTwelveRows) {
    const auto design = std::find_if(GameFontDesigns().begin(), GameFontDesigns().end(),
                                     [](const FontDesign& d) { return d.name == "fonts/sorvel_5b"; });
    ASSERT_NE(design, GameFontDesigns().end());
    FntWriter font = BuildFont(*design);
    int line_height = 0, descent = 0;
    for (const FntGlyph& glyph : font.glyphs()) {
        line_height = std::max(line_height, glyph.top + 1);
        descent = std::max(descent, glyph.height - glyph.top);
    }
    EXPECT_LE(line_height + descent, 12);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GameFont, testing::ValuesIn(GameFontDesigns()), [](const auto& info) {
    return info.param.name.substr(info.param.name.find('/') + 1);
});

struct MetricsCase {
    const char* name;
    FontDesign design;
    char16_t code;
    FntGlyph expected;  // code, image and place are not compared
};

class GlyphMetrics : public testing::TestWithParam<MetricsCase> {};

const FontDesign kLowOutlined{"f", false, true, false, 1, AlphabetForm::kLowAccents};

TEST_P(GlyphMetrics, FrameAndMetricsFollowTheForm) {
    FntWriter font = BuildFont(GetParam().design);
    const FntGlyph& glyph = GlyphOf(font, GetParam().code);
    const FntGlyph& expected = GetParam().expected;
    EXPECT_EQ(glyph.width, expected.width);
    EXPECT_EQ(glyph.height, expected.height);
    EXPECT_EQ(glyph.left, expected.left);
    EXPECT_EQ(glyph.top, expected.top);
    EXPECT_EQ(glyph.right, expected.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphMetrics,
    testing::Values(
        // Capitals: 7 rows, the bottom one on the baseline, all of them above the text position.
        MetricsCase{"capital", {"f"}, u'A', {0, 0, 0, 0, 4, 7, 0, 7, 3, 0}},
        // The tall form draws grid rows 1 and 5 twice.
        MetricsCase{"tall_capital", {"f", true}, u'A', {0, 0, 0, 0, 4, 9, 0, 9, 3, 0}},
        // The outline adds a column on each side; left and right stay on the letter's own ink.
        MetricsCase{"outlined_capital", {"f", false, true}, u'A', {0, 0, 0, 0, 6, 9, 1, 8, 4, 0}},
        MetricsCase{"descender", {"f"}, u'g', {0, 0, 0, 0, 4, 7, 0, 5, 3, 0}},
        MetricsCase{"accented_capital", {"f"}, u'\u00C9', {0, 0, 0, 0, 4, 10, 0, 10, 3, 0}},
        MetricsCase{"tall_accented_capital", {"f", true}, u'\u00C9', {0, 0, 0, 0, 4, 12, 0, 12, 3, 0}},
        // The low-accent form: the accent and the shortened capital within the capital's rows.
        MetricsCase{"low_accented_capital", kLowOutlined, u'\u00C9', {0, 0, 0, 0, 6, 9, 1, 8, 4, 0}},
        MetricsCase{"low_descender", kLowOutlined, u'g', {0, 0, 0, 0, 6, 9, 1, 6, 4, 0}},
        MetricsCase{"low_smiley_fills_the_line", kLowOutlined, u'\uE000', {0, 0, 0, 0, 9, 9, 0, 7, 8, 0}},
        // The space is a blank row as wide as its advance.
        MetricsCase{"space", {"f"}, u' ', {0, 0, 0, 0, 3, 1, 0, 0, 2, 0}},
        // Below the baseline only: the frame reaches up to the baseline row.
        MetricsCase{"underscore", {"f"}, u'_', {0, 0, 0, 0, 4, 2, 0, 1, 3, 0}},
        MetricsCase{"smiley_keeps_its_size", {"f", true, true}, u'\uE000', {0, 0, 0, 0, 9, 9, 0, 9, 8, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(FontBuilder, OutlineIsTheTintExemptColour) {
    FntWriter font = BuildFont({"fonts/sorvel_5b", false, true});
    Canvas a = FrameOf(font, u'A');
    EXPECT_EQ(a.At(0, 0), 0u);
    EXPECT_EQ(a.At(1, 0), kOutlineColor);
    EXPECT_EQ(a.At(2, 1), kInkColor);
    EXPECT_EQ(ToPaletteColor(kOutlineColor), 0x00F00000u);
    ImgpImage image = test::ReadImgp(font.Files("f", ImageFormat::kImgp)[1].bytes);
    for (uint32_t color : {0x00000000u, 0x00F00000u, 0x00FFFFFFu})
        EXPECT_NE(std::find(image.palettes[0].begin(), image.palettes[0].end(), color),
                  image.palettes[0].end());
}

TEST(FontBuilder, FrameHoldsTheGlyphDrawing) {
    FntWriter font = BuildFont({"f"});
    EXPECT_EQ(FrameOf(font, u'\u0416'), FindAlphabetGlyph(u'\u0416')->bitmap);
    EXPECT_EQ(FrameOf(font, u'\uE003'), FindAlphabetGlyph(u'\uE003')->bitmap);
}

// The chat font in the wide-gap form, its other fonts in the plain one: the same letter, one in two-pixel
// gaps, and the accented letters built on the wide-gap drawing.
TEST(FontBuilder, OnlyTheWideGapFontDrawsTheWideGapForm) {
    FntWriter plain = BuildFont({"f"});
    FntWriter wide = BuildFont({"f", false, false, false, 1, AlphabetForm::kWideGaps});
    for (char16_t code : {u'm', u'\u0448', u'\u0419'}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(FrameOf(plain, code), FindAlphabetGlyph(code)->bitmap);
        EXPECT_EQ(FrameOf(wide, code), FindAlphabetGlyph(code, AlphabetForm::kWideGaps)->bitmap);
        EXPECT_NE(FrameOf(wide, code), FrameOf(plain, code));
    }
    EXPECT_EQ(FrameOf(wide, u'a'), FrameOf(plain, u'a'));
    const auto chat = std::find_if(GameFontDesigns().begin(), GameFontDesigns().end(),
                                   [](const FontDesign& design) { return design.name == "fonts/chat_7"; });
    ASSERT_NE(chat, GameFontDesigns().end());
    for (const FontDesign& design : GameFontDesigns())
        EXPECT_EQ(design.form == AlphabetForm::kWideGaps, &design == &*chat) << design.name;
}

// Only the bold small font, which the actor panels' name labels use, lowers its accents.
TEST(FontBuilder, OnlyTheBoldSmallFontDrawsTheLowAccentForm) {
    std::vector<std::string> low;
    for (const FontDesign& design : GameFontDesigns())
        if (design.form == AlphabetForm::kLowAccents)
            low.push_back(design.name);
    EXPECT_EQ(low, (std::vector<std::string>{"fonts/sorvel_5b"}));
}

// The keyboard's captions are the chat font drawn bold (a second time one pixel to the right). Every letter
// stays readable then: it keeps half the blank of its box or more, so none becomes a filled box (m, w, Ш
// once did), and no bowl fills (ф, д, # once did); two letters drawn differently stay different.
TEST(FontBuilder, ChatFontLettersStayReadableAndApartInTheKeyboardsBoldDraw) {
    const auto chat = std::find_if(GameFontDesigns().begin(), GameFontDesigns().end(),
                                   [](const FontDesign& design) { return design.name == "fonts/chat_7"; });
    ASSERT_NE(chat, GameFontDesigns().end());
    FntWriter font = BuildFont(*chat);
    std::map<std::pair<int, std::vector<uint32_t>>, char16_t> bold_seen;
    for (const FntGlyph& glyph : font.glyphs()) {
        if (FindAlphabetGlyph(glyph.code)->colored)
            continue;
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(glyph.code));
        const Canvas frame = FrameOf(font, glyph.code);
        const Canvas bold = BoldDraw(frame);
        Canvas glyph_area(bold.width(), bold.height());
        glyph_area.Draw(frame, 0, 0);
        const BoldBlank blank = MeasureBold(glyph_area, bold);
        EXPECT_TRUE(blank.Readable()) << "keeps " << blank.bold_blank << " of " << blank.glyph_blank
                                      << " blank pixels, fills " << blank.filled_counters << " bowls";
        const auto [seen, added] = bold_seen.emplace(std::make_pair(glyph.top, bold.pixels()), glyph.code);
        if (!added) {
            EXPECT_EQ(frame, FrameOf(font, seen->second))
                << "drawn bold like U+" << std::hex << static_cast<int>(seen->second);
        }
    }
}

TEST(FontBuilder, DigitsFontHoldsDigitsAndTheirSigns) {
    FntWriter font = BuildFont(GameFontDesigns().back());
    std::u16string codes;
    for (const FntGlyph& glyph : font.glyphs())
        codes.push_back(glyph.code);
    EXPECT_EQ(codes, u" %+-./0123456789:");
}

}  // namespace
}  // namespace gamedata
