// Little-endian stores and loads of 16- and 32-bit values at a byte address, for fixed-layout records.
#pragma once

#include "engine/core/types.h"

namespace lumora {

inline void PutU16(u8* at, u32 value) {
    at[0] = static_cast<u8>(value);
    at[1] = static_cast<u8>(value >> 8);
}

inline void PutU32(u8* at, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        at[i] = static_cast<u8>(value >> (8 * i));
}

inline u32 GetU16(const u8* at) {
    return static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8;
}

inline u32 GetU32(const u8* at) {
    return GetU16(at) | GetU16(at + 2) << 16;
}

}  // namespace lumora
