// The stock trading bot over loopback: a trade opened by the hero's invite or a mark, the offers answered,
// the goods exchanged through the bag and the gold, the refusals and the bot's cancel, and the semantic
// findings of offers the hero cannot make.
#include "tools/testserver/trade_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/world_session.h"

namespace testserver {
namespace {

// Plays the hero's side of a trade against a scripted trader and compares the answering packets
// byte for byte. A full trade is an invite, an offer and a dialog answer, in that order, since an
// offer needs an open trade and an acceptance needs both offers. Gold, bag, transcript and
// findings are then read straight from the session's server. Tests that provoke findings turn
// strict mode off first, so that the connection outlives them.
constexpr uint16_t kBot = 4;

// For the sword, value is the bag slot it lies in, as in {kSword, 15}; for potions it is a number
// of units, which may span several stacks.
struct Entry {
    uint16_t item_id;
    uint8_t value;
};

// The size is 8 bytes plus 4 for each entry, so two entries make 16. An entry has its item id at
// +0 and its value at +2; the byte at +3 is not written here.
Bytes TradeOffer(uint32_t gold, std::initializer_list<Entry> entries) {
    ClientPacket packet(static_cast<uint8_t>(8 + 4 * entries.size()), 33);
    packet.U32(4, gold);
    size_t offset = 8;
    for (const Entry& entry : entries) {
        packet.U16(offset, entry.item_id).U8(offset + 2, entry.value);
        offset += 4;
    }
    return packet;
}

// Both arguments are pasted onto the end of an unfinished line, so a non-empty one must begin with
// a space. The text ends in a newline, which lets tests append whole lines to it.
std::string TradeScenario(const std::string& trader_keys, const std::string& bot_place = "") {
    return "option seed 5\n"
           "account tester password=secret1\n"
           "account wanderer password=wanderer\n"
           "server 1 name=\"Northwind\" flag=nw online=1\n"
           "hero 7 account=tester server=1 name=\"Aldric\" class=2 faction=3 gold=500 "
           "inventory=14:80:12:100,15:1:1:64,16:80:8:100\n"
           "hero 4 account=wanderer server=1 name=\"Bram\" class=1 faction=3" +
           bot_place +
           "\n"
           "spawn trader 4 offer=40:1:100,70:3:100 gold=50" +
           trader_keys +
           "\n"
           "use stock master\n"
           "use stock game\n"
           "use stock world\n"
           "use stock trade\n";
}

// First the name Bram, padded with zeros, then the bot's offer: 50 gold (32 hex), item 40 and item
// 70. The ring's entry carries its durability 100 (64 hex), the flasks' entry their count 3.
const std::vector<std::string> kOpened = {"0c 42 42 72 61 6d 00 00 00 00 00 00",
                                          "10 43 00 00 32 00 00 00 28 00 64 00 46 00 03 00"};
// The third byte is the outcome: 1 when the bot agrees, 0 when the trade ends, 2 to 4 for its
// refusals.
const std::string kConfirm = "04 44 01 00";

class StockTrade : public testing::Test {
protected:
    explicit StockTrade(const std::string& keys = "") : session_(TradeScenario(keys), 7) {}
    std::vector<std::string> Answer(const Bytes& packet) { return session_.Answer(packet); }
    const Hero& Aldric() { return *server_.GetWorld().FindHero(7); }

