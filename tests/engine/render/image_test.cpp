// Image: the three decoders on hand-written files, refusal of truncated, oversized and inconsistent files,
// file choice by colour mode, pool scratch, the registry's names and the blank image.
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/color_table.h"
#include "engine/render/render2d.h"
#include "engine/system/pool.h"
#include "engine/system/system.h"
#include "tests/engine/pack/pack_fixture.h"
#include "tests/engine/system/log_reader.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/imgp_writer.h"
#include "tools/gamedata/lmi_writer.h"
#include "tools/gamedata/pack_writer.h"
#include "tools/gamedata/pcx_writer.h"
#include "tools/gamedata/write_mode.h"

namespace lumora {
namespace {

using gamedata::Bytes;
using gamedata::WriteMode;
using gamedata::test::Join;

// The 128-byte PCX header, field by field: manufacturer, version, encoding, bits per pixel, the window,
// resolutions, 16-colour palette, reserved, planes, bytes per line, palette information, filler.
Bytes PcxHeader(u16 x_min, u16 y_min, u16 x_max, u16 y_max, u16 bytes_per_line, u8 bits = 8, u8 planes = 1) {
    // The window's maxima are inclusive, so x 3 to 6 makes a width of 4. These four bytes and the
    // six 16-bit values fill the first 16 bytes.
    Bytes out = {0x0A, 0x05, 0x01, bits};
    for (u16 v : {x_min, y_min, x_max, y_max, u16{72}, u16{72}})
        gamedata::PutU16(out, v);
    // Zeroes the 48 palette bytes and brings the size to 64, so the reserved byte lands at offset
    // 64, the planes at 65 and the bytes per line at 66.
    out.resize(64, 0);
    out.push_back(0);
    out.push_back(planes);
    gamedata::PutU16(out, bytes_per_line);
    gamedata::PutU16(out, 1);
    out.resize(128, 0);
    return out;
}

// 768 palette bytes, black except the colours given by index.
Bytes PcxPalette(std::map<int, std::array<u8, 3>> colours) {
    // Three bytes per index in the order red, green, blue: index 7 fills bytes 21 to 23. An index
    // must stay below 256.
    Bytes out(768, 0);
    for (const auto& [index, rgb] : colours)
        for (int c = 0; c < 3; ++c)
            out[3 * index + c] = rgb[c];
    return out;
}

// A 2 x 2 image with two records and two palettes, the second shorter than the indices reach.
Bytes TwoPaletteImgp() {
    // Written out by hand, so the decoder is checked against the layout itself and not against the
    // writer. Values are little-endian: 1F 00 FF 00 is the colour 0x00FF001F. Index 2 is legal
    // because palette 0 has three colours, although palette 1 has only two.
    return Join({
        {0x02, 0x00, 0x00, 0x00},  // width
        {0x02, 0x00, 0x00, 0x00},  // height
        {0x00, 0x01, 0x02, 0x01},  // indices
        {0x02, 0x00, 0x00, 0x00},  // two records
        {0x07, 0x00, 0x01, 0x01},  // id 7: palette 1, blended
        {0x09, 0x00, 0x00, 0x00},  // id 9: palette 0
        {0x02, 0x00},              // two palettes
        {0x03, 0x00},              // palette 0: three colours
        {0x00, 0x00, 0x00, 0x00},
        {0x1F, 0x00, 0xFF, 0x00},
        {0x00, 0xF8, 0xFF, 0x00},
        {0x02, 0x00},  // palette 1: two colours
        {0x00, 0x00, 0x00, 0x00},
        {0xFF, 0xFF, 0x80, 0x00},
    });
}

// The smallest valid image: the indices reach 1 in a palette of two colours, and the one record
// names palette 0. Refusal cases start from it and break a single thing, so it must stay loadable.
// Written out it takes 32 bytes, the last 12 of them for the palette count and the palette.
gamedata::ImgpImage SmallImgp() {
    gamedata::ImgpImage image;
    image.width = 2;
    image.height = 2;
    image.indices = {0, 1, 1, 0};
    image.records = {{3, 0, 0}};
    image.palettes = {{0x00000000, 0x00FF001F}};
    return image;
}

// A valid 2 x 2 file of any of the four types. Types 2 and 3 get a two-colour palette and one
// index byte per pixel; types 0 and 1 hold their pixels directly and have no palette.
gamedata::LmiFile SmallLmi(u16 type) {
    gamedata::LmiFile file;
    file.type = type;
    file.width = 2;
    file.height = 2;
    if (type >= 2) {
        file.palette = std::vector<uint16_t>{0xF000, 0xFFFF};
        file.data = {0, 1, 1, 0};
    } else {
        // Four pixels take 6 bytes at 12 bits each in type 0, and 8 bytes at 16 bits each in type
        // 1.
        file.data = Bytes(type == 0 ? 6 : 8, 0xF0);
    }
    return file;
}

// A valid 2 x 2 image. In the scan data the top two bits mark a run and the low six give its
// length, so the first line is the literals 1 and 2, and C2 03 fills the second line with two 3s.
gamedata::PcxFile SmallPcx() {
    gamedata::PcxFile file;
    file.x_max = 1;
    file.y_max = 1;
    file.bytes_per_line = 2;
    file.scan_data = {0x01, 0x02, 0xC2, 0x03};
    file.palette = Bytes(768, 0x40);
    return file;
}

// A pack of image files opened under a started system, and a renderer over it.
class ImageLoadTest : public pack_test::PackDirTest {
protected:
    // Runs after the test body's own references are gone. The renderer lets go of its images
    // first, then the system forgets the pointer to dir_, and only then does the base fixture take
    // down what both were using.
    void TearDown() override {
        render_.ReleaseImages();
        system_.SetPackDir(nullptr);
        PackDirTest::TearDown();
    }

