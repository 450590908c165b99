// ImageRuns: a direct-colour image's texels converted to colours under one of its palettes and the effects
// of a blit, with the extent of each row's visible texels, so that unscaled rows are drawn straight from
// the colours.
#pragma once

#include "engine/core/types.h"
#include "engine/render/blit_palette.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/image.h"
#include "engine/render/prepared_pieces.h"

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

// The converted rows of one palette under one set of effects, laid out like the image's indices (row r,
// column c at r * width + c), in one of two forms.
struct RunRows {
    // The colour of each texel as the blits read it: its entry of the colours a blit of the palette under
    // the effects reads (BlitPalette::ColorsOf), tinted as the spans tint it. Null when colors16 holds
    // them.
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
// one. Keeps the rows of every palette and set of effects a frame draws the image with, up to kMaxEntries
// of them, the least recently used one given up for a new one. Rows are built the second time the same
// palette and effects are asked for unchanged, so that a set of effects drawn once (a tint that moves at
// every draw) costs no conversion of the whole image; until then Find gives null and the blit reads the
// palette through the spans. Rows are given up and built again when the image's change counter, the
// palette's colour array or its count, the remap's serial, or the serial or count of the table of colours
// the palette tint leaves alone has moved since they were made: at once where the old rows were drawn from
// after they were built, else on their second asking (the colours of those tables are read when the rows
// are built: whoever changes a palette in place marks the image changed, and a remap or an exempt table
// changed in place is marked changed itself).
// Rows whose visible colours are all opaque RGB565 words are kept compact (RunRows::colors16).
// Every byte the caches of all images hold is counted under one cap: each ImageRuns, its entries with their
// colours, rows, texel tables and prepared pieces, and its copy of the indices. What would take the count
// past the cap first takes the place of whole entries that no frame has drawn from since the one before the
// last (NextFrame), those drawn from longest ago first, with the ImageRuns of an image left without
// entries; it is not made when that does not make room (the blit then works out its colours itself).
// Entries drawn from in this frame or the one before are never given up for room, so that what
// Render2D::Flush looked up ahead of drawing stays. A scene that draws the same way frame after frame
// allocates nothing.
// Rows built again after a change are patched instead of converted anew where that gives the same rows: the
// image keeps a copy of its indices once rows of it are built again (counted with the rows' bytes), and an
// entry built again keeps the texel of every index it was converted with; when the indices still equal the
// copy the rows were built from (compared only when the image's change counter has moved since) and at
// most kMaxPatched indices stand for another texel now, none of them turning visible or transparent, only
// the texels of those indices are written again.
class ImageRuns {
public:
    // Palettes and sets of effects one image keeps rows for at most. More than Render2D::Flush looks up
    // ahead of drawing, so that a lookup never gives up rows that an earlier one of its window handed out.
    static constexpr i32 kMaxEntries = 32;
    // Larger images are not converted (each palette's rows take 4 bytes a texel, 2 when compact, and 8 a
    // row).
    static constexpr u32 kMaxTexels = 1u << 18;
    // The cap on the bytes the caches of all images hold unless SetByteCap changed it: 4 MiB of rows with
    // room for what holds them (about 1.5 KB an entry and its image's cache).
    static constexpr u64 kDefaultByteCap = 5u << 20;

    // Bytes the caches of every image hold now, the ring of the prepared pieces among them.
    static u64 TotalBytes();
    // Bytes the cache of one image holds: its ImageRuns, entries with all they hold, and index copy.
    static u64 BytesOf(const Image& image);
    // Bytes the converted rows of one image hold (their colours and row extents), for measurements.
    static u64 RowBytesOf(const Image& image);
    // The cap on TotalBytes for what is made from now on.
    static void SetByteCap(u64 bytes);
    static u64 ByteCap();
    // Rows built so far (each conversion of an image's rows, patched or not), for measurements.
    static u64 Builds();
    // Of those, the ones patched.
    static u64 Patches();
    // Indices standing for another texel that a patch writes again at most.
    static constexpr i32 kMaxPatched = 16;
    // A frame was presented: entries not drawn from in this frame or the one before become free to give up
    // for others when the cap is reached.
    static void NextFrame();

    // The cache of the image (which owns it through image.runs).
    explicit ImageRuns(Image& image);
    ~ImageRuns();
    ImageRuns(const ImageRuns&) = delete;
    ImageRuns& operator=(const ImageRuns&) = delete;

