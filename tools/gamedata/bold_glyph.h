// How a glyph stands a bold draw (the glyph a second time one pixel to the right): the blank it keeps.
#pragma once

#include "tools/gamedata/canvas.h"

namespace gamedata {

struct BoldBlank {
    int glyph_blank = 0;      // blank pixels of the box around the glyph's ink
    int bold_blank = 0;       // blank pixels of the box around the bold draw's ink
    int filled_counters = 0;  // areas of blank the glyph's ink encloses that the bold draw fills whole

    // Neither a filled box (half the blank or more kept) nor a filled bowl.
    bool Readable() const { return 2 * bold_blank >= glyph_blank && filled_counters == 0; }
};

// `glyph` and `bold` are the same area, ink where alpha is non-zero.
BoldBlank MeasureBold(const Canvas& glyph, const Canvas& bold);

// The glyph drawn bold on a canvas one column wider.
Canvas BoldDraw(const Canvas& glyph);

}  // namespace gamedata
