// The desktop display emulation under the screen layer and the renderer's present: display properties,
// frames shown at twice the size, skipped frames, display changes and rotation.
#include "engine/shell/desktop_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/system/system.h"
#include "host/gx.h"
#include "host/testing.h"
#include "host/win_user.h"
#include "tests/engine/render/present_reference.h"

namespace lumora {
namespace {

// Presents renderer frames through an emulated desktop display and compares the pixels shown with
// reference conversions, along with frame sizes and present counts. A fixture opens a window, the
// system, the renderer and the screen at a chosen desktop depth; the tests then fill the back
// buffer with seeded noise, present it and read the last frame back. Display settings are reached
// through static calls, so they outlive a single object and teardown resets the host. Messages go
// straight to the default window procedure here, so a test that changes the depth has to read the
// format again itself.
win::LRESULT TestProcedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return win::DefWindowProcW(window, message, wparam, lparam);
}

using reference::Widen4444;
using reference::Widen565;

// There is no SetUp: a test calls Open() first with the depth it needs, since the renderer's
// colour widths are fixed at that point.
class DesktopDisplayTest : public testing::Test {
protected:
    // Returns void because the ASSERT macros leave a failed function with a plain return.
    void Open(int desktop_bits) {
        host::test::UseManualClock(true);
        instance_ = "displaytest-" + std::to_string(getpid());
        host::test::SetInstanceNamespace(instance_.c_str());
        host::test::SetDesktopBitsPerPixel(desktop_bits);
        win::WNDCLASSW window_class{};
        window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
        window_class.wnd_proc = &TestProcedure;
        window_class.icon = win::LoadIconW(nullptr, win::MAKEINTRESOURCEW(101));
        window_class.cursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
        window_class.class_name = u"DisplayTest";
        ASSERT_NE(win::RegisterClassW(&window_class), 0);
        // The outer size is twice the 320 x 240 screen plus room for the window frame; the window
        // image is later checked at 640 x 480.
        window_ = win::CreateWindowExW(0, u"DisplayTest", u"Display", 0x008A0008, win::CW_USEDEFAULT, 0,
                                       2 * 320 + 6, 2 * 240 + 6 + 19, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);

        // The screen size and format come before the renderer, whose channel widths are chosen
        // from the format just read.
        DesktopDisplay::SetScreenSize(320, 240);
        ASSERT_EQ(Screen::ReadFormat(), 1);
        const win::GXDisplayProperties properties = Screen::GetProperties();
        const bool wide = properties.format & win::kGxFormat888;
        system_.Init("Duskmere", 0x159000);
        // A 32-bit desktop gives widths 8, 8, 8 and a 16-bit one 5, 6, 5. They stay as set here
        // even if the desktop depth changes later.
        ASSERT_TRUE(render_.Init(wide ? 8 : 5, wide ? 8 : 6, wide ? 8 : 5));
        ASSERT_EQ(Screen::Open(window_), 1);
        // Takes the messages left by creating and opening the window, so that they do not mix with
        // those a test causes.
        Pump();
    }

    void TearDown() override {
        // Runs even when a test has closed the screen itself, so a second Close() has to be
        // harmless.
        Screen::Close();
        // Open() can stop at a failed assertion before the system is initialised; then there is
        // nothing to shut down.
        if (System::Current())
            system_.Shutdown();
        host::test::ResetAll();
    }

    // Handles messages until the queue is empty and returns their numbers in order. Each is noted
    // before it is dispatched, and messages posted by a handler are taken by the same loop.
    std::vector<win::UINT> Pump() {
        std::vector<win::UINT> taken;
        win::MSG msg;
        while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            taken.push_back(msg.message);
            win::TranslateMessage(&msg);
            win::DispatchMessageW(&msg);
        }
        return taken;
    }

    // Uses the renderer's current size, so a test that turns the screen calls SetScreen() first.
    // The words are random in all 32 bits while the expected values use only the low 16, so junk
    // in the upper half must not reach the frame.
    void FillBackBuffer(uint32_t seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < render_.width * render_.height; ++i)
            render_.back_buffer[i] = random();
    }

    // Copies the pixels out, so the result can still be compared after another present or after
    // the display is closed. EXPECT is used because an ASSERT cannot leave a function that returns
    // a value.
    std::vector<uint32_t> LastFramePixels(host::test::Frame& frame) {
        EXPECT_TRUE(host::test::LastFrame(&frame));
        return std::vector<uint32_t>(frame.pixels, frame.pixels + frame.width * frame.height);
    }

    // A member, so the characters passed to SetInstanceNamespace() stay valid until after
    // TearDown().
    std::string instance_;
    win::HWND window_ = nullptr;
    host::test::TempProgramFolder folder_;
    System system_;
    Render2D render_;
};

