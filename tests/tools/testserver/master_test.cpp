// The stock master server over loopback, driven by a small client that writes its packets field by field
// and reads the server's at their offsets: versions, login, the three requests, registration with and
// without the picture code, pings, scenario messages, and SVP_MASTER_END_SESSION before every close.
#include "tools/testserver/master_behaviour.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/tools/testserver/client_packets.h"
#include "tests/tools/testserver/test_client.h"

namespace testserver {
namespace {

// ---- the client's side of the master, written from its packet tables

// UTF-16 text of a `count`-unit field, up to its first zero unit.
std::u16string Utf16At(const Bytes& p, size_t at, size_t count) {
    std::u16string text;
    // The bound on i lets a field filled to its last unit end without a zero. `count` is in units,
    // not bytes: 50 units at offset 8 cover bytes 8 to 107, so the next field starts at 108.
    for (size_t i = 0; i < count && U16At(p, at + 2 * i) != 0; ++i)
        text += static_cast<char16_t>(U16At(p, at + 2 * i));
    return text;
}

// The value sits at offset 4, the same place as in the server's ping, which the ping test reads as
// "08 09 00 00 4d 00 00 00".
Bytes Pong(uint32_t value) {
    return ClientPacket(8, 4).U32(4, value);
}
Bytes GetSmsList() {
    return ClientPacket(2, 5);
}
// The offsets are pinned byte by byte in RegisterMatchesTheTable, so a slip here shows there and
// not just as an odd answer from the master.
Bytes Register(std::string_view login, std::string_view password, uint32_t channel_id, uint32_t event_id) {
    return ClientPacket(56, 6)
        .Put(2, login)
        .Put(22, password)
        .U32(44, channel_id)
        .U32(48, event_id)
        .U32(52, 1);
}
// Two header bytes and four for the digits: a four-digit code fills the packet whole, with no
// terminating zero.
Bytes CodeAnswer(std::string_view code) {
    return ClientPacket(6, 7).Put(2, code);
}

// Server packet types of the master.
enum : uint8_t {
    kServerInfo = 0,
    kGameVersion = 1,
    kLoginData = 2,
    kTmpBan = 3,
    kGameServerInfo = 4,
    kGameServerStatus = 5,
    kGameServerHeroes = 6,
    kServersEnd = 7,
    kConnectToGame = 8,
    kPing = 9,
    // Type 10 has no name here; the scenario test meets it as the warning message and compares its
    // raw bytes, "04 0a 04 00".
    kErrorMessage = 11,
    kEndSession = 12,
    kAddSms = 13,
    kSmsEnd = 14,
    kCode = 15,
    kInfoMessage = 16,
};

// Comparing the whole list of types checks order and number of packets at once. at() throws on a
// packet of fewer than two bytes instead of reading past its end.
std::vector<uint8_t> TypesOf(const std::vector<Bytes>& packets) {
    std::vector<uint8_t> types;
    for (const Bytes& packet : packets)
        types.push_back(packet.at(1));
    return types;
}

// The data is chosen for the tests: server 2 is offline and so gets no status or heroes packet,
// and server 3 has a name with two-byte characters that is too long for the hand-over packet.
// Changing a server or an offer changes the packet counts expected below.
const char kMasterWorld[] =
    "option seed 7\n"
    "account tester password=secret1\n"
    "server 1 name=\"Northwind\" flag=nw online=1 load=1 heroes=2/6\n"
    "server 2 name=\"Southmere\" flag=sm online=0\n"
    "server 3 name=\"Châteaux d'Aubergière\" flag=fr online=1 load=4 heroes=0/1\n"
    "sms phone=\"5551230\" message=\"DM GOLD 100\" description=\"100 gold coins\" price=\"1.00 EUR\"\n"
    "sms phone=\"5551231\" message=\"DM GOLD 500\" description=\"500 gold coins\" price=\"4.00 EUR\"\n"
    "use stock master\n";

// One connection after another to the stock master on the manual clock.
class StockMaster : public testing::Test {
protected:
    void SetUp() override {
        // The lambda reads now_ at each call, so a test moves the server's time just by assigning
        // to now_.
        server_.SetClock([this] { return now_; });
        server_.LoadText(kMasterWorld);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // MasterPort() tells which one it was.
        server_.Listen("127.0.0.1", 0);
    }

