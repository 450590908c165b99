// Looting over loopback: a killed monster's corpse and a spawned corpse answer with their stacks and give
// them into the shared bag, a locked container opens after its delay, and the answer 1 while units are
// left is a finding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"
#include "tools/testserver/hero_inventory.h"

namespace testserver {
namespace {

// Plays the loot dialog from opening a corpse or container to closing it, and checks what reaches
// the bag. Loot opens the target, LootTake names a row and a number of units, and DialogAnswer
// ends the dialog: 1 when everything was taken, 0 to leave or cancel. The fixture owns the clock,
// so the delay of a lock passes only when a test moves now_. Dumps of type 05 carry the dialog's
// state and those of type 2f the list of stacks.
constexpr uint16_t kCorpseWolf = 500;
constexpr uint16_t kOldCorpse = 501;
constexpr uint16_t kLockedChest = 301;

Bytes AttackRequest(uint16_t target) {
    // The fixed bytes repeat the wolf's spawn line, cell 16,9 and location 10,10,0, so a changed
    // spawn line needs a change here too.
    return ClientPacket(12, 9).U16(2, target).U8(4, 16).U8(5, 9).U8(6, 1).U8(8, 10).U8(9, 10).U8(10, 0);
}

// The wolf's health of 10 lets a single attack leave a corpse. The bag starts with 19 potions so
// that a take can both fill that stack to 20 and start another.
const char kLootScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gold=1000 inventory=14:80:19:0\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10 damage=1 loot=80:3:100,1:1:60\n"
    "spawn corpse 501 type=1 location=10,10,0 cell=13,10 owner=7 loot=81:2:0\n"
    "spawn container 301 items=80:1:100 locked=500\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock shops\n";

class Looting : public testing::Test {
protected:
    void SetUp() override {
        // Time stands still at now_ until a test assigns it; the lock's 500 is measured in these
        // units.
        server_.SetClock([this] { return now_; });
    }
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet); }
    // The answers of the container and bag packets only.
    std::vector<std::string> LootAnswer(const Bytes& packet) { return session_.Answer(packet, 0x05, 0x2f); }

    WorldSession session_{kLootScenario, 7};
    Server& server_ = session_.server();
    int64_t now_ = 0;
};

TEST_F(Looting, TheKilledMonstersCorpseGivesItsStacksIntoTheBag) {
    Answer(AttackRequest(kCorpseWolf));
    // State 2 comes before the list and state 4 after it. The list holds a count of stacks, then
    // four bytes for each: item in two, units, and the third number of the loot entry, so 50 00 03
    // 64 is three of item 80 with 100.
    const std::vector<std::string> opened = {"04 05 02 00", "0c 2f 02 00 50 00 03 64 01 00 01 3c",
                                             "04 05 04 00"};
    EXPECT_EQ(LootAnswer(Loot(kCorpseWolf)), opened);
    // One potion tops up the stack of 19, two start a new stack; the sword goes into the next free slot.
    EXPECT_EQ(LootAnswer(LootTake(0, 3)),
              (std::vector<std::string>{"08 19 50 00 14 00 0e 00", "08 19 50 00 02 00 0f 64"}));
    EXPECT_EQ(LootAnswer(LootTake(1, 1)), std::vector<std::string>{"08 19 01 00 01 00 10 3c"});
    EXPECT_TRUE(LootAnswer(DialogAnswer(1)).empty());
    // An emptied stack stays in the list with 0 units, so the row numbers used by LootTake do not
    // shift.
    EXPECT_EQ(
        LootAnswer(Loot(kCorpseWolf)),
        (std::vector<std::string>{"04 05 02 00", "0c 2f 02 00 50 00 00 64 01 00 00 3c", "04 05 04 00"}));
    EXPECT_TRUE(LootAnswer(DialogAnswer(0)).empty());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(Looting, TheLockedContainerOpensAfterItsDelayUnlessCancelled) {
    EXPECT_EQ(LootAnswer(Loot(kLockedChest)), std::vector<std::string>{"04 05 03 00"});
    EXPECT_TRUE(LootAnswer(DialogAnswer(0)).empty());
    // Well past the 500 of the first attempt, so silence here shows that answer 0 dropped the
    // pending opening.
    now_ = 1000;
    EXPECT_TRUE(LootAnswer({}).empty());

    EXPECT_EQ(LootAnswer(Loot(kLockedChest)), std::vector<std::string>{"04 05 03 00"});
    // The second attempt began at 1000 and is due at 1000 + 500: nothing at 1499, open at exactly
    // 1500. The empty packet sends no request, so the opening comes from the server's own polling.
    now_ = 1499;
    EXPECT_TRUE(LootAnswer({}).empty());
    now_ = 1500;
    EXPECT_EQ(LootAnswer({}),
              (std::vector<std::string>{"04 05 02 00", "08 2f 01 00 50 00 01 64", "04 05 04 00"}));
    EXPECT_EQ(LootAnswer(LootTake(0, 1)), std::vector<std::string>{"08 19 50 00 14 00 0e 00"});
    EXPECT_TRUE(LootAnswer(DialogAnswer(1)).empty());
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(Looting, AnsweringOneWhileUnitsAreLeftAndImpossibleTakesAreFindings) {
    // The test collects three findings in one session, so the session has to carry on after the
    // first.
    server_.SetStrict(false);
    LootAnswer(Loot(kOldCorpse));
    // A take of more than the stack holds is refused whole; the two units stay, as the next take
    // shows.
    EXPECT_TRUE(LootAnswer(LootTake(0, 3)).empty());  // two only
    // Item 81 does not join the potions of item 80 and starts slot 15; one unit is left for the
    // next answer to trip over.
    EXPECT_EQ(LootAnswer(LootTake(0, 1)), std::vector<std::string>{"08 19 51 00 01 00 0f 00"});
    LootAnswer(DialogAnswer(1));
    LootAnswer(Loot(kLockedChest));
    LootAnswer(DialogAnswer(1));  // still locked
    const std::vector<std::string> details = FindingDetails(server_);
    ASSERT_EQ(details.size(), 3u) << server_.Transcript();
    EXPECT_NE(details[0].find("no such units"), std::string::npos) << details[0];
    EXPECT_NE(details[1].find("answer 1 while the corpse holds units"), std::string::npos) << details[1];
    EXPECT_NE(details[2].find("answer 1 while the container holds units"), std::string::npos) << details[2];
}

TEST(LootSpawns, MalformedLootIsAnError) {
    // In order: an item number that is refused, a stack of zero units and a lock with no delay.
    const char* lines[] = {
        "spawn corpse 501 type=1 location=10,10,0 cell=13,10 owner=7 loot=999:1:0\n",
        "spawn monster 500 type=1 location=10,10,0 cell=17,9 loot=80:0:0\n",
        "spawn container 301 items=80:1:100 locked=0\n",
    };
    // The stock part named here has to be the one that reads the line: shops for containers, world
    // for corpses and monsters.
    for (const char* line : lines)
        ExpectSpawnLineRefused(line,
                               std::string(line).find("container") != std::string::npos ? "shops" : "world");
}

}  // namespace
}  // namespace testserver
