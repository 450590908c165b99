// The master session with the GUI against the stock test master in the same process: what the player sees
// at the end of each action, the message box of every failure and master message, the picture code and
// an accepted registration, and the session code of a chosen server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/socket_manager.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/SmsChooseBlock.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Language.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/testserver/crypto.h"
#include "tools/testserver/server.h"

namespace game_test {
namespace {

// The message box keeps its severity as a plain i32, so the enum values are cast once here and
// compared directly in ExpectMessage and in the tables of cases.
constexpr lumora::i32 kError = static_cast<lumora::i32>(MessageSeverity::Error);
constexpr lumora::i32 kWarning = static_cast<lumora::i32>(MessageSeverity::Warning);
constexpr lumora::i32 kInfo = static_cast<lumora::i32>(MessageSeverity::Info);

// World text that the tests append their steps to; it ends in a newline so that an appended step
// starts on a line of its own. One server is online and one offline, and the only account is
// tester, so another login is refused. The registration code 4711 is the text the captcha window
// must show.
const char kWorld[] =
    "option seed 7\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "sms phone=\"5551230\" message=\"DM GOLD 100\" description=\"100 gold coins\" price=\"1.00 EUR\"\n"
    "registration code=\"4711\" channel=3 event=12\n";

class ConnectManagerGuiTest : public MenuTest {
protected:
    // The order matters. The pack with the language tables is opened before language_.Init, and
    // the language, renderer and animation pointers are in place before InitGui builds the forms
    // from data_.
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        // Beside the screen's pack: the languages and the channel file.
        gamedata::PackBuilder pack;
        gamedata::fixtures::AddLanguages(pack);
        gamedata::fixtures::AddStringTables(pack);
        gamedata::fixtures::AddChannelFile(pack);
        gamedata::fixtures::AddWorldGraphics(pack);
        gamedata::fixtures::AddHeroAnimations(pack);
        pack.WritePack(Path("connect.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"connect.pak")));
        ASSERT_TRUE(language_.Init(&system_));
        language_.SetLanguage(0);
        data_.language = &language_;
        system_.render = &render_;
        data_.hero_animation_db = hero_animation_db_.get();
        InitGui();
        // The server reads its time from now_ms_, which stands still until a test changes it. A
        // step such as "wait 100ms" therefore ends when the test decides, not when a slow machine
        // gets there.
        server_.SetClock([this] { return now_ms_; });
    }
    // Sessions go first, while the forms, the language and the animations that data_ points to
    // still exist. Both destroy calls also run after tests that left no session. The endpoint
    // override is global, so it is taken back before the next test can connect through it.
    void TearDown() override {
        DestroyGamePlay(&data_);
        DestroyConnectManager(&data_);
        hero_animation_db_.reset();
        system_.render = nullptr;
        ResetMasterEndpointForTests();
        MenuTest::TearDown();
    }

    // Loads the world (and steps), listens, and creates the session as a menu does, its connecting window
    // shown.
    void Begin(const std::string& scenario, const char* login = "tester") {
        server_.LoadText(scenario);
        // Port 0 lets the system pick a free port, so the endpoint can be set only after Listen,
        // when MasterPort() knows the number.
        server_.Listen("127.0.0.1", 0);
        SetMasterEndpointForTests("127.0.0.1", server_.MasterPort());
        // The session is stored in data_ before Init, so TearDown deletes it even when Init fails.
        data_.connect_manager = new ConnectManager;
        ASSERT_TRUE(data_.connect_manager->Init(login, "secret1", &data_));
    }
    // Valid only while the session exists. RunUntil deletes an ended session, so conditions that
    // may outlast it test ended_ before they call this.
    ConnectManager& manager() { return *data_.connect_manager; }

    // Polls the server and runs update steps as the game does (an ended session is deleted) until done
    // holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            server_.Poll(1);
            system_.socket_manager->Update();
            // Update returning false means the session is over. It is deleted here as the game
            // would do it, and the null check lets the loop go on polling afterwards, for a
            // condition that waits on ended_.
            if (data_.connect_manager && !data_.connect_manager->Update()) {
                ended_ = true;
                DestroyConnectManager(&data_);
            }
            // The sockets get a second turn after the manager's update, so that records written in
            // this step can leave before done is checked.
            system_.socket_manager->Update();
            return done();
        });
    }
    // Starts the action with the connecting window shown and runs until the exchange is over.
    void Run(ConnectAction action) {
        gui_->root_form->ShowForm(gui_->menu_connect);
        manager().Start(action);
        // Waiting for InSession before Idle proves that the connection came up, so an Idle state
        // counts as the end of the exchange and not as a session that never started. ended_ stops
        // either wait and keeps manager() from being called on a deleted session.
        ASSERT_TRUE(RunUntil([&] { return ended_ || manager().state == ConnectManagerState::InSession; }));
        ASSERT_TRUE(RunUntil([&] { return ended_ || manager().state == ConnectManagerState::Idle; }))
            << server_.Transcript();
    }
    // Each finding becomes a failure of its own that does not stop the test, so one run reports
    // all the protocol errors the server noticed.
    void ExpectNoFindings() {
        for (const testserver::Finding& finding : server_.Findings())
            ADD_FAILURE() << finding.ToString();
    }
    // string_id is the number of the language string in the box. It is -1 when the text was
    // composed instead of looked up, as for the temporary ban, and such a box needs its text
    // checked directly.
    void ExpectMessage(lumora::i32 string_id, lumora::i32 severity) {
        EXPECT_TRUE(gui_->menu_error->Visible());
        EXPECT_EQ(gui_->menu_error->string_id, string_id);
        EXPECT_EQ(gui_->menu_error->severity, severity);
    }

