// MultiTapInput: letter cycling per key, commits by another key and by time, case modes and layouts.
#include "sources/GameGui/MultiTapInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/Language.h"

namespace game_test {
namespace {

using lumora::u16;

// The letter shown after each press of the keys, and what each press fixed ('.' for nothing).
struct Presses {
    // One character for each key, so index i here, in fixed and in the pressed keys belongs to the
    // same press.
    std::u16string shown;
    std::u16string fixed;
};

// HandleKey returns the letter that this press fixed, while the pending letter is read after the
// call. At one index, fixed therefore holds the previous letter and shown the new one: the 3 in
// "223" gives 'b' in fixed and 'd' in shown.
Presses Press(MultiTapInput& input, const std::u16string& keys) {
    Presses result;
    for (char16_t key : keys) {
        u16 fixed = input.HandleKey(key);
        result.shown += input.pending ? static_cast<char16_t>(input.pending_char) : u'.';
        result.fixed += fixed ? static_cast<char16_t>(fixed) : u'.';
    }
    return result;
}

// As the game object starts it: commits after 1000 ms at 30 steps a second.
struct StartedInput : MultiTapInput {
    StartedInput() { commit_ms = 1000; }
};

struct PressCase {
    const char* name;
    // 0 is lower case, 1 a single upper case letter and 2 upper case throughout.
    lumora::i32 case_mode;
    std::u16string keys;
    std::u16string shown;
    std::u16string fixed;
};

class MultiTapPresses : public testing::TestWithParam<PressCase> {};

TEST_P(MultiTapPresses, ShowAndFixTheExpectedLetters) {
    StartedInput input;
    input.SetCaseMode(GetParam().case_mode);
    Presses result = Press(input, GetParam().keys);
    EXPECT_EQ(result.shown, GetParam().shown);
    EXPECT_EQ(result.fixed, GetParam().fixed);
}

// In "2234" the first two presses cycle to b, 3 fixes b and shows d, then 4 fixes d and shows g.
// The last case passes its length because the zero characters would otherwise end the string, and
// its literal is split because "\0" followed directly by 2 would be read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiTapPresses,
    testing::Values(PressCase{"key2_cycles_and_wraps", 0, u"22222", u"abc2a", u"....."},
                    PressCase{"key0_space_plus_digit", 0, u"000", u" +0", u"..."},
                    PressCase{"key7_has_five", 0, u"777777", u"pqrs7p", u"......"},
                    PressCase{"key1_punctuation", 0, u"111111", u".,:;1?", u"......"},
                    PressCase{"another_key_fixes_the_letter", 0, u"2234", u"abdg", u"..bd"},
                    PressCase{"upper_case_stays", 2, u"2233", u"ABDE", u"..B."},
                    PressCase{"one_upper_case_letter", 1, u"2233", u"ABde", u"..B."},
                    PressCase{"key_without_letters_changes_nothing", 0, u"22x", u"abb", u"..."},
                    PressCase{"key_without_letters_ends_one_upper", 1, u"2x3", u"AAd", u"..A"},
                    PressCase{"repeated_key_without_letters_never_pends", 0,
                              std::u16string(u"xx\0\0"
                                             u"2",
                                             5),
                              u"....a", u"....."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MultiTapInputTest, TheLetterIsFixedOnTheThirtyFirstStepAfterTheLastPress) {
    StartedInput input;
    // 1000 ms over 30 steps, in whole milliseconds.
    EXPECT_EQ(input.tick_ms, 33u);
    input.HandleKey(u'2');
    input.HandleKey(u'2');
    for (int step = 1; step <= 30; ++step)
        ASSERT_EQ(input.Update(), 0) << "step " << step;
    // 30 steps of 33 ms make 990 ms, short of commit_ms; the next one makes 1023.
    EXPECT_EQ(input.Update(), u'b');
    EXPECT_EQ(input.pending, 0);
    EXPECT_EQ(input.pending_char, 0);
    // A commit is reported once: with nothing pending, later steps return 0.
    EXPECT_EQ(input.Update(), 0);
}

TEST(MultiTapInputTest, EachPressRestartsTheCommitTime) {
    StartedInput input;
    input.HandleKey(u'5');
    for (int step = 0; step < 30; ++step)
        input.Update();
    // This press comes one step before j would be fixed. Without a restart of the time, the first
    // Update of the next loop would already return a letter.
    input.HandleKey(u'5');
    for (int step = 0; step < 30; ++step)
        ASSERT_EQ(input.Update(), 0);
    EXPECT_EQ(input.Update(), u'k');
}

TEST(MultiTapInputTest, TheSameKeyAfterACommitStartsAtTheFirstLetter) {
    StartedInput input;
    // Leaves b pending, so a cycle that outlived the commit would go on to c.
    Press(input, u"22");
    for (int step = 0; step < 31; ++step)
        input.Update();
    EXPECT_EQ(input.HandleKey(u'2'), 0);
    EXPECT_EQ(input.pending, 1);
    EXPECT_EQ(input.pending_char, u'a');
}

TEST(MultiTapInputTest, ATimedCommitEndsTheOneUpperCaseLetter) {
    StartedInput input;
    input.CycleCaseMode();
    EXPECT_EQ(input.case_mode, MultiTapInput::kOneUpperCase);
    input.HandleKey(u'8');
    // Nothing but time passes here, so the return to lower case comes from the commit in Update
    // and not from another key.
    for (int step = 0; step < 31; ++step)
        input.Update();
    EXPECT_EQ(input.case_mode, MultiTapInput::kLowerCase);
    input.HandleKey(u'8');
    EXPECT_EQ(input.pending_char, u't');
}

TEST(MultiTapInputTest, CaseModeCyclesAndCancelsThePendingLetter) {
    StartedInput input;
    std::vector<lumora::i32> modes;
    // Gives the first mode change a pending letter to drop.
    input.HandleKey(u'2');
    for (int i = 0; i < 3; ++i) {
        input.CycleCaseMode();
        modes.push_back(input.case_mode);
    }
    EXPECT_EQ(modes, (std::vector<lumora::i32>{1, 2, 0}));
    EXPECT_EQ(input.pending, 0);
    EXPECT_EQ(input.Update(), 0);
    // A mode outside 0 to 2 must still lead back to 0 at the next cycle.
    input.SetCaseMode(7);
    input.CycleCaseMode();
    EXPECT_EQ(input.case_mode, 0);
}

TEST(MultiTapInputTest, TheSecondLanguageLayoutGivesItsOwnLetters) {
    Language language;
    // The layout has to be built before GetKeypadLayout can hand it to the input.
    language.BuildKeypadLayout(1);
    StartedInput input;
    input.HandleKey(u'2');
    input.SetLayout(language.GetKeypadLayout(1));
    EXPECT_EQ(input.pending, 0);
    // This key holds four letters and the digit, so five presses end on 2 without wrapping.
    EXPECT_EQ(Press(input, u"22222").shown, u"абвг2");
    input.UseBuiltInLayout();
    EXPECT_EQ(input.pending, 1);  // switching back keeps the letter pending
    // The pending character was the fifth of its key, but the built-in key 2 has only four, so the
    // press starts again at a.
    EXPECT_EQ(Press(input, u"2").shown, u"a");
}

TEST(MultiTapInputTest, GroupsOfTheDigitKeysOnly) {
    MultiTapInput input;
    lumora::WString group;
    input.GetGroup(true, u'9', group);
    EXPECT_EQ(std::u16string(group.c_str()), u"WXYZ9");
    input.GetGroup(false, u'1', group);
    EXPECT_EQ(std::u16string(group.c_str()), u".,:;1?!'\"-()\\/");
    input.GetGroup(true, u'1', group);
    // Key 1 has no upper case, so the flag selects a second set of signs.
    EXPECT_EQ(std::u16string(group.c_str()), u"=_|&$%@*^#{}<>");
    // The group still holds the signs of the call before, so this also shows that a key without a
    // group empties the output.
    input.GetGroup(false, u'a', group);
    EXPECT_TRUE(group.empty());
    input.SetLayout(nullptr);
    input.GetGroup(false, u'2', group);
    EXPECT_TRUE(group.empty());
}

}  // namespace
}  // namespace game_test
