// Font: the glyph table, loading ".fnt" files and their images, drawing into the renderer's list and
// measuring.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "tests/engine/render/font_fixture.h"
#include "tests/engine/render/sprite_fixture.h"
#include "tools/gamedata/canvas.h"
#include "tools/gamedata/fnt_writer.h"
#include "tools/gamedata/font_builder.h"

namespace lumora::font_test {
namespace {

using gamedata::Canvas;
using gamedata::FntWriter;
using gamedata::ImageFormat;

constexpr u32 kWhite = 0xFFFFFFFF;

struct SlotCase {
    const char* name;
    i32 code;
    i32 index;  // glyph index, -1 for none
    i32 list;
    i32 slot;
};

class GlyphTable : public testing::TestWithParam<SlotCase> {};

TEST_P(GlyphTable, MapsCodeToGlyphIndexAndFrameSlot) {
    const SlotCase& c = GetParam();
    EXPECT_EQ(Font::GlyphIndex(c.code), c.index);
    GlyphFrameSlot at = Font::FrameSlot(c.code);
    EXPECT_EQ(at.list, c.list);
    EXPECT_EQ(at.slot, c.slot);
    if (c.code >= 0) {
        EXPECT_EQ(Font::IsKnownChar(static_cast<char16_t>(c.code)), c.index != -1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GlyphTable,
    testing::Values(SlotCase{"space", 32, 0, 0, 0}, SlotCase{"tilde", 126, 94, 0, 94},
                    SlotCase{"inverted_exclamation", 161, 95, 1, 0}, SlotCase{"e_acute", 233, 167, 1, 72},
                    SlotCase{"y_diaeresis", 255, 189, 1, 94}, SlotCase{"a_macron", 256, 190, 2, 0},
                    SlotCase{"long_s", 383, 317, 2, 127}, SlotCase{"cyrillic_io", 1025, 318, 3, 0},
                    SlotCase{"cyrillic_zhe", 1046, 339, 3, 21},
                    SlotCase{"cyrillic_io_small", 1105, 398, 3, 80},
                    SlotCase{"first_smiley", 0xE000, 399, 4, 0}, SlotCase{"smiley_5", 0xE005, 404, 4, 5},
                    SlotCase{"last_smiley", 0xE013, 418, 4, 19}, SlotCase{"zero", 0, -1, 0, 0},
                    SlotCase{"unit_separator", 31, -1, 0, 0}, SlotCase{"delete", 127, -1, 0, 0},
                    SlotCase{"no_break_space", 160, -1, 0, 0}, SlotCase{"after_latin", 384, -1, 0, 0},
                    SlotCase{"before_cyrillic", 1024, -1, 0, 0}, SlotCase{"after_cyrillic", 1106, -1, 0, 0},
                    SlotCase{"euro", 0x20AC, -1, 0, 0}, SlotCase{"after_smileys", 0xE014, -1, 0, 0},
                    SlotCase{"negative_byte", -23, -1, 0, 0}),
    [](const auto& info) { return info.param.name; });

// A font filled in memory: every glyph frame cut from one image, metrics as given.
class FontMemoryTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        image_ = Image::Create();
        image_->width = 64;
        image_->height = 64;
        font_.render = &render_;
        font_.char_spacing = 1;
    }

    void AddGlyph(char16_t code, i16 w, i16 h, i16 left, i16 top, i16 right) {
        GlyphFrameSlot at = Font::FrameSlot(code);
        Vector<ImageFrame>& list = font_.glyph_frames[at.list];
        if (list.size() <= static_cast<u32>(at.slot))
            list.resize(static_cast<u32>(at.slot) + 1);
        ImageFrame& frame = list[static_cast<u32>(at.slot)];
        frame.image = image_;
        frame.w = w;
        frame.h = h;
        i32 index = Font::GlyphIndex(code);
        font_.glyph_w[index] = static_cast<u16>(w);
        font_.glyph_h[index] = static_cast<u16>(h);
        font_.glyph_metrics[index] = GlyphMetrics{left, top, right, 0};
        font_.line_height = std::max<u16>(font_.line_height, static_cast<u16>(top + 1));
    }

    // A (ink columns 0-5) and B (ink columns 1-6 of a 7-wide frame), 7 rows on the baseline.
    void AddAB() {
        AddGlyph(u'A', 6, 7, 0, 6, 5);
        AddGlyph(u'B', 7, 7, 1, 6, 6);
    }

    RefPtr<Image> image_;
};

TEST_F(FontMemoryTest, AdvancesByInkWidthAndSpacing) {
    AddAB();
    i32 width = 0, height = 0;
    font_.GetTextSize(u"AB", width, height);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(font_.GetCharWidth(u'B'), 6);

    // The third glyph shows where the pen stands after "AB".
    EXPECT_EQ(font_.DrawText(u"ABA", 100, 50), 3);
    std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].item_corners[0], 100);
    EXPECT_EQ(items[0].item_corners[1], 44);  // six rows above the text position
    EXPECT_EQ(items[1].item_corners[0], 100 + 7 - 1);
    EXPECT_EQ(items[2].item_corners[0], 100 + 14);
    EXPECT_EQ(items[2].item_corners[4], 100 + 14 + 6);
    EXPECT_EQ(items[2].item_corners[5], 51);
}