// Pitches are in bytes: at 16 bits a pixel takes 2 and a row 320 * 2 = 640; at 32 bits they are 4
// and 1280.
struct PropertiesCase {
    const char* name;
    int desktop_bits;
    int32_t x_pitch, y_pitch;
    uint32_t format;
};

class DisplayPropertiesTest : public DesktopDisplayTest,
                              public testing::WithParamInterface<PropertiesCase> {};

TEST_P(DisplayPropertiesTest, FollowTheDesktopDepth) {
    Open(GetParam().desktop_bits);
    const win::GXDisplayProperties p = win::GXGetDisplayProperties();
    EXPECT_EQ(p.width, 320u);
    EXPECT_EQ(p.height, 240u);
    EXPECT_EQ(p.bpp, GetParam().desktop_bits);
    EXPECT_EQ(p.x_pitch, GetParam().x_pitch);
    EXPECT_EQ(p.y_pitch, GetParam().y_pitch);
    EXPECT_EQ(p.format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayPropertiesTest,
                         testing::Values(PropertiesCase{"desktop16", 16, 2, 640, 0x80},
                                         PropertiesCase{"desktop32", 32, 4, 1280, 0x100}),
                         [](const auto& info) { return info.param.name; });

struct PresentCase {
    const char* name;
    int desktop_bits;
    bool direct;
    Rect viewport;
};

// The cases cross direct and plain colour with both desktop depths, then add viewports smaller
// than the screen.
class RenderPresentTest : public DesktopDisplayTest, public testing::WithParamInterface<PresentCase> {};

// The frame shown holds the viewport converted for the desktop and black elsewhere, at twice the size.
TEST_P(RenderPresentTest, ShowsTheViewportConverted) {
    const PresentCase& c = GetParam();
    Open(c.desktop_bits);
    if (c.direct)
        render_.EnableDirectColor();
    render_.SetViewportRect(c.viewport);
    FillBackBuffer(11);
    // Read after Open(), so only the present below is counted.
    const uint32_t before = host::test::PresentCount();
    render_.Present();
    ASSERT_EQ(host::test::PresentCount(), before + 1);

    host::test::Frame frame{};
    std::vector<uint32_t> shown = LastFramePixels(frame);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 240);
    ASSERT_EQ(frame.bits_per_pixel, c.desktop_bits);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t v = render_.back_buffer[y * 320 + x] & 0xFFFF;
            // Outside the viewport the expected pixel stays 0. Inside, a 32-bit desktop widens the
            // 16-bit value as 565 for direct colour or 4444 for plain; a 16-bit desktop shows a
            // direct value unchanged and looks a plain one up in the system's colour table.
            uint32_t expected = 0;
            if (c.viewport.Contains(x, y)) {
                if (c.desktop_bits > 16)
                    expected = c.direct ? Widen565(v) : Widen4444(v);
                else
                    expected = c.direct ? v : system_.color_table[v] & 0xFFFF;
            }
            ASSERT_EQ(shown[y * 320 + x], expected) << x << "," << y;
        }
    }

    host::test::Image image{};
    ASSERT_TRUE(host::test::WindowImage(window_, &image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Clearing the lowest bit gives the top left pixel of each 2 x 2 block: (5, 7) must equal (4,
    // 6). The odd strides 7 and 5 make the samples fall on both even and odd positions.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5)
            ASSERT_EQ(image.pixels[y * 640 + x], image.pixels[(y & ~1) * 640 + (x & ~1)]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderPresentTest,
                         testing::Values(PresentCase{"direct_on_32bit", 32, true, {0, 0, 320, 240}},
                                         PresentCase{"direct_on_16bit", 16, true, {0, 0, 320, 240}},
                                         PresentCase{"plain_on_32bit", 32, false, {0, 0, 320, 240}},
                                         PresentCase{"plain_on_16bit", 16, false, {0, 0, 320, 240}},
                                         PresentCase{"direct_viewport_on_32bit", 32, true, {17, 9, 250, 201}},
                                         PresentCase{
                                             "plain_viewport_on_16bit", 16, false, {0, 120, 160, 240}}),
                         [](const auto& info) { return info.param.name; });

// A whole frame leaves the display's frame uncleared for the next one; a viewport that does not cover
// it must still be framed in black, and the frame closed with the display is kept as it was shown.
TEST_F(DesktopDisplayTest, ViewportAfterAWholeFrameIsFramedInBlack) {
    Open(32);
    render_.EnableDirectColor();
    FillBackBuffer(1);
    render_.Present();
    const Rect viewport{17, 9, 250, 201};
    render_.SetViewportRect(viewport);
    // A different seed from the first frame, so a border pixel left over from that frame would
    // show up as something other than black.
    FillBackBuffer(2);
    render_.Present();
    host::test::Frame frame{};
    std::vector<uint32_t> shown = LastFramePixels(frame);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t v = render_.back_buffer[y * 320 + x] & 0xFFFF;
            ASSERT_EQ(shown[y * 320 + x], viewport.Contains(x, y) ? Widen565(v) : 0u) << x << "," << y;
        }
    }

    // shown is a copy, so it can be compared with what the host still reports once the display is
    // gone.
    Screen::Close();
    EXPECT_EQ(LastFramePixels(frame), shown);
}

TEST_F(DesktopDisplayTest, NullBeginDrawSkipsTheFrame) {
    Open(32);
    render_.EnableDirectColor();
    const uint32_t before = host::test::PresentCount();
    // Only the next GetDC fails: the first present must leave the count alone and the second must
    // go through without any repair in between.
    host::test::FailNext("GetDC");
    render_.Present();
    EXPECT_EQ(host::test::PresentCount(), before);
    render_.Present();
    EXPECT_EQ(host::test::PresentCount(), before + 1);
}

TEST_F(DesktopDisplayTest, DisplayChangeSwitchesTheBitmapFormat) {
    Open(32);
    render_.EnableDirectColor();
    render_.Present();
    host::test::Frame frame{};
    ASSERT_TRUE(host::test::LastFrame(&frame));
    EXPECT_EQ(frame.bits_per_pixel, 32);

    host::test::SetDesktopBitsPerPixel(16);
    // The test's window procedure does not react to the change, so the two calls below do what is
    // needed for the new depth.
    Pump();
    ASSERT_EQ(Screen::ReadFormat(), 1);
    DesktopDisplay::UpdateDisplayFormat();
    // Compare the direct_on_16bit case, where the renderer starts with widths 5, 6, 5 and its
    // values pass unchanged; here they go through the colour table although direct colour is on.
    EXPECT_EQ(Screen::GetProperties().format, win::kGxFormat565);
    FillBackBuffer(5);
    render_.Present();
    std::vector<uint32_t> shown = LastFramePixels(frame);
    EXPECT_EQ(frame.bits_per_pixel, 16);
    // The renderer still has the 888 widths: the table copy keeps the low 16 bits of its entries.
    for (int i = 0; i < 320 * 240; i += 97)
        ASSERT_EQ(shown[i], system_.color_table[render_.back_buffer[i] & 0xFFFF] & 0xFFFF);

    // Going back checks that the bitmap format can be switched more than once while the screen
    // stays open.
    host::test::SetDesktopBitsPerPixel(32);
    Pump();
    Screen::ReadFormat();
    DesktopDisplay::UpdateDisplayFormat();
    render_.Present();
    ASSERT_TRUE(host::test::LastFrame(&frame));
    EXPECT_EQ(frame.bits_per_pixel, 32);
}

TEST_F(DesktopDisplayTest, RotatedPresentTurnsTheFrame) {
    Open(32);
    render_.EnableDirectColor();
    render_.SetScreen(320, 240, 180);
    // Set after SetScreen(), so the viewport covers the screen in its new state.
    render_.SetViewport(0, 0, 320, 240);
    FillBackBuffer(9);
    render_.Present();
    host::test::Frame frame{};
    std::vector<uint32_t> shown = LastFramePixels(frame);
    // Half a turn reverses both axes: back buffer pixel (0, 0), index 0, is shown at (319, 239),
    // index 239 * 320 + 319 = 76799.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(shown[(239 - y) * 320 + (319 - x)],
                      Widen565(render_.back_buffer[y * 320 + x] & 0xFFFF));
}

