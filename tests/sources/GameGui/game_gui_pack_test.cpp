// GameGui on the generated start-up pack: the GUI pictures load, every menu is built on them, and start-up
// shows the first-run settings or, once the terms are accepted, the main menu with its own pictures.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Frame.h"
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

// The demo pictures the player meets first, each drawn alone over a plain screen.
class DemoGuiPictures : public GameGuiOnPack {
protected:
    static constexpr lumora::u32 kClearColor = 0x07E0;

    // The picture drawn at the top-left corner over a cleared screen: its pixels, row by row; background_
    // is the colour the clear left.
    std::vector<lumora::u32> Drawn(GuiPictureId id, lumora::i32& w, lumora::i32& h) {
        const lumora::Picture* picture = graphics_->pictures[id];
        EXPECT_NE(picture, nullptr) << id;
        render_.SetColor(kClearColor);
        render_.Clear();
        background_ = render_.back_buffer[render_.width * render_.height - 1] & 0xFFFF;
        Frame frame;
        frame.SetPicture(picture);
        w = frame.picture_width;
        h = frame.picture_height;
        frame.SetSize(static_cast<lumora::i16>(w), static_cast<lumora::i16>(h));
        frame.Draw(&render_);
        render_.Flush();
        std::vector<lumora::u32> pixels;
        for (lumora::i32 y = 0; y < h; ++y) {
            for (lumora::i32 x = 0; x < w; ++x)
                pixels.push_back(render_.back_buffer[y * render_.width + x] & 0xFFFF);
        }
        return pixels;
    }

    lumora::u32 background_ = 0;
};

// A slot draws its frame over its icon: inside the rim the icon must show.
TEST_F(DemoGuiPictures, SlotFramesAreOpenInside) {
    for (GuiPictureId id : {GPI_FR_SLOT, GPI_FR_SLOT_FOCUSED, GPI_FR_SLOT_DUR, GPI_FR_SLOT_FOCUSED_DUR}) {
        lumora::i32 w = 0, h = 0;
        const std::vector<lumora::u32> pixels = Drawn(id, w, h);
        ASSERT_GT(w, 6) << id;
        ASSERT_GT(h, 6) << id;
        EXPECT_EQ(pixels[static_cast<size_t>((h / 2) * w + w / 2)], background_) << id;
        EXPECT_NE(pixels[0], background_) << id;
    }
}

TEST_F(DemoGuiPictures, EveryFactionHasAnIconOfItsOwn) {
    const GuiPictureId factions[] = {GPI_ICON_FACTION_CHOSEN, GPI_ICON_FACTION_CLANS, GPI_ICON_FACTION_GUARD,
                                     GPI_ICON_FACTION_DARK};
    std::vector<std::vector<lumora::u32>> icons;
    for (GuiPictureId id : factions) {
        lumora::i32 w = 0, h = 0;
        icons.push_back(Drawn(id, w, h));
    }
    for (size_t a = 0; a < icons.size(); ++a) {
        for (size_t b = a + 1; b < icons.size(); ++b)
            EXPECT_NE(icons[a], icons[b]) << factions[a] << " and " << factions[b];
    }
}

// The hero removal and the picture code place their prompt at the window's top (35 rows), the code and
// the answer below it down to row 69: the window holds them, with nothing drawn behind the prompt.
TEST_F(DemoGuiPictures, TheCodeWindowHoldsItsRowsAndLeavesThePromptPlain) {
    lumora::i32 w = 0, h = 0;
    const std::vector<lumora::u32> pixels = Drawn(GPI_MNU_HERO_REMOVE, w, h);
    EXPECT_GE(h, 69);
    std::set<lumora::u32> behind_prompt;
    for (lumora::i32 y = 3; y < 35; ++y) {  // inside the window's rim of 3
        for (lumora::i32 x = 3; x < w - 3; ++x)
            behind_prompt.insert(pixels[static_cast<size_t>(y * w + x)]);
    }
    EXPECT_EQ(behind_prompt.size(), 1u);
}

}  // namespace
}  // namespace game_test
