// The SDL backend under SDL's offscreen video driver: SDL events become window messages, presents reach
// the window surface pixel-exact.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/present.h"
#include "host/testing.h"
#include "host/win_user.h"
#include "tests/platform/host/present_reference.h"
#include "tests/platform/host/window_fixture.h"

namespace host {
namespace {

using testing_support::Expected;
using testing_support::TestBitmap;
using Taken = std::vector<std::pair<win::UINT, win::WPARAM>>;

// Opens a window through the host layer on SDL's offscreen driver and checks both directions
// across it. SDL events built with the helpers below go into SDL's own queue, the message loop
// runs, and the messages it took are compared with the expected ones. Frames presented to the
// window are read back from the SDL window surface and compared with a reference picture. Tests
// hold two views of one window, the layer's handle and the SDL pointer behind it, and SetUp must
// have found both before any event can be addressed.
class SdlWindowTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        // SDL picks its video driver when video is initialised, so the hint comes before anything
        // that could open a window. Override priority also beats a driver named in the
        // environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        WindowTest::SetUp();
        window_ = ShownWindow();
        ASSERT_NE(window_, nullptr);
        sdl_window_ = FindSdlWindow();
        ASSERT_NE(sdl_window_, nullptr);
        // Proves that the hint took effect; one set after video was initialised would have changed
        // nothing.
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
        // Opening and showing the window causes messages of its own. They are drained and the log
        // is emptied, so a test sees only what its own events cause.
        Pump();
        Log().clear();
    }

    // The SDL window the layer opened, found by its title.
    static SDL_Window* FindSdlWindow() {
        // SDL numbers its windows from 1 and returns null for an id not in use, so gaps left by
        // closed windows are skipped. The first window with the title wins, and ids above 1023 are
        // not tried.
        for (uint32_t id = 1; id < 1024; ++id) {
            SDL_Window* window = SDL_GetWindowFromID(id);
            if (window && strcmp(SDL_GetWindowTitle(window), "Test Title") == 0)
                return window;
        }
        return nullptr;
    }

    // SDL events name their window by this id, not by pointer.
    uint32_t WindowId() const { return SDL_GetWindowID(sdl_window_); }

    // Pushes the events and runs the loop; returns what the loop took.
    Taken Deliver(const std::vector<SDL_Event>& events) {
        // Each event is copied because SDL_PushEvent takes a non-const pointer. It returns 1 when
        // the event was queued, 0 when a filter dropped it and a negative value on failure. All
        // events are queued before the loop runs, so a key press and its text can be seen
        // together.
        for (SDL_Event event : events)
            EXPECT_EQ(SDL_PushEvent(&event), 1);
        Taken taken;
        // Only the message and its wparam are kept; lparam, and with it a mouse position, takes no
        // part in the comparisons.
        for (const win::MSG& m : Pump())
            taken.emplace_back(m.message, m.wparam);
        return taken;
    }

    // The window surface's pixels as 0x00RRGGBB, read through SDL itself.
    std::vector<uint32_t> SurfacePixels() {
        // The surface belongs to the window and must not be freed. Without one the result is
        // empty, which fails the callers' size or content comparison.
        SDL_Surface* surface = SDL_GetWindowSurface(sdl_window_);
        std::vector<uint32_t> pixels;
        if (!surface)
            return pixels;
        SDL_LockSurface(surface);
        int bytes = surface->format->BytesPerPixel;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                // Starts at zero because a 16-bit surface fills only two of the four bytes. The
                // copy also avoids a misaligned read, and rows are stepped by pitch because they
                // may be padded beyond w * bytes.
                uint32_t value = 0;
                memcpy(&value, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes,
                       bytes);
                uint8_t r, g, b;
                // SDL widens narrower channels to 8 bits, so surfaces of different depths can be
                // compared in one form. Channels 0x12, 0x34 and 0x56 are packed as 0x00123456.
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                pixels.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b);
            }
        }
        SDL_UnlockSurface(surface);
        return pixels;
    }

    win::HWND window_ = nullptr;
    // Borrowed from SDL; the fixture only looks at it and does not destroy it.
    SDL_Window* sdl_window_ = nullptr;
};

