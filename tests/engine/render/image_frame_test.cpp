// ImageFrame: reference counting of copies, palette records of indexed images, analysis of 4444 pixels, the
// first row of a frame holding ink.
#include "engine/render/image_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/image.h"
#include "tests/engine/render/sprite_fixture.h"

namespace lumora {
namespace {

// A 4 x 4 image of 4444 pixels: opaque, with one key pixel at (2, 0) and blended pixels at (0, 3), (3, 3).
RefPtr<Image> PixelImage(u32 flags) {
    RefPtr<Image> image = Image::Create();
    image->width = 4;
    image->height = 4;
    // The array starts uninitialised, and the loop that follows writes all 16 pixels before the
    // three special ones are set.
    image->pixels = new u16[16];
    for (int i = 0; i < 16; ++i)
        image->pixels[i] = 0xF123;
    // Pixels lie row by row, so index 2 is column 2 of row 0, and index 12 is column 0 of row 3.
    // The top nibble is alpha: 0 here, then 8 and 0xE below. The last is one step under opaque and
    // must still count as blended.
    image->pixels[2] = 0x0F0F;
    image->pixels[12] = 0x8123;
    image->pixels[15] = 0xE456;
    // The flags are stored as given, whatever the pixels hold, so a case can pair an image's flags
    // with pixels that disagree with them.
    image->flags = flags;
    return image;
}

// Id 7 appears in two records with different values, so a search that took the last match would
// fail. The id 0xFFFF is what -1 becomes in 16 unsigned bits, which catches a comparison made
// after such a cast.
RefPtr<Image> IndexedImage() {
    RefPtr<Image> image = Image::Create();
    image->width = 2;
    image->height = 2;
    image->indices = new u8[4]();
    image->palette_records = new ImagePaletteRecord[4]{{7, 1, 1}, {9, 0, 0}, {7, 0, 0}, {0xFFFF, 1, 0}};
    // The array carries no length of its own, so this count must change together with the
    // initialiser.
    image->palette_record_count = 4;
    return image;
}

TEST(ImageFrame, CopiesShareTheImageAndEachHoldsAReference) {
    RefPtr<Image> image = PixelImage(kImageKeyed);
    {
        // The inner block destroys all three frames before the last check. By then the first holds
        // another image, so the count falls from 3 to 1 through the other two.
        ImageFrame frame;
        EXPECT_EQ(frame.palette_id, -1);
        EXPECT_EQ(frame.palette_index, -1);
        EXPECT_EQ(frame.flags, 0u);
        frame.Set(image, 1, 2, 3, 1, false, 4);
        EXPECT_EQ(image->refcount, 2);
        ImageFrame copy = frame;
        EXPECT_EQ(image->refcount, 3);
        ImageFrame assigned;
        // Declaring first and assigning afterwards runs the assignment operator; the line with the
        // initialiser above runs the copy constructor.
        assigned = frame;
        EXPECT_EQ(image->refcount, 4);
        EXPECT_EQ(assigned.image, image);
        EXPECT_EQ(assigned.x, 1);
        EXPECT_EQ(assigned.y, 2);
        EXPECT_EQ(assigned.w, 3);
        EXPECT_EQ(assigned.h, 1);
        EXPECT_EQ(assigned.palette_id, 4);
        EXPECT_EQ(assigned.flags, kImageKeyed);
        frame.Set(PixelImage(0), 0, 0, 1, 1, false, -1);  // setting another image releases this one
        EXPECT_EQ(image->refcount, 3);
    }
    EXPECT_EQ(image->refcount, 1);
}

struct RecordCase {
    const char* name;
    i16 palette_id;
    i16 palette_index;  // expected; the frame starts with 5
    u32 flags;
};

class IndexedFrame : public testing::TestWithParam<RecordCase> {};

TEST_P(IndexedFrame, TakesThePaletteOfTheFirstRecordWithItsId) {
    ImageFrame frame;
    // No record holds a 5, so finding it afterwards shows that a failed search leaves the index
    // alone.
    frame.palette_index = 5;
    frame.Set(IndexedImage(), 0, 0, 2, 2, true, GetParam().palette_id);
    EXPECT_EQ(frame.palette_id, GetParam().palette_id);
    EXPECT_EQ(frame.palette_index, GetParam().palette_index);
    EXPECT_EQ(frame.flags, GetParam().flags);
}

// Every case expects the keyed flag, whether a record matches or not; the blended flag comes only
// with the first record of id 7.
INSTANTIATE_TEST_SUITE_P(Records, IndexedFrame,
                         testing::Values(RecordCase{"blended_record", 7, 1, kImageKeyed | kImageBlended},
                                         RecordCase{"plain_record", 9, 0, kImageKeyed},
                                         RecordCase{"no_record_keeps_the_index", 8, 5, kImageKeyed},
                                         RecordCase{"minus_one_is_not_id_65535", -1, 5, kImageKeyed}),
                         [](const auto& info) { return info.param.name; });

struct AnalysisCase {
    const char* name;
    u32 image_flags;
    // The rectangle may start before the image or reach past it.
    i16 x, y, w, h;
    bool analyse;
    u32 frame_flags;
};

class PixelFrame : public testing::TestWithParam<AnalysisCase> {};

TEST_P(PixelFrame, TakesTheFlagsItsPixelsNeed) {
    const AnalysisCase& c = GetParam();
    ImageFrame frame;
    // With analysis on, a flag needs both a pixel that calls for it and an image that carries it:
    // a blended pixel in an image that is only keyed gives 0.
    frame.Set(PixelImage(c.image_flags), c.x, c.y, c.w, c.h, c.analyse, -1);
    EXPECT_EQ(frame.flags, c.frame_flags);
}

constexpr u32 kBoth = kImageKeyed | kImageBlended;

// Rectangles are cut to the 4 x 4 image before the scan. From -5 with a size of 7, columns and
// rows -5 to 1 leave 0 and 1, all opaque, so no flag is set. From (3, 3) only the pixel with alpha
// 0xE remains, which gives the blended flag.
INSTANTIATE_TEST_SUITE_P(
    Flags, PixelFrame,
    testing::Values(
        AnalysisCase{"opaque_fixed_alone", kBoth | kImageOpaqueFixed, 0, 0, 4, 4, true, kImageOpaqueFixed},
        AnalysisCase{"opaque_fixed_unanalysed", kImageOpaqueFixed, 0, 0, 4, 4, false, kImageOpaqueFixed},
        AnalysisCase{"unanalysed_takes_the_image_flags", kBoth | 0x100, 0, 0, 1, 1, false, kBoth},
        AnalysisCase{"opaque_rectangle", kBoth, 0, 0, 2, 2, true, 0},
        // The key pixel's alpha nibble is 0, so it counts as blended too.
        AnalysisCase{"key_pixel", kBoth, 2, 0, 2, 2, true, kBoth},
        AnalysisCase{"key_pixel_keyed_image", kImageKeyed, 2, 0, 2, 2, true, kImageKeyed},
        AnalysisCase{"blended_pixel", kBoth, 0, 2, 2, 2, true, kImageBlended},
        AnalysisCase{"blended_pixel_keyed_image", kImageKeyed, 0, 2, 2, 2, true, 0},
        AnalysisCase{"whole_image", kBoth, 0, 0, 4, 4, true, kBoth},
        AnalysisCase{"rectangle_past_the_image", kBoth, 3, 3, 100, 100, true, kImageBlended},
        AnalysisCase{"rectangle_before_the_image", kBoth, -5, -5, 7, 7, true, 0},
        AnalysisCase{"rectangle_outside_the_image", kBoth, 10, 0, 4, 4, true, 0},
        AnalysisCase{"image_without_flags_is_not_scanned", 0, 0, 0, 4, 4, true, 0}),
    [](const auto& info) { return info.param.name; });

TEST(ImageFrame, WithoutPixelsOrIndicesTheFrameHasNoFlags) {
    ImageFrame frame;
    RefPtr<Image> empty = Image::Create();
    // Without analysis a frame takes its image's flags, so these would show up if the missing
    // pixels and indices were not noticed.
    empty->flags = kBoth;
    frame.Set(empty, 0, 0, 4, 4, false, 3);
    EXPECT_EQ(frame.flags, 0u);
    frame.Set(RefPtr<Image>(), 0, 0, 4, 4, true, 3);
    EXPECT_EQ(frame.flags, 0u);
    EXPECT_FALSE(frame.image);
}

enum class InkImage { kIndexed, kPlain, kNone };

struct InkCase {
    const char* name;
    InkImage image;
    i16 x, y, w, h;
    i16 palette_index;
    // Counted from the frame's top, not the image's, and -1 when no visible texel is found.
    i32 row;  // expected
};

// Indexed, 4 x 8: a faint texel (alpha 1) at (1, 3) and an opaque one at (3, 5). Plain, 4 x 4: the colour
// key in row 0, a colour at alpha 0 in row 1, a texel at alpha 1 at (2, 2).
class FirstInk : public testing::TestWithParam<InkCase> {};

TEST_P(FirstInk, IsTheFirstRowWithAVisibleTexel) {
    const InkCase& c = GetParam();
    RefPtr<Image> image;
    if (c.image == InkImage::kIndexed)
        image = test::MakeIndexedImage(4, 8, {{0, 0xFF0000 | 0x1234, 0x010000 | 0x0001}}, [](int x, int y) {
            // Index 2 is the faint colour, index 1 the opaque one and index 0 the transparent one.
            return static_cast<u8>(x == 1 && y == 3 ? 2 : (x == 3 && y == 5 ? 1 : 0));
        });
    else if (c.image == InkImage::kPlain)
        image = test::MakePlainImage(4, 4, [](int x, int y) {
            return static_cast<u16>(y == 0 ? 0x0F0F : (y == 1 ? 0x0123 : (y == 2 && x == 2 ? 0x1123 : 0)));
        });
    ImageFrame frame;
    test::SetFrame(frame, image, c.x, c.y, c.w, c.h);
    // Assigned after the frame is set up, so that the case's own value is the one in force for the
    // search.
    frame.palette_index = c.palette_index;
    EXPECT_EQ(FirstInkRow(frame), c.row);
}

// With the top at -2, the ink in image row 3 is frame row 5; with the top at 4, the ink in row 5
// is frame row 1. Columns 2 and 3 over rows 0 to 4 miss both texels, one by column and the other
// by row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstInk,
    testing::Values(InkCase{"faint_texel", InkImage::kIndexed, 0, 0, 4, 8, -1, 3},
                    InkCase{"from_the_frames_top", InkImage::kIndexed, 0, 4, 4, 4, -1, 1},
                    InkCase{"columns_without_ink", InkImage::kIndexed, 2, 0, 2, 5, -1, -1},
                    InkCase{"rows_above_the_image", InkImage::kIndexed, 0, -2, 4, 6, -1, 5},
                    InkCase{"columns_past_the_image", InkImage::kIndexed, 3, 4, 8, 4, -1, 1},
                    InkCase{"palette_the_image_lacks", InkImage::kIndexed, 0, 0, 4, 8, 1, -1},
                    InkCase{"plain_key_and_alpha_0_hold_none", InkImage::kPlain, 0, 0, 4, 4, -1, 2},
                    InkCase{"plain_without_ink", InkImage::kPlain, 0, 0, 2, 4, -1, -1},
                    InkCase{"no_image", InkImage::kNone, 0, 0, 4, 4, -1, -1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lumora
