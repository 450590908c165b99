// Byte helpers of the game data writer tests: expected files joined from literal groups, little-endian reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "tools/gamedata/bytes.h"

namespace gamedata::test {

// The concatenation of literal byte groups, so that expected files can be written field by field.
inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Appends bytes given literally.
inline void Put(Bytes& out, std::initializer_list<uint8_t> bytes) {
    out.insert(out.end(), bytes);
}

inline Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A 32-bit value as its four little-endian bytes.
inline Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// A text with its terminating NUL.
inline Bytes Z(std::string_view text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline uint16_t U16At(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

inline uint32_t U32At(const Bytes& bytes, size_t at) {
    return uint32_t{U16At(bytes, at)} | uint32_t{U16At(bytes, at + 2)} << 16;
}

}  // namespace gamedata::test