// A sym of 0 takes the key code that SDL's current layout gives the scancode. A non-zero sym
// stands for a layout in which that position carries another character.
SDL_Event Key(uint32_t window_id, bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = 0) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window_id;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym ? sym : SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    return event;
}

// The event holds its text in a fixed array, so a longer string is cut and still terminated.
SDL_Event Text(uint32_t window_id, const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window_id;
    snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
    return event;
}

// Here state is a mask of the buttons held during the movement, such as SDL_BUTTON_LMASK, while
// Button takes a single button's number.
SDL_Event Motion(uint32_t window_id, int x, int y, uint32_t state) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_id;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = state;
    return event;
}

SDL_Event Button(uint32_t window_id, bool down, uint8_t button, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_id;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Window events share one SDL type and differ in the sub-event given here; data1 and data2 stay 0.
SDL_Event WindowEvent(uint32_t window_id, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window_id;
    event.window.event = what;
    return event;
}

// SDL_QUIT is addressed to the application and carries no window id.
SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// One row of the event table. The events come from a function because the rows are built before
// any window exists, so the id can only be filled in once SetUp has run. The name becomes part of
// the test's name and must be unique, made of letters, digits and underscores.
struct EventCase {
    const char* name;
    std::function<std::vector<SDL_Event>(uint32_t window_id)> events;
    Taken expected;
};

class SdlEvents : public SdlWindowTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SdlEvents, BecomeMessages) {
    // The comparison covers order and count, so a surplus message fails as surely as a missing
    // one.
    EXPECT_EQ(Deliver(GetParam().events(WindowId())), GetParam().expected);
}

