// The master session against the stock test master in the same process: the login the master verifies,
// the lists as it sends them, a refused login and a ping, with no finding left on the server's side.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/net/socket_manager.h"
#include "sources/GlobalData.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/MasterEndpoint.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/testserver/server.h"

namespace {

using game_test::U16;

// The stock master is part of the world here, so a test can append further steps behind it. The
// third name has letters outside ASCII and so checks the way from this UTF-8 text to the manager's
// UTF-16 string.
const char kWorld[] =
    "option seed 7\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "server 3 name=\"Châteaux d'Aubergière\" flag=fr online=1 load=4 heroes=0/1\n"
    "sms phone=\"5551230\" message=\"DM GOLD 100\" description=\"100 gold coins\" price=\"1.00 EUR\"\n"
    "sms phone=\"5551231\" message=\"DM GOLD 500\" description=\"500 gold coins\" price=\"4.00 EUR\"\n"
    "use stock master\n";

class ConnectManagerMasterTest : public game_test::GameDataTest {
protected:
    // Only the system is set in g_data_: the manager has to work without forms, language or
    // graphics.
    void SetUp() override {
        GameDataTest::SetUp();
        g_data_.system = &system_;
        server_.SetClock([this] { return now_ms_; });
    }
    // The manager goes first, while the system it reaches through g_data_ is still set up.
    void TearDown() override {
        manager_.reset();
        ResetMasterEndpointForTests();
        GameDataTest::TearDown();
    }

    // Loads the world and the scenario's steps, listens, and makes a manager for the account.
    void Begin(const std::string& scenario, const char* login = "tester", const char* password = "secret1") {
        server_.LoadText(scenario);
        server_.Listen("127.0.0.1", 0);
        // Set after Listen, which was given port 0 and so only then has a real port number.
        SetMasterEndpointForTests("127.0.0.1", server_.MasterPort());
        manager_.emplace();
        ASSERT_TRUE(manager_->Init(login, password, &g_data_));
    }

    // Polls the server and runs update steps until done holds; false when the deadline passed first.
    bool RunUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            server_.Poll(1);
            system_.socket_manager->Update();
            // The result is only stored. Unlike the game, the fixture does not delete a manager
            // whose session ended, so the tests can still read its lists and state.
            result_ = manager_->Update();
            system_.socket_manager->Update();
            return done();
        });
    }
    // Runs one action to the end of its exchange.
    void Run(ConnectAction action) {
        manager_->Start(action);
        // InSession must be seen before Idle counts as the end of the exchange. A false result
        // stops both waits early instead of running into the deadline.
        ASSERT_TRUE(RunUntil([&] { return manager_->state == ConnectManagerState::InSession || !result_; }));
        ASSERT_TRUE(RunUntil([&] { return manager_->state == ConnectManagerState::Idle || !result_; }))
            << server_.Transcript();
    }
    void ExpectNoFindings() {
        for (const testserver::Finding& finding : server_.Findings())
            ADD_FAILURE() << finding.ToString();
    }

    nettest::NetReset reset_;
    int64_t now_ms_ = 0;
    testserver::Server server_;
    GlobalData g_data_;
    std::optional<ConnectManager> manager_;
    bool result_ = true;
};

TEST_F(ConnectManagerMasterTest, ListsTheServersWithTheirStatusAndHeroes) {
    Begin(kWorld);
    Run(ConnectAction::ListServers);
    EXPECT_TRUE(result_);
    ExpectNoFindings();
    ASSERT_EQ(manager_->servers.size(), 3u);
    struct Expected {
        lumora::u32 srv_id;
        std::u16string name;
        lumora::u32 online, load;
        int first, second;
    };
    // Southmere has no load or heroes in the world text, so these must arrive as zeros and not as
    // leftovers of the server before it.
    const Expected expected[] = {{1, u"Northwind", 1, 1, 2, 6},
                                 {2, u"Southmere", 0, 0, 0, 0},
                                 {3, u"Châteaux d'Aubergière", 1, 4, 0, 1}};
    // The fatal size check above makes the three indexes valid.
    for (size_t i = 0; i < 3; ++i) {
        const GameServerData* server = manager_->servers[static_cast<lumora::u32>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(server->srv_id, expected[i].srv_id);
        EXPECT_EQ(U16(server->name), expected[i].name);
        EXPECT_EQ(server->online, expected[i].online);
        EXPECT_EQ(server->load, expected[i].load);
        EXPECT_EQ(server->heroes_first, expected[i].first);
        EXPECT_EQ(server->heroes_second, expected[i].second);
    }
}

// Reads the second offer, so the case also fails if the entries are mixed up or the last one
// overwrites the first.
TEST_F(ConnectManagerMasterTest, ListsTheSmsOffers) {
    Begin(kWorld);
    Run(ConnectAction::ListSms);
    EXPECT_TRUE(result_);
    ExpectNoFindings();
    ASSERT_EQ(manager_->sms_list.size(), 2u);
    EXPECT_EQ(std::string(manager_->sms_list[1]->phone_number.c_str()), "5551231");
    EXPECT_EQ(U16(manager_->sms_list[1]->message), u"DM GOLD 500");
    EXPECT_EQ(U16(manager_->sms_list[1]->description), u"500 gold coins");
    EXPECT_EQ(U16(manager_->sms_list[1]->price), u"4.00 EUR");
}

// A refused login is an ordinary answer: the exchange ends in Idle with an empty list, while
// Update goes on returning true and the manager stays usable.
TEST_F(ConnectManagerMasterTest, ALoginNamingNoAccountIsRefusedAndTheExchangeEnds) {
    Begin(kWorld, "nobody", "secret1");
    Run(ConnectAction::ListServers);
    EXPECT_TRUE(result_);
    ExpectNoFindings();
    EXPECT_TRUE(manager_->servers.empty());
}

TEST_F(ConnectManagerMasterTest, AnswersAPingInTime) {
    Begin(std::string(kWorld) + "send master SVP_MASTER_PING value=77\n");
    Run(ConnectAction::ListServers);
    // The master's clock stood still during the exchange. Moving it three seconds on and polling
    // once gives the server the chance to report an overdue answer, and an unanswered ping would
    // still be in the session's list.
    now_ms_ += 3000;
    server_.Poll(1);
    ExpectNoFindings();
    EXPECT_TRUE(server_.StepsDone());
    const testserver::Session* session = server_.Newest(testserver::SessionSelector::Master());
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->State().pings.empty());
}

}  // namespace
