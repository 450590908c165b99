// The whole road of a new player through the real game object against the test servers in the same
// process: the first-run settings, the terms of use, the main menu, the login typed into its fields (and on
// the on-screen keyboard in either language), the connection window, the server list, the chosen server's
// session code, the game server's login, the hero choice and the chosen hero's request; the on-screen
// keyboard's language key in the world's text windows; and the failures on that road (a wrong game
// version, a refused login, a dropped connection) ending at the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/shell/shell.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "host/win_user.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/Console.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/ChatConsole.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/GroupMemberInfoBar.h"
#include "sources/GameGui/HeroChooseBlock.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/Keyboard.h"
#include "sources/GameGui/MenuArenaRate.h"
#include "sources/GameGui/MenuCaptcha.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuConfirm.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuContainerCrack.h"
#include "sources/GameGui/MenuCountSelect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuGroupInfo.h"
#include "sources/GameGui/MenuGroupLoot.h"
#include "sources/GameGui/MenuGroupMembers.h"
#include "sources/GameGui/MenuGroupOptions.h"
#include "sources/GameGui/MenuHeroChoose.h"
#include "sources/GameGui/MenuHeroCreate.h"
#include "sources/GameGui/MenuHeroIgnore.h"
#include "sources/GameGui/MenuHotkeys.h"
#include "sources/GameGui/MenuIgnoreList.h"
#include "sources/GameGui/MenuInventory.h"
#include "sources/GameGui/MenuLicense.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuLoot.h"
#include "sources/GameGui/MenuMain.h"
#include "sources/GameGui/MenuMap.h"
#include "sources/GameGui/MenuQuestDialog.h"
#include "sources/GameGui/MenuQuestsList.h"
#include "sources/GameGui/MenuRadial_DollItemOperations.h"
#include "sources/GameGui/MenuRadial_GroupOperations.h"
#include "sources/GameGui/MenuRadial_Hotkeys.h"
#include "sources/GameGui/MenuRadial_IgnoreOperations.h"
#include "sources/GameGui/MenuRadial_ItemOperations1.h"
#include "sources/GameGui/MenuRadial_Main1.h"
#include "sources/GameGui/MenuRadial_Main2.h"
#include "sources/GameGui/MenuRadial_Main3.h"
#include "sources/GameGui/MenuRadial_PlayersOperations1.h"
#include "sources/GameGui/MenuRadial_QuestOperations.h"
#include "sources/GameGui/MenuRadial_Vote.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuRepair.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSettings.h"
#include "sources/GameGui/MenuShop.h"
#include "sources/GameGui/MenuSkills.h"
#include "sources/GameGui/MenuTrade.h"
#include "sources/GameGui/MenuTradeItems.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/program_folder_fixture.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"
#include "tools/testserver/crypto.h"
#include "tools/testserver/server.h"

namespace {

using lumora::i32;

constexpr lumora::u32 kStepMs = 33;
constexpr int kMaxSteps = 3000;

const char kWorld[] =
    "option seed 7\n"
    "option strict on\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "server 3 name=\"Eastreach\" flag=er online=1 load=3 heroes=0/6\n";

// The game as the desktop shell starts it (system, pack, game object, renderer, Init) in a temporary
// program folder, stepped by hand on the manual clock, beside a test master on an ephemeral port.
class FirstRunRoadTest : public game_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // With the world's pictures and the hero doll a chosen server's game session can start.
        gamedata::PackBuilder pack = gamedata::fixtures::MainMenuPack();
        gamedata::fixtures::AddWorldGraphics(pack);
        gamedata::fixtures::AddHeroAnimations(pack);
        pack.WriteTo(folder_.path());
        server_.SetClock([this] { return now_ms_; });
    }
    void TearDown() override {
        delete game_;
        if (system_) {
            system_->SetPackDir(nullptr);
            delete pack_dir_;
            system_->Shutdown();
            delete system_;
        }
        ResetMasterEndpointForTests();
        ProgramFolderTest::TearDown();
    }

    void StartGame(const std::string& scenario) {
        server_.LoadText(scenario);
        server_.Listen("127.0.0.1", 0);
        SetMasterEndpointForTests("127.0.0.1", server_.MasterPort());
        lumora::AppInfo info;
        GetAppInfo(info);
        system_ = new lumora::System;
        system_->Init(info.log_name.c_str(), static_cast<i32>(info.pool_size + 320 * 240 * 4));
        pack_dir_ = new lumora::PackDir(system_);
        ASSERT_TRUE(pack_dir_->OpenPack(info.pack_name));
        system_->SetPackDir(pack_dir_);
        game_ = static_cast<GameProject*>(CreateGame(system_));
        ASSERT_TRUE(system_->render->Init(5, 6, 5));
        ASSERT_EQ(game_->Init(), 1) << Log();
    }

    // One fixed step as the shell runs it: the sockets around the game's update, then the frame.
    void Step() {
        server_.Poll(1);
        system_->update_tick = win::GetTickCount();
        system_->socket_manager->Update();
        game_->Update();
        system_->socket_manager->Update();
        game_->Draw();
        server_.Poll(0);
        host::test::Advance(kStepMs);
        now_ms_ += kStepMs;
    }
    // Steps until done holds; false when max_steps pass first.
    // The configuration of a player past the first run: the language (0 unless given), help hints off, the
    // terms accepted.
    void WriteReturningPlayerConfig(lumora::u8 language_id = 0) const {
        gamedata::ConfigFile config;
        config.language_id = language_id;
        config.help_hints = 0;
        config.agreement = {0, 4, 4};
        WriteConfig(config);
    }
    bool RunUntil(const std::function<bool()>& done, int max_steps = kMaxSteps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    GameGui& gui() { return game_->game_gui; }
    // The topmost shown menu, once its input lock has run out.
    MenuBase* Front() {
        MenuBase* front = gui().Children().empty() ? nullptr : MenuBase::FromWidget(gui().Children().back());
        if (front) {
            EXPECT_TRUE(RunUntil([front] { return front->input_lock == 0; }, 20));
        }
        return front;
    }
    void Deliver(lumora::InputEvent event) { game_->OnInput(&event); }
    // A key pressed and released, then the steps of the form's press delay.
    void Press(i32 key) {
        Front();
        lumora::InputEvent event;
        event.type = lumora::KeyDown;
        event.x = static_cast<lumora::i16>(key);
        Deliver(event);
        event.type = lumora::KeyUp;
        Deliver(event);
        for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            Step();
    }
    // A tap of the pen in the middle of the widget, then the steps of the form's press delay.
    void Tap(const Widget& widget) {
        Front();
        lumora::InputEvent event;
        event.type = lumora::PenDown;
        event.x = static_cast<lumora::i16>(widget.screen_x + widget.width / 2);
        event.y = static_cast<lumora::i16>(widget.screen_y + widget.height / 2);
        event.buttons = 1;
        Deliver(event);
        event.type = lumora::PenUp;
        event.buttons = 0;
        Deliver(event);
        for (lumora::u32 i = 0; i <= Form::kPressDelayTicks; ++i)
            Step();
    }
    // Text as the desktop's character messages bring it.
    void Type(const std::u16string& text) {
        for (const char16_t c : text) {
            lumora::InputEvent event;
            event.type = lumora::Char;
            event.x = static_cast<lumora::i16>(c);
            Deliver(event);
            Step();
        }
    }
    // The backspace key as the desktop brings it (key down, its character, key up) until the field is
    // empty, then the text typed.
    void Retype(const EditBox& box, const std::u16string& text) {
        for (lumora::u32 left = box.text.size(); left > 0; --left) {
            lumora::InputEvent event;
            event.x = 8;
            for (const auto type : {lumora::KeyDown, lumora::Char, lumora::KeyUp}) {
                event.type = type;
                Deliver(event);
            }
            Step();
        }
        EXPECT_EQ(Text(box.text), u"");
        Type(text);
        EXPECT_EQ(Text(box.text), text);
    }

    // The distinct colours of the back buffer in the rectangle, clipped to the screen.
    size_t ColoursIn(i32 x, i32 y, i32 w, i32 h) const {
        const lumora::Render2D& render = *game_->render;
        std::set<lumora::u32> colours;
        for (i32 row = std::max(y, 0); row < std::min(y + h, render.height); ++row) {
            for (i32 column = std::max(x, 0); column < std::min(x + w, render.width); ++column)
                colours.insert(render.back_buffer[row * render.width + column] & 0xFFFF);
        }
        return colours.size();
    }

    std::u16string Text(const lumora::WString& text) const { return std::u16string(text.c_str()); }
    std::u16string GuiText(i32 id) const { return Text(game_->language.GetGuiString(id)); }
    void ExpectNoFindings() {
        for (const testserver::Finding& finding : server_.Findings())
            ADD_FAILURE() << finding.ToString();
    }

    // Play on the main menu, the account typed into the login window over what it offers, OK: the
    // connection window.
    void LogIn(const std::u16string& account, const std::u16string& password) {
        MenuMain* main = gui().menu_main;
        ASSERT_EQ(gui().ForegroundWindow(), main);
        ASSERT_TRUE(main->btn_play.IsFocused());
        Press(lumora::Fire);
        MenuLogin* login = gui().menu_login;
        ASSERT_EQ(gui().ForegroundWindow(), login);
        ASSERT_TRUE(login->eb_login.IsFocused());
        Retype(login->eb_login, account);
        Press(lumora::Fire);
        ASSERT_TRUE(login->eb_password.IsFocused());
        Retype(login->eb_password, password);
        Press(lumora::RightSoft);
        EXPECT_FALSE(login->Visible());
        ASSERT_EQ(gui().ForegroundWindow(), gui().menu_connect);
        EXPECT_EQ(Text(gui().menu_connect->lb_caption.text), GuiText(3));
        ASSERT_NE(game_->g_data->connect_manager, nullptr);
    }

    // Starts the game with the demo pack, as a returning player in the language, on the world and the
    // rest of the scenario.
    void StartAsReturningPlayer(const std::string& scenario, lumora::u8 language_id = 0) {
        gamedata::fixtures::DemoPack().WriteTo(folder_.path());
        WriteReturningPlayerConfig(language_id);
        StartGame(std::string(kWorld) + scenario);
    }

    // Logs in as the tester from the main menu and chooses the first server; the hero choice is in front.
    void ReachHeroChoice() {
        LogIn(u"tester", u"secret1");
        ASSERT_TRUE(RunUntil([&] { return gui().ForegroundWindow() == gui().menu_server_choose; }))
            << server_.Transcript();
        Press(lumora::Fire);
        ASSERT_TRUE(RunUntil([&] { return gui().ForegroundWindow() == gui().menu_hero_choose; }))
            << server_.Transcript();
    }

    // Logs in as the tester from the main menu and chooses the first server and its first hero; play is
    // the game session then.
    void ChooseTheFirstHero(GamePlay*& play) {
        ASSERT_NO_FATAL_FAILURE(ReachHeroChoice());
        play = game_->g_data->game_play;
        ASSERT_NE(play, nullptr);
        Press(lumora::Fire);
    }

    // With the demo pack, as a returning player of the world and the rest of the scenario: logged in, the
    // first server and its first hero chosen, in the world once monster 500 is in view; play is the session.
    void EnterWorld(const std::string& scenario, GamePlay*& play, lumora::u8 language_id = 0) {
        StartAsReturningPlayer(scenario, language_id);
        ASSERT_NO_FATAL_FAILURE(ChooseTheFirstHero(play));
        ASSERT_TRUE(RunUntil([&] { return play->state == GamePlayState::InGame && play->FindActor(500); }))
            << server_.Transcript() << Log();
    }

    nettest::NetReset net_reset_;
    testserver::Server server_;
    int64_t now_ms_ = 0;
    lumora::System* system_ = nullptr;
    lumora::PackDir* pack_dir_ = nullptr;
    GameProject* game_ = nullptr;
};

