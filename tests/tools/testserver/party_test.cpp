// The stock party over loopback: invites answered with the member and the party, members out of view
// described, every member's state reported, removals, the lead and the settings, the items a party kill
// holds back and their decisions, and the semantic findings of acts the party does not allow; a spawned
// party led by a member or by the hero, its wandering member, and an item the leader gives to itself.
#include "tools/testserver/party_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {

constexpr uint16_t kSelf = 7, kBram = 8, kCara = 9, kPackWolf = 500, kLoneWolf = 501;

Bytes Invite(uint16_t id) {
    return ClientPacket(4, 25).U16(2, id);
}
Bytes Remove(uint16_t id) {
    return ClientPacket(4, 26).U16(2, id);
}
Bytes MakeLeader(uint16_t id) {
    return ClientPacket(4, 27).U16(2, id);
}
Bytes Options(uint8_t first, uint8_t second, uint8_t third) {
    return ClientPacket(5, 28).U8(2, first).U8(3, second).U8(4, third);
}
Bytes Vote(uint16_t vote, uint32_t loot_id) {
    return ClientPacket(8, 29).U16(2, vote).U32(4, loot_id);
}
Bytes Assign(uint16_t hero_id, uint32_t loot_id) {
    return ClientPacket(8, 30).U16(2, hero_id).U32(4, loot_id);
}
Bytes TakePrivate(uint32_t loot_id) {
    return ClientPacket(8, 31).U32(4, loot_id);
}

// Bram stands in the hero's location, Cara is in the next one with half her health and a quarter of her
// energy, and Edda, declared in the hero's location, is not in the world; the wolves beside the hero die to
// one blow.
const char kScenario[] =
    "option seed 5\n"
    "account tester password=secret1\n"
    "account other password=other1\n"
    "server 1 name=\"Northwind\" flag=nw online=1\n"
    "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3\n"
    "hero 8 account=other server=1 name=\"Bram\" class=1 faction=3 cell=18,12\n"
    "hero 9 account=other server=1 name=\"Cara\" class=2 faction=1 gender=1 hair=3 color=2 "
    "items=0,0,1,20,0,0,0 location=11,10,0 cell=12,14 health=30,60 energy=10,40\n"
    "hero 10 account=other server=2 name=\"Dara\"\n"
    "hero 11 account=other server=1 name=\"Edda\" class=1 faction=2 cell=19,12 health=45,60\n"
    "spawn hero 8 route=18,12 step=600000\n"
    "spawn monster 500 type=1 location=10,10,0 cell=16,9 health=10 hit=10\n"
    "spawn monster 501 type=1 location=10,10,0 cell=15,10 health=10 hit=10\n"
    "use stock master\n"
    "use stock game\n"
    "use stock world\n"
    "use stock party\n";

const std::string kBramJoins = "10 31 08 00 42 72 61 6d 00 00 00 00 00 00 01 00";
const std::string kCaraJoins = "10 31 09 00 43 61 72 61 00 00 00 00 00 00 01 00";
const std::string kSelfLeads = "08 30 07 00 00 01 05 00";
// Bram's state: full health and energy, at 18,12 of the hero's location, active.
const std::string kBramState = "0c 33 08 00 64 64 0a 0a 00 12 0c 00";

class StockParty : public testing::Test {
protected:
    void SetUp() override {
        session_.server().SetClock([this] { return now_ms_; });
    }
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet, 48, 56); }
    std::vector<std::string> Details() { return FindingDetails(session_.server()); }

    int64_t now_ms_ = 0;
    WorldSession session_{kScenario, kSelf};
};

// A member the hero does not see is described before its state: Cara, in another location (her name; hair
// colour 2, class 2, faction 1, gender 1, hair style 3; the sword and the armour on her doll), and Edda,
// declared in the hero's location but not in the world. Bram, standing in view, is known to the client
// already: only his state follows.
TEST_F(StockParty, MembersOutOfViewAreDescribedAndEveryMembersStateFollows) {
    EXPECT_EQ(session_.Answer(Invite(kCara)),
              (std::vector<std::string>{kCaraJoins, kSelfLeads, "0e 0a 09 00 43 61 72 61 00 00 00 00 00 00",
                                        "0c 0b 09 00 02 00 02 01 01 03 00 00",
                                        ZeroPadded("12 0c 09 00 00 00 00 00 01 00 14 00", 18),
                                        "0c 33 09 00 32 19 0b 0a 00 0c 0e 00"}));
    EXPECT_EQ(session_.Answer(Invite(11)),
              (std::vector<std::string>{"10 31 0b 00 45 64 64 61 00 00 00 00 00 00 01 00", kSelfLeads,
                                        "0e 0a 0b 00 45 64 64 61 00 00 00 00 00 00",
                                        "0c 0b 0b 00 00 00 01 02 00 00 00 00", ZeroPadded("12 0c 0b 00", 18),
                                        "0c 33 0b 00 4b 64 0a 0a 00 13 0c 00"}));
    EXPECT_EQ(session_.Answer(Invite(kBram)), (std::vector<std::string>{kBramJoins, kSelfLeads, kBramState}));
    EXPECT_TRUE(Details().empty()) << session_.server().Transcript();
}

