// FontStyle: a copy of a font's drawing state that widgets save before they draw with their own and put
// back afterwards.
#pragma once

#include "engine/core/color_shift.h"
#include "engine/core/types.h"
#include "engine/math/fixed.h"

namespace lumora {
class Font;
}

struct FontStyle {
    lumora::Fixed scale_x = lumora::kFixedOne;
    lumora::Fixed scale_y = lumora::kFixedOne;
    lumora::Fixed angle = 0;
    lumora::u32 color = 0xFFF;
    lumora::i32 depth = 0;
    lumora::u8 alpha = 255;
    lumora::ColorShift color_shift;

    // Copies the font's scales, angle, colour, depth, alpha and tint. A null font leaves the tint zero and
    // the other fields as they were.
    void Save(const lumora::Font* font);
    // Writes the saved fields back; a null font is ignored.
    void Restore(lumora::Font* font) const;
};

// The drawing state text widgets start from: scales 1.0, colour 0xFFF, no tint, depth 0, angle 0, alpha
// 255. A null font is ignored.
void ResetStyle(lumora::Font* font);
