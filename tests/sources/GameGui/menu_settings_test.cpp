// MenuSettings: the controls filled from the configuration, what acts at once and what cancel puts back,
// OK storing and saving, the three ways out (terms, main menu, back to the game) and scrolling to the
// focused row.
#include "sources/GameGui/MenuSettings.h"

#include <gtest/gtest.h>

#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuMain.h"
#include "tests/sources/GameGui/language_menu_fixture.h"

namespace game_test {
namespace {

// The volume of 30 lies between two steps of the selector, so the tests can tell the configured 30
// from the 24 that showing the window applies.
class MenuSettingsTest : public LanguageMenuTest {
protected:
    // Terms accepted, volume 30, input mode 0, names on, rank icons off, help on; the settings shown from
    // the main menu.
    void SetUp() override {
        LanguageMenuTest::SetUp();
        // Has to come before InitGui. Without accepted terms the GUI opens on the settings in
        // their first-run layout, as MenuSettingsFirstRun shows.
        config_.SetAgreementAccepted();
        config_.volume = 30;
        config_.input_mode = 0;
        config_.show_names = 1;
        config_.show_rank_icons = 0;
        config_.help_hints = 1;
        InitGui();
        settings_ = gui_->menu_settings;
        // The opening window matters: from the main menu, OK and cancel lead back to it, while the
        // test that opens from menu_game returns there.
        gui_->menu_main->ShowForm(settings_);
    }

