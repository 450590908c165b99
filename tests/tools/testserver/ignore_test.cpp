// The stock ignore lists over loopback: the account's list sent on request, heroes added by name and
// removed by id with the lists kept between connections, and the findings of a second request and of a
// removal of a hero not listed.
#include "tools/testserver/ignore_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tools/testserver/game_client.h"

namespace testserver {
namespace {

// ---- the client's packets, written from their tables

Bytes ListRequest() {
    return ClientPacket(2, 34);
}
Bytes Add(std::string_view name) {
    return ClientPacket(12, 35).Put(2, name);
}
Bytes RemoveRequest(uint16_t hero_id) {
    return ClientPacket(4, 36).U16(2, hero_id);
}

const char kScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "account other password=pw\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3\n"
    "hero 8 account=other server=1 name=\"Bran\"\n"
    "hero 9 account=other server=1 name=\"Cyne\"\n"
    "spawn ignore tester heroes=9\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock ignore\n";

class StockIgnore : public testing::Test {
protected:
    void SetUp() override {
        server_.SetClock([] { return int64_t{0}; });
        server_.LoadText(kScenario);
        server_.Listen("127.0.0.1", 0);
        Enter();
    }

    // A new connection of the tester, in the world with Aldric.
    void Enter() {
        client_ = std::make_unique<PlainSocketClient>();
        Bytes code = IssueCode(server_, "tester", "secret1", 1);
        ASSERT_TRUE(client_->Connect(server_.GamePort(1)));
        Bytes login_data = SendGameLogin(server_, *client_, "tester");
        ASSERT_TRUE(client_->SendPacket(LoginAnswerUnder(login_data, code)));
        ReceiveThrough(server_, *client_, 5);
        ASSERT_TRUE(client_->SendPacket(SelectHero(7)));
        ReceiveThrough(server_, *client_, 7);
        Answer({});
    }
    // Sends the packet (none when empty); the server's answers that arrive while it settles.
    std::vector<std::string> Answer(const Bytes& packet) {
        if (!packet.empty()) {
            EXPECT_TRUE(client_->SendPacket(packet));
        }
        std::vector<std::string> packets;
        for (int i = 0; i < 40; ++i) {
            server_.Poll(1);
            client_->Update();
            while (std::optional<Bytes> received = client_->Receive())
                packets.push_back(HexDump(*received));
        }
        return packets;
    }

    Server server_;
    std::unique_ptr<PlainSocketClient> client_;
};

const std::string kCyne = "0e 46 09 00 43 79 6e 65 00 00 00 00 00 00";
const std::string kBran = "0e 46 08 00 42 72 61 6e 00 00 00 00 00 00";

TEST_F(StockIgnore, TheListIsSentAndFollowsTheClient) {
    EXPECT_EQ(Answer(ListRequest()), std::vector<std::string>{kCyne});
    EXPECT_EQ(Answer(Add("Bran")), std::vector<std::string>{kBran});
    EXPECT_EQ(Answer(Add("Nobody")), std::vector<std::string>{});
    EXPECT_NE(server_.Transcript().find("ignore: no hero is named \"Nobody\""), std::string::npos);
    EXPECT_EQ(Answer(RemoveRequest(9)), std::vector<std::string>{"04 47 09 00"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();

    // The list is the account's: a new session asks again and gets what is left.
    Enter();
    EXPECT_EQ(Answer(ListRequest()), std::vector<std::string>{kBran});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockIgnore, ASecondRequestAndAnUnlistedRemovalAreFindings) {
    server_.SetStrict(false);
    Answer(ListRequest());
    EXPECT_EQ(Answer(ListRequest()), std::vector<std::string>{});
    EXPECT_EQ(Answer(RemoveRequest(8)), std::vector<std::string>{});
    const std::vector<std::string> details = FindingDetails(server_);
    ASSERT_EQ(details.size(), 2u) << server_.Transcript();
    EXPECT_NE(details[0].find("requested before"), std::string::npos) << details[0];
    EXPECT_NE(details[1].find("hero 8 is not on the list"), std::string::npos) << details[1];
}

TEST(StockIgnoreSpawns, MalformedSpawnLinesAreErrors) {
    for (const char* line : {"spawn ignore nobody heroes=7\n", "spawn ignore tester heroes=99\n",
                             "spawn ignore tester\n", "spawn ignore tester names=7\n"}) {
        Server server;
        EXPECT_THROW(server.LoadText(std::string("account tester password=secret1\n"
                                                 "server 1 name=\"N\" flag=nw online=1\n"
                                                 "hero 7 account=tester server=1 name=\"Aldric\"\n") +
                                     line + "use stock ignore\n"),
                     Error)
            << line;
    }
}

}  // namespace
}  // namespace testserver