// The configuration's switches and terms version: help hints at +22, the terms' major, minor and build at
// +26.
struct SavedSwitches {
    std::vector<unsigned char> help_hints;
    std::vector<unsigned char> terms;
};

SavedSwitches ReadSwitches(const std::string& bytes) {
    SavedSwitches saved;
    if (bytes.size() >= 32) {
        saved.help_hints.assign(bytes.begin() + 22, bytes.begin() + 26);
        saved.terms.assign(bytes.begin() + 26, bytes.begin() + 32);
    }
    return saved;
}

TEST_F(FirstRunRoadTest, ANewPlayerGoesFromTheSettingsToTheChosenHero) {
    ASSERT_TRUE(ReadFile("dm_common.cfg").empty());
    StartGame(std::string(kWorld) +
              "hero 7 account=tester server=3 name=\"Aldric\" class=1 faction=2\n"
              "hero 9 account=tester server=3 name=\"Wynne\" class=2 faction=3 gender=1\n"
              "hero 11 account=tester server=1 name=\"Osric\"\n"
              "use stock master\n"
              "use stock game\n"
              "expect master CLP_MASTER_GET_SERVERS\n"
              "expect master CLP_MASTER_CONNECT_TO_GAME srv_id=3\n"
              "expect game:3 CLP_LOGIN\n"
              "expect game:3 CLP_LOGIN_ANSWER\n"
              "expect game:3 CLP_SELECT_HERO id=9\n");

    // The settings in their first-run form: no cancel key, the help hints switched off before OK.
    MenuSettings* settings = gui().menu_settings;
    ASSERT_EQ(Front(), settings);
    EXPECT_EQ(settings->layout_variant, 1);
    EXPECT_FALSE(gui().menu_main->Visible());
    EXPECT_FALSE(settings->left_soft_key.Visible());
    EXPECT_TRUE(settings->right_soft_key.Visible());
    EXPECT_TRUE(settings->ff_input_mode.IsFocused());
    for (int i = 0; i < 4; ++i)
        Press(lumora::Down);
    ASSERT_TRUE(settings->ff_help_hints.IsFocused());
    ASSERT_EQ(settings->cb_help_hints.checked, 1u);
    Press(lumora::Fire);
    EXPECT_EQ(settings->cb_help_hints.checked, 0u);
    Press(lumora::RightSoft);
    EXPECT_FALSE(settings->Visible());
    EXPECT_EQ(ReadSwitches(ReadFile("dm_common.cfg")).help_hints, (std::vector<unsigned char>{0, 0, 0, 0}));

    // The terms: accepting is offered only at the end of the text.
    MenuLicense* license = gui().menu_license;
    ASSERT_EQ(Front(), license);
    EXPECT_EQ(gui().ForegroundWindow(), gui().root_form);  // the terms never darken what lies below
    EXPECT_FALSE(license->right_soft_key.Visible());
    EXPECT_TRUE(license->left_soft_key.Visible());
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), license);
    EXPECT_FALSE(game_->game_config.IsAgreementAccepted());
    ASSERT_TRUE(RunUntil(
        [&] {
            if (license->sl_text.value != 0)
                Press(lumora::Down);
            return license->sl_text.value == 0;
        },
        1000));
    EXPECT_TRUE(license->right_soft_key.Visible());
    Press(lumora::RightSoft);
    EXPECT_FALSE(license->Visible());
    EXPECT_TRUE(game_->game_config.IsAgreementAccepted());
    EXPECT_EQ(ReadSwitches(ReadFile("dm_common.cfg")).terms, (std::vector<unsigned char>{0, 0, 4, 0, 4, 0}));

    // The main menu, the login and the connection window up to the server list.
    ASSERT_EQ(Front(), gui().menu_main);
    LogIn(u"tester", u"secret1");
    MenuServerChoose* list = gui().menu_server_choose;
    ASSERT_TRUE(RunUntil([&] { return gui().ForegroundWindow() == list; })) << server_.Transcript();
    EXPECT_FALSE(gui().menu_connect->Visible());
    EXPECT_FALSE(gui().menu_main->Visible());
    EXPECT_FALSE(gui().menu_error->Visible());
    EXPECT_EQ(std::string(game_->game_config.login.c_str()), "tester");

    struct ShownServer {
        std::u16string name;
        bool online;
        std::u16string heroes;
    };
    const ShownServer expected[] = {
        {u"Northwind", true, u"2/6"}, {u"Southmere", false, u"--/--"}, {u"Eastreach", true, u"0/6"}};
    ASSERT_EQ(list->blocks.size(), std::size(expected));
    for (lumora::u32 i = 0; i < list->blocks.size(); ++i) {
        const ServerChooseBlock* block = list->blocks[i];
        EXPECT_EQ(Text(block->lb_name.text), expected[i].name) << i;
        EXPECT_EQ(Text(block->lb_heroes.text), expected[i].heroes) << i;
        EXPECT_EQ(block->fr_population.Visible(), expected[i].online) << i;
        const lumora::ColorShift tint =
            expected[i].online ? lumora::ColorShift{-125, 0, -125} : lumora::ColorShift{0, -125, -125};
        EXPECT_EQ(block->lb_name.tint, tint) << i;
    }
    EXPECT_TRUE(list->blocks[0]->IsFocused());
    // The frame shows each name (the window's border is drawn over the rows): where the name starts,
    // more than the one colour of something covering it.
    for (const ServerChooseBlock* block : list->blocks) {
        const LabelBox& name = block->lb_name;
        EXPECT_GT(ColoursIn(name.screen_x + 2, name.screen_y + 2, 40, name.height - 4), 1u)
            << testing::PrintToString(Text(name.text));
    }

    // The offline server cannot be chosen; the last one can.
    Press(lumora::Down);
    ASSERT_TRUE(list->blocks[1]->IsFocused());
    Press(lumora::Fire);
    EXPECT_EQ(gui().ForegroundWindow(), list);
    Press(lumora::Down);
    ASSERT_TRUE(list->blocks[2]->IsFocused());
    Press(lumora::Fire);
    EXPECT_EQ(list->srv_id, 3u);
    EXPECT_EQ(gui().ForegroundWindow(), gui().menu_connect);
    ConnectManager* session = game_->g_data->connect_manager;
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(RunUntil([&] { return session->has_ticket && session->state == ConnectManagerState::Idle; }))
        << server_.Transcript();

    // The session code is kept for the game session, whole; the connection window stays up until then.
    const testserver::SessionCode* code =
        server_.GetWorld().FindSessionCode(testserver::DoubleSha256("tester"), 3);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(session->ticket.session_code), 32),
              std::string(reinterpret_cast<const char*>(code->code.data()), 32));
    const std::string line = "Game server \"Eastreach\" at 127.0.0.1:" + std::to_string(server_.GamePort(3)) +
                             ", session code received\n";
    EXPECT_NE(Log().find(line), std::string::npos) << Log();
    // The game session takes the code to the chosen server and logs in; the end of the hero list ends the
    // master session and shows the account's heroes on that server, in the server's order.
    GamePlay* play = game_->g_data->game_play;
    ASSERT_NE(play, nullptr);
    MenuHeroChoose* heroes = gui().menu_hero_choose;
    ASSERT_TRUE(RunUntil([&] { return gui().ForegroundWindow() == heroes; })) << server_.Transcript();
    EXPECT_EQ(game_->g_data->game_play, play);
    EXPECT_EQ(play->state, GamePlayState::HeroChoice);
    EXPECT_EQ(game_->g_data->connect_manager, nullptr);
    EXPECT_FALSE(gui().menu_connect->Visible());
    const std::u16string names[] = {u"Aldric", u"Wynne"};
    for (lumora::u32 i = 0; i < HEROES_PER_ACCOUNT; ++i) {
        const HeroChooseBlock& block = heroes->hero_blocks[i];
        EXPECT_EQ(block.IsEmpty(), i >= std::size(names)) << i;
        if (i < std::size(names)) {
            EXPECT_EQ(Text(block.lb_name.text), names[i]) << i;
        }
    }

    // Choosing the second hero asks the server for it and waits in the connection window.
    EXPECT_TRUE(heroes->hero_blocks[0].IsFocused());
    Press(lumora::Down);
    ASSERT_TRUE(heroes->hero_blocks[1].IsFocused());
    Press(lumora::Fire);
    EXPECT_EQ(play->main_player_id, 9);
    EXPECT_EQ(gui().ForegroundWindow(), gui().menu_connect);
    ASSERT_TRUE(RunUntil([&] { return server_.StepsDone(); })) << server_.Transcript();
    EXPECT_EQ(game_->g_data->game_play, play);
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
    EXPECT_TRUE(server_.StepsDone());
    server_.ReportUnfinished();
    ExpectNoFindings();
}

