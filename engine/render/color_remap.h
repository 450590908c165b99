// ColorRemap and ColorRemapSet: colour replacements drawn into palettes (monster and skin recolouring).
#pragma once

#include "engine/core/types.h"

namespace lumora {

class ByteStream;

// A palette colour equal to from[j] is drawn as to[j], for j below count.
class ColorRemap {
public:
    static constexpr i32 kMaxColors = 256;

    ColorRemap();
    ~ColorRemap();
    ColorRemap(const ColorRemap&) = delete;
    ColorRemap& operator=(const ColorRemap&) = delete;

    // capacity = n clamped to 0..256, count 0, two new zeroed arrays (the old ones are freed).
    void Resize(i32 n);
    // Whoever changes the pairs or the count of a remap that may have been drawn with calls this, so that
    // the blitters convert again what they converted through it.
    void MarkChanged();

    u32* from = nullptr;
    u32* to = nullptr;
    i32 capacity = 0;
    i32 count = 0;
    // Never the same for two remaps, nor for one remap before and after Resize or MarkChanged: a remap
    // made where a freed one lived has a serial of its own.
    u64 serial = 0;
};

// The remaps of one "_plt.dat" file, each with a zero-terminated name of at most 39 characters.
class ColorRemapSet {
public:
    static constexpr i32 kHeaderSize = 40;

    ColorRemapSet() = default;
    ~ColorRemapSet();
    ColorRemapSet(const ColorRemapSet&) = delete;
    ColorRemapSet& operator=(const ColorRemapSet&) = delete;

    // Frees what the set held and reads the whole stream from its start. A remap of more than 256 pairs
    // keeps the first 256 (the rest of its colours are skipped). False (the set left empty, an "ERROR: "
    // line logged) for a truncated file or a name that fills its field without a terminator.
    bool Load(ByteStream& stream);
    void Free();
    // The remap whose header name equals name, or null.
    const ColorRemap* Find(const char* name) const;
    // The header name of remap i ("" outside 0..count - 1).
    const char* NameOf(i32 i) const;

    i32 count = 0;
    ColorRemap* remaps = nullptr;
    char* headers = nullptr;  // count * kHeaderSize bytes
};

}  // namespace lumora