TEST_F(DesktopDisplayTest, TurnedScreenPresentsItsNewSize) {
    Open(16);
    render_.EnableDirectColor();
    // The display and the renderer keep their sizes separately, so both have to be given 240 x 320
    // before presenting.
    DesktopDisplay::SetScreenSize(240, 320);
    render_.SetScreen(240, 320, 0);
    render_.SetViewport(0, 0, 240, 320);
    EXPECT_EQ(Screen::GetProperties().width, 240u);
    EXPECT_EQ(Screen::GetProperties().height, 320u);
    FillBackBuffer(3);
    render_.Present();
    host::test::Frame frame{};
    std::vector<uint32_t> shown = LastFramePixels(frame);
    ASSERT_EQ(frame.width, 240);
    ASSERT_EQ(frame.height, 320);
    // Rotation 0 with direct colour on 16 bits changes neither position nor value, so one index
    // serves both buffers.
    for (int i = 0; i < 240 * 320; i += 31)
        ASSERT_EQ(shown[i], render_.back_buffer[i] & 0xFFFF);
}

// The row pitch kept from the start is the unturned screen's; a rotated present must still stay inside
// the turned frame (the sanitizer checks every write).
TEST_F(DesktopDisplayTest, RotatedPresentAfterTurningStaysInsideTheFrame) {
    Open(32);
    render_.EnableDirectColor();
    DesktopDisplay::SetScreenSize(240, 320);
    // Each rotation must present exactly one frame; the pixel check after the loop sees only the
    // last one, 270.
    for (int rotation : {90, 180, 270}) {
        render_.SetScreen(240, 320, rotation);
        render_.SetViewport(0, 0, 240, 320);
        FillBackBuffer(4);
        const uint32_t before = host::test::PresentCount();
        render_.Present();
        EXPECT_EQ(host::test::PresentCount(), before + 1);
    }
    host::test::Frame frame{};
    std::vector<uint32_t> shown = LastFramePixels(frame);
    ASSERT_EQ(frame.width, 240);
    // At 270 pixel (x, y) lands in column 319 - y, row x, with rows of the kept 320 pixels.
    EXPECT_EQ(shown[7 * 320 + 319 - 100], Widen565(render_.back_buffer[100 * 240 + 7] & 0xFFFF));
}