    // Writes a pack of the entries, opens it, and starts the renderer in the given colour mode.
    void Start(const std::map<std::string, Bytes>& entries, bool direct,
               gamedata::PackWriter::Compression compression = gamedata::PackWriter::Compression::kStored) {
        gamedata::PackWriter writer;
        // The map hands over the entries sorted by name, whatever order the test wrote them in. A
        // failed ASSERT here ends Start but not the test that called it, so the tests check their
        // image again before using it.
        for (const auto& [name, bytes] : entries)
            ASSERT_TRUE(writer.Add(name, bytes, compression));
        ASSERT_TRUE(Open(writer.Write()));
        system_.SetPackDir(&dir_);
        ASSERT_TRUE(render_.Init(5, 6, 5));
        // The mode decides which file a load looks for and how the image is stored, so it has to
        // be set before the first load.
        if (direct)
            render_.EnableDirectColor();
    }

    // The namespace is spelled out because this method hides the free function of the same name.
    std::vector<std::string> ErrorLines() const { return test::ErrorLines(PackLines()); }

    // Copies width times height pixels, so it is only for images that have pixels. A palette image
    // from direct colour mode has a null pointer here.
    std::vector<u16> Pixels(const Image& image) const {
        return std::vector<u16>(image.pixels, image.pixels + image.width * image.height);
    }

    Render2D render_;
};

// Loads the hand-written file in direct colour mode and checks each part of the result against its
// bytes.
TEST_F(ImageLoadTest, ImgpKeepsIndicesRecordsAndPalettesPaddedTo256Colours) {
    Start({{"monster.imgp", TwoPaletteImgp()}}, true);
    RefPtr<Image> image = render_.LoadImage("monster");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // The masks sit in the upper 16 bits. u_mask is width - 1, here 1. v_mask is (height - 1) *
    // width, here 1 * 2 = 2, so a row is already scaled to texels. row_shift is the base-two
    // logarithm of the width.
    EXPECT_EQ(image->u_mask, 0x10000u);
    EXPECT_EQ(image->v_mask, 0x20000u);
    EXPECT_EQ(image->row_shift, 1);
    EXPECT_EQ(image->flags, 0u);
    // An image is stored one way only: direct colour mode fills indices and palettes and leaves
    // pixels null, plain mode does the reverse.
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(std::vector<u8>(image->indices, image->indices + 4), (std::vector<u8>{0, 1, 2, 1}));

    // ASSERT, not EXPECT, since the lines below index the array and would read past it if the
    // count were lower.
    ASSERT_EQ(image->palette_record_count, 2);
    EXPECT_EQ(image->palette_records[0].id, 7);
    EXPECT_EQ(image->palette_records[0].palette, 1);
    EXPECT_EQ(image->palette_records[0].blend, 1);
    EXPECT_EQ(image->palette_records[1].id, 9);
    EXPECT_EQ(image->palette_records[1].blend, 0);

    ASSERT_EQ(image->palette_count, 2);
    const ColorTable& first = image->palettes[0];
    const ColorTable& second = image->palettes[1];
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(second.count, 2);
    // The count is what the file gave, while the capacity is always 256. Any byte used as an index
    // therefore stays inside the array, even for a palette of two colours.
    EXPECT_EQ(first.capacity, 256);
    EXPECT_EQ(second.capacity, 256);
    EXPECT_EQ(std::vector<u32>(first.colors, first.colors + 3),
              (std::vector<u32>{0x00000000, 0x00FF001F, 0x00FFF800}));
    EXPECT_EQ(second.colors[1], 0x0080FFFFu);
    // Index 2 lies past the second palette's colours: it reads a transparent zero, inside the array.
    for (int i = 2; i < 256; ++i)
        ASSERT_EQ(second.colors[i], 0u) << i;
    // The argument is a position in palettes, not a record's id: 1 gives the second palette,
    // although the ids are 7 and 9. -1 stands for the first palette, and a position past the last
    // gives null.
    EXPECT_EQ(image->GetPalette(-1), &image->palettes[0]);
    EXPECT_EQ(image->GetPalette(1), &image->palettes[1]);
    EXPECT_EQ(image->GetPalette(2), nullptr);
}

// The 44 surplus colours must be skipped, not left unread. Otherwise the next palette would start
// at colour 256, 0x00FF0100, whose low bytes 00 01 would pass for a count of 256, and the second
// palette would come out wrong.
TEST_F(ImageLoadTest, ImgpPaletteOfMoreThan256ColoursKeeps256AndReadsOnPastTheRest) {
    gamedata::ImgpImage imgp = SmallImgp();
    imgp.palettes.assign(2, std::vector<uint32_t>());
    for (u32 i = 0; i < 300; ++i)
        imgp.palettes[0].push_back(0x00FF0000 | i);
    imgp.palettes[1] = {0x00001234, 0x00FF5678};
    Start({{"big.imgp", gamedata::WriteImgp(imgp, WriteMode::kRaw)}}, true);
    RefPtr<Image> image = render_.LoadImage("big");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->palettes[0].count, 256);
    EXPECT_EQ(image->palettes[0].colors[255], 0x00FF00FFu);
    EXPECT_EQ(image->palettes[1].count, 2);
    EXPECT_EQ(image->palettes[1].colors[1], 0x00FF5678u);
}

struct LmiCase {
    // Becomes the suffix of the test's name, so it must be unique in its suite and use only
    // letters, digits and underscores.
    const char* name;
    // The whole file. Its six header bytes are type, height and width, 16 bits each, so 01 00 02
    // 00 after the type means one row of two pixels.
    Bytes file;
    std::vector<u16> pixels;
    u32 flags;
};

class LmiDecoding : public ImageLoadTest, public testing::WithParamInterface<LmiCase> {};

// Plain mode stores every type as 16-bit pixels with alpha in the top four bits, so one test body
// serves all types.
TEST_P(LmiDecoding, StoresThePixelsAndFlags) {
    Start({{"pic.lmi", GetParam().file}}, false);
    RefPtr<Image> image = render_.LoadImage("pic");
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), GetParam().pixels);
    EXPECT_EQ(image->flags, GetParam().flags);
    EXPECT_EQ(image->indices, nullptr);
    EXPECT_EQ(system_.pool_used, 0);  // the entry's scratch went back to the pool
}

