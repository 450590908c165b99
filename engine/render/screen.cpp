// Screen: the display layer under the renderer: display properties, opening the display on the program's
// window, and presenting the back buffer's viewport into the frame buffer.
#include "engine/render/screen.h"

#include "engine/render/present_copy.h"

namespace lumora {
namespace {

// The handheld devices' frames in the rotated and fixed-address modes: rows of 320 pixels, read from a
// back buffer of 240-pixel rows.
constexpr i32 kDeviceFramePitch = 320;
constexpr i32 kDeviceFrameRows = 240;
constexpr i32 kDeviceSourcePitch = 240;

DisplayState g_screen;

enum class Copy { Plain16, Table16, Wide565, Wide4444 };

void RunCopy(Copy kind, const PresentCopy& copy) {
    switch (kind) {
        case Copy::Plain16:
            CopyPlain16(copy);
            break;
        case Copy::Table16:
            CopyThroughTable(copy);
            break;
        case Copy::Wide565:
            Copy565To888(copy);
            break;
        case Copy::Wide4444:
            Copy4444To888(copy);
            break;
    }
}

i32 BytesPerPixel(Copy kind) {
    return kind == Copy::Wide565 || kind == Copy::Wide4444 ? 4 : 2;
}

// The frame BeginDraw will give (its pixels still null) with rows of pitch pixels: as many columns and
// rows as the display reports and its height rows of y_pitch bytes hold. capacity: the pixels it holds.
PresentTarget FrameTarget(i32 pitch, i32 bytes_per_pixel, i64& capacity) {
    const win::GXDisplayProperties properties = Screen::GetProperties();
    PresentTarget target{nullptr, pitch, 0, 0};
    capacity = 0;
    if (pitch <= 0 || properties.y_pitch <= 0)
        return target;
    capacity = i64{properties.height} * properties.y_pitch / bytes_per_pixel;
    const i64 rows = capacity / pitch;
    target.columns = static_cast<i32>(i64{properties.width} < pitch ? i64{properties.width} : pitch);
    target.rows = static_cast<i32>(rows < i64{properties.height} ? rows : i64{properties.height});
    return target;
}

void CopyInto(const PresentSource& source, const PresentTarget& target, PresentLayout layout, Copy kind,
              const u32* color_table) {
    PresentCopy copy;
    if (PreparePresentCopy(source, target, layout, color_table, copy))
        RunCopy(kind, copy);
}

// One present through BeginDraw and EndDraw; pitch 0 takes the frame's own row pitch. The copy is
// clipped first, so that BeginDraw learns whether it writes the whole frame: its pixels inside the target
// are distinct, so as many of them as the frame holds are all of the frame.
void PresentThroughFrame(const PresentSource& source, PresentLayout layout, Copy kind, i32 pitch,
                         const u32* color_table) {
    const i32 bytes = BytesPerPixel(kind);
    i64 capacity = 0;
    const PresentTarget target = FrameTarget(pitch ? pitch : g_screen.present_pitch / bytes, bytes, capacity);
    PresentCopy copy;
    const bool any = PreparePresentCopy(source, target, layout, color_table, copy);
    g_screen.frame_covered = any && i64{copy.columns} * copy.rows == capacity;
    void* frame = Screen::BeginDraw();
    g_screen.frame_covered = false;
    if (!frame)
        return;
    if (any) {
        copy.dst = frame;
        RunCopy(kind, copy);
    }
    Screen::EndDraw();
}

// The copy of an RGB565 back buffer: widened for a frame over 16 bits per pixel, as it is for a 565
// display, else through the colour table.
Copy DirectCopy(i32 red_bits, i32 green_bits, i32 blue_bits) {
    if (g_screen.present_bpp > 16)
        return Copy::Wide565;
    if (red_bits == 5 && green_bits == 6 && blue_bits == 5)
        return Copy::Plain16;
    return Copy::Table16;
}

PresentSource BackBuffer(const u32* pixels, const Rect& viewport, i32 width, i32 height) {
    return PresentSource{pixels, width, width, height, viewport.x0, viewport.y0, viewport.x1, viewport.y1};
}

// The rotated and fixed-address device modes; false for the normal mode.
bool PresentDeviceMode(i32 present_mode, const u32* color_table, const u32* back_buffer, const Rect& viewport,
                       i32 width, i32 height) {
    if (present_mode != PresentMode::Rotated && present_mode != PresentMode::Rotated3 &&
        present_mode != PresentMode::FixedFrameBuffer) {
        return false;
    }
    // The source rows are 240 words whatever the renderer's width; stay inside its buffer.
    const i64 words = i64{width} * height;
    const i32 rows = static_cast<i32>(words / kDeviceSourcePitch);
    const PresentSource source{back_buffer, kDeviceSourcePitch, kDeviceSourcePitch, rows,
                               viewport.x0, viewport.y0,        viewport.x1,        viewport.y1};
    if (present_mode == PresentMode::FixedFrameBuffer) {
        if (g_screen.fixed_frame) {
            const PresentTarget target{g_screen.fixed_frame, kDeviceFramePitch, kDeviceFramePitch,
                                       g_screen.fixed_rows};
            CopyInto(source, target, PresentLayout::DeviceFixed, Copy::Table16, color_table);
        }
        return true;
    }
    // The frame pointer is the last pixel of the first row of a frame of 320-pixel rows: at most 240 rows,
    // and no more than the display's reported size holds. Only a turned panel reports that layout (a step
    // in x one row on, a step in y one pixel back); on a straight panel the pointer is the frame's first
    // pixel and the copy would start before the frame, so nothing is presented.
    const win::GXDisplayProperties properties = Screen::GetProperties();
    if (properties.x_pitch != 2 * kDeviceFramePitch || properties.y_pitch != -2)
        return true;
    auto* pointer = static_cast<u16*>(Screen::BeginDraw());
    if (!pointer)
        return true;
    const i64 bytes = i64{properties.width} * properties.height * (properties.bpp > 0 ? (properties.bpp + 7) / 8 : 0);
    const i64 frame_rows = bytes > 0 ? bytes / (2 * kDeviceFramePitch) : 0;
    if (frame_rows > 0) {
        const i32 target_rows = static_cast<i32>(frame_rows < kDeviceFrameRows ? frame_rows : kDeviceFrameRows);
        const PresentTarget target{pointer - (kDeviceFramePitch - 1), kDeviceFramePitch, kDeviceFramePitch,
                                   target_rows};
        CopyInto(source, target, PresentLayout::DeviceFrame, Copy::Table16, color_table);
    }
    Screen::EndDraw();
    return true;
}

}  // namespace

DisplayState& Screen::Display() {
    return g_screen;
}

i32 Screen::ReadFormat() {
    const win::GXDisplayProperties properties = win::GXGetDisplayProperties();
    g_screen.present_pitch = properties.y_pitch;
    g_screen.present_bpp = properties.bpp;
    g_screen.use_raw_frame_buffer = false;
    if (!QueryRawFrameBuffer())
        return 1;
    const win::GXDisplayProperties& raw = g_screen.raw_properties;
    if ((properties.width >= raw.width && properties.height >= raw.height) ||
        (raw.width == 480 && raw.height == 640))
        return 1;
    g_screen.present_pitch = raw.y_pitch;
    g_screen.present_bpp = raw.bpp;
    g_screen.use_raw_frame_buffer = true;
    return 1;
}

win::GXDisplayProperties Screen::GetProperties() {
    return g_screen.use_raw_frame_buffer ? g_screen.raw_properties : win::GXGetDisplayProperties();
}

i32 Screen::Open(win::HWND window) {
    return g_screen.use_raw_frame_buffer ? 1 : win::GXOpenDisplay(window, win::GX_FULLSCREEN);
}

i32 Screen::Close() {
    return g_screen.use_raw_frame_buffer ? 1 : win::GXCloseDisplay();
}

void* Screen::BeginDraw() {
    return g_screen.use_raw_frame_buffer ? g_screen.raw_frame_pointer : win::GXBeginDraw();
}

i32 Screen::EndDraw() {
    return g_screen.use_raw_frame_buffer ? 1 : win::GXEndDraw();
}

i32 Screen::Resume() {
    if (!g_screen.use_raw_frame_buffer)
        win::GXResume();
    return 1;
}

void Screen::SetFixedFrameBuffer(u16* frame, i32 rows) {
    g_screen.fixed_frame = frame;
    g_screen.fixed_rows = frame ? rows : 0;
}

void Screen::Present(i32 red_bits, i32 green_bits, i32 blue_bits, i32 present_mode, const u32* color_table,
                     const u32* back_buffer, const Rect& viewport, i32 width, i32 height) {
    if (PresentDeviceMode(present_mode, color_table, back_buffer, viewport, width, height))
        return;
    const Copy kind = DirectCopy(red_bits, green_bits, blue_bits);
    PresentThroughFrame(BackBuffer(back_buffer, viewport, width, height), PresentLayout::Straight, kind,
                        kind == Copy::Table16 ? 0 : width, color_table);
}

void Screen::PresentRotated(i32 red_bits, i32 green_bits, i32 blue_bits, const u32* color_table,
                            const u32* back_buffer, const Rect& viewport, i32 width, i32 height,
                            i32 rotation) {
    PresentLayout layout;
    if (rotation == 90)
        layout = PresentLayout::Rotate90;
    else if (rotation == 180)
        layout = PresentLayout::Rotate180;
    else if (rotation == 270)
        layout = PresentLayout::Rotate270;
    else
        return;
    PresentThroughFrame(BackBuffer(back_buffer, viewport, width, height), layout,
                        DirectCopy(red_bits, green_bits, blue_bits), 0, color_table);
}

void Screen::PresentPlain(const u32* color_table, i32 present_mode, const u32* back_buffer,
                          const Rect& viewport, i32 width, i32 height) {
    if (PresentDeviceMode(present_mode, color_table, back_buffer, viewport, width, height))
        return;
    const bool wide = g_screen.present_bpp > 16;
    PresentThroughFrame(BackBuffer(back_buffer, viewport, width, height), PresentLayout::Straight,
                        wide ? Copy::Wide4444 : Copy::Table16, wide ? width : 0, color_table);
}

}  // namespace lumora