TEST_F(DesktopDisplayTest, BeginDrawGivesABlackFrame) {
    Open(32);
    // The cast to 32-bit pixels holds only because the desktop was opened at 32 bits.
    auto* frame = static_cast<uint32_t*>(win::GXBeginDraw());
    ASSERT_NE(frame, nullptr);
    // Any non-zero colour would do: the next GXBeginDraw() must hand out 320 * 240 zero words
    // whatever the last frame held.
    std::fill(frame, frame + 320 * 240, 0x123456u);
    win::GXEndDraw();
    frame = static_cast<uint32_t*>(win::GXBeginDraw());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::count(frame, frame + 320 * 240, 0u), 320 * 240);
    win::GXEndDraw();
}

TEST_F(DesktopDisplayTest, ResumeRepaintsTheWindow) {
    Open(32);
    // Empties the queue first, so a WM_PAINT found afterwards was caused by Resume().
    Pump();
    EXPECT_EQ(Screen::Resume(), 1);
    std::vector<win::UINT> taken = Pump();
    EXPECT_NE(std::find(taken.begin(), taken.end(), win::WM_PAINT), taken.end());
    EXPECT_EQ(win::GXOpenInput(), 1);
    EXPECT_EQ(win::GXSuspend(), 1);
    EXPECT_EQ(win::GXCloseInput(), 1);
}

TEST_F(DesktopDisplayTest, FixedFrameBufferModeWritesDisplayMemoryWithoutTheGameApi) {
    Open(16);
    // The screen's words sit between 32 guard words at each end, which show a write just outside
    // the screen.
    std::vector<uint16_t> memory(320 * 240 + 64, 0xBEEF);
    std::vector<uint32_t> back(240 * 320);
    std::mt19937 random(1);
    for (uint32_t& word : back)
        word = random();
    Screen::SetFixedFrameBuffer(memory.data() + 32, 240);
    const uint32_t before = host::test::PresentCount();
    Screen::PresentPlain(system_.color_table, PresentMode::FixedFrameBuffer, back.data(),
                         Rect{0, 0, 240, 320}, 240, 320);
    // The address points into a local vector, so it is taken back before that vector goes away.
    Screen::SetFixedFrameBuffer(nullptr, 0);
    EXPECT_EQ(host::test::PresentCount(), before);
    // Pixel (x, y) lands y - 320 x pixels from the fixed address, the first pixel of the last row.
    const uint16_t* fixed = memory.data() + 32 + 239 * 320;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(fixed[y - 320 * x], system_.color_table[back[y * 240 + x] & 0xFFFF] & 0xFFFF);
    EXPECT_EQ(memory[31], 0xBEEF);
    EXPECT_EQ(memory[32 + 320 * 240], 0xBEEF);
}

}  // namespace
}  // namespace lumora
