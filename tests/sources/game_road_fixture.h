// The GUI with the test server's master and game servers in the same process: the master hands over to
// the game server of a scenario, both sessions stepped as the game steps them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "sources/Animation/HeroAnimationDB.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "tests/sources/GameGui/master_menu_fixture.h"
#include "tests/sources/game_play_fixture.h"

namespace game_test {

class GameRoadTest : public MasterMenuTest {
protected:
    // The session's pictures, animations and tables beside the menus' pack, the class and hair colour
    // tables wired before the menus are built.
    void BeforeGui() override {
        WriteGameSessionPack(Path("world.pak"));
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"world.pak")));
        system_.render = &render_;
        data_.hero_animation_db = hero_animation_db_.get();
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        data_.classes_table = &classes_;
        ASSERT_TRUE(hair_colors_.Init(&system_, "hair_colors.dat"));
        data_.hair_colors_table = &hair_colors_;
    }
    void TearDown() override {
        DestroyGamePlay(&data_);
        DestroyConnectManager(&data_);
        hero_animation_db_.reset();
        system_.render = nullptr;
        MasterMenuTest::TearDown();
    }

    // Loads the scenario (the account "tester" and server 1 "Northwind" come first), listens, and starts
    // the master session's hand-over to server 1, as its choice in the server list does.
    void StartGame(const std::string& scenario) {
        server_.LoadText(
            "account tester password=secret1\n"
            "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=0/6\n"
            "use stock master\n"
            "use stock game\n" +
            scenario);
        server_.SetClock([this] { return now_ms_; });
        server_.Listen("127.0.0.1", 0);
        SetMasterEndpointForTests("127.0.0.1", server_.MasterPort());
        data_.connect_manager = new ConnectManager;
        ASSERT_TRUE(data_.connect_manager->Init("tester", "secret1", &data_));
        gui_->menu_server_choose->srv_id = 1;
        data_.connect_manager->Start(ConnectAction::ConnectToGame);
    }

    // Steps the server's clock by 10 ms, polls it and steps both sessions as the game does (an ended one
    // is deleted with the other), until done holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            now_ms_ += 10;
            server_.Poll(1);
            system_.socket_manager->Update();
            if (data_.game_play) {
                game_started_ = true;
                if (!data_.game_play->Update()) {
                    DestroyGamePlay(&data_);
                    DestroyConnectManager(&data_);
                }
            }
            if (data_.connect_manager && !data_.connect_manager->Update()) {
                DestroyConnectManager(&data_);
                DestroyGamePlay(&data_);
            }
            system_.socket_manager->Update();
            gui_->Update();
            return done();
        });
    }
    // Until the game session has started and ended, or an assertion asked to quit.
    bool RunUntilTheGameEnds() {
        return RunUntil([&] { return (game_started_ && !data_.game_play) || system_.IsQuitRequested(); });
    }

    std::unique_ptr<HeroAnimationDB> hero_animation_db_ = std::make_unique<HeroAnimationDB>();
    DataTable<ClassData> classes_;
    DataTable<HairColorData> hair_colors_;
    int64_t now_ms_ = 0;
    bool game_started_ = false;
};

}  // namespace game_test