TEST_F(FontMemoryTest, DrawsAtMost255Characters) {
    AddAB();
    font_.char_spacing = -5;  // one pixel per glyph: all 255 stay on the screen
    std::u16string text(300, u'A');
    EXPECT_EQ(font_.DrawText(text.c_str(), 0, 10), 255);
    EXPECT_EQ(render_.slots_used, 255);
    std::vector<DrawItem> items = Items();
    EXPECT_EQ(items.back().key, Font::kDefaultDepth + 254);
    // Measuring is not limited.
    i32 width = 0, height = 0;
    font_.GetTextSize(text.c_str(), width, height);
    EXPECT_EQ(width, 300 * 1 + 5);
}

TEST_F(FontMemoryTest, RepeatOffsetDrawsEachGlyphTwiceOffsetFirst) {
    AddAB();
    font_.repeat_dx = 1;
    font_.repeat_dy = 2;
    font_.depth = 500;
    EXPECT_EQ(font_.DrawText(u"AB", 10, 20), 4);
    std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 4u);
    const i16 expected_x[] = {11, 10, 11 + 6, 10 + 6};
    const i16 expected_y[] = {16, 14, 16, 14};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].key, 500 + i);
        EXPECT_EQ(items[i].item_corners[0], expected_x[i]);
        EXPECT_EQ(items[i].item_corners[1], expected_y[i]);
    }
}

// A character outside the table and one the font has no frame for are neither drawn nor measured.
TEST_F(FontMemoryTest, CharactersWithoutAFrameAreNeitherDrawnNorMeasured) {
    AddAB();
    const char16_t* text = u"A\u20ACC\u0416B";
    EXPECT_EQ(font_.DrawText(text, 0, 10), 2);
    std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].item_corners[0], 7 - 1);
    EXPECT_EQ(items[1].key, Font::kDefaultDepth + 1);
    i32 width = 0, height = 0;
    font_.GetTextSize(text, width, height);
    EXPECT_EQ(width, 13);
    EXPECT_EQ(font_.GetCharWidth(u'\u20AC'), 0);
    EXPECT_EQ(font_.GetCharWidth(u'C'), 0);
    EXPECT_EQ(font_.CountFittingChars(text, 13), 2);
}

TEST_F(FontMemoryTest, NarrowTextDrawsOnlyBytesUpTo127) {
    AddAB();
    AddGlyph(u'\u00E9', 4, 9, 0, 8, 3);
    EXPECT_EQ(font_.DrawText("A\xE9"
                             "B",
                             0, 10),
              2);
    EXPECT_EQ(font_.DrawText(u"\u00E9", 0, 10), 1);
    EXPECT_EQ(font_.DrawChar(u'B', 0, 10), 1);
    EXPECT_EQ(render_.slots_used, 4);
}

