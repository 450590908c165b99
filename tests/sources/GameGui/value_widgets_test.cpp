// Selector, Slider and CheckBox: stepping with and without wrap-around, the arrows and step buttons through
// the press delay, the thumb's place and the pen on the track, and toggling with its caption beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/CheckBox.h"
#include "sources/GameGui/Selector.h"
#include "sources/GameGui/Slider.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;
using lumora::u16;

// The broadcast a form sends its tree when its press delay ends.
lumora::InputEvent PressDelayOver() {
    // No form runs in these tests, so they send this broadcast by hand, and a press ends exactly
    // when a test says so.
    return Event(Broadcast, GuiCommands::PressDelayOver);
}

// A widget of type W, id 9, in a focusable screen that logs the commands reaching it.
template <typename W>
class ValueWidgetTest : public GuiRenderTest {
protected:
    // The screen is made focusable first, so that the widget can take the focus inside it. The id
    // is what the log shows for the widget's own commands; its arrows and buttons log under
    // theirs.
    void SetUp() override {
        GuiRenderTest::SetUp();
        screen_.SetFocusable(true);
        screen_.AddChild(&widget_);
        widget_.id = 9;
    }
    // The screen lets go of the widget while both exist. Members are destroyed in reverse order,
    // the widget before the screen, which would otherwise still list it.
    void TearDown() override {
        screen_.RemoveAllChildren();
        GuiRenderTest::TearDown();
    }
    // The event is a copy, so one test event never carries the handled mark of an earlier send.
    // The widget gets it directly, without the screen routing it.
    bool Send(lumora::InputEvent event) {
        widget_.HandleEvent(event);
        return event.handled != 0;
    }

    // Declared before screen_, which takes its address, so the log is built first and outlives the
    // screen.
    Log log_;
    CommandLog screen_{&log_};
    W widget_;
};

// --- Selector ---

struct StepCase {
    const char* name;
    u16 max_value;
    bool wrap;
    u16 start;
    i32 step;  // > 0 Increase, < 0 Decrease, by its magnitude
    u16 value;
};

class SelectorSteps : public ValueWidgetTest<Selector>, public testing::WithParamInterface<StepCase> {};

// The start value is written straight into the field, which sends nothing, so the single Changed
// comes from the step. It is sent even when the value stays put, as at 4 with a maximum of 4.
TEST_P(SelectorSteps, StepAndSendChangedEvenAtAnEnd) {
    const StepCase& c = GetParam();
    widget_.SetMax(c.max_value);
    if (c.wrap)
        widget_.SetWrap();
    widget_.value = c.start;
    if (c.step > 0)
        widget_.Increase(static_cast<u16>(c.step));
    else
        widget_.Decrease(static_cast<u16>(-c.step));
    EXPECT_EQ(widget_.value, c.value);
    EXPECT_EQ(log_, (Log{"screen:cmd 9 101"}));
}

