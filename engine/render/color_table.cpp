// ColorTable: resizing, lookup and serials.
#include "engine/render/color_table.h"

namespace lumora {
namespace {

u64 g_last_serial = 0;

}  // namespace

ColorTable::ColorTable() : serial(++g_last_serial) {}

void ColorTable::MarkChanged() {
    serial = ++g_last_serial;
}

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
    MarkChanged();
}

i32 ColorTable::FindOrAdd(u32 colour) {
    for (i32 i = 0; i < count; ++i) {
        if (colors[i] == colour)
            return i;
    }
    if (count >= capacity)
        return -1;
    colors[count] = colour;
    MarkChanged();
    return count++;
}

}  // namespace lumora
