// The count window's protocol: the start value, stepping within 0..maximum by the keys, OK handing the
// count to the asking window, cancel telling it nothing, and a hide that forgets the question.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sources/GameGui/MenuCountSelect.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::u16;

// A window that asks for counts and records what it is told.
class CountAcceptor : public MenuBase {
public:
    // Appending keeps every delivery, so a repeated or unwanted call shows up as an extra pair.
    void AcceptCount(i16 count_id, u16 count) override { counts.emplace_back(count_id, count); }
    std::vector<std::pair<i16, u16>> counts;
};

class CountSelectTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        InitGui();
    }
    MenuCountSelect& window() { return *gui_->menu_count_select; }
    // The selector's number and the label's text are read separately, so a label that lags behind
    // the count is noticed.
    u16 Value() { return window().sel_count.value; }
    std::u16string Shown() { return U16(window().lb_count.text); }

    // The window holds a plain pointer to this object. As a fixture member it outlives the GUI,
    // which TearDown resets before the members are destroyed.
    CountAcceptor acceptor_;
};

TEST_F(CountSelectTest, StartsAtTheMaximumAndStepsWithinIt) {
    // Id 9, maximum 5, starting at the maximum: Right stays at 5, and four Lefts lead to 1.
    gui_->ShowCountSelect(&acceptor_, 9, 5, true, lumora::WString());
    ASSERT_TRUE(window().Visible());
    EXPECT_EQ(U16(window().tb_prompt.text), GuiText(MenuCountSelect::kPromptString));
    EXPECT_EQ(Value(), 5);
    EXPECT_EQ(Shown(), u"5");
    PressKey(lumora::Right);
    EXPECT_EQ(Value(), 5);
    for (int i = 0; i < 4; ++i)
        PressKey(lumora::Left);
    EXPECT_EQ(Value(), 1);
    EXPECT_EQ(Shown(), u"1");
    EXPECT_TRUE(acceptor_.counts.empty());
    // PressKey also runs the updates of the press delay, so the click on OK, the delivery and the
    // hide are done when it returns.
    PressKey(lumora::RightSoft);
    EXPECT_EQ(acceptor_.counts, (std::vector<std::pair<i16, u16>>{{9, 1}}));
    EXPECT_FALSE(window().Visible());
    EXPECT_EQ(window().count_acceptor, nullptr);
    EXPECT_EQ(window().count_id, -1);
    EXPECT_EQ(window().prompt_id, -1);
    EXPECT_FALSE(LoggedError());
}

TEST_F(CountSelectTest, FromZeroLeftStaysAndZeroIsDelivered) {
    // With the start flag off the count begins at 0 despite the maximum of 7, and the extra text
    // is appended to the standard prompt.
    gui_->ShowCountSelect(&acceptor_, 2, 7, false, lumora::WString(u" x"));
    EXPECT_EQ(U16(window().tb_prompt.text), GuiText(MenuCountSelect::kPromptString) + u" x");
    EXPECT_EQ(Value(), 0);
    PressKey(lumora::Left);
    EXPECT_EQ(Value(), 0);
    EXPECT_EQ(Shown(), u"0");
    PressKey(lumora::RightSoft);
    // A chosen zero still reaches the acceptor as a call, unlike a cancel, which makes none.
    EXPECT_EQ(acceptor_.counts, (std::vector<std::pair<i16, u16>>{{2, 0}}));
}

TEST_F(CountSelectTest, CancelTellsNothingAndTheNextSetupStartsClean) {
    gui_->ShowCountSelect(&acceptor_, 4, 3, true, lumora::WString(u" old"));
    // Moves the count from 3 to 2, so the next set-up's 0 cannot be a value left untouched.
    PressKey(lumora::Left);
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(window().Visible());
    EXPECT_TRUE(acceptor_.counts.empty());
    EXPECT_EQ(window().count_acceptor, nullptr);
    EXPECT_TRUE(window().prompt_text.empty());
    // The maximum and the start flag stay until the next set-up.
    EXPECT_EQ(window().sel_count.max_value, 3);
    EXPECT_EQ(window().start_at_maximum, 1u);

    // This local is destroyed before TearDown resets the GUI, so the OK below must end the
    // question and drop the window's pointer to it first.
    CountAcceptor second;
    gui_->ShowCountSelect(&second, 6, 2, false, lumora::WString());
    EXPECT_EQ(U16(window().tb_prompt.text), GuiText(MenuCountSelect::kPromptString));
    EXPECT_EQ(Value(), 0);
    PressKey(lumora::Right);
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(acceptor_.counts.empty());
    EXPECT_EQ(second.counts, (std::vector<std::pair<i16, u16>>{{6, 1}}));
    EXPECT_FALSE(LoggedError());
}

TEST_F(CountSelectTest, ASetupWithoutAcceptorAssertsAndChangesNothing) {
    gui_->ShowCountSelect(&acceptor_, 4, 3, true, lumora::WString());
    // The id and maximum differ from those of the open question (8 against 4, 10 against 3), so a
    // field written before the acceptor is checked would show.
    window().Setup(nullptr, 8, 10, false, lumora::WString(u"y"));
    EXPECT_TRUE(Asserted("count_acceptor"));
    EXPECT_EQ(window().count_acceptor, &acceptor_);
    EXPECT_EQ(window().count_id, 4);
    EXPECT_EQ(window().sel_count.max_value, 3);
}

}  // namespace
}  // namespace game_test
