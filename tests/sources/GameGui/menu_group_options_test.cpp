// MenuGroupOptions and MenuGroupInfo: the server's values in both windows, the selectors' ranges, OK's
// packet (against bytes laid out by hand) and cancel, and the party's changes that refill or close them.
#include "sources/GameGui/MenuGroupOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MenuGroupInfo.h"
#include "tests/sources/GameGui/party_windows_fixture.h"

namespace game_test {
namespace {

using lumora::u32;

// Checks how a party's three options travel from a delivered update into the two windows and back
// out as a packet. Each case is a row of a name and a captureless lambda, and the single
// parameterized test calls that lambda with the fixture, so the lambdas can use its public
// helpers. The declaration comes first because the row type takes the fixture by reference while
// the fixture takes the row as its parameter type. Expected lines are given as text ids: option 1
// uses 60 plus its value, options 2 and 3 use 64 plus theirs.
class GroupOptionsTest;

struct OptionsCase {
    const char* name;
    void (*run)(GroupOptionsTest& t);
};

class GroupOptionsTest : public PartyWindowsTest, public testing::WithParamInterface<OptionsCase> {
public:
    void ShowOptions() {
        gui_->root_form->ShowForm(&options());
        // A failed ASSERT returns from this helper only; the calling case carries on, so later
        // failures in it may follow from this one.
        ASSERT_TRUE(options().Visible());
    }
    void ShowInfo() {
        gui_->root_form->ShowForm(&info());
        ASSERT_TRUE(info().Visible());
    }
    std::vector<int> Selected() {
        return {options().sel_option1.value, options().sel_option2.value, options().sel_option3.value};
    }
    std::vector<std::u16string> OptionsValues() {
        return {options().lb_option1_value.text.c_str(), options().lb_option2_value.text.c_str(),
                options().lb_option3_value.text.c_str()};
    }
    std::vector<std::u16string> InfoLines() {
        return {info().lb_option1.text.c_str(), info().lb_option1_value.text.c_str(),
                info().lb_option2.text.c_str(), info().lb_option2_value.text.c_str(),
                info().lb_option3.text.c_str(), info().lb_option3_value.text.c_str()};
    }
    // Turns text ids into the strings the windows should show; a negative id stands for an empty
    // line.
    std::vector<std::u16string> Texts(std::initializer_list<int> ids) {
        std::vector<std::u16string> texts;
        for (int id : ids)
            texts.emplace_back(id < 0 ? u"" : GuiString(&data_, id).c_str());
        return texts;
    }
    // Reads the party's own copy of the options, to tell what the session holds from what a window
    // shows.
    std::vector<u32> Stored() {
        const u32* values = play().group.options;
        return {values[0], values[1], values[2]};
    }
    MenuGroupOptions& options() { return *gui_->menu_group_options; }
    MenuGroupInfo& info() { return *gui_->menu_group_info; }
};

TEST_P(GroupOptionsTest, Case) {
    GetParam().run(*this);
    EXPECT_FALSE(system_.IsQuitRequested());
}

const OptionsCase kOptionsCases[] = {
    {"values_beyond_the_ranges_are_clamped_and_sent_so",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 7, 9, 2)), 1);
         t.ShowOptions();
         // Option 1 goes up to 1 and options 2 and 3 up to 5, so 7 becomes 1, 9 becomes 5, and 2
         // stays.
         EXPECT_EQ(t.Selected(), std::vector<int>({1, 5, 2}));
         EXPECT_EQ(t.OptionsValues(), t.Texts({61, 69, 66}));
         EXPECT_EQ(std::u16string(t.options().lb_option2.text.c_str()), t.Texts({62})[0]);
         t.options().OnRightSoftKey();
         // Five bytes: 5 and 28, then the three selector values as clamped, not the 7 and 9 that
         // were delivered.
         EXPECT_EQ(t.Received(5), PacketBytes({5, 28, 1, 5, 2}));
         // After OK the party holds the clamped values too.
         EXPECT_EQ(t.Stored(), std::vector<u32>({1, 5, 2}));
         EXPECT_FALSE(t.options().Visible());
     }},
    {"a_member_sees_the_values_a_value_without_text_keeps_its_line",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         // The options arrive one by one: option 2 still at 1 when option 1 refills the lines.
         ASSERT_EQ(t.Deliver(PartyUpdate(20, 7, 9, 2)), 1);
         t.ShowInfo();
         // Option 1's 7 shows the text of 1. Option 2's 9 has no text, so its line keeps 65, the
         // text of the 1 it still held when option 1 caused a refill.
         EXPECT_EQ(t.InfoLines(), t.Texts({59, 61, 62, 65, 63, 66}));
         ASSERT_EQ(t.Deliver(PartyUpdate(20, 0, 3, 9)), 1);
         // Now option 3 is the one without a text: its 9 leaves the 66 of the former value 2 in
         // place, while 0 and 3 become 60 and 67.
         EXPECT_EQ(t.InfoLines(), t.Texts({59, 60, 62, 67, 63, 66}));
         EXPECT_EQ(t.info().lb_option1.tint.b, -255);
         EXPECT_FALSE(t.info().right_soft_key.Visible());
     }},
    {"a_value_without_text_leaves_a_line_never_filled_empty",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         // Written straight into the party, without a delivery, so no refill has put an older text
         // in the line before the window shows.
         t.play().group.options[1] = 9;
         t.ShowInfo();
         EXPECT_EQ(t.InfoLines(), t.Texts({59, 60, 62, -1, 63, 69}));
     }},
    {"option_one_wraps_the_others_stop_at_both_ends",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         // Each option starts at an end of its range, so one key press is enough to show whether
         // it wraps or stops.
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 1, 5, 0)), 1);
         t.ShowOptions();
         ASSERT_TRUE(t.options().ff_option1.IsFocused());
         t.Press(lumora::Right);
         EXPECT_EQ(t.Selected()[0], 0);
         EXPECT_EQ(t.OptionsValues()[0], t.Texts({60})[0]);
         t.Press(lumora::Left);
         EXPECT_EQ(t.Selected()[0], 1);
         t.Press(lumora::Down);
         t.Press(lumora::Right);
         EXPECT_EQ(t.Selected()[1], 5);
         t.Press(lumora::Down);
         t.Press(lumora::Left);
         EXPECT_EQ(t.Selected()[2], 0);
         // Back from option 3 to option 2, whose Left now moves from 5 to 4: it stops at the end
         // but is not stuck there.
         t.Press(lumora::Up);
         t.Press(lumora::Left);
         EXPECT_EQ(t.Selected(), std::vector<int>({1, 4, 0}));
         EXPECT_EQ(t.OptionsValues(), t.Texts({61, 68, 64}));
     }},
    {"cancel_sends_nothing_and_the_next_show_starts_from_the_party",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 0, 1, 5)), 1);
         t.ShowOptions();
         EXPECT_EQ(t.OptionsValues(), t.Texts({60, 65, 69}));
         // Changes the focused option 1, so that cancel has an edit to drop.
         t.Press(lumora::Right);
         // Counted after the key press, so the comparison covers the cancel alone.
         const u32 sent = total_packets;
         t.options().OnLeftSoftKey();
         EXPECT_FALSE(t.options().Visible());
         EXPECT_EQ(total_packets, sent);
         EXPECT_EQ(t.Stored(), std::vector<u32>({0, 1, 5}));
         t.ShowOptions();
         EXPECT_EQ(t.Selected(), std::vector<int>({0, 1, 5}));
     }},
    {"a_fresh_party_shows_its_first_values",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         t.ShowInfo();
         // Without any update the party stands at 0, 1, 5, which gives the ids 60, 65 and 69.
         EXPECT_EQ(t.InfoLines(), t.Texts({59, 60, 62, 65, 63, 69}));
     }},
    {"losing_the_leadership_closes_the_options_only",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 0, 1, 5)), 1);
         t.ShowOptions();
         // Same values, but hero 20 leads now: the change of leader alone closes the window.
         ASSERT_EQ(t.Deliver(PartyUpdate(20, 0, 1, 5)), 1);
         EXPECT_FALSE(t.options().Visible());
         t.ShowInfo();
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 1, 2, 3)), 1);
         EXPECT_TRUE(t.info().Visible());
         EXPECT_EQ(t.InfoLines(), t.Texts({59, 60, 62, 65, 63, 69}));  // a leader's window is not refilled
     }},
    {"the_last_member_leaving_closes_both",
     [](GroupOptionsTest& t) {
         t.EnterParty();
         ASSERT_EQ(t.Deliver(PartyUpdate(kHeroId, 0, 1, 5)), 1);
         t.ShowOptions();
         t.ShowInfo();
         // All three other members go in one delivery, which leaves the hero alone.
         ASSERT_EQ(t.Deliver(PartyRemoveHero(20) + PartyRemoveHero(21) + PartyRemoveHero(22)), 1);
         EXPECT_FALSE(t.options().Visible());
         EXPECT_FALSE(t.info().Visible());
     }},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GroupOptionsTest, testing::ValuesIn(kOptionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
