// ImageRuns: a direct-colour image's texels converted to colours under one of its palettes, with the
// extent of each row's visible texels, so that unscaled rows are drawn straight from the colours.
#pragma once

#include "engine/core/types.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"

namespace lumora {

// Rows of at most this many texels also carry the mask of their visible texels.
constexpr u32 kNarrowRowWidth = 16;

// The texels of one image row that are not transparent lie in columns first..end - 1 (first == end when
// the row has none); solid: none of the texels in between is transparent either.
struct RowExtent {
    u16 first;
    u16 end;
    u16 solid;
    u16 shown = 0;  // rows of at most kNarrowRowWidth texels: bit k set when texel k is visible; else 0
};

// The converted rows of one palette (with a remap and a tint), laid out like the image's indices (row r,
// column c at r * width + c), in one of two forms.
struct RunRows {
    // The colour of each texel as the blits read it: its palette entry; 0 (transparent) for indices at or
    // past the count of a palette whose array holds fewer than 256 colours. Null when colors16 holds them.
    const u32* colors = nullptr;
    // When every visible colour is an opaque RGB565 word (0x00FF0000 | rgb): the rgb of each texel, `key`
    // standing for the transparent ones; half the bytes for the rows to read.
    const u16* colors16 = nullptr;
    u16 key = 0;                      // a value no visible colour of colors16 has
    const RowExtent* rows = nullptr;  // one per image row
    i32 width = 0;                    // texels per row, a power of two
    // The row coordinate's layout the rows were built for: a 16.16 row coordinate v reads the row
    // ((v << row_shift) & v_mask) >> (16 + row_shift).
    i32 row_shift = 0;
    u32 v_mask = 0;
};

// The colour a texel of a colors16 row stands for.
inline u32 WidenTexel(u16 texel, u16 key) {
    return texel == key ? 0u : 0x00FF0000u | texel;
}

// Owned by its Image, so it goes with the image and a new image made at the same address starts without
// one; keeps the rows of the last few palette, remap and tint triples it was asked for, the least recently
// used one given up for a new one. Rows are rebuilt when the image's change counter, the palette's colour
// array or its count, or the remap's serial has moved since they were made. Palettes changed by other
// effects (palette tint, colour mask, darkness) are not converted: the blitters read them through the
// spans. Rows whose visible colours are all opaque RGB565 words are kept compact (RunRows::colors16). The
// bytes all images keep converted are counted, and no rows are built that could take the count past the
// cap.
class ImageRuns {
public:
    static constexpr i32 kEntries = 4;
    // Larger images are not converted (each palette's rows take 4 bytes a texel, 2 when compact, and 6 a
    // row).
    static constexpr u32 kMaxTexels = 1u << 18;
    // The cap on the converted bytes of all images unless SetByteCap changed it.
    static constexpr u64 kDefaultByteCap = 4u << 20;

    // Bytes the converted rows of every image hold now.
    static u64 TotalBytes();
    // Bytes the converted rows of one image hold.
    static u64 BytesOf(const Image& image);
    // The cap on TotalBytes for rows built from now on.
    static void SetByteCap(u64 bytes);
    static u64 ByteCap();

    ImageRuns() = default;
    ~ImageRuns();
    ImageRuns(const ImageRuns&) = delete;
    ImageRuns& operator=(const ImageRuns&) = delete;

    // The rows of image under palette with the remap (when not null) drawn into it as a blit draws it and
    // each colour tinted by the red, green and blue steps of tint (RGB565 units, as SpanTint), built when
    // needed (image.runs is created on first use); valid until the next call for the image or its end.
    // Null, with nothing built, when the image has no indices, is not laid out in whole power-of-two rows
    // addressed by its masks, is larger than kMaxTexels, or the palette is not one of its own.
    // The rows give their own layout (width, row shift and mask), so that they are read within their
    // arrays whatever the image's fields say now; an image whose layout changes moves its change counter.
    // The entry the image's last call returned is tried first, inline: a sprite is mostly drawn again
    // the way it was drawn last.
    [[gnu::always_inline]] static const RunRows* Find(Image& image, const ColorTable& palette,
                                                      const ColorRemap* remap, const i8 tint[3]) {
        ImageRuns* runs = image.runs;
        if (runs) {
            Entry& entry = runs->entries_[runs->last_];
            if (entry.palette == &palette && entry.remap == remap &&
                entry.key == KeyOf(image.changes, tint) && entry.palette_colors == palette.colors &&
                entry.palette_count == palette.count && (!remap || entry.remap_serial == remap->serial)) {
                entry.last_use = ++runs->clock_;
                return &entry.given;
            }
        }
        return FindOrBuild(image, palette, remap, tint);
    }

private:
    struct Entry {
        const ColorTable* palette = nullptr;
        const u32* palette_colors = nullptr;
        i32 palette_count = 0;
        const ColorRemap* remap = nullptr;
        u64 remap_serial = 0;
        u64 key = 0;  // KeyOf the image's change counter and the tint
        u32 last_use = 0;
        u32 texels = 0;         // colors or colors16 holds this many
        u32 rows = 0;           // extents holds this many
        u32* colors = nullptr;  // one of colors and colors16 is set
        u16* colors16 = nullptr;
        u16 transparent = 0;  // colors16's value for transparent texels
        RowExtent* extents = nullptr;
        // What Find gives out: the arrays above and their layout. Kept in the entry, so that a lookup
        // hands out a pointer instead of writing a copy that its caller would read straight back.
        RunRows given;
    };

    // The image's change counter and the three tint steps in one word.
    static u64 KeyOf(u32 changes, const i8 tint[3]) {
        return u64{changes} << 32 | u64{static_cast<u8>(tint[0])} | u64{static_cast<u8>(tint[1])} << 8 |
               u64{static_cast<u8>(tint[2])} << 16;
    }
    // The image's rows are whole power-of-two rows that its masks address exactly.
    static bool RowsLaidOut(const Image& image) {
        if (!image.indices || image.width <= 0 || image.height <= 0 || image.row_shift < 0 ||
            image.row_shift > 15)
            return false;
        const u32 width = static_cast<u32>(image.width);
        const u32 height = static_cast<u32>(image.height);
        return width == 1u << image.row_shift && image.u_mask == (width - 1) << 16 &&
               image.v_mask == ((height - 1) * width) << 16 && width * height <= kMaxTexels;
    }
    static const RunRows* FindOrBuild(Image& image, const ColorTable& palette, const ColorRemap* remap,
                                      const i8 tint[3]);
    static bool Current(const Entry& entry, const Image& image, const ColorTable& palette,
                        const ColorRemap* remap);
    // Converts the image's rows into the entry's arrays, made anew when their form or size changes; false,
    // with the entry freed, when they would take the count past the cap.
    static bool Build(const Image& image, const ColorTable& palette, const ColorRemap* remap,
                      const i8 tint[3], Entry& entry);
    static u64 BytesOf(const Entry& entry);
    // Frees the entry's arrays (and takes their bytes off the count).
    static void Free(Entry& entry);

    Entry entries_[kEntries];
    u32 clock_ = 0;
    u32 last_ = 0;  // the entry the last Find returned
};

}  // namespace lumora
