// The GUI root over the test pictures with the demo languages, their menu strings, terms of use and main
// window pictures from a pack, a monospace font in every font slot and a silent sound manager: the setting
// of the menus that show texts and change settings.
#pragma once

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/system/input_event.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/Language.h"
#include "sources/Sound/SoundManager.h"
#include "tests/sources/GameGui/gui_probe.h"
#include "tests/sources/GameGui/gui_render_fixture.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/fixtures.h"

namespace game_test {

class LanguageMenuTest : public MenuTest {
protected:
    static constexpr lumora::i32 kLineSpacing = 10;

    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddLanguages(pack);
        gamedata::fixtures::AddStringTables(pack);
        gamedata::fixtures::AddLicenses(pack);
        gamedata::fixtures::AddMainWndGraphics(pack);
        pack.WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"duskmere.pak")));
        ASSERT_TRUE(language_.Init(&system_));
        language_.SetLanguage(0);
        FillMonospaceFont(font_);
        font_.line_spacing = kLineSpacing;
        font_.file_line_spacing = kLineSpacing;
        font_.render = &render_;
        for (lumora::Font** slot : {&data_.font_5, &data_.font_5b, &data_.font_7, &data_.font_7b,
                                    &data_.font_chat, &data_.font_digits})
            *slot = &font_;
        data_.language = &language_;
        data_.sound_manager = &sound_;
    }

    // A key as the shell delivers it, then the updates that let a pressed button report its click.
    void Press(lumora::i32 key) {
        lumora::InputEvent event = Key(key);
        gui_->HandleEvent(event);
        for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            gui_->Update();
    }

    // The configuration as the next start reads it.
    std::unique_ptr<GameConfig> Saved() {
        auto saved = std::make_unique<GameConfig>();
        saved->Bind(&data_);
        saved->agreement_major = 9;  // the file must overwrite it
        saved->Load();
        return saved;
    }

    lumora::Font font_;
    Language language_;
    SoundManager sound_;
};

}  // namespace game_test