TEST_F(FontMemoryTest, NullTextsDrawAndMeasureNothing) {
    AddAB();
    EXPECT_EQ(font_.DrawText(static_cast<const char16_t*>(nullptr), 0, 0), 0);
    EXPECT_EQ(font_.DrawText(static_cast<const char*>(nullptr), 0, 0), 0);
    i32 width = 5, height = 5;
    font_.GetTextSize(nullptr, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    font_.GetTextSize(u"", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(font_.CountFittingChars(nullptr, 100), 0);
    EXPECT_EQ(render_.slots_used, 0);
}

struct FitCase {
    const char* name;
    const char16_t* text;
    i32 width;
    i32 expected;
};

class CountFitting : public FontMemoryTest, public testing::WithParamInterface<FitCase> {};

TEST_P(CountFitting, CountsTheCharactersWhoseInkFits) {
    AddAB();
    EXPECT_EQ(font_.CountFittingChars(GetParam().text, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountFitting,
                         testing::Values(FitCase{"narrower_than_the_first", u"AB", 5, 0},
                                         FitCase{"first_exactly", u"AB", 6, 1},
                                         FitCase{"second_needs_its_whole_ink", u"AB", 12, 1},
                                         FitCase{"both_exactly", u"AB", 13, 2},
                                         FitCase{"spacing_after_the_last_is_not_needed", u"ABA", 20, 3},
                                         FitCase{"unknown_passed_over_uncounted", u"\u20ACA\u20ACB", 13, 2},
                                         FitCase{"negative_width", u"A", -1, 0},
                                         FitCase{"empty", u"", 10, 0}),
                         [](const auto& info) { return info.param.name; });

// Glyph frames cut from an image whose rows 0 and 1 are blank: A stands 6 rows above the text position and
// b, the tallest, 8, so the line is 9 rows high; "." holds only blank rows.
TEST_F(FontMemoryTest, InkTopCountsFromTheLinesTopToTheGlyphsFirstInkRow) {
    image_ = test::MakePlainImage(8, 8, [](int, int y) { return static_cast<u16>(y >= 2 ? 0xFFFF : 0); });
    AddGlyph(u'A', 6, 7, 0, 6, 5);
    AddGlyph(u'b', 5, 8, 0, 8, 4);
    AddGlyph(u'.', 2, 2, 0, 1, 1);
    EXPECT_EQ(font_.InkTop(u'A'), 9 - 6 + 2);
    EXPECT_EQ(font_.InkTop(u'b'), 9 - 8 + 2);
    EXPECT_EQ(font_.InkTop(u'.'), -1);
    EXPECT_EQ(font_.InkTop(u'C'), -1);
    font_.scale_y = kFixedOne * 2;
    EXPECT_EQ(font_.InkTop(u'A'), 5);
}

TEST_F(FontMemoryTest, ScaleWidensTheAdvanceTheSpacingAndTheHeight) {
    AddGlyph(u'A', 6, 7, 0, 6, 5);
    font_.char_spacing = 3;
    font_.scale_x = kFixedOne * 3 / 2;
    font_.scale_y = kFixedOne * 2;
    EXPECT_EQ(font_.GetCharWidth(u'A'), 9);
    i32 width = 0, height = 0;
    font_.GetTextSize(u"AA", width, height);
    EXPECT_EQ(width, 9 + 4 + 9);  // the spacing 3 x 1.5 keeps its integer part
    EXPECT_EQ(height, 14);
    EXPECT_EQ(font_.CountFittingChars(u"AAA", 22), 2);
    font_.DrawText(u"AA", 0, 20);
    std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].item_corners[0], 13);
    EXPECT_EQ(items[1].item_corners[4], 13 + 9);  // the frame is scaled too
    EXPECT_EQ(items[1].item_corners[5], 20 - 6 + 14);
}

// The font's colour becomes the renderer's colour mask and its tint is added to the palette tint, with
// the font's exempt colours, only while the text draws.
TEST_F(FontMemoryTest, ColourAndTintHoldOnlyWhileTextDraws) {
    AddAB();
    ColorTable exempt;
    ColorShift outer;
    outer.Set(10, 0, 0);
    render_.SetColorMask(0x0F0);
    render_.SetPaletteShift(nullptr, outer);
    font_.color = 0xF00;
    font_.color_shift.Set(5, 40, 0);
    font_.tint_exempt = &exempt;
    font_.alpha = 128;

    font_.DrawText(u"A", 0, 10);
    font_.color = 0x888;
    font_.DrawText(u"A", 0, 10);

    std::vector<DrawItem> items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].item_mask, 0xFF00);
    EXPECT_EQ(items[1].item_mask, 0xF888);
    EXPECT_EQ(items[0].item_palette_steps[0], 15 * 31 / 255);
    EXPECT_EQ(items[0].item_palette_steps[1], 40 * 63 / 255);
    EXPECT_EQ(items[0].item_tint_exempt, &exempt);
    EXPECT_EQ(items[0].item_alpha, 128);
    EXPECT_EQ(render_.GetColorMask(), 0xF0F0u);
    EXPECT_EQ(render_.GetPaletteShift(), outer);
    EXPECT_EQ(render_.tint_exempt, nullptr);
}

