// DesktopDisplay: the desktop program's own Game API display, a frame buffer in memory that each end of
// drawing shows in the program's window at twice its size.
#include "engine/shell/desktop_display.h"

#include <cstring>
#include <new>

#include "engine/render/screen.h"
#include "host/gx.h"
#include "host/present.h"
#include "host/win_user.h"

namespace lumora {
namespace {

struct DisplayState {
    win::HWND window = nullptr;
    i32 width = 320;
    i32 height = 240;
    i32 bpp = 32;          // the desktop's, as last read
    u32* frame = nullptr;  // width x height 32-bit pixels while open
    u32 frame_pixels = 0;
    host::BitmapInfo header{};
};

DisplayState g_display;

void FreeFrame() {
    host::ReleaseBitmap(g_display.frame);
    delete[] g_display.frame;
    g_display.frame = nullptr;
    g_display.frame_pixels = 0;
}

// Room for the current size; false when it cannot be had.
bool ReserveFrame() {
    const u32 pixels = static_cast<u32>(g_display.width) * static_cast<u32>(g_display.height);
    if (g_display.frame && g_display.frame_pixels >= pixels)
        return true;
    FreeFrame();
    g_display.frame = new (std::nothrow) u32[pixels];
    g_display.frame_pixels = g_display.frame ? pixels : 0;
    return g_display.frame != nullptr;
}

void BuildHeader() {
    g_display.header = host::BitmapInfoFor(g_display.width, g_display.height, g_display.bpp);
}

}  // namespace

void DesktopDisplay::SetScreenSize(i32 width, i32 height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return;
    // The last frame shown stays as it was presented, whatever is drawn at the new size.
    host::ReleaseBitmap(g_display.frame);
    g_display.width = width;
    g_display.height = height;
    if (g_display.frame) {
        if (!ReserveFrame())
            return;
        BuildHeader();
    }
}

i32 DesktopDisplay::GetScreenWidth() {
    return g_display.width;
}

i32 DesktopDisplay::GetScreenHeight() {
    return g_display.height;
}

void DesktopDisplay::UpdateDisplayFormat() {
    if (g_display.frame)
        BuildHeader();
}

}  // namespace lumora

namespace win {

using lumora::g_display;

GXDisplayProperties GXGetDisplayProperties() {
    g_display.bpp = host::DesktopBitsPerPixel();
    GXDisplayProperties properties{};
    properties.width = static_cast<DWORD>(g_display.width);
    properties.height = static_cast<DWORD>(g_display.height);
    properties.x_pitch = g_display.bpp / 8;
    properties.y_pitch = g_display.bpp * g_display.width / 8;
    properties.bpp = g_display.bpp;
    properties.format = g_display.bpp <= 16 ? kGxFormat565 : kGxFormat888;
    return properties;
}

int32_t GXOpenDisplay(HWND window, DWORD) {
    g_display.window = window;
    ShowWindow(window, SW_SHOWNORMAL);
    lumora::ReserveFrame();
    lumora::BuildHeader();
    return 1;
}

int32_t GXCloseDisplay() {
    lumora::FreeFrame();
    g_display.window = nullptr;
    return 1;
}

void* GXBeginDraw() {
    if (!g_display.frame || !host::WindowDrawable(g_display.window))
        return nullptr;
    if (!lumora::Screen::Display().frame_covered)
        memset(g_display.frame, 0, sizeof(uint32_t) * g_display.frame_pixels);
    return g_display.frame;
}

int32_t GXEndDraw() {
    if (g_display.frame) {
        host::PresentBitmapInPlace(g_display.window, g_display.header, g_display.frame,
                                   RECT{0, 0, 2 * g_display.width, 2 * g_display.height});
    }
    return 1;
}

int32_t GXResume() {
    if (g_display.window)
        InvalidateRect(g_display.window, nullptr, FALSE);
    return 1;
}

int32_t GXOpenInput() {
    return 1;
}

int32_t GXCloseInput() {
    return 1;
}

int32_t GXSuspend() {
    return 1;
}

}  // namespace win
