// Desktop present: checks a bitmap header, keeps the frame and scales it into the window's pixels.
#include "host/present.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "core/hook_state.h"
#include "core/journal.h"
#include "core/pixels.h"
#include "core/window_system.h"

namespace host {

namespace detail {

namespace {

constexpr int32_t kMaxBitmapSize = 4096;
constexpr int32_t kMaxColumns = 8192;

bool HeaderIsValid(const BitmapInfo& info) {
    if (info.size != 40 || info.planes != 1 || info.width <= 0 || info.width > kMaxBitmapSize ||
        info.height == 0 || info.height > kMaxBitmapSize || info.height < -kMaxBitmapSize) {
        return false;
    }
    if (info.bit_count == 16) {
        return info.compression == kBitmapBitFields && info.masks[0] == 0xF800 && info.masks[1] == 0x07E0 &&
               info.masks[2] == 0x001F;
    }
    return info.bit_count == 32 && info.compression == kBitmapRgb;
}

int32_t Rows(const BitmapInfo& info) {
    return info.height < 0 ? -info.height : info.height;
}

// Bytes of one row, padded to a multiple of 4.
size_t Stride(const BitmapInfo& info) {
    return (static_cast<size_t>(info.width) * (info.bit_count / 8) + 3) & ~static_cast<size_t>(3);
}

// Row y, counted from the top, of a bitmap's bits.
const uint8_t* BitmapRow(const BitmapInfo& info, const void* bits, int32_t y) {
    const int32_t source_row = info.height < 0 ? y : Rows(info) - 1 - y;
    return static_cast<const uint8_t*>(bits) + Stride(info) * static_cast<size_t>(source_row);
}

// Copies the bitmap's rows into the kept frame's pixels, top-down, one value per pixel.
bool CopyFrame(const BitmapInfo& info, const void* bits) {
    PresentedFrame& frame = Presented();
    int32_t height = Rows(info);
    uint32_t pixels = static_cast<uint32_t>(info.width) * static_cast<uint32_t>(height);
    if (pixels > frame.capacity) {
        auto* grown = static_cast<uint32_t*>(realloc(frame.pixels, pixels * sizeof(uint32_t)));
        if (!grown)
            return false;
        frame.pixels = grown;
        frame.capacity = pixels;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = BitmapRow(info, bits, y);
        uint32_t* out = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(info.width);
        if (info.bit_count == 16) {
            for (int32_t x = 0; x < info.width; ++x) {
                uint16_t value;
                memcpy(&value, row + 2 * x, 2);
                out[x] = value;
            }
        } else {
            memcpy(out, row, static_cast<size_t>(info.width) * 4);
        }
    }
    return true;
}

// Forgets the last frame after its copy could not be made.
void DropFrame() {
    PresentedFrame& frame = Presented();
    free(frame.pixels);
    frame.pixels = nullptr;
    frame.capacity = 0;
    frame.held = nullptr;
    frame.window = nullptr;
}

// Where the scaling reads the frame from: the held bits or the copied pixels.
struct FrameRows {
    const uint8_t* top;  // row 0
    ptrdiff_t step;      // bytes from one row to the next below
};

FrameRows RowsOf(const PresentedFrame& frame) {
    if (!frame.held)
        return {reinterpret_cast<const uint8_t*>(frame.pixels), static_cast<ptrdiff_t>(frame.width) * 4};
    const uint8_t* top = BitmapRow(frame.info, frame.held, 0);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(Stride(frame.info));
    return {top, frame.info.height < 0 ? stride : -stride};
}

// The scaling helpers below are always inlined into Scale, so that each of its builds has its own copy.

// Nearest-pixel scaling at any size: a column table and a division per row.
template <typename Source, typename Pixel, typename Convert>
[[gnu::always_inline]] inline void ScaleRows(const PresentedFrame& frame, const FrameRows& rows,
                                             const Surface& surface, int32_t x0, int32_t x1, int32_t y0,
                                             int32_t y1, Convert convert) {
    static int32_t columns[kMaxColumns];
    const win::RECT& dst = frame.dst;
    int64_t dst_width = dst.right - dst.left;
    for (int32_t x = x0; x < x1; ++x) {
        columns[x - x0] =
            static_cast<int32_t>((static_cast<int64_t>(x - dst.left) * frame.width) / dst_width);
    }
    int64_t dst_height = dst.bottom - dst.top;
    for (int32_t y = y0; y < y1; ++y) {
        int64_t source_y = (static_cast<int64_t>(y - dst.top) * frame.height) / dst_height;
        const auto* source = reinterpret_cast<const Source*>(rows.top + source_y * rows.step);
        auto* out = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(surface.pixels) +
                                             static_cast<ptrdiff_t>(y) * surface.pitch) +
                    x0;
        for (int32_t i = 0; i < x1 - x0; ++i)
            out[i] = static_cast<Pixel>(convert(source[columns[i]]));
    }
}

// Columns from..to - 1 of the surface rows upper and, with kBoth, lower, doubled from source (which
// starts at the pixel of column from).
template <bool kBoth, typename Source, typename Pixel, typename Convert>
[[gnu::always_inline]] inline void DoubleRow(Pixel* __restrict upper, Pixel* __restrict lower,
                                             const Source* __restrict source, int32_t from, int32_t to,
                                             bool odd_start, Convert convert) {
    int32_t x = from;
    if (odd_start) {
        upper[x] = static_cast<Pixel>(convert(*source++));
        if constexpr (kBoth)
            lower[x] = upper[x];
        ++x;
    }
    const int32_t pairs = (to - x) >> 1;
    for (int32_t i = 0; i < pairs; ++i) {
        const auto value = static_cast<Pixel>(convert(source[i]));
        upper[x + 2 * i] = value;
        upper[x + 2 * i + 1] = value;
        if constexpr (kBoth) {
            lower[x + 2 * i] = value;
            lower[x + 2 * i + 1] = value;
        }
    }
    x += 2 * pairs;
    if (x < to) {
        upper[x] = static_cast<Pixel>(convert(source[pairs]));
        if constexpr (kBoth)
            lower[x] = upper[x];
    }
}

// Exact doubling, the same pixels as ScaleRows gives: each source pixel converted once and written to the
// two columns and (inside the surface) the two rows it covers.
template <typename Source, typename Pixel, typename Convert>
[[gnu::always_inline]] inline void DoubleRows(const PresentedFrame& frame, const FrameRows& rows,
                                              const Surface& surface, int32_t x0, int32_t x1, int32_t y0,
                                              int32_t y1, Convert convert) {
    const int32_t left = frame.dst.left, top = frame.dst.top;
    const bool odd_start = ((x0 - left) & 1) != 0;
    for (int32_t y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(surface.pixels) +
                                             static_cast<ptrdiff_t>(y) * surface.pitch);
        const auto* source =
            reinterpret_cast<const Source*>(rows.top + ((y - top) >> 1) * rows.step) + ((x0 - left) >> 1);
        if (((y - top) & 1) == 0 && y + 1 < y1) {
            auto* below = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(out) + surface.pitch);
            DoubleRow<true>(out, below, source, x0, x1, odd_start, convert);
            ++y;
        } else {
            DoubleRow<false>(out, static_cast<Pixel*>(nullptr), source, x0, x1, odd_start, convert);
        }
    }
}