    // Connects a fresh client and takes the two version packets, which come at once.
    void Connect() {
        // A failed ASSERT_ returns from this helper alone; the caller goes on with its next line.
        client_ = std::make_unique<PlainSocketClient>();
        ASSERT_TRUE(client_->Connect(server_.MasterPort()));
        // Both packets are taken here so that the next call of Next() yields the first packet that
        // belongs to the test itself.
        EXPECT_EQ(HexDump(Next()), "06 00 00 00 03 00");
        EXPECT_EQ(HexDump(Next()), "0a 01 00 04 04 00 00 00 00 00");
    }
    Bytes Next() {
        std::optional<Bytes> packet = ReceiveNext(server_, *client_);
        EXPECT_TRUE(packet.has_value()) << server_.Transcript();
        // ASSERT_ needs a void function, so a missing packet is recorded by EXPECT_ and two bytes
        // are returned: callers can still read packet[1], and 0xff matches none of the master's
        // types.
        return packet.value_or(Bytes{0, 0xff});
    }
    // Logs in and writes the answer and the request together, as the client's login-data handler does.
    void LogIn(std::string_view login, std::string_view password, const Bytes& request) {
        Connect();
        ASSERT_TRUE(client_->SendPacket(LoginPacket(login, 1)));
        Bytes login_data = Next();
        // The answer below is built from this packet, so its size is checked first. RefusedLogins
        // passes through here too: an unknown account must get login data of the same form, and
        // the refusal comes only after the answer.
        ASSERT_EQ(login_data.size(), 252u);
        EXPECT_EQ(login_data[1], kLoginData);
        EXPECT_EQ(U16At(login_data, 2), 0);
        // Joined into one send, the request is already under way when the master judges the
        // answer. That is how RefusedLogins can show that a refused login's request goes unserved.
        ASSERT_TRUE(client_->SendPacket(Join(LoginAnswer(login_data, password), request)));
    }
    // The packets up to and including SVP_MASTER_END_SESSION.
    std::vector<Bytes> UntilEndSession() { return ReceiveThrough(server_, *client_, kEndSession); }
    // The client drops the connection after SVP_MASTER_END_SESSION, as its handler does; nothing may have
    // followed that packet.
    void Hangup() {
        // One update takes in whatever has arrived since the last packet, so a packet sent after
        // the end would show up in the next line.
        client_->Update();
        EXPECT_FALSE(client_->Receive().has_value());
        client_->Close();
        const Session* session = server_.Newest(SessionSelector::Master());
        // Waits until the server has noticed the close. Without this the transcript might not yet
        // hold its "closed by the client" line, and the next Connect() would overlap the old
        // session.
        EXPECT_TRUE(PumpUntil(server_, *client_, [&] { return !session->IsOpen(); }));
    }

