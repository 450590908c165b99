// MenuRadial: the button actions by id, the cancel key, and the button grid centred on either screen.
#include "sources/GameGui/MenuRadial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/GameGui/MenuSettings.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

// The overridden actions just write their name to the log, so a test can compare which actions ran
// and in what order. None of them closes the menu, which therefore stays open after a button was
// chosen.
class LoggedRadial : public MenuRadial {
public:
    void OnLeftButton() override { log.push_back("left"); }
    void OnRightButton() override { log.push_back("right"); }
    void OnUpButton() override { log.push_back("up"); }
    void OnDownButton() override { log.push_back("down"); }
    void OnCenterButton() override { log.push_back("center"); }
    Log log;
};

class MenuRadialTest : public MenuTest, public testing::WithParamInterface<ScreenSize> {
protected:
    // The screen size is set before the GUI and the menu are initialised, so that both are laid
    // out for the size under test. The menu is a member of the fixture and not one of the GUI's
    // own windows.
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(GetParam());
        InitGui();
        radial.Init(&data_);
    }
    // The plus sign of buttons on a 3 x 3 grid of cells of the "fr_slot" test picture, centred on w x h.
    void ExpectCross(lumora::i32 w, lumora::i32 h) {
        // The side of one cell. Three cells make a frame of 90 x 90, so on a width of 240 the
        // frame would start at (240 - 90) / 2 = 75.
        const lumora::i16 s = 30;
        EXPECT_EQ(radial.window_frame.width, 3 * s);
        EXPECT_EQ(radial.window_frame.height, 3 * s);
        EXPECT_EQ(radial.window_frame.x, (w - 3 * s) / 2);
        EXPECT_EQ(radial.window_frame.y, (h - 3 * s) / 2);
        // Column and row of the buttons in the order of their ids: left, right, up, down, centre.
        // The four corner cells stay empty.
        const lumora::i16 cells[5][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(radial.buttons[i].width, s);
            EXPECT_EQ(radial.buttons[i].x, cells[i][0] * s) << i;
            EXPECT_EQ(radial.buttons[i].y, cells[i][1] * s) << i;
            // The x of a button counts from the frame, while screen_x must include the frame's own
            // position. It would go stale if a new layout moved the frame without its children.
            EXPECT_EQ(radial.buttons[i].screen_x, radial.window_frame.x + cells[i][0] * s) << i;
        }
    }
    LoggedRadial radial;
};

TEST_P(MenuRadialTest, ClicksOfTheButtonIdsRunTheirActionsOnly) {
    for (lumora::u16 id : {BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN, BTN_CENTER})
        radial.OnCommand(id, GuiCommands::Click);
    // Id 8 lies just above the last button id, 7, and the next call has a valid id but is not a
    // click. Neither may add to the log.
    radial.OnCommand(8, GuiCommands::Click);
    radial.OnCommand(BTN_LEFT, GuiCommands::Changed);
    EXPECT_EQ(radial.log, (Log{"left", "right", "up", "down", "center"}));
}

TEST_P(MenuRadialTest, CoversTheScreenWithoutBackgroundAndCentresTheGrid) {
    EXPECT_EQ(radial.layout_variant, 1);
    EXPECT_EQ(radial.draggable, 0u);
    EXPECT_EQ(radial.client_area.background.Picture(), nullptr);
    EXPECT_EQ(radial.client_area.width, GetParam().width);
    ExpectCross(GetParam().width, GetParam().height);
    // A rotation lays the menu out on the turned screen, still centred.
    render_.SetScreen(GetParam().height, GetParam().width, 1);
    // Changing the screen does not move the menu in this test; the explicit call does, with width
    // and height exchanged.
    radial.Layout();
    ExpectCross(GetParam().height, GetParam().width);
}

TEST_P(MenuRadialTest, ButtonIdsOutsideThreeToSevenAreAnAssertionAndNone) {
    // Id 2 gives 2 - 3 = -1. Compared with an unsigned size, a negative difference becomes a huge
    // number, so a single comparison refuses ids on both sides of the range.
    for (lumora::i16 id : {2, 8, -1}) {
        EXPECT_EQ(radial.Button(id), nullptr) << id;
    }
    EXPECT_TRUE(Asserted("(btn_id - BTN_LEFT) < buttons.size()"));
    for (lumora::i16 id = BTN_LEFT; id <= BTN_CENTER; ++id) {
        EXPECT_EQ(radial.Button(id), &radial.buttons[id - BTN_LEFT]);
        EXPECT_EQ(radial.Button(id)->id, id);
        // The buttons take no focus because a direction key runs its button directly instead of
        // moving a focus.
        EXPECT_FALSE(radial.Button(id)->IsFocusable());
    }
}

TEST_P(MenuRadialTest, KeysAndTapsChooseTheButtonInTheirDirectionAtOnce) {
    gui_->root_form->ShowForm(&radial);
    // One button is disabled to show that its key is still swallowed, and so cannot reach a window
    // beneath, while its action does not run.
    radial.Button(BTN_LEFT)->SetEnabled(false);
    for (lumora::i32 key : {lumora::Left, lumora::Right, lumora::Up, lumora::Down, lumora::Fire}) {
        lumora::InputEvent event = Key(key);
        gui_->HandleEvent(event);
        EXPECT_EQ(event.handled, 1u) << key;  // consumed, also for the disabled button
    }
    EXPECT_EQ(radial.log, (Log{"right", "up", "down", "center"}));
    EXPECT_TRUE(radial.Visible());
    radial.log.clear();
    const lumora::i16 s = radial.buttons[0].width;
    // Taps at a point 2 pixels inside the given cell. Pen positions are screen positions, so the
    // frame's offset is added.
    auto tap = [&](lumora::i32 column, lumora::i32 row) {
        lumora::InputEvent event =
            Event(lumora::PenDown, static_cast<lumora::i16>(radial.window_frame.x + column * s + 2),
                  static_cast<lumora::i16>(radial.window_frame.y + row * s + 2));
        gui_->HandleEvent(event);
    };
    tap(1, 1);  // the centre
    tap(0, 0);  // between the left and the up button
    tap(0, 1);  // the disabled left button
    tap(1, 2);
    // Two of the four taps count: the corner cell has no button and the left one is disabled.
    EXPECT_EQ(radial.log, (Log{"center", "down"}));
}

TEST_P(MenuRadialTest, CancelKeyClosesTheMenu) {
    gui_->root_form->ShowForm(&radial);
    EXPECT_EQ(radial.left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    lumora::InputEvent press = Key(lumora::LeftSoft);
    gui_->HandleEvent(press);
    // The key does not act at once. The menu closes after the press delay, which runs down with
    // the GUI's updates.
    for (lumora::u32 i = 0; i < Form::kPressDelayTicks; ++i)
        gui_->Update();
    EXPECT_FALSE(radial.Visible());
    EXPECT_EQ(gui_->Children().back(), gui_->menu_settings);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuRadialTest, testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