// In packed_key, 0F 3F 12 is 0x123F0F: pixel 0x123 becomes 0xF123, while 0xF0F is the key and
// becomes 0x0F0F with alpha 0, not the opaque 0xFF0F. In the type 2 case the indices 1 and 0 pick
// 0xFF0F and 0xF000 from the palette, and the first again turns into the key. The type 3 case
// keeps the palette's alpha 8 and so expects the blended flag.
INSTANTIATE_TEST_SUITE_P(
    Types, LmiDecoding,
    testing::Values(
        // Type 0: 56 34 12 is the 24-bit value 0x123456, pixels 0x123 and 0x456, opaque.
        LmiCase{
            "packed", Join({{0x00, 0x00, 0x01, 0x00, 0x02, 0x00}, {0x56, 0x34, 0x12}}), {0xF123, 0xF456}, 0},
        LmiCase{"packed_key",
                Join({{0x00, 0x00, 0x01, 0x00, 0x02, 0x00}, {0x0F, 0x3F, 0x12}}),
                {0xF123, 0x0F0F},
                kImageKeyed},
        // Type 1: the key's low 12 bits with any alpha become 0x0F0F.
        LmiCase{"raw",
                Join({{0x01, 0x00, 0x01, 0x00, 0x02, 0x00}, {0x0F, 0x5F, 0x34, 0x82}}),
                {0x0F0F, 0x8234},
                kImageKeyed | kImageBlended},
        LmiCase{
            "palette",
            Join({{0x02, 0x00, 0x01, 0x00, 0x02, 0x00}, {0x02, 0x00, 0x00, 0xF0, 0x0F, 0xFF}, {0x01, 0x00}}),
            {0x0F0F, 0xF000},
            kImageKeyed},
        LmiCase{"palette_alpha",
                Join({{0x03, 0x00, 0x01, 0x00, 0x02, 0x00}, {0x01, 0x00, 0x34, 0x82}, {0x00, 0x00}}),
                {0x8234, 0x8234},
                kImageBlended}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImageLoadTest, PcxRunsPaletteAndKey) {
    const Bytes file = Join({
        PcxHeader(3, 0, 6, 1, 4),        // 4 x 2 at x 3..6
        {0xC0, 0x09, 0xC3, 0x07, 0x05},  // line 0: an empty run, three 7, one 5
        {0x01, 0xC2, 0x02, 0x03},        // line 1: 1, two 2, 3
        {0x0C},
        PcxPalette({{1, {0xFF, 0xFF, 0xFF}},
                    {2, {0x0F, 0x10, 0xF0}},
                    {3, {0xFE, 0x00, 0xFF}},  // near the key: stays a colour
                    {5, {0x12, 0x34, 0x56}},
                    {7, {0xFF, 0x00, 0xFF}}}),
    });
    Start({{"pic.pcx", file}}, false);
    RefPtr<Image> image = render_.LoadImage("pic");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->u_mask, 3u << 16);
    EXPECT_EQ(image->v_mask, 4u << 16);
    EXPECT_EQ(image->row_shift, 2);
    // Each channel keeps its upper four bits without rounding: 12 34 56 gives 0xF135, and 0F 10 F0
    // gives 0xF01F. The key is matched on the full 24 bits before that, so FF 00 FF becomes
    // 0x0F0F, while FE 00 FF ends as the opaque 0xFF0F.
    EXPECT_EQ(Pixels(*image),
              (std::vector<u16>{0x0F0F, 0x0F0F, 0x0F0F, 0xF135, 0xFFFF, 0xF01F, 0xF01F, 0xFF0F}));
    EXPECT_EQ(image->flags, kImageKeyed);
    EXPECT_EQ(system_.pool_used, 0);
}

