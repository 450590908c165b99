// Bounded little-endian reader over bytes it does not own (pool scratch, a loaded entry).
#pragma once

#include <cstring>

#include "engine/core/types.h"

namespace lumora {

// Every read checks what remains: when fewer bytes are left than it needs, it returns false (or null)
// and changes neither the destination nor the position.
class ByteReader {
public:
    ByteReader(const u8* data, u32 size) : data_(data), size_(data ? size : 0) {}

    u32 Size() const { return size_; }
    u32 Position() const { return position_; }
    u32 Remaining() const { return size_ - position_; }

    bool ReadU8(u8& out) { return ReadLE(out); }
    bool ReadU16(u16& out) { return ReadLE(out); }
    bool ReadU32(u32& out) { return ReadLE(out); }
    // Copies n bytes to destination.
    bool ReadBytes(void* destination, u32 n) {
        if (n == 0)
            return true;
        const u8* from = Take(n);
        if (!from)
            return false;
        memcpy(destination, from, n);
        return true;
    }
    bool Skip(u32 n) { return n == 0 || Take(n) != nullptr; }
    // The next n bytes, which the position then passes; null when fewer remain (and for n = 0).
    const u8* Take(u32 n) {
        if (n == 0 || n > Remaining())
            return nullptr;
        const u8* at = data_ + position_;
        position_ += n;
        return at;
    }

private:
    template <typename U>
    bool ReadLE(U& out) {
        const u8* at = Take(sizeof(U));
        if (!at)
            return false;
        U value = 0;
        for (u32 i = 0; i < sizeof(U); ++i)
            value |= static_cast<U>(U{at[i]} << (8 * i));
        out = value;
        return true;
    }

    const u8* data_;
    u32 size_;
    u32 position_ = 0;
};

}  // namespace lumora
