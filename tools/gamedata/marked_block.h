// Blocks of the description files: a u32 marker, the u32 file offset at which the block ends, a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/gamedata/bytes.h"
#include "tools/gamedata/write_mode.h"

namespace gamedata {

inline constexpr uint32_t kBlockMarker = 0xAAAAAAAA;

// The text and a zero byte.
inline void PutZeroText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    PutU8(out, 0);
}

// Writes the marker and the block end around a body written by body(out), which starts after them.
// Checked: no other marker or block end than the true ones.
template <typename Body>
void PutMarkedBlock(Bytes& out, WriteMode mode, const std::optional<uint32_t>& marker,
                    const std::optional<uint32_t>& block_end, Body body) {
    Check(mode, !marker || *marker == kBlockMarker, "block marker other than 0xAAAAAAAA");
    const size_t head = out.size();
    PutU32(out, marker.value_or(kBlockMarker));
    PutU32(out, 0);
    body(out);
    const auto end = static_cast<uint32_t>(out.size());
    Check(mode, !block_end || *block_end == end, "block end other than the block's end");
    const uint32_t written = block_end.value_or(end);
    for (size_t i = 0; i < 4; ++i)
        out[head + 4 + i] = static_cast<uint8_t>(written >> (8 * i));
}

}  // namespace gamedata
