// BlitPalette: the palette effects of one direct-colour blit, applied before its rows and undone after.
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ColorRemap;
class ColorTable;
class Render2D;
struct DrawItem;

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
    // A BlitPalette made for the item would apply no effect but the remap it returns in remap (null when
    // none applies): the palette is consistent, and no palette tint, colour mask or darkness applies.
    static bool RemapOnly(const DrawItem& item, const ColorTable* palette, const ColorRemap*& remap);

private:
    enum class Undo : u8 { kNone, kCopyBack, kUnmap };

    Render2D& render_;
    ColorTable* palette_;
    const ColorRemap* remap_ = nullptr;
    const u32* colors_ = nullptr;
    Undo undo_ = Undo::kNone;
};

}  // namespace lumora
