// MenuLicense: the terms of the current language from the pack, the accept key offered only once the text
// was scrolled to its end, accepting saving the terms version, declining ending the program, and the first
// run from the settings through the terms to the main menu.
#include "sources/GameGui/MenuLicense.h"

#include <gtest/gtest.h>

#include "sources/GameConfig.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuSettings.h"
#include "tests/sources/GameGui/language_menu_fixture.h"

namespace game_test {
namespace {

// Reaches the terms through the settings, as a player does, so the tests depend on both windows.
// The slider counts down: its maximum stands for the top of the text and 0 for the end.
class MenuLicenseTest : public LanguageMenuTest {
protected:
    // The first run: the settings, then OK to the terms.
    void ShowTerms() {
        InitGui();
        // Taken only after InitGui, from the GUI of that moment; a test that replaces gui_ must
        // not use it afterwards.
        license_ = gui_->menu_license;
        Press(lumora::RightSoft);
        ASSERT_TRUE(license_->Visible());
    }

    void ScrollToTheEnd() {
        // The cap of 1000 presses keeps a slider that never reaches 0 from hanging the run. The
        // helper does not report that case, so callers check the result themselves.
        for (int i = 0; i < 1000 && license_->sl_text.value != 0; ++i)
            Press(lumora::Down);
    }

