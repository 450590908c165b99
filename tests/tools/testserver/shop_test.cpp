// The stock shops over loopback: a shopkeeper opened by talking, its sales and purchases answered with bag
// and cash updates, a container opened and emptied into the bag, and the semantic findings of impossible
// deals.
#include "tools/testserver/shop_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {

constexpr Place kStart{10, 10, 0};
constexpr uint16_t kShopkeeper = 300;
constexpr uint16_t kChest = 301;

// ---- the client's packets, written from their tables

Bytes ShopSell(uint16_t count, uint16_t item_id, uint8_t inv_index) {
    return ClientPacket(8, 17).U16(2, count).U16(4, item_id).U8(6, inv_index);
}
Bytes ShopBuy(uint16_t item_id, uint16_t count) {
    return ClientPacket(6, 18).U16(2, item_id).U16(4, count);
}

const char kShopScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gold=1000\n"
    "spawn shopkeeper 300 goods=1,80 buy=1.5 sell=0.5\n"
    "spawn container 301 items=80:3:100,1:1:60\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock shops\n";

class StockShops : public testing::Test {
protected:
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet); }
    uint32_t Gold() { return server_.GetWorld().FindHero(7)->gold; }

    WorldSession session_{kShopScenario, 7};
    Server& server_ = session_.server();
};

TEST_F(StockShops, TheShopkeepersDealIsMadeOnTheAnswer) {
    EXPECT_EQ(Answer(ActionOn(kShopkeeper, 2)),
              (std::vector<std::string>{"04 05 06 00", "08 39 02 00 01 00 50 00",
                                        "10 20 00 00 00 00 c0 3f 00 00 00 3f 00 00 00 00"}));
    // 25 potions at 7 gold (5 x 1.5) fill a stack of 20 and start another; the sword costs 18.
    EXPECT_EQ(Answer(ShopBuy(kPotion, 25)), std::vector<std::string>{});
    EXPECT_EQ(Answer(ShopBuy(kSword, 1)), std::vector<std::string>{});
    EXPECT_EQ(Answer(DialogAnswer(0)),
              (std::vector<std::string>{"08 19 50 00 14 00 0e 64", "08 19 50 00 05 00 0f 64",
                                        "08 19 01 00 01 00 10 64", "0c 21 00 00 27 03 00 00 00 00 00 00"}));
    // A potion sells for trunc(5 x 0.5 + 0.5) = 3; the sword for half its price at full durability.
    Answer(ActionOn(kShopkeeper, 2));
    EXPECT_EQ(Answer(ShopSell(5, kPotion, 15)), std::vector<std::string>{});
    EXPECT_EQ(Answer(ShopSell(1, kSword, 16)), std::vector<std::string>{});
    EXPECT_EQ(Answer(DialogAnswer(0)),
              (std::vector<std::string>{"08 19 00 00 00 00 0f 00", "08 19 00 00 00 00 10 00",
                                        "0c 21 00 00 3c 03 00 00 00 00 00 00"}));
    EXPECT_EQ(Gold(), 828u);
    // A deal answered with 1 is dropped.
    Answer(ActionOn(kShopkeeper, 2));
    Answer(ShopBuy(kSword, 1));
    EXPECT_EQ(Answer(DialogAnswer(1)), std::vector<std::string>{});
    EXPECT_EQ(Gold(), 828u);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockShops, TheContainerIsLootedIntoTheBag) {
    const std::vector<std::string> opened = {"04 05 02 00", "0c 2f 02 00 50 00 03 64 01 00 01 3c",
                                             "04 05 04 00"};
    EXPECT_EQ(Answer(Loot(kChest)), opened);
    EXPECT_EQ(Answer(LootTake(0, 2)), std::vector<std::string>{"08 19 50 00 02 00 0e 64"});
    EXPECT_EQ(Answer(LootTake(1, 1)), std::vector<std::string>{"08 19 01 00 01 00 0f 3c"});
    // A potion is left: the window is cancelled.
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});
    // Opened again, by interacting: the stack taken whole is sent with its count 0, the rest tops up the
    // bag's stack.
    EXPECT_EQ(
        Answer(ActionOn(kChest, 3)),
        (std::vector<std::string>{"04 05 02 00", "0c 2f 02 00 50 00 01 64 01 00 00 3c", "04 05 04 00"}));
    EXPECT_EQ(Answer(LootTake(0, 1)), std::vector<std::string>{"08 19 50 00 03 00 0e 64"});
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The hero's bag: a blade of the special tint in slot 14, three potions in 15; the shopkeeper stands in the
// world.
class StockShopsWithBag : public StockShops {
protected:
    WorldSession bag_session_{std::string(kShopScenario).replace(std::string(kShopScenario).find("gold=1000"), 9,
                                                             "gold=1000 inventory=14:6:1:100,15:80:3:100") +
                                  "spawn shopkeeper 302 goods=80 location=10,10,0 cell=13,10\n",
                              7};
    Server& bag_server_ = bag_session_.server();
    std::vector<std::string> BagAnswer(const Bytes& packet) { return bag_session_.Answer(packet); }
};