// From the main menu of a player who accepted the terms: the login window's register button, the form
// typed in, the picture code typed back, the master's acceptance over the main menu, and the next login
// window offering the new account with an empty password.
TEST_F(FirstRunRoadTest, ANewPlayerRegistersWithThePictureCode) {
    WriteReturningPlayerConfig();
    StartGame(std::string(kWorld) +
              "registration code=\"4711\" channel=3 event=12\n"
              "use stock master\n"
              "expect master CLP_MASTER_REGISTER login=\"newbie7\" channel_id=3 event_id=12 client_kind=1\n"
              "expect master CLP_MASTER_CODE_ANSWER code=\"4711\"\n");
    ASSERT_EQ(Front(), gui().menu_main);
    Press(lumora::Fire);
    MenuLogin* login = gui().menu_login;
    ASSERT_EQ(Front(), login);
    Press(lumora::Down);
    Press(lumora::Down);
    ASSERT_TRUE(login->btn_register.IsFocused());
    Press(lumora::Fire);

    MenuRegistration* form = gui().menu_registration;
    ASSERT_EQ(Front(), form);
    EXPECT_FALSE(login->Visible());
    ASSERT_TRUE(form->eb_login.IsFocused());
    Type(u"newbie7");
    Press(lumora::Fire);
    ASSERT_TRUE(form->eb_password.IsFocused());
    Type(u"secret77");
    Press(lumora::RightSoft);
    EXPECT_EQ(gui().ForegroundWindow(), gui().menu_connect);

    MenuCaptcha* captcha = gui().menu_captcha;
    ASSERT_TRUE(RunUntil([&] { return gui().ForegroundWindow() == captcha; })) << server_.Transcript();
    EXPECT_FALSE(gui().menu_connect->Visible());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Text(captcha->lb_code.text), u"4711");
    ASSERT_TRUE(captcha->tb_answer.IsFocused());
    Type(u"4711");
    Press(lumora::RightSoft);
    EXPECT_FALSE(captcha->Visible());

    MenuError* box = gui().menu_error;
    ASSERT_TRUE(RunUntil([&] { return box->Visible(); })) << server_.Transcript();
    EXPECT_EQ(box->string_id, 151);
    EXPECT_EQ(box->severity, static_cast<i32>(MessageSeverity::Info));
    EXPECT_EQ(Text(box->text_box.text), GuiText(151));
    EXPECT_EQ(game_->g_data->connect_manager, nullptr);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(gui().menu_main->Visible());
    EXPECT_EQ(std::string(game_->game_config.login.c_str()), "newbie7");
    EXPECT_TRUE(game_->game_config.password.empty());
    GameConfig saved;
    saved.Bind(game_->g_data);
    saved.Load();
    EXPECT_EQ(std::string(saved.login.c_str()), "newbie7");
    EXPECT_TRUE(saved.password.empty());

    Press(lumora::LeftSoft);
    ASSERT_EQ(Front(), gui().menu_main);
    Press(lumora::Fire);
    ASSERT_EQ(Front(), login);
    EXPECT_EQ(Text(login->eb_login.text), u"newbie7");
    EXPECT_EQ(Text(login->eb_password.text), u"");

    EXPECT_TRUE(server_.StepsDone());
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("secret77"), std::string::npos);
}

// The stock world beside the road: the tester's Aldric enters (10, 10, 0) on (15, 9), where Bran of another
// account walks a short route, leaves and comes back.
const char kWorldScenario[] =
    "account other password=pw\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
    "items=0,0,0,20,21,0,0\n"
    "hero 15 account=other server=1 name=\"Bran\" class=1 faction=2 gender=0 hair=2 color=1 items=0,0,0,20 "
    "location=10,10,0 cell=18,12\n"
    "spawn hero 15 route=22,12,22,16 step=1000\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n";