    MenuLicense* license_ = nullptr;
};

TEST_F(MenuLicenseTest, LongTextOffersAcceptOnlyAtItsEndUntilShownAgain) {
    ShowTerms();
    ASSERT_NE(license_->tb_license_text, nullptr);
    EXPECT_EQ(U16(license_->lb_title.text), u"Terms of use");
    EXPECT_GT(license_->scroll_range, 0);
    // Whole lines only: a range of 100 with lines of 12 would give a maximum of 8. The end
    // position checked further down is still the full range, remainder included.
    EXPECT_EQ(license_->sl_text.max_value, license_->scroll_range / license_->tb_license_text->LineHeight());
    EXPECT_EQ(license_->sl_text.value, license_->sl_text.max_value);
    EXPECT_EQ(license_->w_text.y, 0);
    // The text ends where the window's bottom line begins: the line covers none of it.
    EXPECT_EQ(license_->vf_text.y + license_->vf_text.height, license_->fr_bottom.y);
    EXPECT_FALSE(license_->right_soft_key.Visible());
    EXPECT_TRUE(license_->left_soft_key.Visible());

    // Accepting is refused before the end.
    Press(lumora::RightSoft);
    EXPECT_TRUE(license_->Visible());
    EXPECT_FALSE(config_.IsAgreementAccepted());

    // One key step must not reach the end, so the terms in the pack have to be longer than that
    // for this test to hold.
    Press(lumora::Down);
    EXPECT_EQ(license_->sl_text.value, license_->sl_text.max_value - MenuLicense::kKeyStep);
    EXPECT_FALSE(license_->right_soft_key.Visible());
    ScrollToTheEnd();
    EXPECT_EQ(license_->w_text.y, -license_->scroll_range);
    EXPECT_TRUE(license_->right_soft_key.Visible());
    // Reaching the end is remembered: scrolling back up does not take the accept key away.
    Press(lumora::Up);
    EXPECT_TRUE(license_->right_soft_key.Visible());

    // Closing drops the text box, and showing the window again starts from the top with the accept
    // key hidden, so the text must be read again.
    license_->Close();
    EXPECT_EQ(license_->tb_license_text, nullptr);
    gui_->root_form->ShowForm(license_);
    EXPECT_EQ(license_->sl_text.value, license_->sl_text.max_value);
    EXPECT_FALSE(license_->right_soft_key.Visible());
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());
}

enum class EndWay { DownKey, StepButton, PenOnTheTrack };

class MenuLicenseEnd : public MenuLicenseTest, public testing::WithParamInterface<EndWay> {};

TEST_P(MenuLicenseEnd, ReachingTheEndShowsTheAcceptKey) {
    ShowTerms();
    Slider& slider = license_->sl_text;
    // With nothing to scroll the end would count as reached at once, and each of the three ways
    // would pass without being tried.
    ASSERT_GT(slider.max_value, 0);
    switch (GetParam()) {
        case EndWay::DownKey:
            ScrollToTheEnd();
            break;
        case EndWay::StepButton:
            for (int i = 0; i < 1000 && slider.value != 0; ++i)
                slider.OnCommand(1, GuiCommands::Click);
            break;
        // A single press at the bottom of the track, with no release, has to bring the value
        // straight to 0.
        case EndWay::PenOnTheTrack: {
            lumora::InputEvent pen =
                Event(lumora::PenDown, static_cast<lumora::i16>(slider.screen_x + slider.width / 2),
                      static_cast<lumora::i16>(slider.screen_y + slider.track_bottom), 1);
            gui_->HandleEvent(pen);
            break;
        }
    }
    EXPECT_EQ(slider.value, 0);
    EXPECT_EQ(license_->read_to_end, 1);
    EXPECT_TRUE(license_->right_soft_key.Visible());
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuLicenseEnd,
                         testing::Values(EndWay::DownKey, EndWay::StepButton, EndWay::PenOnTheTrack));

// "[general]", "title=Short", "text=One%nTwo", each ending with CR LF, in UTF-16LE.
gamedata::Bytes ShortTerms() {
    gamedata::Bytes bytes;
    // A zero byte after each character gives UTF-16LE only for ASCII text: 'S' becomes 0x53 0x00.
    for (const char c : std::string("[general]\r\ntitle=Short\r\ntext=One%nTwo\r\n")) {
        bytes.push_back(static_cast<lumora::u8>(c));
        bytes.push_back(0);
    }
    return bytes;
}

TEST_F(MenuLicenseTest, TextThatFitsOffersAcceptAtOnce) {
    // The pack has to be in place before the window is shown, or the long terms would be used.
    OpenPack({{"license/license_eng.lic", ShortTerms()}}, "short.pak");
    ShowTerms();
    EXPECT_EQ(U16(license_->lb_title.text), u"Short");
    ASSERT_NE(license_->tb_license_text, nullptr);
    // The two characters %n in the file become one line break, hence two lines.
    EXPECT_EQ(U16(license_->tb_license_text->text), u"One\nTwo");
    EXPECT_EQ(license_->tb_license_text->lines.size(), 2u);
    EXPECT_EQ(license_->scroll_range, 0);
    EXPECT_EQ(license_->sl_text.max_value, 0);
    EXPECT_TRUE(license_->right_soft_key.Visible());
}

TEST_F(MenuLicenseTest, AcceptingSavesTheTermsVersionAndShowsTheMainMenu) {
    ShowTerms();
    ScrollToTheEnd();
    Press(lumora::RightSoft);
    EXPECT_FALSE(license_->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
    EXPECT_TRUE(config_.IsAgreementAccepted());
    const auto saved = Saved();
    // The accepted version is stored as three numbers, here 0, 4 and 4; a new terms version needs
    // these changed too.
    EXPECT_EQ(saved->agreement_major, 0);
    EXPECT_EQ(saved->agreement_minor, 4);
    EXPECT_EQ(saved->agreement_build, 4);
    EXPECT_FALSE(system_.IsQuitRequested()) << testing::PrintToString(Logged());

    // The next start goes straight to the main menu.
    gui_.reset();
    gui_ = std::make_unique<GameGui>();
    // The shared data must point to the new GUI before InitGui runs. Loading the settings again
    // makes the acceptance come from what was saved.
    data_.game_gui = gui_.get();
    config_.Load();
    InitGui();
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
}

TEST_F(MenuLicenseTest, DecliningEndsTheProgramAndKeepsTheStoredVersion) {
    ShowTerms();
    // Scrolled to the end first, so that accepting was possible and only the choice of key
    // decides.
    ScrollToTheEnd();
    Press(lumora::LeftSoft);
    EXPECT_TRUE(system_.IsQuitRequested());
    EXPECT_FALSE(config_.IsAgreementAccepted());
    EXPECT_FALSE(Saved()->IsAgreementAccepted());
}

TEST_F(MenuLicenseTest, MissingTermsOfTheLanguageAssert) {
    // The language is changed before the terms are shown, because its short name selects the file
    // and the pack has none for this one.
    language_.current_language.short_name = u"xyz";
    ShowTerms();
    // Matched by the text of the asserted expression, so renaming the variables in it breaks this
    // check.
    EXPECT_TRUE(Asserted("license_file.Load(license_file_name)"));
    EXPECT_TRUE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
