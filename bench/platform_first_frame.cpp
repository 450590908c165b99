// The platform layer alone, as bench_startup's baseline: the desktop program's window (a 320x240 frame
// shown at twice its size, in the desktop's depth), one present of a frame, then messages until the
// process is ended. No pack, no renderer, no sound: what the libraries and the machine cost before any of
// the game's work.
#include <cstdint>

#include "host/entry.h"
#include "host/present.h"
#include "host/win_user.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr win::DWORD kWindowStyle = 0x8A0008;  // the desktop program's window style

uint32_t g_frame[kWidth * kHeight];

win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    if (message == win::WM_DESTROY) {
        win::PostQuitMessage(0);
        return 0;
    }
    return win::DefWindowProcW(window, message, wparam, lparam);
}

// A frame that is nowhere black, in the bitmap's format.
void FillFrame(const host::BitmapInfo& info) {
    if (info.bit_count == 16) {
        auto* pixels = reinterpret_cast<uint16_t*>(g_frame);
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            pixels[i] = static_cast<uint16_t>(0x4208 + (i & 0x1F));
    } else {
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            g_frame[i] = 0x404040u + static_cast<uint32_t>(i & 0x3F);
    }
}

}  // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPWSTR, int) {
    win::WNDCLASSW window_class{};
    window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
    window_class.wnd_proc = WndProc;
    window_class.instance = instance;
    window_class.class_name = u"PlatformFirstFrame";
    if (!win::RegisterClassW(&window_class))
        return 1;
    const int32_t frame = 2 * win::GetSystemMetrics(win::SM_CYDLGFRAME);
    const int32_t caption = win::GetSystemMetrics(win::SM_CYCAPTION);
    win::HWND window = win::CreateWindowExW(
        0, window_class.class_name, u"Platform", kWindowStyle, win::CW_USEDEFAULT, win::CW_USEDEFAULT,
        2 * kWidth + frame, 2 * kHeight + frame + caption, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    win::ShowWindow(window, win::SW_SHOWNORMAL);
    const host::BitmapInfo info = host::BitmapInfoFor(kWidth, kHeight, host::DesktopBitsPerPixel());
    FillFrame(info);
    if (!host::WindowDrawable(window) ||
        !host::PresentBitmap(window, info, g_frame, win::RECT{0, 0, 2 * kWidth, 2 * kHeight}))
        return 1;
    for (;;) {
        win::MSG msg{};
        while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message == win::WM_QUIT)
                return 0;
            win::DispatchMessageW(&msg);
        }
        win::Sleep(10);
    }
}
