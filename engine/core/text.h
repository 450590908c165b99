// Text conversions (decimal numbers, UTF-8 and UTF-16, lower-casing) and helpers on NUL-terminated texts.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

namespace lumora {

// Decimal text: a leading minus sign for negative values, no leading zeros, no grouping.
String IntToStr(i32 value);
String UIntToStr(u32 value);
WString IntToWStr(i32 value);
WString UIntToWStr(u32 value);

// Decimal text to a number: an optional leading minus sign and at least one digit, nothing else (at most
// 11 characters, 20 for the 64-bit form). False with out = 0 on any other text and on a value outside
// the output's range.
bool StrToInt(const String& text, i32& out);
bool WStrToInt(const WString& text, i32& out);
bool WStrToInt64(const WString& text, i64& out);

// Decodes count bytes of UTF-8 without validating continuation bytes; a sequence cut off by the end stops
// the decoding there, and a zero byte becomes a zero unit.
WString Utf8ToWStr(const char* bytes, u32 count);
WString Utf8ToWStr(const String& text);
// Encodes each unit up to the first zero unit on its own in one to three bytes (surrogates included).
String WStrToUtf8(const WString& text);
// The byte count of the longest start of UTF-8 text, up to its first zero byte, that fits in capacity bytes
// and ends on a character boundary: a sequence the limit would cut is left out whole, and so is a high
// surrogate (as WStrToUtf8 writes it) whose low half is left out.
u32 Utf8FitLength(const String& text, u32 capacity);

// Lower-cases the ASCII capitals A to Z only.
void ToLower(char* text, u32 count);
void ToLower(String& text);
// Unicode lower-casing of the whole length.
void ToLower(WString& text);

// Length of a NUL-terminated text; null gives 0.
u32 StrLen(const char* text);
u32 StrLen(const char16_t* text);

// Copies src into dst, which holds capacity characters including the terminator; the copy is cut to fit
// and always terminated. A null src leaves dst empty; a null dst or a capacity of 0 does nothing.
void StrCopy(char* dst, u32 capacity, const char* src);
void StrCopy(char16_t* dst, u32 capacity, const char16_t* src);
// Appends src to the text in dst (capacity as for StrCopy); does nothing when either is null.
void StrCat(char* dst, u32 capacity, const char* src);
void StrCat(char16_t* dst, u32 capacity, const char16_t* src);

// Compares unsigned bytes from the start: -1 when b orders before a, 1 when b orders after a, 0 when equal;
// 1 when either is null.
int StrCompare(const char* a, const char* b);

// The first occurrence of what in text, or null (also when either is null). An empty what matches at the
// start.
const char* StrFind(const char* text, const char* what);
const char16_t* StrFind(const char16_t* text, const char16_t* what);

// Copies count bytes; returns dst.
void* MemCopy(void* dst, const void* src, u32 count);
// Fills count bytes with value; does nothing for a null dst or a count of 0 or less.
void MemSet(void* dst, int value, i32 count);

// The last ch in [first, last), or null.
const char16_t* FindLastChar(const char16_t* first, const char16_t* last, char16_t ch);

}  // namespace lumora
