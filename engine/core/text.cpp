// Text conversions and helpers on NUL-terminated texts.
#include "engine/core/text.h"

#include <cstring>

#include "host/services.h"

namespace lumora {

namespace {

// Digits produced from the least significant up, then reversed; minus sign in front when negative.
template <typename S>
S DecimalText(u32 magnitude, bool negative) {
    char digits[12];
    u32 count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    S text;
    if (negative)
        text += '-';
    while (count > 0)
        text += digits[--count];
    return text;
}

u32 Magnitude(i32 value) {
    return value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
}

// Parses an optional minus sign and decimal digits into a magnitude no larger than max_positive (one more
// when negative).
template <typename C>
bool ParseDecimal(const C* text, u32 length, u32 max_length, u64 max_positive, u64& magnitude,
                  bool& negative) {
    if (length == 0 || length > max_length)
        return false;
    negative = text[0] == '-';
    u32 i = negative ? 1 : 0;
    if (i == length)
        return false;
    u64 limit = negative ? max_positive + 1 : max_positive;
    u64 value = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        u64 digit = static_cast<u64>(text[i] - '0');
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    magnitude = value;
    return true;
}

template <typename C>
bool ParseInt32(const C* text, u32 length, i32& out) {
    u64 magnitude = 0;
    bool negative = false;
    out = 0;
    if (!ParseDecimal(text, length, 11, 0x7FFFFFFFu, magnitude, negative))
        return false;
    out = negative ? static_cast<i32>(0u - static_cast<u32>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

template <typename C>
u32 Length(const C* text) {
    if (!text)
        return 0;
    u32 n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

template <typename C>
void CopyInto(C* dst, u32 capacity, u32 at, const C* src) {
    while (src && *src != 0 && at + 1 < capacity)
        dst[at++] = *src++;
    dst[at] = 0;
}

template <typename C>
void Cat(C* dst, u32 capacity, const C* src) {
    if (!dst || !src || capacity == 0)
        return;
    u32 at = 0;
    while (at + 1 < capacity && dst[at] != 0)
        ++at;
    CopyInto(dst, capacity, at, src);
}

template <typename C>
const C* Find(const C* text, const C* what) {
    if (!text || !what)
        return nullptr;
    for (;; ++text) {
        u32 i = 0;
        while (what[i] != 0 && text[i] == what[i])
            ++i;
        if (what[i] == 0)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

}  // namespace

String IntToStr(i32 value) {
    return DecimalText<String>(Magnitude(value), value < 0);
}
String UIntToStr(u32 value) {
    return DecimalText<String>(value, false);
}
WString IntToWStr(i32 value) {
    return DecimalText<WString>(Magnitude(value), value < 0);
}
WString UIntToWStr(u32 value) {
    return DecimalText<WString>(value, false);
}

bool StrToInt(const String& text, i32& out) {
    return ParseInt32(text.c_str(), text.length(), out);
}
bool WStrToInt(const WString& text, i32& out) {
    return ParseInt32(text.c_str(), text.length(), out);
}

bool WStrToInt64(const WString& text, i64& out) {
    u64 magnitude = 0;
    bool negative = false;
    out = 0;
    if (!ParseDecimal(text.c_str(), text.length(), 20, 0x7FFFFFFFFFFFFFFFull, magnitude, negative))
        return false;
    out = static_cast<i64>(negative ? 0ull - magnitude : magnitude);
    return true;
}

WString Utf8ToWStr(const char* bytes, u32 count) {
    WString text;
    if (!bytes)
        return text;
    text.reserve(count);
    const auto* in = reinterpret_cast<const u8*>(bytes);
    u32 at = 0;
    while (at < count) {
        u8 lead = in[at];
        u32 unit;
        u32 size;
        if (lead < 0x80) {
            unit = lead;
            size = 1;
        } else if ((lead & 0x20) == 0) {
            unit = lead & 0x1F;
            size = 2;
        } else {
            unit = lead & 0x0F;
            size = 3;
        }
        if (count - at < size)
            break;
        for (u32 i = 1; i < size; ++i)
            unit = (unit << 6) | (in[at + i] & 0x3F);
        text += static_cast<char16_t>(unit);
        at += size;
    }
    return text;
}

WString Utf8ToWStr(const String& text) {
    return Utf8ToWStr(text.c_str(), text.length());
}

String WStrToUtf8(const WString& text) {
    String out;
    for (u32 i = 0; i < text.length() && text[i] != 0; ++i) {
        u32 unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

u32 Utf8FitLength(const String& text, u32 capacity) {
    u32 length = 0;
    while (length < text.length() && length < capacity && text[length] != 0)
        ++length;
    if (length == text.length() || text[length] == 0)
        return length;
    while (length > 0 && (static_cast<u8>(text[length]) & 0xC0) == 0x80)
        --length;
    if (length >= 3 && static_cast<u8>(text[length - 3]) == 0xED &&
        (static_cast<u8>(text[length - 2]) & 0xF0) == 0xA0)
        length -= 3;
    return length;
}

void ToLower(char* text, u32 count) {
    if (!text)
        return;
    for (u32 i = 0; i < count; ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] + 0x20);
    }
}

void ToLower(String& text) {
    ToLower(text.data(), text.length());
}

void ToLower(WString& text) {
    host::CharLowerBuff(text.data(), text.length());
}

u32 StrLen(const char* text) {
    return Length(text);
}
u32 StrLen(const char16_t* text) {
    return Length(text);
}

void StrCopy(char* dst, u32 capacity, const char* src) {
    if (dst && capacity > 0)
        CopyInto(dst, capacity, 0, src);
}
void StrCopy(char16_t* dst, u32 capacity, const char16_t* src) {
    if (dst && capacity > 0)
        CopyInto(dst, capacity, 0, src);
}

void StrCat(char* dst, u32 capacity, const char* src) {
    Cat(dst, capacity, src);
}
void StrCat(char16_t* dst, u32 capacity, const char16_t* src) {
    Cat(dst, capacity, src);
}

int StrCompare(const char* a, const char* b) {
    if (!a || !b)
        return 1;
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) {
        ++x;
        ++y;
    }
    if (*x == *y)
        return 0;
    return *y < *x ? -1 : 1;
}

const char* StrFind(const char* text, const char* what) {
    return Find(text, what);
}
const char16_t* StrFind(const char16_t* text, const char16_t* what) {
    return Find(text, what);
}

void* MemCopy(void* dst, const void* src, u32 count) {
    if (dst && src && count > 0)
        memmove(dst, src, count);
    return dst;
}

void MemSet(void* dst, int value, i32 count) {
    if (dst && count > 0)
        memset(dst, value, static_cast<size_t>(count));
}

const char16_t* FindLastChar(const char16_t* first, const char16_t* last, char16_t ch) {
    if (!first || !last)
        return nullptr;
    while (last > first) {
        if (*--last == ch)
            return last;
    }
    return nullptr;
}

}  // namespace lumora
