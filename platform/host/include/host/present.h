// Desktop present: the desktop's colour depth and the copy of a device-independent bitmap into a window.
//
// This is what a display emulation needs in place of a device context, a compatible bitmap and a stretch:
//
//     host::BitmapInfo info = host::BitmapInfoFor(width, height, host::DesktopBitsPerPixel());
//     if (!host::WindowDrawable(window)) return nullptr;          // no device context: skip the frame
//     ... write width x height pixels, top-down, into bits in info's format ...
//     host::PresentBitmap(window, info, bits, win::RECT{0, 0, 2 * width, 2 * height});
//
// A window at exactly twice the bitmap's size takes a doubling pass without a column table or division.
//
// On a change of the desktop's depth the window receives WM_DISPLAYCHANGE (wparam: the new bits per
// pixel); the emulation then builds its header again with BitmapInfoFor.
#pragma once

#include <cstdint>

#include "host/win_types.h"

namespace host {

constexpr uint32_t kBitmapRgb = 0;        // 32 bits per pixel, 0x00RRGGBB
constexpr uint32_t kBitmapBitFields = 3;  // 16 bits per pixel with the masks 0xF800, 0x07E0, 0x001F

// A device-independent bitmap's header with its three colour masks.
struct BitmapInfo {
    uint32_t size;         // 40
    int32_t width;         // 1..4096
    int32_t height;        // 1..4096 rows bottom-up, or -1..-4096 rows top-down
    uint16_t planes;       // 1
    uint16_t bit_count;    // 16 with kBitmapBitFields, 32 with kBitmapRgb
    uint32_t compression;  // kBitmapBitFields or kBitmapRgb
    uint32_t size_image;   // informative; not checked
    uint32_t masks[3];     // red, green, blue; read only with kBitmapBitFields
};

// Bits per pixel of the desktop: 16 on a 16-bit desktop, 32 on a 24- or 32-bit one (the bytes per pixel
// of the desktop mode times 8).
int32_t DesktopBitsPerPixel();

// The header for a top-down width x height bitmap that suits a desktop of that depth: 16 bits with bit
// fields 0xF800, 0x07E0, 0x001F when desktop_bits_per_pixel <= 16, else 32 bits RGB; size_image is
// width x height x 4.
BitmapInfo BitmapInfoFor(int32_t width, int32_t height, int32_t desktop_bits_per_pixel);

// Whether the window can be drawn into now (it exists and its device context can be had).
bool WindowDrawable(win::HWND window);

// Copies the bitmap into the window's client area at dst, scaled by nearest pixel (exact doubling when
// dst is twice the bitmap's size), clipped to the client area; the rest of the window is left as it was.
// Rows are padded to a multiple of 4 bytes, as in any device-independent bitmap. 16-bit pixels are
// widened by repeating their top bits (0x1F -> 0xFF); on a 16-bit desktop 32-bit pixels lose their low
// bits. False (and a journal line) for a header other than the two above, a window that does not exist,
// or an empty dst.
bool PresentBitmap(win::HWND window, const BitmapInfo& info, const void* bits, const win::RECT& dst);

// PresentBitmap without keeping a copy: bits themselves stay the last frame (painted again when the window
// system loses the window's pixels, read by the test hooks) until the next present or ReleaseBitmap. The
// caller keeps them alive until then and changes them only to draw its next frame.
bool PresentBitmapInPlace(win::HWND window, const BitmapInfo& info, const void* bits, const win::RECT& dst);
// Before bits given to PresentBitmapInPlace are freed: when they are still the last frame, the frame is
// copied and kept without them. Any other pointer is ignored.
void ReleaseBitmap(const void* bits);

}  // namespace host