TEST_F(StockParty, InvitesRemovalsLeadAndSettingsAreAnswered) {
    // Cara's state: 50 % health, 25 % energy, 11,10,0 at 12,14, active.
    EXPECT_EQ(Answer(Invite(kCara)),
              (std::vector<std::string>{kCaraJoins, kSelfLeads, "0c 33 09 00 32 19 0b 0a 00 0c 0e 00"}));
    EXPECT_EQ(Answer(Invite(kBram)), (std::vector<std::string>{kBramJoins, kSelfLeads, kBramState}));
    EXPECT_EQ(Answer(Options(1, 2, 3)), std::vector<std::string>{"08 30 07 00 01 02 03 00"});
    EXPECT_EQ(Answer(Remove(kCara)), std::vector<std::string>{"04 32 09 00"});
    EXPECT_EQ(Answer(MakeLeader(kBram)), std::vector<std::string>{"08 30 08 00 01 02 03 00"});
    EXPECT_EQ(Answer(Remove(kSelf)), std::vector<std::string>{"04 32 07 00"});
    // A new party, led by the hero again.
    EXPECT_EQ(Answer(Invite(kBram)),
              (std::vector<std::string>{kBramJoins, "08 30 07 00 01 02 03 00", kBramState}));
    EXPECT_EQ(Answer(Remove(kBram)), std::vector<std::string>{"04 32 08 00"});
    EXPECT_TRUE(Details().empty()) << session_.server().Transcript();
}

TEST_F(StockParty, ActsThePartyDoesNotAllowAreFindings) {
    session_.server().SetStrict(false);
    EXPECT_EQ(Answer(Remove(kBram)), std::vector<std::string>{});  // no party yet
    Answer(Invite(kBram));
    const std::vector<Bytes> refused = {
        Invite(kSelf), Invite(kBram),     Invite(10),       Invite(99),
        Remove(kCara), MakeLeader(kCara), Options(0, 6, 0),
    };
    for (const Bytes& packet : refused)
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    Answer(MakeLeader(kBram));
    for (const Bytes& packet : {Invite(kCara), Remove(kBram), MakeLeader(kBram), Options(1, 1, 1)})
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    EXPECT_EQ(Details(), (std::vector<std::string>{
                             "CLP_GROUP_REMOVE: there is no party",
                             "CLP_GROUP_INVITE: hero 7 is already in the party",
                             "CLP_GROUP_INVITE: hero 8 is already in the party",
                             "CLP_GROUP_INVITE: hero 10 is not on this game server",
                             "CLP_GROUP_INVITE: hero 99 is not on this game server",
                             "CLP_GROUP_REMOVE: hero 9 is no member",
                             "CLP_GROUP_MAKE_LEADER: hero 9 is no member",
                             "CLP_GROUP_OPTIONS: the second and third settings are levels 0 to 5",
                             "CLP_GROUP_INVITE: only the leader invites",
                             "CLP_GROUP_REMOVE: only the leader removes others",
                             "CLP_GROUP_MAKE_LEADER: only the leader hands the lead on",
                             "CLP_GROUP_OPTIONS: only the leader changes the settings",
                         }));
}

