// ColorTable: resizing and lookup.
#include "engine/render/color_table.h"

namespace lumora {

ColorTable::~ColorTable() {
    delete[] colors;
}

void ColorTable::Resize(i32 n) {
    if (n < 0)
        n = 0;
    if (n > kMaxColors)
        n = kMaxColors;
    delete[] colors;
    colors = n > 0 ? new u32[n]() : nullptr;
    capacity = n;
    count = n;
}

i32 ColorTable::FindOrAdd(u32 colour) {
    for (i32 i = 0; i < count; ++i) {
        if (colors[i] == colour)
            return i;
    }
    if (count >= capacity)
        return -1;
    colors[count] = colour;
    return count++;
}

}  // namespace lumora
