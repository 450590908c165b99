// A started system, a renderer of a chosen screen size, the shared GUI pictures filled with plain test
// pictures, a configuration and the GUI root, wired through one global data record.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "engine/render/render2d.h"
#include "sources/GameConfig.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "tests/engine/render/sprite_fixture.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/canvas.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/pack_builder.h"
#include "tools/gamedata/picture_set.h"

namespace game_test {

struct ScreenSize {
    const char* name;
    lumora::i32 width;
    lumora::i32 height;
};

inline const ScreenSize kLandscape{"landscape", 320, 240};
inline const ScreenSize kPortrait{"portrait", 240, 320};

// Sizes of the test pictures that layouts depend on; every other slot holds a 16 x 16 picture. The actor
// panels' parts lie inside their outline.
inline const std::map<GuiPictureId, std::pair<lumora::i16, lumora::i16>>& TestPictureSizes() {
    static const std::map<GuiPictureId, std::pair<lumora::i16, lumora::i16>> sizes = {
        {GPI_MAIN_BACK, {200, 200}},
        {GPI_BTN_SOFT, {40, 20}},
        {GPI_BTN_SOFT_PRESS, {40, 20}},
        {GPI_BTN_KEYBOARD, {30, 18}},
        {GPI_BTN_KEYBOARD_PRESS, {30, 18}},
        {GPI_FR_MENU, {176, 208}},
        {GPI_FR_MENU_CUT_2, {176, 190}},
        {GPI_MNU_LOGIN, {160, 120}},
        {GPI_MNU_CONNECT, {160, 80}},
        {GPI_MNU_ERROR, {160, 100}},
        {GPI_MNU_INVENTORY, {176, 208}},
        {GPI_MNU_SHOP, {176, 208}},
        {GPI_MNU_REPAIR, {176, 208}},
        {GPI_MNU_LOOT, {176, 38}},  // the strip above the item panel: together the 208 of a window
        {GPI_FR_MAP, {150, 150}},
        {GPI_MNU_QUEST_DIALOG, {176, 208}},
        {GPI_MNU_MAP_LEGEND, {176, 160}},
        {GPI_MNU_HELP, {176, 208}},
        {GPI_FR_SLOT, {30, 30}},
        {GPI_FRAME_SLIM_LEFT, {2, 16}},
        {GPI_FRAME_SLIM_RIGHT, {2, 16}},
        {GPI_FRAME_SLIM_BOTTOM, {16, 2}},
        {GPI_BTN_MAIN, {100, 20}},
        {GPI_BTN_MAIN_FOCUSED, {100, 20}},
        {GPI_BTN_TEXT, {60, 16}},
        {GPI_PROGRESS_VESK, {40, 10}},
        {GPI_MNU_HERO_REMOVE, {160, 90}},
        {GPI_FR_CHAR, {46, 49}},
        {GPI_FR_NO_CHAR, {40, 45}},
        {GPI_FR_EDITOR, {120, 16}},
        {GPI_MNU_HERO_CREATE, {176, 208}},
        {GPI_FR_PLAYER_INFO, {90, 44}},
        {GPI_FR_ENEMY_INFO, {90, 44}},
        {GPI_ICON_CROWN, {8, 6}},
        {GPI_ICON_RANK_NO, {10, 10}},
        {GPI_BUFF_ICON_1, {10, 10}},
        {GPI_MNU_CHAR, {176, 208}},
        {GPI_MNU_ITEM_INFO, {176, 170}},
        {GPI_MNU_TARGETS, {150, 110}},
        {GPI_MNU_GROUP_MEMBERS, {150, 100}},
        {GPI_MNU_GROUP_LOOT, {176, 208}},
    };
    return sizes;
}

class MenuTest : public GameDataTest {
protected:
    void TearDown() override {
        // The menus go before the system that holds their renderer; what outlives them finds no GUI.
        gui_.reset();
        data_.game_gui = nullptr;
        graphics_.reset();
        for (lumora::Font& font : fonts_)
            font.Clear();
        render_.ReleaseImages();
        pictures_.clear();
        frames_.clear();
        GameDataTest::TearDown();
    }

