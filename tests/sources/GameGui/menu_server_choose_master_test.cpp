// MenuServerChoose against the stock test master in the same process: the listed servers become rows, a
// first tap selects a row and a second chooses it, which sends the connect request for that server; reload
// asks for the list again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/net/socket_manager.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/GameProject.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/master_menu_fixture.h"
#include "tools/testserver/server.h"

namespace game_test {
namespace {

const char kWorld[] =
    "option seed 7\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "use stock master\n";

class ServerChooseMasterTest : public MasterMenuTest {
protected:
    // Lists the servers of the world with the scenario's steps; true once the list shows.
    bool ListServers(const std::string& steps) {
        StartListing(std::string(kWorld) + steps);
        return !HasFatalFailure() && RunUntil([&] { return Listed(); });
    }
    // The list is shown with both rows and the session has ended its exchange.
    bool Listed() const {
        return list()->Visible() && list()->blocks.size() == 2 &&
               data_.connect_manager->state == ConnectManagerState::Idle;
    }
    MenuServerChoose* list() const { return gui_->menu_server_choose; }

    void Tap(const Widget& widget) {
        lumora::InputEvent pen = Event(lumora::PenDown, static_cast<lumora::i16>(widget.screen_x + 2),
                                       static_cast<lumora::i16>(widget.screen_y + 2), 1);
        gui_->HandleEvent(pen);
    }

    void ExpectNoFindings() {
        for (const testserver::Finding& finding : server_.Findings())
            ADD_FAILURE() << finding.ToString();
    }
};

TEST_F(ServerChooseMasterTest, TheSecondTapOnAnAvailableServerSendsItsConnectRequest) {
    ASSERT_TRUE(
        ListServers("expect master CLP_MASTER_GET_SERVERS\n"
                    "expect master CLP_MASTER_CONNECT_TO_GAME srv_id=1\n"))
        << server_.Transcript();
    EXPECT_EQ(U16(list()->blocks[0]->lb_name.text), u"Northwind");
    EXPECT_EQ(U16(list()->blocks[0]->lb_heroes.text), u"2/6");
    EXPECT_EQ(U16(list()->blocks[1]->lb_heroes.text), u"--/--");
    EXPECT_TRUE(list()->right_soft_key.Visible());

    // The offline server: the first tap selects it, the second does nothing.
    Tap(*list()->blocks[1]);
    EXPECT_TRUE(list()->blocks[1]->IsFocused());
    Tap(*list()->blocks[1]);
    EXPECT_FALSE(gui_->menu_connect->Visible());
    // The available one: selected, then chosen.
    Tap(*list()->blocks[0]);
    EXPECT_TRUE(list()->blocks[0]->IsFocused());
    EXPECT_FALSE(gui_->menu_connect->Visible());
    Tap(*list()->blocks[0]);
    EXPECT_EQ(list()->srv_id, 1u);
    EXPECT_TRUE(gui_->menu_connect->Visible());
    EXPECT_FALSE(list()->right_soft_key.Visible());

    ASSERT_TRUE(RunUntil([&] { return data_.connect_manager && data_.connect_manager->has_ticket; }))
        << server_.Transcript();
    EXPECT_EQ(data_.connect_manager->ticket.port, server_.GamePort(1));
    ExpectNoFindings();
}

TEST_F(ServerChooseMasterTest, ReloadEmptiesTheListAndAsksForItAgain) {
    ASSERT_TRUE(
        ListServers("expect master CLP_MASTER_GET_SERVERS\n"
                    "expect master CLP_MASTER_GET_SERVERS\n"))
        << server_.Transcript();
    lumora::InputEvent press = Key(lumora::RightSoft);
    gui_->HandleEvent(press);
    ASSERT_TRUE(RunUntil([&] { return gui_->menu_connect->Visible(); }));
    EXPECT_TRUE(list()->blocks.empty());
    EXPECT_TRUE(list()->tb_no_servers.Visible());
    EXPECT_FALSE(list()->right_soft_key.Visible());

    ASSERT_TRUE(RunUntil([&] { return Listed(); })) << server_.Transcript();
    EXPECT_FALSE(gui_->menu_connect->Visible());
    EXPECT_TRUE(list()->right_soft_key.Visible());
    ExpectNoFindings();
}

// One server, the list's end, then the master closes: the ended session is deleted while its list stays on
// screen, and the list must not keep the deleted session's servers.
TEST_F(ServerChooseMasterTest, TheListForgetsTheServersOfADeletedSession) {
    StartListing("option strict off\nsend-raw master 70040101010000004e" + std::string(198, '0') +
                 "6e7700000207\nclose master\n");
    ASSERT_TRUE(RunUntil([&] { return data_.connect_manager == nullptr; })) << server_.Transcript();
    EXPECT_TRUE(list()->Visible());
    EXPECT_TRUE(list()->blocks.empty());
    EXPECT_TRUE(list()->tb_no_servers.Visible());
    list()->RefreshBlocks();
    PressKey(lumora::Down);
    PressKey(lumora::Fire);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
}  // namespace game_test
