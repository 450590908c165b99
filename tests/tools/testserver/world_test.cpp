// The stock world over loopback: the selected hero's description and entry, the heroes in view, moves,
// border exits, layer passages and teleports answered with entries, a spawned hero walking, leaving and
// coming back, the hero's walks up to what it acts on, fights, and the meaning checks of the client's world
// packets; the world map's crossings, free cells and walks.
#include "tools/testserver/world_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/testserver/game_client.h"
#include "tests/tools/testserver/world_session.h"
#include "tools/testserver/client_walk.h"

namespace testserver {
namespace {

// ---- the client's world packets, written from their tables

Bytes Move(int dest_x, int dest_y, int start_x, int start_y, Place loc) {
    return ClientPacket(9, 8)
        .U8(2, static_cast<uint8_t>(dest_x))
        .U8(3, static_cast<uint8_t>(dest_y))
        .U8(4, static_cast<uint8_t>(start_x))
        .U8(5, static_cast<uint8_t>(start_y))
        .U8(6, loc.x)
        .U8(7, loc.y)
        .U8(8, loc.z);
}
// CLP_STOP (type 23) and CLP_CHANGE_LOCATION (type 7): a cell and a location.
Bytes CellAndPlace(uint8_t type, int x, int y, Place loc) {
    return ClientPacket(7, type)
        .U8(2, static_cast<uint8_t>(x))
        .U8(3, static_cast<uint8_t>(y))
        .U8(4, loc.x)
        .U8(5, loc.y)
        .U8(6, loc.z);
}
Bytes Stop(int x, int y, Place loc) {
    return CellAndPlace(23, x, y, loc);
}
Bytes ChangeLocation(int x, int y, Place loc) {
    return CellAndPlace(7, x, y, loc);
}
// CLP_ACTION of that kind on the target.
Bytes Act(uint16_t target, int kind, int x, int y, Place loc) {
    return ClientPacket(12, 9)
        .U16(2, target)
        .U8(4, static_cast<uint8_t>(x))
        .U8(5, static_cast<uint8_t>(y))
        .U8(6, static_cast<uint8_t>(kind))
        .U8(8, loc.x)
        .U8(9, loc.y)
        .U8(10, loc.z);
}
Bytes Attack(uint16_t target, int x, int y, Place loc) {
    return Act(target, 1, x, y, loc);
}

constexpr Place kStart{10, 10, 0};
constexpr Place kEast{11, 10, 0};
constexpr Place kAbove{10, 10, 1};

const char kScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "account other password=pw\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gender=1 hair=5 color=2 "
    "items=0,0,1,20,21,0,0 health=80,100 energy=30,40 gold=1234 reputation=500 bag=60\n"
    "hero 15 account=other server=1 name=\"Bran\" class=1 faction=2 gender=0 hair=2 color=1 items=0,0,1,20 "
    "location=10,10,0 cell=18,12\n"
    "hero 16 account=other server=1 name=\"Cara\" class=0 faction=1 cell=16,9\n"
    "spawn hero 15 route=22,12,22,16 step=1000\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n";

// The text with the first occurrence of the piece replaced.
std::string Replaced(std::string text, const std::string& piece, const std::string& with) {
    text.replace(text.find(piece), piece.size(), with);
    return text;
}

// Aldric's description, byte by byte: name, speed 1.0, reputation 500, gold 1234, no second amount, id 7,
// health 80 of 100, energy 30 of 40, hair colour 2, class 2, faction 3, gender 1, hair style 5, 6 extra bag
// slots, no item cooldown.
const char kInitAldric[] =
    "30 08 41 6c 64 72 69 63 00 00 00 00 00 00 01 00 f4 01 00 00 d2 04 00 00 00 00 00 00 07 00 50 00 64 00 "
    "1e 00 28 00 02 00 02 03 01 05 06 00 00 00";
// Bran in view: persistent data, appearance, doll, status (standing on 18,12 with full default vitals).
const std::vector<std::string> kBranAt18_12 = {
    "0e 0a 0f 00 42 72 61 6e 00 00 00 00 00 00",
    "0c 0b 0f 00 01 00 01 02 00 02 00 00",
    "12 0c 0f 00 00 00 00 00 01 00 14 00 00 00 00 00 00 00",
    "18 0d 0f 00 64 00 64 00 32 00 32 00 12 0c 12 0c 00 00 01 00 00 00 00 00",
};

class StockWorld : public testing::Test {
protected:
    void SetUp() override {
        server_.SetClock([this] { return now_; });
        server_.LoadText(Scenario());
        server_.Listen("127.0.0.1", 0);
    }

    // Logs in as tester and selects Aldric; the packets up to and including the entry.
    std::vector<std::string> Select() {
        client_ = std::make_unique<PlainSocketClient>();
        return Select(*client_, "tester", "secret1", 7);
    }
    std::vector<std::string> Select(PlainSocketClient& client, std::string_view account,
                                    std::string_view password, uint32_t hero, uint32_t server_id = 1) {
        Bytes code = IssueCode(server_, account, password, server_id);
        EXPECT_TRUE(client.Connect(server_.GamePort(server_id)));
        Bytes login_data = SendGameLogin(server_, client, account);
        EXPECT_TRUE(client.SendPacket(LoginAnswerUnder(login_data, code)));
        ReceiveThrough(server_, client, 5);
        EXPECT_TRUE(client.SendPacket(SelectHero(hero)));
        return Hex(ReceiveThrough(server_, client, 7));
    }
    // Logs the client in as account other and selects the hero on that game server; its entry and what the
    // first client learns of it are taken in.
    void Join(PlainSocketClient& client, uint32_t hero, uint32_t server_id = 1) {
        Select(client, "other", "pw", hero, server_id);
        Settled(client);
        Settled();
    }
    // Sends the packet; the server's answers that arrive while it settles.
    std::vector<std::string> Answer(const Bytes& packet) {
        EXPECT_TRUE(client_->SendPacket(packet));
        return Settled();
    }
    // What the client receives while the server settles.
    std::vector<std::string> Settled() { return Settled(*client_); }
    std::vector<std::string> Settled(PlainSocketClient& client) {
        std::vector<Bytes> packets;
        for (int i = 0; i < 40; ++i) {
            server_.Poll(1);
            client.Update();
            while (std::optional<Bytes> packet = client.Receive())
                packets.push_back(*packet);
        }
        return Hex(packets);
    }
    static std::vector<std::string> Hex(const std::vector<Bytes>& packets) {
        std::vector<std::string> hex;
        for (const Bytes& packet : packets)
            hex.push_back(HexDump(packet));
        return hex;
    }
    std::vector<std::string> Details() const { return FindingDetails(server_); }
    // How often the transcript holds the text.
    size_t Notes(const std::string& text) const {
        const std::string transcript = server_.Transcript();
        size_t count = 0;
        for (size_t at = transcript.find(text); at != std::string::npos; at = transcript.find(text, at + 1))
            ++count;
        return count;
    }
    virtual std::string Scenario() const { return kScenario; }
    const Hero& Aldric() { return *server_.GetWorld().FindHero(7); }

