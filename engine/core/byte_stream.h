// In-memory byte buffer with one read and write position; numbers are little-endian.
#pragma once

#include <type_traits>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"

namespace lumora {

// Every read checks what remains: when fewer bytes are left than it needs, it returns false and changes
// neither the destination nor the position. Writes grow the stream (zero fill up to the position) and
// overwrite what is there; they always succeed.
class ByteStream {
public:
    // Size of the per-hero hotkey record moved by ReadBlock84 and WriteBlock84.
    static constexpr u32 kBlock84Size = 84;

    ByteStream() = default;

    // Sets the size to n; new bytes take the fill byte. The position is not changed.
    void resize(u32 n, u8 fill = 0) { bytes_.resize(n, fill); }
    u32 Size() const { return bytes_.size(); }
    u8* Data() { return bytes_.data(); }
    const u8* Data() const { return bytes_.data(); }
    // Size 0 and position 0; the storage is kept.
    void Clear();
    // Exchanges the stream's bytes with bytes, without copying them. The position is not changed.
    void SwapBytes(Vector<u8>& bytes) { bytes_.swap(bytes); }

    u32 Position() const { return position_; }
    // Bytes between the position and the end (0 when the position lies beyond the end).
    u32 Remaining() const { return position_ < Size() ? Size() - position_ : 0; }
    // Returns the old position.
    u32 SetPosition(u32 position);
    // Adds n to the position and returns the new one.
    u32 Skip(u32 n);

    // Copies n bytes to destination (a null destination skips them).
    bool ReadBytes(void* destination, u32 n);
    // Copies n UTF-16LE units (2n bytes).
    bool ReadWChars(char16_t* destination, u32 n);
    bool ReadBlock84(void* destination) { return ReadBytes(destination, kBlock84Size); }
    // A null destination skips the value.
    bool ReadU8(u8* out) { return ReadLE(out); }
    bool ReadU16(u16* out) { return ReadLE(out); }
    bool ReadU32(u32* out) { return ReadLE(out); }
    bool ReadU64(u64* out) { return ReadLE(out); }
    bool ReadU8(u8& out) { return ReadLE(&out); }
    bool ReadU16(u16& out) { return ReadLE(&out); }
    bool ReadU32(u32& out) { return ReadLE(&out); }
    bool ReadU64(u64& out) { return ReadLE(&out); }
    bool ReadI8(i8& out) { return ReadSigned(out); }
    bool ReadI16(i16& out) { return ReadSigned(out); }
    bool ReadI32(i32& out) { return ReadSigned(out); }
    bool ReadI64(i64& out) { return ReadSigned(out); }

    void WriteBytes(const void* source, u32 n);
    void WriteWChars(const char16_t* source, u32 n);
    void WriteBlock84(const void* source) { WriteBytes(source, kBlock84Size); }
    void WriteU8(u8 value) { WriteLE(value); }
    void WriteU16(u16 value) { WriteLE(value); }
    void WriteU32(u32 value) { WriteLE(value); }
    void WriteU64(u64 value) { WriteLE(value); }
    void WriteI8(i8 value) { WriteLE(static_cast<u8>(value)); }
    void WriteI16(i16 value) { WriteLE(static_cast<u16>(value)); }
    void WriteI32(i32 value) { WriteLE(static_cast<u32>(value)); }
    void WriteI64(i64 value) { WriteLE(static_cast<u64>(value)); }

    // Writes the characters and a terminating zero byte.
    void WriteString(const String& text);
    // Reads a zero-terminated narrow text (the zero is consumed, not stored); the end of the stream also
    // ends the text. False when the position is already at the end. The text is cleared first.
    bool ReadString(String& text);
    // Reads a zero-terminated UTF-16LE text; the end after a whole unit also ends it. False when the
    // position is at the end, and when a single byte is left over (it is consumed; the units read so far
    // stay in text).
    bool ReadWString(WString& text);
    // Reads a zero-terminated UTF-8 text as ReadString does and decodes it.
    bool ReadUtf8(WString& text);

private:
    // Room for n bytes at the position: false when they are not all there.
    bool Has(u32 n) const { return u64{position_} + n <= Size(); }
    // Grows the stream so that n bytes fit at the position; returns where they go.
    u8* Reserve(u32 n);

    template <typename U>
    bool ReadLE(U* out) {
        if (!Has(sizeof(U)))
            return false;
        if (out) {
            U value = 0;
            for (u32 i = 0; i < sizeof(U); ++i)
                value |= static_cast<U>(U{bytes_[position_ + i]} << (8 * i));
            *out = value;
        }
        position_ += sizeof(U);
        return true;
    }
    template <typename S>
    bool ReadSigned(S& out) {
        using U = std::make_unsigned_t<S>;
        U value;
        if (!ReadLE(&value))
            return false;
        out = static_cast<S>(value);
        return true;
    }
    template <typename U>
    void WriteLE(U value) {
        u8* at = Reserve(sizeof(U));
        for (u32 i = 0; i < sizeof(U); ++i)
            at[i] = static_cast<u8>(value >> (8 * i));
    }

    Vector<u8> bytes_;  // the count is the stream's size
    u32 position_ = 0;  // read and write position
    String scratch_;    // holds the raw bytes of ReadUtf8
};

}  // namespace lumora
