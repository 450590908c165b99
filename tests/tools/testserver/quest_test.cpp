// The stock quests over loopback: a giver's offer, the quest started by the answer, kills counted, the
// dialog to store, completion and abandonment, and the findings of a bad abandonment and bad spawn lines.
#include "tools/testserver/quest_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {

constexpr uint16_t kGiver = 300;

Bytes Abandon(std::string_view quest) {
    return ClientPacket(12, 24).Put(2, quest);
}

// Two wolves that die to one blow each, and a bear; the giver wants both wolves. The hero holds 12 of the
// second money, which the gold of an award leaves alone.
const char kQuestScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 money2=12\n"
    "spawn questgiver 300 quest=wolf_hunt kills=1:2 gold=50\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
    "spawn monster 501 type=1 location=10,10,0 cell=16,10 health=10 hit=10\n"
    "spawn monster 502 type=2 location=10,10,0 cell=16,8 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock quests\n";

// "wolf_hunt" and its terminator.
const std::string kName = "77 6f 6c 66 5f 68 75 6e 74 00";
// Dialog 1 with 50 gold, to accept.
const std::string kOffer = ZeroPadded("60 23 " + kName + " 01 01 00 01 03 00 00 00 32 00 00 00", 96);

std::string Progress(const std::string& counters, const std::string& stage) {
    return "1e 24 " + kName + " " + counters + " " + stage + " 00";
}
const std::string kNoCounters = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

class StockQuests : public testing::Test {
protected:
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet, 5, 36); }
    std::vector<std::string> Quests(const Bytes& packet) { return session_.Answer(packet, 35, 36); }

    WorldSession session_{kQuestScenario, 7};
};

TEST_F(StockQuests, AQuestIsTakenAdvancedByKillsStoredAndCompleted) {
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kOffer});
    EXPECT_EQ(Answer(DialogAnswer(1)),
              std::vector<std::string>{Progress("00 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00", "01")});
    EXPECT_EQ(Quests(ActionOn(502, 1)), std::vector<std::string>{});  // a bear counts for nothing
    EXPECT_EQ(Quests(ActionOn(500, 1)),
              std::vector<std::string>{Progress("01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00", "01")});
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{});  // under way
    // The second wolf: stage 2, then the dialog of the finished task for the client to store.
    EXPECT_EQ(Quests(ActionOn(501, 1)),
              (std::vector<std::string>{Progress("02 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00", "02"),
                                        ZeroPadded("60 23 " + kName + " 02 01 00 00 03 00 00 00 32", 96)}));
    EXPECT_NE(session_.server().Transcript().find("< SVP_COMMAND command=5"), std::string::npos);
    // Completed: the gold of its award is paid.
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)),
              (std::vector<std::string>{Progress(kNoCounters, "fe"), "0c 21 00 00 32 00 00 00 0c 00 00 00"}));
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{});  // done
    EXPECT_TRUE(session_.server().Findings().empty()) << session_.server().Transcript();
}

TEST_F(StockQuests, AnOfferIsDeclinedOrTheQuestAbandoned) {
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kOffer});
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kOffer});
    Answer(DialogAnswer(1));
    EXPECT_EQ(Answer(Abandon("wolf_hunt")), std::vector<std::string>{Progress(kNoCounters, "ff")});
    session_.server().SetStrict(false);
    EXPECT_EQ(Answer(Abandon("wolf_hunt")), std::vector<std::string>{});
    EXPECT_EQ(FindingDetails(session_.server()),
              std::vector<std::string>{"CLP_ABANDON_QUEST: the hero holds no quest wolf_hunt"});
    // Offered again after the abandonment.
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kOffer});
}

// A giver whose offer carries an item and a reputation loss after its gold, with a full bag.
const char kAwardsScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3\n"
    "spawn questgiver 301 quest=saga kills=2:1 gold=50 awards=1:80:3,4:0:-15 no_bag_room=1\n"
    "spawn monster 502 type=2 location=10,10,0 cell=16,8 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock quests\n";

TEST(StockQuestAwards, TheDialogsCarryTheAwardsAndCompletionPaysThem) {
    WorldSession session{kAwardsScenario, 7};
    const std::string name = "73 61 67 61 00 00 00 00 00 00";  // "saga"
    const std::string awards = "03 00 00 00 32 00 00 00 01 00 50 00 03 00 00 00 04 00 00 00 f1 ff ff ff";
    EXPECT_EQ(session.Answer(ActionOn(301, 2), 5, 36),
              std::vector<std::string>{ZeroPadded("60 23 " + name + " 01 03 01 01 " + awards, 96)});
    session.Answer(DialogAnswer(1), 5, 36);
    // The stored dialog of the finished task carries the same awards and no flags.
    const std::vector<std::string> done = session.Answer(ActionOn(502, 1), 35, 35);
    EXPECT_EQ(done, std::vector<std::string>{ZeroPadded("60 23 " + name + " 02 03 00 00 " + awards, 96)});
    EXPECT_EQ(session.Answer(ActionOn(301, 2), 25, 45),
              (std::vector<std::string>{"1e 24 " + name + " " + kNoCounters + " fe 00",
                                        "08 19 50 00 03 00 0e 64",  // three potions (80) in bag slot 14
                                        "0c 21 00 00 32 00 00 00 00 00 00 00", "08 2d 00 00 f1 ff ff ff"}));
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
}

TEST(StockQuestsSpawns, MalformedGiversAreErrors) {
    const char* lines[] = {
        "spawn questgiver 7 quest=wolf_hunt kills=1:1\n",                    // a hero's id
        "spawn questgiver 300 kills=1:1\n",                                  // no quest
        "spawn questgiver 300 quest=a_long_name kills=1:1\n",                // 11 bytes
        "spawn questgiver 300 quest=wolf_hunt\n",                            // no counter
        "spawn questgiver 300 quest=wolf_hunt kills=1:0\n",                  // nothing to kill
        "spawn questgiver 300 quest=wolf_hunt kills=1:1,1:1,1:1,1:1,1:1\n",  // five counters
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 reward=3\n",         // no such key
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 awards=5:1:1\n",     // no such award kind
        "spawn questgiver 300 quest=wolf_hunt kills=1:1 awards=1:80\n",      // no value
    };
    for (const char* line : lines)
        ExpectSpawnLineRefused(line, "quests");
}

}  // namespace
}  // namespace testserver