bool SamePlace(const lumora::Vector3s& a, const lumora::Vector3s& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A tap on the cell: the view shows it, the cursor stands on it and the local hero applies its command in
// the next step.
void TapCell(GameProject& game, lumora::Point cell) {
    GamePlay& play = *game.g_data->game_play;
    play.camera.x = std::clamp(cell.x * 24 - 148, 0, 28 * 24 - 320);
    play.camera.y = std::clamp(cell.y * 24 - 108, 0, 28 * 24 - 240);
    play.cursor.SetCellPosition(cell);
    game.game_gui.menu_game->tap_pending = 1;
}

// The road goes on into the world in strict mode: the chosen hero enters its location on its cell, walks
// where the player taps, teleports, comes back over a border, climbs the stairs and sees another player's
// hero arrive, walk under its name and leave; pings are answered, and a dropped connection shows its
// message over the world.
TEST_F(FirstRunRoadTest, TheChosenHeroEntersAndCrossesTheWorld) {
    StartAsReturningPlayer(kWorldScenario);
    ASSERT_EQ(Front(), gui().menu_main);
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(ChooseTheFirstHero(play));

    // Entered on its cell, with Bran in view.
    ASSERT_TRUE(RunUntil([&] { return play->state == GamePlayState::InGame && play->FindActor(15); }))
        << server_.Transcript() << Log();
    BaseActor* hero = play->local_player;
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->actor_id, 7);
    EXPECT_EQ(play->FindActor(7), hero);
    EXPECT_EQ(hero->CellPosition(), (lumora::Point{15, 9}));
    EXPECT_TRUE(SamePlace(play->location.world_pos, {10, 10, 0}));
    EXPECT_EQ(gui().ForegroundWindow(), gui().menu_game);
    auto here = [&](lumora::Vector3s place, lumora::Point cell) {
        return SamePlace(play->location.world_pos, place) && play->local_player->CellPosition() == cell &&
               !play->local_player->IsBetweenCells();
    };

    // A walk where the player taps, answered by the server's move.
    TapCell(*game_, {17, 9});
    ASSERT_TRUE(RunUntil([&] { return here({10, 10, 0}, {17, 9}); })) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find("SVP_MOVE actor_id=7 dest_pos=17,9"), std::string::npos)
        << server_.Transcript();

    // Bran walks his route under his name, leaves and comes back.
    BaseActor* bran = play->FindActor(15);
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(15) && play->FindActor(15)->CellPosition().x == 22; }))
        << server_.Transcript();
    game_->game_config.show_names = 1;
    ASSERT_TRUE(RunUntil([&] { return !play->FindActor(15); })) << server_.Transcript();
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(15) != nullptr; })) << server_.Transcript();
    bran = play->FindActor(15);

    // The world's draw list: Bran's and Aldric's figures under the depth keys of their cells, the local
    // hero's drawn after his.
    play->QueueWorld();
    const lumora::Render2D& render = *game_->render;
    const auto cell_index = [](const BaseActor* actor) {
        const lumora::Point cell = actor->CellPosition();
        return cell.y * 28 + cell.x;
    };
    i32 bran_last = -1;
    i32 hero_first = -1;
    for (i32 i = 0; i < render.item_count; ++i) {
        const i32 key = render.item_ptrs[i]->key - play->location.object_depth_base;
        const i32 order = key % 1000000;
        if (order < kDrawSequenceStart)
            continue;  // the location's tiles
        if (key / 1000000 == cell_index(bran))
            bran_last = std::max(bran_last, order);
        if (key / 1000000 == cell_index(hero) && (hero_first < 0 || order < hero_first))
            hero_first = order;
    }
    EXPECT_GE(bran_last, kDrawSequenceStart);
    EXPECT_GT(hero_first, bran_last);
    game_->render->Flush();
    game_->render->SetOrigin(0, 0);

    // A teleport to the eastern neighbour, then back west over the border.
    lumora::WString reply;
    EXPECT_EQ(Console::Teleport(game_->g_data->console, lumora::WString(u"11:10"), reply), 1);
    ASSERT_TRUE(RunUntil([&] {
        return SamePlace(play->location.world_pos, {11, 10, 0});
    })) << server_.Transcript();
    TapCell(*game_, {0, 12});
    ASSERT_TRUE(RunUntil([&] { return here({10, 10, 0}, {27, 12}); })) << server_.Transcript();
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(15) != nullptr; })) << server_.Transcript();

    // Up the house's stairs to the room above.
    TapCell(*game_, {6, 5});
    ASSERT_TRUE(RunUntil([&] { return here({10, 10, 1}, {6, 6}); })) << server_.Transcript();

    // A ping answered in the world; then the server drops the connection.
    server_.Send(testserver::SessionSelector::Game(), "SVP_PING", {{"value", 77}});
    server_.Expect(testserver::SessionSelector::Game(), "CLP_PONG", {{"value", 77}});
    server_.Close(testserver::SessionSelector::Game());
    MenuError* error = gui().menu_error;
    ASSERT_TRUE(RunUntil([&] { return error->Visible(); })) << server_.Transcript();
    EXPECT_EQ(error->string_id, 42);
    EXPECT_EQ(game_->g_data->game_play, play);  // the game goes on under the box
    EXPECT_TRUE(server_.StepsDone());
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The chosen hero attacks the demo world's wolf where it stands until it dies: the wolf's blows lower the
// hero's health, and its corpse lies on its cell once its dying is over; strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroFightsAMonsterUntilItsCorpseLies) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "items=0,0,0,20,21,0,0\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=30 damage=4 hit=10\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n",
                   play));
    const i32 health_before = play->local_player->GetHealth();

    for (i32 blow = 0; blow < 8 && play->FindActor(500); ++blow) {
        TapCell(*game_, {17, 9});
        RunUntil([&] { return !play->FindActor(500); }, 90);
    }
    ASSERT_TRUE(RunUntil([&] { return play->corpses.find(500) != play->corpses.end(); }))
        << server_.Transcript() << Log();
    EXPECT_EQ(play->corpses.find(500)->value->CellPosition(), (lumora::Point{17, 9}));
    EXPECT_LT(play->local_player->GetHealth(), health_before) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find("SVP_KILL_ACTOR actor_id=500"), std::string::npos)
        << server_.Transcript();
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// In the world the server's chat lines reach the game screen's console, its questions are answered with
// OK and cancel, and the ignore list is requested, grown by a name and shrunk by an id as the ignore
// windows will do it; strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroReadsChatAnswersQuestionsAndKeepsAnIgnoreList) {
    StartAsReturningPlayer(
        "account other password=pw\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "hero 15 account=other server=3 name=\"Bran\"\n"
        "hero 16 account=other server=3 name=\"Cyne\"\n"
        "spawn ignore tester heroes=15\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock ignore\n"
        "expect game CLP_SELECT_HERO\n"
        "send game SVP_CHAT_MSG text=\"Bran\\x1f hi\"\n"
        "send game SVP_FORMATTED_CHAT_MSG string_id=2 params=\"Cyne\"\n"
        "send game SVP_DLG_FORMATTED dialog_id=4 params=\"Bran\"\n"
        "expect game CLP_DIALOG_ANSWER answer=1\n"
        "send game SVP_DLG_FORMATTED dialog_id=0 params=\"Cyne\"\n"
        "expect game CLP_DIALOG_ANSWER answer=0\n");
    GamePlay* play = nullptr;
    ChooseTheFirstHero(play);
    ASSERT_NE(play, nullptr);

    MenuConfirm* box = gui().menu_confirm;
    ASSERT_TRUE(RunUntil([&] { return play->state == GamePlayState::InGame && box->Visible(); }))
        << server_.Transcript() << Log();
    const ChatConsole& console = gui().menu_game->chat_console;
    EXPECT_EQ(Text(console.lines[1]->text), u"Bran\x1F hi");
    EXPECT_EQ(Text(console.lines[0]->text), u"\x1E[Cyne]\x1F has come into the world.");
    EXPECT_EQ(Text(box->text_box.text), u"Bran asks to join your party. Accept?");
    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return box->Visible() && box->question_id == 0; })) << server_.Transcript();
    EXPECT_EQ(Text(box->text_box.text), u"Cyne invites you to the party. Join?");
    Press(lumora::LeftSoft);
    ASSERT_TRUE(RunUntil([&] { return server_.StepsDone(); })) << server_.Transcript();
    EXPECT_FALSE(box->Visible());

    IgnoreManager& ignored = play->ignore_manager;
    ignored.RequestList();
    ASSERT_TRUE(RunUntil([&] { return ignored.records.size() == 1; })) << server_.Transcript();
    EXPECT_EQ(ignored.records[0].hero_id, 15);
    EXPECT_EQ(Text(ignored.records[0].name), u"Bran");
    SendIgnoreAdd(play->net_client, lumora::WString(u"Cyne"));
    ASSERT_TRUE(RunUntil([&] { return ignored.records.size() == 2; })) << server_.Transcript();
    EXPECT_EQ(ignored.records[1].hero_id, 16);
    SendIgnoreRemove(play->net_client, 15);
    ignored.Remove(15);
    ASSERT_EQ(ignored.records.size(), 1u);
    ASSERT_TRUE(RunUntil([&] {
        return server_.Transcript().find("SVP_IGNORE_REMOVE hero_id=15") != std::string::npos;
    })) << server_.Transcript();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(ignored.records.size(), 1u);
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// What the party and quest windows will do, sent through the client's writers: the hero invites Bram,
// who stands in the next location, and his bar shows what the server reports of him; the wolf's death
// holds items back for the party, and the hero's vote decides one; a quest giver's quest is taken,
// advanced by the same kill (the dialog of its done task stored) and completed through its closing dialog.
// Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroLeadsAPartyVotesOnItsLootAndCompletesAQuest) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "account other password=other1\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "hero 8 account=other server=1 name=\"Bram\" class=1 faction=3 location=11,10,0 cell=12,14 "
        "health=30,60\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 gold=50\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock party\n"
        "use stock quests\n",
        play));
    NetClient& client = play->net_client;
    const lumora::Vector3s here{10, 10, 0};

    // The party: Bram's stored state on his bar, then an update of it.
    SendGroupInvite(client, 8);
    ASSERT_TRUE(RunUntil([&] {
        const GroupMember* bram = play->group.FindMember(8);
        return bram && bram->HealthPercent() == 50;
    })) << server_.Transcript()
        << Log();
    EXPECT_TRUE(play->group.IsLeader());
    MenuGame* screen = gui().menu_game;
    ASSERT_EQ(screen->group_members.size(), 1u);
    GroupMemberInfoBar* bar = screen->group_members[0];
    EXPECT_EQ(bar->group_member, play->group.FindMember(8));
    const lumora::Fixed half = bar->health_scale;
    server_.Send(testserver::SessionSelector::Game(), "SVP_GROUP_MEMBER_UPDATE",
                 {{"hero_id", 8},
                  {"health_percent", 90},
                  {"energy_percent", 40},
                  {"loc", testserver::Location{11, 10, 0}},
                  {"cell", testserver::Cell{12, 14}},
                  {"inactive", 0}});
    ASSERT_TRUE(RunUntil([&] { return play->group.FindMember(8)->HealthPercent() == 90; }))
        << server_.Transcript();
    EXPECT_GT(bar->health_scale, half);

    // The quest giver's offer, live, and its acceptance.
    SendAction(client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return gui().menu_quest_dialog->Visible(); })) << server_.Transcript();
    EXPECT_EQ(gui().menu_quest_dialog->is_saved_dialog, 0u);
    SendDialogAnswer(client, 1);
    const lumora::String quest("wolf_hunt");
    ASSERT_TRUE(RunUntil([&] {
        const Quest* taken = play->quests_manager.FindQuest(quest);
        return taken && taken->stage == 1;
    })) << server_.Transcript()
        << Log();
    gui().menu_quest_dialog->Close();

    // The wolf's death: the quest's task is done and its dialog stored; three items wait for the party.
    SendAction(client, 500, {16, 9}, CLIENT_ACTION_ATTACK, 0, here);
    ASSERT_TRUE(RunUntil([&] {
        const Quest* taken = play->quests_manager.FindQuest(quest);
        return taken && taken->stage == 2 && taken->has_saved_dialog && play->group_loot.FindVoteSlot(3);
    })) << server_.Transcript()
        << Log();
    EXPECT_NE(play->group_loot.FindPrivateSlot(1), nullptr);
    EXPECT_NE(play->group_loot.FindLeaderSlot(2), nullptr);
    EXPECT_TRUE(screen->fr_group_loot_mark.Visible());
    SendLootVote(client, 1, 3);
    play->group_loot.SetVote(3, 1);
    ASSERT_TRUE(RunUntil([&] { return !play->group_loot.FindVoteSlot(3); })) << server_.Transcript();

    // Back to the giver: his closing dialog, accepted, completes the quest.
    SendAction(client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return gui().menu_quest_dialog->Visible(); })) << server_.Transcript();
    SendDialogAnswer(client, 1);
    gui().menu_quest_dialog->Close();
    ASSERT_TRUE(RunUntil([&] { return !play->quests_manager.FindQuest(quest); })) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find("wolf_hunt at stage 254"), std::string::npos) << server_.Transcript();
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The quest windows on the road: the giver's offer accepted in the dialog window, the quest checked in
// the list and marked on the map, its task done by a kill (the dialog of the done task stored and shown
// again, answering nothing), its closing dialog accepted in the window and the gold paid; a second quest
// taken and abandoned. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroTakesQuestsInTheirWindowsCompletesOneAndAbandonsAnother) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 gold=50\n"
        "spawn questgiver 301 quest=mail_dg_01 kills=2:3\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock quests\n",
        play));
    NetClient& client = play->net_client;
    const lumora::Vector3s here{10, 10, 0};
    MenuQuestDialog* dialog = gui().menu_quest_dialog;
    const lumora::String quest("wolf_hunt");

    SendAction(client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return dialog->Visible(); })) << server_.Transcript();
    EXPECT_EQ(Text(dialog->lb_title.text), u"Wolf hunt");
    EXPECT_EQ(dialog->gold_reputation.gold, 50u);
    Press(lumora::RightSoft);
    EXPECT_FALSE(dialog->Visible());
    ASSERT_TRUE(RunUntil([&] {
        const Quest* taken = play->quests_manager.FindQuest(quest);
        return taken && taken->stage == 1;
    })) << server_.Transcript();

    // The list from the second main radial: the quest checked becomes the map's goal.
    gui().root_form->ShowForm(gui().menu_radial_main2);
    Press(lumora::Right);
    ASSERT_EQ(Front(), gui().menu_quests_list);
    Press(lumora::Fire);
    EXPECT_EQ(play->quests_manager.active_quest_index, 0);
    Press(lumora::LeftSoft);
    gui().root_form->ShowForm(gui().menu_radial_main2);
    Press(lumora::Down);
    ASSERT_EQ(Front(), gui().menu_map);
    EXPECT_EQ(gui().menu_map->scheme_map.quest_pos.y, 10);
    Press(lumora::LeftSoft);

    SendAction(client, 500, {16, 9}, CLIENT_ACTION_ATTACK, 0, here);
    ASSERT_TRUE(RunUntil([&] {
        const Quest* taken = play->quests_manager.FindQuest(quest);
        return taken && taken->stage == 2 && taken->has_saved_dialog;
    })) << server_.Transcript();
    EXPECT_FALSE(dialog->Visible());
    gui().ShowQuestDialog(play->quests_manager.FindQuest(quest)->saved_dialog, 1);
    ASSERT_EQ(Front(), dialog);
    EXPECT_FALSE(dialog->right_soft_key.Visible());
    Press(lumora::LeftSoft);
    EXPECT_FALSE(dialog->Visible());

    SendAction(client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return dialog->Visible(); })) << server_.Transcript();
    EXPECT_EQ(dialog->gold_reputation.gold, 50u);
    ASSERT_TRUE(dialog->right_soft_key.Visible());
    EXPECT_NE(play->quests_manager.FindQuest(quest), nullptr);
    Press(lumora::RightSoft);
    EXPECT_FALSE(dialog->Visible());
    ASSERT_TRUE(RunUntil([&] {
        return !play->quests_manager.FindQuest(quest) && play->local_player->gold == 50;
    })) << server_.Transcript();

    // The second quest: offered, accepted and given up.
    SendAction(client, 301, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return dialog->Visible(); })) << server_.Transcript();
    EXPECT_EQ(dialog->lb_title.tint, (lumora::ColorShift{-131, -72, 0}));
    Press(lumora::RightSoft);
    const lumora::String letters("mail_dg_01");
    ASSERT_TRUE(RunUntil([&] { return play->quests_manager.FindQuest(letters) != nullptr; }));
    gui().ShowQuestOperations("mail_dg_01");
    ASSERT_EQ(Front(), gui().menu_radial_quest_operations);
    EXPECT_FALSE(gui().menu_radial_quest_operations->Button(BTN_DOWN)->Enabled());
    Press(lumora::LeftSoft);
    SendAbandonQuest(client, letters);
    ASSERT_TRUE(RunUntil([&] { return play->quests_manager.quests.empty(); })) << server_.Transcript();
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// OK in the settings during a game session, the language changed: the quest log's texts and the names in
// the world are read again in the new language, and the game screen comes back. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheSettingsOkInTheWorldReloadsTheQuestTextsInTheNewLanguage) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9\n"
        "spawn questgiver 300 quest=wolf_hunt kills=1:1\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock quests\n",
        play));
    SendAction(play->net_client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, lumora::Vector3s{10, 10, 0});
    ASSERT_TRUE(RunUntil([&] { return gui().menu_quest_dialog->Visible(); })) << server_.Transcript();
    Press(lumora::RightSoft);
    const Quest* quest = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        quest = play->quests_manager.FindQuest(lumora::String("wolf_hunt"));
        return quest && quest->stage == 1;
    })) << server_.Transcript();
    EXPECT_EQ(Text(quest->title), u"Wolf hunt");
    ASSERT_EQ(quest->counter_names.size(), 1u);
    const BaseActor* wolf = play->FindActor(500);
    ASSERT_NE(wolf, nullptr);
    const std::u16string english_wolf = Text(wolf->name);

    // The settings from the third main radial page, the language switched to the second one. The language
    // row stands outside the window's rows, so its change is handed to the window as the row sends it.
    gui().root_form->ShowForm(gui().menu_radial_main3);
    Press(lumora::Right);
    MenuSettings* settings = gui().menu_settings;
    ASSERT_EQ(Front(), settings);
    settings->sel_language.Next();
    settings->OnCommand(MenuSettings::kLanguageId, GuiCommands::Changed);
    ASSERT_EQ(game_->language.current_language_id, 1);
    Press(lumora::RightSoft);
    EXPECT_FALSE(settings->Visible());
    EXPECT_EQ(gui().ForegroundWindow(), gui().menu_game);
    EXPECT_EQ(game_->g_data->game_config->language_id, 1);

    EXPECT_EQ(Text(quest->title), u"Охота на волков");
    EXPECT_EQ(Text(quest->stage_text).rfind(u"Выследи волка у деревни, ", 0), 0u);
    EXPECT_EQ(Text(quest->counter_names[0]), u"Волки");
    EXPECT_EQ(Text(wolf->name), Text(game_->language.GetIngameString(wolf->name_string_id)));
    EXPECT_NE(Text(wolf->name), english_wolf);
    for (int i = 0; i < 10; ++i)
        Step();
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

