// ImageFrame: setting a frame from an image, with the analysis of its 4444 pixels.
#include "engine/render/image_frame.h"

namespace lumora {
namespace {

// Decides how a frame cut from an image has to be drawn, and finds where its visible part begins.
// Set stores the rectangle as given and derives the flags from the palette records of an indexed
// image, or from the image's flags and pixels otherwise. Rectangles may reach outside the image,
// so both scans cut them to it before reading texels.
constexpr u32 kKindFlags = kImageKeyed | kImageBlended;

// The keyed and blended flags of the pixels inside the rectangle, cut to the image; the scan stops once
// both were seen.
u32 AnalysePixels(const Image& image, i32 x0, i32 y0, i32 w, i32 h) {
    const i32 left = x0 > 0 ? x0 : 0;
    const i32 top = y0 > 0 ? y0 : 0;
    const i32 right = x0 + w < image.width ? x0 + w : image.width;
    const i32 bottom = y0 + h < image.height ? y0 + h : image.height;
    u32 seen = 0;
    // A rectangle wholly outside the image leaves the range empty and the result 0. The early stop
    // is tested between rows.
    for (i32 y = top; y < bottom && seen != kKindFlags; ++y) {
        const u16* row = image.pixels + y * image.width;
        for (i32 x = left; x < right; ++x) {
            if ((row[x] & 0x0FFF) == 0x0F0F)
                seen |= kImageKeyed;
            // A key pixel, 0x0F0F, has alpha 0 and so counts as blended too; Set masks the result
            // with the image's own flags to drop that where the image has no alpha.
            if ((row[x] >> 12) < 0xF)
                seen |= kImageBlended;
        }
    }
    return seen;
}

}  // namespace

i32 FirstInkRow(const ImageFrame& frame) {
    const Image* img = frame.image.Get();
    if (!img)
        return -1;
    // Stays null for a 4444 image, which is also how the loop below chooses its visibility test.
    const ColorTable* palette = img->indices ? img->GetPalette(frame.palette_index) : nullptr;
    if (!img->pixels && (!palette || !palette->colors))
        return -1;
    const i32 left = frame.x > 0 ? frame.x : 0;
    const i32 right = frame.x + frame.w < img->width ? frame.x + frame.w : img->width;
    const i32 top = frame.y > 0 ? frame.y : 0;
    const i32 bottom = frame.y + frame.h < img->height ? frame.y + frame.h : img->height;
    for (i32 y = top; y < bottom; ++y) {
        for (i32 x = left; x < right; ++x) {
            const i32 at = y * img->width + x;
            const bool ink = palette ? (palette->colors[img->indices[at]] & 0x00FF0000) != 0
                                     : (img->pixels[at] >> 12) != 0;
            if (ink)
                return y - frame.y;
        }
    }
    return -1;
}

void ImageFrame::Set(const RefPtr<Image>& source, i16 x0, i16 y0, i16 w0, i16 h0, bool analyse, i16 id) {
    image = source;
    x = x0;
    y = y0;
    w = w0;
    h = h0;
    palette_id = id;
    // Remains 0 when there is no image, or when it has neither indices nor pixels.
    flags = 0;
    const Image* img = image.Get();
    if (!img)
        return;
    if (img->indices) {
        flags = kImageKeyed;
        for (i32 i = 0; i < img->palette_record_count; ++i) {
            const ImagePaletteRecord& record = img->palette_records[i];
            // Compared as 32-bit values, so an id of -1 matches no record, not even one stored as
            // 65535.
            if (i32{record.id} != id)
                continue;
            palette_index = record.palette;
            if (record.blend)
                flags = kImageKeyed | kImageBlended;
            break;
        }
    } else if (img->pixels) {
        if (img->flags & kImageOpaqueFixed)
            flags = kImageOpaqueFixed;
        else if (!analyse)
            flags = img->flags & kKindFlags;
        else if (img->flags & kKindFlags)
            flags = AnalysePixels(*img, x, y, w, h) & img->flags;
    }
}

}  // namespace lumora
