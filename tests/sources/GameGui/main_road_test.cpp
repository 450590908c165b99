// The main menu, the login window and the connection window: the buttons and their pictures held only
// while shown, the soft keys, exit, web site, settings, the login fields kept in the configuration and
// handed to a new master session, the sliding progress, the back-out rule, and one run in process from
// the main menu's play button to the server list of the test master.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/net/socket_manager.h"
#include "host/testing.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/testserver/server.h"

namespace game_test {
namespace {

using lumora::i16;
using lumora::i32;

// The master endpoint points at a port nobody listens on until a test sets it.
class MainRoadTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // Set before a test can accept a login, since a session started there connects to this
        // endpoint.
        SetMasterEndpointForTests("127.0.0.1", 9);
    }
    void TearDown() override {
        MainMenuTest::TearDown();
        // The endpoint outlives the fixture, so it is put back for the tests that follow, after
        // the base has taken the GUI down.
        ResetMasterEndpointForTests();
    }

    // Play on the main menu: the login window with the main menu as acceptor.
    void OpenLogin() {
        // Needs the main menu on show with Play focused. A failed ASSERT leaves only this helper
        // and not the calling test, which then goes on and reports its own failures.
        ASSERT_TRUE(gui_->menu_main->btn_play.IsFocused());
        PressKey(lumora::Fire);
        ASSERT_TRUE(gui_->menu_login->Visible());
    }

    nettest::NetReset net_reset_;
};

struct MainButtonCase {
    const char* name;
    // A pointer to member, since the cases are built before any menu exists; the test applies it
    // to the live menu.
    TextButton MenuMain::*button;
    i16 id;
    // Index of the caption in the GUI strings, looked up through GuiText, so the check does not
    // depend on the wording.
    i32 string_id;
    i16 y;
};

class MainMenuButtons : public MainRoadTest, public testing::WithParamInterface<MainButtonCase> {};

TEST_P(MainMenuButtons, StandCentredInTheWindowWithTheirCaptionsAndMainWindowPictures) {
    const MenuMain* menu = gui_->menu_main;
    const TextButton& button = menu->*GetParam().button;
    EXPECT_EQ(button.id, GetParam().id);
    // The ids start at 3 and the tab order at 1, so the focus walks from Play (1) to SMS (4) in
    // the order the buttons stand on the screen.
    EXPECT_EQ(button.tab_order, GetParam().id - 2);
    EXPECT_EQ(U16(button.caption.text), GuiText(GetParam().string_id));
    EXPECT_EQ(button.width, 100);
    EXPECT_EQ(button.height, 20);
    // Positions are relative to window_frame, the button's parent: with a frame 200 wide x is (200
    // - 100) / 2 = 50.
    EXPECT_EQ(button.x, (menu->window_frame.width - 100) / 2);
    EXPECT_EQ(button.y, GetParam().y);
    EXPECT_EQ(button.parent, &menu->window_frame);
    // Without this check the comparisons below would also pass with every picture missing, null
    // against null.
    ASSERT_NE(graphics_->pictures[GPI_BTN_MAIN], nullptr);
    EXPECT_EQ(button.picture_normal, graphics_->pictures[GPI_BTN_MAIN]);
    // There is no separate picture for the disabled state; it shares the normal one.
    EXPECT_EQ(button.picture_disabled, graphics_->pictures[GPI_BTN_MAIN]);
    EXPECT_EQ(button.picture_focused, graphics_->pictures[GPI_BTN_MAIN_FOCUSED]);
    EXPECT_EQ(button.picture_pressed, graphics_->pictures[GPI_BTN_MAIN_PRESS]);
}