    // Held by pointer so that TearDown can release it before the base fixture is taken down.
    std::unique_ptr<HeroAnimationDB> hero_animation_db_ = std::make_unique<HeroAnimationDB>();
    // Members are destroyed in reverse order, so reset_ outlives server_ and its sockets; now_ms_,
    // which the server's clock reads, outlives the server too.
    nettest::NetReset reset_;
    Language language_;
    int64_t now_ms_ = 0;
    testserver::Server server_;
    // Set when Update reported the end and the session was deleted. A session closed by a form
    // does not set it, because RunUntil has no part in that.
    bool ended_ = false;
};

TEST_F(ConnectManagerGuiTest, TheServerListEndsAtTheServerChoice) {
    Begin(std::string(kWorld) + "use stock master\n");
    Run(ConnectAction::ListServers);
    ExpectNoFindings();
    EXPECT_FALSE(ended_);
    EXPECT_TRUE(gui_->menu_server_choose->Visible());
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_FALSE(gui_->menu_error->Visible());
    // The offline Southmere is listed as well, which makes two.
    EXPECT_EQ(manager().servers.size(), 2u);
}

// Follows one offer from the list to the confirmation and back. The forms point at the manager's
// own SmsInfo objects, so the session has to live until the player leaves the list.
TEST_F(ConnectManagerGuiTest, TheSmsOffersEndAtTheOfferList) {
    Begin(std::string(kWorld) + "use stock master\n");
    Run(ConnectAction::ListSms);
    ExpectNoFindings();
    EXPECT_TRUE(gui_->menu_sms_choose->Visible());
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_EQ(manager().sms_list.size(), 1u);

    // One row, without details; Down focuses it and Fire chooses it: the row's own event closes the list,
    // whose rows outlive that event.
    MenuSmsChoose* list = gui_->menu_sms_choose;
    // A fatal check, because the lines below index blocks[0].
    ASSERT_EQ(list->blocks.size(), 1u);
    // Pointers are compared here, not texts: the row refers to the manager's entry and holds no
    // copy of it.
    EXPECT_EQ(list->blocks[0]->sms_info, manager().sms_list[0]);
    EXPECT_EQ(list->blocks[0]->show_details, 0);
    // A single row fits the form, so there is nothing to scroll.
    EXPECT_EQ(list->sl_scroll.max_value, 0);
    PressKey(lumora::Down);
    PressKey(lumora::Fire);
    MenuSmsConfirm* confirm = gui_->menu_sms_confirm;
    EXPECT_FALSE(list->Visible());
    ASSERT_TRUE(confirm->Visible());
    EXPECT_EQ(confirm->sms_block.sms_info, manager().sms_list[0]);
    EXPECT_EQ(confirm->sms_block.show_details, 1);
    EXPECT_EQ(U16(confirm->sms_block.lb_phone.text), u"5551230");
    EXPECT_EQ(U16(confirm->sms_block.lb_sms_text.text), u"DM GOLD 100");
    // With details shown, the price stands beside the phone number, 63 to the right of its label
    // and at y 25. In the list the same kind of block puts it at 5, 24, as checked after the way
    // back.
    EXPECT_EQ(confirm->sms_block.fr_price.x, confirm->sms_block.lb_phone.x + 60 + 3);
    EXPECT_EQ(confirm->sms_block.fr_price.y, 25);
    // The desktop program cannot send: no send key, and its key does nothing.
    EXPECT_FALSE(confirm->right_soft_key.Visible());
    PressKey(lumora::RightSoft);
    EXPECT_TRUE(confirm->Visible());
    EXPECT_FALSE(system_.IsQuitRequested());

    // Back to the same offers at the top of the list, then back to the main menu, ending the session.
    PressKey(lumora::LeftSoft);
    EXPECT_TRUE(list->Visible());
    // Still one row: returning to the list must not append the offers a second time.
    ASSERT_EQ(list->blocks.size(), 1u);
    EXPECT_EQ(list->blocks[0]->fr_price.x, 5);
    EXPECT_EQ(list->blocks[0]->fr_price.y, 24);
    PressKey(lumora::LeftSoft);
    EXPECT_FALSE(list->Visible());
    EXPECT_TRUE(gui_->menu_main->Visible());
    // Leaving the list deletes the session at once, without another update step, and clears the
    // pointer in data_.
    EXPECT_EQ(data_.connect_manager, nullptr);
}

