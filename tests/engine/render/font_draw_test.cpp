// Fonts built from the alphabet, loaded from a pack and drawn into the back buffer: against the alphabet's
// own drawing, under colour masks, and as a whole scene against a golden image.
//
// The golden picture is tests/engine/render/golden/font_scene.ppm.bz2. To regenerate it on purpose (after a
// deliberate change to the alphabet, the font builder or the blitters), run the test with
// DM_UPDATE_GOLDEN=1 in the environment, look at the new picture (bzcat it to a .ppm), and commit it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/color_table.h"
#include "engine/render/font.h"
#include "tests/engine/render/font_fixture.h"
#include "tests/engine/render/golden_image.h"
#include "tools/gamedata/alphabet.h"
#include "tools/gamedata/colors.h"
#include "tools/gamedata/font_builder.h"

namespace lumora::font_test {
namespace {

using gamedata::ImageFormat;

class FontPixelsTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        render_.EnableDirectColor();
        render_.SetViewport(0, 0, render_.GetWidth(), render_.GetHeight());
        OpenPack(FilesOf(gamedata::BuildGameFonts(ImageFormat::kImgp)));
        render_.SetColor(0x124);
        render_.Clear();
        background_ = Pixel(0, 0);
    }

    u16 Pixel(int x, int y) const { return static_cast<u16>(render_.back_buffer[y * render_.width + x]); }

    u16 background_ = 0;
};

struct MaskCase {
    const char* name;
    u32 color;    // the font's colour
    u16 mask565;  // what it keeps of each RGB565 glyph colour
};

class FontMask : public FontPixelsTest, public testing::WithParamInterface<MaskCase> {};

// Lines of every glyph of the alphabet whose drawing has ink in its first and last column (all but the
// rose, which the font builder cuts to its ink), each at most `width` pixels wide.
std::vector<std::u16string> AlphabetLines(int width) {
    std::vector<std::u16string> lines(1);
    for (const gamedata::AlphabetGlyph& glyph : gamedata::AlphabetGlyphs()) {
        if (glyph.code == u'\uE009')
            continue;
        if (gamedata::AlphabetTextWidth(lines.back() + glyph.code) > width)
            lines.emplace_back();
        lines.back() += glyph.code;
    }
    return lines;
}

// The plain font draws exactly the alphabet's letters: its advance is the drawing's width plus the one
// blank column the alphabet leaves between glyphs. White ink and the smileys' own colours keep what the
// colour mask keeps.
TEST_P(FontMask, PlainFontDrawsTheAlphabetsLettersThroughTheColourMask) {
    ASSERT_EQ(Font::Load("fonts/sorvel_5", &font_, &render_), 1);
    font_.color = GetParam().color;
    gamedata::Canvas expected(render_.GetWidth(), render_.GetHeight());
    const int x = 3;
    int y = 12;
    for (const std::u16string& line : AlphabetLines(render_.GetWidth() - 2 * x)) {
        font_.DrawText(line.c_str(), x, y);
        // The text position is the row below the one the letters stand on.
        gamedata::DrawAlphabetText(expected, x, y - 1, line, gamedata::kInkColor);
        i32 width = 0, height = 0;
        font_.GetTextSize(line.c_str(), width, height);
        EXPECT_EQ(width, gamedata::AlphabetTextWidth(line));
        y += 14;
    }
    ASSERT_LE(y, render_.GetHeight());
    render_.Flush();

    int mismatches = 0;
    for (int py = 0; py < render_.GetHeight(); ++py)
        for (int px = 0; px < render_.GetWidth(); ++px) {
            const u32 argb = expected.At(px, py);
            const u16 want = argb >> 24
                                 ? static_cast<u16>(gamedata::ToPaletteColor(argb) & GetParam().mask565)
                                 : background_;
            if (Pixel(px, py) != want && ++mismatches <= 5)
                ADD_FAILURE() << "(" << px << ", " << py << "): " << std::hex << Pixel(px, py)
                              << " instead of " << want;
        }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Masks, FontMask,
                         testing::Values(MaskCase{"white", 0xFFF, 0xFFFF},
                                         MaskCase{"red_only", 0xF00, 0xF800},
                                         MaskCase{"mid_grey_keeps_white", 0x888, 0xFFFF}),
                         [](const auto& info) { return info.param.name; });

