// ColorRemap: storage.
#include "engine/render/color_remap.h"

namespace lumora {
namespace {

u64 g_last_serial = 0;

}  // namespace

ColorRemap::ColorRemap() : serial(++g_last_serial) {}

void ColorRemap::MarkChanged() {
    serial = ++g_last_serial;
}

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
    MarkChanged();
}

}  // namespace lumora