// Pieces far beyond the screen stay far beyond it: positions saturate instead of wrapping around.
TEST_F(FontMemoryTest, HugeSpacingNeverWrapsGlyphsBackOntoTheScreen) {
    AddAB();
    font_.char_spacing = INT16_MAX;
    EXPECT_EQ(font_.DrawText(u"AAAA", 0, 10), 4);
    EXPECT_EQ(render_.slots_used, 1);
    font_.scale_x = INT32_MAX;
    i32 width = 0, height = 0;
    font_.GetTextSize(std::u16string(10000, u'A').c_str(), width, height);
    EXPECT_EQ(width, INT32_MAX);
}

// Fonts loaded from the pack.
class FontLoadTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        render_.EnableDirectColor();
    }

    // A, e acute, Zhe and a smiley, in one image.
    static FntWriter SmallFont() {
        FntWriter writer(1, 11);
        writer.AddGlyph(u' ', Canvas(3, 1), 0, 0, 2);
        writer.AddGlyph(u'A', Canvas(6, 7, kWhite), 0, 6, 5, 9);
        writer.AddGlyph(u'\u00E9', Canvas(4, 9, kWhite), 0, 8, 3);
        writer.AddGlyph(u'\u0416', Canvas(5, 7, kWhite), 0, 6, 4);
        writer.AddGlyph(u'\uE005', Canvas(9, 9, 0xFFF8D020), 0, 8, 8);
        return writer;
    }

    static const gamedata::FntGlyph& GlyphOf(const FntWriter& writer, char16_t code) {
        for (const gamedata::FntGlyph& glyph : writer.glyphs())
            if (glyph.code == code)
                return glyph;
        throw std::out_of_range("no glyph");
    }

    bool FontIsEmpty() const {
        for (const Vector<ImageFrame>& list : font_.glyph_frames)
            if (!list.empty())
                return false;
        return font_.name.empty() && font_.images.empty();
    }
};

