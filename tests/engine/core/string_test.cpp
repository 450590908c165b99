// String and WString: growth, editing, search and comparison.
#include "engine/core/string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/engine/core/std_strings.h"

namespace lumora {
namespace {

template <typename S>
bool UsesInlineBuffer(const S& s) {
    auto at = reinterpret_cast<uintptr_t>(s.c_str());
    auto self = reinterpret_cast<uintptr_t>(&s);
    return at >= self && at < self + sizeof(S);
}

TEST(StringGrowth, NarrowCapacitiesFollowMultiplesOf16) {
    String s;
    EXPECT_EQ(s.capacity(), 19u);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.c_str()[0], 0);
    EXPECT_TRUE(UsesInlineBuffer(s));
    std::string expected;
    u32 seen[4] = {};
    int steps = 0;
    u32 last = s.capacity();
    for (int i = 0; i < 200; ++i) {
        s += static_cast<char>('a' + i % 26);
        expected += static_cast<char>('a' + i % 26);
        if (i == 18) {
            EXPECT_TRUE(UsesInlineBuffer(s));
        }
        if (s.capacity() != last && steps < 4) {
            seen[steps++] = last = s.capacity();
        }
    }
    EXPECT_EQ(seen[0], 47u);
    EXPECT_EQ(seen[1], 95u);
    EXPECT_EQ(seen[2], 191u);
    EXPECT_EQ(seen[3], 383u);
    EXPECT_EQ(Str(s), expected);
    EXPECT_EQ(s.c_str()[s.length()], 0);
}

TEST(StringGrowth, WideCapacitiesFollowMultiplesOf16) {
    WString w;
    EXPECT_EQ(w.capacity(), 9u);
    for (int i = 0; i < 9; ++i)
        w += u'x';
    EXPECT_EQ(w.capacity(), 9u);
    EXPECT_TRUE(UsesInlineBuffer(w));
    w += u'y';
    EXPECT_EQ(w.capacity(), 31u);
    EXPECT_FALSE(UsesInlineBuffer(w));
    EXPECT_EQ(Str(w), u"xxxxxxxxxy");
    w.reserve(32);
    EXPECT_EQ(w.capacity(), 63u);
}

TEST(StringGrowth, ReserveTakesRequestWhenLargerThanDouble) {
    String s("abc");
    s.reserve(100);  // max(100, 38) raised to 111
    EXPECT_EQ(s.capacity(), 111u);
    EXPECT_EQ(Str(s), "abc");
    s.reserve(10);
    EXPECT_EQ(s.capacity(), 111u);
    s.clear();
    EXPECT_EQ(s.capacity(), 111u);
    EXPECT_TRUE(s.empty());
}

TEST(StringGrowth, AppendWithCountGrowsOneCharacterAtATime) {
    std::string text(100, 'q');
    String s;
    s.append(text.c_str(), 0);
    EXPECT_EQ(s.length(), 100u);
    EXPECT_EQ(s.capacity(), 191u);  // 19 -> 47 -> 95 -> 191, not straight to 111
}

TEST(StringEdit, AppendCountIsTestedAfterEachCharacter) {
    String s("x");
    s.append("abcdef", 2);
    EXPECT_EQ(Str(s), "xab");
    s.append("cd", 0);
    EXPECT_EQ(Str(s), "xabcd");
    s.append("e", 5);
    EXPECT_EQ(Str(s), "xabcde");
    s.append(nullptr, 3);
    EXPECT_EQ(Str(s), "xabcde");
}

TEST(StringEdit, AssignAndAppendHandleNullSelfAndOwnCharacters) {
    String s("hello world, long enough to need the heap");
    const char* before = s.c_str();
    const String& same = s;  // self-assignment as aliasing brings it about
    s = same;
    EXPECT_EQ(s.c_str(), before);
    EXPECT_EQ(Str(s), "hello world, long enough to need the heap");

    s = s.c_str() + 6;
    EXPECT_EQ(Str(s), "world, long enough to need the heap");

    s = "ab";
    s += s;
    s += s.c_str();
    s.append(s.c_str(), 0);
    EXPECT_EQ(Str(s), "abababababababab");

    s.insert(1, s.c_str(), s.c_str() + 2);
    EXPECT_EQ(Str(s).substr(0, 5), "aabba");

    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.empty());
    s += static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(Str(String(static_cast<const char*>(nullptr))), "");
}

TEST(StringEdit, AssignmentZeroesOldCharacters) {
    String s("abcdef");
    s = "xy";
    EXPECT_EQ(std::string(s.c_str(), 6), std::string("xy\0\0\0\0", 6));
}

