// ColorTable: a palette of up to 256 colours (direct-colour mode: RGB565 in bits 0-15, alpha in 16-23).
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ColorTable {
public:
    static constexpr i32 kMaxColors = 256;

    ColorTable() = default;
    ~ColorTable();
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

    // n clamped to 0..256; capacity and count become n; the old colours are not kept (new ones are 0).
    void Resize(i32 n);
    // The index of the first equal colour; else appends it when there is room; -1 when the table is full.
    i32 FindOrAdd(u32 colour);

    u32* colors = nullptr;
    i32 capacity = 0;
    i32 count = 0;
};

}  // namespace lumora