// Each line holds 4 bytes for a width of 2. The run C3 02 passes the width but ends with the line,
// which is allowed. The line decodes to 1 2 2 2, and the first two indices are kept.
TEST_F(ImageLoadTest, PcxKeepsTheFirstWidthIndicesOfLongerLines) {
    const Bytes file = Join({PcxHeader(0, 0, 1, 0, 4),
                             {0x01, 0xC3, 0x02},
                             {0x0C},
                             PcxPalette({{1, {0x10, 0x20, 0x30}}, {2, {0x40, 0x50, 0x60}}})});
    Start({{"pic.pcx", file}}, false);
    RefPtr<Image> image = render_.LoadImage("pic");
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<u16>{0xF123, 0xF456}));
    EXPECT_EQ(image->flags, 0u);
}

TEST_F(ImageLoadTest, CompressedEntryDecodesWithItsScratchInThePool) {
    gamedata::LmiFile lmi;
    lmi.type = gamedata::kLmiRaw4444;
    lmi.width = 64;
    lmi.height = 64;
    // A ramp in which each pixel's low 12 bits equal its own position, so a single lookup far into
    // the data shows both the right value and the right place.
    for (int i = 0; i < 64 * 64; ++i)
        gamedata::PutU16(lmi.data, static_cast<u16>(0xF000 | (i & 0xFFF)));
    Start({{"big.lmi", gamedata::WriteLmi(lmi)}}, false, gamedata::PackWriter::Compression::kBzip2IfSmaller);
    // The writer compresses only if that makes the entry smaller. Without this check the test
    // could pass on a stored entry and never reach the decompression.
    ASSERT_EQ(dir_.entries[0].method, PackBzip2);
    RefPtr<Image> image = render_.LoadImage("big");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0xABC], 0xFABC);
    // Each pixel in the file has alpha 0xF, and the blended flag is still expected for this raw
    // type, unlike packed_key above, which expects the keyed flag alone.
    EXPECT_EQ(image->flags, kImageKeyed | kImageBlended);  // pixel 0xF0F is in the ramp
    EXPECT_EQ(system_.pool_used, 0);
}

TEST_F(ImageLoadTest, EntryLargerThanThePoolLeftFailsAndGivesThePoolBack) {
    gamedata::LmiFile lmi = SmallLmi(gamedata::kLmiRaw4444);
    lmi.width = lmi.height = 16;
    // 512 bytes of pixels and 6 of header, more than the 300 bytes that the allocation below can
    // leave free.
    lmi.data = Bytes(16 * 16 * 2, 0xFF);
    Start({{"pic.lmi", gamedata::WriteLmi(lmi)}}, false);
    ASSERT_NE(PoolAlloc(&system_, static_cast<u32>(pack_test::kPoolSize - 300)), nullptr);
    // Taken after the filler allocation, so the comparison below shows that the failed load gave
    // back its own share and left the filler in place.
    const i32 used = system_.pool_used;
    EXPECT_FALSE(render_.LoadImage("pic"));
    EXPECT_EQ(system_.pool_used, used);
    ASSERT_FALSE(ErrorLines().empty());
    // rfind with position 0 tests for a prefix, so the rest of the pool's message may vary.
    EXPECT_EQ(ErrorLines()[0].rfind("ERROR: pool alloc failed.", 0), 0u);
}

// Which file a load reads, by colour mode and name.
struct ChoiceCase {
    const char* name;
    bool direct;
    // The order matters: widths are dealt out along this list, 2 to the first entry, then 4, then
    // 8. The cases that load put the entry they expect first, which is why they all give width 2.
    std::vector<std::string> entries;
    const char* load;
    bool loads;
    u16 width;  // tells which entry was read: each entry has its own width
};

