// Malformed and misplaced client packets become findings, in the order framing, type, state, schema,
// semantics, expectations; in strict mode the offending connection is closed.
#include <gtest/gtest.h>

#include "tests/tools/testserver/test_client.h"
#include "tools/testserver/crypto.h"
#include "tools/testserver/server.h"

namespace testserver {
namespace {

// Sends wrong or misplaced packets over loopback to a server in the same process and checks the
// finding each one leaves. Small builders make the packets, either from named fields through
// Encode or by patching bytes that must be wrong. The table of BadPacket cases runs through one
// parameterized test, which loads a script, connects, writes everything and pumps until the
// finding and the close arrive. The remaining tests cover a cut-off packet, non-strict mode,
// allowed packets and checks added in code. The server only advances while it is polled, so every
// wait goes through PumpUntil.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

Bytes Hash(const char* text) {
    Digest digest = DoubleSha256(text);
    return Bytes(digest.begin(), digest.end());
}

Bytes MasterLogin(int client_kind = 1) {
    return Encode("CLP_MASTER_LOGIN",
                  {{"login_hash", Value::Raw(Hash("tester"))}, {"client_kind", client_kind}});
}
// 34 bytes: the two header bytes and a 32-byte digest of the account name. Only "tester" holds a
// session code, so another name passes the schema and fails in semantics.
Bytes GameLogin(const char* account = "tester") {
    return Encode("CLP_LOGIN", {{"login_hash", Value::Raw(Hash(account))}});
}
// Nine bytes: header, two cells of two bytes and a location of three. Only the target column
// varies; columns run from 0 to 27, so 28 is the first one outside the grid.
Bytes MoveRequest(int x = 12) {
    return Encode("CLP_MOVE", {{"dest", Cell{x, 7}}, {"start", Cell{12, 7}}, {"loc", Location{128, 128, 0}}});
}
Bytes Action(int kind, int skill) {
    return Encode("CLP_ACTION", {{"target", 501}, {"cell", Cell{3, 4}}, {"kind", kind}, {"skill", skill}});
}
// Builds the text by hand so that the declared count can disagree with the units present. Each
// unit is an 'a' followed by a zero byte, which the loop writes from byte 5 on. Chat(1, 2) is 6
// bytes long but declares two units, which would need 8; Chat(61, 61) agrees with itself and is
// one unit over the limit.
Bytes Chat(size_t units, size_t declared) {
    Bytes bytes(4 + 2 * units, 'a');
    bytes[0] = static_cast<uint8_t>(bytes.size()), bytes[1] = 15;
    bytes[2] = static_cast<uint8_t>(declared), bytes[3] = 0;
    for (size_t i = 5; i < bytes.size(); i += 2)
        bytes[i] = 0;
    return bytes;
}
// Encode is handed at most five entries; further ones are appended as raw bytes in the same
// layout: id 20, value 1 and a zero byte. The size byte is rewritten last, so six entries give 8 +
// 24 = 32 and framing still holds.
Bytes TradeOfferRequest(size_t items) {
    FieldValues fields = {{"gold", 5}};
    std::vector<Value> entries(std::min<size_t>(items, 5), Value::List({20, 1}));
    fields.push_back({"items", Value::List(entries)});
    Bytes bytes = Encode("CLP_TRADE_OFFER", fields);
    for (size_t i = 5; i < items; ++i)
        bytes.insert(bytes.end(), {20, 0, 1, 0});
    bytes[0] = static_cast<uint8_t>(bytes.size());
    return bytes;
}
// Copies the name in as raw bytes after the header, so that it can hold bytes that are not valid
// text. It must fit inside the encoded packet, since std::copy does not check.
Bytes IgnoreAdd(Bytes name) {
    Bytes bytes = Encode("CLP_IGNORE_ADD", {});
    std::copy(name.begin(), name.end(), bytes.begin() + 2);
    return bytes;
}

// Scenario openings that bring a session into a state.
const char kAfterMasterLogin[] = "expect master CLP_MASTER_LOGIN\n";
// Leaves the session just past the login answer, where the one request of the action is due.
const char kMasterAnswered[] =
    "expect master CLP_MASTER_LOGIN\nsend master SVP_MASTER_LOGIN_DATA\nexpect master "
    "CLP_MASTER_LOGIN_ANSWER\n";
const char kAfterGameLogin[] = "expect game CLP_LOGIN\n";
// The send step runs as soon as the login is matched, so a packet written together with the login
// already meets a session that is in the world.
const char kInWorld[] = "expect game CLP_LOGIN\nsend game SVP_ENTER_LOCATION lpos=5,5 wpos=128,128,0\n";
// Offers hero 11 only, so selecting 12 is in the right state but names no offered hero.
const char kHeroChoice[] =
    "expect game CLP_LOGIN\nsend game SVP_ACCOUNT_HERO id=11 name=\"Ann\"\nsend game SVP_COMMAND command=0\n";

// One table row. The last packet is the bad one and those before it must pass. The rule is
// compared exactly, the detail only as a part of the finding's text. The name becomes the test's
// suffix, so it must be unique and made of letters, digits and underscores.
struct BadPacket {
    const char* name;
    SessionKind kind;
    const char* opening;
    std::vector<Bytes> packets;  // written in one go
    const char* rule;
    const char* detail;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadPacket. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const BadPacket& c, std::ostream* out) {
    *out << c.name;
}

// A world with the account "tester" (password "secret1"), game server 1 online with a session code
// issued to "tester", game server 2 offline.
class Validation : public testing::Test {
protected:
    // The account must be loaded before a code is issued to it. Issuing the code here lets game
    // sessions log in without visiting the master server first. Port 0 has the system pick free
    // ports, which Connect then asks the server for.
    void SetUp() override {
        server_.LoadText(
            "account tester password=secret1\n"
            "server 1 name=\"Northwind\" online=1\n"
            "server 2 name=\"Southmere\" online=0\n");
        server_.GetWorld().IssueSessionCode("tester", 1);
        server_.Listen("127.0.0.1", 0);
    }