// The world has no account named nobody. String 8 is also what error code 1 gives in the table of
// messages below. That message alone leaves the exchange open, yet Run has to see Idle here, so
// the refusal must end the exchange as well.
TEST_F(ConnectManagerGuiTest, ARefusedLoginShowsTheMastersError) {
    Begin(std::string(kWorld) + "use stock master\n", "nobody");
    Run(ConnectAction::ListServers);
    ExpectNoFindings();
    ExpectMessage(8, kError);
    EXPECT_FALSE(gui_->menu_connect->Visible());
}

// Follows one session code through its three holders: the server's record, the manager's ticket
// and the game session. All three must agree, or the game server could not match the player to the
// ticket.
TEST_F(ConnectManagerGuiTest, AChosenServerGivesItsSessionCode) {
    Begin(std::string(kWorld) + "use stock master\n");
    // Stands in for the player's click; the action takes the server number from this form.
    gui_->menu_server_choose->srv_id = 1;
    Run(ConnectAction::ConnectToGame);
    ExpectNoFindings();
    ASSERT_TRUE(manager().has_ticket);
    // The server files the code under the double hash of the login and the server number, so the
    // lookup needs the same hash that the client logs in with.
    const testserver::SessionCode* code =
        server_.GetWorld().FindSessionCode(testserver::DoubleSha256("tester"), 1);
    ASSERT_NE(code, nullptr);
    // The code is binary and may hold zero bytes, so both sides are compared as strings of exactly
    // 32 bytes and not as C strings.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(manager().ticket.session_code), 32),
              std::string(reinterpret_cast<const char*>(code->code.data()), 32));
    EXPECT_EQ(manager().ticket.port, server_.GamePort(1));
    EXPECT_TRUE(gui_->menu_connect->Visible());  // until the game session takes over
    // The game session has started towards the ticket's server; the master session stays, Idle.
    ASSERT_NE(data_.game_play, nullptr);
    EXPECT_EQ(data_.game_play->state, GamePlayState::Connecting);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data_.game_play->session_code), 32),
              std::string(reinterpret_cast<const char*>(code->code.data()), 32));
    EXPECT_EQ(data_.game_play->net_client.port, server_.GamePort(1));
    EXPECT_EQ(std::u16string(data_.game_play->game_server_nick.c_str()), u"Northwind");
    EXPECT_NE(data_.connect_manager, nullptr);
    EXPECT_EQ(manager().state, ConnectManagerState::Idle);
    EXPECT_FALSE(gui_->menu_error->Visible());
}

// The ticket arrives, but the game session fails to load its pictures. Only the game session is
// deleted; the master session stays Idle behind the error box, so the player can choose again.
TEST_F(ConnectManagerGuiTest, AGameSessionThatCannotStartIsShownAndDeleted) {
    Begin(std::string(kWorld) + "use stock master\n");
    gui_->menu_server_choose->srv_id = 1;
    data_.render = nullptr;  // no picture tree can be read
    Run(ConnectAction::ConnectToGame);
    // Put back before anything else is checked, because the forms and TearDown still use data_.
    data_.render = &render_;
    EXPECT_EQ(data_.game_play, nullptr);
    ExpectMessage(51, kError);
    EXPECT_NE(data_.connect_manager, nullptr);
    EXPECT_EQ(manager().state, ConnectManagerState::Idle);
    EXPECT_TRUE(Asserted("g_data->game_graphics->LoadInGameResources()"));
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Can not initialize gameplay."), lines.end());
}

