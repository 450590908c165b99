// The registration form and the picture code window: the account text checks, the form's refusals and
// its start of the master session, its fields and layout, its back key; the picture code window's code,
// answer field, back key over and outside a registration, and its send key with and without a session.
#include <gtest/gtest.h>

#include <string>

#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/menu_fixture.h"

namespace game_test {
namespace {

using lumora::i32;
using lumora::u32;

// One text and the results expected from both checks. The two refuse the same texts and differ in
// the code: 5 or 7 for a text that is too short, 6 or 8 for a character outside ASCII letters and
// digits, and 0 for a text that passes.
struct TextCheckCase {
    const char* name;
    std::u16string text;
    u32 login_code;
    u32 password_code;
};

class AccountTextChecks : public testing::TestWithParam<TextCheckCase> {};

TEST_P(AccountTextChecks, TakeSixAsciiLettersOrDigitsAtLeast) {
    const lumora::WString text(GetParam().text.c_str());
    EXPECT_EQ(CheckLogin(text), GetParam().login_code);
    EXPECT_EQ(CheckPassword(text), GetParam().password_code);
}

// The refused non-ASCII texts are six characters long, so they pass the length test and fail on a
// character: the Cyrillic case is five letters and a digit. The 25 letters of the last case pass
// because these checks set no upper length; the form's fields do that by holding 20.
INSTANTIATE_TEST_SUITE_P(
    Texts, AccountTextChecks,
    testing::Values(TextCheckCase{"empty", u"", 5, 7}, TextCheckCase{"five_letters", u"abcde", 5, 7},
                    // The length decides before the characters.
                    TextCheckCase{"five_with_a_bad_one", u"ab_de", 5, 7},
                    TextCheckCase{"letters_and_digits", u"Abc123", 0, 0},
                    TextCheckCase{"underscore", u"user_1", 6, 8},
                    TextCheckCase{"punctuation", u"pass,1", 6, 8}, TextCheckCase{"space", u"abc def", 6, 8},
                    TextCheckCase{"cyrillic", u"\u0438\u0433\u0440\u043e\u043a1", 6, 8},
                    TextCheckCase{"accented_latin", u"us\u00e9r12", 6, 8},
                    TextCheckCase{"digits_only", u"123456", 0, 0},
                    TextCheckCase{"longer_than_a_field", u"abcdefghijklmnopqrstuvwxy", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The registration form shown as the login window's register button shows it; the master endpoint points
// at a port nobody listens on.
class RegistrationTest : public MainMenuTest {
protected:
    // The endpoint is set before the form is used, since a press of the form's send key can start
    // a session, which must find the test address.
    void SetUp() override {
        MainMenuTest::SetUp();
        SetMasterEndpointForTests("127.0.0.1", 9);
        gui_->ShowRegistration();
        form_ = gui_->menu_registration;
        ASSERT_TRUE(form_->Visible());
    }
    // The endpoint is set through a free function and outlives the fixture, so it is put back for
    // later tests. That happens after the base teardown, so the game objects still see the test
    // address while they go away.
    void TearDown() override {
        MainMenuTest::TearDown();
        ResetMasterEndpointForTests();
    }

    // Sends one Char event for each UTF-16 unit, with the character carried in x. The text reaches
    // whichever widget has the focus and is subject to the field's length limit.
    void Type(const std::u16string& text) {
        for (const char16_t c : text) {
            lumora::InputEvent event;
            event.type = lumora::Char;
            event.x = static_cast<lumora::i16>(c);
            gui_->HandleEvent(event);
        }
    }
    // Sets both texts directly, so the focus does not matter, then submits with the right soft
    // key.
    void Register(const std::u16string& login, const std::u16string& password) {
        form_->eb_login.SetText(login.c_str());
        form_->eb_password.SetText(password.c_str());
        PressKey(lumora::RightSoft);
    }
    // Registration under way: the session started with the Register action, its connection window on the
    // form.
    void ExpectRegistering() {
        // A fatal failure ends this helper and not the calling test; it is fatal so that the lines
        // below do not read through a null session.
        ASSERT_NE(data_.connect_manager, nullptr);
        EXPECT_EQ(data_.connect_manager->action, ConnectAction::Register);
        EXPECT_EQ(data_.connect_manager->state, ConnectManagerState::Connecting);
        EXPECT_TRUE(gui_->menu_connect->Visible());
        EXPECT_EQ(gui_->menu_connect->opener, form_);
        EXPECT_FALSE(gui_->menu_error->Visible());
    }

    nettest::NetReset net_reset_;
    MenuRegistration* form_ = nullptr;
};

// With a nonzero string_id the form must refuse the pair and show that text; with 0 the same test
// expects a running registration instead.
struct RefusalCase {
    const char* name;
    std::u16string login;
    std::u16string password;
    i32 string_id;  // of the Warning; 0 when the registration starts
};

// The base fixture is already a gtest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RegistrationRefusals : public RegistrationTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RegistrationRefusals, WarnAndSendNothingOrStartTheRegistration) {
    Register(GetParam().login, GetParam().password);
    if (GetParam().string_id == 0) {
        ExpectRegistering();
        return;
    }
    MenuError* box = gui_->menu_error;
    ASSERT_TRUE(box->Visible());
    EXPECT_EQ(box->string_id, GetParam().string_id);
    EXPECT_EQ(box->severity, static_cast<i32>(MessageSeverity::Warning));
    // Without this check a string missing from the language data could make the next comparison
    // pass with two empty texts.
    EXPECT_FALSE(GuiText(GetParam().string_id).empty());
    EXPECT_EQ(U16(box->text_box.text), GuiText(GetParam().string_id));
    EXPECT_EQ(gui_->ForegroundWindow(), box);
    // A null session shows that the form refused before creating one, so there was nothing to send
    // with.
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    // The typed texts stay for the player to mend.
    EXPECT_EQ(U16(form_->eb_login.text), GetParam().login);
    EXPECT_EQ(U16(form_->eb_password.text), GetParam().password);
    box->Close();
    EXPECT_EQ(gui_->ForegroundWindow(), form_);
}

// The login is judged before the password, and length before characters: "ab_de" gives 142 and not
// 144, and "abc" with "x" gives 142 and not 143. The comparison of the two texts is exact, so
// "player1" with "Player1" goes through while an identical pair gives 153.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistrationRefusals,
    testing::Values(RefusalCase{"short_login_before_its_bad_character", u"ab_de", u"secret1", 142},
                    RefusalCase{"login_first", u"abc", u"x", 142},
                    RefusalCase{"underscore_in_login", u"user_1", u"secret1", 144},
                    RefusalCase{"cyrillic_login", u"\u0438\u0433\u0440\u043e\u043a1", u"secret1", 144},
                    RefusalCase{"short_password", u"player1", u"abc", 143},
                    RefusalCase{"punctuation_in_password", u"player1", u"pass,1", 145},
                    RefusalCase{"cyrillic_password", u"player1", u"\u043f\u0430\u0440\u043e\u043b\u044c",
                                145},
                    RefusalCase{"password_is_the_login", u"player1", u"player1", 153},
                    RefusalCase{"password_differs_only_in_case", u"player1", u"Player1", 0},
                    RefusalCase{"valid", u"player1", u"secret77", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistrationTest, FieldsHoldTwentyCharactersTheLoginInClearThePasswordMasked) {
    EXPECT_TRUE(form_->eb_login.IsFocused());
    // Of the 26 letters the field keeps the first 20, a to t; the rest are dropped without
    // disturbing what is there.
    Type(u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(U16(form_->eb_login.text), u"abcdefghijklmnopqrst");
    PressKey(lumora::Fire);
    ASSERT_TRUE(form_->eb_password.IsFocused());
    Type(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(U16(form_->eb_password.text), u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(form_->eb_login.mask_char, 0);
    // The mask affects the display alone: the field's text, compared above, still holds the real
    // characters.
    EXPECT_EQ(form_->eb_password.mask_char, u'*');
    PressKey(lumora::Up);
    EXPECT_TRUE(form_->eb_login.IsFocused());
    PressKey(lumora::Down);
    EXPECT_TRUE(form_->eb_password.IsFocused());

    // Every show starts empty, on the login field.
    gui_->ShowMainMenu();
    gui_->ShowRegistration();
    EXPECT_TRUE(form_->eb_login.text.empty());
    EXPECT_TRUE(form_->eb_password.text.empty());
    EXPECT_TRUE(form_->eb_login.IsFocused());
}

TEST_F(RegistrationTest, StandsDownTheWindowOverTheWholeScreen) {
    EXPECT_EQ(form_->layout_variant, 1);
    EXPECT_EQ(form_->client_area.width, 320);
    EXPECT_EQ(form_->window_frame.Picture(), graphics_->pictures[GPI_FR_MENU]);
    EXPECT_EQ(form_->window_frame.x, (320 - 176) / 2);
    EXPECT_EQ(form_->draggable, 0u);
    EXPECT_TRUE(form_->keyboard_key.Visible());
    EXPECT_EQ(U16(form_->lb_login.text), GuiText(139));
    EXPECT_EQ(U16(form_->lb_password.text), GuiText(140));
    EXPECT_EQ(U16(form_->tb_info.text), GuiText(146));
    // Holds the expected place of one widget; the name labels a failure. The rows stack: a label
    // 30 high puts the login field at 30, its 16 put the next label at 46, then 76 and 92. A frame
    // is centred at (176 - 120) / 2 = 28, and its editor is inset by 5 on each side, giving 33 and
    // a width of 110.
    struct Place {
        const char* name;
        const Widget& widget;
        lumora::i16 x, y, w, h;
    };
    // The editor frame is 120 x 16 in the test pictures; the window 176 wide.
    const Place places[] = {
        {"lb_login", form_->lb_login, 0, 0, 176, 30},
        {"fr_login", form_->fr_login, 28, 30, 120, 16},
        {"eb_login", form_->eb_login, 33, 30, 110, 16},
        {"lb_password", form_->lb_password, 0, 46, 176, 30},
        {"fr_password", form_->fr_password, 28, 76, 120, 16},
        {"eb_password", form_->eb_password, 33, 76, 110, 16},
        {"tb_info", form_->tb_info, 0, 92, 176, 100},
    };
    for (const Place& place : places) {
        EXPECT_EQ(place.widget.x, place.x) << place.name;
        EXPECT_EQ(place.widget.y, place.y) << place.name;
        EXPECT_EQ(place.widget.width, place.w) << place.name;
        EXPECT_EQ(place.widget.height, place.h) << place.name;
    }
    EXPECT_EQ(form_->fr_login.Picture(), graphics_->pictures[GPI_FR_EDITOR]);
    EXPECT_FALSE(form_->fr_login.IsFocusable());
    EXPECT_FALSE(form_->tb_info.IsFocusable());

    // The keyboard goes below the fields, above the soft keys.
    form_->keyboard_key.Press();
    // The key acts after a delay, so the loop runs kPressDelayTicks + 1 updates, one past the
    // delay.
    for (u32 i = 0; i <= Form::kPressDelayTicks; ++i)
        gui_->Update();
    const VirtualKbd& keyboard = gui_->virtual_kbd;
    ASSERT_TRUE(keyboard.IsShownIn(form_));
    // Measured up from the bottom of the 240 high screen: the soft key, a gap of 5, then the
    // keyboard itself.
    EXPECT_EQ(keyboard.y, 240 - keyboard.height - form_->left_soft_key.height - 5);
}

TEST_F(RegistrationTest, BackEndsTheSessionAndReturnsToTheMainMenu) {
    Register(u"player1", u"secret77");
    ExpectRegistering();
    // The connection window has to go first, or it would take the left soft key itself and just
    // disconnect, as the next test shows.
    gui_->menu_connect->Close();
    PressKey(lumora::LeftSoft);
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
}

TEST_F(RegistrationTest, ARegistrationAfterBackingOutOfTheWaitUsesTheSameSession) {
    Register(u"player1", u"secret77");
    ConnectManager* first = data_.connect_manager;
    PressKey(lumora::LeftSoft);  // in the connection window: disconnects, keeps the session
    // Fatal because first is read next, and it would dangle if the session had been deleted.
    ASSERT_EQ(data_.connect_manager, first);
    EXPECT_EQ(first->state, ConnectManagerState::Idle);
    EXPECT_EQ(gui_->ForegroundWindow(), form_);
    // The fields still hold the texts from the first attempt, so the key alone submits them again.
    PressKey(lumora::RightSoft);
    EXPECT_EQ(data_.connect_manager, first);
    ExpectRegistering();
}

// The picture code window over a registration under way.
class CaptchaTest : public RegistrationTest {
protected:
    void SetUp() override {
        RegistrationTest::SetUp();
        Register(u"player1", u"secret77");
        // Closing the window this way leaves the session Connecting, unlike its left soft key,
        // which makes it Idle.
        gui_->menu_connect->Close();
        captcha_ = gui_->menu_captcha;
        gui_->ShowCaptcha("4711");
        ASSERT_TRUE(captcha_->Visible());
    }

    MenuCaptcha* captcha_ = nullptr;
};

TEST_F(CaptchaTest, ShowsTheCodeInGreenAndTakesFourCharactersBack) {
    EXPECT_EQ(U16(captcha_->lb_code.text), u"4711");
    // Takes red and blue down fully and leaves green as it was.
    EXPECT_EQ(captcha_->lb_code.tint, (lumora::ColorShift{-255, 0, -255}));
    EXPECT_EQ(U16(captcha_->tb_info.text), GuiText(148));
    EXPECT_EQ(captcha_->window_frame.Picture(), graphics_->pictures[GPI_MNU_HERO_REMOVE]);
    EXPECT_EQ(captcha_->tb_info.height, 35);
    EXPECT_EQ(captcha_->lb_code.y, 35);
    EXPECT_EQ(captcha_->tb_answer.y, 52);
    EXPECT_TRUE(captcha_->keyboard_key.Visible());
    EXPECT_EQ(captcha_->right_soft_key.icon, graphics_->pictures[GPI_ICON_OK]);
    EXPECT_EQ(captcha_->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    ASSERT_TRUE(captcha_->tb_answer.IsFocused());
    Type(u"471123");
    EXPECT_EQ(U16(captcha_->tb_answer.text), u"4711");

    // Hiding empties the answer; showing again closes a keyboard left open.
    captcha_->Close();
    EXPECT_TRUE(captcha_->tb_answer.text.empty());
    gui_->ToggleKeyboard(form_);
    ASSERT_TRUE(gui_->virtual_kbd.Visible());
    // The literal is split because a hex escape runs on through following hex digits and would
    // swallow the 12. The two bytes are the UTF-8 form of U+0416, so the label check below also
    // covers the decoding.
    gui_->ShowCaptcha(
        "\xD0\x96"
        "12");
    EXPECT_FALSE(gui_->virtual_kbd.Visible());
    EXPECT_EQ(U16(captcha_->lb_code.text), u"\u041612");
}

TEST_F(CaptchaTest, SendPutsTheWaitOnTheRegistrationForm) {
    PressKey(lumora::RightSoft);
    EXPECT_FALSE(captcha_->Visible());
    EXPECT_TRUE(gui_->menu_connect->Visible());
    // The opener is the form and not the code window, which has just closed and could not take the
    // focus back.
    EXPECT_EQ(gui_->menu_connect->opener, form_);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_connect);
}

TEST_F(CaptchaTest, SendWithoutASessionOnlyCloses) {
    // Leaves the session pointer null while the code window is still open.
    DestroyConnectManager(&data_);
    PressKey(lumora::RightSoft);
    EXPECT_FALSE(captcha_->Visible());
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), form_);
    EXPECT_FALSE(LoggedError());
}

TEST_F(CaptchaTest, BackOverTheRegistrationDisconnectsAndReturnsToTheForm) {
    ConnectManager* session = data_.connect_manager;
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(captcha_->Visible());
    EXPECT_EQ(data_.connect_manager, session);
    // The session object is kept and merely disconnected, so the form can register again with it.
    EXPECT_EQ(session->state, ConnectManagerState::Idle);
    EXPECT_EQ(gui_->ForegroundWindow(), form_);
}

TEST_F(CaptchaTest, BackOverTheRegistrationWithoutASessionAssertsAndStays) {
    DestroyConnectManager(&data_);
    PressKey(lumora::LeftSoft);
    // The failed assertion is recorded and the run goes on, which lets the next line check that
    // the key press was abandoned before the window closed.
    EXPECT_TRUE(Asserted("g_data->connect_manager"));
    EXPECT_TRUE(captcha_->Visible());
}

TEST_F(CaptchaTest, BackOutsideARegistrationOnlyCloses) {
    // Leaves the registration form while its session is still connecting, so the back key takes
    // its other path.
    gui_->ShowMainMenu();
    gui_->ShowCaptcha("4711");
    ConnectManager* session = data_.connect_manager;
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(captcha_->Visible());
    EXPECT_EQ(data_.connect_manager, session);
    // Still Connecting: outside a registration the back key must not disconnect a session it
    // finds.
    EXPECT_EQ(session->state, ConnectManagerState::Connecting);
}

}  // namespace
}  // namespace game_test
