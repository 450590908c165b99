// BlitPalette: palette tint, remap, colour mask and darkness around one direct-colour blit.
#include "engine/render/blit_palette.h"

#include <cstring>

#include "engine/render/color_effects.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/render/draw_item.h"
#include "engine/render/render2d.h"

namespace lumora {
namespace {

constexpr i32 kFullPalette = ColorTable::kMaxColors;

// Only the low 12 bits count, so 0xFFFF masks nothing either.
bool Masked(const DrawItem& item) {
    return (item.item_mask & 0x0FFF) != 0x0FFF;
}

bool PaletteTinted(const DrawItem& item) {
    const i8* steps = item.item_palette_steps;
    return steps[0] != 0 || steps[1] != 0 || steps[2] != 0;
}

}  // namespace

void BlitPalette::ColorsOf(const ColorTable& palette, const BlitEffects& effects, u32 out[256]) {
    const i32 count = palette.count;
    const bool masked = effects.Mask() != 0x0FFF;
    // Mirrors the constructor's choice between the palette's own array and the zero-padded work
    // palette. Entries past the count are read from the palette only when it has room for all 256.
    const bool through_work = masked || effects.Darkness() != 0 || palette.capacity < kFullPalette;
    for (i32 i = 0; i < kFullPalette; ++i)
        out[i] = i < count ? palette.colors[i] : (through_work ? 0 : palette.colors[i]);
    if (effects.PaletteTinted()) {
        TintColors(effects.exempt, out, count, effects.PaletteTint(0), effects.PaletteTint(1),
                   effects.PaletteTint(2));
        if (effects.remap)
            RemapColorsLinear(*effects.remap, out, count);
    } else if (effects.remap) {
        // Scratch only: out is a copy, so the replacements are never undone.
        i32 replaced[ColorRemap::kMaxColors];
        RemapColorsSorted(out, count, *effects.remap, replaced);
    }
    if (masked)
        MaskColors(effects.Mask(), out, count);
    DarkenColors(effects.Darkness(), out, count);
}

BlitPalette::BlitPalette(Render2D& render, const DrawItem& item, ColorTable* palette)
    : render_(render), palette_(palette) {
    // Leaves colors_ null and undo_ at kNone, so the destructor touches nothing.
    if (!BlitPalette::Consistent(palette))
        return;
    const i8* steps = item.item_palette_steps;
    remap_ = BlitPalette::Usable(item.item_remap) ? item.item_remap : nullptr;
    if (PaletteTinted(item)) {
        // Must come before the tint. The saved copy also predates the remap below, so copying it
        // back undoes both.
        CopyPalette(*palette, render.saved_palette);
        undo_ = Undo::kCopyBack;
        TintPalette(item.item_tint_exempt, *palette, steps[0], steps[1], steps[2]);
        if (remap_)
            RemapPaletteLinear(*remap_, *palette);
    } else if (remap_) {
        // remap_index records what the destructor needs to reverse the remap. It and saved_palette
        // belong to the renderer, so two of these objects with work to undo must not overlap on
        // one renderer.
        RemapPaletteSorted(*palette, *remap_, render.remap_index);
        undo_ = Undo::kUnmap;
    }

    const bool masked = Masked(item);
    const bool darkened = item.item_darkness != 0;
    // With room for 256 entries and no further effect, the spans can read the palette directly,
    // whatever their 8-bit index.
    if (!masked && !darkened && palette->capacity >= kFullPalette) {
        colors_ = palette->colors;
        return;
    }
    ColorTable& work = render.work_palette;
    if (work.capacity < kFullPalette)
        work.Resize(kFullPalette);
    // Copied after the tint and remap, so the work palette includes them.
    CopyPalette(*palette, work);
    if (masked)
        MaskPalette(item.item_mask, work);
    if (darkened)
        DarkenPalette(item.item_darkness, work);
    // With a count of 16 this clears 240 entries, 960 bytes; the resize above guarantees the room.
    std::memset(work.colors + work.count, 0, sizeof(u32) * static_cast<u32>(kFullPalette - work.count));
    colors_ = work.colors;
}

BlitPalette::~BlitPalette() {
    // With kNone the palette was never changed, so nothing is restored.
    if (undo_ == Undo::kCopyBack)
        CopyPalette(render_.saved_palette, *palette_);
    else if (undo_ == Undo::kUnmap)
        UnmapPaletteSorted(*remap_, render_.remap_index, *palette_);
}

}  // namespace lumora