// Start and RunUntil are used directly instead of Run, because the exchange stops halfway and
// waits for the player's answer to the code.
TEST_F(ConnectManagerGuiTest, AnAcceptedRegistrationStoresTheAccountAndShowsTheMainMenu) {
    Begin(std::string(kWorld) + "use stock master\n", "");
    gui_->menu_registration->eb_login.SetText(u"newbie");
    gui_->menu_registration->eb_password.SetText(u"pass");
    // An old password is planted so that the check for an empty one below proves it was cleared
    // and not just never set.
    config_.password = "old";
    gui_->root_form->ShowForm(gui_->menu_connect);
    manager().Start(ConnectAction::Register);
    ASSERT_TRUE(RunUntil([&] { return gui_->menu_captcha->Visible(); })) << server_.Transcript();
    EXPECT_EQ(std::u16string(gui_->menu_captcha->lb_code.text.c_str()), u"4711");
    EXPECT_FALSE(gui_->menu_connect->Visible());
    manager().SendCodeAnswer("4711");
    // An accepted registration ends the whole session, not only the exchange, so the wait is for
    // ended_ and not for Idle.
    ASSERT_TRUE(RunUntil([&] { return ended_; })) << server_.Transcript();
    ExpectNoFindings();
    EXPECT_EQ(std::string(config_.login.c_str()), "newbie");
    EXPECT_EQ(config_.password.length(), 0u);
    EXPECT_TRUE(gui_->menu_main->Visible());
    ExpectMessage(151, kInfo);
    // A second config loaded from storage shows that the login was written out and not merely kept
    // in config_.
    GameConfig saved;
    saved.Bind(&data_);
    saved.Load();
    EXPECT_EQ(std::string(saved.login.c_str()), "newbie");
}

// One master message and its effect on the player's screen. Closing the connecting window and
// ending the exchange are separate columns because code 1 does the first without the second.
struct MessageCase {
    const char* name;
    // Without the "send master " in front and the newline behind, which the test adds.
    std::string step;  // what the master sends after the versions
    lumora::i32 string_id;
    lumora::i32 severity;
    bool connect_window_closed;
    bool exchange_ended;  // state Idle
};

class ConnectManagerMessages : public ConnectManagerGuiTest,
                               public testing::WithParamInterface<MessageCase> {};

// Run would not do here, since several of these messages leave the exchange open and Idle would
// never come. The wait ends at the message box, and the flags are read in that same step.
TEST_P(ConnectManagerMessages, ShowTheirStringWithTheirSeverity) {
    Begin(std::string(kWorld) + "send master " + GetParam().step + "\n");
    gui_->root_form->ShowForm(gui_->menu_connect);
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(RunUntil([&] { return ended_ || gui_->menu_error->Visible(); }));
    ExpectMessage(GetParam().string_id, GetParam().severity);
    EXPECT_EQ(!gui_->menu_connect->Visible(), GetParam().connect_window_closed);
    EXPECT_FALSE(ended_);
    EXPECT_EQ(manager().state == ConnectManagerState::Idle, GetParam().exchange_ended);
}

// The code picks the string and the packet type picks the severity: the unknown codes 12 and 65535
// both give string 52, one as an error and the other as information. The window follows the code
// and not the severity, as the unknown error 12 leaves it open while the warning 11 closes it.
INSTANTIATE_TEST_SUITE_P(
    Codes, ConnectManagerMessages,
    testing::Values(
        MessageCase{"warning_0", "SVP_MASTER_WARNING_MESSAGE code=0", 89, kWarning, false, false},
        MessageCase{"error_1", "SVP_MASTER_ERROR_MESSAGE code=1", 8, kError, true, false},
        MessageCase{"info_7", "SVP_MASTER_INFO_MESSAGE code=7", 127, kInfo, false, false},
        MessageCase{"error_9", "SVP_MASTER_ERROR_MESSAGE code=9", 150, kError, true, true},
        MessageCase{"warning_11", "SVP_MASTER_WARNING_MESSAGE code=11", 152, kWarning, true, true},
        MessageCase{"unknown_12", "SVP_MASTER_ERROR_MESSAGE code=12", 52, kError, false, false},
        MessageCase{"unknown_65535", "SVP_MASTER_INFO_MESSAGE code=65535", 52, kInfo, false, false}),
    [](const auto& info) { return info.param.name; });