class FileChoice : public ImageLoadTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(FileChoice, ReadsTheEntryOfItsMode) {
    std::map<std::string, Bytes> entries;
    u16 width = 1;
    for (const std::string& name : GetParam().entries) {
        // Doubling before use gives each entry its own width and keeps it a power of two, which
        // the decoders require.
        width *= 2;
        const std::string extension = name.substr(name.rfind('.'));
        if (extension == ".imgp") {
            gamedata::ImgpImage imgp = SmallImgp();
            imgp.width = width;
            imgp.height = 1;
            // Index 0 is inside the palette that SmallImgp brings, so the resized image stays
            // valid.
            imgp.indices.assign(width, 0);
            entries[name] = gamedata::WriteImgp(imgp);
        } else if (extension == ".lmi") {
            gamedata::LmiFile lmi = SmallLmi(gamedata::kLmiRaw4444);
            lmi.width = width;
            lmi.height = 1;
            lmi.data.assign(2u * width, 0xF0);
            entries[name] = gamedata::WriteLmi(lmi);
        } else {
            gamedata::PcxFile pcx = SmallPcx();
            // The window's maximum is inclusive, hence width - 1. With y_max 0 the image is a
            // single line, which the one encoded line below fills.
            pcx.x_max = width - 1;
            pcx.y_max = 0;
            pcx.bytes_per_line = width;
            pcx.scan_data = gamedata::EncodePcxLine(Bytes(width, 1));
            entries[name] = gamedata::WritePcx(pcx);
        }
    }
    Start(entries, GetParam().direct);
    RefPtr<Image> image = render_.LoadImage(GetParam().load);
    ASSERT_EQ(static_cast<bool>(image), GetParam().loads);
    if (image) {
        EXPECT_EQ(image->width, GetParam().width);
    }
    // Only the file finally looked for may be reported missing; a decoder never ran on nothing.
    for (const std::string& line : ErrorLines())
        EXPECT_EQ(line.find(".lmi"), std::string::npos) << line;
    // "decode" is part of the message for a refused file, so a match would mean that a decoder had
    // been handed something it could not read.
    for (const std::string& line : ErrorLines())
        EXPECT_EQ(line.find("decode"), std::string::npos) << line;
}

// Direct mode reads only the .imgp entry, even if an .lmi entry is all there is. Plain mode takes
// .lmi before .pcx and passes over an .imgp entry in the same pack. A name that already ends in
// .lmi or .pcx finds its entry too, and capitals in the name are lowered before the lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileChoice,
    testing::Values(ChoiceCase{"direct_reads_imgp", true, {"a.imgp", "a.lmi"}, "a", true, 2},
                    ChoiceCase{"direct_ignores_lmi", true, {"a.lmi"}, "a", false, 0},
                    ChoiceCase{"plain_prefers_lmi", false, {"a.lmi", "a.pcx", "a.imgp"}, "a", true, 2},
                    ChoiceCase{"plain_falls_back_to_pcx", false, {"a.pcx", "a.imgp"}, "a", true, 2},
                    ChoiceCase{"plain_name_with_lmi", false, {"a.lmi"}, "a.lmi", true, 2},
                    ChoiceCase{"plain_name_with_pcx", false, {"a.pcx"}, "a.pcx", true, 2},
                    ChoiceCase{"plain_missing", false, {"b.pcx"}, "a", false, 0},
                    ChoiceCase{"lower_cased_lookup", false, {"gui/a.lmi"}, "GUI/A", true, 2}),
    [](const auto& info) { return info.param.name; });

// The .lmi lookup that comes first in plain mode must stay silent. The whole list is compared, so
// one more error line from the pack or the loader would fail the test.
TEST_F(ImageLoadTest, MissingFileLeavesOnlyThePacksLine) {
    Start({{"other.pcx", gamedata::WritePcx(SmallPcx())}}, false);
    EXPECT_FALSE(render_.LoadImage("gone"));
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"ERROR: Can't find file `gone.pcx` in packfile."}));
}

TEST_F(ImageLoadTest, RegistryKeepsTheLowerCasedNameForEveryCapitalisation) {
    Start({{"gui/button.pcx", gamedata::WritePcx(SmallPcx())}}, false);
    RefPtr<Image> image = render_.LoadImage("Gui/Button");
    ASSERT_TRUE(image);
    // The registry's name is the one asked for, lower-cased and without the extension of the entry
    // that was read.
    EXPECT_EQ(image->name, "gui/button");
    // Compares references, so the later loads must return the same object and not an equal copy.
    EXPECT_EQ(render_.LoadImage("GUI/BUTTON"), image);
    EXPECT_EQ(render_.LoadImage("gui/button"), image);
    EXPECT_EQ(render_.images.size(), 1u);
}

// Files that must be refused: each fails its load with one "ERROR: " line naming the file and reason.
struct RefusalCase {
    const char* name;
    // The base name has to be "bad", which is what the test loads. The extension picks the decoder
    // and the colour mode.
    const char* file;
    // Called in the test body, so a case's file is built only when that case runs.
    std::function<Bytes()> bytes;
    const char* reason;
};

class Refusal : public ImageLoadTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, FailsWithAnErrorLine) {
    const std::string file = GetParam().file;
    // An .imgp file is looked for only in direct colour mode, the other two only in plain mode.
    const bool direct = file.substr(file.rfind('.')) == ".imgp";
    Start({{file, GetParam().bytes()}}, direct);
    EXPECT_FALSE(render_.LoadImage("bad"));
    // A refused image must not stay registered under its name.
    EXPECT_TRUE(render_.images.empty());
    EXPECT_EQ(system_.pool_used, 0);
    // The comparison is exact and covers the full list: one line with one reason. A file with
    // several things wrong would therefore tie its case to the order of the decoder's checks.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{"ERROR: Can't decode image `" + file + "`: " + GetParam().reason}));
}

