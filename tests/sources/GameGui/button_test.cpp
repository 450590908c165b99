// Button: the state picture and tint, and the press rules for taps, Fire, drags and immediate buttons.
#include "sources/GameGui/Button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/picture.h"
#include "tests/sources/GameGui/gui_probe.h"

namespace game_test {
namespace {

using lumora::ColorShift;
using lumora::InputEvent;

// Drives a Button by direct calls and by events sent to its parent screen, then checks its
// picture, tint, flags and commands. Tint turns one number into a distinct shift, so a test can
// tell which state's tint was applied. In the input tests events enter at the screen, a button
// turns them into commands, and the screen writes those to a log. Some tests clear that log midway
// to isolate the commands of the next step.
ColorShift Tint(int value) {
    ColorShift tint;
    tint.Set(value, 0, 0);
    return tint;
}

// One combination of flags and the state that must win. expected indexes the pictures and offsets
// the tints from 10, so 2 asks for pictures[2] and Tint(12).
struct StateCase {
    const char* name;
    bool disabled;
    bool pressed;
    bool focused;
    int expected;  // 0 normal, 1 focused, 2 pressed, 3 disabled
};

class ButtonState : public testing::TestWithParam<StateCase> {};

TEST_P(ButtonState, ShowsThePictureAndTintOfTheStrongestState) {
    lumora::Picture pictures[4];
    Widget root;
    root.SetFocusable(true);
    Button button;
    root.AddChild(&button);
    button.SetPictures(&pictures[0], &pictures[1], &pictures[2], &pictures[3]);
    button.SetTints(Tint(10), Tint(11), Tint(12), Tint(13));
    if (GetParam().focused)
        button.SetFocus();
    if (GetParam().pressed)
        button.SetPressed();
    if (GetParam().disabled)
        root.SetEnabled(false);  // disabled through the parent counts too
    EXPECT_EQ(button.Picture(), &pictures[GetParam().expected]);
    EXPECT_EQ(button.applied_tint, Tint(10 + GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonState,
                         testing::Values(StateCase{"normal", false, false, false, 0},
                                         StateCase{"focused", false, false, true, 1},
                                         StateCase{"pressed", false, true, false, 2},
                                         StateCase{"pressed_beats_focused", false, true, true, 2},
                                         StateCase{"disabled", true, false, false, 3},
                                         StateCase{"disabled_beats_focused", true, false, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A state without a picture does not fall back to the normal one: disabling gives a null picture
// and a width of 0.
TEST(ButtonStateTest, ANullStatePictureShowsNoPicture) {
    lumora::Picture normal;
    Button button;
    button.SetPictures(&normal, nullptr, nullptr, nullptr);
    EXPECT_EQ(button.Picture(), &normal);
    button.SetEnabled(false);
    EXPECT_EQ(button.Picture(), nullptr);
    EXPECT_EQ(button.picture_width, 0);
}

// A focusable screen holding two 20 x 20 buttons at (0, 0) and (30, 0), logging their commands.
class ButtonInput : public testing::Test {
protected:
    ButtonInput() {
        screen.SetFocusable(true);
        screen.SetSize(100, 100);
        first.id = 1;
        second.id = 2;
        second.SetPosition(30, 0);
        for (Button* button : {&first, &second}) {
            button->SetSize(20, 20);
            screen.AddChild(button);
        }
    }

    // Works on its own copy and returns it, because HandleEvent reports back through the handled
    // field of the event it is given.
    InputEvent Send(InputEvent event) {
        screen.HandleEvent(event);
        return event;
    }

    Log log;
    CommandLog screen{&log};
    Button first;
    Button second;
};

TEST_F(ButtonInput, ATapFocusesAndPresses) {
    EXPECT_EQ(Send(Event(lumora::PenDown, 5, 5)).handled, 1u);
    EXPECT_TRUE(first.IsFocused());
    EXPECT_TRUE(first.pressed);
    EXPECT_EQ(log, (Log{"screen:cmd 1 104"}));
}

// The first tap is spent on the focus, though it still counts as handled. The second finds the
// button focused and makes the press with its command.
TEST_F(ButtonInput, WithoutPressOnTouchTheFirstTapOnlyFocuses) {
    first.press_on_touch = 0;
    EXPECT_EQ(Send(Event(lumora::PenDown, 20, 20)).handled, 1u);  // the corner is inside
    EXPECT_TRUE(first.IsFocused());
    EXPECT_FALSE(first.pressed);
    EXPECT_TRUE(log.empty());
    Send(Event(lumora::PenDown, 5, 5));
    EXPECT_TRUE(first.pressed);
    EXPECT_EQ(log, (Log{"screen:cmd 1 104"}));
}

// The key goes to the focused button without any pen event. A Fire during the press adds no second
// command.
TEST_F(ButtonInput, FirePressesTheFocusedButtonOnce) {
    second.SetFocus();
    EXPECT_EQ(Send(Key(lumora::Fire)).handled, 1u);
    EXPECT_TRUE(second.pressed);
    EXPECT_EQ(Send(Key(lumora::Fire)).handled, 0u);  // already pressed: left to others
    EXPECT_EQ(Send(Key(lumora::Left)).handled, 0u);
    EXPECT_EQ(log, (Log{"screen:cmd 2 104"}));
}

// The held state is skipped: both taps and the Fire log the click code 100 at once, with no 104
// before it, and pressed stays false.
TEST_F(ButtonInput, AnImmediateButtonClicksAtEveryPress) {
    first.SetImmediate();
    Send(Event(lumora::PenDown, 5, 5));
    Send(Event(lumora::PenDown, 5, 5));
    Send(Key(lumora::Fire));
    EXPECT_FALSE(first.pressed);
    EXPECT_EQ(log, (Log{"screen:cmd 1 100", "screen:cmd 1 100", "screen:cmd 1 100"}));
}

// Both conditions are needed: the first move has the pen button but not the drag option, the
// second has the option but not the button, and only the third has both.
TEST_F(ButtonInput, DragPressTakesPenMovesWithAButtonDown) {
    EXPECT_EQ(Send(Event(lumora::PenMove, 5, 5, 1)).handled, 0u);
    first.EnableDragPress();
    EXPECT_EQ(Send(Event(lumora::PenMove, 5, 5, 0)).handled, 0u);
    EXPECT_EQ(Send(Event(lumora::PenMove, 5, 5, 1)).handled, 1u);
    EXPECT_TRUE(first.pressed);
}

TEST_F(ButtonInput, TheDelayBroadcastReleasesWithAClick) {
    Send(Event(lumora::PenDown, 5, 5));
    log.clear();
    InputEvent over = Send(Event(Broadcast, GuiCommands::PressDelayOver));
    EXPECT_EQ(over.handled, 0u);
    EXPECT_FALSE(first.pressed);
    EXPECT_EQ(log, (Log{"screen:cmd 1 100"}));
    Send(Event(Broadcast, GuiCommands::PressDelayOver));
    EXPECT_EQ(log.size(), 1u);
}

// Disabling drops the press at once and enabling does not bring it back, so the later broadcast
// finds nothing to turn into a click. Press() on a disabled button is ignored too.
TEST_F(ButtonInput, APressCutShortByDisablingNeverClicks) {
    Send(Event(lumora::PenDown, 5, 5));
    first.SetEnabled(false);
    EXPECT_FALSE(first.pressed);
    first.Enable();
    log.clear();
    Send(Event(Broadcast, GuiCommands::PressDelayOver));
    EXPECT_TRUE(log.empty());
    first.SetEnabled(false);
    first.Press();
    EXPECT_FALSE(first.pressed);
}

// All four states share one tint, so the outcome depends on visibility alone: three hidden updates
// leave the applied tint at zero, one visible update changes it.
TEST_F(ButtonInput, AHiddenButtonDoesNotFlash) {
    first.flash_period = 1;
    first.SetTints(Tint(50), Tint(50), Tint(50), Tint(50));
    first.Hide();
    for (int i = 0; i < 3; ++i)
        first.Update();
    EXPECT_TRUE(first.applied_tint.IsZero());
    first.Show();
    first.Update();
    EXPECT_FALSE(first.applied_tint.IsZero());
}

}  // namespace
}  // namespace game_test
