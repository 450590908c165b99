// Screen: the display layer under the renderer: display properties, opening the display on the program's
// window, and presenting the back buffer's viewport into the frame buffer.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/types.h"
#include "host/gx.h"

namespace lumora {

// How frames reach the display; the desktop always uses Normal, the handheld chooses by device model.
struct PresentMode {
    enum Value : i32 {
        Normal = 0,
        Rotated = 1,           // through the frame pointer, turned a quarter
        FixedFrameBuffer = 2,  // straight into display memory at a fixed address, turned the other way
        Rotated3 = 3,          // as Rotated
    };
};

// The display state, set once at start-up by ReadFormat (and QueryRawFrameBuffer) and read by the presents.
struct DisplayState {
    bool use_raw_frame_buffer = false;  // the presents write through raw_frame_pointer, not the Game API
    win::GXDisplayProperties raw_properties{};  // the raw frame buffer in the Game API's terms
    void* raw_frame_pointer = nullptr;          // the raw frame buffer's first pixel
    i32 present_pitch = 0;                      // bytes between destination rows
    i32 present_bpp = 0;                        // bits per pixel the presents choose their copy by
    u16* fixed_frame = nullptr;                 // the fixed-address frame's memory, see SetFixedFrameBuffer
    i32 fixed_rows = 0;
    // Set only while BeginDraw runs for a present whose copy writes every pixel of the frame: a display
    // that hands out a cleared frame may leave this one as it was.
    bool frame_covered = false;
};

class Screen {
public:
    static DisplayState& Display();

    // Reads the Game API's display properties and keeps the row pitch and bits per pixel for the presents;
    // then takes the raw frame buffer instead when QueryRawFrameBuffer offers one that is larger than the
    // Game API's display in either direction and not exactly 480 x 640. 1.
    static i32 ReadFormat();

    // Each program's own (the desktop: no raw frame buffer and the normal present mode). 1 and the raw
    // frame buffer's fields of Display() filled when the display driver offers a usable raw frame buffer;
    // else 0 and those fields cleared.
    static i32 QueryRawFrameBuffer();
    // The present mode for this device, from its OEM text; called once by Render2D::Init.
    static i32 DetectPresentMode();

    // The raw frame buffer's properties while it is in use, else the Game API's.
    static win::GXDisplayProperties GetProperties();

    // The Game API's display calls on the program's window; with the raw frame buffer in use they do
    // nothing and give 1, and BeginDraw gives the raw frame buffer.
    static i32 Open(win::HWND window);
    static i32 Close();
    static void* BeginDraw();
    static i32 EndDraw();
    // The window gained the focus; 1.
    static i32 Resume();

    // The handheld's display memory at the fixed frame-buffer address: a frame of `rows` rows of 320
    // 16-bit pixels whose last row starts at that address. Null (the default) skips FixedFrameBuffer
    // presents.
    static void SetFixedFrameBuffer(u16* frame, i32 rows);

    // Present the back buffer's viewport, which lies inside its width x height pixels. Each takes the
    // frame from BeginDraw and ends with EndDraw, except the FixedFrameBuffer mode; a null frame skips the
    // present.
    // Direct colour (RGB565 back buffer), rotation 0.
    static void Present(i32 red_bits, i32 green_bits, i32 blue_bits, i32 present_mode, const u32* color_table,
                        const u32* back_buffer, const Rect& viewport, i32 width, i32 height);
    // Direct colour turned by 90, 180 or 270 degrees; any other rotation presents nothing.
    static void PresentRotated(i32 red_bits, i32 green_bits, i32 blue_bits, const u32* color_table,
                               const u32* back_buffer, const Rect& viewport, i32 width, i32 height,
                               i32 rotation);
    // Plain mode (4444 back buffer).
    static void PresentPlain(const u32* color_table, i32 present_mode, const u32* back_buffer,
                             const Rect& viewport, i32 width, i32 height);
};

}  // namespace lumora
