// GroupOptionTexts: the captions and value texts of the party's three settings.
#pragma once

#include "engine/core/types.h"

// GUI strings of the captions of settings 1, 2 and 3.
constexpr lumora::i32 kGroupOptionCaptions[3] = {59, 62, 63};

// The GUI string of setting 1's value: 60 for 0, else 61.
constexpr lumora::i32 GroupOption1Text(lumora::u32 value) {
    return value == 0 ? 60 : 61;
}

// The GUI string of a value 0..5 of setting 2 or 3 (the rarity names from 64 on); -1 above 5, which has
// no text.
constexpr lumora::i32 GroupRarityText(lumora::u32 value) {
    return value <= 5 ? 64 + static_cast<lumora::i32>(value) : -1;
}