    // The rows of image under palette with the effects applied as a blit applies them, built when needed
    // (image.runs is created on first use); valid until the next call for the image or its end. Null when
    // the rows are not built yet (see above), when the image has no indices, is not laid out in whole
    // power-of-two rows addressed by its masks, is larger than kMaxTexels, the palette is not one of its
    // own, or the cap leaves no room.
    // The rows give their own layout (width, row shift and mask), so that they are read within their
    // arrays whatever the image's fields say now; an image whose layout changes moves its change counter.
    // The entry the image's last call returned is tried first, inline: a sprite is mostly drawn again
    // the way it was drawn last.
    [[gnu::always_inline]] static const RunRows* Find(Image& image, const ColorTable& palette,
                                                      const BlitEffects& effects) {
        ImageRuns* runs = image.runs;
        if (runs) {
            Entry& entry = *runs->entries_[runs->last_];
            if (entry.built && Matches(entry, image, palette, effects)) {
                entry.last_use = ++runs->clock_;
                entry.frame = frame_;
                return &entry.given;
            }
        }
        return FindOrBuild(image, palette, effects);
    }

    // The 256 colours a blit of the image under palette with the effects reads (BlitPalette::ColorsOf: all
    // but the texels' tint), worked out at the first asking and kept with the entry of the rows for the same
    // palette and effects (1 KiB an entry, besides the rows' bytes); asking for them is not asking for the
    // rows. Null where Find gives null for another reason than the rows not being built: then the blit
    // works out the colours itself (BlitPalette).
    [[gnu::always_inline]] static const u32* Colors(Image& image, const ColorTable& palette,
                                                    const BlitEffects& effects) {
        ImageRuns* runs = image.runs;
        if (runs) {
            Entry& entry = *runs->entries_[runs->last_];
            if (entry.colours_ready && Matches(entry, image, palette, effects)) {
                entry.last_use = ++runs->clock_;
                entry.frame = frame_;
                return entry.colours;
            }
        }
        return ColorsOrNull(image, palette, effects);
    }

    // The colours Colors gives and the prepared pieces kept with them (made on first use); null where
    // Colors gives null or the cap leaves no room for them.
    static PreparedPieces* PiecesOf(Image& image, const ColorTable& palette, const BlitEffects& effects,
                                    const u32*& colours);
    // PreparedPieces::Make, the ring of the pieces grown first where it should be (PreparedPieces::
    // RingBytesFor) and the cap leaves room for it.
    static bool MakePiece(PreparedPieces& pieces, PreparedPiece& piece, i32 span_count, u32 sample_count);

private:
    struct Entry {
        // What the rows are for.
        const ColorTable* palette = nullptr;
        const ColorRemap* remap = nullptr;
        const ColorTable* exempt = nullptr;
        u64 key = 0;      // the image's change counter (high word) and BlitEffects::tint_key
        u64 effects = 0;  // BlitEffects::effects_key
        // What they were made from.
        const u32* palette_colors = nullptr;
        i32 palette_count = 0;
        u64 remap_serial = 0;
        u64 exempt_serial = 0;
        i32 exempt_count = 0;
        bool asked = false;                   // the rows were asked for since the entry was made or changed
        bool built = false;                   // the arrays hold the rows for all of the above
        bool colours_ready = false;           // colours holds what a blit reads for all of the above
        u32 colours[ColorTable::kMaxColors];  // BlitPalette::ColorsOf the palette under the effects
        PreparedPieces* pieces = nullptr;     // made on first use
        u32 refused = 0;        // 1 + the frame in which the cap left no room for the rows, or 0
        u32 last_use = 0;       // the image's clock at the entry's last lookup
        u32 built_use = 0;      // the image's clock when the rows were last built
        u32 frame = 0;          // the frame of its last lookup
        u32 texels = 0;         // colors or colors16 holds this many
        u32 rows = 0;           // extents holds this many
        u32* colors = nullptr;  // at most one of colors and colors16 is set
        u16* colors16 = nullptr;
        u16 transparent = 0;  // colors16's value for transparent texels
        RowExtent* extents = nullptr;
        // Entries built again: the texel each index was converted to (made at the first build after a
        // change), and the serial of the image's copy of the indices the rows were converted from (0: none).
        u32* texel_of = nullptr;
        u32 source = 0;
        u32 source_changes = 0;  // the image's change counter when the rows were last converted or patched
        // What Find gives out: the arrays above and their layout. Kept in the entry, so that a lookup
        // hands out a pointer instead of writing a copy that its caller would read straight back.
        RunRows given;
    };

