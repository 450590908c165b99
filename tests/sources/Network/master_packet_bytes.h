// Server records for tests, written field by field at the offsets of the packet tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace master_test {

// Bytes written out one value each.
inline std::string Raw(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Lower-case hexadecimal text of bytes, for readable comparisons.
inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

// A zeroed record of `size` bytes with its header; fields are put at their offsets, little-endian.
class Record {
public:
    Record(uint8_t size, uint8_t type) : bytes_(size, '\0') {
        bytes_[0] = static_cast<char>(size);
        bytes_[1] = static_cast<char>(type);
    }
    Record& U8(size_t at, uint8_t value) {
        bytes_.at(at) = static_cast<char>(value);
        return *this;
    }
    Record& U16(size_t at, uint16_t value) { return U8(at, uint8_t(value)).U8(at + 1, uint8_t(value >> 8)); }
    Record& U32(size_t at, uint32_t value) {
        return U16(at, uint16_t(value)).U16(at + 2, uint16_t(value >> 16));
    }
    Record& Bytes(size_t at, const std::string& data) {
        for (size_t i = 0; i < data.size(); ++i)
            bytes_.at(at + i) = data[i];
        return *this;
    }
    Record& Wide(size_t at, const std::u16string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            U16(at + 2 * i, text[i]);
        return *this;
    }
    operator std::string() const { return bytes_; }
    // Records one after the other, as they travel.
    friend std::string operator+(const Record& a, const Record& b) { return a.bytes_ + b.bytes_; }
    friend std::string operator+(const std::string& a, const Record& b) { return a + b.bytes_; }

private:
    std::string bytes_;
};

}  // namespace master_test
