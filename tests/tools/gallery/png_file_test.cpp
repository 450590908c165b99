// The gallery's PNG files: signature and header as the format's tables give them, and the rows back from
// the compressed data.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "tools/gallery/png_file.h"

namespace gallery_test {
namespace {

TEST(PngFile, WritesTheSignatureTheHeaderAndTheRowsUnfiltered) {
    const std::vector<uint32_t> pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000000};
    const std::vector<uint8_t> png = gallery::EncodePng(3, 2, pixels);
    ASSERT_GT(png.size(), 33u);
    const std::vector<uint8_t> head(png.begin(), png.begin() + 33);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x89, 'P',  'N',  'G', 0x0D, 0x0A, 0x1A, 0x0A,  // signature
                                          0,    0,    0,    13,  'I',  'H',  'D',  'R',   // length, type
                                          0,    0,    0,    3,   0,    0,    0,    2,     // 3 x 2
                                          8,    2,    0,    0,   0,                       // 8-bit RGB
                                          0x12, 0x16, 0xF1, 0x4D}));                      // CRC
    const uint32_t idat = static_cast<uint32_t>(png[33]) << 24 | png[34] << 16 | png[35] << 8 | png[36];
    ASSERT_EQ(std::vector<uint8_t>(png.begin() + 37, png.begin() + 41),
              (std::vector<uint8_t>{'I', 'D', 'A', 'T'}));
    std::vector<uint8_t> rows(2 * 10);
    uLongf size = static_cast<uLongf>(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, png.data() + 41, idat), Z_OK);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,  //
                                          0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0,    0,    0}));
    EXPECT_EQ(std::vector<uint8_t>(png.end() - 12, png.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

}  // namespace
}  // namespace gallery_test
