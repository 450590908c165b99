// Number and UTF conversions, lower-casing and the NUL-terminated text helpers.
#include "engine/core/text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/std_strings.h"

namespace lumora {
namespace {

TEST(IntToText, DecimalWithoutPaddingOrGrouping) {
    EXPECT_EQ(Str(IntToStr(0)), "0");
    EXPECT_EQ(Str(IntToStr(-7)), "-7");
    EXPECT_EQ(Str(IntToStr(1234567)), "1234567");
    EXPECT_EQ(Str(IntToStr(INT32_MIN)), "-2147483648");
    EXPECT_EQ(Str(IntToStr(INT32_MAX)), "2147483647");
    EXPECT_EQ(Str(UIntToStr(0xFFFFFFFFu)), "4294967295");
    EXPECT_EQ(Str(IntToWStr(-305)), u"-305");
    EXPECT_EQ(Str(IntToWStr(INT32_MIN)), u"-2147483648");
    EXPECT_EQ(Str(UIntToWStr(100)), u"100");
}

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    i64 value;

    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class TextToInt : public testing::TestWithParam<ParseCase> {};

TEST_P(TextToInt, Narrow) {
    const ParseCase& c = GetParam();
    i32 out = 55;
    EXPECT_EQ(StrToInt(String(c.text), out), c.ok);
    EXPECT_EQ(out, c.value);
}

TEST_P(TextToInt, Wide) {
    const ParseCase& c = GetParam();
    std::u16string wide(c.text, c.text + strlen(c.text));
    i32 out = 55;
    EXPECT_EQ(WStrToInt(WString(wide.c_str()), out), c.ok);
    EXPECT_EQ(out, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextToInt,
    testing::Values(ParseCase{"positive", "12", true, 12}, ParseCase{"negative", "-12", true, -12},
                    ParseCase{"zero", "0", true, 0}, ParseCase{"leading_zeros", "00000000042", true, 42},
                    ParseCase{"maximum", "2147483647", true, INT32_MAX},
                    ParseCase{"minimum", "-2147483648", true, INT32_MIN},
                    ParseCase{"above_maximum", "2147483648", false, 0},
                    ParseCase{"below_minimum", "-2147483649", false, 0},
                    ParseCase{"eleven_digits", "99999999999", false, 0},
                    ParseCase{"twelve_digits", "000000000001", false, 0},
                    ParseCase{"trailing_letter", "12a", false, 0}, ParseCase{"plus_sign", "+1", false, 0},
                    ParseCase{"inner_minus", "1-2", false, 0}, ParseCase{"space", " 1", false, 0},
                    ParseCase{"empty", "", false, 0}, ParseCase{"minus_only", "-", false, 0}),
    [](const auto& info) { return info.param.name; });

TEST(TextToInt64, RangeAndLength) {
    i64 out = 1;
    EXPECT_TRUE(WStrToInt64(WString(u"-9223372036854775808"), out));
    EXPECT_EQ(out, INT64_MIN);
    EXPECT_TRUE(WStrToInt64(WString(u"9223372036854775807"), out));
    EXPECT_EQ(out, INT64_MAX);
    EXPECT_TRUE(WStrToInt64(WString(u"12345678901234"), out));
    EXPECT_EQ(out, 12345678901234);
    EXPECT_FALSE(WStrToInt64(WString(u"9223372036854775808"), out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(WStrToInt64(WString(u"000000000000000000001"), out));
    EXPECT_FALSE(WStrToInt64(WString(u"12x"), out));
    EXPECT_FALSE(WStrToInt64(WString(u""), out));
}

struct UtfCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;

    friend void PrintTo(const UtfCase& c, std::ostream* os) { *os << c.name; }
};

class UtfBothWays : public testing::TestWithParam<UtfCase> {};

TEST_P(UtfBothWays, Decodes) {
    const UtfCase& c = GetParam();
    EXPECT_EQ(Str(Utf8ToWStr(c.utf8.data(), static_cast<u32>(c.utf8.size()))), c.utf16);
}

TEST_P(UtfBothWays, Encodes) {
    const UtfCase& c = GetParam();
    EXPECT_EQ(Str(WStrToUtf8(WString(c.utf16.c_str()))), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UtfBothWays,
    testing::Values(UtfCase{"empty", "", u""}, UtfCase{"ascii", "abc", u"abc"},
                    UtfCase{"two_byte_low", "\xC2\x80", u"\u0080"},
                    UtfCase{"two_byte", "\xC3\xA9", u"\u00E9"},
                    UtfCase{"two_byte_high", "\xDF\xBF", u"\u07FF"},
                    UtfCase{"three_byte_low", "\xE0\xA0\x80", u"\u0800"},
                    UtfCase{"euro", "\xE2\x82\xAC", u"\u20AC"},
                    UtfCase{"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"},
                    UtfCase{"last_unit", "\xEF\xBF\xBF", u"\uFFFF"},
                    UtfCase{"surrogates_each_three_bytes", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
                    UtfCase{"mixed",
                            "a\xC3\xA9\xE2\x82\xAC"
                            "b",
                            u"a\u00E9\u20ACb"}),
    [](const auto& info) { return info.param.name; });

struct Utf8DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string utf16;

    friend void PrintTo(const Utf8DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class Utf8Lenient : public testing::TestWithParam<Utf8DecodeCase> {};

TEST_P(Utf8Lenient, Decodes) {
    const Utf8DecodeCase& c = GetParam();
    EXPECT_EQ(Str(Utf8ToWStr(c.bytes.data(), static_cast<u32>(c.bytes.size()))), c.utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Lenient,
    testing::Values(Utf8DecodeCase{"cut_two_byte", "\xC3", u""},
                    Utf8DecodeCase{"cut_after_text", "ab\xE2\x82", u"ab"},
                    Utf8DecodeCase{"four_byte_lead_taken_as_three", "\xF0\x9F\x98\x80", u"\u07D8"},
                    Utf8DecodeCase{"continuation_as_two_byte_lead", "\x80\x41", u"\u0001"},
                    Utf8DecodeCase{"continuation_not_checked", "\xC3\x29", u"\u00E9"},
                    Utf8DecodeCase{"zero_byte_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8, EncodingStopsAtFirstZeroUnit) {
    WString w(u"ab");
    w.insert(1, 1, u'\0');
    EXPECT_EQ(Str(WStrToUtf8(w)), "a");
    EXPECT_EQ(Str(Utf8ToWStr(String("x\xC3\xA9"))), u"x\u00E9");
    EXPECT_EQ(Utf8ToWStr(nullptr, 5).length(), 0u);
}

struct Utf8FitCase {
    const char* name;
    std::u16string text;  // encoded with WStrToUtf8
    u32 capacity;
    u32 length;
};

class Utf8Fit : public testing::TestWithParam<Utf8FitCase> {};

TEST_P(Utf8Fit, KeepsWholeCharactersOnly) {
    const Utf8FitCase& c = GetParam();
    EXPECT_EQ(Utf8FitLength(WStrToUtf8(WString(c.text.c_str())), c.capacity), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Fit,
    testing::Values(Utf8FitCase{"ascii_fits", u"4711", 4, 4}, Utf8FitCase{"ascii_cut", u"123456", 4, 4},
                    Utf8FitCase{"short", u"93", 4, 2}, Utf8FitCase{"two_byte_ends_at_limit", u"abЖ", 4, 4},
                    Utf8FitCase{"two_byte_cut", u"abcЖ", 4, 3}, Utf8FitCase{"three_byte_cut", u"ab€", 4, 2},
                    Utf8FitCase{"only_cut_characters", u"€€", 4, 3},
                    Utf8FitCase{"first_character_too_long", u"€", 2, 0},
                    Utf8FitCase{"pair_cut_after_high_half", u"a😀", 4, 1},
                    Utf8FitCase{"pair_cut_inside_low_half", u"a😀", 6, 1},
                    Utf8FitCase{"pair_whole", u"a😀", 7, 7}, Utf8FitCase{"empty", u"", 4, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8, FitStopsAtTheFirstZeroByte) {
    String with_zero;
    with_zero += 'a';
    with_zero += '\0';
    with_zero += 'b';
    EXPECT_EQ(Utf8FitLength(with_zero, 4), 1u);
}

TEST(LowerCase, NarrowChangesOnlyAsciiCapitals) {
    String s(
        "\xC4"
        "B[@Z`a");
    ToLower(s);
    EXPECT_EQ(Str(s),
              "\xC4"
              "b[@z`a");
    char raw[] = "ABC";
    ToLower(raw, 2);
    EXPECT_STREQ(raw, "abC");
}

TEST(LowerCase, WideUsesUnicodeRules) {
    WString w(u"AB\u00C4\u0416z1");
    ToLower(w);
    EXPECT_EQ(Str(w), u"ab\u00E4\u0436z1");
}

TEST(TerminatedText, LengthCopyAndConcatenate) {
    EXPECT_EQ(StrLen(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(StrLen("abc"), 3u);
    EXPECT_EQ(StrLen(u"ab"), 2u);

    char buf[6] = "zzzzz";
    StrCopy(buf, sizeof buf, nullptr);
    EXPECT_STREQ(buf, "");
    StrCopy(buf, sizeof buf, "abc");
    EXPECT_STREQ(buf, "abc");
    StrCat(buf, sizeof buf, "defgh");
    EXPECT_STREQ(buf, "abcde");
    StrCopy(buf, sizeof buf, "toolongtext");
    EXPECT_STREQ(buf, "toolo");
    StrCat(buf, sizeof buf, nullptr);
    EXPECT_STREQ(buf, "toolo");
    StrCopy(nullptr, 4, "x");
    StrCat(nullptr, 4, "x");

    char16_t wide[8] = u"a";
    StrCat(wide, 8, u"bc");
    EXPECT_EQ(std::u16string(wide), u"abc");
    StrCopy(wide, 3, u"xyz");
    EXPECT_EQ(std::u16string(wide), u"xy");
}

TEST(TerminatedText, CompareAnswersFromTheSecondText) {
    EXPECT_EQ(StrCompare("abc", "abc"), 0);
    EXPECT_EQ(StrCompare("abd", "abc"), -1);  // b orders before a
    EXPECT_EQ(StrCompare("abc", "abd"), 1);
    EXPECT_EQ(StrCompare("ab", "abc"), 1);
    EXPECT_EQ(StrCompare("abc", "ab"), -1);
    EXPECT_EQ(StrCompare("\x80", "A"), -1);  // unsigned bytes
    EXPECT_EQ(StrCompare(nullptr, "a"), 1);
    EXPECT_EQ(StrCompare("a", nullptr), 1);
}

TEST(TerminatedText, FindAndBackwardSearch) {
    const char* text = "one two two";
    EXPECT_EQ(StrFind(text, "two"), text + 4);
    EXPECT_EQ(StrFind(text, "three"), nullptr);
    EXPECT_EQ(StrFind(text, ""), text);
    EXPECT_EQ(StrFind(text, nullptr), nullptr);
    EXPECT_EQ(StrFind("", "a"), nullptr);
    const char16_t* wide = u"ab\\cd";
    EXPECT_EQ(StrFind(wide, u"cd"), wide + 3);

    const char16_t* path = u"data\\maps\\town.dat";
    const char16_t* end = path + 18;
    EXPECT_EQ(FindLastChar(path, end, u'\\'), path + 9);
    EXPECT_EQ(FindLastChar(path, path + 9, u'\\'), path + 4);
    EXPECT_EQ(FindLastChar(path, path + 4, u'\\'), nullptr);
}

TEST(TerminatedText, MemoryHelpers) {
    char buf[4] = {1, 2, 3, 4};
    MemSet(buf, 9, 2);
    EXPECT_EQ(std::string(buf, 4), std::string("\x09\x09\x03\x04", 4));
    MemSet(buf, 0, -1);
    MemSet(nullptr, 0, 4);
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(MemCopy(buf + 1, buf, 3), buf + 1);
    EXPECT_EQ(std::string(buf, 4), std::string("\x09\x09\x09\x03", 4));
}

}  // namespace
}  // namespace lumora
