// Present copies: the back buffer's viewport converted into a frame buffer, straight, rotated or laid out
// for the handheld devices' frame memory.
#include "engine/render/present_copy.h"

namespace lumora {
namespace {

// column = column0 + column_x * x + column_y * y, row likewise; one of each pair is +-1, the other 0.
struct Placement {
    i64 column0, column_x, column_y;
    i64 row0, row_x, row_y;
};

Placement PlacementOf(PresentLayout layout, const PresentSource& source, const PresentTarget& target) {
    const i64 last_column = i64{target.pitch} - 1;
    switch (layout) {
        case PresentLayout::Rotate90:
            return {0, 0, 1, i64{source.width} - 1, -1, 0};
        case PresentLayout::Rotate180:
            return {last_column, -1, 0, i64{source.height} - 1, 0, -1};
        case PresentLayout::Rotate270:
        case PresentLayout::DeviceFrame:
            return {last_column, 0, -1, 0, 1, 0};
        case PresentLayout::DeviceFixed:
            return {0, 0, 1, i64{target.rows} - 1, -1, 0};
        case PresentLayout::Straight:
            break;
    }
    return {0, 1, 0, 0, 0, 1};
}

// Narrows [lo, hi) to the values v with 0 <= base + step * v < limit (step is +1 or -1).
void KeepInside(i64 base, i64 step, i64 limit, i64& lo, i64& hi) {
    i64 first = step > 0 ? -base : base - limit + 1;
    i64 end = step > 0 ? limit - base : base + 1;
    if (first > lo)
        lo = first;
    if (end < hi)
        hi = end;
}

// Runs one copy; the inner loop writes eight pixels per pass, then the rest. A straight copy (one pixel
// apart) gets a loop of its own that the compiler can widen further. Inlined into each caller so that a
// caller built for several processors gets the loop built for each.
template <typename Out, typename Convert>
[[gnu::always_inline]] inline void RunCopy(const PresentCopy& copy, Convert convert) {
    Out* dst = static_cast<Out*>(copy.dst);
    const ptrdiff_t step = copy.dst_step_x;
    const i32 columns = copy.columns;
    for (i32 row = 0; row < copy.rows; ++row) {
        const u32* src = copy.src + ptrdiff_t{row} * copy.src_pitch;
        ptrdiff_t at = copy.dst_offset + ptrdiff_t{row} * copy.dst_step_y;
        if (step == 1) {
            Out* __restrict out = dst + at;
            const u32* __restrict in = src;
            for (i32 i = 0; i < columns; ++i)
                out[i] = convert(in[i]);
            continue;
        }
        i32 i = 0;
        for (; i + 8 <= columns; i += 8, at += 8 * step) {
            dst[at] = convert(src[i]);
            dst[at + step] = convert(src[i + 1]);
            dst[at + 2 * step] = convert(src[i + 2]);
            dst[at + 3 * step] = convert(src[i + 3]);
            dst[at + 4 * step] = convert(src[i + 4]);
            dst[at + 5 * step] = convert(src[i + 5]);
            dst[at + 6 * step] = convert(src[i + 6]);
            dst[at + 7 * step] = convert(src[i + 7]);
        }
        for (; i < columns; ++i, at += step)
            dst[at] = convert(src[i]);
    }
}

}  // namespace

bool PreparePresentCopy(const PresentSource& source, const PresentTarget& target, PresentLayout layout,
                        const u32* color_table, PresentCopy& copy) {
    if (!source.pixels || source.pitch <= 0 || target.pitch <= 0 ||
        target.columns > target.pitch)
        return false;
    i64 x0 = source.x0 > 0 ? source.x0 : 0;
    i64 y0 = source.y0 > 0 ? source.y0 : 0;
    i64 x1 = source.x1 < source.width ? source.x1 : source.width;
    i64 y1 = source.y1 < source.height ? source.y1 : source.height;
    if (x1 > source.pitch)
        x1 = source.pitch;

    const Placement p = PlacementOf(layout, source, target);
    if (p.column_x != 0)
        KeepInside(p.column0, p.column_x, target.columns, x0, x1);
    else
        KeepInside(p.column0, p.column_y, target.columns, y0, y1);
    if (p.row_x != 0)
        KeepInside(p.row0, p.row_x, target.rows, x0, x1);
    else
        KeepInside(p.row0, p.row_y, target.rows, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return false;

    const i64 pitch = target.pitch;
    copy.src = source.pixels + y0 * source.pitch + x0;
    copy.src_pitch = source.pitch;
    copy.columns = static_cast<i32>(x1 - x0);
    copy.rows = static_cast<i32>(y1 - y0);
    copy.dst = target.pixels;
    const i64 column = p.column0 + p.column_x * x0 + p.column_y * y0;
    const i64 row = p.row0 + p.row_x * x0 + p.row_y * y0;
    copy.dst_offset = static_cast<ptrdiff_t>(row * pitch + column);
    copy.dst_step_x = static_cast<ptrdiff_t>(p.column_x + p.row_x * pitch);
    copy.dst_step_y = static_cast<ptrdiff_t>(p.column_y + p.row_y * pitch);
    copy.color_table = color_table;
    return true;
}

void CopyPlain16(const PresentCopy& copy) {
    RunCopy<u16>(copy, [](u32 pixel) { return static_cast<u16>(pixel); });
}

void CopyThroughTable(const PresentCopy& copy) {
    const u32* table = copy.color_table;
    RunCopy<u16>(copy, [table](u32 pixel) { return static_cast<u16>(table[pixel & 0xFFFF]); });
}

// Built also for AVX2 (chosen at load time): the desktop's every present converts a whole frame here.
__attribute__((target_clones("avx2", "default"))) void Copy565To888(const PresentCopy& copy) {
    RunCopy<u32>(copy, [](u32 pixel) {
        u32 r = (pixel >> 11) & 31;
        u32 g = (pixel >> 5) & 63;
        u32 b = pixel & 31;
        r = (r << 3) | (r ? 7 : 0);
        g = (g << 2) | (g ? 3 : 0);
        b = (b << 3) | (b ? 7 : 0);
        return (r << 16) | (g << 8) | b;
    });
}

void Copy4444To888(const PresentCopy& copy) {
    RunCopy<u32>(copy, [](u32 pixel) {
        const u32 weight = ((pixel >> 12) & 15) + 1;
        u32 r = ((((pixel >> 8) & 15) * weight) >> 4) * 17;
        u32 g = ((((pixel >> 4) & 15) * weight) >> 4) * 17;
        u32 b = (((pixel & 15) * weight) >> 4) * 17;
        return (r << 16) | (g << 8) | b;
    });
}

}  // namespace lumora
