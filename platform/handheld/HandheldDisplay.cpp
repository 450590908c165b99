// The handheld display quirks: the display driver's raw frame buffer and the present mode chosen by the
// device's OEM text.
#include <cstring>

#include "engine/render/screen.h"
#include "host/device.h"
#include "host/wince.h"

namespace lumora {
namespace {

constexpr win::DWORD kMaxRawSide = 2048;
// The fixed-address devices' display memory: 240 rows of 320 16-bit pixels, the address naming the first
// pixel of the last row.
constexpr uintptr_t kFixedFrameAddress = 0xAC0755A0;
constexpr i32 kFixedFrameRows = 240;
constexpr i32 kFixedFramePitch = 320;

i32 NoRawFrameBuffer(DisplayState& display) {
    display.raw_properties = win::GXDisplayProperties{};
    display.raw_frame_pointer = nullptr;
    return 0;
}

bool StartsWith(const char16_t* text, const char16_t* prefix, size_t length) {
    return memcmp(text, prefix, 2 * length) == 0;
}

}  // namespace

i32 Screen::QueryRawFrameBuffer() {
    DisplayState& display = Display();
    win::HDC dc = win::GetDC(nullptr);
    const int32_t escape = win::GETRAWFRAMEBUFFER;
    char query[4];
    memcpy(query, &escape, sizeof query);
    if (win::ExtEscape(dc, win::QUERYESCSUPPORT, sizeof query, query, 0, nullptr) == 0) {
        win::ReleaseDC(nullptr, dc);
        return NoRawFrameBuffer(display);
    }
    // A driver may answer without writing the record: it starts cleared, and only a positive answer with a
    // frame pointer and strides counts.
    win::RawFrameBufferInfo info{};
    const int32_t result = win::ExtEscape(dc, win::GETRAWFRAMEBUFFER, 0, nullptr, sizeof info,
                                          reinterpret_cast<char*>(&info));
    win::ReleaseDC(nullptr, dc);
    if (result <= 0 || !info.pFramePointer || info.cxStride == 0 || info.cyStride == 0)
        return NoRawFrameBuffer(display);
    win::GXDisplayProperties& raw = display.raw_properties;
    raw.width = static_cast<win::DWORD>(info.cxPixels);
    raw.height = static_cast<win::DWORD>(info.cyPixels);
    raw.x_pitch = info.cxStride;
    raw.y_pitch = info.cyStride;
    raw.bpp = info.wBPP;
    display.raw_frame_pointer = info.pFramePointer;
    if (raw.width > kMaxRawSide || raw.height > kMaxRawSide)
        return NoRawFrameBuffer(display);
    if (info.wFormat == win::FORMAT_565)
        raw.format = win::kGxFormat565;
    else if (info.wFormat == win::FORMAT_555)
        raw.format = win::kGxFormat555;
    else
        raw.format = info.wBPP <= 16 ? win::kGxFormat565 : win::kGxFormat888;
    return 1;
}

i32 Screen::DetectPresentMode() {
    // A failed call leaves the text empty: the normal mode.
    char16_t oem[256] = {};
    if (!win::SystemParametersInfoW(win::SPI_GETOEMINFO, 255, oem, 0))
        memset(oem, 0, sizeof oem);
    oem[255] = 0;
    i32 mode = PresentMode::Normal;
    if (StartsWith(oem, u"Compaq ", 7)) {
        switch (oem[14]) {
            case u'6':
            case u'7':
                mode = PresentMode::Rotated;
                break;
            case u'8':
                mode = PresentMode::FixedFrameBuffer;
                break;
            case u'9':
                mode = PresentMode::Rotated3;
                break;
            default:
                break;
        }
    } else if (StartsWith(oem, u"Palmax", 6)) {
        mode = PresentMode::Rotated;
    }
    // The fixed address is reached only through the device's mapping of it, never as a pointer.
    u16* fixed_frame = nullptr;
    if (mode == PresentMode::FixedFrameBuffer) {
        const u32 bytes = 2u * kFixedFramePitch * kFixedFrameRows;
        const uintptr_t first_row = kFixedFrameAddress - 2u * kFixedFramePitch * (kFixedFrameRows - 1);
        fixed_frame = static_cast<u16*>(host::device::MapDeviceAddress(first_row, bytes));
    }
    SetFixedFrameBuffer(fixed_frame, kFixedFrameRows);
    return mode;
}

}  // namespace lumora
