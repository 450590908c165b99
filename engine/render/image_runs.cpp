// ImageRuns: converted colours and run lengths of a direct-colour image, per palette.
#include "engine/render/image_runs.h"

#include "engine/render/color_table.h"
#include "engine/render/image.h"

namespace lumora {
namespace {

// The image's rows are whole power-of-two rows that its masks address exactly.
bool RowsLaidOut(const Image& image) {
    if (!image.indices || image.width <= 0 || image.height <= 0 || image.row_shift < 0 ||
        image.row_shift > 15)
        return false;
    const u32 width = static_cast<u32>(image.width);
    const u32 height = static_cast<u32>(image.height);
    return width == 1u << image.row_shift && image.u_mask == (width - 1) << 16 &&
           image.v_mask == ((height - 1) * width) << 16 && width * height <= ImageRuns::kMaxTexels;
}

bool OwnPalette(const Image& image, const ColorTable& palette) {
    for (i32 i = 0; i < image.palette_count; ++i)
        if (&image.palettes[i] == &palette)
            return true;
    return false;
}

u64 g_total_bytes = 0;
u64 g_byte_cap = ImageRuns::kDefaultByteCap;

// The most one palette's rows of an image can take: a run for every texel.
u64 MostBytes(u32 texels, u32 rows) {
    return u64{texels} * (sizeof(u32) + sizeof(u16) + sizeof(RunSpan)) + (u64{rows} + 1) * sizeof(u32);
}

}  // namespace

u64 ImageRuns::TotalBytes() {
    return g_total_bytes;
}

u64 ImageRuns::BytesOf(const Image& image) {
    u64 bytes = 0;
    if (image.runs)
        for (const Entry& entry : image.runs->entries_)
            bytes += BytesOf(entry);
    return bytes;
}

void ImageRuns::SetByteCap(u64 bytes) {
    g_byte_cap = bytes;
}

u64 ImageRuns::ByteCap() {
    return g_byte_cap;
}

u64 ImageRuns::BytesOf(const Entry& entry) {
    const u64 rows = entry.row_first ? u64{entry.rows} + 1 : 0;
    return u64{entry.colors ? entry.texels : 0} * sizeof(u32) + u64{entry.next ? entry.texels : 0} * sizeof(u16) +
           rows * sizeof(u32) + u64{entry.runs ? entry.run_capacity : 0} * sizeof(RunSpan);
}

void ImageRuns::Free(Entry& entry) {
    g_total_bytes -= BytesOf(entry);
    delete[] entry.colors;
    delete[] entry.next;
    delete[] entry.row_first;
    delete[] entry.runs;
    entry = Entry{};
}

ImageRuns::~ImageRuns() {
    for (Entry& entry : entries_)
        Free(entry);
}

bool ImageRuns::Find(Image& image, const ColorTable& palette, RunRows& out) {
    if (!RowsLaidOut(image) || !palette.colors || palette.count < 0 || palette.count > palette.capacity ||
        !OwnPalette(image, palette))
        return false;
    if (!image.runs)
        image.runs = new ImageRuns;
    ImageRuns& cache = *image.runs;
    const u32 texels = static_cast<u32>(image.width) * static_cast<u32>(image.height);
    Entry* found = nullptr;
    Entry* oldest = &cache.entries_[0];
    for (Entry& entry : cache.entries_) {
        if (entry.palette == &palette) {
            found = &entry;
            break;
        }
        if (entry.last_use < oldest->last_use)
            oldest = &entry;
    }
    Entry& entry = found ? *found : *oldest;
    const u32 rows = static_cast<u32>(image.height);
    if (!found || entry.changes != image.changes || entry.palette_colors != palette.colors ||
        entry.palette_count != palette.count || entry.texels != texels || entry.rows != rows) {
        const u64 held = BytesOf(entry);
        if (g_total_bytes - held + MostBytes(texels, rows) > g_byte_cap)
            return false;
        if (entry.texels != texels || entry.rows != rows) {
            Free(entry);
            entry.colors = new u32[texels];
            entry.next = new u16[texels];
            entry.row_first = new u32[rows + 1];
            entry.texels = texels;
            entry.rows = rows;
            g_total_bytes += BytesOf(entry);
        }
        // Build may give the runs a larger array.
        g_total_bytes -= BytesOf(entry);
        Build(image, palette, entry);
        g_total_bytes += BytesOf(entry);
    }
    entry.last_use = ++cache.clock_;
    out.colors = entry.colors;
    out.runs = entry.runs;
    out.row_first = entry.row_first;
    out.next = entry.next;
    out.width = image.width;
    return true;
}

void ImageRuns::Build(const Image& image, const ColorTable& palette, Entry& entry) {
    // As the blits read them: a full colour array as it is, a shorter one transparent past its count.
    const i32 readable = palette.capacity >= ColorTable::kMaxColors ? ColorTable::kMaxColors : palette.count;
    u32 colours[ColorTable::kMaxColors];
    for (i32 i = 0; i < ColorTable::kMaxColors; ++i)
        colours[i] = i < readable ? palette.colors[i] : 0;
    const u32 width = static_cast<u32>(image.width);
    for (u32 i = 0; i < entry.texels; ++i)
        entry.colors[i] = colours[image.indices[i]];

    // Where a run of one kind ends, from column x of the row starting at texel base.
    auto run_end = [&entry, width](u32 base, u32 x) {
        const RunKind kind = RunKindOf(entry.colors[base + x]);
        while (x < width && RunKindOf(entry.colors[base + x]) == kind)
            ++x;
        return x;
    };
    u32 total = 0;
    for (u32 base = 0; base < entry.texels; base += width)
        for (u32 x = 0; x < width; x = run_end(base, x))
            total += RunKindOf(entry.colors[base + x]) != RunKind::kTransparent ? 1 : 0;
    if (total > entry.run_capacity) {
        delete[] entry.runs;
        entry.runs = new RunSpan[total];
        entry.run_capacity = total;
    }
    u32 run = 0;
    for (u32 row = 0; row < entry.rows; ++row) {
        const u32 base = row * width;
        const u32 first = run;
        entry.row_first[row] = first;
        for (u32 x = 0; x < width;) {
            const u32 end = run_end(base, x);
            const RunKind kind = RunKindOf(entry.colors[base + x]);
            if (kind != RunKind::kTransparent)
                entry.runs[run++] = {static_cast<u16>(x), static_cast<u16>(end), static_cast<u8>(kind)};
            x = end;
        }
        u32 next = run - first;
        for (u32 x = width; x-- > 0;) {
            while (next > 0 && entry.runs[first + next - 1].end > x)
                --next;
            entry.next[base + x] = static_cast<u16>(next);
        }
    }
    entry.row_first[entry.rows] = run;
    entry.palette = &palette;
    entry.palette_colors = palette.colors;
    entry.palette_count = palette.count;
    entry.changes = image.changes;
}

}  // namespace lumora
