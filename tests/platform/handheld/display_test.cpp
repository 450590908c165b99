// The handheld display quirks: the raw frame buffer's choice, the present mode from the OEM text, and
// every present mode written into the emulated device's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/screen.h"
#include "host/device.h"
#include "host/testing.h"

namespace lumora {
namespace {

using host::device::PanelLayout;
using host::device::Profile;
using host::device::RawFrameBuffer;

// Device profiles, stored or altered on the spot, are installed as the current device, and Screen
// is then asked what it makes of them. ReadFormat settles the frame buffer and pitch,
// DetectPresentMode picks the mode, and Present writes between Open and Close. Results are read
// back from Screen's shared display state or from the emulated panel memory. Since both the device
// and that state outlive a test, profiles are installed before Screen is queried and the default
// one returns in TearDown.
class HandheldDisplayTest : public testing::Test {
protected:
    void TearDown() override { host::device::Use(*host::device::FindProfile("qvga-portrait")); }
    // The default profile with another raw frame buffer answer.
    static Profile WithRaw(const RawFrameBuffer& raw) {
        Profile profile = *host::device::FindProfile("qvga-portrait");
        profile.raw = raw;
        // 1,280,000 bytes, enough for the largest frame in the table below: 480 x 800 at a pitch
        // of 960 takes 768,000.
        profile.panel_bytes = 800 * 800 * 2;
        return profile;
    }
};

struct RawCase {
    const char* name;
    RawFrameBuffer raw;
    bool used;
    win::DWORD format;  // of the raw properties when offered
};

// Builds an answer with a filled record and a frame pointer that is not null, at two bytes per
// pixel: Raw(1, 1, 16, 480, 800) gets the strides 2 and 960. The rows that need a missing record,
// a null pointer or zero strides spell out the whole structure instead.
constexpr RawFrameBuffer Raw(int32_t result, win::WORD format, win::WORD bpp, int32_t width, int32_t height) {
    return RawFrameBuffer{true, result, true, false, format, bpp, 2, 2 * width, width, height};
}

TEST_F(HandheldDisplayTest, RawFrameBufferIsUsedOnlyWhenLargerAndUsable) {
    const RawCase cases[] = {
        {"no escape", RawFrameBuffer{}, false, 0},
        {"same size as the Game API", Raw(1, 1, 16, 240, 320), false, win::kGxFormat565},
        {"480 x 640 never", Raw(1, 1, 16, 480, 640), false, win::kGxFormat565},
        {"480 x 800", Raw(1, 1, 16, 480, 800), true, win::kGxFormat565},
        {"wider only", Raw(1, 2, 16, 320, 320), true, win::kGxFormat555},
        {"2048 accepted", Raw(1, 3, 16, 2048, 4), true, win::kGxFormat565},
        {"2049 refused", Raw(1, 3, 16, 2049, 4), false, 0},
        {"other format, 24 bits", Raw(1, 3, 24, 480, 800), true, win::kGxFormat888},
        {"negative answer", Raw(-1, 1, 16, 480, 800), false, 0},
        {"answer 0 leaves the record unfilled", RawFrameBuffer{true, 0, false, false, 1, 16, 2, 960, 480, 800},
         false, 0},
        {"answer 0 with a record", Raw(0, 1, 16, 480, 800), false, 0},
        {"null frame pointer", RawFrameBuffer{true, 1, true, true, 1, 16, 2, 960, 480, 800}, false, 0},
        {"zero strides", RawFrameBuffer{true, 1, true, false, 1, 16, 0, 0, 480, 800}, false, 0},
    };
    for (const RawCase& test : cases) {
        SCOPED_TRACE(test.name);
        const Profile profile = WithRaw(test.raw);
        host::device::Use(profile);
        // ReadFormat has to follow the change of device, because the state and properties examined
        // below must describe the new profile.
        ASSERT_EQ(Screen::ReadFormat(), 1);
        const DisplayState& display = Screen::Display();
        EXPECT_EQ(display.use_raw_frame_buffer, test.used);
        const win::GXDisplayProperties properties = Screen::GetProperties();
        if (test.used) {
            EXPECT_EQ(properties.width, static_cast<win::DWORD>(test.raw.width));
            EXPECT_EQ(properties.format, test.format);
            EXPECT_EQ(display.present_pitch, test.raw.y_stride);
            // An accepted raw frame buffer is the panel memory itself, not a copy, so its own
            // stride must become the present pitch.
            EXPECT_EQ(display.raw_frame_pointer, host::device::PanelMemory());
        } else {
            // A rejected answer leaves the Game API's display in force: 240 pixels of two bytes
            // give the pitch of 480.
            EXPECT_EQ(properties.width, 240u);
            EXPECT_EQ(display.present_pitch, 480);
        }
    }
}

TEST_F(HandheldDisplayTest, ARefusedRawFrameBufferLeavesNoFieldsBehind) {
    host::device::Use(WithRaw(RawFrameBuffer{true, 0, false, false, 1, 16, 2, 960, 480, 800}));
    // Calls the query directly, so that what it leaves in the shared state can be seen. After a
    // refusal the pointer must be null and the width zero, or later code could take the refused
    // frame for a real one.
    EXPECT_EQ(Screen::QueryRawFrameBuffer(), 0);
    EXPECT_EQ(Screen::Display().raw_frame_pointer, nullptr);
    EXPECT_EQ(Screen::Display().raw_properties.width, 0u);
}

TEST_F(HandheldDisplayTest, PresentModeFollowsTheOemText) {
    // The rows fix how the text is matched. Case counts, so "compaq Device 800" and "PALMAX" stay
    // Normal. "Palmax" may be followed by more text, while "Compaq" alone or with another number,
    // such as 500, selects nothing. Empty and null texts also give Normal.
    const struct {
        const char16_t* oem;
        i32 mode;
    } cases[] = {
        {u"Compaq Device 600", PresentMode::Rotated},  {u"Compaq Device 700", PresentMode::Rotated},
        {u"Compaq Device 800", PresentMode::FixedFrameBuffer}, {u"Compaq Device 900", PresentMode::Rotated3},
        {u"Compaq Device 500", PresentMode::Normal},   {u"Compaq", PresentMode::Normal},
        {u"compaq Device 800", PresentMode::Normal},   {u"Palmax", PresentMode::Rotated},
        {u"Palmax anything", PresentMode::Rotated},    {u"PALMAX", PresentMode::Normal},
        {u"", PresentMode::Normal},                    {nullptr, PresentMode::Normal},
    };
    for (const auto& test : cases) {
        Profile profile = *host::device::FindProfile("qvga-portrait");
        profile.oem_text = test.oem;
        host::device::Use(profile);
        EXPECT_EQ(Screen::DetectPresentMode(), test.mode) << (test.oem ? "text" : "no text");
    }
    // A failing call that writes garbage into the buffer counts as no text.
    host::device::Use(*host::device::FindProfile("oem-garbage"));
    EXPECT_EQ(Screen::DetectPresentMode(), PresentMode::Normal);
}

// A 240 x 320 back buffer of distinct 16-bit values and an identity colour table.
struct BackBuffer {
    std::vector<u32> pixels = std::vector<u32>(240 * 320);
    std::vector<u32> table = std::vector<u32>(65536);
    BackBuffer() {
        // As 7919 is odd, the low 16 bits pass through all 65,536 values before they repeat: pixel
        // 0 is 13, pixel 1 is 7932, and pixel 65,536 is 13 again. Of the 76,800 pixels the last
        // 11,264 therefore repeat the first ones, far enough away that a shifted, mirrored or
        // turned picture still differs.
        for (u32 i = 0; i < pixels.size(); ++i)
            pixels[i] = (i * 7919u + 13u) & 0xFFFF;
        // With each value mapped to itself, the colours reach the panel unchanged and the picture
        // can be compared with the pixels directly.
        for (u32 i = 0; i < table.size(); ++i)
            table[i] = i;
    }
};

// Presents through the profile's own mode and reads the window's picture back upright.
std::vector<u16> PresentOn(const char* name, const BackBuffer& back) {
    host::device::Use(*host::device::FindProfile(name));
    // Clears any fixed frame buffer left from a previous profile before the mode for this one is
    // detected.
    Screen::SetFixedFrameBuffer(nullptr, 0);
    Screen::ReadFormat();
    const i32 mode = Screen::DetectPresentMode();
    Screen::Open(reinterpret_cast<win::HWND>(uintptr_t{0x20000}));
    Screen::Present(5, 6, 5, mode, back.table.data(), back.pixels.data(), Rect{0, 0, 240, 320}, 240, 320);
    Screen::Close();
    // If there is no picture, an empty vector goes back. It cannot equal the expected 76,800
    // pixels, so the comparison fails without reading through a null pointer.
    const u16* picture = host::device::ScanOut(true);
    return picture ? std::vector<u16>(picture, picture + 240 * 320) : std::vector<u16>();
}

TEST_F(HandheldDisplayTest, EveryPresentModeShowsTheBackBufferUpright) {
    const BackBuffer back;
    // Narrowing to 16 bits loses nothing, because the pixels were masked with 0xFFFF when they
    // were made.
    std::vector<u16> expected(back.pixels.begin(), back.pixels.end());
    for (const char* name : {"qvga-portrait", "compaq-6", "compaq-8", "compaq-9", "palmax"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PresentOn(name, back), expected);
    }
}

// A mode meant for another device's memory layout writes nothing outside this device's memory (the
// guard pages around it would fault): the normal mode on the turned panels, whose pitches it cannot use,
// the turned modes on a display smaller than their frame and on a straight panel, whose frame starts at
// the pointer they would write before, and the fixed address, which maps only on the device that has it.
TEST_F(HandheldDisplayTest, MismatchedModesStayInsideTheDeviceMemory) {
    const BackBuffer back;
    host::device::Profile small = *host::device::FindProfile("compaq-6");
    small.name = "small turned";
    // The panel shrinks with the display: 176 x 208 x 2 is 73,216 bytes, less than half the
    // 153,600 that a full 240 x 320 frame needs. A mode that ignored the display size would run
    // past the end.
    small.display.width = 176;
    small.display.height = 208;
    small.panel_bytes = 176 * 208 * 2;
    const struct {
        host::device::Profile profile;
        i32 mode;
    } cases[] = {
        {*host::device::FindProfile("compaq-6"), PresentMode::Normal},
        {*host::device::FindProfile("compaq-8"), PresentMode::Normal},
        {*host::device::FindProfile("qvga-portrait"), PresentMode::FixedFrameBuffer},
        {*host::device::FindProfile("vga-raw"), PresentMode::FixedFrameBuffer},
        {small, PresentMode::Rotated},
        {small, PresentMode::Rotated3},
        {*host::device::FindProfile("qvga-portrait"), PresentMode::Rotated},
        {*host::device::FindProfile("qvga-portrait"), PresentMode::Rotated3},
        {*host::device::FindProfile("vga-raw"), PresentMode::Rotated},
    };
    for (const auto& test : cases) {
        const i32 mode = test.mode;
        {
            SCOPED_TRACE(testing::Message() << test.profile.name << " mode " << mode);
            host::device::Use(test.profile);
            // Starts from zeroed memory, so that bytes written by either present call show up in
            // the count below.
            memset(host::device::PanelMemory(), 0, host::device::PanelBytes());
            Screen::ReadFormat();
            // The detected mode is ignored on purpose: the calls below use the case's mode, which
            // does not suit this device.
            Screen::DetectPresentMode();
            Screen::Open(reinterpret_cast<win::HWND>(uintptr_t{0x20000}));
            Screen::Present(5, 6, 5, mode, back.table.data(), back.pixels.data(), Rect{0, 0, 240, 320}, 240,
                            320);
            // The plain variant gets the same unsuitable mode, so both ways of presenting have to
            // respect the bounds.
            Screen::PresentPlain(back.table.data(), mode, back.pixels.data(), Rect{0, 0, 240, 320}, 240, 320);
            Screen::Close();
            // Here nothing at all may be written, so the number of zero bytes must equal the
            // panel's size. Turned modes on a turned panel may write inside it, and for those the
            // guard pages are the check.
            if (test.profile.layout == PanelLayout::Straight || mode == PresentMode::Normal) {
                const u8* memory = host::device::PanelMemory();
                EXPECT_EQ(std::count(memory, memory + host::device::PanelBytes(), 0),
                          static_cast<std::ptrdiff_t>(host::device::PanelBytes()));
            }
        }
    }
    host::device::Use(*host::device::FindProfile("qvga-portrait"));
    // Mapping the fixed address on the default device gives null, which is how a mode can tell
    // that the address is not there.
    EXPECT_EQ(host::device::MapDeviceAddress(0xAC0755A0, 2), nullptr);
}

}  // namespace
}  // namespace lumora
