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

u64 EntryBytes(u32 texels, u32 rows, bool compact) {
    return u64{texels} * (compact ? sizeof(u16) : sizeof(u32)) + u64{rows} * sizeof(RowExtent);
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

// ConvertRow for rows of RGB565 texels, `key` standing for the transparent ones.
__attribute__((target_clones("avx2", "default"))) RowExtent ConvertRow16(const u8* __restrict indices,
                                                                         const u16* __restrict colours,
                                                                         u16* __restrict out, u32 width,
                                                                         u16 key) {
    u32 visible = 0;
    for (u32 x = 0; x < width; ++x) {
        const u16 colour = colours[indices[x]];
        out[x] = colour;
        visible += colour != key ? 1u : 0u;
    }
    if (visible == 0)
        return {0, 0, 1};
    u32 first = 0, end = width;
    while (out[first] == key)
        ++first;
    while (out[end - 1] == key)
        --end;
    return {static_cast<u16>(first), static_cast<u16>(end), static_cast<u16>(visible == end - first)};
}

// Whether every visible colour is an opaque RGB565 word, so that the rows can keep the low halves.
bool OpaqueRgb565(const u32* colours, i32 count) {
    for (i32 i = 0; i < count; ++i)
        if ((colours[i] & 0x00FF0000) != 0 && (colours[i] & 0xFFFF0000) != 0x00FF0000)
            return false;
    return true;
}

// The smallest value that no visible colour's low half has: one of 0..count, as count colours can take
// no more than count of them.
u16 UnusedRgb565(const u32* colours, i32 count) {
    constexpr u32 kValues = ColorTable::kMaxColors + 1;
    bool taken[kValues] = {};
    for (i32 i = 0; i < count; ++i)
        if ((colours[i] & 0x00FF0000) != 0 && (colours[i] & 0xFFFF) < kValues)
            taken[colours[i] & 0xFFFF] = true;
    u16 key = 0;
    while (key < kValues - 1 && taken[key])
        ++key;
    return key;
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
    return entry.colors || entry.colors16 ? EntryBytes(entry.texels, entry.rows, entry.colors16 != nullptr)
                                          : 0;
}

void ImageRuns::Free(Entry& entry) {
    g_total_bytes -= BytesOf(entry);
    delete[] entry.colors;
    delete[] entry.colors16;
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
        if (!Build(image, palette, remap, tint, *found))
            return false;
    }
    ImageRuns& cache = *image.runs;
    found->last_use = ++cache.clock_;
    cache.last_ = static_cast<u32>(found - cache.entries_);
    Hand(*found, image, out);
    return true;
}

bool ImageRuns::Build(const Image& image, const ColorTable& palette, const ColorRemap* remap,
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
    const u32 rows = static_cast<u32>(image.height);
    const u32 texels = width * rows;
    const bool compact = OpaqueRgb565(colours, ColorTable::kMaxColors);
    if (entry.texels != texels || entry.rows != rows || !entry.extents ||
        (entry.colors16 != nullptr) != compact) {
        Free(entry);
        if (g_total_bytes + EntryBytes(texels, rows, compact) > g_byte_cap)
            return false;
        if (compact)
            entry.colors16 = new u16[texels];
        else
            entry.colors = new u32[texels];
        entry.extents = new RowExtent[rows];
        entry.texels = texels;
        entry.rows = rows;
        g_total_bytes += BytesOf(entry);
    }
    if (compact) {
        const u16 key = UnusedRgb565(colours, ColorTable::kMaxColors);
        u16 texel_of[ColorTable::kMaxColors];
        for (i32 i = 0; i < ColorTable::kMaxColors; ++i)
            texel_of[i] = (colours[i] & 0x00FF0000) != 0 ? static_cast<u16>(colours[i]) : key;
        for (u32 row = 0; row < rows; ++row)
            entry.extents[row] =
                ConvertRow16(image.indices + row * width, texel_of, entry.colors16 + row * width, width, key);
        entry.transparent = key;
    } else {
        for (u32 row = 0; row < rows; ++row)
            entry.extents[row] =
                ConvertRow(image.indices + row * width, colours, entry.colors + row * width, width);
    }
    entry.palette = &palette;
    entry.palette_colors = palette.colors;
    entry.palette_count = palette.count;
    entry.remap = remap;
    entry.remap_serial = remap ? remap->serial : 0;
    entry.key = KeyOf(image.changes, tint);
    return true;
}

}  // namespace lumora