TEST_F(FontLoadTest, PutsEachGlyphInItsFrameSlotWithItsMetrics) {
    FntWriter writer = SmallFont();
    OpenPack(FilesOf(writer.Files("fonts/test", ImageFormat::kImgp)));
    ASSERT_EQ(Font::Load("Fonts/Test", &font_, &render_), 1);
    EXPECT_EQ(std::string(font_.name.c_str()), "fonts/test");
    ASSERT_EQ(font_.images.size(), 1u);
    EXPECT_EQ(font_.char_spacing, 1);
    EXPECT_EQ(font_.file_char_spacing, 1);
    EXPECT_EQ(font_.line_spacing, 11);
    EXPECT_EQ(font_.file_line_spacing, 11);
    EXPECT_EQ(font_.line_height, 9);
    EXPECT_EQ(font_.glyph_metrics[Font::GlyphIndex(u'A')].extra, 9);

    struct Expected {
        char16_t code;
        i32 list, slot, index;
    };
    for (Expected e :
         {Expected{u'\u00E9', 1, 72, 167}, Expected{u'\u0416', 3, 21, 339}, Expected{u'\uE005', 4, 5, 404}}) {
        SCOPED_TRACE(static_cast<int>(e.code));
        const gamedata::FntGlyph& glyph = GlyphOf(writer, e.code);
        ASSERT_EQ(font_.glyph_frames[e.list].size(), static_cast<u32>(e.slot) + 1);
        const ImageFrame& frame = font_.glyph_frames[e.list][static_cast<u32>(e.slot)];
        EXPECT_EQ(frame.image.Get(), font_.images[0].Get());
        EXPECT_EQ(frame.x, glyph.x);
        EXPECT_EQ(frame.y, glyph.y);
        EXPECT_EQ(frame.w, glyph.width);
        EXPECT_EQ(frame.h, glyph.height);
        EXPECT_EQ(font_.glyph_w[e.index], glyph.width);
        EXPECT_EQ(font_.glyph_h[e.index], glyph.height);
        EXPECT_EQ(font_.glyph_metrics[e.index].top, glyph.top);
        EXPECT_EQ(font_.glyph_metrics[e.index].right, glyph.right);
        for (i32 slot = 0; slot < e.slot; ++slot)
            EXPECT_FALSE(font_.glyph_frames[e.list][static_cast<u32>(slot)].image);

        const char16_t text[2] = {e.code, 0};
        render_.item_count = render_.slots_used = 0;
        ASSERT_EQ(font_.DrawText(text, 50, 50), 1);
        EXPECT_EQ(render_.items[0].item_frame, &frame);
    }
}

TEST_F(FontLoadTest, ProbesImagesQuietlyAndRestoresTheMissingFileLog) {
    FntWriter writer(1, 9);
    writer.AddImage(Canvas(8, 8, kWhite));
    writer.AddImage(Canvas(16, 16, kWhite));
    writer.AddRecord({u'A', 1, 2, 2, 5, 7, 0, 6, 4, 0});
    OpenPack(FilesOf(writer.Files("fonts/two", ImageFormat::kImgp)));
    ASSERT_EQ(Font::Load("fonts/two", &font_, &render_), 1);
    ASSERT_EQ(font_.images.size(), 2u);
    EXPECT_EQ(font_.glyph_frames[0][u'A' - 32].image.Get(), font_.images[1].Get());
    EXPECT_EQ(font_.images[1]->width, 16);
    EXPECT_FALSE(LoggedContaining("Can't find file"));
    EXPECT_EQ(dir_.log_missing, 1u);

    dir_.SetLogMissing(false);
    ASSERT_EQ(Font::Load("fonts/two", &font_, &render_), 1);
    EXPECT_EQ(dir_.log_missing, 0u);
}

// A second load replaces the first one's images, so image numbers name the new font's images.
TEST_F(FontLoadTest, LoadingAgainReplacesImagesAndGlyphs) {
    FntWriter first(1, 9);
    first.AddImage(Canvas(8, 8, kWhite));
    first.AddImage(Canvas(8, 8, kWhite));
    first.AddRecord({u'B', 1, 0, 0, 4, 7, 0, 6, 3, 0});
    FntWriter second(2, 9);
    second.AddImage(Canvas(32, 32, kWhite));
    second.AddRecord({u'A', 0, 0, 0, 5, 7, 0, 6, 4, 0});
    Files files = FilesOf(first.Files("fonts/first", ImageFormat::kImgp));
    files.merge(FilesOf(second.Files("fonts/second", ImageFormat::kImgp)));
    OpenPack(files);

    ASSERT_EQ(Font::Load("fonts/first", &font_, &render_), 1);
    ASSERT_EQ(Font::Load("fonts/second", &font_, &render_), 1);
    ASSERT_EQ(font_.images.size(), 1u);
    EXPECT_EQ(font_.glyph_frames[0][u'A' - 32].image->width, 32);
    EXPECT_EQ(font_.GetCharWidth(u'B'), 0);
    EXPECT_EQ(font_.DrawText(u"AB", 10, 10), 1);
    EXPECT_EQ(font_.char_spacing, 2);
}

