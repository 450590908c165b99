// ImageFrame: the rectangle of an image that a picture piece shows.
#pragma once

#include "engine/core/ref_ptr.h"
#include "engine/core/types.h"
#include "engine/render/image.h"

namespace lumora {

// Copying copies every field and adds a reference to the image; destruction releases it.
struct ImageFrame {
    // Takes the image (a new reference), the rectangle and palette_id, and the flags the blitters need.
    // Indexed image: drawable (keyed); the first palette record with palette_id gives palette_index and,
    // when it blends, the blended flag too (without one palette_index is kept). 4444 image: the image's
    // opaque-without-analysis flag alone when it has it; else its keyed and blended flags, which with
    // analyse are kept only when the rectangle (cut to the image) holds such pixels.
    void Set(const RefPtr<Image>& source, i16 x0, i16 y0, i16 w0, i16 h0, bool analyse, i16 id);

    RefPtr<Image> image;
    ImageFrame* next_variant = nullptr;  // the same picture at other sizes; the chain ends with null
    i16 x = 0;                           // source rectangle in the image
    i16 y = 0;
    i16 w = 0;
    i16 h = 0;
    u32 flags = 0;           // 0x80000000 keyed, 0x40000000 blended, 0x20000000 opaque without analysis
    i16 palette_id = -1;     // the palette the frame asks for
    i16 palette_index = -1;  // that palette's number in the image; -1 is the image's first palette
};

// The first row of the frame (0 its top) holding a visible texel: of an indexed image, one whose colour in
// the frame's palette has an alpha byte other than 0; of a 4444 image, one whose alpha is not 0. -1 when no
// row does, or when the frame's image has no texels or no such palette; what lies outside the image holds
// none.
i32 FirstInkRow(const ImageFrame& frame);

}  // namespace lumora