struct KeyboardStart {
    const char* name;
    lumora::u8 language_id;             // in the configuration the game starts with
    std::u16string after_language_key;  // the first three captions then
    char16_t typed;                     // by the second row's first key then
};

class KeyboardAtStart : public FirstRunRoadTest, public testing::WithParamInterface<KeyboardStart> {};

// Start-up sets the language before the GUI exists. The login window's keyboard key, on a fresh start in
// either language, shows the keyboard with the English codes; its language key switches it to the other
// layout (English stays English), a key types into the focused field, and the keyboard key closes it.
TEST_P(KeyboardAtStart, TheLoginWindowsKeyboardTypesEnglishUntilItsLanguageKey) {
    gamedata::ConfigFile config;
    config.language_id = GetParam().language_id;
    config.help_hints = 0;
    config.agreement = {0, 4, 4};
    WriteConfig(config);
    StartGame(kWorld);
    ASSERT_EQ(Front(), gui().menu_main);
    Press(lumora::Fire);
    MenuLogin* login = gui().menu_login;
    ASSERT_EQ(Front(), login);
    ASSERT_TRUE(login->eb_login.IsFocused());
    const std::u16string before = Text(login->eb_login.text);

    VirtualKbd& keyboard = gui().virtual_kbd;
    const auto captions = [this, &keyboard] {
        std::u16string first;
        for (i32 key = 0; key < 3; ++key)
            first += Text(keyboard.symb_buttons[key].caption.text);
        return first;
    };
    Tap(login->keyboard_key);
    ASSERT_TRUE(keyboard.IsShownIn(login)) << Log();
    EXPECT_EQ(captions(), u"123");
    Tap(keyboard.func_buttons[VirtualKbd::Key_Language - VirtualKbd::kSymbKeys]);
    EXPECT_EQ(captions(), GetParam().after_language_key);
    Tap(keyboard.symb_buttons[12]);
    EXPECT_EQ(Text(login->eb_login.text), before + GetParam().typed);
    EXPECT_TRUE(login->eb_login.IsFocused());

    Tap(login->keyboard_key);
    EXPECT_FALSE(keyboard.Visible());
    EXPECT_EQ(Front(), login);
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardAtStart,
                         testing::Values(KeyboardStart{"english", 0, u"123", u'q'},
                                         KeyboardStart{"second_language", 1, u"йцу", u'ф'}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SessionTextField {
    const char* name;
    bool in_world;  // else opened over the hero choice
    MenuBase* (*menu)(GameGui& gui);
    const Widget& (*field)(GameGui& gui);
    const lumora::WString& (*text)(GameGui& gui);  // the field's
};

// The entry of the text field Field of the window held in GameGui's member Menu.
template <auto Menu, auto Field>
SessionTextField TextField(const char* name, bool in_world) {
    return {name, in_world, [](GameGui& gui) -> MenuBase* { return gui.*Menu; },
            [](GameGui& gui) -> const Widget& { return (gui.*Menu)->*Field; },
            [](GameGui& gui) -> const lumora::WString& { return ((gui.*Menu)->*Field).text; }};
}

class KeyboardInAGameSession : public FirstRunRoadTest,
                               public testing::WithParamInterface<SessionTextField> {};

// In a game in the second language, the keyboard of a text window of a game session (the world's, the
// hero creation), shown by a tap of its keyboard key, types English until a tap of its language key, then
// the second language until the next one, as at the login.
TEST_P(KeyboardInAGameSession, TheLanguageKeySwitchesTheLayoutBothWays) {
    GamePlay* play = nullptr;
    const std::string scenario =
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n";
    if (GetParam().in_world) {
        ASSERT_NO_FATAL_FAILURE(EnterWorld(scenario, play, 1));
        gui().menu_game->ShowForm(GetParam().menu(gui()));
    } else {
        StartAsReturningPlayer(scenario, 1);
        ASSERT_NO_FATAL_FAILURE(ReachHeroChoice());
        gui().menu_hero_choose->ShowForm(GetParam().menu(gui()));
    }
    MenuBase* menu = GetParam().menu(gui());
    ASSERT_EQ(Front(), menu);
    const Widget& field = GetParam().field(gui());
    ASSERT_TRUE(field.IsFocused());

    VirtualKbd& keyboard = gui().virtual_kbd;
    const auto captions = [this, &keyboard] {
        std::u16string first;
        for (i32 key = 0; key < 3; ++key)
            first += Text(keyboard.symb_buttons[key].caption.text);
        return first;
    };
    const Widget& language_key = keyboard.func_buttons[VirtualKbd::Key_Language - VirtualKbd::kSymbKeys];
    Tap(menu->keyboard_key);
    ASSERT_TRUE(keyboard.IsShownIn(menu)) << Log();
    EXPECT_EQ(captions(), u"123");
    Tap(language_key);
    EXPECT_EQ(captions(), u"йцу");
    Tap(keyboard.symb_buttons[12]);
    Tap(language_key);
    EXPECT_EQ(captions(), u"123");
    Tap(keyboard.symb_buttons[12]);
    EXPECT_EQ(Text(GetParam().text(gui())), u"фq");
    EXPECT_TRUE(field.IsFocused());
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KeyboardInAGameSession,
    testing::Values(TextField<&GameGui::menu_chat, &MenuChat::eb_message>("chat", true),
                    TextField<&GameGui::menu_chat_new, &MenuChatNew::eb_message>("chat_channels", true),
                    TextField<&GameGui::menu_hero_ignore, &MenuHeroIgnore::tb_name>("ignore_name", true),
                    TextField<&GameGui::menu_hero_create, &MenuHeroCreate::eb_name>("hero_creation", false)),
    [](const auto& info) { return std::string(info.param.name); });

struct RoadFailure {
    const char* name;
    std::string scenario;  // after the world
    std::u16string account;
    i32 string_id;  // of the Error box
};

class RoadFailures : public FirstRunRoadTest, public testing::WithParamInterface<RoadFailure> {};

// From the main menu of a player who accepted the terms: the Error box with its menu string over the
// connection window, and its key back to the main menu with the session gone.
TEST_P(RoadFailures, ShowTheirErrorAndReturnToTheMainMenu) {
    WriteReturningPlayerConfig();
    StartGame(std::string(kWorld) + GetParam().scenario);
    ASSERT_EQ(Front(), gui().menu_main);

    LogIn(GetParam().account, u"secret1");
    MenuError* error = gui().menu_error;
    // The session is over (deleted, or idle until the box closes).
    ASSERT_TRUE(RunUntil([&] {
        const ConnectManager* session = game_->g_data->connect_manager;
        return error->Visible() && (!session || session->state == ConnectManagerState::Idle);
    })) << server_.Transcript();
    EXPECT_EQ(Front(), error);
    EXPECT_EQ(error->string_id, GetParam().string_id);
    EXPECT_EQ(error->severity, static_cast<i32>(MessageSeverity::Error));
    EXPECT_EQ(Text(error->text_box.text), GuiText(GetParam().string_id));

    Press(lumora::LeftSoft);
    EXPECT_FALSE(error->Visible());
    EXPECT_FALSE(gui().menu_connect->Visible());
    EXPECT_EQ(Front(), gui().menu_main);
    EXPECT_TRUE(gui().menu_main->btn_play.IsFocused());
    EXPECT_EQ(game_->g_data->connect_manager, nullptr);
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_TRUE(server_.StepsDone());
    ExpectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RoadFailures,
    testing::Values(RoadFailure{"wrong_game_version",
                                "send master SVP_MASTER_SERVER_INFO protocol=3\n"
                                "send master SVP_MASTER_GAME_VERSION major=0 minor=4 build=5\n",
                                u"tester", 45},
                    RoadFailure{"refused_login", "use stock master\n", u"nobody", 8},
                    RoadFailure{"dropped_connection",
                                "send master SVP_MASTER_PING value=5\n"
                                "expect master CLP_MASTER_PONG value=5\n"
                                "wait 100ms\n"
                                "close master\n",
                                u"tester", 42}),
    [](const auto& info) { return std::string(info.param.name); });

// The hero's arena block arrives after its description and fills the arena window before it opens; the
// window shown as the worn-item radial shows it, then closed. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheArenaBlockFillsItsWindowBeforeItOpens) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "arena=1500,1320,10,4,3,7,0,-25\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=16,9\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n",
                   play));
    MenuArenaRate* arena = gui().menu_arena_rate;
    EXPECT_FALSE(arena->Visible());
    const std::u16string expected[3][3] = {
        {u"1500", u"10", u"4"}, {u"1320", u"3", u"7"}, {u"1500", u"0", u"-25"}};
    for (i32 s = 0; s < MenuArenaRate::kSections; ++s)
        for (i32 v = 0; v < MenuArenaRate::kValues; ++v)
            EXPECT_EQ(Text(arena->arena_values[s][v].text), expected[s][v]) << s << " " << v;

    gui().root_form->ShowForm(arena);
    ASSERT_TRUE(RunUntil([&] { return arena->Visible(); }));
    EXPECT_EQ(Text(arena->arena_title.text), GuiText(126));
    EXPECT_EQ(Text(arena->arena_values[2][0].text), u"1500");
    for (int i = 0; i < 12; ++i)
        Step();
    Press(lumora::LeftSoft);
    ASSERT_TRUE(RunUntil([&] { return !arena->Visible(); }));
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The hero's skills arrive after its description and grow with its blows at a wolf; the strike, put on
// page 1's up hotkey from the skills window, is chosen from the hotkeys radial. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHerosSkillsArriveGrowWithItsBlowsAndGoOnAHotkey) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "items=0,0,0,20,21,0,0 skills=11:2:40,12:1:10,15:3:0\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=30 damage=4 hit=10\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n",
                   play));
    SkillsManager& skills = play->skills_manager;
    ASSERT_TRUE(RunUntil([&] {
        return skills.FindSkill(11) && skills.FindSkill(12) && skills.FindSkill(15);
    })) << server_.Transcript();
    const SkillProgress strike_before = *skills.FindSkill(11);

    for (i32 blow = 0; blow < 8 && play->FindActor(500); ++blow) {
        TapCell(*game_, {17, 9});
        RunUntil([&] { return !play->FindActor(500); }, 90);
    }
    ASSERT_TRUE(RunUntil([&] {
        const SkillProgress* strike = skills.FindSkill(11);
        return strike && (strike->level > strike_before.level || strike->progress > strike_before.progress);
    })) << server_.Transcript();

    gui().root_form->ShowForm(gui().menu_radial_main2);
    Press(lumora::Left);
    ASSERT_EQ(Front(), gui().menu_skills);
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), gui().menu_hotkeys);
    Press(lumora::RightSoft);
    Press(lumora::Up);
    ASSERT_EQ(Front(), gui().menu_skills);
    const Hotkey* hotkeys = game_->g_data->game_config->CurrentHotkeys(7);
    ASSERT_TRUE(hotkeys);
    EXPECT_EQ(hotkeys[7].kind, static_cast<lumora::u32>(HotkeyKind::Skill));
    EXPECT_EQ(hotkeys[7].id, 11u);
    Press(lumora::LeftSoft);

    Press(lumora::LeftSoft);
    ASSERT_TRUE(gui().menu_radial_hotkeys->Visible());
    Press(lumora::RightSoft);
    Press(lumora::Up);
    EXPECT_EQ(skills.selected_skill, 11);

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The party loot window on the road: the hero leads Bram (out of view); the scenario holds an item back on
// each page. From the first main radial the window opens, its private item counts down and is taken into
// the bag; the vote page's item is voted on and leaves once Bram has voted; the leader page offers the
// allotment, and the item given to the hero arrives in the bag. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroTakesVotesOnAndAllotsThePartysLootInItsWindow) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "account other password=other1\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "hero 8 account=other server=1 name=\"Bram\" class=1 faction=3 location=11,10,0 cell=12,14\n"
        "spawn monster 500 type=1 location=10,10,0 cell=20,20 health=10 hit=10\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock party\n"
        "expect game CLP_GROUP_INVITE\n"
        "wait 500ms\n"
        "party_loot private item_id=80 timeout=60 durability=100 loot_id=70\n"
        "party_loot vote item_id=20 timeout=40000 durability=90 loot_id=71\n"
        "party_loot leader item_id=1 timeout=600 durability=55 loot_id=72 candidates=7,8\n",
        play));
    NetClient& client = play->net_client;
    SendGroupInvite(client, 8);
    ASSERT_TRUE(RunUntil([&] { return play->group.IsLeader() && play->group_loot.FindLeaderSlot(72); }))
        << server_.Transcript() << Log();

    gui().root_form->ShowForm(gui().menu_radial_main1);
    Press(lumora::Down);
    MenuGroupLoot* loot = gui().menu_group_loot;
    ASSERT_EQ(Front(), loot);
    Press(lumora::Down);
    ASSERT_EQ(loot->grid.FocusedIndex(), 0);
    const lumora::WString first = loot->grid.slots[0]->number_label.text;
    RunUntil([&] { return loot->grid.slots[0]->number_label.text != first; }, 40);
    EXPECT_NE(loot->grid.slots[0]->number_label.text, first);
    Press(lumora::RightSoft);
    const InventorySlot& bag = play->local_player->inventory.slots[kFirstBagSlot];
    ASSERT_TRUE(RunUntil([&] { return bag.item && bag.item->id == 80; })) << server_.Transcript();
    EXPECT_EQ(play->group_loot.FindPrivateSlot(70), nullptr);

    Press(lumora::Up);
    Press(lumora::Right);
    Press(lumora::Down);
    ASSERT_EQ(loot->Page(), MenuGroupLoot::kVotePage);
    // 40000 seconds saturate the countdown, which has counted from 32768 since the item arrived.
    const std::u16string seconds(loot->grid.slots[0]->number_label.text.c_str());
    EXPECT_TRUE(seconds.size() == 5 && seconds.compare(u"32768") <= 0 && seconds.compare(u"32700") > 0);
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), gui().menu_radial_vote);
    EXPECT_EQ(gui().menu_radial_vote->loot_id, 71u);
    Press(lumora::Up);
    ASSERT_EQ(Front(), loot);
    EXPECT_EQ(loot->grid.slots[0]->slot_border.tint, (lumora::ColorShift{-30, 30, -30}));
    ASSERT_TRUE(RunUntil([&] { return !play->group_loot.FindVoteSlot(71); })) << server_.Transcript();

    Press(lumora::Up);
    Press(lumora::Right);
    Press(lumora::Down);
    ASSERT_EQ(loot->Page(), MenuGroupLoot::kLeaderPage);
    EXPECT_TRUE(loot->right_soft_key.Visible());
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), gui().menu_group_members);
    EXPECT_EQ(gui().menu_group_members->value, 72u);
    gui().menu_group_members->Close();
    SendLootAssign(client, 7, 72);
    const InventorySlot& next = play->local_player->inventory.slots[kFirstBagSlot + 1];
    ASSERT_TRUE(RunUntil([&] { return next.item && next.item->id == 1; })) << server_.Transcript();
    EXPECT_EQ(play->group_loot.FindLeaderSlot(72), nullptr);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(loot->Visible());

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The party's windows on the road: the hero finds itself leading Bram, who stands beside it, and Cara,
// who wanders out of view; it changes the settings, gives itself the leader's item of a kill, removes Cara,
// hands the lead to Bram and then reads the settings and the party as a member. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroLeadsItsPartyFromItsWindowsAndHandsTheLeadOn) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "account other password=other1\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "hero 8 account=other server=1 name=\"Bram\" class=1 faction=3 cell=18,12\n"
        "hero 9 account=other server=1 name=\"Cara\" class=0 faction=1 location=11,10,0 cell=12,14\n"
        "spawn hero 8 route=18,12 step=600000\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
        "spawn party leader=hero members=8,9 after=500 wander=9\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock party\n",
        play));
    Group& group = play->group;
    ASSERT_TRUE(RunUntil([&] {
        const GroupMember* bram = group.FindMember(8);
        return group.IsLeader() && group.members.size() == 2 && bram && bram->player;
    })) << server_.Transcript()
        << Log();
    const GroupMember* cara = group.FindMember(9);
    ASSERT_TRUE(RunUntil([&] { return cara->Location().y == 11; })) << server_.Transcript();

    // The settings: the first on, the second one level up.
    gui().root_form->ShowForm(gui().menu_group_options);
    ASSERT_EQ(Front(), gui().menu_group_options);
    Press(lumora::Right);
    Press(lumora::Down);
    Press(lumora::Right);
    Press(lumora::RightSoft);
    EXPECT_FALSE(gui().menu_group_options->Visible());
    EXPECT_EQ(group.options[0], 1u);
    EXPECT_EQ(group.options[1], 2u);

    // The wolf's leader item, given to the hero itself: into its bag.
    SendAction(play->net_client, 500, {16, 9}, CLIENT_ACTION_ATTACK, 0, lumora::Vector3s{10, 10, 0});
    ASSERT_TRUE(RunUntil([&] { return play->group_loot.FindLeaderSlot(2) != nullptr; }))
        << server_.Transcript();
    gui().ShowGroupMembers(MenuGroupMembers::Allot, 2);
    MenuGroupMembers* members = gui().menu_group_members;
    ASSERT_EQ(Front(), members);
    ASSERT_EQ(members->members_blocks.size(), 2u);  // the hero and Bram; Cara is out of view
    Press(lumora::Fire);
    EXPECT_FALSE(members->Visible());
    const InventorySlot& slot = play->local_player->inventory.slots[14];
    ASSERT_TRUE(RunUntil([&] { return !slot.IsEmpty(); })) << server_.Transcript();
    EXPECT_EQ(slot.item->id, 1u);

    // Cara removed, the lead handed to Bram.
    gui().ShowGroupMembers(MenuGroupMembers::Remove, 0);
    ASSERT_EQ(Front(), members);
    ASSERT_EQ(members->members_blocks.size(), 3u);
    Press(lumora::Down);
    Press(lumora::Down);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return !group.FindMember(9); })) << server_.Transcript();
    gui().ShowGroupMembers(MenuGroupMembers::MakeLeader, 0);
    ASSERT_EQ(Front(), members);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return group.leader_id == 8; })) << server_.Transcript();

    // A member's view: the settings read-only and the party listed.
    gui().root_form->ShowForm(gui().menu_group_info);
    EXPECT_EQ(Text(gui().menu_group_info->lb_option1_value.text), GuiText(61));
    EXPECT_EQ(Text(gui().menu_group_info->lb_option2_value.text), GuiText(66));
    Press(lumora::LeftSoft);
    gui().ShowGroupMembers(MenuGroupMembers::View, 0);
    ASSERT_EQ(Front(), members);
    ASSERT_EQ(members->members_blocks.size(), 1u);
    Press(lumora::Fire);
    EXPECT_TRUE(members->Visible());
    Press(lumora::LeftSoft);

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The hero talks to the shopkeeper standing beside it, buys a sword and, through the count window, three
// potions, sells four of its five potions and confirms: the server makes the deal from the hero's bag and
// the bag and gold follow. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroDealsWithTheShopkeeper) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "items=0,0,0,20,21,0,0 gold=200 inventory=14:80:5:0\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=17,12 health=30\n"
                   "spawn shopkeeper 300 goods=80,1 location=10,10,0 cell=16,9\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n"
                   "use stock shops\n",
                   play));
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(300) && play->FindActor(300)->npc_role == 3; }))
        << server_.Transcript();
    MenuShop* shop = gui().menu_shop;
    TapCell(*game_, {16, 9});
    ASSERT_TRUE(RunUntil([&] { return shop->Visible() && shop->input_lock == 0; })) << server_.Transcript();
    ASSERT_EQ(shop->shop_goods.size(), 2u);
    EXPECT_EQ(shop->shop_goods[0].item->id, 1);  // the sword's class first

    Press(lumora::Down);
    Press(lumora::RightSoft);
    Press(lumora::Right);
    Press(lumora::RightSoft);
    MenuCountSelect* count = gui().menu_count_select;
    ASSERT_TRUE(RunUntil([&] { return count->Visible() && count->input_lock == 0; }));
    for (int i = 0; i < 3; ++i)
        Press(lumora::Right);
    Press(lumora::RightSoft);
    ASSERT_EQ(shop->purchased_goods.size(), 2u);
    EXPECT_EQ(shop->purchased_goods[1].count, 3);

    // Page 1: the grid takes the focus back on the second slot; the potions are on the first.
    Press(lumora::Up);
    Press(lumora::Right);
    Press(lumora::Down);
    Press(lumora::Left);
    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return count->Visible() && count->input_lock == 0; }));
    Press(lumora::Left);
    Press(lumora::RightSoft);
    ASSERT_EQ(shop->sold_goods.size(), 1u);
    EXPECT_EQ(shop->sold_goods[0].islot.count, 4);
    // 200 - 12 - 3 x 5 + 4 x 3
    EXPECT_EQ(shop->gold_balance, 185u);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(shop->Visible());

    LocalPlayer* hero = play->local_player;
    ASSERT_TRUE(RunUntil([&] { return hero->gold == 185; })) << server_.Transcript();
    EXPECT_EQ(hero->inventory.slots[14].item->id, 80);
    EXPECT_EQ(hero->inventory.slots[14].count, 4);
    ASSERT_TRUE(hero->inventory.slots[15].item);
    EXPECT_EQ(hero->inventory.slots[15].item->id, 1);

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The smith stands beside the hero's start; a tap on it talks and opens its window, two worn items are
// repaired from the gold shown and the server brings both to full durability and takes the gold; OK ends
// the visit. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroHasWornItemsRepairedAtTheSmith) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "gold=100 inventory=2:1:1:80,3:20:1:25,14:5:1:90,15:22:1:100\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=20,9 health=30 hit=10\n"
                   "spawn smith 300 location=10,10,0 cell=16,9\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n"
                   "use stock smiths\n",
                   play));
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(300) && play->FindActor(300)->npc_role == 3; }))
        << server_.Transcript();
    MenuRepair* repair = gui().menu_repair;
    TapCell(*game_, {16, 9});
    ASSERT_TRUE(RunUntil([&] { return repair->Visible(); })) << server_.Transcript();
    ASSERT_EQ(Front(), repair);
    EXPECT_EQ(std::vector<i32>(repair->items_can_repair.begin(), repair->items_can_repair.end()),
              (std::vector<i32>{2, 3, 14}));
    // The sword at 80 costs 8 and the jacket at 25 costs 19.
    Press(lumora::RightSoft);
    Press(lumora::RightSoft);
    EXPECT_EQ(repair->gold_balance, 73u);
    EXPECT_EQ(std::vector<i32>(repair->items_can_repair.begin(), repair->items_can_repair.end()),
              (std::vector<i32>{14}));
    const Inventory& inventory = play->local_player->inventory;
    ASSERT_TRUE(RunUntil([&] {
        return inventory.slots[2].durability == 100 && inventory.slots[3].durability == 100 &&
               play->local_player->gold == 73;
    })) << server_.Transcript();
    EXPECT_EQ(inventory.slots[14].durability, 90);
    Press(lumora::LeftSoft);
    EXPECT_FALSE(repair->Visible());
    ASSERT_TRUE(RunUntil([&] {
        return server_.Transcript().find("the smith's window closes") != std::string::npos;
    })) << server_.Transcript();
    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The hero kills a wolf and loots its corpse, one stack by its slot and the rest with take-all; then it