// In text_without_key two UTF-8 characters become three WM_CHARs, because the second lies above
// 0xFFFF and arrives as the surrogates 0xD83D and 0xDE00. The close button and SDL_QUIT, which
// names no window, must both end in WM_CLOSE followed by WM_QUIT.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlEvents,
    ::testing::Values(
        EventCase{"key_with_its_text",
                  [](uint32_t id) {
                      // The key messages carry the virtual key 'A' while WM_CHAR carries the typed
                      // 'a'. The character comes once, between press and release.
                      return std::vector<SDL_Event>{Key(id, true, SDL_SCANCODE_A, SDLK_a), Text(id, "a"),
                                                    Key(id, false, SDL_SCANCODE_A, SDLK_a)};
                  },
                  {{win::WM_KEYDOWN, 'A'}, {win::WM_CHAR, u'a'}, {win::WM_KEYUP, 'A'}}},
        EventCase{"return_without_text",
                  [](uint32_t id) {
                      // No text event accompanies Return here, yet WM_CHAR 13 is expected, so the
                      // character has to come from the key press itself.
                      return std::vector<SDL_Event>{Key(id, true, SDL_SCANCODE_RETURN, 0),
                                                    Key(id, false, SDL_SCANCODE_RETURN, 0)};
                  },
                  {{win::WM_KEYDOWN, win::VK_RETURN}, {win::WM_CHAR, 13}, {win::WM_KEYUP, win::VK_RETURN}}},
        EventCase{"text_without_key",
                  [](uint32_t id) { return std::vector<SDL_Event>{Text(id, "\xC3\xA9\xF0\x9F\x98\x80")}; },
                  {{win::WM_CHAR, 0xE9}, {win::WM_CHAR, 0xD83D}, {win::WM_CHAR, 0xDE00}}},
        EventCase{"unknown_key_keeps_its_text",
                  [](uint32_t id) {
                      // The mute key has no virtual key, so its press gives no message; the text
                      // after it must not be lost with it.
                      return std::vector<SDL_Event>{Key(id, true, SDL_SCANCODE_MUTE, 0), Text(id, "m")};
                  },
                  {{win::WM_CHAR, u'm'}}},
        EventCase{"mouse",
                  [](uint32_t id) {
                      // The movement takes its button flags from the event's own mask, hence both
                      // MK_ values. The right button's press gives no message and does not show in
                      // the flags of the left press after it. The left release reports 0, since
                      // the button is already up by then.
                      return std::vector<SDL_Event>{Motion(id, -3, 700, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
                                                    Button(id, true, SDL_BUTTON_RIGHT, 1, 1),
                                                    Button(id, true, SDL_BUTTON_LEFT, 2, 3),
                                                    Button(id, false, SDL_BUTTON_LEFT, 2, 3)};
                  },
                  {{win::WM_MOUSEMOVE, win::MK_LBUTTON | win::MK_RBUTTON},
                   {win::WM_LBUTTONDOWN, win::MK_LBUTTON},
                   {win::WM_LBUTTONUP, 0}}},
        EventCase{"focus_changes_only",
                  [](uint32_t id) {
                      // The window already has the focus after SetUp, so the first gain changes
                      // nothing, and neither does the second loss. Four events therefore leave two
                      // messages.
                      return std::vector<SDL_Event>{WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED),
                                                    WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST),
                                                    WindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST),
                                                    WindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED)};
                  },
                  {{win::WM_KILLFOCUS, 0}, {win::WM_SETFOCUS, 0}}},
        EventCase{"minimise_and_restore",
                  [](uint32_t id) {
                      // Both changes arrive as system commands, and the restored window is also
                      // asked to paint.
                      return std::vector<SDL_Event>{WindowEvent(id, SDL_WINDOWEVENT_MINIMIZED),
                                                    WindowEvent(id, SDL_WINDOWEVENT_RESTORED)};
                  },
                  {{win::WM_SYSCOMMAND, win::SC_MINIMIZE},
                   {win::WM_SYSCOMMAND, win::SC_RESTORE},
                   {win::WM_PAINT, 0}}},
        EventCase{"close_button",
                  [](uint32_t id) { return std::vector<SDL_Event>{WindowEvent(id, SDL_WINDOWEVENT_CLOSE)}; },
                  {{win::WM_CLOSE, 0}, {win::WM_QUIT, 0}}},
        EventCase{"terminate_signal",
                  [](uint32_t) { return std::vector<SDL_Event>{Quit()}; },
                  {{win::WM_CLOSE, 0}, {win::WM_QUIT, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlWindowTest, MinimiseFromTheWindowSystemTakesTheFocus) {
    // The second event finds the window already minimised and must add nothing to the log.
    Deliver({WindowEvent(WindowId(), SDL_WINDOWEVENT_MINIMIZED),
             WindowEvent(WindowId(), SDL_WINDOWEVENT_MINIMIZED)});
    // The log shows more than the loop took: in the minimise_and_restore row above, minimising
    // yields only WM_SYSCOMMAND from the loop, while WM_KILLFOCUS and WM_SIZE appear here, in that
    // order.
    EXPECT_EQ(LoggedMessages(),
              (std::vector<win::UINT>{win::WM_SYSCOMMAND, win::WM_KILLFOCUS, win::WM_SIZE}));
}

// One key press and the virtual key it must give. Rows whose scancode and sym disagree tell
// whether the layout or the position decided.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;  // 0: the default layout's
    // Modifier state carried by the event; the keypad rows use it to switch Num Lock on.
    uint16_t mod;
    uint32_t virtual_key;  // 0: no key message
};

class VirtualKeys : public SdlWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(VirtualKeys, Map) {
    const KeyCase& c = GetParam();
    Taken taken = Deliver({Key(WindowId(), true, c.scancode, c.sym, c.mod)});
    if (c.virtual_key == 0) {
        EXPECT_EQ(taken, Taken{});
    } else {
        // Stops here when nothing was taken, because taken[0] on an empty vector is undefined.
        ASSERT_FALSE(taken.empty());
        // Only the first message's wparam is compared, so a WM_CHAR following the press, as with
        // Return, does not matter.
        EXPECT_EQ(taken[0].second, c.virtual_key);
    }
}

// Num Lock on. With it keypad 2 gives 0x62, the digit; without it the same key gives 0x28, the
// same code as the down arrow.
constexpr uint16_t kNum = KMOD_NUM;

// Letters follow the layout first: SDLK_q on the A position gives 'Q', while 0x0444, a Cyrillic
// letter, has no Latin key and falls back to the position's 'A'. Digits fall back likewise, so an
// ampersand on the 1 position still gives '1'. Left and right Shift, Ctrl and Alt share one code
// per pair, but the two GUI keys keep separate ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualKeys,
    ::testing::Values(
        KeyCase{"letter_by_layout", SDL_SCANCODE_A, SDLK_q, 0, 'Q'},
        KeyCase{"letter_by_position_when_layout_has_none", SDL_SCANCODE_A, 0x0444, 0, 'A'},
        KeyCase{"digit_by_layout", SDL_SCANCODE_5, SDLK_5, 0, '5'},
        KeyCase{"digit_by_position", SDL_SCANCODE_1, SDLK_AMPERSAND, 0, '1'},
        KeyCase{"zero_by_position", SDL_SCANCODE_0, SDLK_AT, 0, '0'},
        KeyCase{"return", SDL_SCANCODE_RETURN, 0, 0, 0x0D},
        KeyCase{"escape", SDL_SCANCODE_ESCAPE, 0, 0, 0x1B},
        KeyCase{"backspace", SDL_SCANCODE_BACKSPACE, 0, 0, 0x08},
        KeyCase{"tab", SDL_SCANCODE_TAB, 0, 0, 0x09}, KeyCase{"space", SDL_SCANCODE_SPACE, 0, 0, 0x20},
        KeyCase{"page_up", SDL_SCANCODE_PAGEUP, 0, 0, 0x21},
        KeyCase{"page_down", SDL_SCANCODE_PAGEDOWN, 0, 0, 0x22}, KeyCase{"end", SDL_SCANCODE_END, 0, 0, 0x23},
        KeyCase{"home", SDL_SCANCODE_HOME, 0, 0, 0x24}, KeyCase{"left", SDL_SCANCODE_LEFT, 0, 0, 0x25},
        KeyCase{"up", SDL_SCANCODE_UP, 0, 0, 0x26}, KeyCase{"right", SDL_SCANCODE_RIGHT, 0, 0, 0x27},
        KeyCase{"down", SDL_SCANCODE_DOWN, 0, 0, 0x28}, KeyCase{"insert", SDL_SCANCODE_INSERT, 0, 0, 0x2D},
        KeyCase{"delete", SDL_SCANCODE_DELETE, 0, 0, 0x2E},
        KeyCase{"left_shift", SDL_SCANCODE_LSHIFT, 0, 0, 0x10},
        KeyCase{"right_shift", SDL_SCANCODE_RSHIFT, 0, 0, 0x10},
        KeyCase{"left_ctrl", SDL_SCANCODE_LCTRL, 0, 0, 0x11},
        KeyCase{"right_ctrl", SDL_SCANCODE_RCTRL, 0, 0, 0x11},
        KeyCase{"left_alt", SDL_SCANCODE_LALT, 0, 0, 0x12},
        KeyCase{"right_alt", SDL_SCANCODE_RALT, 0, 0, 0x12}, KeyCase{"pause", SDL_SCANCODE_PAUSE, 0, 0, 0x13},
        KeyCase{"caps_lock", SDL_SCANCODE_CAPSLOCK, 0, 0, 0x14},
        KeyCase{"left_gui", SDL_SCANCODE_LGUI, 0, 0, 0x5B},
        KeyCase{"right_gui", SDL_SCANCODE_RGUI, 0, 0, 0x5C},
        KeyCase{"menu", SDL_SCANCODE_APPLICATION, 0, 0, 0x5D}, KeyCase{"f1", SDL_SCANCODE_F1, 0, 0, 0x70},
        KeyCase{"f2", SDL_SCANCODE_F2, 0, 0, 0x71}, KeyCase{"f5", SDL_SCANCODE_F5, 0, 0, 0x74},
        KeyCase{"f10", SDL_SCANCODE_F10, 0, 0, 0x79}, KeyCase{"f12", SDL_SCANCODE_F12, 0, 0, 0x7B},
        KeyCase{"num_lock", SDL_SCANCODE_NUMLOCKCLEAR, 0, 0, 0x90},
        KeyCase{"scroll_lock", SDL_SCANCODE_SCROLLLOCK, 0, 0, 0x91},
        KeyCase{"semicolon", SDL_SCANCODE_SEMICOLON, 0, 0, 0xBA},
        KeyCase{"equals", SDL_SCANCODE_EQUALS, 0, 0, 0xBB}, KeyCase{"comma", SDL_SCANCODE_COMMA, 0, 0, 0xBC},
        KeyCase{"minus", SDL_SCANCODE_MINUS, 0, 0, 0xBD}, KeyCase{"period", SDL_SCANCODE_PERIOD, 0, 0, 0xBE},
        KeyCase{"slash", SDL_SCANCODE_SLASH, 0, 0, 0xBF}, KeyCase{"grave", SDL_SCANCODE_GRAVE, 0, 0, 0xC0},
        KeyCase{"left_bracket", SDL_SCANCODE_LEFTBRACKET, 0, 0, 0xDB},
        KeyCase{"backslash", SDL_SCANCODE_BACKSLASH, 0, 0, 0xDC},
        KeyCase{"right_bracket", SDL_SCANCODE_RIGHTBRACKET, 0, 0, 0xDD},
        KeyCase{"apostrophe", SDL_SCANCODE_APOSTROPHE, 0, 0, 0xDE},
        KeyCase{"keypad_0_num", SDL_SCANCODE_KP_0, 0, kNum, 0x60},
        KeyCase{"keypad_2_num", SDL_SCANCODE_KP_2, 0, kNum, 0x62},
        KeyCase{"keypad_5_num", SDL_SCANCODE_KP_5, 0, kNum, 0x65},
        KeyCase{"keypad_9_num", SDL_SCANCODE_KP_9, 0, kNum, 0x69},
        KeyCase{"keypad_point_num", SDL_SCANCODE_KP_PERIOD, 0, kNum, 0x6E},
        KeyCase{"keypad_times", SDL_SCANCODE_KP_MULTIPLY, 0, 0, 0x6A},
        KeyCase{"keypad_plus", SDL_SCANCODE_KP_PLUS, 0, kNum, 0x6B},
        KeyCase{"keypad_minus", SDL_SCANCODE_KP_MINUS, 0, 0, 0x6D},
        KeyCase{"keypad_divide", SDL_SCANCODE_KP_DIVIDE, 0, kNum, 0x6F},
        KeyCase{"keypad_enter", SDL_SCANCODE_KP_ENTER, 0, 0, 0x0D},
        KeyCase{"keypad_0_nav", SDL_SCANCODE_KP_0, 0, 0, 0x2D},
        KeyCase{"keypad_1_nav", SDL_SCANCODE_KP_1, 0, 0, 0x23},
        KeyCase{"keypad_2_nav", SDL_SCANCODE_KP_2, 0, 0, 0x28},
        KeyCase{"keypad_3_nav", SDL_SCANCODE_KP_3, 0, 0, 0x22},
        KeyCase{"keypad_4_nav", SDL_SCANCODE_KP_4, 0, 0, 0x25},
        KeyCase{"keypad_5_nav", SDL_SCANCODE_KP_5, 0, 0, 0x0C},
        KeyCase{"keypad_6_nav", SDL_SCANCODE_KP_6, 0, 0, 0x27},
        KeyCase{"keypad_7_nav", SDL_SCANCODE_KP_7, 0, 0, 0x24},
        KeyCase{"keypad_8_nav", SDL_SCANCODE_KP_8, 0, 0, 0x26},
        KeyCase{"keypad_9_nav", SDL_SCANCODE_KP_9, 0, 0, 0x21},
        KeyCase{"keypad_point_nav", SDL_SCANCODE_KP_PERIOD, 0, 0, 0x2E},
        KeyCase{"unknown", SDL_SCANCODE_MUTE, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the bitmap's bits per pixel.
class SdlPresent : public SdlWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(SdlPresent, DoublesPixelExactIntoTheWindowSurface) {
    // Half the window's size in each direction, so every source pixel covers a 2 by 2 block of the
    // surface.
    TestBitmap bitmap(320, 240, GetParam(), true, 7);
    ASSERT_TRUE(PresentBitmap(window_, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 640, 480}));
    std::vector<uint32_t> expected =
        Expected(bitmap, win::RECT{0, 0, 640, 480}, 640, 480, DesktopBitsPerPixel());
    std::vector<uint32_t> surface = SurfacePixels();
    // Equal sizes keep the indexing below within both vectors.
    ASSERT_EQ(surface.size(), expected.size());
    for (size_t i = 0; i < surface.size(); ++i) {
        // Stops at the first wrong pixel and names its place instead of printing 307200 values;
        // index 641, for instance, is x 1, y 1.
        ASSERT_EQ(surface[i], expected[i]) << "at x " << i % 640 << ", y " << i / 640;
    }
    // The layer's own picture of the window must agree with the same reference as the surface read
    // through SDL.
    test::Image image{};
    ASSERT_TRUE(test::WindowImage(window_, &image));
    EXPECT_EQ(std::vector<uint32_t>(image.pixels, image.pixels + 640 * 480), expected);
}

INSTANTIATE_TEST_SUITE_P(Depths, SdlPresent, ::testing::Values(16, 32),
                         [](const auto& info) { return info.param == 16 ? "rgb565" : "rgb888"; });

TEST_F(SdlWindowTest, ExposedWindowGetsTheLastFrameBack) {
    TestBitmap bitmap(320, 240, 32, true, 3);
    ASSERT_TRUE(PresentBitmap(window_, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 640, 480}));
    std::vector<uint32_t> presented = SurfacePixels();
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window_);
    // Wipes the surface behind the layer's back, as if the window's contents had been lost.
    SDL_FillRect(surface, nullptr, 0);
    // Without this check a frame that was black anyway would let the test pass with no repaint at
    // all.
    ASSERT_NE(SurfacePixels(), presented);
    // The expose event must both restore the pixels and reach the program as a single WM_PAINT.
    EXPECT_EQ(Deliver({WindowEvent(WindowId(), SDL_WINDOWEVENT_EXPOSED)}), (Taken{{win::WM_PAINT, 0}}));
    EXPECT_EQ(SurfacePixels(), presented);
    EXPECT_EQ(test::PresentCount(), 1u) << "a repaint is not a present";
}

