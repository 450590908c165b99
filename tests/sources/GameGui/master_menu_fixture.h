// The GUI with the test server's master in the same process: a session that lists the servers, started as
// the login window starts it and stepped as the game steps it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/net/socket_manager.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/language_menu_fixture.h"
#include "tools/testserver/server.h"

namespace game_test {

class MasterMenuTest : public LanguageMenuTest {
protected:
    void SetUp() override {
        LanguageMenuTest::SetUp();
        BeforeGui();
        InitGui();
        server_.SetClock([] { return int64_t{0}; });
    }
    // What a test adds to the data before the menus are built.
    virtual void BeforeGui() {}
    void TearDown() override {
        DestroyConnectManager(&data_);
        ResetMasterEndpointForTests();
        LanguageMenuTest::TearDown();
    }

    // Listens with the scenario and starts the session's server listing, its connecting window shown.
    void StartListing(const std::string& scenario) {
        server_.LoadText(scenario);
        server_.Listen("127.0.0.1", 0);
        SetMasterEndpointForTests("127.0.0.1", server_.MasterPort());
        data_.connect_manager = new ConnectManager;
        ASSERT_TRUE(data_.connect_manager->Init("tester", "secret1", &data_));
        gui_->root_form->ShowForm(gui_->menu_connect);
        data_.connect_manager->Start(ConnectAction::ListServers);
    }

    // Polls the server and runs update steps as the game does (an ended session is deleted) until done
    // holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            server_.Poll(1);
            system_.socket_manager->Update();
            if (data_.connect_manager && !data_.connect_manager->Update())
                DestroyConnectManager(&data_);
            system_.socket_manager->Update();
            gui_->Update();
            return done();
        });
    }

    nettest::NetReset reset_;
    testserver::Server server_;
};

}  // namespace game_test
