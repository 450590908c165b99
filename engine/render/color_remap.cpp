// ColorRemap: storage.
#include "engine/render/color_remap.h"

namespace lumora {

ColorRemap::~ColorRemap() {
    delete[] from;
    delete[] to;
}

void ColorRemap::Resize(i32 n) {
    if (n < 0)
        n = 0;
    if (n > kMaxColors)
        n = kMaxColors;
    delete[] from;
    delete[] to;
    from = n > 0 ? new u32[n]() : nullptr;
    to = n > 0 ? new u32[n]() : nullptr;
    capacity = n;
    count = 0;
}

}  // namespace lumora