template <typename Source, typename Pixel, typename Convert>
[[gnu::always_inline]] inline void ScaleFrom(const PresentedFrame& frame, const Surface& surface, int32_t x0,
                                             int32_t x1, int32_t y0, int32_t y1, Convert convert) {
    const FrameRows rows = RowsOf(frame);
    const win::RECT& dst = frame.dst;
    if (dst.right - dst.left == 2 * frame.width && dst.bottom - dst.top == 2 * frame.height)
        DoubleRows<Source, Pixel>(frame, rows, surface, x0, x1, y0, y1, convert);
    else
        ScaleRows<Source, Pixel>(frame, rows, surface, x0, x1, y0, y1, convert);
}

template <typename Source>
[[gnu::always_inline]] inline void ScaleInto(const PresentedFrame& frame, const Surface& surface, int32_t x0,
                                             int32_t x1, int32_t y0, int32_t y1) {
    bool wide = frame.bits_per_pixel == 32;
    if (surface.format == SurfaceFormat::kXrgb8888) {
        if (wide) {
            ScaleFrom<Source, uint32_t>(frame, surface, x0, x1, y0, y1,
                                        [](uint32_t v) { return v & 0xFFFFFF; });
        } else {
            ScaleFrom<Source, uint32_t>(frame, surface, x0, x1, y0, y1, Widen565);
        }
    } else if (wide) {
        ScaleFrom<Source, uint16_t>(frame, surface, x0, x1, y0, y1, Narrow888);
    } else {
        ScaleFrom<Source, uint16_t>(frame, surface, x0, x1, y0, y1, [](uint32_t v) { return v; });
    }
}