TEST_F(StockShopsWithBag, ImpossibleDealsAreFindings) {
    bag_server_.SetStrict(false);
    BagAnswer(ActionOn(kShopkeeper, 2));
    EXPECT_EQ(BagAnswer(ShopSell(1, kSword, 20)), std::vector<std::string>{});   // an empty slot
    EXPECT_EQ(BagAnswer(ShopSell(1, 6, 14)), std::vector<std::string>{});        // the special tint
    EXPECT_EQ(BagAnswer(ShopSell(4, kPotion, 15)), std::vector<std::string>{});  // three only
    EXPECT_EQ(BagAnswer(ShopBuy(40, 1)), std::vector<std::string>{});            // not among the goods
    EXPECT_EQ(BagAnswer(ShopBuy(kPotion, 200)), std::vector<std::string>{});     // 1400 gold
    EXPECT_EQ(BagAnswer(ShopSell(1, kPotion, 15)), std::vector<std::string>{});  // after a purchase
    EXPECT_EQ(BagAnswer(DialogAnswer(0)), std::vector<std::string>{});
    BagAnswer(Loot(kChest));
    EXPECT_EQ(BagAnswer(LootTake(1, 2)), std::vector<std::string>{});  // one sword only
    EXPECT_EQ(BagAnswer(LootTake(2, 1)), std::vector<std::string>{});  // no third stack
    const std::vector<std::string> details = FindingDetails(bag_server_);
    ASSERT_EQ(details.size(), 8u) << bag_server_.Transcript();
    EXPECT_NE(details[0].find("CLP_SHOP_SELL"), std::string::npos) << details[0];
    EXPECT_NE(details[1].find("special tint"), std::string::npos) << details[1];
    EXPECT_NE(details[2].find("does not hold that many"), std::string::npos) << details[2];
    EXPECT_NE(details[3].find("no such goods"), std::string::npos) << details[3];
    EXPECT_NE(details[4].find("a sale after a purchase"), std::string::npos) << details[4];
    EXPECT_NE(details[5].find("lacks the gold"), std::string::npos) << details[5];
    EXPECT_NE(details[6].find("CLP_LOOT_TAKE"), std::string::npos) << details[6];
    EXPECT_EQ(bag_server_.GetWorld().FindHero(7)->gold, 1000u);
    EXPECT_EQ(bag_server_.GetWorld().FindHero(7)->inventory.at(15).count, 3);
}

TEST_F(StockShopsWithBag, TheStandingShopkeeperTalksAndAWholeDealMustFitTheBag) {
    EXPECT_EQ(BagAnswer(ActionOn(302, 2)).size(), 3u);
    // Selling the three potions and buying 41 x 20 of them: the 41 slots they need are more than the bag's
    // 40 beside the blade.
    BagAnswer(ShopSell(3, kPotion, 15));
    for (int i = 0; i < 41; ++i)
        BagAnswer(ShopBuy(kPotion, 20));
    bag_server_.SetStrict(false);
    EXPECT_EQ(BagAnswer(DialogAnswer(0)), std::vector<std::string>{});
    const std::vector<std::string> details = FindingDetails(bag_server_);
    ASSERT_EQ(details.size(), 1u) << bag_server_.Transcript();
    EXPECT_NE(details[0].find("no room"), std::string::npos) << details[0];
}

TEST(StockShopsSpawns, MalformedSpawnLinesAreErrors) {
    const char* lines[] = {
        "spawn shopkeeper 7 goods=1\n",          // a hero's id
        "spawn shopkeeper 300 goods=999\n",      // no such item
        "spawn shopkeeper 300 price=3\n",        // no such key
        "spawn container 301 items=80:0:100\n",  // an empty stack
        "spawn container 301 items=80:3\n",      // no durability
    };
    for (const char* line : lines)
        ExpectSpawnLineRefused(line, "shops");
}

}  // namespace
}  // namespace testserver
