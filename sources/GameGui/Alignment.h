// Alignment: placement bits of a picture or a text inside a widget.
#pragma once

#include "engine/core/types.h"

// Without a horizontal bit the content sits at the left edge, without a vertical bit at the top edge.
struct Alignment {
    enum Enum : lumora::u16 {
        AlignLeft = 0x1,
        AlignRight = 0x2,
        AlignCenterX = 0x4,
        AlignTop = 0x8,
        AlignBottom = 0x10,
        AlignCenterY = 0x20,
    };
    // Frames, icon buttons and button captions.
    static constexpr lumora::u16 kCentered = AlignCenterX | AlignCenterY;
    // Text widgets.
    static constexpr lumora::u16 kTopLeft = AlignLeft | AlignTop;

    // The offset of content of size inside room along one axis: centred ((room - size) / 2, halved
    // arithmetically), at the far edge (room - size), or both added when both bits are set.
    static lumora::i32 Offset(lumora::u16 bits, lumora::u16 center_bit, lumora::u16 far_bit, lumora::i32 room,
                              lumora::i32 size) {
        lumora::i32 offset = 0;
        if (bits & center_bit)
            offset += (room - size) >> 1;
        if (bits & far_bit)
            offset += room - size;
        return offset;
    }
};
