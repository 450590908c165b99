// Filling templates: placeholders in any order, repeated or missing, parameter blocks in UTF-8 and UTF-16,
// and the count checks that leave a template unfilled.
#include "sources/FormattedText/FTextParser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/sources/game_data_fixture.h"

namespace {

using game_test::U16;

// One row of the Format test. In the rows that name a failed check, expected repeats source,
// because a template whose counts don't match comes back unfilled.
struct FormatCase {
    const char* name;
    std::u16string params;  // the block, every text with its zero
    std::u16string source;
    std::u16string expected;
    std::string assertion;  // empty when none fails
};

class FTextParserFormat : public game_test::GameDataTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FTextParserFormat, FillsOrLeavesTheTemplate) {
    FTextParser parser(nullptr);
    const std::u16string& params = GetParam().params;
    // The length counts UTF-16 units, zeros included: "Ann" and "10", each with its zero, give 7.
    const lumora::WString* text =
        parser.Format(params.c_str(), static_cast<lumora::u32>(params.size()), GetParam().source.c_str());
    // The text is compared in failing rows too, so a check that fires must also leave the
    // placeholders in place.
    EXPECT_EQ(U16(*text), GetParam().expected);
    if (GetParam().assertion.empty())
        EXPECT_FALSE(system_.IsQuitRequested());
    else
        EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
}

// Blocks are built with an explicit length because a plain literal would stop at its first zero.
// "Ann\0" and "10\0" are separate literals since \010 would read as a single octal escape. In
// repeated_highest, two placeholders and a highest number of 2 match two values, although %1 is
// never used. In highest_mismatch the placeholder count also matches, but the highest number is 1
// against two values. The value "%2" is inserted as plain text and not filled again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FTextParserFormat,
    testing::Values(FormatCase{"two_values",
                               std::u16string(u"Ann\0"
                                              u"10\0",
                                              7),
                               u"%1 wins %2", u"Ann wins 10", ""},
                    FormatCase{"reversed", std::u16string(u"a\0b\0", 4), u"%2 %1", u"b a", ""},
                    FormatCase{"adjacent", std::u16string(u"x\0y\0", 4), u"%1%2", u"xy", ""},
                    FormatCase{"repeated_highest", std::u16string(u"a\0b\0", 4), u"%2 %2", u"b b", ""},
                    FormatCase{"value_with_placeholder", std::u16string(u"%2\0b\0", 5), u"%1-%2", u"%2-b",
                               ""},
                    FormatCase{"only_digit_read", std::u16string(u"v\0", 2), u"%12", u"v2", ""},
                    FormatCase{"percent_kept", u"", u"100% and 50% off", u"100% and 50% off", ""},
                    FormatCase{"final_percent", u"", u"100%", u"100%", ""},
                    FormatCase{"percent_zero_and_minus_are_text", u"", u"%0 %- %", u"%0 %- %", ""},
                    FormatCase{"percent_zero_beside_a_value", std::u16string(u"a\0", 2), u"%0%1", u"%0a", ""},
                    FormatCase{"empty_value", std::u16string(u"\0\0", 2), u"[%1]", u"[]", ""},
                    FormatCase{"parameter_not_used", std::u16string(u"a\0", 2), u"none", u"none",
                               "param_pos.size() == param_values.size()"},
                    FormatCase{"highest_mismatch", std::u16string(u"a\0b\0", 4), u"%1 %1", u"%1 %1",
                               "max_param_id == param_values.size()"},
                    FormatCase{"missing_terminator", std::u16string(u"ab", 2), u"%1", u"%1",
                               "length < param_str_length"}),
    [](const auto& info) { return info.param.name; });

// One row drives both ParseChecked and Parse. The block is counted in bytes here, while the
// template and the result are UTF-16.
struct ParseCase {
    const char* name;
    std::string block;  // UTF-8, every text with its zero byte
    std::u16string source;
    std::u16string expected;
    std::string assertion;  // the failed check; empty when none
};

class FTextParserParse : public game_test::GameDataTest, public testing::WithParamInterface<ParseCase> {};