    int64_t now_ = 0;
    Server server_;
    std::unique_ptr<PlainSocketClient> client_;
};

std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST_F(StockWorld, TheSelectedHeroIsDescribedEntersAndSeesTheHeroesInView) {
    EXPECT_EQ(Select(), (std::vector<std::string>{kInitAldric, "08 07 0f 09 0a 0a 00 00"}));
    EXPECT_EQ(Settled(), kBranAt18_12);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockWorld, MovesAreAnsweredWithTheHerosMove) {
    Select();
    Settled();
    EXPECT_EQ(Answer(Move(20, 9, 16, 9, kStart)), std::vector<std::string>{"0a 0f 07 00 14 09 10 09 00 00"});
    EXPECT_EQ(Answer(Move(14, 12, 14, 12, kStart)),
              std::vector<std::string>{"0a 0f 07 00 0e 0c 0e 0c 00 00"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Each crossing is answered by the entry of the location it leads to, with the heroes in view there.
TEST_F(StockWorld, ExitsPassagesAndTeleportsEnterTheirLocations) {
    Select();
    Settled();
    struct Crossing {
        const char* name;
        Bytes packet;
        std::vector<std::string> answer;
    };
    const Crossing journey[] = {
        {"east_over_the_border", Stop(27, 12, kStart), {"08 07 00 0c 0b 0a 00 00"}},
        {"west_back", Stop(0, 12, kEast), Then({"08 07 1b 0c 0a 0a 00 00"}, kBranAt18_12)},
        {"teleport_next_to_a_wall", ChangeLocation(3, 3, kAbove), {"08 07 04 03 0a 0a 01 00"}},
        {"stairs_down", Stop(7, 4, kAbove), Then({"08 07 07 05 0a 0a 00 00"}, kBranAt18_12)},
        {"stairs_up", Stop(6, 5, kStart), {"08 07 06 06 0a 0a 01 00"}},
        {"teleport_nowhere", ChangeLocation(5, 5, {30, 30, 0}), {}},
        {"still_above", Move(5, 5, 5, 5, kAbove), {"0a 0f 07 00 05 05 05 05 00 00"}},
        {"teleport_on_the_layer", ChangeLocation(14, 12, kStart),
         Then({"08 07 0e 0c 0a 0a 00 00"}, kBranAt18_12)},
    };
    for (const Crossing& crossing : journey)
        EXPECT_EQ(Answer(crossing.packet), crossing.answer) << crossing.name;
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    const Hero* hero = server_.GetWorld().FindHero(7);
    EXPECT_EQ(hero->place, kStart);
    EXPECT_EQ(hero->cell, (Cell{14, 12}));
}

// Two players in one location see each other arrive, walk and leave.
TEST_F(StockWorld, HeroesOfOtherConnectionsComeAndGo) {
    Select();
    Settled();
    PlainSocketClient other;
    const std::vector<std::string> cara = {
        "0e 0a 10 00 43 61 72 61 00 00 00 00 00 00",
        "0c 0b 10 00 00 00 00 01 00 00 00 00",
        "12 0c 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
        "18 0d 10 00 64 00 64 00 32 00 32 00 10 09 10 09 00 00 01 00 00 00 00 00",
    };
    const std::vector<std::string> aldric = {
        "0e 0a 07 00 41 6c 64 72 69 63 00 00 00 00",
        "0c 0b 07 00 02 00 02 03 01 05 06 00",
        "12 0c 07 00 00 00 00 00 01 00 14 00 15 00 00 00 00 00",
        "18 0d 07 00 50 00 64 00 1e 00 28 00 0f 09 0f 09 00 00 01 00 00 00 00 00",
    };
    EXPECT_EQ(Select(other, "other", "pw", 16).back(), "08 07 10 09 0a 0a 00 00");
    EXPECT_EQ(Settled(other), Then(aldric, kBranAt18_12));
    EXPECT_EQ(Settled(), cara);

    EXPECT_EQ(Answer(Move(20, 9, 16, 9, kStart)), std::vector<std::string>{"0a 0f 07 00 14 09 10 09 00 00"});
    EXPECT_EQ(Settled(other), std::vector<std::string>{"0a 0f 07 00 14 09 10 09 00 00"});
    Answer(Stop(27, 12, kStart));
    EXPECT_EQ(Settled(other), std::vector<std::string>{"04 0e 07 00"});
    EXPECT_EQ(Answer(Stop(0, 12, kEast)), Then(Then({"08 07 1b 0c 0a 0a 00 00"}, cara), kBranAt18_12));
    EXPECT_EQ(Settled(other),
              (std::vector<std::string>{
                  aldric[0], aldric[1], aldric[2],
                  "18 0d 07 00 50 00 64 00 1e 00 28 00 1b 0c 1b 0c 00 00 01 00 00 00 00 00"}));
    other.Close();
    EXPECT_EQ(Settled(), std::vector<std::string>{"04 0e 10 00"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Cara carries a helmet in her first bag slot.
class StockWorldWithBag : public StockWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "hero 16 account=other server=1 name=\"Cara\" class=0 faction=1 cell=16,9 "
               "inventory=14:22:1:100\n";
    }
};

TEST_F(StockWorldWithBag, TheHeroesInViewSeeAnItemPutOnAndTakenOff) {
    Select();
    Settled();
    PlainSocketClient other;
    Join(other, 16);
    ASSERT_TRUE(other.SendPacket(ClientPacket(6, 11).U8(2, 14).U8(3, 1).U16(4, 22)));
    EXPECT_EQ(Settled(other).size(), 2u);
    EXPECT_EQ(Settled(), std::vector<std::string>{"08 1a 10 00 16 00 01 00"});
    ASSERT_TRUE(other.SendPacket(ClientPacket(6, 12).U8(2, 1).U16(4, 22)));
    EXPECT_EQ(Settled(other).size(), 2u);
    EXPECT_EQ(Settled(), std::vector<std::string>{"08 1a 10 00 00 00 01 00"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A chat line goes to the other heroes in view after the sender's name and the sender mark; a line holding
// a marker goes to nobody and is a finding.
TEST_F(StockWorld, ChatLinesGoToTheHeroesInView) {
    Select();
    Settled();
    PlainSocketClient other;
    Join(other, 16);
    // CLP_CHAT_MSG "hi :)"
    EXPECT_TRUE(Answer(Bytes{14, 15, 5, 0, 'h', 0, 'i', 0, ' ', 0, ':', 0, ')', 0}).empty());
    EXPECT_EQ(Settled(other),
              std::vector<std::string>{"1e 1f 0d 00 41 00 6c 00 64 00 72 00 69 00 63 00 1f 00 "
                                       "20 00 68 00 69 00 20 00 3a 00 29 00"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    Answer(Bytes{8, 15, 2, 0, 'a', 0, 0x1f, 0});
    // no line; the strict server closes the sender's connection, so its hero leaves the other's view
    EXPECT_EQ(Settled(other), std::vector<std::string>{"04 0e 07 00"});
    ASSERT_EQ(server_.Findings().size(), 1u);
    EXPECT_NE(Details()[0].find("chat line marker"), std::string::npos) << Details()[0];
}

TEST_F(StockWorld, TheSpawnedHeroWalksLeavesAndComesBack) {
    Select();
    Settled();
    const std::vector<std::vector<std::string>> steps = {
        {"0a 0f 0f 00 16 0c 12 0c 00 00"},
        {"0a 0f 0f 00 16 10 16 0c 00 00"},
        {"04 0e 0f 00"},
        kBranAt18_12,
    };
    for (const auto& step : steps) {
        now_ += 999;
        EXPECT_TRUE(Settled().empty());
        now_ += 1;
        EXPECT_EQ(Settled(), step);
    }
    // Out of its location the hero is not seen walking.
    EXPECT_EQ(Answer(Stop(27, 12, kStart)), std::vector<std::string>{"08 07 00 0c 0b 0a 00 00"});
    now_ += 1000;
    EXPECT_TRUE(Settled().empty());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Bran as a friend of the viewer's: its attitude follows its description whenever it comes into view, so
// that a client which forgets actors that leave gets it again after every lap.
class StockWorldWithAttitude : public StockWorld {
protected:
    std::string Scenario() const override {
        return Replaced(kScenario, "location=10,10,0 cell=18,12\n",
                        "location=10,10,0 cell=18,12 attitude=2\n");
    }
};

TEST_F(StockWorldWithAttitude, TheHerosAttitudeFollowsEveryEntryIntoView) {
    const std::vector<std::string> bran_friend = Then(kBranAt18_12, {"06 2e 0f 00 02 00"});
    Select();
    EXPECT_EQ(Settled(), bran_friend);
    for (int leg = 0; leg < 3; ++leg) {  // two legs, then it leaves
        now_ += 1000;
        Settled();
    }
    now_ += 1000;
    EXPECT_EQ(Settled(), bran_friend);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST(HeroAttitude, IsZeroToFour) {
    const std::string base = "account a password=p\nhero 1 account=a name=\"Aldric\" ";
    Server server;
    EXPECT_NO_THROW(server.LoadText(base + "attitude=4\n"));
    EXPECT_EQ(server.GetWorld().FindHero(1)->attitude, std::optional<uint8_t>(4));
    EXPECT_THROW(server.LoadText(base + "attitude=5\n"), Error);
    EXPECT_THROW(server.LoadText(base + "attitude=friend\n"), Error);
}

// Packets sent before the entry arrived still name the location left: dropped without a finding, until
// a packet names the new one.
TEST_F(StockWorld, PacketsNamingTheLocationLeftAreDroppedUntilTheNewOneIsNamed) {
    Select();
    Settled();
    Answer(Stop(27, 12, kStart));
    EXPECT_TRUE(Answer(Move(20, 9, 20, 9, kStart)).empty());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    EXPECT_EQ(Answer(Move(3, 12, 3, 12, kEast)), std::vector<std::string>{"0a 0f 07 00 03 0c 03 0c 00 00"});
    Answer(Move(20, 9, 20, 9, kStart));
    EXPECT_EQ(Details(), std::vector<std::string>{"loc=10,10,0 is not the hero's location 11,10,0"});
}

struct MeaningCase {
    const char* name;
    std::vector<Bytes> before;  // accepted packets first
    Bytes packet;
    std::string finding;
};

class WorldMeaning : public StockWorld, public testing::WithParamInterface<MeaningCase> {};

TEST_P(WorldMeaning, IsAFindingThatClosesTheConnection) {
    Select();
    Settled();
    for (const Bytes& before : GetParam().before)
        Answer(before);
    ASSERT_TRUE(server_.Findings().empty()) << server_.Transcript();
    Answer(GetParam().packet);
    EXPECT_EQ(Details(), std::vector<std::string>{GetParam().finding});
    EXPECT_TRUE(PumpUntil(server_, *client_, [&] { return client_->IsClosed(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Packets, WorldMeaning,
    testing::Values(
        MeaningCase{"move_elsewhere",
                    {},
                    Move(16, 9, 16, 9, kEast),
                    "loc=11,10,0 is not the hero's location 10,10,0"},
        MeaningCase{"move_into_a_tree", {}, Move(0, 5, 0, 5, kStart), "dest=0,5 is not a free cell"},
        MeaningCase{"move_from_a_tree",
                    {},
                    Move(16, 9, 0, 5, kStart),
                    "start=0,5 is not a free cell in the zone of the hero's cell 15,9"},
        MeaningCase{"move_from_the_island",
                    {Stop(27, 12, kStart)},
                    Move(1, 12, 10, 5, kEast),
                    "start=10,5 is not a free cell in the zone of the hero's cell 0,12"},
        MeaningCase{"stop_inside",
                    {},
                    Stop(16, 9, kStart),
                    "cell=16,9 is no exit or passage to an existing location"},
        MeaningCase{"stop_at_the_edge_of_the_world",
                    {},
                    Stop(0, 9, kStart),
                    "cell=0,9 is no exit or passage to an existing location"},
        MeaningCase{
            "stop_elsewhere", {}, Stop(27, 12, kAbove), "loc=10,10,1 is not the hero's location 10,10,0"},
        MeaningCase{"attack_elsewhere",
                    {},
                    Attack(15, 18, 12, kEast),
                    "loc=11,10,0 is not the hero's location 10,10,0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeroCase {
    const char* name;
    const char* settings;
    std::string problem;  // empty: the hero can enter
};

class HeroInWorld : public testing::TestWithParam<HeroCase> {};

TEST_P(HeroInWorld, EntersOnlyWithKnownTablesAndAFreeCell) {
    World world;
    world.Map() = DemoWorldMap();
    Scenario scenario = ParseScenario(std::string("hero 3 account=a ") + GetParam().settings);
    EXPECT_EQ(HeroWorldProblem(world, scenario.heroes.at(0)), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Heroes, HeroInWorld,
    testing::Values(
        HeroCase{"defaults", "", ""},
        HeroCase{"last_class_and_faction", "class=3 faction=4 color=3 bag=134 items=0,22,1,20,21,0,0", ""},
        HeroCase{"jacket_on_the_head", "items=0,20", "hero 3: item 20 does not fit doll slot 1"},
        HeroCase{"unknown_class", "class=4", "hero 3: class 4 is not in the class table"},
        HeroCase{"no_faction", "faction=0", "hero 3: faction 0 is not 1..4"},
        HeroCase{"fifth_faction", "faction=5", "hero 3: faction 5 is not 1..4"},
        HeroCase{"unknown_hair_colour", "color=4", "hero 3: hair colour 4 is not in the hair colour table"},
        HeroCase{"unknown_item", "items=0,0,9", "hero 3: item 9 is not in the items table"},
        HeroCase{"two_hands_off_hand", "items=0,0,0,0,4", "hero 3: item 4 does not fit doll slot 4"},
        HeroCase{"worn_and_carried", "inventory=9:41:1:100,12:80:20:0,53:70:10:0", ""},
        HeroCase{"unknown_bag_item", "inventory=14:9:1:0",
                 "hero 3: inventory slot 14: item 9 is not in the items table"},
        HeroCase{"beyond_the_bag", "inventory=54:80:1:0",
                 "hero 3: inventory slot 54: the inventory has 54 slots"},
        HeroCase{"stack_too_high", "inventory=14:80:21:0",
                 "hero 3: inventory slot 14: 21 units where a slot holds 20"},
        HeroCase{"ring_in_slot_11", "inventory=11:40:1:100",
                 "hero 3: inventory slot 11: item 40 does not fit the worn slot"},
        HeroCase{"missing_location", "location=9,10,0", "hero 3: location 9,10,0 does not exist"},
        HeroCase{"cell_in_a_tree", "cell=0,5", "hero 3: cell 0,5 of 10,10,0 is not free"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StockWorldLoad, SelectingAHeroThatCannotEnterIsAFailure) {
    Server server;
    server.LoadText(
        "account tester password=secret1\n"
        "server 1 name=\"Northwind\" online=1\n"
        "hero 7 account=tester server=1 name=\"Aldric\" location=9,9,0\n"
        "use stock master\nuse stock game\nuse stock world\n");
    server.Listen("127.0.0.1", 0);
    Bytes code = IssueCode(server, "tester", "secret1", 1);
    PlainSocketClient client;
    ASSERT_TRUE(client.Connect(server.GamePort(1)));
    ASSERT_TRUE(client.SendPacket(LoginAnswerUnder(SendGameLogin(server, client, "tester"), code)));
    ReceiveThrough(server, client, 5);
    ASSERT_TRUE(client.SendPacket(SelectHero(7)));
    ASSERT_TRUE(PumpUntil(server, client, [&] { return !server.Findings().empty(); }));
    EXPECT_EQ(server.Findings()[0].detail,
              "the hero cannot enter the world: hero 7: location 9,9,0 does not exist");
    EXPECT_FALSE(client.Receive().has_value());
}

TEST(StockWorldLoad, RefusesSpawnedHeroesItCannotWalk) {
    const char* const base =
        "account other password=pw\n"
        "hero 15 account=other name=\"Bran\" cell=18,12\n";
    for (const auto& [spawn, error] : std::vector<std::pair<std::string, std::string>>{
             {"spawn hero 16 route=1,1", "16 names no declared hero"},
             {"spawn hero 15 route=0,5", "route cell 0,5 is not free in 10,10,0"},
             {"spawn hero 15 route=20,12,21", "not route=x,y,... or step=<ms>: route=20,12,21"},
             {"spawn hero 15 step=10", "a walking hero needs route=x,y,..."}}) {
        Server server;
        try {
            server.LoadText(std::string(base) + spawn + "\nuse stock world\n");
            ADD_FAILURE() << spawn;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
        }
    }
    Server server;
    EXPECT_NO_THROW(
        server.LoadText(std::string(base) + "spawn trader 501 type=3 cell=4,5\nuse stock world\n"));
}

// The demo's heroes can all enter the demo world, and its walking hero is loaded.
TEST(DemoScenario, HeroesCanEnterTheDemoWorld) {
    std::string scenario = ReadDemoScenario();
    ASSERT_FALSE(scenario.empty()) << DM_DEMO_SCENARIO;
    Server server;
    ASSERT_NE(scenario.find("\nuse stock world\n"), std::string::npos);  // the demo run enters the world
    ASSERT_NO_THROW(server.LoadText(scenario));
    for (uint32_t id = 1; const Hero* hero = server.GetWorld().FindHero(id); ++id)
        EXPECT_EQ(HeroWorldProblem(server.GetWorld(), *hero), "") << id;
}

// The real-window fight's scenario: strict, its hero can enter the demo world, and nothing but the wolf is
// spawned there to cross the hero's way.
TEST(FightScenario, IsStrictAndHasOnlyTheWolfBesideTheHero) {
    const std::string text = ReadScenarioFile(DM_FIGHT_SCENARIO);
    ASSERT_FALSE(text.empty()) << DM_FIGHT_SCENARIO;
    const Scenario scenario = ParseScenario(text);
    EXPECT_EQ(scenario.strict, std::optional<bool>(true));
    ASSERT_EQ(scenario.spawns.size(), 1u);
    EXPECT_EQ(scenario.spawns[0].args[0], "monster");
    Server server;
    ASSERT_NO_THROW(server.LoadText(text));
    const Hero* hero = server.GetWorld().FindHero(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(HeroWorldProblem(server.GetWorld(), *hero), "");
    EXPECT_EQ(hero->cell, (Cell{15, 9}));
    EXPECT_EQ(server.GetWorld().FindHero(2), nullptr);
}

// ---- the world map

struct CrossingCase {
    const char* name;
    Place from;
    Cell cell;
    std::optional<Arrival> arrival;
};

class WorldMapCrossing : public testing::TestWithParam<CrossingCase> {};

TEST_P(WorldMapCrossing, LeadsWhereTheClientGoes) {
    const WorldMap map = DemoWorldMap();
    std::optional<Arrival> arrival = map.CrossingAt(GetParam().from, GetParam().cell);
    ASSERT_EQ(arrival.has_value(), GetParam().arrival.has_value());
    if (arrival) {
        EXPECT_EQ(arrival->place, GetParam().arrival->place);
        EXPECT_EQ(arrival->cell, GetParam().arrival->cell);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DemoWorld, WorldMapCrossing,
    testing::Values(CrossingCase{"east", kStart, {27, 12}, Arrival{kEast, {0, 12}}},
                    CrossingCase{"west", kEast, {0, 3}, Arrival{kStart, {27, 3}}},
                    CrossingCase{"south", kStart, {14, 27}, Arrival{{10, 11, 0}, {14, 0}}},
                    CrossingCase{"north", {10, 11, 0}, {14, 0}, Arrival{kStart, {14, 27}}},
                    CrossingCase{"west_of_the_world", kStart, {0, 12}, std::nullopt},
                    CrossingCase{"north_of_the_world", kStart, {5, 0}, std::nullopt},
                    CrossingCase{"inside", kStart, {15, 9}, std::nullopt},
                    CrossingCase{"up", kStart, {6, 5}, Arrival{kAbove, {6, 6}}},
                    CrossingCase{"down", kAbove, {7, 4}, Arrival{kStart, {7, 5}}},
                    CrossingCase{"outside_the_grid", kStart, {28, 12}, std::nullopt},
                    CrossingCase{"from_nowhere", {3, 3, 3}, {27, 12}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldMap, NearestFreeCellAndLocationFiles) {
    const WorldMap map = DemoWorldMap();
    EXPECT_EQ(map.NearestFree(kStart, {15, 9}), (Cell{15, 9}));
    EXPECT_EQ(map.NearestFree(kAbove, {3, 3}), (Cell{4, 3}));
    EXPECT_EQ(map.NearestFree(kAbove, {27, 27}), (Cell{10, 7}));
    EXPECT_EQ(map.NearestFree({1, 1, 1}, {3, 3}), std::nullopt);
    EXPECT_EQ(map.CellByte(kStart, {6, 5}), 0x09);  // the stairs up: no zone, kind 9
    EXPECT_EQ(map.CellByte(kStart, {-1, 5}), 0);

    WorldMap custom;
    Bytes file(WorldMap::kLocationFileSize, 0);
    file[4 + 2 * 28 + 3] = 0x21;  // cell (2, 3): zone 2
    custom.AddLocationFile({1, 2, 3}, file);
    EXPECT_TRUE(custom.IsFree({1, 2, 3}, {2, 3}));
    EXPECT_FALSE(custom.IsFree({1, 2, 3}, {3, 2}));
    EXPECT_THROW(custom.AddLocationFile({1, 2, 3}, Bytes(100)), Error);
}

// A location of its own: zone 1 a path from 5,5 right to 7,5, up to 7,3 and left to 5,3, walled off from
// 5,5 by 5,4; zone 2 on 4,5, beside 5,5.
const Cell kWalledPath[] = {{5, 5}, {6, 5}, {7, 5}, {7, 4}, {7, 3}, {6, 3}, {5, 3}};
WorldMap WalledPathMap(const Place& place) {
    Bytes file(WorldMap::kLocationFileSize, 0);
    for (const Cell& cell : kWalledPath)
        file[4 + cell.x * kLocationCells + cell.y] = 0x10;
    file[4 + 4 * kLocationCells + 5] = 0x20;
    WorldMap map;
    map.AddLocationFile(place, file);
    return map;
}

// The nearest clear cell is reached over free cells of the taken cell's zone, never through a wall or into
// another zone; among the clear cells as few steps away the one nearest to the mover wins, and on a tie (or
// without a mover) the wave's order: left, right, up, down.
TEST(WorldMap, NearestClearCellIsReachedAroundWallsInTheZone) {
    const Place place{1, 2, 3};
    const WorldMap map = WalledPathMap(place);
    struct Case {
        const char* name;
        Cell cell;
        std::vector<Cell> taken;
        std::optional<Cell> mover;
        std::optional<Cell> clear;
    };
    const Case cases[] = {
        {"itself", {7, 3}, {}, Cell{5, 5}, Cell{7, 3}},
        {"round_the_wall", {5, 5}, {{5, 5}, {6, 5}, {7, 5}}, std::nullopt, Cell{7, 4}},
        {"left_before_right", {6, 5}, {{6, 5}}, std::nullopt, Cell{5, 5}},
        {"up_before_down", {7, 4}, {{7, 4}}, std::nullopt, Cell{7, 3}},
        {"the_movers_side", {7, 4}, {{7, 4}}, Cell{5, 5}, Cell{7, 5}},
        {"the_movers_own_cell", {6, 5}, {{6, 5}}, Cell{7, 5}, Cell{7, 5}},
        {"fewer_steps_before_the_movers_side", {6, 5}, {{6, 5}, {7, 5}}, Cell{7, 4}, Cell{5, 5}},
        {"all_taken", {5, 5}, {std::begin(kWalledPath), std::end(kWalledPath)}, Cell{5, 5}, std::nullopt},
        {"not_free", {5, 4}, {}, std::nullopt, std::nullopt},
        {"outside_the_grid", {-1, 5}, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto taken = [&](const Cell& cell) {
            return std::find(c.taken.begin(), c.taken.end(), cell) != c.taken.end();
        };
        EXPECT_EQ(map.NearestClear(place, c.cell, c.mover, taken), c.clear) << c.name;
    }
}

// The walk up to a target is the client's path finder's, cut short by the reach: over the walled path's
// free cells round the wall, onto a blocked cell or into another zone only in any zone.
TEST(WorldMap, AnApproachStopsWhereTheClientsWalkComesWithinReach) {
    const Place place{1, 2, 3};
    const WorldMap map = WalledPathMap(place);
    struct Case {
        const char* name;
        Place place;
        Cell from, to;
        int range;
        bool any_zone;
        std::vector<Cell> walk;
    };
    const Case cases[] = {
        {"round_the_wall", place, {5, 5}, {5, 3}, 1, false, {{6, 5}, {7, 5}, {7, 4}, {7, 3}, {6, 3}}},
        {"within_reach", place, {5, 5}, {5, 3}, 6, false, {}},
        {"onto_the_target",
         place,
         {5, 5},
         {5, 3},
         0,
         false,
         {{6, 5}, {7, 5}, {7, 4}, {7, 3}, {6, 3}, {5, 3}}},
        {"to_the_wall_in_any_zone", place, {7, 5}, {5, 4}, 1, true, {{6, 5}, {5, 5}}},
        {"to_the_wall_in_its_zone", place, {7, 5}, {5, 4}, 1, false, {}},
        {"into_the_other_zone_in_any_zone", place, {5, 5}, {4, 5}, 0, true, {{4, 5}}},
        {"into_the_other_zone", place, {5, 5}, {4, 5}, 0, false, {}},
        {"beside", place, {6, 5}, {5, 5}, 1, false, {}},
        {"outside_the_grid", place, {5, 5}, {-1, 5}, 0, true, {}},
        {"from_outside_the_grid", place, {28, 5}, {5, 5}, 0, true, {}},
        {"no_such_location", {9, 9, 9}, {5, 5}, {5, 3}, 0, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.Approach(c.place, c.from, c.to, c.range, c.any_zone), c.walk) << c.name;
}

// A cell takes the client's updates (30 a second) at twice the speed's pixels an update, the last one
// partly spent, over 24 pixels.
// A walk from 15,12 into 16,12 (reached at 400 ms) and 17,12 (800 ms): each cell is stepped into until the
// moment it is reached, then the next one.
TEST(ClientWalk, StepsIntoEachCellUntilItIsReached) {
    const ClientWalk walk({15, 12}, {{16, 12}, {17, 12}}, 400, 400);
    struct At {
        int64_t ms;
        Cell next, from;
        std::optional<int64_t> arrival;
    };
    for (const At& at : {At{0, {16, 12}, {15, 12}, 400}, At{399, {16, 12}, {15, 12}, 400},
                         At{400, {17, 12}, {16, 12}, 800}, At{800, {17, 12}, {17, 12}, std::nullopt}}) {
        EXPECT_EQ(walk.NextCell(at.ms), at.next) << at.ms;
        EXPECT_EQ(walk.StepsFrom(at.ms), at.from) << at.ms;
        EXPECT_EQ(walk.Arrival(at.ms), at.arrival) << at.ms;
        EXPECT_EQ(walk.UnderWay(at.ms), at.arrival.has_value()) << at.ms;
    }
    EXPECT_EQ(walk.Before({16, 12}), (Cell{15, 12}));
    EXPECT_EQ(walk.Before({17, 12}), (Cell{16, 12}));
    EXPECT_EQ(walk.Before({15, 12}), std::nullopt);
    const ClientWalk standing({15, 9});
    EXPECT_EQ(standing.NextCell(0), (Cell{15, 9}));
    EXPECT_FALSE(standing.UnderWay(0));
    EXPECT_EQ(standing.Arrival(0), std::nullopt);
}

TEST(WorldMap, ACellsWalkTakesTheClientsUpdates) {
    const std::pair<int32_t, int64_t> cases[] = {
        {0x10000, 400},   // 2 pixels: 12 updates
        {0x8000, 800},    // 1 pixel: 24 updates
        {0x20000, 200},   // 4 pixels: 6 updates
        {0x14000, 333},   // 2.5 pixels: 10 updates, the last short
        {0x18000, 266},   // 3 pixels: 8 updates
        {0, 33},          // no step: the client ends the cell at once
        {-0x10000, 33},   // taken for 0
        {INT32_MAX, 33},  // past a cell in one update
    };
    for (const auto& [speed, ms] : cases)
        EXPECT_EQ(CellWalkMs(speed), ms) << speed;
}

// ---- fights: a monster and an object beside the hero's start

class FightWorld : public StockWorld {
protected:  // The packets of the fight: those of the walking hero Bran (15) left out.
    static std::vector<std::string> WithoutBran(const std::vector<std::string>& packets) {
        std::vector<std::string> fight;
        for (const std::string& packet : packets)
            if (packet.compare(6, 5, "0f 00") != 0)
                fight.push_back(packet);
        return fight;
    }

    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=20 hit=10 damage=5 step=1000 "
               "blow=1000 route=17,10,17,9\n"
               "spawn object 600 type=1 location=10,10,0 cell=13,9\n";
    }
    // Two blows kill the wolf on 17,9 (20 health, 10 a blow). From 15,9 the hero walks a cell up to it
    // first, 400 ms before its first blow lands; from beside it that blow lands at once.
    void Kill(uint16_t id) {
        Answer(Attack(id, 17, 9, kStart));
        now_ += 400;
        Settled();
        Answer(Attack(id, 17, 9, kStart));
    }
};

// SVP_ADD_MONSTER of the wolf 500 on 17,9 with 20 health of 20, and SVP_ADD_OBJECT of the chest 600.
const char kWolfAt17_9[] =
    "1c 18 f4 01 00 00 01 00 01 00 11 09 11 09 14 00 14 00 0a 00 0a 00 01 00 00 00 00 00";
const char kChestAt13_9[] = "0a 26 58 02 01 00 00 00 0d 09";

TEST_F(FightWorld, EveryEntryBringsTheLocationsMonstersObjectsAndCorpses) {
    Select();
    const std::vector<std::string> after = Settled();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[after.size() - 2], kWolfAt17_9);
    EXPECT_EQ(after.back(), kChestAt13_9);

    Kill(500);
    const std::vector<std::string> again = Answer(ChangeLocation(15, 9, kStart));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back(), kChestAt13_9);
    EXPECT_NE(std::find(again.begin(), again.end(), "0c 1c f4 01 11 09 01 00 01 00 07 00"), again.end());
    EXPECT_EQ(std::find(again.begin(), again.end(), kWolfAt17_9), again.end());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The hero on 15,9 walks a cell up to the wolf on 17,9 as its client does: its first blow lands when it
// arrives, 400 ms later, and the wolf chases it to 16,9; the next blow, from beside the wolf, at once.
TEST_F(FightWorld, TheHerosBlowsChaseThenKillTheMonsterWhichLeavesItsCorpse) {
    Select();
    Settled();
    EXPECT_TRUE(Answer(Act(500, 1, 17, 9, kStart)).empty());
    now_ += 399;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ += 1;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 10 09 00 00 01 00"}));
    EXPECT_EQ(Answer(Act(500, 1, 17, 9, kStart)),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0a 1b f4 01 f4 01 07 00 11 09"}));
    // Dead: further attacks find nothing.
    EXPECT_TRUE(Answer(Act(500, 1, 17, 9, kStart)).empty());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Aldric with a bow of range 5 in his main hand.
std::string WithBow(const std::string& scenario) {
    return Replaced(scenario, "items=0,0,1,20,21,0,0", "items=0,0,2,20,0,0,0 inventory=2:2:1:100");
}

// A hero with a bow strikes the wolf on 17,9 from where it stands, two cells away.
class BowFightWorld : public FightWorld {
protected:
    std::string Scenario() const override { return WithBow(FightWorld::Scenario()); }
};

// The wolf struck from afar chases the hero: its clients walk it beside the hero on 16,9 by themselves, and
// a blow later it strikes the hero, whose attack goes on and kills it there.
TEST_F(BowFightWorld, AChasingMonsterStepsBesideTheHeroAndStrikesIt) {
    Select();
    Settled();
    Answer(Act(500, 1, 17, 9, kStart));
    now_ = 400;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ = 1000;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 f4 01 01 00 04 00", "0a 15 07 00 01 00 05 00 00 00",
                                        "08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0a 1b f4 01 f4 01 07 00 10 09"}));
    EXPECT_EQ(Aldric().health, 75);  // 80 less the blow
}

TEST_F(FightWorld, AMonsterLeftAloneWalksItsRoute) {
    Select();
    Settled();
    now_ += 1000;
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{"0a 0f f4 01 11 0a 00 00 00 00"});
    now_ += 1000;
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{"0a 0f f4 01 11 09 00 00 00 00"});
}

TEST_F(FightWorld, UsingTheObjectTurnsItsState) {
    Select();
    Settled();
    EXPECT_EQ(Answer(Act(600, 3, 13, 9, kStart)), std::vector<std::string>{"06 28 58 02 01 00"});
    EXPECT_EQ(Answer(Act(600, 3, 13, 9, kStart)), std::vector<std::string>{"06 28 58 02 00 00"});
}

// The wolf of FightWorld coming back three seconds after its death.
class ReturningWolfWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=20 hit=10 route=17,10,17,9 "
               "respawn=3000 loot=80:1:0\n"
               "spawn object 600 type=1 location=10,10,0 cell=13,9\n";
    }
};

// SVP_ADD_MONSTER of the wolf under the id 50000 (0xc350) back on 17,9 with its 20 health.
const char kWolfBackAt17_9[] =
    "1c 18 50 c3 00 00 01 00 01 00 11 09 11 09 14 00 14 00 0a 00 0a 00 01 00 00 00 00 00";

TEST_F(ReturningWolfWorld, ADeadMonsterComesBackUnderANewIdAndItsCorpseGoes) {
    Select();
    Settled();
    Kill(500);
    now_ += 2999;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ += 1;
    EXPECT_EQ(WithoutBran(Settled()), (std::vector<std::string>{"04 1d f4 01", kWolfBackAt17_9}));
    // The old id is the dead wolf's: an attack on it does nothing. The new one dies and leaves its corpse.
    EXPECT_TRUE(Answer(Act(500, 1, 17, 9, kStart)).empty());
    Kill(50000);
    const std::vector<std::string> again = Answer(ChangeLocation(15, 9, kStart));
    EXPECT_NE(std::find(again.begin(), again.end(), "0c 1c 50 c3 11 09 01 00 01 00 07 00"), again.end());
    EXPECT_EQ(std::find(again.begin(), again.end(), kWolfBackAt17_9), again.end());
    // Its second return takes the next id and takes the second corpse away.
    now_ += 3000;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{
                  "04 1d 50 c3",
                  "1c 18 51 c3 00 00 01 00 01 00 11 09 11 09 14 00 14 00 0a 00 0a 00 01 00 00 00 00 00"}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A corpse the hero has open stays when its monster comes back, and the looting goes on.
TEST_F(ReturningWolfWorld, AnOpenCorpseStaysWhenItsMonsterComesBack) {
    Select();
    Settled();
    Kill(500);
    // CLP_LOOT of the corpse: its stack is shown.
    ASSERT_FALSE(Answer(ClientPacket(10, 19).U16(2, 500).U8(4, 17).U8(5, 9).U8(6, 10).U8(7, 10)).empty());
    now_ += 3000;
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{kWolfBackAt17_9});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A monster on the diagonal below the hero's left (the hero enters on 15,9).
class DiagonalFightWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) + "spawn monster 500 type=1 location=10,10,0 cell=14,10 health=30\n";
    }
};

// The client walks by rows and columns: attacking from the diagonal, its hero first steps left along its
// row beside the monster (the path finder's choice between the row and the column on a tie). The server's
// hero stands there too, the other viewers see the step, its own client (which walks there itself) gets no
// move that would end its attack, and the first blow lands once the step is done.
TEST_F(DiagonalFightWorld, AnAttackFromTheDiagonalStepsTheHeroBesideTheMonsterAsTheClientWalks) {
    Select();
    Settled();
    PlainSocketClient other;
    Join(other, 16);
    EXPECT_TRUE(WithoutBran(Answer(Attack(500, 14, 10, kStart))).empty());
    EXPECT_EQ(WithoutBran(Settled(other)), std::vector<std::string>{"0a 0f 07 00 0e 09 0e 09 00 00"});
    now_ += 400;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 0e 09 00 00 01 00"}));
    EXPECT_EQ(Aldric().cell, (Cell{14, 9}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A monster that notices a hero two cells away chases it at once.
class AggroWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) + "spawn monster 500 type=1 location=10,10,0 cell=17,9 aggro=2\n";
    }
};

TEST_F(AggroWorld, AMonsterChasesAHeroThatComesNear) {
    Select();
    const std::vector<std::string> after = WithoutBran(Settled());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0],
              "1c 18 f4 01 00 00 01 00 01 00 11 09 11 09 1e 00 1e 00 0a 00 0a 00 01 00 00 00 00 00");
    EXPECT_EQ(after[1], "0c 10 f4 01 07 00 0f 09 00 00 01 00");
}

// The wolf standing on a wolf's corpse the hero owns.
class StackedTargetsWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9\n"
               "spawn corpse 700 type=1 location=10,10,0 cell=17,9 owner=7\n";
    }
};

TEST_F(StackedTargetsWorld, EveryEntryBringsTheCorpseUnderTheMonster) {
    Select();
    const std::vector<std::string> after = WithoutBran(Settled());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[after.size() - 2],
              "1c 18 f4 01 00 00 01 00 01 00 11 09 11 09 1e 00 1e 00 0a 00 0a 00 01 00 00 00 00 00");
    EXPECT_EQ(after.back(), "0c 1c bc 02 11 09 01 00 01 00 07 00");
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// ---- actors keep off cells that another actor or an object holds

// A walker's step onto a taken cell waits kWalkerWaits steps (the transcript notes each, and no packet of
// it is sent), then goes round to the nearest clear cell on its own side, or stays when that is its own
// cell, and its route goes on with its next leg.
struct TakenCellCase {
    const char* name;
    std::string lines;  // spawned beside kScenario's Aldric on 15,9 and Bran walking 18,12, 22,12, 22,16
    std::optional<Cell> aldric_at;  // where Aldric walks before the walker's first wait, if anywhere
    const char* walker;             // the walker's id as its packets carry it
    int steps_before;               // the walker's steps before its first wait
    const char* waits;
    std::vector<std::string> round;  // its packets as it goes round; none when it stays
    const char* round_note;
    std::vector<std::string> then;  // its packets at the next step
    friend void PrintTo(const TakenCellCase& c, std::ostream* os) { *os << c.name; }
};

class TakenCell : public StockWorld, public testing::WithParamInterface<TakenCellCase> {
protected:
    std::string Scenario() const override { return std::string(kScenario) + GetParam().lines; }
    // The walker's packets of the next step.
    std::vector<std::string> Step() {
        now_ += 1000;
        std::vector<std::string> own;
        for (const std::string& packet : Settled())
            if (packet.compare(6, 5, GetParam().walker) == 0)
                own.push_back(packet);
        return own;
    }
};

TEST_P(TakenCell, WaitsThenGoesRound) {
    const TakenCellCase& c = GetParam();
    Select();
    Settled();
    for (int i = 0; i < c.steps_before; ++i)
        Step();
    if (c.aldric_at)
        Answer(Move(c.aldric_at->x, c.aldric_at->y, 16, 9, kStart));
    for (int i = 0; i < kWalkerWaits; ++i)
        EXPECT_TRUE(Step().empty()) << "wait " << i;
    EXPECT_EQ(Step(), c.round);
    EXPECT_EQ(Step(), c.then);
    const std::string transcript = server_.Transcript();
    EXPECT_EQ(Notes(c.waits), static_cast<size_t>(kWalkerWaits)) << transcript;
    EXPECT_NE(transcript.find(c.round_note), std::string::npos) << transcript;
    EXPECT_TRUE(server_.Findings().empty()) << transcript;
}

// Bran entering on 17,12 beside Aldric, who stands on Bran's entry cell 18,12.
const std::vector<std::string> kBranAt17_12 = {
    kBranAt18_12[0], kBranAt18_12[1], kBranAt18_12[2],
    "18 0d 0f 00 64 00 64 00 32 00 32 00 11 0c 11 0c 00 00 01 00 00 00 00 00"};

// Monster 500 walking from 16,8 to 16,10, which the occupant's spawn line holds, and back: it goes round to
// 16,9, on its own side.
TakenCellCase MonsterOnto16_10(const char* name, const std::string& occupant) {
    return {name,
            occupant + "spawn monster 500 type=1 location=10,10,0 cell=16,8 route=16,10,16,8 step=1000\n",
            std::nullopt,
            "f4 01",
            0,
            "world -- monster 500 waits: 16,10 is taken",
            {"0a 0f f4 01 10 09 00 00 00 00"},
            "world -- monster 500 goes round: steps to 16,9",
            {"0a 0f f4 01 10 08 00 00 00 00"}};
}

INSTANTIATE_TEST_SUITE_P(
    Actors, TakenCell,
    testing::Values(
        TakenCellCase{"monster_onto_the_hero",
                      "spawn monster 500 type=1 location=10,10,0 cell=17,9 route=15,9,17,9 step=1000\n",
                      std::nullopt,
                      "f4 01",
                      0,
                      "world -- monster 500 waits: 15,9 is taken",
                      {"0a 0f f4 01 10 09 00 00 00 00"},
                      "world -- monster 500 goes round: steps to 16,9",
                      {"0a 0f f4 01 11 09 00 00 00 00"}},
        // Its own cell is the clear one nearest to the taken cell and to itself: it stays, then takes its
        // next leg (onto that cell).
        TakenCellCase{"monster_beside_the_hero",
                      "spawn monster 500 type=1 location=10,10,0 cell=16,9 route=15,9,16,9 step=1000\n",
                      std::nullopt,
                      "f4 01",
                      0,
                      "world -- monster 500 waits: 15,9 is taken",
                      {},
                      "world -- monster 500 stays at 16,9: 15,9 is taken",
                      {"0a 0f f4 01 10 09 00 00 00 00"}},
        TakenCellCase{"monster_beside_a_character",
                      "spawn npc 700 role=3 location=10,10,0 cell=16,10\n"
                      "spawn monster 500 type=1 location=10,10,0 cell=15,10 route=16,10,15,10 step=1000\n",
                      std::nullopt,
                      "f4 01",
                      0,
                      "world -- monster 500 waits: 16,10 is taken",
                      {},
                      "world -- monster 500 stays at 15,10: 16,10 is taken",
                      {"0a 0f f4 01 0f 0a 00 00 00 00"}},
        MonsterOnto16_10("monster_onto_an_object", "spawn object 600 type=1 location=10,10,0 cell=16,10\n"),
        MonsterOnto16_10("monster_onto_a_monster", "spawn monster 501 type=1 location=10,10,0 cell=16,10\n"),
        TakenCellCase{"walking_hero_onto_a_monster",
                      "spawn monster 500 type=1 location=10,10,0 cell=22,12\n",
                      std::nullopt,
                      "0f 00",
                      0,
                      "world -- hero 15 waits: 22,12 is taken",
                      {"0a 0f 0f 00 15 0c 12 0c 00 00"},
                      "world -- hero 15 goes round: steps to 21,12",
                      {"0a 0f 0f 00 16 10 15 0c 00 00"}},
        TakenCellCase{"walking_hero_onto_the_hero",
                      "",
                      Cell{22, 12},
                      "0f 00",
                      0,
                      "world -- hero 15 waits: 22,12 is taken",
                      {"0a 0f 0f 00 15 0c 12 0c 00 00"},
                      "world -- hero 15 goes round: steps to 21,12",
                      {"0a 0f 0f 00 16 10 15 0c 00 00"}},
        // Two legs and its leaving, then its entry.
        TakenCellCase{"walking_hero_entering_onto_the_hero",
                      "",
                      Cell{18, 12},
                      "0f 00",
                      3,
                      "world -- hero 15 waits: 18,12 is taken",
                      kBranAt17_12,
                      "world -- hero 15 goes round: enters 10,10,0 at 17,12",
                      {"0a 0f 0f 00 16 0c 11 0c 00 00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bran walking the demo's route: he stands a step on his entry cell 18,12 twice, walks a round and comes back
// to it, leaves and enters again.
class StandStillWorld : public StockWorld {
protected:
    std::string Scenario() const override {
        return Replaced(kScenario, "route=22,12,22,16", "route=18,12,18,12,22,12,22,16,18,16,18,12");
    }
};

// Aldric takes Bran's stand-still cell while Bran walks his round and holds it for a whole cycle: Bran goes
// round it on the side he comes from, enters beside it, stays there for both stand-still legs and walks on,
// never crossing to its far side.
TEST_F(StandStillWorld, AWalkerBesideTheCellItHeadsForStaysOnItsSide) {
    Select();
    Settled();
    // His two stand-still legs on his own cell, then on to 22,12.
    for (const char* leg : {"0a 0f 0f 00 12 0c 12 0c 00 00", "0a 0f 0f 00 12 0c 12 0c 00 00",
                            "0a 0f 0f 00 16 0c 12 0c 00 00"}) {
        now_ += 1000;
        EXPECT_EQ(Settled(), std::vector<std::string>{leg}) << now_;
    }
    EXPECT_EQ(Notes("world -- hero 15 stays"), 0u) << server_.Transcript();
    ASSERT_EQ(server_.GetWorld().FindHero(15)->cell, (Cell{22, 12}));
    Answer(Move(18, 12, 16, 9, kStart));
    std::vector<std::pair<int64_t, std::vector<std::string>>> seen;
    for (now_ = 4000; now_ <= 23000; now_ += 1000)
        if (std::vector<std::string> packets = Settled(); !packets.empty())
            seen.push_back({now_, packets});
    const std::vector<std::pair<int64_t, std::vector<std::string>>> expected = {
        {4000, {"0a 0f 0f 00 16 10 16 0c 00 00"}},
        {5000, {"0a 0f 0f 00 12 10 16 10 00 00"}},
        // Three waits for 18,12, then the nearest clear cell below it, his side.
        {9000, {"0a 0f 0f 00 12 0d 12 10 00 00"}},
        {10000, {"04 0e 0f 00"}},
        // Three waits for his entry cell, then in beside it.
        {14000, kBranAt17_12},
        // Two stand-still legs stayed beside it, three waits each, then on to 22,12.
        {23000, {"0a 0f 0f 00 16 0c 11 0c 00 00"}},
    };
    EXPECT_EQ(seen, expected);
    const std::string transcript = server_.Transcript();
    EXPECT_EQ(Notes("world -- hero 15 stays at 17,12: 18,12 is taken"), 2u) << transcript;
    EXPECT_EQ(Notes("world -- hero 15 waits: 18,12 is taken"), 12u) << transcript;
    EXPECT_TRUE(server_.Findings().empty()) << transcript;
}

// A move's goal that another actor or an object holds ends on the clear cell nearest to it, by steps over
// the cells of its zone, on the side of the cell the hero steps into (its own cell when it stands, its
// client then repeating the goal as the start), for the hero's own client and the heroes in view; a free
// goal is kept, and a hero whose own cell is the nearest stays.
struct MoveOntoCase {
    const char* name;
    std::string lines;  // beside kScenario's Aldric on 15,9, Cara on 20,20 and Bran on 18,12
    int64_t after_ms;   // the clock's advance before the move
    std::optional<Cell>
        from;  // where Aldric stands to click, walking there first; unset: walking, start 16,9
    Cell goal;
    Cell stop;
    std::string answer;  // SVP_MOVE of Aldric to the stop, its start the packet's
    friend void PrintTo(const MoveOntoCase& c, std::ostream* os) { *os << c.name; }
};

class MoveOnto : public StockWorld, public testing::WithParamInterface<MoveOntoCase> {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "hero 16 account=other server=1 name=\"Cara\" class=0 faction=1 cell=20,20\n" +
               GetParam().lines;
    }
};

TEST_P(MoveOnto, EndsOnTheNearestCellNoOneHoldsOnTheHerosSide) {
    const MoveOntoCase& c = GetParam();
    Select();
    Settled();
    PlainSocketClient cara;
    Join(cara, 16);
    now_ += c.after_ms;
    if (c.from && *c.from != Aldric().cell)
        Answer(Move(c.from->x, c.from->y, 16, 9, kStart));
    Settled();
    Settled(cara);
    const Cell at = Aldric().cell;
    if (c.from) {
        ASSERT_EQ(at, *c.from);
    }
    const Cell start = c.from ? c.goal : Cell{16, 9};
    EXPECT_EQ(Answer(Move(c.goal.x, c.goal.y, start.x, start.y, kStart)), std::vector<std::string>{c.answer});
    EXPECT_EQ(Settled(cara), std::vector<std::string>{c.answer});
    const std::string transcript = server_.Transcript();
    const Cell stop = Aldric().cell;
    EXPECT_EQ(stop, c.stop);
    const std::string taken = CellText(c.goal) + " is taken";
    if (stop == c.goal)
        EXPECT_EQ(transcript.find(taken), std::string::npos) << transcript;
    else if (stop == at)
        EXPECT_EQ(Notes("hero 7 stays at " + CellText(stop) + ": " + taken), 1u) << transcript;
    else
        EXPECT_EQ(Notes("hero 7 goes round: walks to " + CellText(stop) + ", " + taken), 1u) << transcript;
    EXPECT_TRUE(server_.Findings().empty()) << transcript;
}

INSTANTIATE_TEST_SUITE_P(
    Goals, MoveOnto,
    testing::Values(
        MoveOntoCase{"smith",
                     "spawn smith 703 type=5 location=10,10,0 cell=16,11\nuse stock smiths\n",
                     0,
                     std::nullopt,
                     {16, 11},
                     {16, 10},
                     "0a 0f 07 00 10 0a 10 09 00 00"},
        MoveOntoCase{"standing_monster",
                     "spawn monster 500 type=1 location=10,10,0 cell=17,9\n",
                     0,
                     std::nullopt,
                     {17, 9},
                     {16, 9},
                     "0a 0f 07 00 10 09 10 09 00 00"},
        // Bran before his first leg, clicked walking from above and standing from either side.
        MoveOntoCase{
            "standing_hero", "", 0, std::nullopt, {18, 12}, {18, 11}, "0a 0f 07 00 12 0b 10 09 00 00"},
        MoveOntoCase{
            "from_the_left", "", 0, Cell{15, 12}, {18, 12}, {17, 12}, "0a 0f 07 00 11 0c 12 0c 00 00"},
        MoveOntoCase{
            "from_the_right", "", 0, Cell{21, 12}, {18, 12}, {19, 12}, "0a 0f 07 00 13 0c 12 0c 00 00"},
        // Bran's first leg: the server has him on 22,12 while his client still walks him there.
        MoveOntoCase{
            "walkers_next_cell", "", 1000, std::nullopt, {22, 12}, {21, 12}, "0a 0f 07 00 15 0c 10 09 00 00"},
        MoveOntoCase{"object",
                     "spawn object 600 type=1 location=10,10,0 cell=17,10\n",
                     0,
                     std::nullopt,
                     {17, 10},
                     {16, 10},
                     "0a 0f 07 00 10 0a 10 09 00 00"},
        // Aldric standing on 15,9 beside the monster: his own cell is the nearest clear one.
        MoveOntoCase{"beside_the_hero",
                     "spawn monster 500 type=1 location=10,10,0 cell=16,9\n",
                     0,
                     Cell{15, 9},
                     {16, 9},
                     {15, 9},
                     "0a 0f 07 00 0f 09 10 09 00 00"},
        MoveOntoCase{"free_cell", "", 0, std::nullopt, {20, 9}, {20, 9}, "0a 0f 07 00 14 09 10 09 00 00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bran stands on 18,12 for the whole test.
class SteppingIntoWorld : public StockWorld {
protected:
    std::string Scenario() const override { return Replaced(kScenario, "step=1000", "step=60000"); }
};

// Aldric walks from 15,12 to 21,12 past Bran and clicks Bran's cell as he steps into it, which his client
// sends as a standing hero's click: he stops on the side he steps from, 17,12. Clicked again while he walks
// back there, that is where his walk ends, not where he stays; standing there, he stays.
TEST_F(SteppingIntoWorld, AWalkingHerosClickOntoTheCellHeStepsIntoStopsOnHisSide) {
    Select();
    Settled();
    Answer(Move(15, 12, 15, 12, kStart));
    now_ = 2000;
    Answer(Move(21, 12, 21, 12, kStart));
    now_ = 3000;  // stepping from 17,12 into 18,12 from 2.8 s to 3.2 s
    EXPECT_EQ(Answer(Move(18, 12, 18, 12, kStart)),
              std::vector<std::string>{"0a 0f 07 00 11 0c 12 0c 00 00"});
    EXPECT_EQ(Aldric().cell, (Cell{17, 12}));
    now_ = 3100;
    Answer(Move(18, 12, 18, 12, kStart));
    EXPECT_EQ(Notes("hero 7 goes round: walks to 17,12, 18,12 is taken"), 2u) << server_.Transcript();
    now_ = 5000;
    Answer(Move(18, 12, 18, 12, kStart));
    EXPECT_EQ(Notes("hero 7 stays at 17,12: 18,12 is taken"), 1u) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Osric, a hero of account other on Eastreach (server 3), stands on 22,12, where Bran's first leg ends, and a
// wolf on 23,12 heads there every half second.
class TwoServersWorld : public StockWorld {
protected:
    std::string Scenario() const override {
        return Replaced(kScenario, "spawn hero 15",
                        "server 3 name=\"Eastreach\" flag=er online=1\n"
                        "hero 20 account=other server=3 name=\"Osric\" class=1 faction=2 location=10,10,0 "
                        "cell=22,12\n"
                        "spawn monster 500 type=1 location=10,10,0 cell=23,12 route=22,12,23,12 step=500\n"
                        "spawn hero 15");
    }
};

// A hero goes round only the heroes of its own game server, which its player sees; a monster goes round
// every hero.
TEST_F(TwoServersWorld, AHeroOfAnotherServerHoldsNoCellForAHero) {
    Select();
    Settled();
    PlainSocketClient osric;
    Join(osric, 20, 3);
    now_ = 500;
    Settled();
    EXPECT_EQ(Notes("world -- monster 500 waits: 22,12 is taken"), 1u) << server_.Transcript();
    now_ = 1000;
    EXPECT_EQ(Settled(), std::vector<std::string>{"0a 0f 0f 00 16 0c 12 0c 00 00"});
    EXPECT_TRUE(Settled(osric).empty());
    EXPECT_EQ(Notes("hero 15 waits"), 0u) << server_.Transcript();
    // Osric steps aside, Aldric takes his cell, and Osric walks back onto Bran's.
    EXPECT_TRUE(osric.SendPacket(Move(20, 14, 20, 14, kStart)));
    EXPECT_EQ(Settled(osric), std::vector<std::string>{"0a 0f 14 00 14 0e 14 0e 00 00"});
    EXPECT_EQ(Answer(Move(20, 14, 16, 9, kStart)), std::vector<std::string>{"0a 0f 07 00 14 0e 10 09 00 00"});
    EXPECT_TRUE(osric.SendPacket(Move(22, 12, 22, 12, kStart)));
    EXPECT_EQ(Settled(osric), std::vector<std::string>{"0a 0f 14 00 16 0c 16 0c 00 00"});
    EXPECT_EQ(Notes(" is taken"), 2u) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Dara, declared without a game server, so on every one, played through Northwind, stands on 20,12.
class EveryServerWorld : public TwoServersWorld {
protected:
    std::string Scenario() const override {
        return Replaced(TwoServersWorld::Scenario(), "spawn hero 15",
                        "account third password=pw3\n"
                        "hero 21 account=third name=\"Dara\" class=1 faction=2 location=10,10,0 cell=20,12\n"
                        "spawn hero 15");
    }
};

// Dara is seen by the clients of both servers: she goes round Osric of Eastreach, and Aldric goes round her.
TEST_F(EveryServerWorld, AHeroOfEveryServerGoesRoundTheHeroesOfEachAndTheyRoundHer) {
    Select();
    Settled();
    PlainSocketClient osric;
    Join(osric, 20, 3);
    PlainSocketClient dara;
    Select(dara, "third", "pw3", 21, 1);
    Settled(dara);
    Settled(osric);
    Settled();
    EXPECT_TRUE(dara.SendPacket(Move(22, 12, 22, 12, kStart)));
    EXPECT_EQ(Settled(dara), std::vector<std::string>{"0a 0f 15 00 15 0c 16 0c 00 00"});
    Settled();
    EXPECT_EQ(Answer(Move(21, 12, 21, 12, kStart)),
              std::vector<std::string>{"0a 0f 07 00 14 0c 15 0c 00 00"});
    EXPECT_EQ(Notes("hero 21 goes round: walks to 21,12, 22,12 is taken"), 1u) << server_.Transcript();
    EXPECT_EQ(Notes("hero 7 goes round: walks to 20,12, 21,12 is taken"), 1u) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The clients walk the chasing wolf from 17,9 to 16,9, beside the hero, where a character stands: the server
// moves it to the nearest cell beside the hero that no one holds, 15,8. The hero, with a bow, strikes from
// where it stands.
class CrowdedChaseWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return WithBow(kScenario) +
               "spawn npc 700 role=3 location=10,10,0 cell=16,9\n"
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=20 hit=10 damage=5 step=1000 "
               "blow=1000\n";
    }
};

TEST_F(CrowdedChaseWorld, EndsBesideTheHeroOnACellNoOneHolds) {
    Select();
    Settled();
    Answer(Attack(500, 17, 9, kStart));
    now_ = 400;
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{"0a 0f f4 01 0f 08 00 00 00 00"});
    EXPECT_EQ(Notes("world -- monster 500 stops beside hero 7 at 15,8: 16,9 is taken"), 1u)
        << server_.Transcript();
    // It dies where it stands: its corpse lies on 15,8.
    now_ = 1000;
    const std::vector<std::string> fight = WithoutBran(Settled());
    EXPECT_NE(std::find(fight.begin(), fight.end(), "0a 1b f4 01 f4 01 07 00 0f 08"), fight.end());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A monster due back waits while a hero stands on its spawn cell.
TEST_F(ReturningWolfWorld, AMonsterComesBackOnlyOnceItsCellIsClear) {
    Select();
    Settled();
    Kill(500);
    Answer(Move(17, 9, 15, 9, kStart));
    now_ += 3000;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    // The hero's own move, then the corpse taken away and the wolf back.
    EXPECT_EQ(WithoutBran(Answer(Move(16, 9, 17, 9, kStart))),
              (std::vector<std::string>{"0a 0f 07 00 10 09 11 09 00 00", "04 1d f4 01", kWolfBackAt17_9}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// ---- the hero walks up to what it acts on, as its client walks it

// CLP_LOOT of the target on the cell.
Bytes LootAt(uint16_t target, int x, int y) {
    return ClientPacket(10, 19)
        .U16(2, target)
        .U8(4, static_cast<uint8_t>(x))
        .U8(5, static_cast<uint8_t>(y))
        .U8(6, kStart.x)
        .U8(7, kStart.y)
        .U8(8, kStart.z);
}

// What Cara, beside Aldric's start on 16,9, sees of his act, and where it leaves him. Every walk keeps near
// the straight line to the target, a row or a column first as the path finder's tie goes.
struct WalkUpCase {
    const char* name;
    bool bow;  // Aldric holds a bow of range 5 in his main hand, else nothing
    Bytes packet;
    std::vector<std::string> seen;
    Cell aldric_at;
    bool told = false;  // Aldric's own client is told his move: another figure holds where it stops him
    std::string more;   // spawn lines added to the scene
    friend void PrintTo(const WalkUpCase& c, std::ostream* os) { *os << c.name; }
};

// Around Aldric on 15,9: a character on the road at 12,12 below the chest's blocked cell 13,9, a corpse at
// 19,8, an object in the tree at 21,6, monsters at 17,12 and 15,16; Bran stands at 18,12 (the clock stands
// still). No behaviour answers talks and trades here.
class WalkUp : public FightWorld, public testing::WithParamInterface<WalkUpCase> {
protected:
    std::string Scenario() const override {
        return (GetParam().bow ? WithBow(kScenario) : std::string(kScenario)) +
               "spawn npc 700 role=3 location=10,10,0 cell=12,12\n"
               "spawn corpse 701 type=1 location=10,10,0 cell=19,8 owner=7 loot=80:1:0\n"
               "spawn object 600 type=1 location=10,10,0 cell=21,6\n"
               "spawn monster 500 type=1 location=10,10,0 cell=17,12\n"
               "spawn monster 501 type=1 location=10,10,0 cell=15,16\n"
               "allow game CLP_ACTION\n" +
               GetParam().more;
    }
};

TEST_P(WalkUp, LeavesTheHeroWhereItsClientStops) {
    const WalkUpCase& c = GetParam();
    Select();
    Settled();
    PlainSocketClient cara;
    Join(cara, 16);
    const std::vector<std::string> answer = Answer(c.packet);
    const auto told = std::find_if(answer.begin(), answer.end(), [](const std::string& packet) {
        return packet.substr(0, 11) == "0a 0f 07 00";
    });
    EXPECT_EQ(told != answer.end(), c.told) << "its client walks by itself unless told";
    if (c.told && told != answer.end()) {
        EXPECT_EQ(*told, c.seen.front());
    }
    EXPECT_EQ(Settled(cara), c.seen);
    EXPECT_EQ(Aldric().cell, c.aldric_at);
    const bool noted =
        server_.Transcript().find("hero 7 walks up to " + CellText(c.aldric_at)) != std::string::npos;
    EXPECT_EQ(noted, (c.aldric_at != Cell{15, 9})) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The blow that lands at once on the monster 500 from 15,9, and its chase.
const std::vector<std::string> kBlowFrom15_9 = {"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                                "0c 10 f4 01 07 00 0f 09 00 00 01 00"};

INSTANTIATE_TEST_SUITE_P(
    Targets, WalkUp,
    testing::Values(
        // Right, down, right, down, right: beside Bran, above him.
        WalkUpCase{"trade",
                   false,
                   Act(15, 4, 18, 12, kStart),
                   {"0a 0f 07 00 12 0b 10 09 00 00"},
                   {18, 11},
                   false,
                   ""},
        // Left, down, left, down, left: beside the character, above it.
        WalkUpCase{"talk",
                   false,
                   Act(700, 2, 12, 12, kStart),
                   {"0a 0f 07 00 0c 0b 0e 09 00 00"},
                   {12, 11},
                   false,
                   ""},
        WalkUpCase{"loot", false, LootAt(701, 19, 8), {"0a 0f 07 00 12 08 10 09 00 00"}, {18, 8}, false, ""},
        // Onto the tree's row beside it: an object's cell need not be in the hero's zone.
        WalkUpCase{"use",
                   false,
                   Act(600, 3, 21, 6, kStart),
                   {"0a 0f 07 00 14 06 10 09 00 00", "06 28 58 02 01 00"},
                   {20, 6},
                   false,
                   ""},
        // To the monster's cell as the server has it, whatever cell the packet names: down first.
        WalkUpCase{"attack",
                   false,
                   Act(500, 1, 17, 13, kStart),
                   {"0a 0f 07 00 11 0b 0f 0a 00 00"},
                   {17, 11},
                   false,
                   ""},
        WalkUpCase{"talk_beside", false, Act(16, 2, 16, 9, kStart), {}, {15, 9}, false, ""},
        // Five cells away: within the bow's range, the blow lands at once.
        WalkUpCase{"bow_in_range", true, Act(500, 1, 17, 12, kStart), kBlowFrom15_9, {15, 9}, false, ""},
        WalkUpCase{"bow_out_of_range",
                   true,
                   Act(501, 1, 15, 16, kStart),
                   {"0a 0f 07 00 0f 0b 0f 0a 00 00"},
                   {15, 11},
                   false,
                   ""},
        // A chest on the cell where the client stops: the nearest clear cell within reach on Aldric's side
        // (for the trade not 17,12, which monster 500 holds), his own client told too.
        WalkUpCase{"trade_held",
                   false,
                   Act(15, 4, 18, 12, kStart),
                   {"0a 0f 07 00 13 0c 10 09 00 00"},
                   {19, 12},
                   true,
                   "spawn object 602 type=1 location=10,10,0 cell=18,11\n"},
        WalkUpCase{"talk_held",
                   false,
                   Act(700, 2, 12, 12, kStart),
                   {"0a 0f 07 00 0d 0c 0f 0a 00 00"},
                   {13, 12},
                   true,
                   "spawn object 602 type=1 location=10,10,0 cell=12,11\n"},
        WalkUpCase{"loot_held",
                   false,
                   LootAt(701, 19, 8),
                   {"0a 0f 07 00 13 07 10 09 00 00"},
                   {19, 7},
                   true,
                   "spawn object 602 type=1 location=10,10,0 cell=18,8\n"},
        WalkUpCase{"use_held",
                   false,
                   Act(600, 3, 21, 6, kStart),
                   {"0a 0f 07 00 15 07 10 09 00 00", "06 28 58 02 01 00"},
                   {21, 7},
                   true,
                   "spawn object 602 type=1 location=10,10,0 cell=20,6\n"},
        WalkUpCase{"attack_held",
                   false,
                   Act(500, 1, 17, 13, kStart),
                   {"0a 0f 07 00 10 0c 0f 0a 00 00"},
                   {16, 12},
                   true,
                   "spawn object 602 type=1 location=10,10,0 cell=17,11\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A packet that names the location left moves no one.
TEST_F(StockWorld, AnActNamingTheLocationLeftWalksNowhere) {
    Select();
    Settled();
    Answer(Stop(27, 12, kStart));
    EXPECT_TRUE(Answer(Act(15, 4, 18, 12, kStart)).empty());
    EXPECT_TRUE(Answer(ClientPacket(10, 19).U16(2, 15).U8(4, 18).U8(5, 12).U8(6, 10).U8(7, 10)).empty());
    EXPECT_EQ(server_.GetWorld().FindHero(7)->cell, (Cell{0, 12}));
    EXPECT_EQ(server_.Transcript().find("walks up to"), std::string::npos);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Bran walks from 18,12 to 15,9, where Aldric stood before he walked up to trade, and on to 18,11, where
// Aldric stands now.
class WalkerAfterTradeWorld : public StockWorld {
protected:
    std::string Scenario() const override {
        return Replaced(kScenario, "route=22,12,22,16", "route=15,9,18,11") + "allow game CLP_ACTION\n";
    }
};

TEST_F(WalkerAfterTradeWorld, AWalkerTakesTheCellTheHeroLeftAndWaitsBeforeTheOneItWalkedTo) {
    Select();
    Settled();
    Answer(Act(15, 4, 18, 12, kStart));
    now_ += 1000;
    EXPECT_EQ(Settled(), std::vector<std::string>{"0a 0f 0f 00 0f 09 12 0c 00 00"});
    now_ += 1000;
    EXPECT_TRUE(Settled().empty());
    const std::string transcript = server_.Transcript();
    EXPECT_NE(transcript.find("world -- hero 15 waits: 18,11 is taken"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("waits: 15,9"), std::string::npos) << transcript;
    EXPECT_TRUE(server_.Findings().empty()) << transcript;
}

// The wolf pacing between 17,9 and 17,10 and back three seconds after its death, attacked by the hero
// from 17,13: its client walks it up three cells to 17,10, 1200 ms.
class WalkUpFightWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=20 hit=10 damage=5 step=1000 "
               "blow=1000 route=17,10,17,9 respawn=3000\n";
    }
    void Attack17_13() {
        Select();
        Settled();
        Answer(Move(17, 13, 16, 9, kStart));
        Answer(Attack(500, 17, 9, kStart));
    }
};

TEST_F(WalkUpFightWorld, TheFirstBlowLandsWhenTheHeroArrivesBesideTheMonster) {
    Attack17_13();
    // Until the hero arrives the wolf holds still: no leg of its route, no chase, no blow.
    now_ = 1199;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ = 1200;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 11 0a 00 00 01 00"}));
    // A blow later the wolf beside the hero strikes it and dies to its second blow where it stands.
    now_ = 2200;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 f4 01 01 00 04 00", "0a 15 07 00 01 00 05 00 00 00",
                                        "08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0a 1b f4 01 f4 01 07 00 11 09"}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(WalkUpFightWorld, TheWolfThatComesBackWaitsBesideTheHeroInsteadOfSteppingOntoIt) {
    Attack17_13();
    now_ = 1200;
    Settled();
    now_ = 2200;
    Settled();
    now_ = 5200;
    EXPECT_EQ(WithoutBran(Settled()), (std::vector<std::string>{"04 1d f4 01", kWolfBackAt17_9}));
    now_ = 6200;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    EXPECT_NE(server_.Transcript().find("world -- monster 50000 waits: 17,10 is taken"), std::string::npos)
        << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A hero that walks elsewhere before it arrives (its client drops the target) strikes no blow, and the
// wolf walks on.
TEST_F(WalkUpFightWorld, AHeroWalkingElsewhereOnTheWayStrikesNoBlow) {
    Attack17_13();
    now_ = 600;
    Answer(Move(20, 13, 17, 12, kStart));
    now_ = 1200;
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{"0a 0f f4 01 11 0a 00 00 00 00"});
    now_ = 5000;
    const std::vector<std::string> later = WithoutBran(Settled());
    EXPECT_TRUE(std::none_of(later.begin(), later.end(), [](const std::string& packet) {
        return packet.substr(0, 5) == "08 14";
    })) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A chest on 16,9, where the client would stop the hero from 15,9 to attack the wolf on 17,9.
class HeldWalkUpWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return FightWorld::Scenario() + "spawn object 602 type=1 location=10,10,0 cell=16,9\n";
    }
};

// The hero is moved to 17,8 instead, his own client told; arriving 1200 ms later he has the wolf selected
// again (its SVP_CHASE of the hero) and strikes the first blow.
TEST_F(HeldWalkUpWorld, TheHeroMovedOffAHeldCellStrikesOnArrivingWithItsTargetSelected) {
    Select();
    Settled();
    EXPECT_EQ(WithoutBran(Answer(Attack(500, 17, 9, kStart))),
              std::vector<std::string>{"0a 0f 07 00 11 08 10 09 00 00"});
    now_ = 1199;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ = 1200;
    EXPECT_EQ(
        WithoutBran(Settled()),
        (std::vector<std::string>{"0c 10 07 00 f4 01 11 09 00 00 01 00", "08 14 07 00 01 00 02 00",
                                  "0a 15 f4 01 01 00 0a 00 00 00", "0c 10 f4 01 07 00 11 08 00 00 01 00"}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The wolf of WalkUpFightWorld without a leg onto the cell the client walks the hero to: its route leads
// off to 18,9, or it chases a hero that comes next to it.
class WalkUpHoldWorld : public FightWorld, public testing::WithParamInterface<const char*> {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=20 hit=10 damage=5 step=1000 "
               "blow=1000 " +
               GetParam() + "\n";
    }
};

TEST_P(WalkUpHoldWorld, TheMonsterHoldsStillWhileTheHeroWalksUp) {
    Select();
    Settled();
    Answer(Move(17, 13, 16, 9, kStart));
    EXPECT_TRUE(WithoutBran(Answer(Attack(500, 17, 9, kStart))).empty());
    now_ = 1199;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ = 1200;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 11 0a 00 00 01 00"}));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

INSTANTIATE_TEST_SUITE_P(Wolves, WalkUpHoldWorld, testing::Values("route=18,9,17,9", "aggro=1"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

// A wolf of 50 health on 17,9, two cells from the hero's start.
class ChasingWolfWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=50 hit=10 damage=5 step=1000 "
               "blow=1000\n";
    }
};

// The hero strikes the wolf, which chases it; it walks four cells off and attacks the wolf again. The clients
// walk the wolf after the hero from the moment it sets off, and the server follows: the attack finds it
// stepping into 16,9, where its chase ends for every client (they would walk the two towards each other to
// meet part-way). The hero walks up to it from where its last walk ends, the first blow lands on arriving and
// sets the wolf chasing again, and the wolf dies where both have it.
TEST_F(ChasingWolfWorld, AChaserAttackedFromAfarStopsWhereTheServerHoldsIt) {
    Select();
    Settled();
    Answer(Attack(500, 17, 9, kStart));
    now_ = 400;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 10 09 00 00 01 00"}));
    Answer(Move(16, 13, 16, 10, kStart));
    now_ = 600;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    EXPECT_EQ(WithoutBran(Answer(Attack(500, 17, 9, kStart))),
              std::vector<std::string>{"0a 0f f4 01 10 09 00 00 00 00"});
    EXPECT_EQ(Notes("world -- monster 500 stops its chase at 16,9"), 1u) << server_.Transcript();
    EXPECT_EQ(Aldric().cell, (Cell{16, 10}));
    // Three cells up: 1200 ms.
    now_ = 1799;
    EXPECT_TRUE(WithoutBran(Settled()).empty());
    now_ = 1800;
    EXPECT_EQ(WithoutBran(Settled()),
              (std::vector<std::string>{"08 14 07 00 01 00 02 00", "0a 15 f4 01 01 00 0a 00 00 00",
                                        "0c 10 f4 01 07 00 10 0a 00 00 01 00"}));
    for (now_ = 2800; now_ < 4800; now_ += 1000)
        Settled();
    now_ = 4800;
    const std::vector<std::string> last = WithoutBran(Settled());
    EXPECT_NE(std::find(last.begin(), last.end(), "0a 1b f4 01 f4 01 07 00 10 09"), last.end());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// Aldric, walked from 15,9 to 18,9, strikes the wolf on 17,9 from beside it at 2 s, and it chases him; then
// he clicks as the case tells. Its clients walk the wolf after him from the moment he sets off, a cell each
// 400 ms along their path finder (left or right before up or down) to the cell he steps into, until that
// is a step away; the server has it where they do.
struct ChaseClick {
    int64_t at;
    Cell dest;
    Cell start;
};
struct ChaseCase {
    const char* name;
    std::vector<ChaseClick> clicks;
    Cell wolf;  // where its clients stop the wolf
    Cell aldric;
    friend void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.name; }
};

class ChaseFollow : public FightWorld, public testing::WithParamInterface<ChaseCase> {
protected:
    std::string Scenario() const override {
        return Replaced(kScenario, "spawn hero 15 route=22,12,22,16 step=1000\n", "") +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=500 hit=10 damage=5 step=1000 "
               "blow=1000\n";
    }
};

TEST_P(ChaseFollow, HasTheChaserWhereItsClientsWalkIt) {
    const ChaseCase& c = GetParam();
    Select();
    Settled();
    Answer(Move(18, 9, 18, 9, kStart));
    now_ = 2000;
    Settled();
    Answer(Attack(500, 17, 9, kStart));
    for (const ChaseClick& click : c.clicks) {
        now_ = click.at;
        Settled();
        Answer(Move(click.dest.x, click.dest.y, click.start.x, click.start.y, kStart));
    }
    now_ += 4000;
    Settled();
    const std::string transcript = server_.Transcript();
    const size_t stop = transcript.rfind("world -- monster 500 stops at ");
    EXPECT_NE(stop, std::string::npos) << transcript;
    if (stop != std::string::npos) {
        EXPECT_EQ(transcript.substr(stop, transcript.find('\n', stop) - stop),
                  "world -- monster 500 stops at " + CellText(c.wolf) + " after hero 7");
    }
    EXPECT_EQ(Aldric().cell, c.aldric);
    // The server holds the cell there: a click onto it goes round.
    Answer(Move(c.wolf.x, c.wolf.y, c.wolf.x, c.wolf.y, kStart));
    EXPECT_GE(Notes(CellText(c.wolf) + " is taken"), 1u) << server_.Transcript();
    EXPECT_NE(Aldric().cell, c.wolf);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

INSTANTIATE_TEST_SUITE_P(
    Walks, ChaseFollow,
    testing::Values(
        // He steps into 18,10 until 2.4 s; the wolf into 18,9 meanwhile, a step from him.
        ChaseCase{"one_cell_off", {{2000, {18, 10}, {18, 10}}}, {18, 9}, {18, 10}},
        // He reaches 18,12 at 3.2 s, the wolf 18,11 with him.
        ChaseCase{"three_cells_off", {{2000, {18, 12}, {18, 12}}}, {18, 11}, {18, 12}},
        ChaseCase{"six_cells_off", {{2000, {18, 15}, {18, 15}}}, {18, 14}, {18, 15}},
        // Back up to 18,9 from 4 s through the wolf's cell: it stands until he steps into 18,9 at 4.8 s, then
        // follows him to 18,10.
        ChaseCase{"coming_back", {{2000, {18, 12}, {18, 12}}, {4000, {18, 9}, {18, 9}}}, {18, 10}, {18, 9}},
        // At 2.6 s he steps into 18,11 and the wolf into 18,10: his click onto the wolf stops him on his
        // side.
        ChaseCase{"onto_it_while_walking",
                  {{2000, {18, 13}, {18, 13}}, {2600, {18, 10}, {18, 11}}},
                  {18, 10},
                  {18, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

// The wolf chases Cara, who struck it from beside it, when Aldric attacks it from four cells off: both
// clients walk it back to the cell the server holds it on.
TEST_F(ChasingWolfWorld, AChaserOfAnotherHeroAttackedFromAfarStopsForEveryViewer) {
    Select();
    Settled();
    Answer(Move(17, 13, 16, 9, kStart));
    PlainSocketClient cara;
    Join(cara, 16);
    EXPECT_TRUE(cara.SendPacket(Attack(500, 17, 9, kStart)));
    const std::vector<std::string> struck = WithoutBran(Settled(cara));
    EXPECT_NE(std::find(struck.begin(), struck.end(), "0c 10 f4 01 10 00 10 09 00 00 01 00"), struck.end());
    Settled();
    EXPECT_EQ(WithoutBran(Answer(Attack(500, 17, 9, kStart))),
              std::vector<std::string>{"0a 0f f4 01 11 09 00 00 00 00"});
    EXPECT_EQ(WithoutBran(Settled(cara)),
              (std::vector<std::string>{"0a 0f 07 00 11 0a 11 0c 00 00", "0a 0f f4 01 11 09 00 00 00 00"}));
    EXPECT_EQ(Notes("world -- monster 500 stops its chase at 17,9"), 1u) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A wolf pacing to 21,9, which a character holds, and chasing a hero that comes within two cells.
class ChaseEndWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn npc 700 role=3 location=10,10,0 cell=21,9\n"
               "spawn monster 500 type=1 location=10,10,0 cell=20,9 route=21,9,20,9 step=1000 blow=1000 "
               "aggro=2\n";
    }
    size_t Waits() const { return Notes("monster 500 waits: 21,9 is taken"); }
    bool WentRound() const { return Notes("monster 500 goes round") > 0; }
};

// The wolf waits twice, chases the hero, which then leaves the location, and once its chase has ended it
// counts its waits afresh: three more before it goes round.
TEST_F(ChaseEndWorld, AMonsterWhoseChaseEndedWaitsThreeStepsAfresh) {
    Select();
    Settled();
    for (const int64_t at : {1000, 2000}) {
        now_ = at;
        Settled();
    }
    ASSERT_EQ(Waits(), 2u);
    EXPECT_EQ(
        WithoutBran(Answer(Move(18, 9, 16, 9, kStart))),
        (std::vector<std::string>{"0a 0f 07 00 12 09 10 09 00 00", "0c 10 f4 01 07 00 12 09 00 00 01 00"}));
    now_ = 3000;
    // It noticed the hero at once, and its clients walked it to meet the hero on 18,9, where it stopped on
    // the hero's cell: the server moves it back to 19,9.
    EXPECT_EQ(WithoutBran(Settled()), std::vector<std::string>{"0a 0f f4 01 13 09 00 00 00 00"});
    Answer(Stop(27, 12, kStart));
    now_ = 4000;
    Settled();
    for (now_ = 5000; now_ <= 7000; now_ += 1000) {
        Settled();
        EXPECT_FALSE(WentRound()) << now_;
    }
    EXPECT_EQ(Waits(), 5u);
    now_ = 8000;
    Settled();
    EXPECT_NE(server_.Transcript().find("world -- monster 500 goes round: steps to 20,9"), std::string::npos)
        << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// ---- characters standing in the world: a quest giver beside the hero's start and a smith a layer up

class NpcWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn questgiver 700 quest=wolf_hunt kills=1:1 gold=50 location=10,10,0 cell=13,10\n"
               "spawn npc 701 role=3 type=1 location=10,10,1 cell=5,5\n"
               "use stock quests\n";
    }
};

// SVP_ADD_MONSTER of the giver 700 (the demo's character, type 3) on 13,10 with 100 health and 10 energy,
// its role 6 and its friendly attitude 2.
const char kGiverAt13_10[] =
    "1c 18 bc 02 00 00 01 00 03 00 0d 0a 0d 0a 64 00 64 00 0a 00 0a 00 01 00 00 00 00 00";
const char kGiverRole[] = "06 25 bc 02 06 00";
const char kGiverFriend[] = "06 2e bc 02 02 00";

TEST_F(NpcWorld, CharactersStandInTheirLocationsAndTheGiverTalks) {
    Select();
    const std::vector<std::string> after = WithoutBran(Settled());
    EXPECT_EQ(after, (std::vector<std::string>{kGiverAt13_10, kGiverRole, kGiverFriend}));
    // Talking reaches the quest's offer.
    const std::vector<std::string> offer = Answer(Act(700, 2, 13, 10, kStart));
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].substr(0, 5), "60 23");
    // A layer up stands the other character, of the role and type its line gives; the giver is not there.
    const std::vector<std::string> above = WithoutBran(Answer(ChangeLocation(4, 3, kAbove)));
    ASSERT_EQ(above.size(), 4u);
    EXPECT_EQ(above[1],
              "1c 18 bd 02 00 00 01 00 01 00 05 05 05 05 64 00 64 00 0a 00 0a 00 01 00 00 00 00 00");
    EXPECT_EQ(above[2], "06 25 bd 02 03 00");
    EXPECT_EQ(above[3], "06 2e bd 02 02 00");
    // Back again: the giver with its role.
    const std::vector<std::string> back = WithoutBran(Answer(ChangeLocation(15, 9, kStart)));
    EXPECT_NE(std::find(back.begin(), back.end(), kGiverAt13_10), back.end());
    EXPECT_NE(std::find(back.begin(), back.end(), kGiverRole), back.end());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The wolf hunt beside a wolf that dies at one blow and comes back a second later.
class HuntInAnyOrderWorld : public FightWorld {
protected:
    std::string Scenario() const override {
        return std::string(kScenario) +
               "spawn monster 500 type=1 location=10,10,0 cell=17,9 health=10 hit=10 respawn=1000\n"
               "spawn questgiver 700 quest=wolf_hunt kills=1:1 gold=50 location=10,10,0 cell=13,10\n"
               "use stock quests\n";
    }
    bool Noted(const std::string& line) const { return server_.Transcript().find(line) != std::string::npos; }
};

// A wolf killed before the hunt was taken counts for nothing; the one that comes back finishes it.
TEST_F(HuntInAnyOrderWorld, AWolfKilledBeforeTheQuestLeavesOneToHuntWhenItComesBack) {
    Select();
    Settled();
    Answer(Attack(500, 17, 9, kStart));
    now_ += 400;  // a cell up to the wolf
    Settled();
    ASSERT_TRUE(Noted("monster 500 is killed by hero 7"));
    Answer(Act(700, 2, 13, 10, kStart));
    Answer(DialogAnswer(1));
    ASSERT_TRUE(Noted("wolf_hunt at stage 1"));
    now_ += 1000;
    Settled();
    ASSERT_TRUE(Noted("monster 500 comes back as 50000 at 17,9"));
    // From 14,10 beside the giver, three cells back up to the wolf.
    Answer(Attack(50000, 17, 9, kStart));
    now_ += 1200;
    Settled();
    EXPECT_TRUE(Noted("wolf_hunt at stage 2"));
    Answer(Act(700, 2, 13, 10, kStart));
    Answer(DialogAnswer(1));
    EXPECT_TRUE(Noted("wolf_hunt at stage 254"));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

struct SpawnCase {
    const char* name;
    const char* line;
    const char* problem;
};

class FightSpawn : public testing::TestWithParam<SpawnCase> {};

TEST_P(FightSpawn, IsRefusedWhenTheWorldCannotHoldIt) {
    Server server;
    try {
        server.LoadText(std::string(kScenario) + GetParam().line + "\n");
        FAIL() << "accepted";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FightSpawn,
    testing::Values(
        SpawnCase{"hero_id", "spawn monster 15 type=1 location=10,10,0 cell=17,9", "taken by a hero"},
        SpawnCase{"return_id", "spawn monster 50000 type=1 location=10,10,0 cell=17,9", "no id of 1..49999"},
        SpawnCase{"respawn", "spawn monster 500 type=1 location=10,10,0 cell=17,9 respawn=0",
                  "respawn is not a number of 1.."},
        SpawnCase{"blocked_cell", "spawn monster 500 type=1 location=10,10,0 cell=0,5", "is not free"},
        SpawnCase{"chests_cell", "spawn monster 500 type=1 location=10,10,0 cell=13,9", "is not free"},
        SpawnCase{"object_off_the_grid", "spawn object 600 type=1 location=10,10,0 cell=28,9",
                  "is not a cell"},
        SpawnCase{"object_nowhere", "spawn object 600 type=1 location=9,9,0 cell=13,9", "is not a cell"},
        SpawnCase{"unknown_type", "spawn monster 500 type=9 location=10,10,0 cell=17,9",
                  "not in the monster"},
        SpawnCase{"no_cell", "spawn monster 500 type=1 location=10,10,0", "spawn monster <id>"},
        SpawnCase{"object_type", "spawn object 600 type=9 location=10,10,0 cell=13,9", "not in the object"},
        SpawnCase{"corpse_owner", "spawn corpse 700 type=1 location=10,10,0 cell=17,9 owner=99",
                  "owner names no declared hero"},
        SpawnCase{"corpse_without_owner", "spawn corpse 700 type=1 location=10,10,0 cell=17,9",
                  "owner names no declared hero"},
        SpawnCase{"corpse_type", "spawn corpse 700 type=9 location=10,10,0 cell=17,9 owner=7",
                  "not in the monster"},
        SpawnCase{"corpse_twice",
                  "spawn corpse 700 type=1 location=10,10,0 cell=17,9 owner=7\n"
                  "spawn corpse 700 type=1 location=10,10,0 cell=16,9 owner=7",
                  "spawned twice"},
        SpawnCase{"npc_hero_id", "spawn npc 15 role=3 location=10,10,0 cell=13,10", "apart from the heroes"},
        SpawnCase{"npc_twice",
                  "spawn npc 700 role=3 location=10,10,0 cell=13,10\nspawn npc 700 role=3 location=10,10,0 "
                  "cell=14,10",
                  "apart from the heroes"},
        SpawnCase{
            "npc_monster_id",
            "spawn npc 700 role=3 location=10,10,0 cell=13,10\nspawn monster 700 type=1 location=10,10,0 "
            "cell=17,9",
            "taken by a non-player character"},
        SpawnCase{"npc_blocked_cell", "spawn npc 700 role=3 location=10,10,0 cell=0,5", "is not free"},
        SpawnCase{"npc_no_location", "spawn npc 700 role=3", "location=x,y,z cell=x,y"},
        SpawnCase{"npc_no_cell", "spawn questgiver 700 quest=q kills=1:1 location=10,10,0", "cell=x,y"},
        SpawnCase{"npc_no_role", "spawn npc 700 location=10,10,0 cell=13,10", "needs role"},
        SpawnCase{"npc_role", "spawn npc 700 role=9 location=10,10,0 cell=13,10", "role is not"},
        SpawnCase{"npc_type", "spawn npc 700 role=3 type=9 location=10,10,0 cell=13,10",
                  "not in the monster"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the arena block

TEST(HeroArena, TakesEightSignedValuesAndRefusesOtherForms) {
    EXPECT_FALSE(ParseScenario("hero 3 account=a").heroes.at(0).arena);
    const Hero hero = ParseScenario("hero 3 account=a arena=1500,1320,10,4,3,7,0,-2147483648").heroes.at(0);
    ASSERT_TRUE(hero.arena);
    EXPECT_EQ(*hero.arena, (std::array<int32_t, 8>{1500, 1320, 10, 4, 3, 7, 0, INT32_MIN}));
    for (const char* bad : {"arena=1,2,3,4,5,6,7", "arena=1,2,3,4,5,6,7,8,9", "arena=5",
                            "arena=1,2,3,4,5,6,7,2147483648", "arena=1,2,3,4,5,6,7,\"x\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseScenario(std::string("hero 3 account=a ") + bad), Error);
    }
}

// Aldric alone, with an arena block.
class StockWorldWithArena : public StockWorld {
protected:
    std::string Scenario() const override {
        return "option seed 5\n"
               "account tester password=secret1\n"
               "server 1 name=\"Northwind\" flag=nw online=1\n"
               "hero 7 account=tester server=1 name=\"Aldric\" arena=1500,1320,10,4,3,7,0,-25\n"
               "use stock master\n"
               "use stock game\n"
               "use stock world\n";
    }
};

TEST_F(StockWorldWithArena, TheBlockFollowsTheHerosDescription) {
    const std::vector<std::string> packets = Select();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].substr(0, 5), "30 08");
    // SVP_ARENA_STATUS: 36 bytes, type 69, the eight values from byte 4.
    EXPECT_EQ(
        packets[1],
        "24 45 00 00 dc 05 00 00 28 05 00 00 0a 00 00 00 04 00 00 00 03 00 00 00 07 00 00 00 00 00 00 00 "
        "e7 ff ff ff");
    EXPECT_EQ(packets[2].substr(0, 5), "08 07");
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

}  // namespace
}  // namespace testserver
