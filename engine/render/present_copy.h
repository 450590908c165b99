// Present copies: the back buffer's viewport converted into a frame buffer, straight, rotated or laid out
// for the handheld devices' frame memory.
#pragma once

#include <cstddef>

#include "engine/core/types.h"

namespace lumora {

// Where back-buffer pixel (x, y) lands in the frame buffer (column, row). W and H are the back buffer's
// width and height, P the frame buffer's row in its own pixels.
enum class PresentLayout {
    Straight,   // (x, y)
    Rotate90,   // (y, W - 1 - x)
    Rotate180,  // (P - 1 - x, H - 1 - y)
    Rotate270,  // (P - 1 - y, x)
    // The handheld's fixed-address mode: the fixed address is the first pixel of the frame's last row and
    // pixel (x, y) goes to that address + y - P * x, that is (y, rows - 1 - x).
    DeviceFixed,
    // The handheld's frame-pointer modes: the frame pointer is the last pixel of the frame's first row and
    // pixel (x, y) goes to that pointer + P * x - y, that is (P - 1 - y, x).
    DeviceFrame,
};

// The part of the back buffer to present. Only the low 16 bits of each word are read.
struct PresentSource {
    const u32* pixels;
    i32 pitch;           // words per row
    i32 width, height;   // W and H of the layouts
    i32 x0, y0, x1, y1;  // the viewport, maximum exclusive
};

// The frame buffer written: rows 0..rows - 1 of pitch pixels each, of which columns 0..columns - 1 may be
// written. The memory must hold rows * pitch pixels.
struct PresentTarget {
    void* pixels;
    i32 pitch;    // pixels per row, P of the layouts
    i32 columns;  // at most pitch
    i32 rows;
};

// One clipped present copy: every pixel it names lies inside both buffers.
struct PresentCopy {
    const u32* src;          // first source pixel
    i32 src_pitch;           // words between source rows
    i32 columns, rows;       // source pixels per row, source rows (both at least 1)
    void* dst;               // the frame buffer
    ptrdiff_t dst_offset;    // pixel index that the first source pixel lands on
    ptrdiff_t dst_step_x;    // pixel index change per source column
    ptrdiff_t dst_step_y;    // pixel index change per source row
    const u32* color_table;  // 65536 entries; read only by CopyThroughTable
};

// Clips the source viewport to the source and to what the layout can place inside the target, and fills
// copy. False when nothing remains. The target's pixels may still be null (to learn what a copy will
// write before the frame is had); copy.dst is then set before the copy runs.
bool PreparePresentCopy(const PresentSource& source, const PresentTarget& target, PresentLayout layout,
                        const u32* color_table, PresentCopy& copy);

// 16-bit frame buffer: the back-buffer value as it is.
void CopyPlain16(const PresentCopy& copy);
// 16-bit frame buffer: the low 16 bits of the colour table entry at the back-buffer value.
void CopyThroughTable(const PresentCopy& copy);
// 32-bit frame buffer, 0x00RRGGBB: RGB565 widened, each non-zero channel with its low bits filled.
void Copy565To888(const PresentCopy& copy);
// 32-bit frame buffer, 0x00RRGGBB: 4444 with each colour nibble weighted by alpha + 1, then widened.
void Copy4444To888(const PresentCopy& copy);

}  // namespace lumora