// opens a locked chest: the waiting window shows until the chest's stacks arrive, and take-all stops with
// the warning at a stack too large for the bag. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroLootsACorpseAndALockedChest) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "items=0,0,0,20,21,0,0 inventory=14:80:15:0\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=30 damage=4 hit=10 "
                   "loot=80:4:0,82:3:0,1:1:60\n"
                   "spawn object 600 type=1 location=10,10,0 cell=13,9\n"
                   "spawn container 600 items=22:1:100,60:255:0 locked=300\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n"
                   "use stock shops\n",
                   play));
    for (i32 blow = 0; blow < 8 && play->FindActor(500); ++blow) {
        TapCell(*game_, {17, 9});
        RunUntil([&] { return !play->FindActor(500); }, 90);
    }
    ASSERT_TRUE(RunUntil([&] { return play->corpses.find(500) != play->corpses.end(); }))
        << server_.Transcript();
    MenuLoot& loot = *gui().menu_loot;
    TapCell(*game_, play->corpses.find(500)->value->CellPosition());
    ASSERT_TRUE(RunUntil([&] { return loot.Visible(); })) << server_.Transcript();
    ASSERT_EQ(loot.pooled_items.size(), 3u);
    const Inventory& bag = play->local_player->inventory;
    Press(lumora::Right);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return bag.slots[14].count == 19; })) << server_.Transcript();
    EXPECT_TRUE(loot.Visible());
    Press(lumora::Left);
    Press(lumora::Fire);
    EXPECT_FALSE(loot.Visible());
    ASSERT_TRUE(RunUntil([&] { return bag.HasItem(1) && bag.HasItem(82); })) << server_.Transcript();

    TapCell(*game_, {13, 9});
    ASSERT_TRUE(RunUntil([&] { return gui().menu_container_crack->Visible(); })) << server_.Transcript();
    ASSERT_TRUE(RunUntil([&] { return loot.Visible(); })) << server_.Transcript();
    EXPECT_FALSE(gui().menu_container_crack->Visible());
    Press(lumora::Fire);
    EXPECT_TRUE(loot.Visible());
    ASSERT_TRUE(gui().menu_error->Visible());
    EXPECT_EQ(gui().menu_error->string_id, MenuLoot::kNoRoomString);
    ASSERT_TRUE(RunUntil([&] { return bag.HasItem(22) && bag.HasItem(60); })) << server_.Transcript();

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// Bram opens a trade when the scenario reaches its mark; the hero offers three potions through the count
// window and the sword, types 30 gold, sends, accepts, and finds Bram's helmet, potions and gold in the
// bag. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroTradesWithABotAndFindsItsGoodsInTheBag) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "account wanderer password=wanderer\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
        "items=0,0,0,20,21,0,0 gold=200 inventory=14:80:12:100,15:1:1:64\n"
        "hero 4 account=wanderer server=1 name=\"Bram\" class=1 faction=3 location=10,10,0 cell=18,12\n"
        "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=30 damage=4\n"
        "spawn trader 4 offer=22:1:90,80:5:100 gold=40 open=trade\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock trade\n"
        "expect game CLP_SELECT_HERO\n"
        "wait 2000ms\n"
        "mark trade\n",
        play));
    MenuTrade& trade = *gui().menu_trade;
    ASSERT_TRUE(RunUntil([&] { return trade.Visible() && trade.partner_offer[1].count == 5; }))
        << server_.Transcript();
    EXPECT_EQ(Text(trade.lb_partner_name.text), u"Bram");
    EXPECT_EQ(Text(trade.lb_partner_gold.text), u"40");

    Press(lumora::Fire);
    ASSERT_EQ(Front(), gui().menu_trade_items);
    Press(lumora::Fire);
    ASSERT_EQ(Front(), gui().menu_count_select);
    for (int i = 0; i < 3; ++i)
        Press(lumora::Right);
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), &trade);
    EXPECT_EQ(trade.my_offer[0].count, 3);
    Press(lumora::Right);
    Press(lumora::Fire);
    ASSERT_EQ(Front(), gui().menu_trade_items);
    Press(lumora::Right);
    Press(lumora::Fire);
    ASSERT_EQ(Front(), &trade);
    EXPECT_EQ(trade.my_offer[1].count, 15);
    Press(lumora::Down);
    ASSERT_TRUE(trade.tb_gold_given.IsFocused());
    Type(u"30");
    Press(lumora::Up);
    EXPECT_EQ(trade.gold_given, 30u);
    EXPECT_EQ(Text(trade.lb_gold_left.text), u"170");

    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return trade.trade_state == TradeStates::Confirm; })) << server_.Transcript();
    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return trade.trade_state == TradeStates::Ended; })) << server_.Transcript();
    const Inventory& bag = play->local_player->inventory;
    EXPECT_EQ(bag.slots[14].count, 14);
    ASSERT_NE(bag.slots[15].item, nullptr);
    EXPECT_EQ(bag.slots[15].item->id, 22);
    EXPECT_EQ(play->local_player->gold, 210u);
    EXPECT_FALSE(gui().menu_container_crack->Visible());
    Press(lumora::LeftSoft);
    EXPECT_FALSE(trade.Visible());
    RunUntil([] { return false; }, 10);

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// From the bag the hero drinks a swift potion (the server's cooldown then shows on the radial opened again),
// throws a helmet away after the question and puts a cloak on; the weapon sets are swapped from the worn
// sword's radial. Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroDrinksDiscardsAndEquipsFromTheItemRadials) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        EnterWorld("hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
                   "reputation=500 items=0,0,1,0,0,0,0 inventory=2:1:1:80,14:84:3:0,15:22:1:100,16:23:1:100 "
                   "weapon_sets=2:12\n"
                   "spawn monster 500 type=1 location=10,10,0 cell=20,9 health=30\n"
                   "use stock master\n"
                   "use stock game\n"
                   "use stock world\n",
                   play));
    const Inventory& inventory = play->local_player->inventory;
    ASSERT_TRUE(RunUntil([&] { return inventory.slots[16].count == 1; })) << server_.Transcript();
    gui().root_form->ShowForm(gui().menu_radial_main2);
    Press(lumora::Up);
    ASSERT_EQ(Front(), gui().menu_inventory);
    MenuRadialItemOperations1& radial = *gui().menu_radial_item_operations1;

    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), &radial);
    EXPECT_EQ(radial.slot_index, 14u);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return inventory.slots[14].count == 2 && play->ItemCooldownSeconds() > 0; }))
        << server_.Transcript();
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), &radial);
    EXPECT_FALSE(radial.Button(BTN_CENTER)->Enabled());
    const std::string seconds = std::to_string(play->ItemCooldownSeconds());
    EXPECT_EQ(Text(radial.Button(BTN_CENTER)->number_label.text),
              std::u16string(seconds.begin(), seconds.end()));
    Press(lumora::LeftSoft);

    Press(lumora::Right);
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), &radial);
    EXPECT_EQ(radial.slot_index, 15u);
    Press(lumora::Down);
    ASSERT_EQ(Front(), gui().menu_confirm);
    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return inventory.slots[15].IsEmpty(); })) << server_.Transcript();

    Press(lumora::Right);
    Press(lumora::RightSoft);
    ASSERT_EQ(Front(), &radial);
    EXPECT_EQ(radial.slot_index, 16u);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return inventory.slots[16].IsEmpty() && !inventory.slots[0].IsEmpty(); }))
        << server_.Transcript();
    EXPECT_EQ(inventory.slots[0].item->id, 23);
    Press(lumora::LeftSoft);

    gui().ShowDollItemOperations(2);
    ASSERT_EQ(Front(), gui().menu_radial_doll_item_operations);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return inventory.slots[2].IsEmpty() && !inventory.slots[12].IsEmpty(); }))
        << server_.Transcript();

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