TEST(StringEdit, InsertForms) {
    WString w(u"ad");
    w.insert(1, u"bc");
    EXPECT_EQ(Str(w), u"abcd");
    w.insert(0, u'>');
    w.insert(w.length(), 3, u'!');
    w.insert(1, u"xyz", 2);
    const char16_t range[] = u"[]";
    w.insert(0, range, range + 2);
    EXPECT_EQ(Str(w), u"[]>xyabcd!!!");
    w.insert(2, static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(w.length(), 12u);
    EXPECT_EQ(w.c_str()[12], 0);

    String long_insert("ends");
    long_insert.insert(0, std::string(30, '-').c_str());
    EXPECT_EQ(Str(long_insert), std::string(30, '-') + "ends");
}

TEST(StringEdit, EraseResizeAndCopy) {
    WString w(u"abcdef");
    w.erase(2);
    EXPECT_EQ(Str(w), u"abdef");
    w.erase(4);
    EXPECT_EQ(Str(w), u"abde");
    EXPECT_EQ(w.c_str()[4], 0);

    String s("abc");
    s.resize(5);
    EXPECT_EQ(Str(s), std::string("abc\0\0", 5));
    s.resize(1);
    EXPECT_EQ(Str(s), "a");
    EXPECT_EQ(s.c_str()[1], 0);

    String big(std::string(50, 'z').c_str());
    String copy(big);
    copy[0] = 'y';
    EXPECT_EQ(big[0], 'z');
    EXPECT_EQ(copy.length(), 50u);
}

TEST(StringSearch, Substr) {
    String s("abcdef");
    EXPECT_EQ(Str(s.substr(2)), "cdef");
    EXPECT_EQ(Str(s.substr(2, String::npos)), "cdef");
    EXPECT_EQ(Str(s.substr(1, 3)), "bcd");
    EXPECT_EQ(Str(s.substr(6)), "");
    EXPECT_EQ(Str(s.substr(0, 0)), "");
}

struct FindCase {
    const char* name;
    const char* haystack;
    const char* needle;
    u32 pos;
    u32 count;
    u32 expected;

    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class StringFind : public testing::TestWithParam<FindCase> {};

TEST_P(StringFind, Narrow) {
    const FindCase& c = GetParam();
    EXPECT_EQ(String(c.haystack).find(c.needle, c.pos, c.count), c.expected);
}

TEST_P(StringFind, Wide) {
    const FindCase& c = GetParam();
    std::u16string hay(c.haystack, c.haystack + strlen(c.haystack));
    std::u16string needle(c.needle, c.needle + strlen(c.needle));
    EXPECT_EQ(WString(hay.c_str()).find(needle.c_str(), c.pos, c.count), c.expected);
}

constexpr u32 npos = String::npos;

INSTANTIATE_TEST_SUITE_P(Cases, StringFind,
                         testing::Values(FindCase{"at_start", "abcabc", "abc", 0, npos, 0},
                                         FindCase{"after_pos", "abcabc", "abc", 1, npos, 3},
                                         FindCase{"at_end", "abcabc", "bc", 0, npos, 1},
                                         FindCase{"last_candidate", "abcabc", "bc", 2, npos, 4},
                                         FindCase{"absent", "abcabc", "abd", 0, npos, npos},
                                         FindCase{"longer_than_rest", "abcabc", "abc", 4, npos, npos},
                                         FindCase{"longer_than_text", "ab", "abc", 0, npos, npos},
                                         FindCase{"with_count", "abxabc", "abc", 0, 2, 0},
                                         FindCase{"with_count_later", "axbabc", "abz", 1, 2, 3},
                                         FindCase{"empty_below_length", "abc", "", 2, npos, 2},
                                         FindCase{"empty_at_length", "abc", "", 3, npos, npos},
                                         FindCase{"empty_beyond_length", "abc", "", 7, npos, npos},
                                         FindCase{"pos_beyond_length", "abc", "a", 9, npos, npos},
                                         FindCase{"empty_text", "", "", 0, npos, npos}),
                         [](const auto& info) { return info.param.name; });

TEST(StringSearch, FindFirstOf) {
    String s("path/to\\file");
    EXPECT_EQ(s.find_first_of("\\/"), 4u);
    EXPECT_EQ(s.find_first_of("\\/", 5), 7u);
    EXPECT_EQ(s.find_first_of("\\/", 8), npos);
    EXPECT_EQ(s.find_first_of("\\/", 0, 1), 7u);
    EXPECT_EQ(s.find_first_of(""), npos);
    EXPECT_EQ(WString(u"a.b").find_first_of(u"."), 1u);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(StringCompare, OrdersByCharactersThenLength) {
    EXPECT_LT(String("ab").compare(String("abc")), 0);
    EXPECT_GT(String("abc").compare("ab"), 0);
    EXPECT_EQ(String("abc").compare("abc"), 0);
    EXPECT_EQ(String("abd").compare("abc"), 1);
    EXPECT_EQ(String("").compare(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(String("ab").compare("abc"), -1);
    EXPECT_EQ(WString(u"abc").compare(u"ab"), 1);
}

TEST(StringCompare, NarrowBytesAreSignedWideUnitsUnsigned) {
    EXPECT_LT(String("\x80").compare("A"), 0);
    EXPECT_EQ(String("\x80").compare("A"), -128 - 0x41);
    EXPECT_GT(WString(u"\x8000").compare(u"A"), 0);
    EXPECT_EQ(WString(u"\x8000").compare(u"A"), 0x8000 - 0x41);
    EXPECT_EQ(Sign(WString(u"\xFFFF").compare(WString(u"\x0001"))), 1);
}

}  // namespace
}  // namespace lumora
