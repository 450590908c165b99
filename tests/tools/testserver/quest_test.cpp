// The stock quests over loopback: a giver's offer, the quest started by the answer, kills counted, the
// dialog to store, the closing dialog and completion, abandonment, the giver's sign at every stage, and the
// findings of a bad abandonment and bad spawn lines; the demo givers' dialog texts.
#include "tools/testserver/quest_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/testserver/test_client.h"
#include "tests/tools/testserver/world_session.h"
#include "tools/gamedata/quest_texts.h"

namespace testserver {
namespace {

constexpr uint16_t kGiver = 300;

Bytes Abandon(std::string_view quest) {
    return ClientPacket(12, 24).Put(2, quest);
}

// Two wolves that die to one blow each, and a bear, all beside the hero; the giver wants both wolves. The
// hero holds 12 of the second money, which the gold of an award leaves alone.
const char kQuestScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 money2=12\n"
    "spawn questgiver 300 quest=wolf_hunt kills=1:2 gold=50\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
    "spawn monster 501 type=1 location=10,10,0 cell=15,10 health=10 hit=10\n"
    "spawn monster 502 type=2 location=10,10,0 cell=15,8 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock quests\n";

// "wolf_hunt" and its terminator.
const std::string kName = "77 6f 6c 66 5f 68 75 6e 74 00";
// Dialog 1 with 50 gold, to accept; the closing dialog 3 likewise.
const std::string kOffer = ZeroPadded("60 23 " + kName + " 01 01 00 01 03 00 00 00 32 00 00 00", 96);
const std::string kClosing = ZeroPadded("60 23 " + kName + " 03 01 00 01 03 00 00 00 32 00 00 00", 96);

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
    // Talked to, the giver says his closing words; declined, they come again.
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kClosing});
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});
    EXPECT_EQ(Answer(ActionOn(kGiver, 2)), std::vector<std::string>{kClosing});
    // Accepted, the quest is completed and the gold of its award paid.
    EXPECT_EQ(Answer(DialogAnswer(1)),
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
    "spawn monster 502 type=2 location=10,10,0 cell=15,8 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock quests\n";

// "saga" and the awards of kAwardsScenario's giver: 50 gold, three potions (80), 15 reputation lost.
const std::string kSaga = "73 61 67 61 00 00 00 00 00 00";
const std::string kSagaAwards = "03 00 00 00 32 00 00 00 01 00 50 00 03 00 00 00 04 00 00 00 f1 ff ff ff";

// The giver of kAwardsScenario, its quest taken and its task done: the closing dialog.
std::vector<std::string> SagaToHandIn(WorldSession& session) {
    session.Answer(ActionOn(301, 2), 5, 36);
    session.Answer(DialogAnswer(1), 5, 36);
    session.Answer(ActionOn(502, 1), 35, 35);
    return session.Answer(ActionOn(301, 2), 35, 35);
}

TEST(StockQuestAwards, TheDialogsCarryTheAwardsAndCompletionPaysThem) {
    WorldSession session{kAwardsScenario, 7};
    EXPECT_EQ(session.Answer(ActionOn(301, 2), 5, 36),
              std::vector<std::string>{ZeroPadded("60 23 " + kSaga + " 01 03 01 01 " + kSagaAwards, 96)});
    session.Answer(DialogAnswer(1), 5, 36);
    // The stored dialog of the finished task carries the same awards and no flags.
    const std::vector<std::string> done = session.Answer(ActionOn(502, 1), 35, 35);
    EXPECT_EQ(done,
              std::vector<std::string>{ZeroPadded("60 23 " + kSaga + " 02 03 00 00 " + kSagaAwards, 96)});
    // The closing dialog carries them too, to accept: the potions fit the empty bag.
    EXPECT_EQ(session.Answer(ActionOn(301, 2), 5, 36),
              std::vector<std::string>{ZeroPadded("60 23 " + kSaga + " 03 03 00 01 " + kSagaAwards, 96)});
    EXPECT_EQ(session.Answer(DialogAnswer(1), 25, 45),
              (std::vector<std::string>{"1e 24 " + kSaga + " " + kNoCounters + " fe 00",
                                        "08 19 50 00 03 00 0e 64",  // three potions (80) in bag slot 14
                                        "0c 21 00 00 32 00 00 00 00 00 00 00", "08 2d 00 00 f1 ff ff ff"}));
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
}

// The same giver before a hero whose 40 bag slots each hold a sword: the closing dialog blocks its awards.
TEST(StockQuestAwards, AFullBagBlocksTheAwardsOfTheClosingDialog) {
    std::ostringstream inventory;
    for (int slot = 14; slot < 54; ++slot)
        inventory << (slot > 14 ? "," : "") << slot << ":1:1:100";
    std::string scenario = kAwardsScenario;
    const std::string hero = "faction=3\n";
    scenario.replace(scenario.find(hero), hero.size(), "faction=3 inventory=" + inventory.str() + "\n");
    WorldSession session{scenario, 7};
    EXPECT_EQ(SagaToHandIn(session),
              std::vector<std::string>{ZeroPadded("60 23 " + kSaga + " 03 03 01 01 " + kSagaAwards, 96)});
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
}

// The wolf hunt's giver standing beside the hero (on 15,9) in its location.
const char kStandingGiverScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3\n"
    "spawn questgiver 300 quest=wolf_hunt kills=1:1 gold=50 location=10,10,0 cell=13,10\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock quests\n";

// SVP_UPDATE_NPC_ROLE of the giver 300.
std::string GiverRole(const std::string& role) {
    return "06 25 2c 01 " + role + " 00";
}

// The giver's sign as the hero's quest goes on: none after the world's offer sign while the offer is only
// made, the sign of a quest under way once it is taken, the offer's again once it is abandoned, the sign
// of a task to hand in, and none once the quest is done; every entry into its location brings the sign
// after the world's.
TEST(StockQuestSigns, FollowTheHerosQuestAndEveryEntry) {
    WorldSession session{kStandingGiverScenario, 7};
    auto signs = [&](const Bytes& packet) { return session.Answer(packet, 37, 37); };
    const Bytes enter_again = ClientPacket(7, 7).U8(2, 15).U8(3, 9).U8(4, 10).U8(5, 10).U8(6, 0);
    EXPECT_EQ(signs(ActionOn(300, 2)), std::vector<std::string>{});
    EXPECT_EQ(signs(DialogAnswer(1)), std::vector<std::string>{GiverRole("02")});
    EXPECT_EQ(signs(Abandon("wolf_hunt")), std::vector<std::string>{GiverRole("06")});
    signs(ActionOn(300, 2));
    EXPECT_EQ(signs(DialogAnswer(1)), std::vector<std::string>{GiverRole("02")});
    EXPECT_EQ(signs(enter_again), (std::vector<std::string>{GiverRole("06"), GiverRole("02")}));
    EXPECT_EQ(signs(ActionOn(500, 1)), std::vector<std::string>{GiverRole("08")});
    EXPECT_EQ(signs(enter_again), (std::vector<std::string>{GiverRole("06"), GiverRole("08")}));
    EXPECT_EQ(signs(ActionOn(300, 2)), std::vector<std::string>{});
    EXPECT_EQ(signs(DialogAnswer(1)), std::vector<std::string>{GiverRole("00")});
    EXPECT_EQ(signs(enter_again), (std::vector<std::string>{GiverRole("06"), GiverRole("00")}));
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
}

// True when the UTF-16 text has a line `key=` with a value.
bool HasValue(const Bytes& text, const std::string& key) {
    Bytes line;
    for (char c : key + "=") {
        line.push_back(static_cast<uint8_t>(c));
        line.push_back(0);
    }
    auto at = std::search(text.begin(), text.end(), line.begin(), line.end());
    return at != text.end() && text.end() - at > static_cast<std::ptrdiff_t>(line.size() + 1) &&
           at[static_cast<std::ptrdiff_t>(line.size())] != '\r';
}

// Every giver of the demo's scenario has its quest's offer, finished task and closing words in both
// languages in the demo data.
TEST(DemoQuests, EveryGiversDialogsAreInBothLanguages) {
    std::istringstream scenario(ReadDemoScenario());
    std::vector<std::string> quests;
    for (std::string line; std::getline(scenario, line);) {
        const size_t quest = line.find(" quest=");
        if (line.rfind("spawn questgiver ", 0) == 0 && quest != std::string::npos)
            quests.push_back(line.substr(quest + 7, line.find(' ', quest + 1) - quest - 7));
    }
    ASSERT_EQ(quests.size(), 2u);
    const std::vector<gamedata::NamedFile> files = gamedata::QuestFiles();
    for (const std::string& quest : quests) {
        auto file = std::find_if(files.begin(), files.end(), [&](const gamedata::NamedFile& f) {
            return f.name == "quests/" + quest + ".dmq";
        });
        ASSERT_NE(file, files.end()) << quest;
        for (const char* key : {"dlg1", "dlg2", "dlg3"})
            for (const char* language : {"_eng", "_rus"})
                EXPECT_TRUE(HasValue(file->bytes, std::string(key) + language))
                    << quest << " " << key << language;
    }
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
