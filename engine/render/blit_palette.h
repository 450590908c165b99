// BlitPalette: the palette effects of one direct-colour blit, applied before its rows and undone after.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/core/types.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/draw_item.h"

namespace lumora {

class Render2D;

// What a direct-colour blit does to the colours of its palette: the remap, the palette tint with the colours
// it leaves alone, the colour mask and the darkness (BlitPalette's work), then the tint the spans add to
// every texel. Normalised, so that blits that draw the same colours carry the same values.
struct BlitEffects {
    const ColorRemap* remap = nullptr;   // a usable remap, or null
    const ColorTable* exempt = nullptr;  // with a palette tint only: a non-empty table, or null
    // The texels' tint steps (red, green, blue) as bytes 0..2.
    u32 tint_key = 0;
    // The palette tint steps as bytes 0..2, the colour mask (nibbles 0xRGB; 0x0FFF masks nothing) in bits
    // 24..39 and the darkness (0..16) in bits 40..47: the words the converted rows are looked up by.
    u64 effects_key = u64{0x0FFF} << 24;

    i8 Tint(int channel) const { return static_cast<i8>(tint_key >> (8 * channel)); }
    i8 PaletteTint(int channel) const { return static_cast<i8>(effects_key >> (8 * channel)); }
    bool PaletteTinted() const { return (effects_key & 0xFFFFFF) != 0; }
    u16 Mask() const { return static_cast<u16>(effects_key >> 24); }
    u8 Darkness() const { return static_cast<u8>(effects_key >> 40); }
};

// The item's palette tint and colour remap are applied to the frame's palette in place and undone when
// the object goes out of scope, so the image's palette is changed only while one blit draws. The colour
// mask and the darkness go into the renderer's work palette instead.
class BlitPalette {
public:
    BlitPalette(Render2D& render, const DrawItem& item, ColorTable* palette);
    ~BlitPalette();
    BlitPalette(const BlitPalette&) = delete;
    BlitPalette& operator=(const BlitPalette&) = delete;

    // The colours the spans read: 256 entries, so that every 8-bit index stays inside (entries past the
    // palette's count are transparent). Null when the palette is missing or inconsistent: draw nothing.
    const u32* Colors() const { return colors_; }
    // The effects a blit of the item applies; false when the palette is missing or inconsistent (a
    // BlitPalette made for it would draw nothing).
    // Inline: it lies on the way of every unscaled piece.
    [[gnu::always_inline]] static bool EffectsOf(const DrawItem& item, const ColorTable* palette,
                                                 BlitEffects& effects) {
        effects.remap = Usable(item.item_remap) ? item.item_remap : nullptr;
        // The two sets of steps lie next to each other: each key is one load of four of their bytes.
        static_assert(offsetof(DrawItem, item_palette_steps) == offsetof(DrawItem, item_tint_steps) + 3 &&
                          __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                      "the steps are read as words");
        const unsigned char* steps = reinterpret_cast<const unsigned char*>(&item) + offsetof(DrawItem, item_tint_steps);
        u32 tint_word, palette_word;
        std::memcpy(&tint_word, steps, sizeof tint_word);
        std::memcpy(&palette_word, steps + 2, sizeof palette_word);
        const ColorTable* exempt = item.item_tint_exempt;
        const u64 palette_tint = palette_word >> 8;
        effects.exempt = palette_tint != 0 && exempt && exempt->count > 0 ? exempt : nullptr;
        effects.tint_key = tint_word & 0xFFFFFF;
        const u64 darkness = item.item_darkness > 16 ? 16 : item.item_darkness;
        effects.effects_key = palette_tint | u64{item.item_mask & 0x0FFFu} << 24 | darkness << 40;
        return Consistent(palette);
    }
    // The palette is there and its count within its colours and a full palette.
    static bool Consistent(const ColorTable* palette) {
        return palette && palette->colors && palette->count >= 0 && palette->count <= palette->capacity &&
               palette->count <= ColorTable::kMaxColors;
    }
    // The remap is there and has colours to replace, within its arrays and a full palette.
    static bool Usable(const ColorRemap* remap) {
        return remap && remap->from && remap->to && remap->count > 0 && remap->count <= remap->capacity &&
               remap->count <= ColorTable::kMaxColors;
    }
    // The 256 colours the spans of a blit read from the palette under the effects (all but the texels'
    // tint), as a BlitPalette made for such an item gives them, without touching the palette. The palette
    // must be consistent.
    static void ColorsOf(const ColorTable& palette, const BlitEffects& effects, u32 out[256]);

private:
    enum class Undo : u8 { kNone, kCopyBack, kUnmap };

    Render2D& render_;
    ColorTable* palette_;
    const ColorRemap* remap_ = nullptr;
    const u32* colors_ = nullptr;
    Undo undo_ = Undo::kNone;
};

}  // namespace lumora