// The social radials on the road: through the first main radial the hero invites Bram into a party and
// asks him to trade (the trade window opens), looks at its ignore list, votes on the party's item of a kill
// and abandons the quest whose closing dialog it stored; then it hands the lead on and leaves the party.
// Strict mode, no findings.
TEST_F(FirstRunRoadTest, TheHeroInvitesTradesVotesAndAbandonsThroughTheSocialRadials) {
    GamePlay* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWorld(
        "account other password=other1\n"
        "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2\n"
        "hero 8 account=other server=1 name=\"Bram\" class=1 faction=3 cell=18,12\n"
        "spawn hero 8 route=18,12 step=600000\n"
        "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 gold=50\n"
        "spawn trader 8 offer=80:5:100 gold=40\n"
        "spawn ignore tester heroes=8\n"
        "use stock master\n"
        "use stock game\n"
        "use stock world\n"
        "use stock party\n"
        "use stock quests\n"
        "use stock trade\n"
        "use stock ignore\n",
        play));
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(8) != nullptr; })) << server_.Transcript();
    // Bram is a friend: the hero may invite him into a party and to a trade.
    server_.Send(testserver::SessionSelector::Game(), "SVP_UPDATE_ACTOR_ATTITUDE",
                 {{"actor_id", 8}, {"attitude", 2}});
    ASSERT_TRUE(RunUntil([&] { return play->FindActor(8)->attitude == 2; })) << server_.Transcript();
    const lumora::Point bram{18, 12};
    MenuGame* screen = gui().menu_game;
    const auto open_players = [&] {
        Press(lumora::RightSoft);
        Press(lumora::Right);
        ASSERT_EQ(Front(), gui().menu_radial_players_operations1);
    };

    // The invite: the players radial, the party radial's up, a tap on Bram.
    ASSERT_NO_FATAL_FAILURE(open_players());
    Press(lumora::Right);
    ASSERT_EQ(Front(), gui().menu_radial_group_operations);
    Press(lumora::Up);
    EXPECT_EQ(screen->Mode(), MenuGame::GroupInvite);
    TapCell(*game_, bram);
    ASSERT_TRUE(RunUntil([&] { return play->group.IsLeader() && play->group.FindMember(8); }))
        << server_.Transcript() << Log();
    EXPECT_EQ(screen->Mode(), MenuGame::Normal);

    // The trade: the players radial's up, a tap on Bram; the window opens and is left.
    ASSERT_NO_FATAL_FAILURE(open_players());
    Press(lumora::Up);
    EXPECT_EQ(screen->Mode(), MenuGame::TradeInvite);
    TapCell(*game_, bram);
    ASSERT_TRUE(RunUntil([&] { return gui().menu_trade->Visible(); })) << server_.Transcript() << Log();
    Press(lumora::LeftSoft);
    RunUntil([&] { return !gui().menu_trade->Visible(); }, 20);

    // The ignore list, asked for once.
    ASSERT_NO_FATAL_FAILURE(open_players());
    Press(lumora::Down);
    ASSERT_EQ(Front(), gui().menu_radial_ignore_operations);
    Press(lumora::Fire);
    ASSERT_EQ(Front(), gui().menu_ignore_list);
    ASSERT_TRUE(RunUntil([&] { return play->ignore_manager.records.size() == 1; })) << server_.Transcript();
    Press(lumora::LeftSoft);

    // The quest taken; the wolf's death stores its closing dialog and holds the party's items back.
    NetClient& client = play->net_client;
    const lumora::Vector3s here{10, 10, 0};
    SendAction(client, 300, {16, 9}, CLIENT_ACTION_TALK, 0, here);
    ASSERT_TRUE(RunUntil([&] { return gui().menu_quest_dialog->Visible(); })) << server_.Transcript();
    Press(lumora::RightSoft);
    const lumora::String quest("wolf_hunt");
    ASSERT_TRUE(RunUntil([&] { return play->quests_manager.FindQuest(quest) != nullptr; }));
    SendAction(client, 500, {16, 9}, CLIENT_ACTION_ATTACK, 0, here);
    ASSERT_TRUE(RunUntil([&] {
        const Quest* taken = play->quests_manager.FindQuest(quest);
        return taken && taken->has_saved_dialog && play->group_loot.FindVoteSlot(3);
    })) << server_.Transcript();

    // The vote: sent and marked at once, settled by the server.
    gui().ShowVoteRadial(3);
    ASSERT_EQ(Front(), gui().menu_radial_vote);
    Press(lumora::Up);
    EXPECT_EQ(play->group_loot.FindVoteSlot(3)->vote, 1u);
    ASSERT_TRUE(RunUntil([&] { return !play->group_loot.FindVoteSlot(3); })) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find("the hero votes yes on loot 3"), std::string::npos);

    // The quest radial: the stored dialog, then the abandon question confirmed.
    gui().ShowQuestOperations("wolf_hunt");
    ASSERT_EQ(Front(), gui().menu_radial_quest_operations);
    Press(lumora::Up);
    ASSERT_EQ(Front(), gui().menu_quest_dialog);
    EXPECT_EQ(gui().menu_quest_dialog->is_saved_dialog, 1u);
    Press(lumora::LeftSoft);
    gui().ShowQuestOperations("wolf_hunt");
    Press(lumora::Down);
    ASSERT_EQ(Front(), gui().menu_confirm);
    EXPECT_EQ(Text(gui().menu_confirm->text_box.text), GuiText(55) + u" \"Wolf hunt\"?");
    Press(lumora::RightSoft);
    ASSERT_TRUE(RunUntil([&] { return play->quests_manager.quests.empty(); })) << server_.Transcript();

    // The lead handed to Bram through the party radial's right, then the party left through its down.
    ASSERT_NO_FATAL_FAILURE(open_players());
    Press(lumora::Right);
    Press(lumora::Right);
    ASSERT_EQ(Front(), gui().menu_group_members);
    Press(lumora::Fire);
    ASSERT_TRUE(RunUntil([&] { return play->group.leader_id == 8; })) << server_.Transcript();
    RunUntil([&] { return !gui().menu_group_members->Visible(); }, 20);
    if (gui().menu_group_members->Visible())
        Press(lumora::LeftSoft);
    ASSERT_NO_FATAL_FAILURE(open_players());
    Press(lumora::Right);
    Press(lumora::Down);
    ASSERT_TRUE(RunUntil([&] { return !play->group.Exists(); })) << server_.Transcript();

    server_.ReportUnfinished();
    ExpectNoFindings();
    EXPECT_FALSE(system_->IsQuitRequested());
    EXPECT_EQ(Log().find("ERROR"), std::string::npos) << Log();
}

}  // namespace