    MenuSettings* settings_ = nullptr;
};

TEST_F(MenuSettingsTest, ShowFillsTheControlsAndAppliesTheVolumeAtOnce) {
    ASSERT_TRUE(settings_->Visible());
    // The selector holds the inverse of the stored mode, so OK has to turn it round again when
    // storing.
    EXPECT_EQ(settings_->sel_input_mode.value, 1);  // mode 0 shows as 1
    EXPECT_EQ(settings_->sel_volume.value, 3);      // 30 / 8
    // The selector's 3 is turned back into 3 x 8 = 24, so merely showing the window lowers the
    // sound from 30. The configuration keeps 30.
    EXPECT_EQ(sound_.volume, 24);
    EXPECT_EQ(settings_->cb_show_names.checked, 1u);
    EXPECT_EQ(settings_->cb_show_rank_icons.checked, 0u);
    EXPECT_EQ(settings_->cb_help_hints.checked, 1u);
    EXPECT_TRUE(settings_->left_soft_key.Visible());
    EXPECT_TRUE(settings_->right_soft_key.Visible());
    // The slider's maximum stands for the top of the rows, and 0 for the bottom.
    EXPECT_EQ(settings_->sl_rows.value, MenuSettings::kScrollMax);
    EXPECT_EQ(U16(settings_->lb_volume.text), U16(language_.GetGuiString(46)));
    EXPECT_EQ(U16(settings_->lb_input_mode_name.text), U16(language_.GetGuiString(22)));
    // The label shows the selector's step and not the volume of 30.
    EXPECT_EQ(U16(settings_->lb_volume_value.text), u"3");
    EXPECT_EQ(U16(settings_->btn_reset_help.caption.text), U16(language_.GetGuiString(135)));
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

TEST_F(MenuSettingsTest, CancelPutsBackWhatActedAtOnceAndSavesNothing) {
    // Step 8 gives 8 x 8 = 64 at once, but in the sound alone; config_.volume is left for OK.
    settings_->sel_volume.SetValue(8);
    EXPECT_EQ(sound_.volume, 64);
    EXPECT_EQ(U16(settings_->lb_volume_value.text), u"8");
    settings_->cb_show_names.Toggle();
    settings_->cb_show_rank_icons.Toggle();
    EXPECT_EQ(config_.show_names, 0);  // the world drawing follows at once
    EXPECT_EQ(config_.show_rank_icons, 1);
    settings_->cb_help_hints.Toggle();
    EXPECT_EQ(config_.help_hints, 1);  // only OK stores it
    // Moves the selector to 0, which would be stored as mode 1, so the 0 found after cancel proves
    // that it was dropped.
    settings_->sel_input_mode.Next();

    Press(lumora::LeftSoft);
    EXPECT_FALSE(settings_->Visible());
    // Cancel returns to the configured 30 and not to the 24 that was playing when the window
    // appeared.
    EXPECT_EQ(sound_.volume, 30);
    EXPECT_EQ(config_.volume, 30);
    EXPECT_EQ(config_.show_names, 1);
    EXPECT_EQ(config_.show_rank_icons, 0);
    EXPECT_EQ(config_.help_hints, 1);
    EXPECT_EQ(config_.input_mode, 0);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    // Reads the stored configuration and not config_, because the values in memory would look the
    // same after a save of the old settings.
    EXPECT_EQ(Saved()->agreement_major, 9) << "no configuration file was written";
}

TEST_F(MenuSettingsTest, OkStoresEverySettingAndSavesThem) {
    settings_->sel_input_mode.Next();  // 1 wraps to 0: multi-tap on
    // From 3 to 2, which OK stores as 2 x 8 = 16.
    settings_->sel_volume.Previous();
    settings_->cb_show_rank_icons.Toggle();
    settings_->cb_help_hints.Toggle();
    Press(lumora::RightSoft);

    EXPECT_FALSE(settings_->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    // Checks what was written and not the values in memory, so an OK that stores but forgets to
    // save fails here.
    const auto saved = Saved();
    EXPECT_EQ(saved->input_mode, 1);
    EXPECT_EQ(saved->volume, 16);
    // Not touched in this test: the save must keep it, like the language and the accepted terms
    // below.
    EXPECT_EQ(saved->show_names, 1);
    EXPECT_EQ(saved->show_rank_icons, 1);
    EXPECT_EQ(saved->help_hints, 0);
    EXPECT_EQ(saved->language_id, 0);
    EXPECT_TRUE(saved->IsAgreementAccepted());
}

// One key press on a selector: the value before it, the key and the value expected after. The name
// becomes part of the test's name, so it may hold no spaces.
struct SelectorStep {
    const char* name;
    lumora::i16 selector_id;
    lumora::u16 start;
    lumora::i32 key;
    lumora::u16 expected;
};

class MenuSettingsSelectors : public MenuSettingsTest, public testing::WithParamInterface<SelectorStep> {};

TEST_P(MenuSettingsSelectors, StepsByTheArrowKeys) {
    const SelectorStep& step = GetParam();
    // The case carries an id and not a pointer, because the parameters are made before the window
    // exists.
    Selector& selector =
        step.selector_id == MenuSettings::kInputModeId ? settings_->sel_input_mode : settings_->sel_volume;
    selector.SetValue(step.start);
    // Key presses go to the focused widget, so without focus the case would test nothing.
    ASSERT_TRUE(selector.SetFocus());
    Press(step.key);
    EXPECT_EQ(selector.value, step.expected);
}

// The input mode has two values and wraps at both ends; the volume runs from 0 to 8 and stops at
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuSettingsSelectors,
    testing::Values(SelectorStep{"InputModeWrapsUp", MenuSettings::kInputModeId, 1, lumora::Right, 0},
                    SelectorStep{"InputModeWrapsDown", MenuSettings::kInputModeId, 0, lumora::Left, 1},
                    SelectorStep{"VolumeStopsAtTheTop", MenuSettings::kVolumeId, 8, lumora::Right, 8},
                    SelectorStep{"VolumeStopsAtZero", MenuSettings::kVolumeId, 0, lumora::Left, 0},
                    SelectorStep{"VolumeSteps", MenuSettings::kVolumeId, 4, lumora::Right, 5}),
    [](const testing::TestParamInfo<SelectorStep>& info) { return info.param.name; });

TEST_F(MenuSettingsTest, FromTheGameOkAndCancelGoBackToTheGame) {
    // Both keys run the same path from the start, as each closes the window.
    for (const lumora::i32 key : {lumora::RightSoft, lumora::LeftSoft}) {
        gui_->ShowGameScreen();
        // Variant 1 is the first-run layout without the left key. Variant 0 brings that key back,
        // which the second pass needs.
        settings_->SetLayoutVariant(0);
        gui_->menu_game->ShowForm(settings_);
        ASSERT_TRUE(settings_->Visible());
        Press(key);
        EXPECT_FALSE(settings_->Visible()) << key;
        // A window that returned to the main menu here would take the player out of the running
        // game.
        EXPECT_FALSE(gui_->menu_main->Visible()) << key;
        EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_game) << key;
    }
}

TEST_F(MenuSettingsTest, UpAndDownScrollUntilTheFocusedRowIsInsideTheViewAboveTheSoftKeys) {
    // The rows are 270 high in a view of 190 with soft keys 20 high: the range is 100.
    ASSERT_EQ(settings_->scroll_range, 100);
    // The range follows from the same figure: 190 - 20 leaves 170 visible, and 270 - 170 is 100.
    const lumora::i32 view_bottom = settings_->vf_rows.height - settings_->right_soft_key.height;
    // Finds the child of w_rows that holds the focus, which is the whole row and not the control
    // inside it. Returns null when the focus is elsewhere, so callers check before using it.
    auto focused_row = [&]() -> const Widget* {
        for (const Widget* row : settings_->w_rows.Children()) {
            if (row->IsFocused())
                return row;
        }
        return nullptr;
    };
    ASSERT_EQ(focused_row(), &settings_->ff_input_mode);
    std::vector<const Widget*> visited;
    for (int i = 0; i < 5; ++i) {
        Press(lumora::Down);
        const Widget* row = focused_row();
        ASSERT_NE(row, nullptr);
        visited.push_back(row);
        // The row's y is relative to w_rows, whose own y turns negative on scrolling, so the sum
        // is the place in the view.
        EXPECT_GE(settings_->w_rows.y + row->y, 0);
        EXPECT_LE(settings_->w_rows.y + row->y + row->height, view_bottom);
    }
    // Five steps from the first row reach the last one, so no row was skipped or visited twice on
    // the way.
    EXPECT_EQ(visited.back(), &settings_->ff_reset_help);
    EXPECT_EQ(settings_->sl_rows.value, 0);
    // The whole range of 100 is used up exactly when the slider reaches 0.
    EXPECT_EQ(settings_->w_rows.y, -100);
    for (int i = 0; i < 5; ++i)
        Press(lumora::Up);
    EXPECT_EQ(focused_row(), &settings_->ff_input_mode);
    EXPECT_EQ(settings_->sl_rows.value, MenuSettings::kScrollMax);
    EXPECT_EQ(settings_->w_rows.y, 0);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

// Derives from the base fixture and not from MenuSettingsTest, whose SetUp would accept the terms.
class MenuSettingsFirstRun : public LanguageMenuTest {};

TEST_F(MenuSettingsFirstRun, OffersOnlyOkWhichSavesAndLeadsToTheTerms) {
    // With the terms not accepted, starting the GUI is enough to bring up the settings.
    InitGui();
    MenuSettings* settings = gui_->menu_settings;
    ASSERT_TRUE(settings->Visible());
    EXPECT_EQ(settings->layout_variant, 1);
    EXPECT_FALSE(settings->left_soft_key.Visible());
    // The hidden key must do nothing: leaving here by cancel would skip the first save.
    Press(lumora::LeftSoft);
    EXPECT_TRUE(settings->Visible());

    Press(lumora::RightSoft);
    EXPECT_FALSE(settings->Visible());
    // OK must lead to the terms and not past them to the main menu.
    EXPECT_TRUE(gui_->menu_license->Visible());
    EXPECT_FALSE(gui_->menu_main->Visible());
    const auto saved = Saved();
    EXPECT_EQ(saved->agreement_major, 0);
    // Saving the settings must not count as accepting the terms.
    EXPECT_FALSE(saved->IsAgreementAccepted());
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

}  // namespace
}  // namespace game_test