// Drops bytes from the end of its own copy. drop must not exceed the size, or the unsigned
// subtraction wraps round to a huge length.
Bytes Cut(Bytes bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Builds the bytes of a case in three steps: make a valid value, change it through spoil, write it
// without the writer's checks. spoil has its own template parameter because a lambda does not
// match a function pointer during deduction. The mode is passed explicitly since a default
// argument is lost when calling through a pointer.
template <typename T, typename Spoil>
std::function<Bytes()> Raw(T (*make)(), Spoil spoil, Bytes (*write)(const T&, WriteMode)) {
    // Captures by copy because the returned function outlives this call and its parameters.
    return [=] {
        T value = make();
        spoil(value);
        return write(value, WriteMode::kRaw);
    };
}

// Raw takes a maker without arguments, while SmallLmi needs a type, so this and the next two
// functions each fix one.
gamedata::LmiFile SmallIndexedLmi() {
    return SmallLmi(gamedata::kLmiPalette);
}

gamedata::LmiFile SmallRawLmi() {
    return SmallLmi(gamedata::kLmiRaw4444);
}

gamedata::LmiFile SmallPackedLmi() {
    return SmallLmi(gamedata::kLmiPacked12);
}

using gamedata::ImgpImage;
using gamedata::LmiFile;
using gamedata::PcxFile;
using gamedata::WriteImgp;
using gamedata::WriteLmi;
using gamedata::WritePcx;

// Height 0 must be reported as an empty size, not as a size that is no power of two. Of the 12
// palette bytes at the end of the small file, cutting 11 leaves half of the palette count, and
// cutting 1 breaks the last colour. Index 2 is refused because the only palette has two colours,
// and with an empty palette even index 0 has no colour. In huge_size both sides are powers of two,
// but their product is 2 to the 62nd, which is 0 in 32 bits, so the size check must not multiply
// in that width.
INSTANTIATE_TEST_SUITE_P(
    Imgp, Refusal,
    testing::Values(RefusalCase{"header_cut", "bad.imgp",
                                [] {
                                    return Bytes{0x02, 0x00, 0x00, 0x00, 0x02};
                                },
                                "header past the end"},
                    RefusalCase{"width_not_power_of_two", "bad.imgp",
                                Raw(
                                    SmallImgp, [](ImgpImage& i) { i.width = 3; }, WriteImgp),
                                "size not a power of two"},
                    RefusalCase{"zero_height", "bad.imgp",
                                Raw(
                                    SmallImgp, [](ImgpImage& i) { i.height = 0; }, WriteImgp),
                                "empty size"},
                    RefusalCase{"more_texels_than_masks_address", "bad.imgp",
                                Raw(
                                    SmallImgp,
                                    [](ImgpImage& i) {
                                        // 131072 texels, while the masks leave 16 bits for a
                                        // texel's position, or 65536. All the indices are present,
                                        // so the size is the only thing to refuse.
                                        i.width = 512;
                                        i.height = 256;
                                        i.indices.assign(512 * 256, 0);
                                    },
                                    WriteImgp),
                                "too many texels"},
                    RefusalCase{
                        "huge_size", "bad.imgp",
                        Raw(
                            SmallImgp, [](ImgpImage& i) { i.width = i.height = 0x80000000u; }, WriteImgp),
                        "too many texels"},
                    RefusalCase{"indices_cut", "bad.imgp",
                                Raw(
                                    SmallImgp,
                                    [](ImgpImage& i) {
                                        // Claims 64 indices, though only 24 bytes follow the
                                        // header, counting the records and palettes after the real
                                        // four.
                                        i.width = 4;
                                        i.height = 16;
                                    },
                                    WriteImgp),
                                "indices past the end"},
                    RefusalCase{"record_count_past_the_end", "bad.imgp",
                                [] {
                                    Bytes b = WriteImgp(SmallImgp(), WriteMode::kChecked);
                                    // 255 records of 4 bytes need 1020 bytes, and only 16 follow
                                    // the count.
                                    b[12] = 0xFF;  // record count after 8 header and 4 index bytes
                                    return b;
                                },
                                "palette records past the end"},
                    RefusalCase{"no_palette", "bad.imgp",
                                Raw(
                                    SmallImgp,
                                    [](ImgpImage& i) {
                                        // The record goes as well; left in, it would name a
                                        // palette that no longer exists, which is a refusal of its
                                        // own.
                                        i.palettes.clear();
                                        i.records.clear();
                                    },
                                    WriteImgp),
                                "no palette"},
                    RefusalCase{"palette_count_cut", "bad.imgp",
                                [] { return Cut(WriteImgp(SmallImgp(), WriteMode::kChecked), 11); },
                                "palettes past the end"},
                    RefusalCase{"palette_colours_cut", "bad.imgp",
                                [] { return Cut(WriteImgp(SmallImgp(), WriteMode::kChecked), 1); },
                                "palette past the end"},
                    RefusalCase{"record_names_missing_palette", "bad.imgp",
                                Raw(
                                    SmallImgp, [](ImgpImage& i) { i.records[0].palette = 1; }, WriteImgp),
                                "palette record names a missing palette"},
                    RefusalCase{"index_outside_every_palette", "bad.imgp",
                                Raw(
                                    SmallImgp, [](ImgpImage& i) { i.indices[3] = 2; }, WriteImgp),
                                "index outside every palette"},
                    RefusalCase{"empty_palette", "bad.imgp",
                                Raw(
                                    SmallImgp, [](ImgpImage& i) { i.palettes[0].clear(); }, WriteImgp),
                                "index outside every palette"}),
    [](const auto& info) { return info.param.name; });

// The packed type stores two pixels in three bytes, so a width of 1 is refused even though it is a
// power of two. The size cases leave the data at its small length, so the size has to be judged
// before the pixels are read. Cutting one byte is enough to break the last pixel or index, since
// nothing follows the pixel data. The indexed cases use index 2 with two colours, and then any
// index with none.
INSTANTIATE_TEST_SUITE_P(
    Lmi, Refusal,
    testing::Values(RefusalCase{"header_cut", "bad.lmi",
                                [] {
                                    // Five of the six header bytes, so the last 16-bit field is
                                    // cut in half.
                                    return Bytes{0x01, 0x00, 0x02, 0x00, 0x02};
                                },
                                "header past the end"},
                    RefusalCase{"unknown_type", "bad.lmi",
                                Raw(
                                    SmallRawLmi, [](LmiFile& f) { f.type = 4; }, WriteLmi),
                                "unknown type"},
                    RefusalCase{"width_not_power_of_two", "bad.lmi",
                                Raw(
                                    SmallRawLmi, [](LmiFile& f) { f.width = 6; }, WriteLmi),
                                "size not a power of two"},
                    RefusalCase{"zero_width", "bad.lmi",
                                Raw(
                                    SmallRawLmi, [](LmiFile& f) { f.width = 0; }, WriteLmi),
                                "empty size"},
                    RefusalCase{"more_texels_than_masks_address", "bad.lmi",
                                Raw(
                                    SmallRawLmi, [](LmiFile& f) { f.width = f.height = 512; }, WriteLmi),
                                "too many texels"},
                    RefusalCase{"packed_width_one", "bad.lmi",
                                Raw(
                                    SmallPackedLmi, [](LmiFile& f) { f.width = 1; }, WriteLmi),
                                "packed pixels need an even width"},
                    RefusalCase{"packed_cut", "bad.lmi",
                                [] { return Cut(WriteLmi(SmallPackedLmi(), WriteMode::kChecked), 1); },
                                "pixel data past the end"},
                    RefusalCase{"raw_cut", "bad.lmi",
                                [] { return Cut(WriteLmi(SmallRawLmi(), WriteMode::kChecked), 1); },
                                "pixel data past the end"},
                    RefusalCase{"palette_count_cut", "bad.lmi",
                                [] { return Bytes{0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02}; },
                                "palette past the end"},
                    RefusalCase{"indices_cut", "bad.lmi",
                                [] { return Cut(WriteLmi(SmallIndexedLmi(), WriteMode::kChecked), 1); },
                                "pixel data past the end"},
                    RefusalCase{"palette_larger_than_the_file", "bad.lmi",
                                [] {
                                    Bytes b = WriteLmi(SmallIndexedLmi(), WriteMode::kChecked);
                                    // The count follows the six header bytes. 255 colours need 510
                                    // bytes, and the whole file has 16.
                                    b[6] = 0xFF;  // palette count
                                    return b;
                                },
                                "palette past the end"},
                    RefusalCase{"index_outside_the_palette", "bad.lmi",
                                Raw(
                                    SmallIndexedLmi, [](LmiFile& f) { f.data[2] = 2; }, WriteLmi),
                                "index outside the palette"},
                    RefusalCase{"empty_palette", "bad.lmi",
                                Raw(
                                    SmallIndexedLmi, [](LmiFile& f) { f.palette->clear(); }, WriteLmi),
                                "index outside the palette"}),
    [](const auto& info) { return info.param.name; });

// 127 bytes is one short of the header. With x_min 5 and x_max 1 the width comes to -3, which must
// count as empty and not wrap round to a large number. x_max 2 gives a width of 3, and it also
// exceeds the two bytes per line, so the power-of-two check has to come first. Cutting one byte
// leaves the last palette colour incomplete.
INSTANTIATE_TEST_SUITE_P(
    Pcx, Refusal,
    testing::Values(RefusalCase{"header_cut", "bad.pcx", [] { return Bytes(127, 0); }, "header past the end"},
                    RefusalCase{"four_bits", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.bits_per_pixel = 4; }, WritePcx),
                                "not an 8-bit image of one plane"},
                    RefusalCase{"three_planes", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.planes = 3; }, WritePcx),
                                "not an 8-bit image of one plane"},
                    RefusalCase{"maximum_below_minimum", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.x_min = 5; }, WritePcx),
                                "empty size"},
                    RefusalCase{"width_not_power_of_two", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.x_max = 2; }, WritePcx),
                                "size not a power of two"},
                    RefusalCase{"more_texels_than_masks_address", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.x_max = f.y_max = 511; }, WritePcx),
                                "too many texels"},
                    RefusalCase{"lines_shorter_than_the_width", "bad.pcx",
                                Raw(
                                    SmallPcx, [](PcxFile& f) { f.bytes_per_line = 1; }, WritePcx),
                                "lines shorter than the width"},
                    RefusalCase{"lines_cut", "bad.pcx",
                                [] {
                                    // A 2 x 2 image needs four indices, and these literals give
                                    // three.
                                    return Join({PcxHeader(0, 0, 1, 1, 2), {0x01, 0x02, 0x03}});
                                },
                                "lines past the end"},
                    RefusalCase{"run_without_its_value", "bad.pcx",
                                [] {
                                    // C2 announces a run of two, but the file ends before the byte
                                    // to repeat.
                                    return Join({PcxHeader(0, 0, 1, 1, 2), {0x01, 0x02, 0xC2}});
                                },
                                "lines past the end"},
                    RefusalCase{"run_crosses_the_line", "bad.pcx",
                                Raw(
                                    SmallPcx,
                                    [](PcxFile& f) {
                                        // The run of three starts in a line of two bytes. Runs are
                                        // held to the bytes per line, not to the image's width,
                                        // which is why the longer-lines test above accepts a run
                                        // that passes the width.
                                        f.scan_data = {0xC3, 0x01, 0x02};
                                    },
                                    WritePcx),
                                "run crosses the end of its line"},
                    RefusalCase{"palette_cut", "bad.pcx",
                                [] { return Cut(WritePcx(SmallPcx(), WriteMode::kChecked), 1); },
                                "palette past the end"},
                    RefusalCase{"marker_missing", "bad.pcx",
                                [] {
                                    // All four pixels are complete, but neither the 0x0C marker
                                    // nor the palette follows them.
                                    return Join({PcxHeader(0, 0, 1, 1, 2), {0x01, 0x02, 0xC2, 0x03}});
                                },
                                "palette past the end"}),
    [](const auto& info) { return info.param.name; });