    // The entry is for the palette and effects and holds what they are now.
    [[gnu::always_inline]] static bool Matches(const Entry& entry, const Image& image,
                                               const ColorTable& palette, const BlitEffects& effects) {
        return entry.palette == &palette && entry.remap == effects.remap &&
               entry.key == (u64{image.changes} << 32 | effects.tint_key) &&
               entry.effects == effects.effects_key && entry.exempt == effects.exempt &&
               entry.palette_colors == palette.colors && entry.palette_count == palette.count &&
               (!effects.remap || entry.remap_serial == effects.remap->serial) &&
               (!effects.exempt || (entry.exempt_serial == effects.exempt->serial &&
                                    entry.exempt_count == effects.exempt->count));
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
    static const RunRows* FindOrBuild(Image& image, const ColorTable& palette, const BlitEffects& effects);
    static const u32* ColorsOrNull(Image& image, const ColorTable& palette, const BlitEffects& effects);
    // The image's entry for the palette and effects, made (or changed) to hold what they are now when
    // needed, and looked up now; null where the image cannot be converted or the palette is not its own.
    static Entry* Lookup(Image& image, const ColorTable& palette, const BlitEffects& effects);
    // The entry holds what the rows would be made from now.
    static bool Current(const Entry& entry, const Image& image, const ColorTable& palette,
                        const BlitEffects& effects);
    // Takes what the rows are made from into the entry.
    static void Remember(Entry& entry, const Image& image, const ColorTable& palette,
                         const BlitEffects& effects);
    // Converts the image's rows into the entry's arrays, made anew when their form or size changes; false,
    // with the arrays freed, when they would take the count past the cap even after giving up rows no
    // recent frame drew from.
    static bool Build(const Image& image, const ColorTable& palette, const BlitEffects& effects,
                      Entry& entry);
    // Writes again the texels of the entry's rows whose index now stands for another texel (texel_of, the
    // texels of every index now), where that gives the rows a conversion would; false, with nothing
    // written, where it would not.
    bool Patch(const Image& image, Entry& entry, const u32* texel_of, bool compact) const;
    // The serial of the copy of the image's indices, made or made again when they differ from it; 0 when
    // the cap leaves no room for one.
    u32 CopyIndices(const Image& image);
    // Whether `bytes` more fit under the cap, after giving up, those drawn from longest ago first (Before),
    // whole entries no frame drew from since the one before the last (and the ImageRuns of images left
    // without entries, but `keep`) where they do not.
    static bool MakeRoom(u64 bytes, const ImageRuns* keep);
    // Entry a was last drawn from before entry b: in an earlier frame, or in the same frame earlier by its
    // image's clock (entries of different images drawn from in one frame come in no particular order).
    static bool Before(const Entry& a, const Entry& b);
    // Gives up the entry at `at` with all it holds.
    void GiveUp(i32 at);
    // Deletes the cache of an image left without entries (its image then has none) unless it is `keep`;
    // whether it did.
    static bool DropIfEmpty(ImageRuns* runs, const ImageRuns* keep);
    // Bytes the entry holds, all told.
    static u64 BytesOf(const Entry& entry);
    // Bytes its converted rows hold.
    static u64 RowBytesOf(const Entry& entry);
    // Marks the entry as looked up now and the one the next Find tries first.
    void Use(Entry& entry);
    // Frees the entry's arrays (and takes their bytes off the count); the entry stays as it was asked for.
    static void FreeArrays(Entry& entry);

    static u32 frame_;

    // Stands in entries_[0] while there is no entry, so that Find and Colors have one to try first; it
    // holds nothing and matches nothing.
    static Entry none_;

    Image* image_;
    Entry* entries_[kMaxEntries] = {&none_};
    i32 count_ = 0;  // entries_[0..count_) are made
    u32 clock_ = 0;
    u32 last_ = 0;  // the entry the last Find returned or made (0 while there is none)
    // Every ImageRuns, for MakeRoom.
    ImageRuns* previous_ = nullptr;
    ImageRuns* next_ = nullptr;
    // The image's indices as they were when rows of it were last built again (copy_texels_ of them), and
    // the copy's serial, unique among all copies ever made; 0 while there is none.
    u8* copy_ = nullptr;
    u32 copy_texels_ = 0;
    u32 copy_serial_ = 0;
};

}  // namespace lumora
