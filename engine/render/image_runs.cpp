// ImageRuns: converted colours and row extents of a direct-colour image, per palette.
#include "engine/render/image_runs.h"

#include "engine/render/color_effects.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/packed_color.h"

namespace lumora {
namespace {

bool OwnPalette(const Image& image, const ColorTable& palette) {
    for (i32 i = 0; i < image.palette_count; ++i)
        if (&image.palettes[i] == &palette)
            return true;
    return false;
}

u64 g_total_bytes = 0;
u64 g_byte_cap = ImageRuns::kDefaultByteCap;

u64 EntryBytes(u32 texels, u32 rows) {
    return u64{texels} * sizeof(u32) + u64{rows} * sizeof(RowExtent);
}

// Converts one row of `width` indices through colours into out and returns the extent of its visible
// texels (alpha byte not 0). The conversion and the count of visible texels run in one loop without
// branches; only the ends are searched.
__attribute__((target_clones("avx2", "default"))) RowExtent ConvertRow(const u8* __restrict indices,
                                                                       const u32* __restrict colours,
                                                                       u32* __restrict out, u32 width) {
    u32 visible = 0;
    for (u32 x = 0; x < width; ++x) {
        const u32 colour = colours[indices[x]];
        out[x] = colour;
        visible += (colour & 0x00FF0000) != 0 ? 1u : 0u;
    }
    if (visible == 0)
        return {0, 0, 1};
    u32 first = 0, end = width;
    while ((out[first] & 0x00FF0000) == 0)
        ++first;
    while ((out[end - 1] & 0x00FF0000) == 0)
        --end;
    return {static_cast<u16>(first), static_cast<u16>(end), static_cast<u16>(visible == end - first)};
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
    return entry.colors ? EntryBytes(entry.texels, entry.rows) : 0;
}

void ImageRuns::Free(Entry& entry) {
    g_total_bytes -= BytesOf(entry);
    delete[] entry.colors;
    delete[] entry.extents;
    entry = Entry{};
}

ImageRuns::~ImageRuns() {
    for (Entry& entry : entries_)
        Free(entry);
}

bool ImageRuns::Current(const Entry& entry, const Image& image, const ColorTable& palette,
                        const ColorRemap* remap) {
    return static_cast<u32>(entry.key >> 32) == image.changes && entry.palette_colors == palette.colors &&
           entry.palette_count == palette.count && (!remap || entry.remap_serial == remap->serial);
}

bool ImageRuns::FindOrBuild(Image& image, const ColorTable& palette, const ColorRemap* remap,
                            const i8 tint[3], RunRows& out) {
    const u32 tint_key = static_cast<u32>(KeyOf(0, tint));
    if (!RowsLaidOut(image))
        return false;
    const u32 texels = static_cast<u32>(image.width) * static_cast<u32>(image.height);
    const u32 rows = static_cast<u32>(image.height);
    Entry* found = nullptr;
    if (image.runs) {
        for (Entry& entry : image.runs->entries_)
            if (entry.palette == &palette && entry.remap == remap &&
                static_cast<u32>(entry.key) == tint_key) {
                found = &entry;
                break;
            }
    }
    if (!found || !Current(*found, image, palette, remap) || found->texels != texels || found->rows != rows) {
        if (!palette.colors || palette.count < 0 || palette.count > palette.capacity ||
            palette.count > ColorTable::kMaxColors || !OwnPalette(image, palette))
            return false;
        if (!image.runs)
            image.runs = new ImageRuns;
        if (!found) {
            found = &image.runs->entries_[0];
            for (Entry& entry : image.runs->entries_)
                if (entry.last_use < found->last_use)
                    found = &entry;
        }
        Entry& entry = *found;
        if (entry.texels != texels || entry.rows != rows || !entry.colors) {
            if (g_total_bytes - BytesOf(entry) + EntryBytes(texels, rows) > g_byte_cap)
                return false;
            Free(entry);
            entry.colors = new u32[texels];
            entry.extents = new RowExtent[rows];
            entry.texels = texels;
            entry.rows = rows;
            g_total_bytes += BytesOf(entry);
        }
        Build(image, palette, remap, tint, entry);
    }
    ImageRuns& cache = *image.runs;
    found->last_use = ++cache.clock_;
    cache.last_ = static_cast<u32>(found - cache.entries_);
    out.colors = found->colors;
    out.rows = found->extents;
    out.width = image.width;
    return true;
}

void ImageRuns::Build(const Image& image, const ColorTable& palette, const ColorRemap* remap,
                      const i8 tint[3], Entry& entry) {
    // As the blits read them: a full colour array as it is, a shorter one transparent past its count; the
    // remap drawn into the colours up to the count, then every colour tinted (its alpha byte kept).
    const i32 readable = palette.capacity >= ColorTable::kMaxColors ? ColorTable::kMaxColors : palette.count;
    u32 colours[ColorTable::kMaxColors];
    for (i32 i = 0; i < ColorTable::kMaxColors; ++i)
        colours[i] = i < readable ? palette.colors[i] : 0;
    if (remap) {
        i32 replaced[ColorRemap::kMaxColors];
        RemapColorsSorted(colours, palette.count, *remap, replaced);
    }
    if (tint[0] != 0 || tint[1] != 0 || tint[2] != 0)
        for (u32& colour : colours)
            colour = packed::Tint(colour, tint[0], tint[1], tint[2]);
    const u32 width = static_cast<u32>(image.width);
    for (u32 row = 0; row < entry.rows; ++row)
        entry.extents[row] =
            ConvertRow(image.indices + row * width, colours, entry.colors + row * width, width);
    entry.palette = &palette;
    entry.palette_colors = palette.colors;
    entry.palette_count = palette.count;
    entry.remap = remap;
    entry.remap_serial = remap ? remap->serial : 0;
    entry.key = KeyOf(image.changes, tint);
}

}  // namespace lumora
