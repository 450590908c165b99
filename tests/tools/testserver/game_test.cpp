// The stock game server over loopback, reached through the stock master's session code: the login, the
// hero list record by record, the hero choice's selection, removal and creation, pings, and the logins
// that are refused and closed.
#include "tools/testserver/game_behaviour.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/tools/testserver/game_client.h"
#include "tools/testserver/master_behaviour.h"

namespace testserver {
namespace {

enum : uint8_t { kCommand = 5, kAccountHero = 6 };

const char kHeroesEnd[] = "04 05 00 00";

const char kWorld[] =
    "option seed 11\n"
    "account tester password=secret1\n"
    "account other password=pw\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "server 3 name=\"Eastreach\" flag=er online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=258 "
    "items=0,0,1,20,21,0,0\n"
    "hero 9 account=tester server=3 name=\"Osric\"\n"
    "hero 12 account=tester name=\"Wynne\"\n"
    "hero 15 account=other server=1 name=\"Bran\"\n"
    "use stock master\n"
    "use stock game\n";

// The master hands out session codes; game clients log in with them, on the manual clock.
class StockGame : public testing::Test {
protected:
    void SetUp() override {
        server_.SetClock([this] { return now_; });
        server_.LoadText(kWorld);
        server_.Listen("127.0.0.1", 0);
    }

    void ConnectGame(uint32_t server_id) {
        client_ = std::make_unique<PlainSocketClient>();
        ASSERT_TRUE(client_->Connect(server_.GamePort(server_id)));
    }
    Bytes Next() {
        std::optional<Bytes> packet = ReceiveNext(server_, *client_);
        EXPECT_TRUE(packet.has_value()) << server_.Transcript();
        return packet.value_or(Bytes{0, 0xff});
    }
    Bytes SendLogin(std::string_view account) { return SendGameLogin(server_, *client_, account); }
    // The packets up to and including SVP_COMMAND, or up to the connection's end.
    std::vector<Bytes> UntilCommand() { return ReceiveThrough(server_, *client_, kCommand); }
    // Logs the account in to the game server with a fresh code and returns the hero list.
    std::vector<Bytes> LogIn(uint32_t server_id, std::string_view account = "tester",
                             std::string_view password = "secret1") {
        Bytes code = IssueCode(server_, account, password, server_id);
        ConnectGame(server_id);
        Bytes login_data = SendLogin(account);
        EXPECT_TRUE(client_->SendPacket(LoginAnswerUnder(login_data, code)));
        return UntilCommand();
    }
    // Lets the server take what the client sent; true when the connection stayed up.
    bool Settle() {
        for (int i = 0; i < 20; ++i) {
            server_.Poll(1);
            client_->Update();
        }
        return !client_->IsClosed();
    }
    // Waits for the server to end the connection; false when it stays up for five seconds.
    bool Closed() {
        return PumpUntil(server_, *client_, [&] { return client_->IsClosed(); });
    }
    std::vector<uint32_t> HeroIdsOf(std::string_view account, uint32_t server_id) {
        std::vector<uint32_t> ids;
        for (const Hero* hero : server_.GetWorld().HeroesOf(account, server_id))
            ids.push_back(hero->id);
        return ids;
    }
    std::vector<std::string> Details() const { return FindingDetails(server_); }