// Nearest-pixel scaling of the last frame into its rectangle of the surface, clipped to the surface. Built
// also for AVX2 (chosen at load time where the processor has it): the doubling writes a window's pixels.
__attribute__((target_clones("avx2", "default"))) void Scale(const PresentedFrame& frame,
                                                             const Surface& surface) {
    const win::RECT& dst = frame.dst;
    int32_t x0 = dst.left > 0 ? dst.left : 0;
    int32_t y0 = dst.top > 0 ? dst.top : 0;
    int32_t x1 = dst.right < surface.width ? dst.right : surface.width;
    int32_t y1 = dst.bottom < surface.height ? dst.bottom : surface.height;
    if (x1 > x0 + kMaxColumns)
        x1 = x0 + kMaxColumns;
    if (x0 >= x1 || y0 >= y1)
        return;
    if (frame.held && frame.bits_per_pixel == 16)
        ScaleInto<uint16_t>(frame, surface, x0, x1, y0, y1);
    else
        ScaleInto<uint32_t>(frame, surface, x0, x1, y0, y1);
}

void Blit(const WindowRecord& window) {
    Backend& backend = GetBackend();
    Surface surface;
    if (!backend.LockSurface(window.native, &surface))
        return;
    Scale(Presented(), surface);
    backend.UnlockSurface(window.native, true);
}

// The shared part of both presents; in place, bits become the held frame instead of being copied.
bool Show(win::HWND window, const BitmapInfo& info, const void* bits, const win::RECT& dst, bool in_place) {
    if (!HeaderIsValid(info) || !bits) {
        JournalLine("PresentBitmap refused: header %u %d %d %u %u %u", info.size, info.width, info.height,
                    info.planes, info.bit_count, info.compression);
        return false;
    }
    WindowRecord* record = FindOwn(window);
    if (!record || dst.right <= dst.left || dst.bottom <= dst.top) {
        JournalLine("PresentBitmap refused: no window or empty rectangle");
        return false;
    }
    PresentedFrame& frame = Presented();
    frame.held = in_place ? bits : nullptr;
    if (!in_place && !CopyFrame(info, bits)) {
        DropFrame();
        return false;
    }
    frame.info = info;
    frame.width = info.width;
    frame.height = Rows(info);
    frame.bits_per_pixel = info.bit_count;
    frame.window = window;
    frame.dst = dst;
    Blit(*record);
    ++frame.count;
    auto& hooks = Hooks();
    if (hooks.on_present)
        hooks.on_present(hooks.on_present_user);
    return true;
}

}  // namespace

PresentedFrame& Presented() {
    static PresentedFrame frame{};
    return frame;
}

bool PresentedPixels() {
    PresentedFrame& frame = Presented();
    if (frame.held && !CopyFrame(frame.info, frame.held)) {
        DropFrame();
        return false;
    }
    return frame.count != 0 && frame.pixels;
}

void RepresentLastFrame(win::HWND window) {
    PresentedFrame& frame = Presented();
    WindowRecord* record = FindOwn(window);
    if (record && frame.window == window && (frame.held || frame.pixels))
        Blit(*record);
}

void ResetPresent() {
    PresentedFrame& frame = Presented();
    free(frame.pixels);
    frame = PresentedFrame{};
}

}  // namespace detail

using namespace detail;

int32_t DesktopBitsPerPixel() {
    int32_t fixed = Hooks().desktop_bits_per_pixel;
    if (fixed)
        return fixed;
    if (!EnsureStarted())
        return 32;
    return GetBackend().DesktopBitsPerPixel();
}

BitmapInfo BitmapInfoFor(int32_t width, int32_t height, int32_t desktop_bits_per_pixel) {
    BitmapInfo info{};
    info.size = 40;
    info.width = width;
    info.height = -height;
    info.planes = 1;
    info.size_image = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    if (desktop_bits_per_pixel <= 16) {
        info.bit_count = 16;
        info.compression = kBitmapBitFields;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
    } else {
        info.bit_count = 32;
        info.compression = kBitmapRgb;
    }
    return info;
}

bool WindowDrawable(win::HWND window) {
    return FindOwn(window) && !ConsumeFault("GetDC");
}

bool PresentBitmap(win::HWND window, const BitmapInfo& info, const void* bits, const win::RECT& dst) {
    return Show(window, info, bits, dst, false);
}

bool PresentBitmapInPlace(win::HWND window, const BitmapInfo& info, const void* bits, const win::RECT& dst) {
    return Show(window, info, bits, dst, true);
}

void ReleaseBitmap(const void* bits) {
    PresentedFrame& frame = Presented();
    if (!bits || frame.held != bits)
        return;
    if (!CopyFrame(frame.info, bits))
        DropFrame();
    frame.held = nullptr;
}

}  // namespace host