// A maximum of 4 means five values, so wrapping counts modulo 5: 1 - 3 = -2 becomes 3, and 3 + 8 =
// 11 becomes 1. Without the wrap 1 - 3 stops at 0; the value is unsigned and must not run below
// it. A maximum of 0 leaves one value to wrap to.
INSTANTIATE_TEST_SUITE_P(Cases, SelectorSteps,
                         testing::Values(StepCase{"wrap_up_past_the_top", 4, true, 4, 1, 0},
                                         StepCase{"wrap_down_past_zero", 4, true, 0, -1, 4},
                                         StepCase{"wrap_down_by_three", 4, true, 1, -3, 3},
                                         StepCase{"wrap_up_by_more_than_the_range", 4, true, 3, 8, 1},
                                         StepCase{"stop_at_the_top", 4, false, 4, 1, 4},
                                         StepCase{"stop_at_zero", 4, false, 0, -1, 0},
                                         StepCase{"stop_at_zero_by_three", 4, false, 1, -3, 0},
                                         StepCase{"inside", 4, false, 1, 2, 3},
                                         StepCase{"single_value_wraps_to_itself", 0, true, 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class SelectorTest : public ValueWidgetTest<Selector> {
protected:
    // The sizes are set before Layout, which places the parts by them. None of these calls logs a
    // command, so the tests start with an empty log.
    void SetUp() override {
        ValueWidgetTest<Selector>::SetUp();
        widget_.SetPosition(20, 30);
        widget_.SetSize(60, 20);
        widget_.right_arrow.SetSize(10, 8);
        widget_.left_arrow.SetSize(10, 8);
        widget_.value_frame.SetSize(30, 12);
        widget_.Layout();
        widget_.SetMax(4);
        widget_.SetWrap();
    }
};

// SetValue limits what it stores, but SetMax leaves a value that is already too high, so 4 stays
// above the new maximum of 2. The Slider below clamps in its SetMax.
TEST_F(SelectorTest, SetValueAboveTheMaximumStoresTheMaximum) {
    widget_.SetValue(9);
    EXPECT_EQ(widget_.value, 4);
    EXPECT_EQ(log_, (Log{"screen:cmd 9 101"}));
    widget_.SetMax(2);  // does not clamp
    EXPECT_EQ(widget_.value, 4);
}

// The places are relative to the selector, not to the screen: the right arrow at 60 - 10 = 50, the
// arrows down by (20 - 8) / 2 = 6, the value frame at (60 - 30) / 2 = 15 and (20 - 12) / 2 = 4.
TEST_F(SelectorTest, LayoutPutsTheArrowsAtTheEdgesAndTheValueInTheMiddle) {
    EXPECT_EQ(widget_.right_arrow.x, 50);
    EXPECT_EQ(widget_.right_arrow.y, 6);
    EXPECT_EQ(widget_.left_arrow.x, 0);
    EXPECT_EQ(widget_.left_arrow.y, 6);
    EXPECT_EQ(widget_.value_frame.x, 15);
    EXPECT_EQ(widget_.value_frame.y, 4);
}

// The change takes two steps. The key presses the arrow, whose Pressed (104) passes through to the
// screen; the end of the delay makes the arrow click, and the selector turns that click into its
// own Changed. The right arrow has id 0 and steps up, the left one has id 1 and steps down.
TEST_F(SelectorTest, AKeyPressesItsArrowAndTheValueChangesWhenThePressDelayEnds) {
    EXPECT_TRUE(Send(Key(lumora::Right)));
    EXPECT_EQ(widget_.value, 0);
    EXPECT_EQ(log_, (Log{"screen:cmd 0 104"}));  // Pressed starts the form's delay
    Send(PressDelayOver());
    EXPECT_EQ(widget_.value, 1);
    EXPECT_EQ(log_, (Log{"screen:cmd 0 104", "screen:cmd 9 101"}));  // the Click goes no further
    log_.clear();
    EXPECT_TRUE(Send(Key(lumora::Left)));
    Send(PressDelayOver());
    EXPECT_EQ(widget_.value, 0);
    EXPECT_EQ(log_, (Log{"screen:cmd 1 104", "screen:cmd 9 101"}));
    EXPECT_FALSE(Send(Key(lumora::Up)));
}

// The left arrow covers x 20 to 30 and y 36 to 44 on the screen, so the pen at (22, 40) hits it.
// The selector takes the focus in its place, and 102 is logged before the arrow's Pressed.
TEST_F(SelectorTest, ATapOnAnArrowFocusesTheSelectorAndPressesTheArrow) {
    EXPECT_TRUE(Send(Event(lumora::PenDown, 22, 40)));
    EXPECT_TRUE(widget_.IsFocused());
    EXPECT_FALSE(widget_.left_arrow.IsFocused());
    EXPECT_EQ(log_, (Log{"screen:cmd 9 102", "screen:cmd 1 104"}));
    Send(PressDelayOver());
    EXPECT_EQ(widget_.value, 4);  // wrapped from 0
    widget_.KillFocus();
    EXPECT_EQ(log_.back(), "screen:cmd 9 103");
}

// The pen at (75, 40) lies on the right arrow, which starts at x 70, so only the disabled state
// keeps it from being pressed.
TEST_F(SelectorTest, ADisabledSelectorIgnoresKeysAndTaps) {
    widget_.SetEnabled(false);
    EXPECT_FALSE(Send(Key(lumora::Right)));
    EXPECT_FALSE(Send(Event(lumora::PenDown, 75, 40)));
    EXPECT_TRUE(log_.empty());
}

// --- Slider ---

// 10 x 100 at (0, 50): buttons 10 x 10, thumb 6 x 10, track 4 wide. The thumb centre runs from 15 to 85.
class SliderTest : public ValueWidgetTest<Slider> {
protected:
    // The parts get their sizes before Layout, which works out the track and the range of the
    // thumb from them.
    void SetUp() override {
        ValueWidgetTest<Slider>::SetUp();
        widget_.SetPosition(0, 50);
        widget_.up_button.SetSize(10, 10);
        widget_.down_button.SetSize(10, 10);
        widget_.thumb.SetSize(6, 10);
        widget_.track.SetWidth(4);
        widget_.SetSize(10, 100);
        widget_.Layout();
    }
    // y counts from the slider's top, which is at 50 on the screen. An x of 3 lies within the
    // buttons, the thumb and the track alike.
    lumora::InputEvent PenAt(lumora::u32 type, i16 y, u16 buttons = 1) {
        return Event(type, 3, 50 + y, buttons);
    }
};

// The track fills the 100 - 10 - 10 = 80 between the buttons. The thumb's centre keeps half a
// thumb, 5, from either end of it, which gives 15 and 85, and the thumb's own y is its centre less
// 5.
TEST_F(SliderTest, LayoutStacksButtonsAndTrackAndPutsAnEmptySliderAtTheBottom) {
    EXPECT_EQ(widget_.up_button.y, 0);
    EXPECT_EQ(widget_.down_button.y, 90);
    EXPECT_EQ(widget_.track.x, 3);
    EXPECT_EQ(widget_.track.y, 10);
    EXPECT_EQ(widget_.track.height, 80);
    EXPECT_EQ(widget_.thumb.x, 2);
    EXPECT_EQ(widget_.track_top, 15);
    EXPECT_EQ(widget_.track_bottom, 85);
    EXPECT_EQ(widget_.thumb.y, 80);  // max_value 0: at the bottom
    EXPECT_FALSE(widget_.IsFocusable());
}

struct ThumbCase {
    const char* name;
    u16 max_value, value;
    i16 thumb_y;
};

class SliderThumb : public SliderTest, public testing::WithParamInterface<ThumbCase> {};

// The maximum is set first, as the value is limited by it. The maximum value stands at the top and
// zero at the bottom.
TEST_P(SliderThumb, StandsByTheValue) {
    widget_.SetMax(GetParam().max_value);
    widget_.SetValue(GetParam().value);
    EXPECT_EQ(widget_.thumb.y, GetParam().thumb_y);
}

// With 1 of 3, two thirds of the 70 rows lie above the centre: 46 after the fraction is dropped,
// so the centre is at 61 and the thumb at 56. A maximum of 0 has no such share and puts the thumb
// at the bottom.
INSTANTIATE_TEST_SUITE_P(Cases, SliderThumb,
                         testing::Values(ThumbCase{"top", 10, 10, 10}, ThumbCase{"bottom", 10, 0, 80},
                                         ThumbCase{"middle", 10, 5, 45}, ThumbCase{"a third", 3, 1, 56},
                                         ThumbCase{"empty", 0, 0, 80}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so "a third" becomes "a_third".
                             for (char& c : name)
                                 c = c == ' ' ? '_' : c;
                             return name;
                         });

struct PenCase {
    const char* name;
    u16 max_value;
    lumora::u32 type;
    u16 buttons;
    i16 y;  // from the slider's top
    bool handled;
    u16 value;  // from 3
};

class SliderPen : public SliderTest, public testing::WithParamInterface<PenCase> {};

// A pen that is taken sends Changed and one that is ignored sends nothing, so the log must be
// empty exactly when the event is unhandled.
TEST_P(SliderPen, SetsTheValueByTheHeightInsideTheTrackRange) {
    const PenCase& c = GetParam();
    widget_.SetMax(c.max_value);
    // The start value is 3, or the maximum if that is lower, so that the empty slider does not
    // begin out of range.
    widget_.value = c.max_value < 3 ? c.max_value : 3;
    log_.clear();
    EXPECT_EQ(Send(PenAt(c.type, c.y, c.buttons)), c.handled);
    EXPECT_EQ(widget_.value, c.value);
    EXPECT_EQ(log_.empty(), !c.handled);
}

// The value is the share of the 70 rows below the pen: at 46 it is (85 - 46) x 10 / 70 = 5.57,
// rounded to 6, and at 50 it is exactly 5. Rows 14 and 86 lie on the track but outside the range
// of the thumb's centre. The empty slider still takes the pen, and sends Changed with its value at
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderPen,
    testing::Values(PenCase{"top_of_the_range_is_the_maximum", 10, lumora::PenDown, 1, 15, true, 10},
                    PenCase{"bottom_of_the_range_is_zero", 10, lumora::PenDown, 1, 85, true, 0},
                    PenCase{"middle_rounds_to_nearest", 10, lumora::PenDown, 1, 46, true, 6},
                    PenCase{"above_the_range_is_ignored", 10, lumora::PenDown, 1, 14, false, 3},
                    PenCase{"below_the_range_is_ignored", 10, lumora::PenDown, 1, 86, false, 3},
                    PenCase{"drag_follows", 10, lumora::PenMove, 1, 50, true, 5},
                    PenCase{"move_without_button_is_ignored", 10, lumora::PenMove, 0, 50, false, 3},
                    PenCase{"empty_slider_stays_at_zero", 0, lumora::PenDown, 1, 15, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With both ends of the range at 15 there is no length to divide the pen's height by, so the pen
// must be ignored even on that row.
TEST_F(SliderTest, ASliderWithoutTrackLengthIgnoresThePen) {
    widget_.SetHeight(30);  // buttons 10 + 10 and a thumb of 10: the range is the single row 15
    widget_.Layout();
    ASSERT_EQ(widget_.track_top, widget_.track_bottom);
    widget_.SetMax(10);
    widget_.SetValue(4);
    log_.clear();
    EXPECT_FALSE(Send(PenAt(lumora::PenDown, 15)));
    EXPECT_EQ(widget_.value, 4);
    EXPECT_TRUE(log_.empty());
}

// Steps past an end stop there: 9 + 5 gives 10, and 10 - 12 gives 0 although the value is
// unsigned.
TEST_F(SliderTest, StepsStopAtTheEndsAndTheMaximumClampsTheValue) {
    widget_.SetMax(10);
    widget_.SetValue(9);
    widget_.StepForward(5);
    EXPECT_EQ(widget_.value, 10);
    widget_.StepBack(12);
    EXPECT_EQ(widget_.value, 0);
    widget_.Increment();
    widget_.Increment();
    widget_.Decrement();
    EXPECT_EQ(widget_.value, 1);
    // At the largest 16-bit value one more step must not overflow to 0.
    widget_.SetMax(65535);
    widget_.SetValue(65535);
    widget_.StepForward(1);
    EXPECT_EQ(widget_.value, 65535);
    // With 8 of 20, the 12 steps above take 12 x 70 / 20 = 42 rows, so the thumb is at 15 + 42 - 5
    // = 52 and no command is sent. A maximum of 5 is below the value, which drops to 5, puts the
    // thumb at the top and sends Changed.
    widget_.SetValue(8);
    log_.clear();
    widget_.SetMax(20);  // raising only moves the thumb
    EXPECT_EQ(widget_.value, 8);
    EXPECT_EQ(widget_.thumb.y, 52);
    EXPECT_TRUE(log_.empty());
    widget_.SetMax(5);
    EXPECT_EQ(widget_.value, 5);
    EXPECT_EQ(widget_.thumb.y, 10);
    EXPECT_EQ(log_, (Log{"screen:cmd 9 101"}));
}

// Rows 5 and 95 fall on the up and down buttons, outside the track, so the pen presses a button
// and sets no value by its height. As with the selector's arrows, the value changes only at the
// end of the delay, and the button's click is not logged.
TEST_F(SliderTest, TheStepButtonsStepWhenThePressDelayEnds) {
    widget_.SetMax(10);
    EXPECT_TRUE(Send(PenAt(lumora::PenDown, 5)));
    EXPECT_EQ(widget_.value, 0);
    Send(PressDelayOver());
    EXPECT_EQ(widget_.value, 1);
    EXPECT_TRUE(Send(PenAt(lumora::PenDown, 95)));
    Send(PressDelayOver());
    EXPECT_EQ(widget_.value, 0);
    EXPECT_EQ(log_, (Log{"screen:cmd 0 104", "screen:cmd 9 101", "screen:cmd 1 104", "screen:cmd 9 101"}));
}

// --- CheckBox ---

// 80 x 16 at (10, 40) with 12 x 12 pictures.
class CheckBoxTest : public ValueWidgetTest<CheckBox> {
protected:
    // The two pictures have the same size but are separate objects, so the tests can tell by the
    // pointer which one is shown. The log is cleared last, so it starts empty whatever the setup
    // sent.
    void SetUp() override {
        ValueWidgetTest<CheckBox>::SetUp();
        FillMonospaceFont(font_);
        font_.render = &render_;
        on_ = MakePicture(12, 12);
        off_ = MakePicture(12, 12);
        widget_.SetPosition(10, 40);
        widget_.SetSize(80, 16);
        widget_.SetPictures(on_, off_);
        log_.clear();
    }
    // The caption gets this font only in the tests that need its text.
    lumora::Font font_;
    const lumora::Picture* on_ = nullptr;
    const lumora::Picture* off_ = nullptr;
};

// The picture covers x 10 to 22 and the caption the rest up to 90, so the two taps hit one each.
// Each sends a Changed, and no focus command appears between them.
TEST_F(CheckBoxTest, ATapOnThePictureOrTheCaptionTogglesWithoutTakingTheFocus) {
    EXPECT_EQ(widget_.Picture(), off_);
    EXPECT_TRUE(Send(Event(lumora::PenDown, 12, 45)));
    EXPECT_EQ(widget_.checked, 1u);
    EXPECT_EQ(widget_.Picture(), on_);
    EXPECT_TRUE(Send(Event(lumora::PenDown, 70, 50)));
    EXPECT_EQ(widget_.checked, 0u);
    EXPECT_FALSE(widget_.IsFocused());
    EXPECT_EQ(log_, (Log{"screen:cmd 9 101", "screen:cmd 9 101"}));
}

TEST_F(CheckBoxTest, FireTogglesAndOtherKeysOrADisabledBoxDoNot) {
    widget_.SetFocus();
    // This key goes to the screen, which passes it on to the focused box; the later ones go to the
    // box directly.
    lumora::InputEvent fire = Key(lumora::Fire);
    screen_.HandleEvent(fire);
    EXPECT_EQ(widget_.checked, 1u);
    EXPECT_FALSE(Send(Key(lumora::Left)));
    widget_.SetEnabled(false);
    EXPECT_FALSE(Send(Key(lumora::Fire)));
    EXPECT_FALSE(Send(Event(lumora::PenDown, 12, 45)));
    EXPECT_EQ(widget_.checked, 1u);
}

// Changed means that the state was set, not that it differs: the first call repeats the initial
// unchecked state and is still reported.
TEST_F(CheckBoxTest, SetCheckedSendsChangedEvenWhenUnchanged) {
    widget_.SetChecked(false);
    widget_.SetChecked(true);
    widget_.Toggle();
    EXPECT_EQ(widget_.checked, 0u);
    EXPECT_EQ(log_, (Log{"screen:cmd 9 101", "screen:cmd 9 101", "screen:cmd 9 101"}));
}

// The caption starts where the 12 wide picture ends and gets the other 80 - 12 = 68.
TEST_F(CheckBoxTest, TheCaptionTakesTheRoomBesideThePictureAndIsLaidOutAgain) {
    EXPECT_FALSE(widget_.caption.IsFocusable());
    EXPECT_FALSE(widget_.caption.Enabled());
    EXPECT_EQ(widget_.caption.x, 12);
    EXPECT_EQ(widget_.caption.width, 68);
    EXPECT_EQ(widget_.caption.height, 16);
    widget_.caption.SetFont(&font_);
    widget_.caption.SetText(u"ab cd");
    // The box lays its caption out again by itself, where a plain TextBox would wait for Reflow.
    // At 20 "ab cd" needs two lines; without pictures the caption has the full 32, and its width
    // of 30 fits on one.
    widget_.SetWidth(32);  // 20 beside the picture: the caption wraps
    EXPECT_EQ(widget_.caption.width, 20);
    EXPECT_EQ(widget_.caption.lines.size(), 2u);
    widget_.SetPictures(nullptr, nullptr);
    EXPECT_EQ(widget_.caption.x, 0);
    EXPECT_EQ(widget_.caption.width, 32);
    EXPECT_EQ(widget_.caption.lines.size(), 1u);
    widget_.SetHeight(30);
    EXPECT_EQ(widget_.caption.height, 30);
    EXPECT_EQ(widget_.height, 30);
}

// The renderer's items hold the last flush only, so picture and caption are checked in two draws,
// the second with the caption hidden. The glyph starts at 10 + 12 = 22, and the picture is centred
// in the height at 40 + (16 - 12) / 2 = 42.
TEST_F(CheckBoxTest, DrawsThePictureAtTheLeftEdgeCentredAndTheCaptionBesideIt) {
    widget_.caption.SetFont(&font_);
    widget_.caption.SetText(u"a");
    widget_.Draw(&render_);
    std::vector<lumora::DrawItem> items = Items();
    ASSERT_EQ(items.size(), 1u);  // the last flush: the caption's glyph, right of the picture
    EXPECT_EQ(items[0].item_corners[0], 22);
    ClearItems();
    widget_.caption.Hide();
    widget_.Draw(&render_);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(PlacedOf(Items()[0]), (Placed{10, 42, 12, 12}));
}

}  // namespace
}  // namespace game_test