// A record whose code has no glyph index would otherwise replace the frame of the space.
TEST_F(FontLoadTest, RecordOutsideTheGlyphTableIsPassedOver) {
    FntWriter writer(1, 9, gamedata::WriteMode::kRaw);
    writer.AddImage(Canvas(16, 16, kWhite));
    writer.AddRecord({u' ', 0, 0, 0, 3, 1, 0, 0, 2, 0});
    writer.AddRecord({0x20AC, 0, 4, 4, 8, 8, 0, 7, 7, 0});
    OpenPack(FilesOf(writer.Files("fonts/test", ImageFormat::kImgp)));
    ASSERT_EQ(Font::Load("fonts/test", &font_, &render_), 1);
    ASSERT_EQ(font_.glyph_frames[0].size(), 1u);
    EXPECT_EQ(font_.glyph_frames[0][0].w, 3);
    EXPECT_EQ(font_.glyph_frames[0][0].h, 1);
    EXPECT_EQ(font_.line_height, 1);
}

TEST_F(FontLoadTest, ClearResetsTheDrawingStateAndKeepsTheImages) {
    OpenPack(FilesOf(SmallFont().Files("fonts/test", ImageFormat::kImgp)));
    ASSERT_EQ(Font::Load("fonts/test", &font_, &render_), 1);
    EXPECT_EQ(font_.depth, Font::kDefaultDepth);
    font_.alpha = 7;
    font_.scale_x = font_.scale_y = 3 * kFixedOne;
    font_.color = 0x123;
    font_.angle = 45 * kFixedOne;
    font_.color_shift.Set(1, 2, 3);
    font_.Clear();
    EXPECT_TRUE(font_.name.empty());
    for (const Vector<ImageFrame>& list : font_.glyph_frames)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(font_.images.size(), 1u);
    EXPECT_EQ(font_.alpha, 255);
    EXPECT_EQ(font_.scale_x, kFixedOne);
    EXPECT_EQ(font_.scale_y, kFixedOne);
    EXPECT_EQ(font_.depth, 0);
    EXPECT_EQ(font_.color, 0xFFFu);
    EXPECT_EQ(font_.angle, 0);
    EXPECT_TRUE(font_.color_shift.IsZero());
    EXPECT_EQ(font_.DrawText(u"A", 10, 10), 0);
}

// Applies an edit to the ".fnt" of the files.
void EditFnt(Files& files, const std::function<void(gamedata::Bytes&)>& edit) {
    edit(files.at("fonts/test.fnt"));
}

struct LoadFault {
    const char* name;
    std::function<void(Files&)> edit;
    const char* logged;
};

class FontLoadFault : public FontLoadTest, public testing::WithParamInterface<LoadFault> {};