    // Starts the renderer at that size, fills the picture slots and wires the record. Call once.
    void SetUpScreen(const ScreenSize& size) {
        ASSERT_TRUE(render_.Init(size.width, size.height, 5, 6, 5));
        render_.EnableDirectColor();
        // The main menu loads and releases the main window's pictures as it shows and hides.
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddMainWndGraphics(pack);
        pack.WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"duskmere.pak")));
        graphics_ = std::make_unique<GameGraphics>();
        graphics_->g_data = &data_;
        render_.SetViewport(0, 0, size.width, size.height);
        for (lumora::u16 slot = 0; slot < GPI_COUNT; ++slot) {
            const auto found = TestPictureSizes().find(static_cast<GuiPictureId>(slot));
            const auto wh = found == TestPictureSizes().end()
                                ? std::make_pair<lumora::i16, lumora::i16>(16, 16)
                                : found->second;
            graphics_->pictures[slot] = MakePicture(wh.first, wh.second, kTestGray);
        }
        gui_ = MakeGui();
        data_.system = &system_;
        data_.system2 = &system_;
        data_.render = &render_;
        data_.game_graphics = graphics_.get();
        data_.game_gui = gui_.get();
        data_.game_config = &config_;
        data_.random_seed = &random_seed_;
        config_.Bind(&data_);
        OpenTextPack();
    }

    // The fonts, the languages with their menu strings (language 0 current) and terms of use, and a main
    // window tree of the test sizes, from a pack opened in the program folder.
    void OpenTextPack() {
        static const gamedata::Bytes bytes = [] {
            gamedata::PackBuilder pack;
            gamedata::fixtures::AddFonts(pack);
            gamedata::fixtures::AddLanguages(pack);
            gamedata::fixtures::AddStringTables(pack);
            gamedata::fixtures::AddLicenses(pack);
            gamedata::PictureSet main_wnd("ingame/main_wnd");
            for (const GuiPictureId slot : {GPI_MAIN_BACK, GPI_BTN_MAIN, GPI_BTN_MAIN_FOCUSED}) {
                const auto wh = TestPictureSizes().at(slot);
                const char* name = slot == GPI_MAIN_BACK  ? "main_back"
                                   : slot == GPI_BTN_MAIN ? "btn_main"
                                                          : "btn_main_focused";
                main_wnd.AddPicture("palette", name, gamedata::Canvas(wh.first, wh.second, 0xFF808080));
            }
            pack.Add(main_wnd.Build());
            return pack.PackBytes(gamedata::PackWriter::Compression::kStored);
        }();
        ASSERT_TRUE(gamedata::WriteFileBytes(Path("menu.pak"), bytes));
        ASSERT_TRUE(pack_.OpenPack(u"menu.pak"));
        lumora::Font** slots[] = {&data_.font_5,  &data_.font_5b,   &data_.font_7,
                                  &data_.font_7b, &data_.font_chat, &data_.font_digits};
        const char* names[] = {"fonts/sorvel_5",  "fonts/sorvel_5b", "fonts/sorvel_7",
                               "fonts/sorvel_7b", "fonts/chat_7",    "fonts/digits_5b"};
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(lumora::Font::Load(lumora::String(names[i]), &fonts_[i], &render_), 1) << names[i];
            *slots[i] = &fonts_[i];
        }
        ASSERT_TRUE(language_.Init(&system_));
        language_.SetLanguage(0);
        data_.language = &language_;
    }

    // Opaque middle gray in the palette form of direct colour: alpha above an RGB565 value.
    static constexpr lumora::u32 kTestGray = 0xFF0000 | 0x8410;

    // A w x h picture of one palette colour, its pivot at its top-left corner.
    lumora::Picture* MakePicture(lumora::i16 w, lumora::i16 h, lumora::u32 color) {
        int side_w = 1;
        int side_h = 1;
        while (side_w < w)
            side_w <<= 1;
        while (side_h < h)
            side_h <<= 1;
        lumora::ImageFrame& frame = frames_.emplace_back();
        lumora::test::SetFrame(
            frame,
            lumora::test::MakeIndexedImage(side_w, side_h, {{color}}, lumora::u8{0}),
            0, 0, w, h);
        lumora::Picture& picture = pictures_.emplace_back();
        picture.frame = &frame;
        picture.UpdateCorners();
        return &picture;
    }

    // The GUI root the record gets; a fixture may give one that records its show operations.
    virtual std::unique_ptr<GameGui> MakeGui() { return std::make_unique<GameGui>(); }

    // The record with the GUI root initialised (61 menus built) and started.
    void InitGui(bool start = true) {
        gui_->Init(&data_);
        if (start)
            gui_->Start();
    }

    // A key press on the GUI root, then the updates of the form's press delay that click the key's button.
    void PressKey(lumora::i32 key) {
        lumora::InputEvent press;
        press.type = lumora::KeyDown;
        press.x = static_cast<lumora::i16>(key);
        gui_->HandleEvent(press);
        for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            gui_->Update();
    }
    // The updates of a shown menu's input lock.
    void WaitInputLock() {
        for (lumora::u32 i = 0; i < MenuBase::kInputLockTicks; ++i)
            gui_->Update();
    }

    // The menu string of the current language.
    std::u16string GuiText(lumora::i32 id) const { return U16(language_.GetGuiString(id)); }

    // The RGB565 colour at that pixel of the back buffer.
    lumora::u32 Pixel(lumora::i32 x, lumora::i32 y) const {
        return render_.back_buffer[y * render_.width + x] & 0xFFFF;
    }

    lumora::Render2D render_;
    lumora::Font fonts_[6];
    Language language_;
    std::unique_ptr<GameGraphics> graphics_;
    GameConfig config_;
    GlobalData data_;
    lumora::u32 random_seed_ = 1;
    std::unique_ptr<GameGui> gui_;
    std::deque<lumora::ImageFrame> frames_;
    std::deque<lumora::Picture> pictures_;
};

// The landscape screen with the terms accepted: the GUI started on the main menu. A master session the test
// leaves is deleted with the fixture.
class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        config_.SetAgreementAccepted();
        InitGui();
    }
    void TearDown() override {
        DestroyGamePlay(&data_);
        DestroyConnectManager(&data_);
        MenuTest::TearDown();
    }
};

}  // namespace game_test
