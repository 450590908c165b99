// Desktop present over the null backend, checked against a slow per-pixel reference.
#include "host/present.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/testing.h"
#include "host/win_user.h"
#include "tests/platform/host/present_reference.h"
#include "tests/platform/host/window_fixture.h"

namespace host {
namespace {

using testing_support::Expected;
using testing_support::TestBitmap;
using testing_support::WindowTest;

std::vector<uint32_t> WindowPixels(win::HWND window) {
    test::Image image{};
    EXPECT_TRUE(test::WindowImage(window, &image));
    return std::vector<uint32_t>(image.pixels,
                                 image.pixels + static_cast<size_t>(image.width) * image.height);
}

struct PresentCase {
    const char* name;
    int bitmap_bits;
    int desktop_bits;
    int32_t width, height;
    bool top_down;
    win::RECT dst;
};

class PresentCopies : public WindowTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentCopies, MatchTheReference) {
    const PresentCase& c = GetParam();
    test::SetDesktopBitsPerPixel(c.desktop_bits);
    win::HWND window = ShownWindow();
    // Copied, then held in place; each with pixels of its own, so that either one's output shows.
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "copied");
        TestBitmap bitmap(c.width, c.height, c.bitmap_bits, c.top_down, in_place ? 2 : 1);
        ASSERT_TRUE((in_place ? PresentBitmapInPlace : PresentBitmap)(window, bitmap.info, bitmap.bytes.data(),
                                                                      c.dst));
        std::vector<uint32_t> expected = Expected(bitmap, c.dst, 640, 480, c.desktop_bits);
        std::vector<uint32_t> shown = WindowPixels(window);
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i], expected[i]) << "at x " << i % 640 << ", y " << i / 640;
        }
        test::Frame frame{};
        ASSERT_TRUE(test::LastFrame(&frame));
        EXPECT_EQ(std::vector<uint32_t>(frame.pixels, frame.pixels + bitmap.values.size()), bitmap.values);
        ReleaseBitmap(bitmap.bytes.data());
    }
    EXPECT_EQ(test::PresentCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentCopies,
    ::testing::Values(PresentCase{"rgb565_doubled", 16, 32, 320, 240, true, {0, 0, 640, 480}},
                      PresentCase{"rgb888_doubled", 32, 32, 320, 240, true, {0, 0, 640, 480}},
                      PresentCase{"rgb565_on_16bit_desktop", 16, 16, 320, 240, true, {0, 0, 640, 480}},
                      PresentCase{"rgb888_on_16bit_desktop", 32, 16, 320, 240, true, {0, 0, 640, 480}},
                      PresentCase{"odd_width_rows_padded", 16, 32, 3, 5, true, {0, 0, 6, 10}},
                      PresentCase{"bottom_up", 32, 32, 7, 4, false, {0, 0, 14, 8}},
                      PresentCase{"uneven_scale_with_offset", 16, 32, 5, 3, true, {10, 7, 27, 19}},
                      PresentCase{"clipped_top_left", 32, 32, 16, 16, true, {-8, -5, 24, 27}},
                      PresentCase{"clipped_bottom_right", 16, 32, 16, 16, true, {630, 470, 662, 502}},
                      PresentCase{"doubled_clipped_at_odd_columns", 32, 32, 16, 16, true, {-3, 2, 29, 34}},
                      PresentCase{"doubled_at_odd_offset", 16, 16, 9, 7, true, {3, 1, 21, 15}},
                      PresentCase{"doubled_bottom_up_cut_at_odd_row", 16, 32, 8, 8, false, {625, 465, 641, 481}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeaderCase {
    const char* name;
    void (*spoil)(BitmapInfo& info);
};

class BadHeaders : public WindowTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(BadHeaders, AreRefused) {
    win::HWND window = ShownWindow();
    TestBitmap bitmap(320, 240, 16, true);
    GetParam().spoil(bitmap.info);
    EXPECT_FALSE(PresentBitmap(window, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 640, 480}));
    EXPECT_GE(test::JournalFind("PresentBitmap refused"), 0);
    EXPECT_EQ(test::PresentCount(), 0u);
    EXPECT_EQ(WindowPixels(window), std::vector<uint32_t>(640 * 480, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadHeaders,
    ::testing::Values(HeaderCase{"header_size", [](BitmapInfo& i) { i.size = 124; }},
                      HeaderCase{"planes", [](BitmapInfo& i) { i.planes = 2; }},
                      HeaderCase{"bits_24", [](BitmapInfo& i) { i.bit_count = 24; }},
                      HeaderCase{"bits_16_without_fields", [](BitmapInfo& i) { i.compression = kBitmapRgb; }},
                      HeaderCase{"fields_555", [](BitmapInfo& i) { i.masks[0] = 0x7C00; }},
                      HeaderCase{"bits_32_with_fields", [](BitmapInfo& i) { i.bit_count = 32; }},
                      HeaderCase{"zero_width", [](BitmapInfo& i) { i.width = 0; }},
                      HeaderCase{"zero_height", [](BitmapInfo& i) { i.height = 0; }},
                      HeaderCase{"huge_height", [](BitmapInfo& i) { i.height = -100000; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, KeepsTheLastFrameAsGiven) {
    win::HWND window = ShownWindow();
    int presents = 0;
    test::OnPresent([](void* count) { ++*static_cast<int*>(count); }, &presents);
    // A 2 x 2 bottom-up 565 bitmap: rows padded to 4 bytes, bottom row first.
    BitmapInfo info = BitmapInfoFor(2, 2, 16);
    info.height = 2;
    const uint8_t bits[] = {0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07};
    ASSERT_TRUE(PresentBitmap(window, info, bits, win::RECT{0, 0, 4, 4}));
    test::Frame frame{};
    ASSERT_TRUE(test::LastFrame(&frame));
    EXPECT_EQ(frame.window, window);
    EXPECT_EQ(frame.bits_per_pixel, 16);
    EXPECT_EQ(std::vector<uint32_t>(frame.pixels, frame.pixels + 4),
              (std::vector<uint32_t>{0xF800, 0x07E0, 0x001F, 0xFFFF}));
    std::vector<uint32_t> shown = WindowPixels(window);
    EXPECT_EQ(shown[0], 0xFF0000u);
    EXPECT_EQ(shown[3], 0x00FF00u);
    EXPECT_EQ(shown[3 * 640 + 3], 0xFFFFFFu);
    EXPECT_EQ(shown[4], 0u) << "outside the rectangle";
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(test::PresentCount(), 1u);
}

// A frame presented in place is the caller's bits: the last frame follows them until they are released,
// and keeps what they held then.
TEST_F(WindowTest, InPlaceFrameIsTheCallersUntilReleased) {
    win::HWND window = ShownWindow();
    TestBitmap bitmap(3, 2, 16, false);
    ASSERT_TRUE(PresentBitmapInPlace(window, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 6, 4}));
    test::Frame frame{};
    ASSERT_TRUE(test::LastFrame(&frame));
    EXPECT_EQ(frame.bits_per_pixel, 16);
    EXPECT_EQ(std::vector<uint32_t>(frame.pixels, frame.pixels + 6), bitmap.values);

    // The bottom-up bitmap's first bytes are its lower row's first pixel: (0, 1).
    bitmap.bytes[0] = 0x34;
    bitmap.bytes[1] = 0x12;
    ASSERT_TRUE(test::LastFrame(&frame));
    EXPECT_EQ(frame.pixels[3], 0x1234u);
    ReleaseBitmap(bitmap.values.data());  // not the bits presented: ignored
    bitmap.bytes[0] = 0x78;
    ASSERT_TRUE(test::LastFrame(&frame));
    EXPECT_EQ(frame.pixels[3], 0x1278u);

    ReleaseBitmap(bitmap.bytes.data());
    std::vector<uint32_t> released(frame.pixels, frame.pixels + 6);
    bitmap.bytes.assign(bitmap.bytes.size(), 0);
    ASSERT_TRUE(test::LastFrame(&frame));
    EXPECT_EQ(std::vector<uint32_t>(frame.pixels, frame.pixels + 6), released);
    EXPECT_EQ(test::PresentCount(), 1u);
}

TEST_F(WindowTest, NothingToDrawIntoWithoutAWindow) {
    win::HWND window = ShownWindow();
    TestBitmap bitmap(4, 4, 32, true);
    EXPECT_FALSE(PresentBitmap(window, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 0, 8}));
    win::DestroyWindow(window);
    EXPECT_FALSE(WindowDrawable(window));
    EXPECT_FALSE(PresentBitmap(window, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 8, 8}));
    EXPECT_EQ(test::PresentCount(), 0u);
    test::Frame frame;
    EXPECT_FALSE(test::LastFrame(&frame));
}

TEST_F(WindowTest, SavesImagesAsBmpFiles) {
    test::TempProgramFolder folder;
    std::string path = std::string(folder.path()) + "shot.bmp";
    const uint32_t pixels[] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001};
    ASSERT_TRUE(test::SaveBmp(path.c_str(), test::Image{3, 2, pixels}));
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(200);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    fclose(file);
    // clang-format off
    const std::vector<uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,              // file: 54 + 2 rows of 12 bytes
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,            // 3 x 2, bottom-up, 24 bits
        0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x01, 0x00, 0x00, 0, 0, 0,  // bottom row, BGR, padded
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
    // clang-format on
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(
        test::SaveBmp((std::string(folder.path()) + "missing/shot.bmp").c_str(), test::Image{3, 2, pixels}));
}

TEST_F(WindowTest, HeaderFollowsTheDesktopDepth) {
    for (int bits : {8, 16, 24, 32}) {
        BitmapInfo info = BitmapInfoFor(320, 240, bits);
        EXPECT_EQ(info.size, 40u);
        EXPECT_EQ(info.width, 320);
        EXPECT_EQ(info.height, -240);
        EXPECT_EQ(info.planes, 1);
        EXPECT_EQ(info.size_image, 320u * 240u * 4u);
        if (bits <= 16) {
            EXPECT_EQ(info.bit_count, 16);
            EXPECT_EQ(info.compression, kBitmapBitFields);
            EXPECT_EQ(info.masks[0], 0xF800u);
            EXPECT_EQ(info.masks[1], 0x07E0u);
            EXPECT_EQ(info.masks[2], 0x001Fu);
        } else {
            EXPECT_EQ(info.bit_count, 32);
            EXPECT_EQ(info.compression, kBitmapRgb);
        }
    }
    EXPECT_EQ(DesktopBitsPerPixel(), 32);
    test::SetDesktopBitsPerPixel(16);
    EXPECT_EQ(DesktopBitsPerPixel(), 16);
}

}  // namespace
}  // namespace host
