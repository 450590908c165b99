// BlitPalette: the palette effects of one direct-colour blit, applied before its rows and undone after.
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ColorRemap;
class ColorTable;
class Render2D;
struct DrawItem;

// What a direct-colour blit does to the colours of its palette: the remap, the palette tint with the colours
// it leaves alone, the colour mask and the darkness (BlitPalette's work), then the tint the spans add to
// every texel. Normalised, so that blits that draw the same colours carry the same values.
struct BlitEffects {
    const ColorRemap* remap = nullptr;   // a usable remap, or null
    const ColorTable* exempt = nullptr;  // with a palette tint only: a non-empty table, or null
    i8 palette_tint[3] = {0, 0, 0};
    i8 tint[3] = {0, 0, 0};  // the texels' tint
    u16 mask = 0x0FFF;       // colour nibbles 0xRGB; 0x0FFF masks nothing
    u8 darkness = 0;         // 0..16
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
    static bool EffectsOf(const DrawItem& item, const ColorTable* palette, BlitEffects& effects);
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