// A text widget draws its line at its top plus the font's line height. So drawn, every game font keeps
// its digits and capitals inside the line, standing on its last row; only the outline reaches below.
TEST_F(FontPixelsTest, ALineDrawnAtItsHeightHoldsTheLettersDownToTheirBaseline) {
    const u16 white = static_cast<u16>(gamedata::ToPaletteColor(gamedata::kInkColor));
    for (const gamedata::FontDesign& design : gamedata::GameFontDesigns()) {
        SCOPED_TRACE(design.name);
        Font font;
        ASSERT_EQ(Font::Load(design.name.c_str(), &font, &render_), 1);
        render_.Clear();
        const i32 top = 10;
        const i32 baseline_y = top + font.line_height;
        EXPECT_GT(font.DrawText(design.digits_only ? u"1024" : u"HEL10", 4, baseline_y), 0);
        render_.Flush();
        int ink_on_last_row = 0, ink_below = 0, ink_above = 0;
        for (int x = 0; x < 60; ++x) {
            ink_on_last_row += Pixel(x, baseline_y - 1) == white;
            for (int y = baseline_y; y < baseline_y + 4; ++y)
                ink_below += Pixel(x, y) == white;
            for (int y = 0; y < top; ++y)
                ink_above += Pixel(x, y) == white;
        }
        EXPECT_GT(ink_on_last_row, 0);
        EXPECT_EQ(ink_below, 0);
        EXPECT_EQ(ink_above, 0);
        font.Clear();
        font.images.clear();
    }
}

// Drawing scene of every game font with their colours, tints, repeat offset and scale.
TEST_F(FontPixelsTest, SceneMatchesTheGoldenImage) {
    ColorTable outline;
    outline.Resize(1);
    outline.count = 0;
    outline.FindOrAdd(gamedata::ToPaletteColor(gamedata::kOutlineColor));

    struct Line {
        const char* font;
        u32 color;
        i32 r, g, b;  // tint
        bool exempt_outline;
        i16 repeat;
        Fixed scale;
        const char16_t* text;
    };
    const Line lines[] = {
        {"fonts/sorvel_5", 0xFFF, 0, 0, 0, false, 0, kFixedOne, u"The quick brown fox, 0123456789!"},
        {"fonts/sorvel_7", 0xFC4, 0, 0, 0, false, 0, kFixedOne,
         u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u0401\u0436"},
        {"fonts/sorvel_5b", 0xFFF, -80, 40, 120, true, 0, kFixedOne,
         u"\u00C0\u00E7c\u00E9nt \u00D1 \u00FC \u00DF"},
        {"fonts/sorvel_7b", 0xF0F, 0, 0, 0, true, 0, kFixedOne, u"\u0416\u0451\u043B\u0442\u044B\u0439 123"},
        {"fonts/chat_7", 0x4F4, 0, 0, 0, false, 1, kFixedOne, u"Hi! \uE000\uE005\uE009\uE012\uE013"},
        {"fonts/digits_5b", 0xFFF, 0, 0, 0, true, 0, kFixedOne, u"12:30 +5% 7/8"},
        {"fonts/sorvel_5", 0xF80, 0, 0, 0, false, 0, 2 * kFixedOne, u"Big"},
    };
    i32 y = 12;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.font);
        Font font;
        ASSERT_EQ(Font::Load(line.font, &font, &render_), 1);
        font.color = line.color;
        font.color_shift.Set(line.r, line.g, line.b);
        font.tint_exempt = line.exempt_outline ? &outline : nullptr;
        font.repeat_dx = font.repeat_dy = line.repeat;
        font.scale_x = font.scale_y = line.scale;
        EXPECT_GT(font.DrawText(line.text, 4, y), 0);
        render_.Flush();
        i32 width = 0, height = 0;
        font.GetTextSize(line.text, width, height);
        y += height + 5;
    }

    test::ExpectMatchesGolden("font_scene", test::BackBufferPpm(render_, 0, 0, 200, 120));
}

}  // namespace
}  // namespace lumora::font_test