TEST_F(StockParty, APartyKillHoldsItemsBackUntilTheyAreDecided) {
    EXPECT_EQ(Answer(ActionOn(kLoneWolf, 1)), std::vector<std::string>{});  // no party: nothing held back
    Answer(Invite(kBram));
    Answer(Invite(kCara));
    // Loot 1 for the hero to take (item 80), 2 for the leader to give to one of the hero, Bram and Cara
    // (item 1), 3 to vote on (item 20); 60 s each, durability 100.
    EXPECT_EQ(Answer(ActionOn(kPackWolf, 1)),
              (std::vector<std::string>{
                  "0c 35 50 00 3c 00 64 00 01 00 00 00",
                  ZeroPadded("1c 36 01 00 3c 00 64 00 02 00 00 00 07 00 08 00 09 00", 28),
                  "10 37 14 00 3c 00 64 00 03 00 00 00 00 00 00 00",
              }));
    session_.server().SetStrict(false);
    for (const Bytes& packet : {TakePrivate(2), Vote(1, 1), Assign(kBram, 3), Assign(99, 2)})
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    EXPECT_EQ(Details(), (std::vector<std::string>{
                             "CLP_PRIVATE_LOOT: loot 2 is not pending for the hero",
                             "CLP_LOOT_VOTE: loot 1 is not put to the vote",
                             "CLP_LOOT_ASSIGN: loot 3 is not the leader's to give",
                             "CLP_LOOT_ASSIGN: hero 99 is no candidate",
                         }));
    EXPECT_EQ(Answer(TakePrivate(1)), std::vector<std::string>{"08 38 00 00 01 00 00 00"});
    // Bram and Cara vote three seconds after the kill; the vote is over once the hero's is in too.
    EXPECT_EQ(Answer(Vote(2, 3)), std::vector<std::string>{});
    now_ms_ = kBotVoteDelayMs;
    EXPECT_EQ(Answer({}), std::vector<std::string>{"08 38 02 00 03 00 00 00"});
    EXPECT_EQ(Answer(Assign(kCara, 2)), std::vector<std::string>{"08 38 01 00 02 00 00 00"});
    // Decided once: the same decisions again are findings.
    for (const Bytes& packet : {TakePrivate(1), Vote(2, 3), Assign(kCara, 2)})
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    EXPECT_EQ(Details().size(), 7u) << session_.server().Transcript();
}

// Items of each list by scenario lines: a private one taken into the bag's first free slot (14), a leader
// one for the hero and a member out of view given to the hero, a vote one the hero decides alone.
TEST(StockPartyLoot, ScenarioItemsAreDecidedIntoTheBag) {
    WorldSession session(
        std::string(kScenario) +
            "wait 10ms\n"
            "party_loot private item_id=80 timeout=40000 durability=90 loot_id=70\n"
            "party_loot leader item_id=1 timeout=600 durability=55 loot_id=71 candidates=7,9\n"
            "party_loot vote item_id=20 timeout=30 durability=100 loot_id=72\n",
        kSelf);
    session.server().SetClock([] { return int64_t{20}; });
    EXPECT_EQ(session.Answer({}, 53, 56),
              (std::vector<std::string>{
                  "0c 35 50 00 40 9c 5a 00 46 00 00 00",
                  ZeroPadded("1c 36 01 00 58 02 37 00 47 00 00 00 07 00 09 00", 28),
                  "10 37 14 00 1e 00 64 00 48 00 00 00 00 00 00 00",
              }));
    const auto answer = [&](const Bytes& packet) {
        std::vector<std::string> answers;
        for (const std::string& a : session.Answer(packet)) {
            if (a.substr(3, 2) == "19" || a.substr(3, 2) == "38")
                answers.push_back(a);
        }
        return answers;
    };
    EXPECT_EQ(answer(TakePrivate(70)),
              (std::vector<std::string>{"08 38 00 00 46 00 00 00", "08 19 50 00 01 00 0e 5a"}));
    EXPECT_EQ(answer(Assign(kSelf, 71)),
              (std::vector<std::string>{"08 38 01 00 47 00 00 00", "08 19 01 00 01 00 0f 37"}));
    EXPECT_EQ(answer(Vote(1, 72)), std::vector<std::string>{"08 38 02 00 48 00 00 00"});
    EXPECT_TRUE(FindingDetails(session.server()).empty()) << session.server().Transcript();
}

TEST(StockPartyLoot, MalformedLinesAreRefused) {
    for (const char* line : {
             "party_loot",
             "party_loot gift item_id=1 loot_id=1",
             "party_loot private item_id=1",
             "party_loot private loot_id=3 item_id=1 candidates=1",
             "party_loot leader item_id=1 loot_id=2 candidates=1,2,3,4,5,6,7,8,9",
             "party_loot private item_id=1 loot_id=2 timeout=70000",
             "party_loot vote item_id=1 loot_id=2 colour=3",
         }) {
        Server server;
        EXPECT_THROW(server.LoadText(std::string(line) + "\n"), Error) << line;
    }
}

TEST_F(StockParty, ASecondVoteIsAFinding) {
    Answer(Invite(kBram));
    Answer(ActionOn(kPackWolf, 1));
    session_.server().SetStrict(false);
    EXPECT_EQ(Answer(Vote(1, 3)), std::vector<std::string>{});
    EXPECT_EQ(Answer(Vote(2, 3)), std::vector<std::string>{});
    EXPECT_EQ(Details(), std::vector<std::string>{"CLP_LOOT_VOTE: the hero voted on loot 3 already"});
    now_ms_ = kBotVoteDelayMs;
    EXPECT_EQ(Answer({}), std::vector<std::string>{"08 38 02 00 03 00 00 00"});
}