    // Must stay declared above server_, which is bound to this session's server during
    // construction.
    WorldSession session_;
    Server& server_ = session_.server();
};

// The 15 potions take all 8 of slot 16 and 7 of the 12 in slot 14, leaving 5 there. The sword
// frees slot 15 for the ring, and the flasks go to slot 16. Gold ends at 500 - 120 + 50 = 430,
// which is 01ae hex in the cash packet.
TEST_F(StockTrade, TheInvitedBotTradesItsGoodsForTheHeros) {
    EXPECT_EQ(Answer(ActionOn(kBot, 4)), kOpened);
    // 15 potions of the two stacks and the sword in slot 15, with 120 gold.
    EXPECT_EQ(Answer(TradeOffer(120, {{kPotion, 15}, {kSword, 15}})), std::vector<std::string>{kConfirm});
    // The potions leave the last stack first; the ring and the three flasks take the freed slots.
    EXPECT_EQ(Answer(DialogAnswer(1)),
              (std::vector<std::string>{"08 19 50 00 05 00 0e 64", "08 19 28 00 01 00 0f 64",
                                        "08 19 46 00 03 00 10 64", "0c 21 00 00 ae 01 00 00 00 00 00 00",
                                        "04 44 00 00"}));
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});  // the player closes the ended trade
    EXPECT_EQ(Aldric().gold, 430u);
    EXPECT_EQ(Aldric().inventory.size(), 3u);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// The bot agrees even to an offer of nothing. Answering 0 after its confirmation leaves the gold
// alone, and the next invite brings the full opening packets again.
TEST_F(StockTrade, AnEmptyOfferTradesForTheBotsGoodsAndACancelEndsQuietly) {
    Answer(ActionOn(kBot, 4));
    EXPECT_EQ(Answer(TradeOffer(0, {})), std::vector<std::string>{kConfirm});
    EXPECT_EQ(Answer(DialogAnswer(0)), std::vector<std::string>{});
    EXPECT_EQ(Aldric().gold, 500u);
    // Opened again, it starts over.
    EXPECT_EQ(Answer(ActionOn(kBot, 4)), kOpened);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST(StockTradeKeys, TheRefusalsComeOnceAndTheCancelEndsTheTrade) {
    struct Case {
        const char* keys;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // The same offer is sent twice, and first and second are its answers. A refusal is used up by
    // the first; an empty second marks the case where the trade is already over.
    const Case cases[] = {
        {" refuse=2", {"04 44 02 00"}, {kConfirm}},
        {" refuse=3", {"04 44 03 00"}, {kConfirm}},
        {" refuse=4", {"04 44 04 00"}, {kConfirm}},
        {" cancel=1", {"04 44 00 00"}, {}},
    };
    for (const Case& c : cases) {
        WorldSession session(TradeScenario(c.keys), 7);
        session.server().SetStrict(false);
        EXPECT_EQ(session.Answer(ActionOn(kBot, 4)), kOpened);
        EXPECT_EQ(session.Answer(TradeOffer(10, {})), c.first) << c.keys;
        EXPECT_EQ(session.Answer(TradeOffer(10, {})), c.second) << c.keys;
        // After the cancel the ended trade takes the player's close, but no further offer.
        const size_t findings = c.second.empty() ? 1 : 0;
        EXPECT_EQ(session.server().Findings().size(), findings) << c.keys << session.server().Transcript();
    }
}

TEST(StockTradeKeys, AMarkOpensTheTradeAndABotOutOfViewDoesNot) {
    // The mark is reached once the hero is selected, which happens while the session is being
    // built, so the trade is open before the test sends anything.
    WorldSession marked(TradeScenario(" open=trade") + "expect game CLP_SELECT_HERO\nmark trade\n", 7);
    EXPECT_NE(marked.server().Transcript().find("Bram opens a trade"), std::string::npos)
        << marked.server().Transcript();
    EXPECT_EQ(marked.Answer(TradeOffer(0, {})), std::vector<std::string>{kConfirm});

    WorldSession away(TradeScenario("", " location=11,10,0"), 7);
    EXPECT_EQ(away.Answer(ActionOn(kBot, 4)), std::vector<std::string>{});
    EXPECT_NE(away.server().Transcript().find("not in view"), std::string::npos);
}

TEST(StockTradeKeys, AnInviteOfAHeroWhoDoesNotTradeIsNotedAndOfNoOtherHeroAFinding) {
    WorldSession session(TradeScenario("") + "hero 5 account=wanderer server=1 name=\"Cara\" class=0 faction=3\n",
                         7);
    session.server().SetStrict(false);
    EXPECT_EQ(session.Answer(ActionOn(5, 4)), std::vector<std::string>{});
    EXPECT_NE(session.server().Transcript().find("Cara does not trade"), std::string::npos);
    EXPECT_TRUE(session.server().Findings().empty()) << session.server().Transcript();
    // Id 7 is the inviting hero himself and 99 is nobody in the scenario. Both are findings,
    // unlike Cara, who exists but has no trader line.
    for (uint16_t id : {uint16_t{7}, uint16_t{99}})
        EXPECT_EQ(session.Answer(ActionOn(id, 4)), std::vector<std::string>{}) << id;
    const std::vector<std::string> details = FindingDetails(session.server());
    ASSERT_EQ(details.size(), 2u) << session.server().Transcript();
    EXPECT_NE(details[0].find("no other hero"), std::string::npos) << details[0];
}

// Each rejected step adds exactly one finding, so the details line up with the steps in the order
// they are sent.
TEST_F(StockTrade, OffersTheHeroCannotMakeAreFindings) {
    server_.SetStrict(false);
    EXPECT_EQ(Answer(TradeOffer(0, {})), std::vector<std::string>{});  // no trade open
    Answer(ActionOn(kBot, 4));
    EXPECT_EQ(Answer(DialogAnswer(1)), std::vector<std::string>{});                // accepted too soon
    EXPECT_EQ(Answer(TradeOffer(501, {})), std::vector<std::string>{});            // gold beyond 500
    EXPECT_EQ(Answer(TradeOffer(0, {{0, 3}})), std::vector<std::string>{});        // a gap
    EXPECT_EQ(Answer(TradeOffer(0, {{kSword, 16}})), std::vector<std::string>{});  // slot 16 holds potions
    EXPECT_EQ(Answer(TradeOffer(0, {{kSword, 15}, {kSword, 15}})), std::vector<std::string>{});   // twice
    // Each count fits by itself; it is the sum over the entries that passes the 12 + 8 potions
    // held.
    EXPECT_EQ(Answer(TradeOffer(0, {{kPotion, 15}, {kPotion, 6}})), std::vector<std::string>{});  // 21 of 20
    const std::vector<std::string> details = FindingDetails(server_);
    ASSERT_EQ(details.size(), 7u) << server_.Transcript();
    EXPECT_NE(details[0].find("no trade"), std::string::npos) << details[0];
    EXPECT_NE(details[1].find("before both offers"), std::string::npos) << details[1];
    EXPECT_NE(details[2].find("501 gold"), std::string::npos) << details[2];
    EXPECT_NE(details[3].find("empty entry"), std::string::npos) << details[3];
    EXPECT_NE(details[4].find("bag slot 16"), std::string::npos) << details[4];
    EXPECT_NE(details[5].find("bag slot 15"), std::string::npos) << details[5];
    EXPECT_NE(details[6].find("fewer units"), std::string::npos) << details[6];
    // The rejected offers left the trade open, and 20 potions is the most the bag can cover.
    EXPECT_EQ(Answer(TradeOffer(0, {{kPotion, 20}})), std::vector<std::string>{kConfirm});
    EXPECT_EQ(Aldric().gold, 500u);
}

TEST(StockTradeSpawns, MalformedSpawnLinesAreErrors) {
    const char* lines[] = {
        "spawn trader 9 offer=80:3:100\n",           // no such hero
        "spawn trader 7 offer=999:1:100\n",          // no such item
        "spawn trader 7 offer=1:2:100\n",            // a single item twice in one entry
        "spawn trader 7 offer=80:21:100\n",          // more than a slot holds
        "spawn trader 7 offer=80:3:100 refuse=5\n",  // no such refusal
        "spawn trader 7 price=3\n",                  // no such key
    };
    for (const char* line : lines)
        ExpectSpawnLineRefused(line, "trade");
}

}  // namespace
}  // namespace testserver
