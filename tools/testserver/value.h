// Field values as scenarios and tests write them: numbers, texts, bytes, cells, lists and wildcards.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testserver {

using Bytes = std::vector<uint8_t>;

struct Cell {
    int x = 0;
    int y = 0;

    auto operator<=>(const Cell&) const = default;
};

struct Location {
    int x = 0;
    int y = 0;
    int z = 0;
};

// One field's value. A cell, a location, an array and the elements of a repeated part are lists; an
// element of several fields is a list of its field values. Any() matches every value in a filter.
class Value {
public:
    enum class Type { kNumber, kReal, kText, kBytes, kList, kAny };

    Value() = default;  // the number 0
    template <std::integral T>
    Value(T number) : number_(static_cast<int64_t>(number)) {}
    Value(double real) : type_(Type::kReal), real_(real) {}
    Value(const char* text) : type_(Type::kText), text_(text) {}
    Value(std::string text) : type_(Type::kText), text_(std::move(text)) {}
    Value(Cell cell) : type_(Type::kList), list_{cell.x, cell.y} {}
    Value(Location location) : type_(Type::kList), list_{location.x, location.y, location.z} {}

    static Value Raw(Bytes bytes);
    static Value List(std::vector<Value> items);
    static Value Any();

    Type type() const { return type_; }
    bool IsNumber() const { return type_ == Type::kNumber; }
    bool IsList() const { return type_ == Type::kList; }
    int64_t number() const { return number_; }
    double real() const { return type_ == Type::kReal ? real_ : static_cast<double>(number_); }
    // A text's bytes (UTF-8 for text kinds), or raw bytes.
    const std::string& text() const { return text_; }
    Bytes bytes() const { return Bytes(text_.begin(), text_.end()); }
    const std::vector<Value>& list() const { return list_; }

    // Whether `actual`, a decoded field, matches this value used as a filter: equal, or Any() in place of
    // the value or of a list item. A single value matches a list of that one item.
    bool Matches(const Value& actual) const;
    bool operator==(const Value& other) const;

    // The value in scenario syntax: 12, -3, 1.5, "text", hex:00ff, 12,7, 10:1:100,11:2:50, *.
    std::string ToString() const;

private:
    Type type_ = Type::kNumber;
    int64_t number_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<Value> list_;
};

// Field name and value pairs, in the order given: the fields of a packet to send, or the filters of an
// expectation or rule.
using FieldValues = std::vector<std::pair<std::string, Value>>;

// Parses one value in scenario syntax; throws Error when it is malformed. A bare word is a text.
Value ParseValue(std::string_view token);

// A text in double quotes with \" \\ \n \t \0 and \xNN escapes for the bytes that need them.
std::string QuoteText(std::string_view text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// UTF-8 to UTF-16 units; throws Error on malformed UTF-8.
std::u16string Utf8ToUtf16(std::string_view text);
// The longest start of UTF-8 `text` that fits `max_bytes` without splitting a character.
std::string Utf8Prefix(std::string_view text, size_t max_bytes);
// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Bytes as spaced hexadecimal pairs: "09 08 0c 07".
std::string HexDump(const uint8_t* data, size_t size);
inline std::string HexDump(const Bytes& bytes) {
    return HexDump(bytes.data(), bytes.size());
}
// Hexadecimal digits to bytes (an even number of digits; spaces are skipped); throws Error otherwise.
Bytes ParseHex(std::string_view digits);

}  // namespace testserver