    // Milliseconds; they stand still unless a test moves them. Declared before server_, whose
    // clock reads it, so that it is destroyed after the server.
    int64_t now_ = 1000;
    Server server_;
    std::unique_ptr<PlainSocketClient> client_;
};

TEST_F(StockMaster, ListsEveryServerWithItsInfoFirst) {
    // Adds to the world loaded in SetUp. The mark is reached only once the expected request has
    // come in, which Reached("listed") checks at the end.
    server_.LoadText("expect master CLP_MASTER_GET_SERVERS\nmark listed\n");
    LogIn("tester", "secret1", GetServers());
    std::vector<Bytes> packets = UntilEndSession();
    // Three packets for each of the two online servers, one for the offline server, then the two
    // ends: 3 + 1 + 3 + 2 = 9.
    ASSERT_EQ(TypesOf(packets), (std::vector<uint8_t>{kGameServerInfo, kGameServerStatus, kGameServerHeroes,
                                                      kGameServerInfo, kGameServerInfo, kGameServerStatus,
                                                      kGameServerHeroes, kServersEnd, kEndSession}))
        << server_.Transcript();

    const Bytes& north = packets[0];
    ASSERT_EQ(north.size(), 112u);
    // 0x70 is the size, 112, and 04 the type; byte 2 is the online flag and the id follows at
    // offset 4, low byte first.
    EXPECT_EQ(HexDump(Slice(north, 0, 8)), "70 04 01 01 01 00 00 00");
    EXPECT_EQ(Utf16At(north, 8, 50), u"Northwind");
    // Bytes 104 to 107 are the last two units of the 50-unit name, still zero; the flag "nw"
    // starts at 108.
    EXPECT_EQ(HexDump(Slice(north, 104, 8)), "00 00 00 00 6e 77 00 00");
    EXPECT_EQ(HexDump(packets[1]), "08 05 01 01 01 00 00 00");
    EXPECT_EQ(HexDump(packets[2]), "08 06 02 06 01 00 00 00");

    const Bytes& south = packets[3];  // offline: no status follows
    EXPECT_EQ(south[2], 0);
    EXPECT_EQ(U32At(south, 4), 2u);
    EXPECT_EQ(Utf16At(south, 8, 50), u"Southmere");
    EXPECT_EQ(TextAt(south, 108, 4), "sm");
    EXPECT_EQ(Utf16At(packets[4], 8, 50), u"Châteaux d'Aubergière");
    // Server 1 has 1 for its online flag, load and id alike, so this packet is the one that tells
    // the fields apart: load 4 at byte 3, id 3 at byte 4.
    EXPECT_EQ(HexDump(packets[5]), "08 05 01 04 03 00 00 00");
    EXPECT_EQ(HexDump(packets[6]), "08 06 00 01 03 00 00 00");
    EXPECT_EQ(HexDump(packets[7]), "02 07");
    EXPECT_EQ(HexDump(packets[8]), "02 0c");
    Hangup();

    EXPECT_TRUE(server_.Reached("listed"));
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find("M#1 closed by the client\n"), std::string::npos);
}

TEST_F(StockMaster, ConnectToGameGivesAFreshCodeThatDeciphersWhole) {
    // About one code in eight holds a zero byte; connect until one did, so such a code is known to pass.
    Bytes previous;
    bool zero_seen = false;
    // With evenly spread bytes, a 32-byte code has no zero with a chance of (255/256)^32, about
    // 0.88. For 64 codes in a row that is about 0.0003, so the limit is rarely met; if it is, the
    // check after the loop reports it.
    for (int attempt = 0; attempt < 64 && !zero_seen; ++attempt) {
        LogIn("tester", "secret1", ConnectToGame(1));
        std::vector<Bytes> packets = UntilEndSession();
        ASSERT_EQ(TypesOf(packets), (std::vector<uint8_t>{kConnectToGame, kEndSession}))
            << server_.Transcript();
        const Bytes& hand_over = packets[0];
        ASSERT_EQ(hand_over.size(), 68u);
        EXPECT_EQ(HexDump(Slice(hand_over, 2, 4)), "7f 00 00 01");
        EXPECT_EQ(U16At(hand_over, 6), server_.GamePort(1));
        EXPECT_EQ(TextAt(hand_over, 48, 20), "Northwind");
        // "Northwind" takes 9 of the 20 bytes from 48 on; the 11 from 57 to the packet's end at 68
        // must be zero.
        EXPECT_EQ(Slice(hand_over, 57, 11), Bytes(11, 0));

        // The key comes from the password, so only a client that knows it can read the code. The
        // 32 ciphered bytes lie at 8 and the 8 bytes that go into deciphering them at 40.
        Bytes code = Decipher(DoubleHash("secret1"), Slice(hand_over, 40, 8), Slice(hand_over, 8, 32));
        // The world finds the code by the hash of the login and the server id. It is looked up
        // anew in each round, because every hand-over issues another code.
        const SessionCode* issued = server_.GetWorld().FindSessionCode(ToDigest(DoubleHash("tester")), 1);
        ASSERT_NE(issued, nullptr);
        EXPECT_EQ(code, Bytes(issued->code.begin(), issued->code.end()));
        // In the first round `previous` is empty and this holds trivially; from the second on it
        // compares neighbouring codes.
        EXPECT_NE(code, previous);
        previous = code;
        zero_seen = std::find(code.begin(), code.end(), 0) != code.end();
        Hangup();
    }
    EXPECT_TRUE(zero_seen);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockMaster, ConnectToGameCutsTheServerNameAtAWholeCharacter) {
    // The server list carries this name whole, as 21 UTF-16 units in a field of 50. Here it is
    // UTF-8, 23 bytes long, and the field has 20 with the closing zero.
    LogIn("tester", "secret1", ConnectToGame(3));
    std::vector<Bytes> packets = UntilEndSession();
    ASSERT_EQ(TypesOf(packets), (std::vector<uint8_t>{kConnectToGame, kEndSession})) << server_.Transcript();
    // 19 bytes: the "è" that would take bytes 19 and 20 does not fit.
    EXPECT_EQ(Slice(packets[0], 48, 20), Join(Bytes{'C', 'h', 0xc3, 0xa2, 't', 'e', 'a', 'u', 'x', ' ', 'd',
                                                    '\'', 'A', 'u', 'b', 'e', 'r', 'g', 'i'},
                                              Bytes{0}));
    EXPECT_EQ(U16At(packets[0], 6), server_.GamePort(3));
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockMaster, ListsTheSmsOffers) {
    LogIn("tester", "secret1", GetSmsList());
    std::vector<Bytes> packets = UntilEndSession();
    ASSERT_EQ(TypesOf(packets), (std::vector<uint8_t>{kAddSms, kAddSms, kSmsEnd, kEndSession}))
        << server_.Transcript();
    const Bytes& first = packets[0];
    ASSERT_EQ(first.size(), 148u);
    // The phone number has bytes 2 to 17, zero-filled after its seven digits; "44 00" at 18 is the
    // "D" that opens the UTF-16 message. The later fields follow without a gap: 18 + 30 = 48, 48 +
    // 60 = 108, 108 + 40 = 148.
    EXPECT_EQ(HexDump(Slice(first, 0, 20)), "94 0d 35 35 35 31 32 33 30 00 00 00 00 00 00 00 00 00 44 00");
    EXPECT_EQ(Utf16At(first, 18, 15), u"DM GOLD 100");
    EXPECT_EQ(Utf16At(first, 48, 30), u"100 gold coins");
    EXPECT_EQ(Utf16At(first, 108, 20), u"1.00 EUR");
    EXPECT_EQ(TextAt(packets[1], 2, 15), "5551231");
    EXPECT_EQ(Utf16At(packets[1], 48, 30), u"500 gold coins");
    EXPECT_EQ(HexDump(packets[2]), "02 0e");
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

// A login the master refuses is the player's doing (no such account, a mistyped password): an error, the
// end of the exchange and a note, never a finding.
struct RefusedLogin {
    const char* name;
    const char* login;
    const char* password;
    const char* note;  // the transcript's reason
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name;
// without it a failure would show the struct's raw bytes.
void PrintTo(const RefusedLogin& c, std::ostream* out) {
    *out << c.name;
}

class RefusedLogins : public StockMaster, public testing::WithParamInterface<RefusedLogin> {};

TEST_P(RefusedLogins, GetAnErrorAndTheEndWithoutTheirRequest) {
    LogIn(GetParam().login, GetParam().password, GetServers());
    std::vector<Bytes> packets = UntilEndSession();
    ASSERT_EQ(packets.size(), 2u) << server_.Transcript();
    // Both cases expect the same error code 1, so the client cannot tell an unknown account from a
    // wrong password; only the transcript's note does.
    EXPECT_EQ(HexDump(packets[0]), "04 0b 01 00");
    EXPECT_EQ(HexDump(packets[1]), "02 0c");
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    EXPECT_NE(server_.Transcript().find(GetParam().note), std::string::npos) << server_.Transcript();
}

// The lambda makes each case's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLogins,
    testing::Values(RefusedLogin{"unknown_account", "nobody", "secret1", "the login names no account"},
                    RefusedLogin{"wrong_password", "tester", "secret2",
                                 "login of tester refused: the answer is not that of its password"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMaster, ASecondRequestIsAFinding) {
    LogIn("tester", "secret1", GetSmsList());
    // Two offers, the end of the list and the end of the session. No Hangup() follows, as the
    // second request must arrive on the same connection.
    ASSERT_EQ(UntilEndSession().size(), 4u);
    ASSERT_TRUE(client_->SendPacket(GetServers()));
    // The clock has not moved since the end of the session, so it is the request, not the grace
    // period, that makes the server close.
    ASSERT_TRUE(PumpUntil(server_, *client_, [&] { return client_->IsClosed(); }));
    ASSERT_EQ(server_.Findings().size(), 1u) << server_.Transcript();
    EXPECT_EQ(server_.Findings()[0].rule, "state");
    EXPECT_EQ(server_.Findings()[0].detail, "CLP_MASTER_GET_SERVERS not directly after the login answer");
}

TEST_F(StockMaster, ClosesItselfWhenTheClientLingersAfterTheEnd) {
    LogIn("tester", "secret1", GetServers());
    ASSERT_EQ(UntilEndSession().back(), (Bytes{2, kEndSession}));
    const Session& session = *server_.Newest(SessionSelector::Master());
    // One millisecond short of the grace period the session must still be open; the next
    // millisecond ends it. The poll in between makes the server look at the new time before
    // IsOpen() is asked.
    now_ += kEndingGraceMs - 1;
    server_.Poll(0);
    EXPECT_TRUE(session.IsOpen());
    now_ += 1;
    ASSERT_TRUE(PumpUntil(server_, *client_, [&] { return client_->IsClosed(); }));
    EXPECT_FALSE(client_->Receive().has_value());
    EXPECT_NE(server_.Transcript().find("M#1 closed by the server\n"), std::string::npos);
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST_F(StockMaster, ScenarioStepsSendMessagesBansAndBytesAtAnyTime) {
    // Loaded before the client connects, so the three packets come right after the versions and
    // before any login. The login that follows must still work: neither the ban message nor the
    // raw bytes end the exchange.
    server_.LoadText(
        "send master SVP_MASTER_WARNING_MESSAGE code=4\n"
        "send master SVP_MASTER_TMP_BAN param1=1 param2=2 param3=300\n"
        "send-raw master 04100700\n");
    Connect();
    EXPECT_EQ(HexDump(Next()), "04 0a 04 00");
    // The three parameters are 16-bit, low byte first: 300 is 0x012c, sent as "2c 01".
    EXPECT_EQ(HexDump(Next()), "08 03 01 00 02 00 2c 01");
    EXPECT_EQ(HexDump(Next()), "04 10 07 00");
    ASSERT_TRUE(client_->SendPacket(LoginPacket("tester", 2)));
    Bytes login_data = Next();
    ASSERT_TRUE(client_->SendPacket(Join(LoginAnswer(login_data, "secret1"), GetServers())));
    EXPECT_EQ(UntilEndSession().size(), 9u);
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

struct PingCase {
    const char* name;
    int64_t answer_after_ms;
    std::optional<uint32_t> pong;  // none: the client never answers
    const char* finding;           // empty: none
};

void PrintTo(const PingCase& c, std::ostream* out) {
    *out << c.name;
}

class Pings : public StockMaster, public testing::WithParamInterface<PingCase> {};

TEST_P(Pings, AreAnsweredWithTheirValueWithinTwoSeconds) {
    server_.LoadText("send master SVP_MASTER_PING value=77\n");
    Connect();
    EXPECT_EQ(HexDump(Next()), "08 09 00 00 4d 00 00 00");
    // Time moves before the pong is sent, so the server sees the answer arrive at that age. For
    // never_answered this step alone brings the deadline.
    now_ += GetParam().answer_after_ms;
    if (GetParam().pong) {
        ASSERT_TRUE(client_->SendPacket(Pong(*GetParam().pong)));
    }
    const std::string expected = GetParam().finding;
    if (expected.empty()) {
        // The pong must have been read before the clock moves on, or it would count as late. After
        // that a full deadline more must raise nothing, which shows that the answered ping is no
        // longer waited for.
        ASSERT_TRUE(PumpUntil(server_, *client_, [&] {
            return server_.Transcript().find("CLP_MASTER_PONG") != std::string::npos;
        }));
        now_ += kPongDeadlineMs;
        server_.Poll(0);
        EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
        return;
    }
    ASSERT_TRUE(PumpUntil(server_, *client_, [&] { return !server_.Findings().empty(); }));
    EXPECT_EQ(server_.Findings()[0].detail, expected);
}

// The deadline itself is already late: an answer after 1999 ms passes, while silence at 2000 ms is
// a finding. A wrong value is one at once, with no time passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pings,
    testing::Values(PingCase{"answered_in_time", kPongDeadlineMs - 1, 77, ""},
                    PingCase{"other_value", 0, 78, "value=78 does not echo the ping's 77"},
                    PingCase{"never_answered", kPongDeadlineMs, std::nullopt,
                             "no CLP_MASTER_PONG for SVP_MASTER_PING value=77 within 2000ms"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientPacketLayout, RegisterMatchesTheTable) {
    // 56 bytes: login at 2 and password at 22 (20 bytes each), 42..43 zero, channel id, event id, kind.
    EXPECT_EQ(HexDump(Register("newbie", "pw12345", 7, 3)),
              "38 06 6e 65 77 62 69 65 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "70 77 31 32 33 34 35 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "07 00 00 00 03 00 00 00 01 00 00 00");
}

struct RegistrationCase {
    const char* name;
    const char* rules;  // the scenario's registration line
    const char* login;
    std::optional<std::string> typed_code;  // the digits answered to a picture code; none: none is asked
    const char* result;                     // the message before SVP_MASTER_END_SESSION
};

void PrintTo(const RegistrationCase& c, std::ostream* out) {
    *out << c.name;
}

class Registrations : public StockMaster, public testing::WithParamInterface<RegistrationCase> {};

TEST_P(Registrations, EndWithTheirResult) {
    const RegistrationCase& c = GetParam();
    server_.LoadText(c.rules);
    Connect();
    ASSERT_TRUE(client_->SendPacket(Register(c.login, "pw12345", 7, 3)));
    if (c.typed_code) {
        Bytes code = Next();
        ASSERT_EQ(code.size(), 16u);
        EXPECT_EQ(code[1], kCode);
        EXPECT_EQ(U16At(code, 6), 0);
        // The digits are ciphered with the password just sent in the registration, though no
        // account exists yet. The 4 ciphered bytes lie at 2 and the 8 bytes used with them at 8.
        EXPECT_EQ(Decipher(DoubleHash("pw12345"), Slice(code, 8, 8), Slice(code, 2, 4)),
                  Bytes({'0', '4', '2', '7'}));
        ASSERT_TRUE(client_->SendPacket(CodeAnswer(*c.typed_code)));
    }
    std::vector<Bytes> packets = UntilEndSession();
    ASSERT_EQ(packets.size(), 2u) << server_.Transcript();
    EXPECT_EQ(HexDump(packets[0]), c.result);
    EXPECT_EQ(HexDump(packets[1]), "02 0c");
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
    const bool accepted = packets[0][1] == kInfoMessage;
    const Account* account = server_.GetWorld().FindAccount(c.login);
    // "tester" is in the world from the start, so in the taken case the account exists although
    // the registration was refused. In the other refused cases none may have been created.
    ASSERT_EQ(account != nullptr, accepted || std::string(c.login) == "tester");
    if (accepted) {
        EXPECT_EQ(account->password, "pw12345");
    }
}

// The error code tells the reasons apart: 2 for a taken login, 3 for wrong digits, and the
// scenario's own number for refuse=5, which applies even though the digits are right.
INSTANTIATE_TEST_SUITE_P(Cases, Registrations,
                         testing::Values(RegistrationCase{"without_code", "registration channel=7 event=3\n",
                                                          "newbie", std::nullopt, "04 10 0a 00"},
                                         RegistrationCase{"with_code", "registration code=\"0427\"\n",
                                                          "newbie", "0427", "04 10 0a 00"},
                                         RegistrationCase{"wrong_code", "registration code=\"0427\"\n",
                                                          "newbie", "0428", "04 0b 03 00"},
                                         RegistrationCase{"taken", "registration\n", "tester", std::nullopt,
                                                          "04 0b 02 00"},
                                         RegistrationCase{"refused", "registration code=\"0427\" refuse=5\n",
                                                          "newbie", "0427", "04 0b 05 00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockMaster, ARegisteredAccountLogsIn) {
    Connect();
    ASSERT_TRUE(client_->SendPacket(Register("newbie", "pw12345", 0, 0)));
    ASSERT_EQ(UntilEndSession().size(), 2u);
    Hangup();
    // A new connection shows that the account outlives the session that registered it. No
    // registration line was loaded, so registering works without one.
    LogIn("newbie", "pw12345", GetSmsList());
    EXPECT_EQ(UntilEndSession().size(), 4u);
    Hangup();
    EXPECT_TRUE(server_.Findings().empty()) << server_.Transcript();
}

TEST(DemoScenario, ServesTheDemoAccountItsServersWithOneOffline) {
    std::string scenario = ReadDemoScenario();
    ASSERT_FALSE(scenario.empty()) << DM_DEMO_SCENARIO;
    Server server;
    server.LoadText(scenario);
    server.Listen("127.0.0.1", 0);
    PlainSocketClient client;
    ASSERT_TRUE(client.Connect(server.MasterPort()));
    ASSERT_TRUE(ReceiveNext(server, client) && ReceiveNext(server, client));
    ASSERT_TRUE(client.SendPacket(LoginPacket("demo", 1)));
    std::optional<Bytes> login_data = ReceiveNext(server, client);
    ASSERT_TRUE(login_data);
    ASSERT_TRUE(client.SendPacket(Join(LoginAnswer(*login_data, "demo"), GetServers())));
    int servers = 0, offline = 0;
    // The loop also ends when no packet comes, so a list that breaks off shows up in the counts
    // below. Status and heroes packets are passed over.
    for (std::optional<Bytes> packet;
         (packet = ReceiveNext(server, client)) && (*packet)[1] != kServersEnd;) {
        if ((*packet)[1] == kGameServerInfo) {
            ++servers;
            // Byte 2 is the online flag; the comparison adds 1 for a server that is offline and 0
            // otherwise.
            offline += (*packet)[2] == 0;
        }
    }
    EXPECT_GE(servers, 2);
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(server.Findings().empty()) << server.Transcript();
}

struct PrefixCase {
    const char* name;
    std::string text;
    size_t max_bytes;
    std::string prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* out) {
    *out << c.name;
}

// These cases call a plain function, so they need neither the fixture's server nor its clock.
class Utf8Prefixes : public testing::TestWithParam<PrefixCase> {};

TEST_P(Utf8Prefixes, KeepWholeCharacters) {
    EXPECT_EQ(Utf8Prefix(GetParam().text, GetParam().max_bytes), GetParam().prefix);
}

// The limit counts bytes. In three_byte_split "ab" and a three-byte character make 5, over the
// limit of 4, so the cut falls back to "ab" instead of keeping two stray bytes; when the first
// character is already too long, nothing is left.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Prefixes,
                         testing::Values(PrefixCase{"shorter", "abc", 4, "abc"},
                                         PrefixCase{"exact", "abcd", 4, "abcd"},
                                         PrefixCase{"ascii_cut", "abcde", 4, "abcd"},
                                         PrefixCase{"two_byte_fits", "ab\xc3\xa9z", 4, "ab\xc3\xa9"},
                                         PrefixCase{"two_byte_split", "abc\xc3\xa9", 4, "abc"},
                                         PrefixCase{"three_byte_split", "ab\xe2\x82\xac", 4, "ab"},
                                         PrefixCase{"four_byte_split", "a\xf0\x9f\x98\x80", 4, "a"},
                                         PrefixCase{"nothing_fits", "\xe2\x82\xac", 2, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testserver