// The scenario above with the line of the party the hero finds itself in.
std::string SpawnScenario(const std::string& party) {
    std::string text = kScenario;
    text.insert(text.find("use stock"), party + "\n");
    return text;
}

// Cara's state: 50 % health, 25 % energy, at 12,14 of her location, active.
std::string CaraAt(const std::string& location) {
    return "0c 33 09 00 32 19 " + location + " 0c 0e 00";
}

class SpawnedParty : public testing::Test {
protected:
    explicit SpawnedParty(const std::string& party = "spawn party leader=8 members=8,9 after=1000 wander=9")
        : session_(SpawnScenario(party), kSelf) {
        session_.server().SetClock([this] { return now_; });
    }
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet, 48, 56); }
    std::vector<std::string> At(int64_t ms) {
        now_ = ms;
        return Answer({});
    }
    std::vector<std::string> Details() { return FindingDetails(session_.server()); }

    int64_t now_ = 0;
    WorldSession session_;
};

TEST_F(SpawnedParty, AMemberLeadsAndTheOneOutOfViewWanders) {
    EXPECT_EQ(At(999), std::vector<std::string>{});
    EXPECT_EQ(At(1000), (std::vector<std::string>{kBramJoins, kCaraJoins, "08 30 08 00 00 01 05 00",
                                                  kBramState, CaraAt("0b 0a 00")}));
    EXPECT_EQ(At(3999), std::vector<std::string>{});
    EXPECT_EQ(At(4000), std::vector<std::string>{CaraAt("0b 0b 00")});
    EXPECT_EQ(At(7000), std::vector<std::string>{CaraAt("0b 0a 00")});
    // Only the leader acts on others and the settings; the hero may leave.
    session_.server().SetStrict(false);
    for (const Bytes& packet : {Options(0, 1, 5), MakeLeader(kCara), Remove(kCara), Assign(kBram, 1)})
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    EXPECT_EQ(Answer(Remove(kSelf)), std::vector<std::string>{"04 32 07 00"});
    EXPECT_EQ(Details(), (std::vector<std::string>{
                             "CLP_GROUP_OPTIONS: only the leader changes the settings",
                             "CLP_GROUP_MAKE_LEADER: only the leader hands the lead on",
                             "CLP_GROUP_REMOVE: only the leader removes others",
                             "CLP_LOOT_ASSIGN: loot 1 is not the leader's to give",
                         }));
}

class LedSpawnedParty : public SpawnedParty {
protected:
    LedSpawnedParty() : SpawnedParty("spawn party leader=hero members=8,9 after=100") {}
};

TEST_F(LedSpawnedParty, TheHeroLeadsChecksTheSettingsAndGivesItselfAnItem) {
    EXPECT_EQ(At(100), (std::vector<std::string>{kBramJoins, kCaraJoins, "08 30 07 00 00 01 05 00",
                                                 kBramState, CaraAt("0b 0a 00")}));
    EXPECT_EQ(At(5000), std::vector<std::string>{});  // nobody wanders
    session_.server().SetStrict(false);
    for (const Bytes& packet : {Options(2, 0, 0), Options(1, 6, 0), Options(0, 0, 6)})
        EXPECT_EQ(Answer(packet), std::vector<std::string>{}) << HexDump(packet);
    EXPECT_EQ(Answer(Options(1, 5, 5)), std::vector<std::string>{"08 30 07 00 01 05 05 00"});
    EXPECT_EQ(Details(), (std::vector<std::string>{
                             "CLP_GROUP_OPTIONS: the first setting is 0 or 1",
                             "CLP_GROUP_OPTIONS: the second and third settings are levels 0 to 5",
                             "CLP_GROUP_OPTIONS: the second and third settings are levels 0 to 5",
                         }));
    session_.Answer(ActionOn(kPackWolf, 1));
    // Loot 2 is the leader's (item 1, durability 100): into the first bag slot, 14.
    EXPECT_EQ(session_.Answer(Assign(kSelf, 2), 25, 56),
              (std::vector<std::string>{"08 38 01 00 02 00 00 00", "08 19 01 00 01 00 0e 64"}));
    EXPECT_EQ(Details().size(), 3u) << session_.server().Transcript();
}

TEST(SpawnedPartyLine, BadLinesAreRefused) {
    for (const char* line : {
             "spawn party leader=hero\n",
             "spawn party leader=9 members=7\n",
             "spawn party leader=hero members=99\n",
             "spawn party leader=hero members=7 wander=8\n",
             "spawn party leader=hero members=7 after=-1\n",
             "spawn party members=7 colour=red\n",
             "spawn party leader=hero members=7\nspawn party leader=hero members=7\n",
         })
        ExpectSpawnLineRefused(line, "party");
}

}  // namespace
}  // namespace testserver