// A scenario that must end in the deletion of the session. Unlike MessageCase::step, steps holds
// whole lines with their newlines, since a case may need several.
struct EndCase {
    const char* name;
    std::string steps;
    lumora::i32 string_id;
};

class ConnectManagerEnds : public ConnectManagerGuiTest, public testing::WithParamInterface<EndCase> {};

// An end of this kind is reported to the player and is no program error: the session is deleted,
// but quitting is not requested.
TEST_P(ConnectManagerEnds, ShowTheirErrorAndDeleteTheSession) {
    Begin(std::string(kWorld) + GetParam().steps);
    gui_->root_form->ShowForm(gui_->menu_connect);
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(RunUntil([&] { return ended_; })) << server_.Transcript();
    ExpectMessage(GetParam().string_id, kError);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// The second case passes the protocol check with 3 and fails on the build, 5 where 4 is accepted.
// Both mismatches show the same string 45.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectManagerEnds,
    testing::Values(EndCase{"protocol_2", "send master SVP_MASTER_SERVER_INFO protocol=2\n", 45},
                    EndCase{"game_0_4_5",
                            "send master SVP_MASTER_SERVER_INFO protocol=3\n"
                            "send master SVP_MASTER_GAME_VERSION major=0 minor=4 build=5\n",
                            45}),
    [](const auto& info) { return info.param.name; });

// The master closes once the clock passes 100 ms, after what it sent has been handled.
TEST_F(ConnectManagerGuiTest, ADroppedConnectionShowsItsError) {
    Begin(std::string(kWorld) + "send master SVP_MASTER_PING value=5\nwait 100ms\nclose master\n");
    manager().Start(ConnectAction::ListServers);
    // The clock moves only after bytes of the ping have arrived. If it moved earlier, the close
    // could overtake them and the case would become a connection lost with nothing received.
    ASSERT_TRUE(RunUntil([&] { return server_.StepsDone() || manager().net_client.bytes_read > 0; }));
    now_ms_ = 1000;
    ASSERT_TRUE(RunUntil([&] { return ended_; })) << server_.Transcript();
    // String 42 belongs to a connection lost after it was up; one that never came up gives 41, as
    // in AFailedConnectionShowsItsError.
    ExpectMessage(42, kError);
    ExpectNoFindings();
}

// The master's error code 3 shows string 88. The close that follows would show 42 by itself, so
// finding 88 at the end proves that the first message was not overwritten.
TEST_F(ConnectManagerGuiTest, ALostConnectionKeepsAnErrorAlreadyShown) {
    Begin(std::string(kWorld) + "send master SVP_MASTER_ERROR_MESSAGE code=3\nwait 100ms\nclose master\n");
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(RunUntil([&] { return gui_->menu_error->Visible(); }));
    now_ms_ = 1000;
    ASSERT_TRUE(RunUntil([&] { return ended_; })) << server_.Transcript();
    ExpectMessage(88, kError);
}

// Begin is not used, because nothing may listen here. The refusing port lives for the whole test,
// so no other program can take the number and accept the connection.
TEST_F(ConnectManagerGuiTest, AFailedConnectionShowsItsError) {
    nettest::RefusingPort refusing;
    data_.connect_manager = new ConnectManager;
    SetMasterEndpointForTests("127.0.0.1", refusing.port());
    ASSERT_TRUE(manager().Init("tester", "secret1", &data_));
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(RunUntil([&] { return ended_; }));
    ExpectMessage(41, kError);
}

// The three parameters fill days, hours and minutes in that order, so 2, 5 and 30 become "2 d 5 h
// 30 min". The text is composed, which is why the box has -1 for its string number.
TEST_F(ConnectManagerGuiTest, ATemporaryBanShowsTheFilledTemplate) {
    Begin(std::string(kWorld) + "send master SVP_MASTER_TMP_BAN param1=2 param2=5 param3=30\n");
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(RunUntil([&] { return gui_->menu_error->Visible(); }));
    EXPECT_EQ(gui_->menu_error->string_id, -1);
    EXPECT_EQ(std::u16string(gui_->menu_error->text_box.text.c_str()),
              u"Your account is blocked for 2 d 5 h 30 min.");
    EXPECT_EQ(gui_->menu_error->severity, kError);
}

}  // namespace
}  // namespace game_test