// The blank image of each mode.
class BlankImage : public ImageLoadTest {};

TEST_F(BlankImage, DirectColourHoldsIndexOneOverTransparentAndBlack) {
    Start({}, true);
    // The image is created here and not loaded, so InitBlank alone must supply the name, the size
    // and the storage. The pack can stay empty.
    RefPtr<Image> image = Image::Create();
    Image::InitBlank(image.Get(), &render_, "World/Overview");
    EXPECT_EQ(image->name, "world/overview");
    EXPECT_EQ(image->width, 128);
    EXPECT_EQ(image->height, 128);
    EXPECT_EQ(image->u_mask, 127u << 16);
    // The last row is 127 and a row has 128 texels, so the mask holds 127 * 128 = 16256 in its
    // upper 16 bits.
    EXPECT_EQ(image->v_mask, (127u * 128) << 16);
    EXPECT_EQ(image->row_shift, 7);
    EXPECT_EQ(image->flags, 0u);
    // Checked with ASSERT because the next line reads 16384 bytes through the pointer.
    ASSERT_NE(image->indices, nullptr);
    EXPECT_EQ(std::vector<u8>(image->indices, image->indices + 128 * 128), std::vector<u8>(128 * 128, 1));
    ASSERT_EQ(image->palette_count, 1);
    EXPECT_EQ(image->palettes[0].capacity, 256);
    EXPECT_EQ(image->palettes[0].count, 2);
    EXPECT_EQ(image->palettes[0].colors[0], 0x00000000u);
    // The colour is in the low 16 bits and the alpha in the byte above them, so this is opaque
    // black and not red.
    EXPECT_EQ(image->palettes[0].colors[1], 0x00FF0000u);
}

TEST_F(BlankImage, PlainModeHasPixelsOnlyAndReplacesWhatTheImageHeld) {
    Start({{"pic.pcx", gamedata::WritePcx(SmallPcx())}}, false);
    RefPtr<Image> image = render_.LoadImage("pic");
    ASSERT_TRUE(image);
    // The image still holds its 2 x 2 pixels from the load. InitBlank has to replace that buffer,
    // the size and the name together, or the 128 x 128 size would describe a buffer of four
    // pixels.
    Image::InitBlank(image.Get(), &render_, "map");
    EXPECT_EQ(image->name, "map");
    EXPECT_EQ(image->width, 128);
    EXPECT_EQ(image->row_shift, 7);
    EXPECT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->indices, nullptr);
    EXPECT_EQ(image->palette_count, 0);
    image->pixels[128 * 128 - 1] = 0xF123;  // the whole buffer is there
}

}  // namespace
}  // namespace lumora
