// ColorTable: a palette of up to 256 colours (direct-colour mode: RGB565 in bits 0-15, alpha in 16-23).
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ColorTable {
public:
    static constexpr i32 kMaxColors = 256;

    ColorTable();
    ~ColorTable();
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

    // n clamped to 0..256; capacity and count become n; the old colours are not kept (new ones are 0).
    void Resize(i32 n);
    // The index of the first equal colour; else appends it when there is room; -1 when the table is full.
    i32 FindOrAdd(u32 colour);
    // Whoever changes the colours of a table that may have been drawn with (as a tint's exempt colours)
    // calls this, so that the blitters convert again what they converted through it.
    void MarkChanged();

    u32* colors = nullptr;
    i32 capacity = 0;
    i32 count = 0;
    // Never the same for two tables, nor for one table before and after Resize, an added colour or
    // MarkChanged: a table made where a freed one lived has a serial of its own.
    u64 serial = 0;
};

}  // namespace lumora
