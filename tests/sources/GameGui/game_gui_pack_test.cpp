// GameGui on the generated start-up pack: the GUI pictures load, every menu is built on them, and start-up
// shows the first-run settings or, once the terms are accepted, the main menu with its own pictures.
#include <gtest/gtest.h>

#include <memory>

#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuSettings.h"
#include "tests/sources/render_data_fixture.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {
namespace {

class GameGuiOnPack : public RenderDataTest {
protected:
    void SetUp() override {
        RenderDataTest::SetUp();
        Mount(gamedata::fixtures::MainMenuPack());
        graphics_ = std::make_unique<GameGraphics>();
        gui_ = std::make_unique<GameGui>();
        data_.system2 = &system_;
        data_.game_graphics = graphics_.get();
        data_.game_gui = gui_.get();
        data_.game_config = &config_;
        config_.Bind(&data_);
        ASSERT_TRUE(graphics_->Init(&data_));
    }
    void TearDown() override {
        gui_.reset();
        graphics_.reset();
        RenderDataTest::TearDown();
    }

    // Draws one frame; false when nothing but black came out.
    bool DrawsSomething() {
        render_.SetColor(0);
        render_.Clear();
        gui_->DrawAll(&render_);
        for (lumora::i32 i = 0; i < render_.width * render_.height; ++i) {
            if (render_.back_buffer[i] & 0xFFFF)
                return true;
        }
        return false;
    }

    GameConfig config_;
    std::unique_ptr<GameGraphics> graphics_;
    std::unique_ptr<GameGui> gui_;
};

TEST_F(GameGuiOnPack, FirstRunShowsTheSettings) {
    gui_->Init(&data_);
    gui_->Start();
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_settings);
    EXPECT_NE(gui_->menu_settings->fr_fake_window_frame.Picture(), nullptr);
    EXPECT_TRUE(DrawsSomething());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(GameGuiOnPack, AcceptedTermsShowTheMainMenuWithItsPictures) {
    config_.SetAgreementAccepted();
    gui_->Init(&data_);
    gui_->Start();
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    ASSERT_NE(graphics_->pictures[GPI_MAIN_BACK], nullptr);
    EXPECT_EQ(gui_->menu_main->window_frame.Picture(), graphics_->pictures[GPI_MAIN_BACK]);
    EXPECT_GT(gui_->menu_main->window_frame.width, 0);
    EXPECT_TRUE(DrawsSomething());

    // Leaving the main menu gives its pictures back; showing it again loads them anew.
    gui_->ShowGameScreen();
    EXPECT_EQ(graphics_->main_wnd_resource, nullptr);
    EXPECT_EQ(graphics_->pictures[GPI_MAIN_BACK], nullptr);
    gui_->ShowMainMenu();
    EXPECT_NE(gui_->menu_main->window_frame.Picture(), nullptr);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
