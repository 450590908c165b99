// The stock smiths over loopback: a smith opened by talking, its repairs answered with durability and cash
// updates on the hero's inventory, the costs, the semantic findings of impossible repairs and the spawn
// lines refused.
#include "tools/testserver/smith_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {

constexpr uint16_t kSmith = 400;
constexpr uint16_t kDagger = 5;
constexpr uint16_t kJacket = 20;

Bytes RepairOf(uint16_t slot, uint16_t item_id) {
    return ClientPacket(6, 32).U16(2, slot).U16(4, item_id);
}

// Aldric wears a sword at 80 and a jacket at 25; his bag holds a dagger at 90, a whole helmet, a ring
// (no wear) at 50 and potions.
const char kSmithScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gold=30 money2=7 "
    "inventory=2:1:1:80,3:20:1:25,14:5:1:90,15:22:1:100,16:40:1:50,17:80:5:0\n"
    "spawn smith 400 location=10,10,0 cell=12,9\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock smiths\n";

class StockSmiths : public testing::Test {
protected:
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet); }
    uint32_t Gold() { return server_.GetWorld().FindHero(7)->gold; }

    WorldSession session_{kSmithScenario, 7};
    Server& server_ = session_.server();
};

TEST_F(StockSmiths, TheSmithRepairsFromTheHerosGold) {
    EXPECT_EQ(Answer(ActionOn(kSmith, 2)), std::vector<std::string>{"02 41"});
    // The sword (price 12) at 80 costs trunc(0.2 x 15 + 5) = 8, the jacket (15) at 25 trunc(0.75 x 18.75 + 5)
    // = 19.
    EXPECT_EQ(Answer(RepairOf(2, kSword)),
              (std::vector<std::string>{"04 2a 02 64", "0c 21 00 00 16 00 00 00 07 00 00 00"}));
    EXPECT_EQ(Answer(RepairOf(3, kJacket)),
              (std::vector<std::string>{"04 2a 03 64", "0c 21 00 00 03 00 00 00 07 00 00 00"}));
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});
    EXPECT_EQ(Gold(), 3u);
    EXPECT_EQ(server_.GetWorld().FindHero(7)->inventory.at(2).durability, 100);
    // A repair after the window closed is not the smith's.
    server_.SetStrict(false);
    Answer(RepairOf(14, kDagger));
    EXPECT_EQ(server_.GetWorld().FindHero(7)->inventory.at(14).durability, 90);
}

TEST_F(StockSmiths, ImpossibleRepairsAreFindingsThatChangeNothing) {
    server_.SetStrict(false);
    Answer(ActionOn(kSmith, 2));
    EXPECT_EQ(Answer(RepairOf(2, kJacket)), std::vector<std::string>{});  // not the sword
    EXPECT_EQ(Answer(RepairOf(20, kSword)), std::vector<std::string>{});  // an empty slot
    EXPECT_EQ(Answer(RepairOf(15, 22)), std::vector<std::string>{});      // whole
    EXPECT_EQ(Answer(RepairOf(16, 40)), std::vector<std::string>{});      // a ring does not wear
    EXPECT_EQ(Answer(RepairOf(17, 80)), std::vector<std::string>{});      // nor do potions
    EXPECT_EQ(Answer(RepairOf(3, kJacket)).size(), 2u);                   // 19 of 30
    EXPECT_EQ(Answer(RepairOf(2, kSword)).size(), 2u);                    // 8 of the 11 left
    const std::vector<std::string> details = FindingDetails(server_);
    ASSERT_EQ(details.size(), 5u) << server_.Transcript();
    EXPECT_NE(details[0].find("does not hold that item"), std::string::npos) << details[0];
    EXPECT_NE(details[1].find("does not hold that item"), std::string::npos) << details[1];
    for (int i = 2; i < 5; ++i)
        EXPECT_NE(details[i].find("no wear to repair"), std::string::npos) << details[i];
    EXPECT_EQ(Gold(), 30u - 19u - 8u);
}

TEST_F(StockSmiths, ARepairTheGoldDoesNotCoverIsAFinding) {
    server_.SetStrict(false);
    Answer(ActionOn(kSmith, 2));
    Answer(RepairOf(3, kJacket));
    Answer(RepairOf(2, kSword));                                           // 3 left
    EXPECT_EQ(Answer(RepairOf(14, kDagger)), std::vector<std::string>{});  // trunc(0.1 x 10 + 5) = 6
    const std::vector<std::string> details = FindingDetails(server_);
    ASSERT_EQ(details.size(), 1u) << server_.Transcript();
    EXPECT_NE(details[0].find("lacks the 6 gold"), std::string::npos) << details[0];
    EXPECT_EQ(Gold(), 3u);
}

TEST(SmithRepairCost, FollowsTheClientsRule) {
    EXPECT_EQ(SmithRepairCost(100, 500), 0);
    EXPECT_EQ(SmithRepairCost(99, 100), 6);
    EXPECT_EQ(SmithRepairCost(0, 100), 130);
    EXPECT_EQ(SmithRepairCost(50, 10), 11);
}

TEST(SmithSpawn, RefusesLinesItCannotHold) {
    ExpectSpawnLineRefused("spawn smith\n", "smiths");
    ExpectSpawnLineRefused("spawn smith 7\n", "smiths");  // the hero's id
    ExpectSpawnLineRefused("spawn smith 400 goods=1\n", "smiths");
}

}  // namespace
}  // namespace testserver