    // Returns only once the server has taken the connection in, since the tests then look at its
    // first session.
    void Connect(SessionKind kind) {
        ASSERT_TRUE(
            client_.Connect(kind == SessionKind::kMaster ? server_.MasterPort() : server_.GamePort(1)));
        ASSERT_TRUE(PumpUntil(server_, client_, [&] { return !server_.Sessions().empty(); }));
    }

    // One send for all packets, so the bad one is already under way when the server handles those
    // before it and no reply has to be awaited in between.
    void Write(const std::vector<Bytes>& packets) {
        Bytes all;
        for (const Bytes& packet : packets)
            all.insert(all.end(), packet.begin(), packet.end());
        ASSERT_TRUE(client_.SendBytes(all));
    }

    bool AwaitFinding() {
        return PumpUntil(server_, client_, [&] { return !server_.Findings().empty(); });
    }

    Server server_;
    PlainSocketClient client_;
};

class BadPackets : public Validation, public testing::WithParamInterface<BadPacket> {};

TEST_P(BadPackets, BecomeAFindingAndCloseTheConnection) {
    const BadPacket& c = GetParam();
    // Adds to what SetUp loaded, and must come before the connection so that the steps are waiting
    // when the first packet arrives.
    server_.LoadText(c.opening);
    Connect(c.kind);
    Write(c.packets);
    ASSERT_TRUE(AwaitFinding()) << server_.Transcript();
    const Finding& finding = server_.Findings().front();
    EXPECT_EQ(finding.rule, c.rule) << server_.Transcript();
    EXPECT_NE(finding.detail.find(c.detail), std::string::npos) << finding.ToString();
    // The finding may keep only the start of a long packet, so the dump is cut to the recorded
    // length before comparing.
    EXPECT_EQ(finding.hex, HexDump(c.packets.back()).substr(0, finding.hex.size()));
    EXPECT_EQ(finding.session, server_.Sessions().front()->Id());
    EXPECT_TRUE(PumpUntil(server_, client_, [&] { return client_.IsClosed(); }));
    // Checked after the close: neither the valid packets before the bad one nor the closing itself
    // may add a finding.
    EXPECT_EQ(server_.Findings().size(), 1u) << server_.Transcript();
}

const SessionKind M = SessionKind::kMaster, G = SessionKind::kGame;

// The rows follow the order of the checks, and the first check that fails names the rule. A row
// for a later rule must therefore satisfy all the earlier ones: the pong with value 6 needs a ping
// of 5 sent first, or it would fail on state instead of semantics. The last row is well formed and
// allowed in the world, and fails only because no step expects it. Several openings are empty
// because their packet fails before expectations are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPackets,
    testing::Values(
        BadPacket{"length_byte", M, "", {ParseHex("0100")}, "framing", "length byte 1 is below 2"},
        BadPacket{"master_type",
                  M,
                  kAfterMasterLogin,
                  {MasterLogin(), ParseHex("0209")},
                  "type",
                  "type 9 is no client packet of the master server"},
        BadPacket{
            "game_type_2", G, kInWorld, {GameLogin(), ParseHex("0202")}, "type", "type 2 is never sent"},
        BadPacket{"request_first",
                  M,
                  "",
                  {ParseHex("0202")},
                  "state",
                  "CLP_MASTER_GET_SERVERS before CLP_MASTER_LOGIN"},
        BadPacket{"second_login",
                  M,
                  kAfterMasterLogin,
                  {MasterLogin(), MasterLogin()},
                  "state",
                  "a second CLP_MASTER_LOGIN"},
        BadPacket{"answer_without_data",
                  M,
                  kAfterMasterLogin,
                  {MasterLogin(), Encode("CLP_MASTER_LOGIN_ANSWER", {})},
                  "state",
                  "without SVP_MASTER_LOGIN_DATA"},
        BadPacket{"not_the_request",
                  M,
                  kMasterAnswered,
                  {MasterLogin(), Encode("CLP_MASTER_LOGIN_ANSWER", {}), Encode("CLP_MASTER_PONG", {})},
                  "state",
                  "between the login answer and the action's request"},
        BadPacket{"code_answer_without_code",
                  M,
                  kAfterMasterLogin,
                  {MasterLogin(), Encode("CLP_MASTER_CODE_ANSWER", {{"code", "ab"}})},
                  "state",
                  "without SVP_MASTER_CODE"},
        BadPacket{"world_before_location",
                  G,
                  kAfterGameLogin,
                  {GameLogin(), MoveRequest()},
                  "state",
                  "CLP_MOVE before SVP_ENTER_LOCATION"},
        BadPacket{"hero_outside_choice",
                  G,
                  kInWorld,
                  {GameLogin(), Encode("CLP_SELECT_HERO", {{"id", 11}})},
                  "state",
                  "outside the hero choice"},
        BadPacket{"pong_without_ping",
                  G,
                  kInWorld,
                  {GameLogin(), Encode("CLP_PONG", {})},
                  "state",
                  "CLP_PONG without SVP_PING"},
        BadPacket{"size",
                  G,
                  kInWorld,
                  {GameLogin(),
                   [] {
                       Bytes move = MoveRequest();
                       move.push_back(0);
                       // Raised to match the added byte, so that framing passes and the schema
                       // sees a packet of 10 bytes. Left at 9, the extra zero would be taken as
                       // the start of another packet.
                       move[0] = 10;
                       return move;
                   }()},
                  "schema",
                  "size 10 does not fit CLP_MOVE (9 bytes)"},
        BadPacket{"action_padding",
                  G,
                  kInWorld,
                  {GameLogin(), With(Action(1, 0), 11, 1)},
                  "schema",
                  "byte 11 must be zero"},
        BadPacket{"login_padding", M, "", {With(MasterLogin(), 34, 1)}, "schema", "byte 34 must be zero"},
        BadPacket{"chat_too_long", G, kInWorld, {GameLogin(), Chat(61, 61)}, "schema", "61 elements"},
        BadPacket{"chat_count_and_size",
                  G,
                  kInWorld,
                  {GameLogin(), Chat(1, 2)},
                  "schema",
                  "size 6 does not fit CLP_CHAT_MSG (4 + 2n (n <= 60) bytes)"},
        BadPacket{"empty_cache_request",
                  G,
                  kInWorld,
                  {GameLogin(), ParseHex("04060000")},
                  "schema",
                  "(4 + 12n (1 <= n <= 20) bytes), 0 elements"},
        BadPacket{"trade_entry_padding",
                  G,
                  kInWorld,
                  {GameLogin(), With(TradeOfferRequest(1), 11, 1)},
                  "schema",
                  "byte 11 (items element 0) must be zero"},
        BadPacket{"trade_six_entries", G, kInWorld, {GameLogin(), TradeOfferRequest(6)}, "schema", "6 elements"},
        BadPacket{"name_not_utf8",
                  G,
                  kInWorld,
                  {GameLogin(), IgnoreAdd({0x41, 0xff})},
                  "schema",
                  "text name is not UTF-8"},
        BadPacket{"name_not_padded",
                  G,
                  kInWorld,
                  {GameLogin(), IgnoreAdd({0x41, 0x00, 0x42})},
                  "schema",
                  "text name is not zero-padded"},
        BadPacket{"client_kind", M, "", {MasterLogin(3)}, "semantics", "client_kind=3 is outside 1..2"},
        BadPacket{"channel_id",
                  M,
                  "registration channel=7 event=3\n",
                  {Encode("CLP_MASTER_REGISTER", {{"channel_id", 8}, {"event_id", 3}, {"client_kind", 1}})},
                  "semantics",
                  "channel_id=8 is not channel.ini's 7"},
        BadPacket{"event_id",
                  M,
                  "registration channel=7 event=3\n",
                  {Encode("CLP_MASTER_REGISTER", {{"channel_id", 7}, {"event_id", 0}, {"client_kind", 2}})},
                  "semantics",
                  "event_id=0 is not channel.ini's 3"},
        BadPacket{"cell_outside_grid",
                  G,
                  kInWorld,
                  {GameLogin(), MoveRequest(28)},
                  "semantics",
                  "dest=28,7 is outside 0..27"},
        BadPacket{"pong_value",
                  G,
                  "expect game CLP_LOGIN\nsend game SVP_ENTER_LOCATION\nsend game SVP_PING value=5\n",
                  {GameLogin(), Encode("CLP_PONG", {{"value", 6}})},
                  "semantics",
                  "value=6 does not echo the ping's 5"},
        BadPacket{"game_answer",
                  G,
                  "expect game CLP_LOGIN\nsend game SVP_LOGIN_DATA\n",
                  {GameLogin(), Encode("CLP_LOGIN_ANSWER", {})},
                  "semantics",
                  "does not answer the challenge under the session code"},
        BadPacket{"no_session_code",
                  G,
                  "",
                  {GameLogin("nobody")},
                  "semantics",
                  "names no account holding a session code for game server 1"},
        BadPacket{"hero_not_offered",
                  G,
                  kHeroChoice,
                  {GameLogin(), Encode("CLP_SELECT_HERO", {{"id", 12}})},
                  "semantics",
                  "id=12 is no hero of the hero list"},
        BadPacket{"unknown_server",
                  M,
                  kMasterAnswered,
                  {MasterLogin(), Encode("CLP_MASTER_LOGIN_ANSWER", {}),
                   Encode("CLP_MASTER_CONNECT_TO_GAME", {{"srv_id", 9}})},
                  "semantics",
                  "srv_id=9 names no game server"},
        BadPacket{"offline_server",
                  M,
                  kMasterAnswered,
                  {MasterLogin(), Encode("CLP_MASTER_LOGIN_ANSWER", {}),
                   Encode("CLP_MASTER_CONNECT_TO_GAME", {{"srv_id", 2}})},
                  "semantics",
                  "srv_id=2 names a game server that is offline"},
        BadPacket{"skill_without_skill_use",
                  G,
                  kInWorld,
                  {GameLogin(), Action(1, 4)},
                  "semantics",
                  "only a skill use names a skill"},
        BadPacket{"unexpected",
                  G,
                  kInWorld,
                  {GameLogin(), ParseHex("020a")},
                  "unexpected",
                  "unexpected packet CLP_CANCEL_ACTION"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Validation, AConnectionEndingInsideAPacketIsAFraming) {
    server_.Expect(SessionSelector::Game(), "CLP_LOGIN");
    Connect(SessionKind::kGame);
    Bytes login = GameLogin();
    ASSERT_TRUE(client_.SendBytes(Bytes(login.begin(), login.begin() + 3)));
    // Waits until the three bytes are in the server's buffer, so that the close is sure to fall
    // inside a packet the server has begun to receive.
    ASSERT_TRUE(PumpUntil(server_, client_, [&] { return server_.Sessions()[0]->BufferedBytes() == 3; }));
    client_.Close();
    ASSERT_TRUE(AwaitFinding());
    EXPECT_EQ(server_.Findings()[0].rule, "framing");
    EXPECT_EQ(server_.Findings()[0].detail, "the connection ended inside a packet (3 of 34 bytes)");
}

TEST_F(Validation, WithoutStrictModeTheSessionGoesOn) {
    server_.SetStrict(false);
    // Steps count from 0: the login and the send are 0 and 1, so the expect of CLP_MOVE is step 2.
    // The bad action does not use it up, and the move behind it still carries the script to the
    // mark.
    server_.LoadText(std::string(kInWorld) + "expect game CLP_MOVE\nmark moved\n");
    Connect(SessionKind::kGame);
    Write({GameLogin(), With(Action(1, 0), 11, 1), MoveRequest()});
    ASSERT_TRUE(PumpUntil(server_, client_, [&] { return server_.Reached("moved"); }))
        << server_.Transcript();
    ASSERT_EQ(server_.Findings().size(), 1u);
    EXPECT_EQ(server_.Findings()[0].rule, "schema");
    EXPECT_EQ(server_.Findings()[0].step, 2);  // the expect of CLP_MOVE was current
    EXPECT_TRUE(server_.Sessions()[0]->IsOpen());
}

// The same 020a is a finding in the table's last row. One allow line covers both copies here, and
// neither disturbs the expected move.
TEST_F(Validation, AllowedPacketsNeedNoRuleOrExpectation) {
    server_.LoadText(std::string(kInWorld) + "allow game CLP_CANCEL_ACTION\nexpect game CLP_MOVE\n");
    Connect(SessionKind::kGame);
    Write({GameLogin(), ParseHex("020a"), ParseHex("020a"), MoveRequest()});
    ASSERT_TRUE(PumpUntil(server_, client_, [&] { return server_.StepsDone(); })) << server_.Transcript();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(Validation, ChecksAddedInCodeRunAfterTheBuiltInOnes) {
    server_.LoadText(kInWorld);
    // An empty string means the packet passes; other text becomes the detail of a semantics
    // finding. Element 2 of loc is the layer, after the two map coordinates.
    server_.AddCheck("CLP_MOVE", [](Session& session, const Packet& packet) {
        return session.State().in_world && packet.Get("loc").list()[2].number() != 0 ? "not on layer 0" : "";
    });
    // An empty handler is enough to make moves expected, so the valid first move does not end as
    // an unexpected packet.
    server_.On(SessionSelector::Game(), "CLP_MOVE", {}, [](Session&, const Packet&) {});
    Connect(SessionKind::kGame);
    Write(
        {GameLogin(), MoveRequest(),
         Encode("CLP_MOVE", {{"dest", Cell{1, 1}}, {"start", Cell{1, 1}}, {"loc", Location{128, 128, 1}}})});
    ASSERT_TRUE(AwaitFinding());
    EXPECT_EQ(server_.Findings()[0].rule, "semantics");
    EXPECT_EQ(server_.Findings()[0].detail, "not on layer 0");
    // The dump shows that the second move was caught: cells 1,1 twice, then 128,128 (80 80 hex)
    // and layer 1.
    EXPECT_EQ(server_.Findings()[0].hex, "09 08 01 01 01 01 80 80 01");
}

}  // namespace
}  // namespace testserver
