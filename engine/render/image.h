// Image: a texture that pictures cut frames from, registered by name in the renderer.
#pragma once

#include "engine/core/object.h"
#include "engine/core/ref_ptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/render/color_table.h"

namespace lumora {

class ImageRuns;
class Render2D;

enum ImageFlags : u32 {
    kImageKeyed = 0x80000000,       // has colour-key pixels
    kImageBlended = 0x40000000,     // has per-pixel alpha
    kImageOpaqueFixed = 0x20000000  // plain mode: opaque without analysis (never set by the loaders)
};

// Which palette frames with a given palette id use, and whether they blend.
struct ImagePaletteRecord {
    u16 id = 0;
    u8 palette = 0;  // index into Image::palettes
    u8 blend = 0;    // non-zero: frames using this record are blended
};

// Width and height are powers of two, so texel addresses wrap by mask: the texel at 16.16 coordinates
// (u, v) is (((v << row_shift) & v_mask) | (u & u_mask)) >> 16.
class Image : public Object {
public:
    ~Image() override;

    // A new empty image (no pixels, size 0, name ""), held by the returned pointer.
    static RefPtr<Image> Create();
    // Loads the image stored under name (lower-cased) in the renderer's colour mode into image:
    // "<name>.imgp" in direct-colour mode, else "<name>.lmi" when the pack holds it, else "<name>.pcx".
    // 1 on success; 0 when the entry is missing or its file is refused (an "ERROR: " line names the file
    // and the reason), with the image left empty. Called only by Render2D::LoadImage.
    static i32 Load(Image* image, Render2D* renderer, const String& name);
    // A 128 x 128 image in memory: plain mode has zeroed pixels; direct-colour mode sets every index to 1
    // with one palette holding transparent (0) and opaque black (1).
    static void InitBlank(Image* image, Render2D* renderer, const String& name);

    // The palette a frame's palette index selects (-1: the first); null when the image has no such palette.
    ColorTable* GetPalette(i32 palette_index) const {
        if (palette_index == -1)
            palette_index = 0;
        return palette_index >= 0 && palette_index < palette_count ? &palettes[palette_index] : nullptr;
    }
    // Whoever changes the pixels, indices or palette colours of an image that may have been drawn calls
    // this, so that the blitters rebuild what they converted from them.
    void MarkChanged() { ++changes; }

    u16* pixels = nullptr;  // plain mode: 4444 pixels, row-major
    u8* indices = nullptr;  // direct-colour mode: palette indices, row-major
    ImagePaletteRecord* palette_records = nullptr;
    i32 palette_record_count = 0;
    // Every palette's colour array holds 256 entries, zero (transparent) past its count, so that any
    // 8-bit index reads inside it.
    ColorTable* palettes = nullptr;
    i32 palette_count = 0;
    i16 width = 0;
    i16 height = 0;
    u32 u_mask = 0;             // (width - 1) << 16
    u32 v_mask = 0;             // ((height - 1) * width) << 16
    i32 row_shift = 0;          // log2 of the width
    String name;                // the name it was loaded under, lower-cased
    u32 flags = 0;              // ImageFlags
    u32 changes = 0;            // moved by MarkChanged and whenever the loaders replace the contents
    ImageRuns* runs = nullptr;  // owned; the blitters' converted rows, built on first use
};

}  // namespace lumora