    int64_t now_ = 1000;
    Server server_;
    std::unique_ptr<PlainSocketClient> client_;
};

TEST_F(StockGame, LogsInWithTheMastersCodeAndListsTheAccountsHeroesOnTheServer) {
    std::vector<Bytes> heroes = LogIn(1);
    ASSERT_EQ(heroes.size(), 3u) << server_.Transcript();
    EXPECT_EQ(HexDump(heroes[0]),
              "22 06 07 00 02 01 41 6c 64 72 69 63 00 00 00 00 02 03 01 05 "
              "00 00 00 00 01 00 14 00 15 00 00 00 00 00");
    EXPECT_EQ(HexDump(Slice(heroes[1], 0, 16)), "22 06 0c 00 00 00 57 79 6e 6e 65 00 00 00 00 00");
    EXPECT_EQ(HexDump(heroes[2]), kHeroesEnd);
    EXPECT_TRUE(Settle());
    EXPECT_NE(server_.Transcript().find("G#2 -- login of tester accepted\n"), std::string::npos);

    // Another server lists the account's heroes there, in the world's order.
    heroes = LogIn(3);
    ASSERT_EQ(heroes.size(), 3u) << server_.Transcript();
    EXPECT_EQ(TextAt(heroes[0], 6, 10), "Osric");
    EXPECT_EQ(TextAt(heroes[1], 6, 10), "Wynne");
    EXPECT_EQ(HexDump(heroes[2]), kHeroesEnd);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockGame, EveryLoginGetsAFreshChallenge) {
    Bytes code = IssueCode(server_, "tester", "secret1", 1);
    ConnectGame(1);
    Bytes first = SendLogin("tester");
    ConnectGame(1);
    Bytes second = SendLogin("tester");
    EXPECT_NE(Slice(first, 4, 8), Slice(second, 4, 8));
    EXPECT_NE(Slice(first, 12, 240), Slice(second, 12, 240));
    // The answer to the older challenge does not open the newer connection.
    ASSERT_TRUE(client_->SendPacket(LoginAnswerUnder(first, code)));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Details(),
              std::vector<std::string>{"answer does not answer the challenge under the session code"});
}

TEST_F(StockGame, AListLongerThanSixEndsAfterTheSixth) {
    for (uint32_t id = 20; id < 26; ++id)
        server_.GetWorld().AddHero(
            {.id = id, .account = "tester", .server_id = 1, .name = 'H' + std::to_string(id)});
    std::vector<Bytes> heroes = LogIn(1);
    ASSERT_EQ(heroes.size(), kHeroesPerAccount + 1) << server_.Transcript();
    EXPECT_EQ(U16At(heroes[5], 2), 23);
    EXPECT_EQ(HexDump(heroes[6]), kHeroesEnd);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

struct RefusedGameLogin {
    const char* name;
    const char* account;                // the account the client names in CLP_LOGIN
    uint32_t issued_for = 0;            // the server the master issued tester's code for; 0: none was issued
    bool answer_with_password = false;  // the answer is keyed by the password's hash, not the session code
    const char* finding;
};

void PrintTo(const RefusedGameLogin& c, std::ostream* out) {
    *out << c.name;
}

class RefusedGameLogins : public StockGame, public testing::WithParamInterface<RefusedGameLogin> {};

// Outside strict mode too, the server closes a refused login itself.
TEST_P(RefusedGameLogins, AreAFindingAndClosed) {
    const RefusedGameLogin& c = GetParam();
    server_.SetStrict(false);
    if (c.issued_for)
        IssueCode(server_, "tester", "secret1", c.issued_for);
    ConnectGame(1);
    if (c.answer_with_password) {
        Bytes login_data = SendLogin(c.account);
        ASSERT_TRUE(client_->SendPacket(LoginAnswerUnder(login_data, DoubleHash("secret1"))));
    } else {
        ASSERT_TRUE(client_->SendPacket(GameLogin(c.account)));
    }
    ASSERT_TRUE(Closed()) << server_.Transcript();
    EXPECT_FALSE(client_->Receive().has_value());
    ASSERT_EQ(server_.Findings().size(), 1u) << server_.Transcript();
    EXPECT_EQ(server_.Findings()[0].rule, "semantics");
    EXPECT_EQ(server_.Findings()[0].detail, c.finding);
    EXPECT_NE(server_.Transcript().find("-- login refused\n"), std::string::npos);
}

const char kNoCode[] = "login_hash names no account holding a session code for game server 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedGameLogins,
    testing::Values(RefusedGameLogin{"unknown_account", "nobody", 1, false, kNoCode},
                    RefusedGameLogin{"no_code_issued", "other", 1, false, kNoCode},
                    RefusedGameLogin{"code_for_another_server", "tester", 3, false, kNoCode},
                    RefusedGameLogin{"answer_under_the_password", "tester", 1, true,
                                     "answer does not answer the challenge under the session code"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeroChoiceCase {
    const char* name;
    std::vector<Bytes> packets;          // sent after the hero list
    std::vector<std::string> findings;   // their details
    std::vector<uint32_t> heroes_after;  // tester's heroes on server 1 in the world
    const char* note;                    // a transcript line the choice leaves; empty: none
};

void PrintTo(const HeroChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class HeroChoice : public StockGame, public testing::WithParamInterface<HeroChoiceCase> {};

TEST_P(HeroChoice, SelectsAndRemovesOnlyOfferedHeroes) {
    const HeroChoiceCase& c = GetParam();
    server_.SetStrict(false);
    ASSERT_EQ(LogIn(1).size(), 3u) << server_.Transcript();
    Bytes packets;  // in one write, as small packets written apart may wait for the first one's receipt
    for (const Bytes& packet : c.packets)
        packets = Join(packets, packet);
    ASSERT_TRUE(client_->SendBytes(packets));
    Settle();
    EXPECT_EQ(Details(), c.findings) << server_.Transcript();
    EXPECT_EQ(HeroIdsOf("tester", 1), c.heroes_after);
    EXPECT_NE(server_.GetWorld().FindHero(9), nullptr);  // tester's hero on server 3 stays
    if (*c.note) {
        EXPECT_NE(server_.Transcript().find(c.note), std::string::npos) << server_.Transcript();
    }
    EXPECT_FALSE(client_->Receive().has_value());  // selection and removal are not answered here
}

const char kNotOffered15[] = "id=15 is no hero of the hero list";

INSTANTIATE_TEST_SUITE_P(
    Cases, HeroChoice,
    testing::Values(
        HeroChoiceCase{"select_offered", {SelectHero(7)}, {}, {7, 12}, "G#2 -- hero 7 Aldric selected"},
        HeroChoiceCase{"select_another_accounts_hero", {SelectHero(15)}, {kNotOffered15}, {7, 12}, ""},
        HeroChoiceCase{"remove_offered", {RemoveHero(7)}, {}, {12}, "G#2 -- hero 7 removed"},
        HeroChoiceCase{"remove_a_hero_of_another_server",
                       {RemoveHero(9)},
                       {"id=9 is no hero of the hero list"},
                       {7, 12},
                       ""},
        HeroChoiceCase{"select_after_removal",
                       {RemoveHero(7), SelectHero(7)},
                       {"id=7 is no hero of the hero list"},
                       {12},
                       ""},
        HeroChoiceCase{"hero_packets_after_the_selection",
                       {SelectHero(7), RemoveHero(12)},
                       {"unexpected packet CLP_REMOVE_HERO"},
                       {7, 12},
                       ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockGame, ACreatedHeroGetsTheNextIdAndEndsANewList) {
    ASSERT_EQ(LogIn(1).size(), 3u);
    ASSERT_TRUE(client_->SendPacket(CreateHero(3, "Elswyth", 2, 0, 6)));
    std::vector<Bytes> answer = UntilCommand();
    ASSERT_EQ(answer.size(), 2u) << server_.Transcript();
    EXPECT_EQ(HexDump(answer[0]),
              "22 06 10 00 03 00 45 6c 73 77 79 74 68 00 00 00 01 02 00 06 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(HexDump(answer[1]), kHeroesEnd);
    EXPECT_EQ(HeroIdsOf("tester", 1), (std::vector<uint32_t>{7, 12, 16}));

    // The new hero is offered: it can be chosen at once, and is listed on the next login.
    ASSERT_TRUE(client_->SendPacket(SelectHero(16)));
    EXPECT_TRUE(Settle());
    EXPECT_NE(server_.Transcript().find("hero 16 Elswyth selected"), std::string::npos);
    std::vector<Bytes> heroes = LogIn(1);
    ASSERT_EQ(heroes.size(), 4u);
    EXPECT_EQ(HexDump(heroes[2]), HexDump(answer[0]));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockGame, ACreationWithATakenNameGetsAWarning) {
    ASSERT_EQ(LogIn(1).size(), 3u);
    ASSERT_TRUE(client_->SendPacket(CreateHero(0, "Osric", 3, 1, 1)));
    EXPECT_EQ(HexDump(Next()), "06 04 01 00 04 00");
    EXPECT_TRUE(Settle());
    EXPECT_EQ(HeroIdsOf("tester", 1), (std::vector<uint32_t>{7, 12}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockGame, ACreationOnAFullAccountIsAFinding) {
    for (uint32_t id = 20; id < 24; ++id)
        server_.GetWorld().AddHero(
            {.id = id, .account = "tester", .server_id = 1, .name = 'H' + std::to_string(id)});
    ASSERT_EQ(LogIn(1).size(), kHeroesPerAccount + 1);
    ASSERT_TRUE(client_->SendPacket(CreateHero(0, "Elswyth", 2, 0, 0)));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Details(),
              std::vector<std::string>{
                  "CLP_CREATE_HERO while the account has 6 heroes: the hero choice has no empty slot"});
    EXPECT_EQ(server_.GetWorld().FindHeroByName("Elswyth"), nullptr);
}

TEST_F(StockGame, PingsAfterTheLoginWantTheirValueBack) {
    server_.LoadText(
        "expect game CLP_LOGIN_ANSWER\n"
        "send game SVP_PING value=5\n"
        "expect game CLP_PONG value=5\n"
        "send game SVP_PING value=6\n");
    ASSERT_EQ(LogIn(1).size(), 3u);
    EXPECT_EQ(HexDump(Next()), "08 02 00 00 05 00 00 00");
    ASSERT_TRUE(client_->SendPacket(GamePong(5)));
    EXPECT_EQ(HexDump(Next()), "08 02 00 00 06 00 00 00");
    now_ += kPongDeadlineMs - 1;
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    now_ += 1;
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Details(), std::vector<std::string>{"no CLP_PONG for SVP_PING value=6 within 2000ms"});
}

TEST(DemoScenario, OffersTheDemoAccountItsHeroesOnEachServer) {
    std::string scenario = ReadDemoScenario();
    ASSERT_FALSE(scenario.empty()) << DM_DEMO_SCENARIO;
    Server server;
    server.LoadText(scenario);
    server.Listen("127.0.0.1", 0);
    for (auto [server_id, names] : {std::pair<uint32_t, std::vector<std::string>>{1, {"Aldric", "Wynne"}},
                                    std::pair<uint32_t, std::vector<std::string>>{3, {"Osric"}}}) {
        Bytes code = IssueCode(server, "demo", "demo", server_id);
        PlainSocketClient game;
        ASSERT_TRUE(game.Connect(server.GamePort(server_id)));
        Bytes login_data = SendGameLogin(server, game, "demo");
        ASSERT_TRUE(game.SendPacket(LoginAnswerUnder(login_data, code)));
        std::vector<std::string> listed;
        for (const Bytes& packet : ReceiveThrough(server, game, kCommand))
            if (packet[1] == kAccountHero)
                listed.push_back(TextAt(packet, 6, 10));
        EXPECT_EQ(listed, names);
    }
    EXPECT_TRUE(server.Findings().empty()) << server.Transcript();
}

}  // namespace
}  // namespace testserver