// Held in place, the frame is painted from the caller's bits; released, from the copy taken then.
TEST_F(SdlWindowTest, ExposedWindowGetsAnInPlaceFrameBackAfterItsRelease) {
    TestBitmap bitmap(320, 240, 16, true, 5);
    // The layer goes on reading the caller's bits after this call, so they must stay alive and in
    // place until ReleaseBitmap.
    ASSERT_TRUE(PresentBitmapInPlace(window_, bitmap.info, bitmap.bytes.data(), win::RECT{0, 0, 640, 480}));
    std::vector<uint32_t> presented = SurfacePixels();
    EXPECT_EQ(presented, Expected(bitmap, win::RECT{0, 0, 640, 480}, 640, 480, DesktopBitsPerPixel()));
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window_);
    SDL_FillRect(surface, nullptr, 0);
    // First repaint, with the bitmap still held.
    Deliver({WindowEvent(WindowId(), SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_EQ(SurfacePixels(), presented);

    // The release has to come before the bits change, since this is when the copy is taken.
    ReleaseBitmap(bitmap.bytes.data());
    // Overwrites the caller's bits, so a repaint still reading them would show the wrong picture.
    // The size stays the same, so the vector keeps its memory.
    bitmap.bytes.assign(bitmap.bytes.size(), 0x55);
    // The surface pointer fetched earlier is still good because the window has not been resized.
    SDL_FillRect(surface, nullptr, 0);
    Deliver({WindowEvent(WindowId(), SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_EQ(SurfacePixels(), presented);
}

TEST_F(SdlWindowTest, DesktopOfTheVideoDriver) {
    SDL_DisplayMode mode;
    // Display 0 is the reference; the mode SDL reports for it must match the layer's metrics.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(win::GetSystemMetrics(win::SM_CXSCREEN), mode.w);
    EXPECT_EQ(win::GetSystemMetrics(win::SM_CYSCREEN), mode.h);
    // Counts stored bits, not colour bits: a format with 24 bits of colour in 4 bytes gives 32.
    EXPECT_EQ(DesktopBitsPerPixel(), SDL_BYTESPERPIXEL(mode.format) * 8);
    int width = 0, height = 0;
    // The presenting tests above count on this size for their rectangles and pixel indices.
    SDL_GetWindowSize(sdl_window_, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

}  // namespace
}  // namespace host