// The tops are 25 apart for buttons 20 high, which leaves 5 pixels between neighbours.
INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuButtons,
                         testing::Values(MainButtonCase{"play", &MenuMain::btn_play, 3, 110, 102},
                                         MainButtonCase{"settings", &MenuMain::btn_settings, 4, 4, 127},
                                         MainButtonCase{"web_site", &MenuMain::btn_web_site, 5, 112, 152},
                                         MainButtonCase{"sms", &MenuMain::btn_sms, 6, 111, 177}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the main menu must free the resource, empty the shared picture slots and also clear the
// pointers held by the frame and the buttons, which would otherwise point at released pictures.
// Showing the menu again has to load and hand out all of them anew.
TEST_F(MainRoadTest, MainMenuHoldsTheMainWindowPicturesOnlyWhileShown) {
    MenuMain* menu = gui_->menu_main;
    ASSERT_NE(graphics_->main_wnd_resource, nullptr);
    EXPECT_EQ(menu->window_frame.Picture(), graphics_->pictures[GPI_MAIN_BACK]);
    EXPECT_EQ(menu->window_frame.width, 200);
    EXPECT_EQ(U16(menu->lb_version.text), u"v0.4.4");
    EXPECT_EQ(menu->layout_variant, 1);
    EXPECT_EQ(menu->client_area.width, 320);
    EXPECT_EQ(menu->client_area.height, 240);

    gui_->ShowGameScreen();
    EXPECT_EQ(graphics_->main_wnd_resource, nullptr);
    for (const GuiPictureId slot : {GPI_MAIN_BACK, GPI_BTN_MAIN, GPI_BTN_MAIN_FOCUSED, GPI_BTN_MAIN_PRESS})
        EXPECT_EQ(graphics_->pictures[slot], nullptr) << slot;
    EXPECT_EQ(menu->window_frame.Picture(), nullptr);
    EXPECT_EQ(menu->btn_sms.picture_normal, nullptr);

    gui_->ShowMainMenu();
    EXPECT_NE(graphics_->main_wnd_resource, nullptr);
    EXPECT_NE(menu->btn_play.picture_focused, nullptr);
    // Hiding the menu for the game screen must not be taken for the exit key, which does request
    // the quit.
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The menu has to be closed first, so that showing it loads the pictures again and meets the three
// bytes that are no valid resource. The failed load is reported as an assertion, and the show
// stops before any button gets a picture or the focus.
TEST_F(MainRoadTest, MainMenuWithoutItsPicturesAssertsAndSkipsTheShow) {
    gui_->CloseAll();
    gamedata::PackBuilder broken;
    broken.Add("ingame/main_wnd.dt", gamedata::Bytes{1, 2, 3});
    ASSERT_NO_THROW(broken.WritePack(Path("broken.pak"), gamedata::PackWriter::Compression::kStored));
    ASSERT_TRUE(pack_.OpenPack(u"broken.pak"));
    gui_->ShowMainMenu();
    // Matched by the text of the failed expression, so rewording that condition in the menu's code
    // means changing this string too.
    EXPECT_TRUE(Asserted("g_data->game_graphics->LoadMainWndGraphic()"));
    EXPECT_EQ(gui_->menu_main->btn_play.picture_normal, nullptr);
    EXPECT_FALSE(gui_->menu_main->btn_play.IsFocused());
}

struct SoftKeyCase {
    const char* name;
    // A function instead of a pointer to the menu, because the cases are built before SetUp
    // creates the GUI. The lambdas below spell out MenuBase* as their return type, since a lambda
    // converts to this pointer type only when the return types match exactly.
    MenuBase* (*menu)(const GameGui&);
    bool right_key;
    bool keyboard_key;
};

class AccountSoftKeys : public MainRoadTest, public testing::WithParamInterface<SoftKeyCase> {};

TEST_P(AccountSoftKeys, CancelOnTheLeftOkOnTheRightWhereTheWindowHasIt) {
    MenuBase* menu = GetParam().menu(*gui_);
    // The fixture already shows the main menu; the other windows have to be opened on the root
    // form before their soft keys can be judged.
    if (menu != gui_->menu_main)
        gui_->root_form->ShowForm(menu);
    ASSERT_TRUE(menu->Enabled());
    EXPECT_TRUE(menu->left_soft_key.Visible());
    EXPECT_EQ(menu->left_soft_key.icon, graphics_->pictures[GPI_ICON_CANCEL]);
    EXPECT_EQ(menu->right_soft_key.Visible(), GetParam().right_key);
    if (GetParam().right_key) {
        EXPECT_EQ(menu->right_soft_key.icon, graphics_->pictures[GPI_ICON_OK]);
    }
    EXPECT_EQ(menu->keyboard_key.Visible(), GetParam().keyboard_key);
    EXPECT_EQ(menu->draggable, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AccountSoftKeys,
    testing::Values(
        SoftKeyCase{"main", [](const GameGui& gui) -> MenuBase* { return gui.menu_main; }, false, false},
        SoftKeyCase{"login", [](const GameGui& gui) -> MenuBase* { return gui.menu_login; }, true, true},
        SoftKeyCase{"connect", [](const GameGui& gui) -> MenuBase* { return gui.menu_connect; }, false,
                    false},
        SoftKeyCase{"error", [](const GameGui& gui) -> MenuBase* { return gui.menu_error; }, false, false},
        SoftKeyCase{"confirm", [](const GameGui& gui) -> MenuBase* { return gui.menu_confirm; }, true, false},
        SoftKeyCase{"registration", [](const GameGui& gui) -> MenuBase* { return gui.menu_registration; },
                    true, true},
        SoftKeyCase{"picture_code", [](const GameGui& gui) -> MenuBase* { return gui.menu_captcha; }, true,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainRoadTest, ExitKeyEndsTheProgram) {
    PressKey(lumora::LeftSoft);
    EXPECT_TRUE(system_.IsQuitRequested());
}

TEST_F(MainRoadTest, WebSiteOpensTheAddressAndTheDesktopProgramGoesOn) {
    // Emptied first, so that the entry found below can only come from this test's key presses.
    host::test::ClearJournal();
    PressKey(lumora::Down);
    PressKey(lumora::Down);
    ASSERT_TRUE(gui_->menu_main->btn_web_site.IsFocused());
    // Up and Down again must land on the same button, which checks the way back through the tab
    // order before the click.
    PressKey(lumora::Up);
    PressKey(lumora::Down);
    PressKey(lumora::Fire);
    // Only the start of the address is matched, so the site can change without breaking the test.
    // A result of 0 or more is the place of the entry in the journal.
    EXPECT_GE(host::test::JournalFind("ShellExecuteW open \"https://"), 0);
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_TRUE(gui_->menu_main->Visible());
}

TEST_F(MainRoadTest, SettingsTakeTheMainMenusPlaceOverTheWholeScreen) {
    PressKey(lumora::Down);
    PressKey(lumora::Fire);
    EXPECT_FALSE(gui_->menu_main->Visible());
    EXPECT_TRUE(gui_->menu_settings->Visible());
    // The opener is the root form and not the main menu, since settings replace that menu instead
    // of standing on top of it.
    EXPECT_EQ(gui_->menu_settings->opener, gui_->root_form);
    EXPECT_EQ(gui_->menu_settings->layout_variant, 1);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_settings);
}

TEST_F(MainRoadTest, PlayAndSmsOpenTheLoginWithTheirChoice) {
    // Pairs of Down presses and expected choice: none stays on Play and gives 0, three reach SMS
    // and give 1.
    for (const auto& [downs, choice] : {std::pair{0, 0}, std::pair{3, 1}}) {
        // Brings the focus back to Play in each round, which the count of Down presses starts
        // from.
        gui_->ShowMainMenu();
        for (int i = 0; i < downs; ++i)
            PressKey(lumora::Down);
        PressKey(lumora::Fire);
        MenuLogin* login = gui_->menu_login;
        ASSERT_TRUE(login->Visible());
        EXPECT_EQ(login->login_acceptor, gui_->menu_main);
        EXPECT_EQ(login->login_choice, choice);
        EXPECT_EQ(login->opener, gui_->menu_main);
        EXPECT_TRUE(login->eb_login.IsFocused());
    }
}

// Follows the two sources of the fields. The configuration fills them only when they are empty,
// and text typed but not accepted stays in the window without reaching the configuration.
// ClearFields is what makes the configuration count again.
TEST_F(MainRoadTest, LoginFieldsComeFromTheConfigurationWhenEmptyAndKeepWhatWasTyped) {
    MenuLogin* login = gui_->menu_login;
    login->ClearFields();
    config_.login = "tester";
    // The two bytes are the UTF-8 form of one letter: the configuration keeps UTF-8, while the
    // field must show a single UTF-16 unit, U+00E9.
    config_.password = "s\xC3\xA9";
    OpenLogin();
    EXPECT_EQ(U16(login->eb_login.text), u"tester");
    EXPECT_EQ(U16(login->eb_password.text), u"s\u00E9");
    EXPECT_NE(login->eb_password.mask_char, 0);
    EXPECT_EQ(U16(login->lb_login.text), GuiText(0));
    EXPECT_EQ(U16(login->lb_password.text), GuiText(1));
    EXPECT_EQ(U16(login->btn_register.caption.text), GuiText(147));

    login->eb_login.SetText(u"rowan");
    // Cancelling closes the window but does not save, so the configuration still holds "tester"
    // while the field keeps "rowan".
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(login->Visible());
    EXPECT_EQ(std::string(config_.login.c_str()), "tester");
    EXPECT_TRUE(gui_->menu_main->IsFocused());

    OpenLogin();
    EXPECT_EQ(U16(login->eb_login.text), u"rowan");
    // FillContent alone would leave "rowan" in place, because it fills only empty fields.
    login->ClearFields();
    login->FillContent();
    EXPECT_EQ(U16(login->eb_login.text), u"tester");
}

// The offered name (as after a registration) takes a backspace and typing at its end.
TEST_F(MainRoadTest, TypingInAnOfferedLoginGoesOnFromItsEnd) {
    MenuLogin* login = gui_->menu_login;
    login->ClearFields();
    config_.login = "tester";
    OpenLogin();
    ASSERT_TRUE(login->eb_login.IsFocused());
    // Typed characters arrive as Char events with the code in x. The backspace turns "tester" into
    // "teste" and the x makes it "testex"; with the caret at the start the result would be
    // "xtester".
    for (const char16_t c : std::u16string(u"\bx")) {
        lumora::InputEvent event;
        event.type = lumora::Char;
        event.x = static_cast<i16>(c);
        gui_->HandleEvent(event);
    }
    EXPECT_EQ(U16(login->eb_login.text), u"testex");
}

TEST_F(MainRoadTest, LoginKeysWalkThroughTheFieldsAndTheRegistrationButton) {
    OpenLogin();
    MenuLogin* login = gui_->menu_login;
    // In the login field Fire moves on to the password and does not accept the window; accepting
    // is left to the right soft key.
    PressKey(lumora::Fire);
    EXPECT_TRUE(login->eb_password.IsFocused());
    PressKey(lumora::Down);
    EXPECT_TRUE(login->btn_register.IsFocused());
    // The button marks its focus by a brighter tint.
    EXPECT_EQ(login->btn_register.tint, (lumora::ColorShift{30, 30, 30}));
    PressKey(lumora::Up);
    EXPECT_TRUE(login->eb_password.IsFocused());
    PressKey(lumora::Up);
    EXPECT_TRUE(login->eb_login.IsFocused());
    // The focus is on the login field here, so two steps down pass the password and reach the
    // registration button.
    PressKey(lumora::Down);
    PressKey(lumora::Down);
    PressKey(lumora::Fire);
    // Registration takes the place of both windows, so neither the login nor the main menu below
    // it may stay visible.
    EXPECT_TRUE(gui_->menu_registration->Visible());
    EXPECT_FALSE(login->Visible());
    EXPECT_FALSE(gui_->menu_main->Visible());
}

TEST_F(MainRoadTest, KeyboardKeyShowsTheKeyboardBelowTheFieldsAboveTheSoftKeys) {
    OpenLogin();
    MenuLogin* login = gui_->menu_login;
    login->keyboard_key.Press();
    // A pressed key reports its click only after the delay has run out, so one update more than
    // kPressDelayTicks is needed.
    for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
        gui_->Update();
    const VirtualKbd& keyboard = gui_->virtual_kbd;
    ASSERT_TRUE(keyboard.Visible());
    EXPECT_TRUE(keyboard.IsShownIn(login));
    // Counted from the bottom of the 240 high screen: the keyboard's lower edge ends 5 pixels
    // above the soft keys.
    EXPECT_EQ(keyboard.y, 240 - keyboard.height - login->left_soft_key.height - 5);
    // Laying out the window again while the keyboard is open must not move it.
    login->Layout();
    EXPECT_EQ(keyboard.y, 240 - keyboard.height - login->left_soft_key.height - 5);
    gui_->ToggleKeyboard(login);
    EXPECT_FALSE(keyboard.Visible());
}

TEST_F(MainRoadTest, AcceptWithEmptyFieldsSavesThemStartsTheSessionAndPutsTheWaitOnTheMainMenu) {
    gui_->menu_login->ClearFields();
    // Cleared along with the fields, as the window would otherwise fill itself from the
    // configuration and the login would not be empty.
    config_.login = "";
    config_.password = "";
    OpenLogin();
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(config_.login.empty());
    EXPECT_TRUE(config_.password.empty());
    // The file itself is checked, since accepting must write the configuration to disk and not
    // only change it in memory.
    std::ifstream saved(Path("dm_common.cfg"), std::ios::binary);
    EXPECT_TRUE(saved.good());

    // Empty fields are no reason to hold the login back: the session is created and starts to
    // connect all the same.
    ASSERT_NE(data_.connect_manager, nullptr);
    EXPECT_EQ(data_.connect_manager->state, ConnectManagerState::Connecting);
    EXPECT_EQ(data_.connect_manager->action, ConnectAction::ListServers);
    EXPECT_FALSE(gui_->menu_login->Visible());
    EXPECT_TRUE(gui_->menu_connect->Visible());
    // The login window is gone by now, so the connection window is opened by the main menu, which
    // is what the left soft key returns to.
    EXPECT_EQ(gui_->menu_connect->opener, gui_->menu_main);
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_connect);
    EXPECT_EQ(U16(gui_->menu_connect->lb_caption.text), GuiText(3));

    // Back over the main road ends the session.
    PressKey(lumora::LeftSoft);
    EXPECT_EQ(data_.connect_manager, nullptr);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_TRUE(gui_->menu_main->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
}

// Only one session may exist at a time. With one already in place, accepting a login must assert,
// keep the first session and leave the connection window closed.
TEST_F(MainRoadTest, ASecondSessionOrAnUnknownChoiceAsserts) {
    ConnectManager* first = new ConnectManager;
    data_.connect_manager = first;
    gui_->menu_main->OnLoginAccepted(1);
    EXPECT_TRUE(Asserted("!g_data->connect_manager"));
    EXPECT_EQ(data_.connect_manager, first);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    // Play hands over 0 and SMS 1, so 2 is a choice the main menu does not know.
    gui_->menu_main->OnLoginAccepted(2);
    EXPECT_TRUE(Asserted("false"));
    gui_->menu_login->SetLoginAcceptor(nullptr, 0);
    EXPECT_TRUE(Asserted("acceptor"));
}

struct ProgressCase {
    const char* name;
    i32 updates;
    i16 x;
};

// The bar starts at 0 and moves 3 pixels per update inside a frame 108 wide. When it reaches the
// right edge it jumps to minus its own width of 40 and slides in again from the left.
class ConnectProgress : public MainRoadTest, public testing::WithParamInterface<ProgressCase> {};

TEST_P(ConnectProgress, SlidesThreePixelsPerUpdateAndReentersFromTheLeft) {
    MenuConnect* menu = gui_->menu_connect;
    gui_->root_form->ShowForm(menu);
    EXPECT_EQ(menu->cf_progress.width, 108);
    EXPECT_EQ(menu->cf_progress.background.width, 40);
    EXPECT_EQ(menu->cf_progress.background.height, 20);
    for (i32 i = 0; i < GetParam().updates; ++i)
        gui_->Update();
    EXPECT_EQ(menu->cf_progress.background.x, GetParam().x);
    menu->Close();
    // A closed window must not go on sliding, so the position stays where the last visible update
    // left it.
    menu->Update();
    EXPECT_EQ(menu->cf_progress.background.x, GetParam().x);
}

// 35 updates give 105, still inside; the 36th would give 108 and wraps to -40. From there 14 more
// make -40 + 42 = 2 at update 50.
INSTANTIATE_TEST_SUITE_P(Steps, ConnectProgress,
                         testing::Values(ProgressCase{"one", 1, 3}, ProgressCase{"last_inside", 35, 105},
                                         ProgressCase{"wraps", 36, -40}, ProgressCase{"after_wrap", 37, -37},
                                         ProgressCase{"inside_again", 50, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackOutCase {
    const char* name;
    // The window that lies under the connection window when the user backs out; it decides what
    // becomes of the session.
    MenuBase* (*below)(const GameGui&);
    bool keeps_session;
};

class ConnectBackOut : public MainRoadTest, public testing::WithParamInterface<BackOutCase> {};

// Backing out destroys the game play object in each case. Over the main menu and hero creation the
// session goes too and the main menu comes to the front. Over the server list and registration the
// session is only set to Idle, since those windows go on using it for their next request, and they
// get the focus back.
TEST_P(ConnectBackOut, EndsTheSessionOverTheMainRoadAndOnlyDisconnectsOverItsRequestWindows) {
    MenuBase* below = GetParam().below(*gui_);
    if (below != gui_->menu_main) {
        // Closes the main menu first, so that the window under test is the one below the
        // connection window.
        gui_->CloseAll();
        gui_->root_form->ShowForm(below);
    }
    // Hidden in advance, so that the check of soft_key_visible[1] proves that backing out brings
    // the server list's right key back.
    gui_->menu_server_choose->SetRightSoftKeyVisible(0);
    data_.connect_manager = new ConnectManager;
    ASSERT_TRUE(data_.connect_manager->Init("tester", "secret1", &data_));
    data_.connect_manager->Start(ConnectAction::ListServers);
    data_.game_play = new GamePlay;
    // Opened from the lower window, as its opener is where backing out has to return.
    below->ShowForm(gui_->menu_connect);

    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_EQ(data_.game_play, nullptr);
    if (GetParam().keeps_session) {
        ASSERT_NE(data_.connect_manager, nullptr);
        EXPECT_EQ(data_.connect_manager->state, ConnectManagerState::Idle);
        EXPECT_TRUE(below->Visible());
        EXPECT_TRUE(below->IsFocused());
        EXPECT_EQ(gui_->ForegroundWindow(), below);
        if (below == gui_->menu_server_choose) {
            EXPECT_EQ(gui_->menu_server_choose->soft_key_visible[1], 1u);
        }
    } else {
        EXPECT_EQ(data_.connect_manager, nullptr);
        EXPECT_TRUE(gui_->menu_main->Visible());
        EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_main);
        // Being the last child puts the main menu above the other windows, also when hero creation
        // was open before it.
        EXPECT_EQ(gui_->Children().back(), gui_->menu_main);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Below, ConnectBackOut,
    testing::Values(BackOutCase{"main_menu", [](const GameGui& gui) -> MenuBase* { return gui.menu_main; },
                                false},
                    BackOutCase{"hero_creation",
                                [](const GameGui& gui) -> MenuBase* { return gui.menu_hero_create; }, false},
                    BackOutCase{"server_list",
                                [](const GameGui& gui) -> MenuBase* { return gui.menu_server_choose; }, true},
                    BackOutCase{"registration",
                                [](const GameGui& gui) -> MenuBase* { return gui.menu_registration; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Script for the test server. The account must match the login and password typed in the test
// below. One of the two servers is offline, yet both are expected in the list.
const char kWorld[] =
    "option seed 7\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "use stock master\n";

TEST_F(MainRoadTest, PlayLoginAndTheConnectionWindowLeadToTheServerListOfTheMaster) {
    testserver::Server server;
    server.LoadText(kWorld);
    // Port 0 lets the system pick a free port, so the real number has to be asked for afterwards
    // and set as the endpoint before the login is accepted.
    server.Listen("127.0.0.1", 0);
    SetMasterEndpointForTests("127.0.0.1", server.MasterPort());

    OpenLogin();
    gui_->menu_login->eb_login.SetText(u"tester");
    gui_->menu_login->eb_password.SetText(u"secret1");
    PressKey(lumora::RightSoft);
    ASSERT_TRUE(gui_->menu_connect->Visible());
    EXPECT_EQ(std::string(config_.login.c_str()), "tester");

    // What the game's step does: the sockets around the session's update, which ends the session when
    // it is over, then the GUI.
    const bool listed = nettest::WaitUntil([&] {
        server.Poll(1);
        system_.socket_manager->Update();
        // Update returns false once the session is over, and the caller has to destroy it. The
        // pointer is tested first because it may be null in later rounds.
        if (data_.connect_manager && !data_.connect_manager->Update())
            DestroyConnectManager(&data_);
        system_.socket_manager->Update();
        gui_->Update();
        return gui_->menu_server_choose->Visible();
    });
    // On a timeout the server's transcript shows how far the exchange got.
    ASSERT_TRUE(listed) << server.Transcript();
    // Whatever the server objected to in the client's messages fails the test, even if the list
    // was reached.
    for (const testserver::Finding& finding : server.Findings())
        ADD_FAILURE() << finding.ToString();
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_FALSE(gui_->menu_main->Visible());
    EXPECT_FALSE(gui_->menu_error->Visible());
    EXPECT_EQ(gui_->ForegroundWindow(), gui_->menu_server_choose);
    // The session outlives the connection window: the server list reads its servers from it.
    ASSERT_NE(data_.connect_manager, nullptr);
    EXPECT_EQ(data_.connect_manager->servers.size(), 2u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