// Parse fills or asserts; ParseChecked gives the same text, or null and the failed check's name without
// an assertion.
TEST_P(FTextParserParse, FillsOrReportsTheMismatch) {
    const ParseCase& c = GetParam();
    const auto length = static_cast<lumora::u32>(c.block.size());
    FTextParser checked(nullptr);
    // The starting value is neither null nor a check's name, so the comparisons below show that
    // ParseChecked sets the pointer on success as well as on failure.
    const char* mismatch = "unset";
    const lumora::WString* filled = checked.ParseChecked(c.block.data(), length, c.source.c_str(), mismatch);
    // This has to come before the Parse call below, which in failing rows raises the assertion
    // itself.
    EXPECT_FALSE(system_.IsQuitRequested());
    if (c.assertion.empty()) {
        // ASSERT ends the test here, before a null result is dereferenced on the next line.
        ASSERT_NE(filled, nullptr);
        EXPECT_EQ(U16(*filled), c.expected);
        EXPECT_EQ(mismatch, nullptr);
    } else {
        EXPECT_EQ(filled, nullptr);
        ASSERT_NE(mismatch, nullptr);
        EXPECT_EQ(std::string(mismatch), c.assertion);
    }

    // A second parser keeps values stored by the checked run out of this one.
    FTextParser parser(nullptr);
    EXPECT_EQ(U16(*parser.Parse(c.block.data(), length, c.source.c_str())), c.expected);
    if (c.assertion.empty())
        EXPECT_FALSE(system_.IsQuitRequested());
    else
        EXPECT_TRUE(Asserted(c.assertion)) << c.assertion;
}

// Literals are split after \x1F and \x80 because a hex escape would swallow the following c or B
// as another digit. A lead byte doesn't consume the zero after it, so C3 00 62 00 gives an empty
// text and "b". The pair C0 80 is dropped without ending the text, leaving the single value "AB".
INSTANTIATE_TEST_SUITE_P(
    Blocks, FTextParserParse,
    testing::Values(
        ParseCase{"empty_block", "", u"%0 and %-", u"%0 and %-", ""},
        ParseCase{"zero_after_a_lead_byte_ends_the_text", std::string("\xC3\0b\0", 4), u"[%1|%2]", u"[|b]",
                  ""},
        ParseCase{"stray_lead_byte_before_the_terminator", std::string("a\xC3\0", 3), u"%1", u"a", ""},
        ParseCase{"control_units_dropped",
                  std::string("a\x01\tb\0\x1F"
                              "c\0",
                              8),
                  u"%1/%2", u"ab/c", ""},
        ParseCase{"overlong_zero_dropped",
                  std::string("A\xC0\x80"
                              "B\0",
                              5),
                  u"%1", u"AB", ""},
        ParseCase{"block_ending_inside_a_character", "ab\xC3", u"%1", u"%1", "length < param_str_length"},
        ParseCase{"unknown_template_with_parameters", std::string("Ann\0", 4), u"<NO STRING>", u"<NO STRING>",
                  "param_pos.size() == param_values.size()"},
        ParseCase{"highest_number_differs", std::string("a\0b\0", 4), u"%1 %1", u"%1 %1",
                  "max_param_id == param_values.size()"}),
    [](const auto& info) { return info.param.name; });

class FTextParserTest : public game_test::GameDataTest {};

TEST_F(FTextParserTest, ParsesAUtf8BlockIntoAsManyParametersAsTexts) {
    FTextParser parser(nullptr);
    const char block[] = "\xC3\x84rger\0\xD0\x96\xD0\x96\0";
    // The subtraction drops the literal's own closing zero, leaving 12 bytes: 6 and 4 of text,
    // each followed by a zero.
    const lumora::WString* text = parser.Parse(block, sizeof block - 1, u"%2/%1");
    EXPECT_EQ(parser.param_values.size(), 2u);
    EXPECT_EQ(U16(*text), u"\u0416\u0416/\u00C4rger");
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(FTextParserTest, ATextWithoutItsZeroFailsTheAssertion) {
    FTextParser parser(nullptr);
    // The literal has a zero at index 3, but a length of 3 excludes it, so the search must stop at
    // the length.
    parser.Parse("abc", 3, u"%1");
    EXPECT_TRUE(Asserted("length < param_str_length"));
}

TEST_F(FTextParserTest, NullBlockOrTemplateFailsTheAssertion) {
    FTextParser parser(nullptr);
    parser.Parse(nullptr, 0, u"x");
    EXPECT_TRUE(Asserted("param_str"));
    parser.SetText(nullptr);
    EXPECT_TRUE(Asserted("src_str"));
}

TEST_F(FTextParserTest, FormatWithFillsExactlyOneParameterEvenWhenEmpty) {
    FTextParser parser(nullptr);
    EXPECT_EQ(U16(*parser.FormatWith(lumora::WString(), u"[%1]")), u"[]");
    // Reusing the parser shows that the earlier empty value is gone; if it stayed, two values
    // would face one placeholder.
    EXPECT_EQ(U16(*parser.FormatWith(lumora::WString(u"Bo"), u"%1 left")), u"Bo left");
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
