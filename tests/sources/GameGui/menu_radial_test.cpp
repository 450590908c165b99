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
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(GetParam());
        InitGui();
        radial.Init(&data_);
    }
    LoggedRadial radial;
};

TEST_P(MenuRadialTest, ClicksOfTheButtonIdsRunTheirActionsOnly) {
    for (lumora::u16 id : {BTN_LEFT, BTN_RIGHT, BTN_UP, BTN_DOWN, BTN_CENTER})
        radial.OnCommand(id, GuiCommands::Click);
    radial.OnCommand(8, GuiCommands::Click);
    radial.OnCommand(BTN_LEFT, GuiCommands::Changed);
    EXPECT_EQ(radial.log, (Log{"left", "right", "up", "down", "center"}));
}

TEST_P(MenuRadialTest, CoversTheScreenWithoutBackgroundAndCentresTheGrid) {
    EXPECT_EQ(radial.layout_variant, 1);
    EXPECT_EQ(radial.draggable, 0u);
    EXPECT_EQ(radial.client_area.background.Picture(), nullptr);
    EXPECT_EQ(radial.client_area.width, GetParam().width);
    const lumora::i16 side = 3 * 30;  // three cells of the "fr_slot" test picture
    EXPECT_EQ(radial.window_frame.width, side);
    EXPECT_EQ(radial.window_frame.height, side);
    EXPECT_EQ(radial.window_frame.x, (GetParam().width - side) / 2);
    EXPECT_EQ(radial.window_frame.y, (GetParam().height - side) / 2);
}

TEST_P(MenuRadialTest, CancelKeyClosesTheMenu) {
    gui_->root_form->ShowForm(&radial);
    EXPECT_EQ(radial.left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    lumora::InputEvent press = Key(lumora::LeftSoft);
    gui_->HandleEvent(press);
    for (lumora::u32 i = 0; i < Form::kPressDelayTicks; ++i)
        gui_->Update();
    EXPECT_FALSE(radial.Visible());
    EXPECT_EQ(gui_->Children().back(), gui_->menu_settings);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuRadialTest, testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