TEST_P(FontLoadFault, FailsWithTheFontCleared) {
    Files files = FilesOf(SmallFont().Files("fonts/test", ImageFormat::kImgp));
    GetParam().edit(files);
    if (!files.empty())
        OpenPack(files);
    font_.alpha = 9;
    EXPECT_EQ(Font::Load("fonts/test", &font_, &render_), 0);
    EXPECT_TRUE(FontIsEmpty());
    EXPECT_EQ(font_.alpha, 255);
    EXPECT_TRUE(Logged(GetParam().logged));
    EXPECT_EQ(font_.DrawText(u"A", 10, 10), 0);
    EXPECT_EQ(dir_.log_missing, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FontLoadFault,
    testing::Values(
        LoadFault{"no_image", [](Files& f) { f.erase("fonts/test0.imgp"); },
                  "ERROR: Can't load font image `fonts/test0`."},
        LoadFault{"empty_pack", [](Files& f) { f.clear(); }, "ERROR: Can't load font image `fonts/test0`."},
        LoadFault{"no_fnt", [](Files& f) { f.erase("fonts/test.fnt"); },
                  "ERROR: Can't find file `fonts/test.fnt` in packfile."},
        LoadFault{"header_cut", [](Files& f) { EditFnt(f, [](gamedata::Bytes& b) { b.resize(5); }); },
                  "ERROR: Truncated font file `fonts/test.fnt`."},
        LoadFault{"last_record_cut", [](Files& f) { EditFnt(f, [](gamedata::Bytes& b) { b.pop_back(); }); },
                  "ERROR: Truncated font file `fonts/test.fnt`."},
        LoadFault{"count_past_the_records",
                  [](Files& f) { EditFnt(f, [](gamedata::Bytes& b) { b[0] = 6; }); },
                  "ERROR: Truncated font file `fonts/test.fnt`."},
        // The second record's image number (byte 2 of the record) names image 1 of one.
        LoadFault{"glyph_names_a_missing_image",
                  [](Files& f) { EditFnt(f, [](gamedata::Bytes& b) { b[6 + 11 + 2] = 1; }); },
                  "ERROR: Font glyph names a missing image in `fonts/test.fnt`."}),
    [](const auto& info) { return info.param.name; });

// Every game font made from the built-in alphabet measures exactly the ink it draws: the first drawn
// glyph's first ink column to the last one's last.
TEST_F(FontLoadTest, GameFontsMeasureTheInkTheyDraw) {
    OpenPack(FilesOf(gamedata::BuildGameFonts(ImageFormat::kImgp)));
    const char16_t* texts[] = {u"Hello, World!", u"\u0416\u0451\u043B\u0442\u044B\u0439 \u0451\u0436",
                               u"\u00E9 \u00F1 \u00DC_", u"12:30 +5% \uE000\uE012", u"\u0100\u20AC i"};
    for (const gamedata::FontDesign& design : gamedata::GameFontDesigns()) {
        SCOPED_TRACE(design.name);
        Font font;
        ASSERT_EQ(Font::Load(design.name.c_str(), &font, &render_), 1);
        for (const char16_t* text : texts) {
            SCOPED_TRACE(std::u16string(text).size());
            render_.item_count = render_.slots_used = 0;
            const i32 draws = font.DrawText(text, 20, 100);
            std::vector<DrawItem> items = Items();
            ASSERT_EQ(static_cast<i32>(items.size()), draws);
            i32 first = INT32_MAX, last = INT32_MIN, top = INT32_MAX;
            size_t item = 0;
            for (const char16_t* at = text; *at; ++at) {
                if (font.GetCharWidth(*at) == 0)
                    continue;
                ASSERT_LT(item, items.size());
                const GlyphMetrics& metrics = font.glyph_metrics[Font::GlyphIndex(*at)];
                first = std::min<i32>(first, items[item].item_corners[0] + metrics.left);
                last = std::max<i32>(last, items[item].item_corners[0] + metrics.right);
                top = std::min<i32>(top, items[item].item_corners[1]);
                ++item;
            }
            EXPECT_EQ(item, items.size());
            i32 width = 0, height = 0;
            font.GetTextSize(text, width, height);
            if (items.empty()) {
                EXPECT_EQ(width, 0);
                continue;
            }
            EXPECT_EQ(first, 20);
            EXPECT_EQ(last - first + 1, width);
            EXPECT_GE(top, 100 - height + 1);
        }
    }
}

}  // namespace
}  // namespace lumora::font_test
