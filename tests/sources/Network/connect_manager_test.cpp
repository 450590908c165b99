// The master session against a loopback peer that plays the master byte by byte: the client records, the
// version check and login, the lists, the connect-to-game hand-over, and malformed or unexpected packets.
#include "sources/Network/ConnectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/Network/Gost.h"
#include "sources/Network/MasterEndpoint.h"
#include "sources/Network/Sha256.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/Network/master_packet_bytes.h"
#include "tests/sources/game_data_fixture.h"
#include "tools/gamedata/sectioned_text_writer.h"

namespace {

using game_test::U16;
using lumora::String;
using lumora::u32;
using lumora::u8;
using master_test::Hex;
using master_test::Raw;
using master_test::Record;
using nettest::Listener;
using nettest::Peer;

// SHA-256 applied twice, the second time in place over the first digest. The result is 32 raw
// bytes that may include zeros, so the string is built with its length. The tests use it in two
// ways: over the login as the account's identity, and over the password as the cipher key.
std::string DoubleHash(const std::string& text) {
    uint8_t digest[kSha256Size];
    Sha256Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), digest);
    Sha256Bytes(digest, sizeof digest, digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// Gamma mode combines the data with a key stream, so the same call encrypts and decrypts. The
// tests use it in both directions: to read the challenge as the client must, and to encrypt a
// session code as the master does. The output is as long as the input; the key has 32 bytes and
// the synchro 8.
std::string Cipher(const std::string& key, const std::string& synchro, const std::string& data) {
    std::string out(data.size(), '\0');
    GostGammaCrypt(reinterpret_cast<const uint8_t*>(data.data()),
                   reinterpret_cast<const uint8_t*>(synchro.data()), reinterpret_cast<uint8_t*>(out.data()),
                   static_cast<uint32_t>(data.size()), reinterpret_cast<const uint8_t*>(key.data()));
    return out;
}

// Record takes the size and the type, the first two bytes on the wire, and each setter takes an
// offset and a value. This is a type 0 record of 6 bytes with protocol 3 at offset 4, the version
// the client accepts.
const std::string kServerInfo = Record(6, 0).U16(4, 3);
// The accepted game version 0.4.4: one byte each for major and minor at offsets 2 and 3, then the
// build as 16 bits at offset 4.
const std::string kGameVersion = Record(10, 1).U8(2, 0).U8(3, 4).U16(4, 4);

class ConnectManagerTest : public game_test::GameDataTest {
protected:
    // Needs no pictures: the graphics object is there because the hand-over to a game session
    // calls it, and its load then fails in a controlled way. The listener is a member and already
    // has its port, so the endpoint can be set before the manager is made.
    void SetUp() override {
        GameDataTest::SetUp();
        g_data_.system = &system_;
        graphics_ = std::make_unique<GameGraphics>();
        graphics_->g_data = &g_data_;
        g_data_.game_graphics = graphics_.get();
        SetMasterEndpointForTests("127.0.0.1", listener_.port());
        manager_.emplace();
        ASSERT_TRUE(manager().Init("tester", "secret1", &g_data_));
    }
    // The manager is destroyed before the graphics, which it can reach through g_data_.
    void TearDown() override {
        manager_.reset();
        graphics_.reset();
        ResetMasterEndpointForTests();
        GameDataTest::TearDown();
    }

    ConnectManager& manager() { return *manager_; }
    lumora::SocketManager& sockets() { return *system_.socket_manager; }

    // One update step as the game makes it: poll, update, poll. The manager's result.
    bool Step() {
        sockets().Update();
        bool result = manager().Update();
        sockets().Update();
        return result;
    }
    // Steps until done holds; false when the deadline passed first.
    bool StepUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            // Kept in a member because the wait only reports whether done held; Deliver and the
            // tests need the manager's own result as well.
            last_result_ = Step();
            return done();
        });
    }

    // Starts the action and steps until the session is up and the peer accepted it.
    void StartSession(ConnectAction action) {
        // Waits for the state to leave Connecting rather than for InSession, so a failed
        // connection is reported at once by the check below and not by the deadline. The peer is
        // accepted after that, and assigning it drops the peer of an earlier session.
        manager().Start(action);
        ASSERT_TRUE(StepUntil([&] { return manager().state != ConnectManagerState::Connecting; }));
        ASSERT_EQ(manager().state, ConnectManagerState::InSession);
        peer_ = listener_.Accept();
        ASSERT_TRUE(peer_.valid());
    }
    // Sends the bytes from the master's side and steps until the manager has taken all of them or ended
    // the session; the manager's last result.
    bool Deliver(const std::string& bytes) {
        // bytes_read is a running total, so the target is counted from its present value and
        // Deliver can be called again in the same session. For the two version records the target
        // is 6 + 10 = 16 bytes more. A refused packet may end the session before all bytes are
        // taken, hence the second way out of the wait.
        const u32 expected = manager().net_client.bytes_read + static_cast<u32>(bytes.size());
        peer_.Send(bytes);
        EXPECT_TRUE(StepUntil([&] { return !last_result_ || manager().net_client.bytes_read >= expected; }));
        return last_result_;
    }
    // The client's next record as the peer receives it.
    std::string Received(size_t size) {
        // Gives the sockets one more turn before the peer waits, since a record written directly
        // by a test has not been through a step yet.
        sockets().Update();
        return peer_.Receive(size);
    }

    // Declared first, so it is destroyed after the listener, the peer and the manager with their
    // sockets.
    nettest::NetReset reset_;
    Listener listener_;
    Peer peer_;
    GlobalData g_data_;
    std::unique_ptr<GameGraphics> graphics_;
    std::optional<ConnectManager> manager_;
    bool last_result_ = true;
};

// ---- client records, pinned byte by byte

struct ManagerWriterCase {
    const char* name;
    std::function<bool(ConnectManager&)> write;
    std::string bytes;
};

class ConnectManagerWriters : public ConnectManagerTest, public testing::WithParamInterface<ManagerWriterCase> {};

// The peer sends nothing beforehand, so the first bytes it receives must be the record under test.
// This also shows that the client stays silent until the master speaks. The packet counter is
// global and keeps its value between tests, so only its difference is checked.
TEST_P(ConnectManagerWriters, SendsTheRecordAndCountsIt) {
    StartSession(ConnectAction::ListServers);
    const u32 before = total_packets;
    EXPECT_TRUE(GetParam().write(manager()));
    EXPECT_EQ(total_packets, before + 1);
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(Hex(Received(GetParam().bytes.size())), Hex(GetParam().bytes));
}

// Each byte has its own value, so a shifted or swapped copy shows up in the comparison.
const u8 kHash[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const u8 kAnswer[8] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8};

// Records start with their full size and their type. Numbers of 32 bits are little-endian and
// aligned to four bytes: in connect_to_game the type is followed by two zero bytes, then
// 0x0A0B0C0D as 0D 0C 0B 0A. The login puts its 32-byte hash at offset 2, so it ends at 34, and
// the number after it starts at 36. In the registration two fields of 20 bytes end at 42, the
// channel follows at 44, the event at 48 and a constant 1 at 52, which makes 56.
INSTANTIATE_TEST_SUITE_P(
    Records, ConnectManagerWriters,
    testing::Values(
        ManagerWriterCase{"login", [](ConnectManager& m) { return m.SendLogin(kHash); },
                   Raw({40, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                        19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 0,  0,  1,  0,  0,  0})},
        ManagerWriterCase{"login_answer", [](ConnectManager& m) { return m.SendLoginAnswer(kAnswer); },
                   Raw({12, 1, 0, 0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8})},
        ManagerWriterCase{"get_servers", [](ConnectManager& m) { return m.SendGetServers(); }, Raw({2, 2})},
        ManagerWriterCase{"connect_to_game", [](ConnectManager& m) { return m.SendConnectToGame(0x0A0B0C0D); },
                   Raw({8, 3, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A})},
        ManagerWriterCase{"pong", [](ConnectManager& m) { return m.SendPong(0xDEADBEEF); },
                   Raw({8, 4, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE})},
        ManagerWriterCase{"get_sms_list", [](ConnectManager& m) { return m.SendGetSmsList(); }, Raw({2, 5})},
        ManagerWriterCase{"register",
                   [](ConnectManager& m) { return m.SendRegister("newbie", "pw\xC3\xA9", 7, 0x01020304); },
                   Raw({56,  6,                                                                    //
                        'n', 'e', 'w',  'b',  'i', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                        'p', 'w', 0xC3, 0xA9, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                        0,   0,   7,    0,    0,   0,   4, 3, 2, 1, 1, 0, 0, 0})},
        // 20 bytes fill the field without a terminator; more are cut at 20.
        ManagerWriterCase{"register_long_texts",
                   [](ConnectManager& m) {
                       // The first text has 26 letters and loses u to z; the second has exactly 20
                       // and must arrive whole. If either ran over its field it would damage the
                       // next one, which here would show in the password or in the zero channel.
                       return m.SendRegister("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRST", 0, 0);
                   },
                   Raw({56,  6,   'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                        'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'A', 'B', 'C', 'D', 'E', 'F',
                        'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
                        0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   0,   0,   0})},
        ManagerWriterCase{"code_answer", [](ConnectManager& m) { return m.SendCodeAnswer("4711"); },
                   Raw({6, 7, '4', '7', '1', '1'})},
        ManagerWriterCase{"code_answer_short", [](ConnectManager& m) { return m.SendCodeAnswer("93"); },
                   Raw({6, 7, '9', '3', 0, 0})},
        ManagerWriterCase{"code_answer_cut", [](ConnectManager& m) { return m.SendCodeAnswer("123456"); },
                   Raw({6, 7, '1', '2', '3', '4'})},
        ManagerWriterCase{"code_answer_two_byte_letter_fits",
                   [](ConnectManager& m) { return m.SendCodeAnswer("ab\xD0\x96x"); },
                   Raw({6, 7, 'a', 'b', 0xD0, 0x96})},
        // A letter the fourth byte would split is left out whole.
        ManagerWriterCase{"code_answer_cut_before_a_letter",
                   [](ConnectManager& m) { return m.SendCodeAnswer("abc\xD0\x96"); },
                   Raw({6, 7, 'a', 'b', 'c', 0})},
        ManagerWriterCase{"code_answer_empty", [](ConnectManager& m) { return m.SendCodeAnswer(""); },
                   Raw({6, 7, 0, 0, 0, 0})}),
    [](const auto& info) { return info.param.name; });

// ---- the exchange

TEST_F(ConnectManagerTest, AnswersTheVersionsWithTheDoubleHashOfTheLogin) {
    // Both version records arrive in one piece, so the manager has to split them by their size
    // bytes. The 40 bytes read are the first from the client, so nothing was sent ahead of the
    // login.
    StartSession(ConnectAction::ListServers);
    EXPECT_TRUE(Deliver(kServerInfo + kGameVersion));
    EXPECT_EQ(Hex(Received(40)),
              Hex(std::string(Raw({40, 0})) + DoubleHash("tester") + Raw({0, 0, 1, 0, 0, 0})));
}

// Repeats the client's calculation to get the expected answer: decrypt the challenge with the
// double hash of the password, then take an 8-byte GOST MAC of the plain text with the same key.
// The password itself is never part of a record.
TEST_F(ConnectManagerTest, AnswersTheChallengeAndSendsTheActionsRequest) {
    const std::string synchro = Raw({1, 2, 3, 4, 5, 6, 7, 8});
    std::string challenge(240, '\0');
    // A pattern that starts 3, 10, 17 and wraps at 256, so neighbouring bytes differ and a
    // challenge read at a wrong offset gives another answer.
    for (size_t i = 0; i < challenge.size(); ++i)
        challenge[i] = static_cast<char>(i * 7 + 3);
    const std::string key = DoubleHash("secret1");
    const std::string plain = Cipher(key, synchro, challenge);
    uint8_t answer[8];
    GostMac30(reinterpret_cast<const uint8_t*>(plain.data()), answer,
              reinterpret_cast<const uint8_t*>(key.data()));

    struct Request {
        ConnectAction action;
        std::string bytes;
    };
    // The login is the same for both lists; only the request that follows it depends on the
    // action.
    for (const Request& request :
         {Request{ConnectAction::ListServers, Raw({2, 2})}, Request{ConnectAction::ListSms, Raw({2, 5})}}) {
        SCOPED_TRACE(static_cast<int>(request.action));
        // Drops the session of the pass before so that StartSession connects anew. In the first
        // pass there is nothing to drop, and the call must be harmless.
        manager().Disconnect();
        StartSession(request.action);
        // The record is filled exactly: 4 + 8 + 240 = 252 bytes.
        EXPECT_TRUE(Deliver(Record(252, 2).Bytes(4, synchro).Bytes(12, challenge)));
        // The answer and the request are read together, 12 + 2 = 14 bytes. The client sends the
        // request right behind its answer, without waiting for the master to confirm the login.
        EXPECT_EQ(
            Hex(Received(12 + request.bytes.size())),
            Hex(Raw({12, 1, 0, 0}) + std::string(reinterpret_cast<const char*>(answer), 8) + request.bytes));
    }
}

// The value comes back unchanged in a type 4 record. Its four bytes all differ, so a wrong byte
// order would show.
TEST_F(ConnectManagerTest, AnswersAPingWithItsValue) {
    StartSession(ConnectAction::ListServers);
    EXPECT_TRUE(Deliver(Record(8, 9).U32(4, 0x11223344)));
    EXPECT_EQ(Hex(Received(8)), Hex(Raw({8, 4, 0, 0, 0x44, 0x33, 0x22, 0x11})));
}

struct VersionCase {
    const char* name;
    std::string packet;
};

class ConnectManagerVersions : public ConnectManagerTest, public testing::WithParamInterface<VersionCase> {};

// A version mismatch ends the session with a false result but does not ask the program to quit.
// That separates it from the malformed packets further down, which do both.
TEST_P(ConnectManagerVersions, RefusesAnotherVersionAndEndsTheSession) {
    StartSession(ConnectAction::ListServers);
    EXPECT_FALSE(Deliver(GetParam().packet));
    EXPECT_FALSE(system_.IsQuitRequested());
}

// Each case departs from protocol 3 or game 0.4.4 in a single number, so every comparison is
// tested by itself, and protocol in both directions. Fields not set in a record are zero, which is
// why the major version appears only in the last case.
INSTANTIATE_TEST_SUITE_P(Versions, ConnectManagerVersions,
                         testing::Values(VersionCase{"protocol_2", Record(6, 0).U16(4, 2)},
                                         VersionCase{"protocol_4", Record(6, 0).U16(4, 4)},
                                         VersionCase{"game_0_4_5", Record(10, 1).U8(3, 4).U16(4, 5)},
                                         VersionCase{"game_0_5_4", Record(10, 1).U8(3, 5).U16(4, 4)},
                                         VersionCase{"game_1_4_4",
                                                     Record(10, 1).U8(2, 1).U8(3, 4).U16(4, 4)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConnectManagerTest, KeepsTheServersWithTheirStatusAndHeroes) {
    StartSession(ConnectAction::ListServers);
    // Fifty UTF-16 units take 100 bytes and fill the name field from offset 8 up to the flag at
    // 108. No terminator fits, so the manager must stop at the field's end instead of reading on
    // into the flag.
    const std::u16string fifty(50, u'\u0416');
    // The list announces server 7 with status 1 and 2; the type 5 record then replaces these with
    // 3 and 4, and type 6 adds the heroes 2 and 6. Server 9 gets no later record and keeps its
    // zeros, which shows that updates go by the number and not to the last server added. The
    // two-byte type 7 record closes the list.
    EXPECT_TRUE(Deliver(Record(112, 4).U8(2, 1).U8(3, 2).U32(4, 7).Wide(8, fifty).Bytes(108, "nw\0") +
                        Record(112, 4).U8(2, 0).U8(3, 0).U32(4, 9).Wide(8, u"South").Bytes(108, "abcd") +
                        Record(8, 5).U8(2, 3).U8(3, 4).U32(4, 7) + Record(8, 6).U8(2, 2).U8(3, 6).U32(4, 7) +
                        Record(2, 7)));
    ASSERT_EQ(manager().servers.size(), 2u);
    const GameServerData* first = manager().FindServer(7);
    // Pointer equality: FindServer hands out the entry in the list itself, so the result must not
    // be used after ClearServers.
    ASSERT_EQ(first, manager().servers[0]);
    EXPECT_EQ(U16(first->name), fifty);
    EXPECT_EQ(first->online, 3u);
    EXPECT_EQ(first->load, 4u);
    EXPECT_EQ(first->heroes_first, 2);
    EXPECT_EQ(first->heroes_second, 6);
    const GameServerData* second = manager().servers[1];
    EXPECT_EQ(second->srv_id, 9u);
    EXPECT_EQ(U16(second->name), u"South");
    EXPECT_EQ(second->online, 0u);
    EXPECT_EQ(second->heroes_first, 0);
    // An unknown number gives null, which callers have to check.
    EXPECT_EQ(manager().FindServer(8), nullptr);

    manager().ClearServers();
    EXPECT_TRUE(manager().servers.empty());
}

// Fills the phone and description fields to the brim, then sends a second offer with most fields
// empty, which must not inherit any text from the first.
TEST_F(ConnectManagerTest, KeepsTheSmsOffers) {
    StartSession(ConnectAction::ListSms);
    const std::string phone = "123456789012345";
    // The phone field spans offsets 2 to 17. Its 15 digits end at 16, and the x takes the last
    // byte, where a terminator would be; the manager must keep the 15 digits and ignore it. The
    // description runs from 48 to 108, room for 30 units, and the text has exactly 30, so it too
    // comes without a terminator.
    EXPECT_TRUE(Deliver(Record(148, 13)
                            .Bytes(2, phone)
                            .U8(17, 'x')
                            .Wide(18, u"DM GOLD 100")
                            .Wide(48, u"100 gold coins, thirty chars!!")
                            .Wide(108, u"1.00 \u20AC") +
                        Record(148, 13).Bytes(2, "55").Wide(18, u"m") + Record(2, 14)));
    ASSERT_EQ(manager().sms_list.size(), 2u);
    const SmsInfo* offer = manager().sms_list[0];
    EXPECT_EQ(std::string(offer->phone_number.c_str()), phone);
    EXPECT_EQ(U16(offer->message), u"DM GOLD 100");
    EXPECT_EQ(U16(offer->description), u"100 gold coins, thirty chars!!");
    EXPECT_EQ(U16(offer->price), u"1.00 \u20AC");
    EXPECT_EQ(std::string(manager().sms_list[1]->phone_number.c_str()), "55");
    EXPECT_EQ(U16(manager().sms_list[1]->price), u"");
}

TEST_F(ConnectManagerTest, KeepsTheWholeSessionCodeAndEndsTheExchange) {
    StartSession(ConnectAction::ConnectToGame);
    // Zero bytes first, inside and last: the code is binary.
    std::string code(32, '\0');
    // Leaves zeros at both ends and at 5, 10, 15 and so on up to 30; the other bytes count up from
    // 0x41. Any handling as a C string would cut the code at once.
    for (size_t i = 1; i < 31; ++i)
        code[i] = static_cast<char>(i % 5 == 0 ? 0 : 0x40 + i);
    const std::string synchro = Raw({9, 8, 7, 6, 5, 4, 3, 2});
    const std::string name = "Northwind \xC3\xA9\xC3\xA9 twent";  // 20 bytes, no terminator
    ASSERT_EQ(name.size(), 20u);
    // The record is 68 bytes: address at 2, port at 6, the encrypted code at 8, its synchro at 40
    // and the name in the last 20 bytes from 48. The code is encrypted under the double hash of
    // the password, so only a client that knows the password can read it.
    EXPECT_TRUE(Deliver(Record(68, 8)
                            .Bytes(2, Raw({127, 0, 0, 1}))
                            .U16(6, 40123)
                            .Bytes(8, Cipher(DoubleHash("secret1"), synchro, code))
                            .Bytes(40, synchro)
                            .Bytes(48, name)));
    ASSERT_TRUE(manager().has_ticket);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(manager().ticket.session_code), 32)), Hex(code));
    // The address keeps the order of the wire, first part first.
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(manager().ticket.address), 4)), "7f000001");
    EXPECT_EQ(manager().ticket.port, 40123);
    // The 20 bytes hold 18 characters, since each é takes two bytes in UTF-8. The name fills its
    // field, so its length comes from the field and not from a terminator.
    EXPECT_EQ(U16(manager().ticket.server_name), u"Northwind \u00E9\u00E9 twent");
    EXPECT_EQ(manager().state, ConnectManagerState::Idle);
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(
        std::find(
            lines.begin(), lines.end(),
            "Game server \"Northwind \xC3\xA9\xC3\xA9 twent\" at 127.0.0.1:40123, session code received"),
        lines.end());
    // Without the world's pictures the game session cannot start: it is logged and deleted, and the
    // manager stays, Idle, as it does until a game session takes over.
    EXPECT_EQ(g_data_.game_play, nullptr);
    EXPECT_TRUE(Asserted("g_data->game_graphics->LoadInGameResources()"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Can not initialize gameplay."), lines.end());
    // A game session that failed to start does not end the master session: the next step still
    // returns true.
    EXPECT_TRUE(Step());
}

// The master server's names of game servers are cleaned as hero names are: in the list (UTF-16) the
// control units go, in the ticket (UTF-8) an overlong zero and a stray continuation go too.
TEST_F(ConnectManagerTest, AListedServerNameKeepsNoControlUnit) {
    // The control units 0x01, 0x1F and 0x1E stand inside and at the end of the name. Only they are
    // dropped and the letters close up, so "South" remains.
    StartSession(ConnectAction::ListServers);
    EXPECT_TRUE(
        Deliver(Record(112, 4).U32(4, 7).Wide(8, u"So\x01ut\x1Fh\x1E").Bytes(108, "nw") + Record(2, 7)));
    ASSERT_EQ(manager().servers.size(), 1u);
    EXPECT_EQ(U16(manager().servers[0]->name), u"South");
}

TEST_F(ConnectManagerTest, TheTicketsServerNameKeepsNoZeroOrControlUnit) {
    StartSession(ConnectAction::ConnectToGame);
    // The bytes C0 80 are an overlong form of zero; decoded as such, they would end the name after
    // "No". The stray 80 bytes and the 0x01 are dropped as well, and what is left joins up to
    // "Northwind".
    EXPECT_TRUE(Deliver(Record(68, 8)
                            .Bytes(2, Raw({127, 0, 0, 1}))
                            .U16(6, 40123)
                            .Bytes(48, "No\xC0\x80rth\x80\x80wi\x01nd")));
    ASSERT_TRUE(manager().has_ticket);
    EXPECT_EQ(U16(manager().ticket.server_name), u"Northwind");
}

// The type 12 record ends the exchange in order, and the close may be noticed in the same step.
// The packet has to be handled first: a close after it is expected and leaves the result true,
// while a close without it counts as a loss, as in the next test.
TEST_F(ConnectManagerTest, EndSessionThenCloseInOneStepEndsQuietly) {
    StartSession(ConnectAction::ListServers);
    peer_.Send(Record(2, 12));
    peer_.Close();
    ASSERT_TRUE(StepUntil([&] { return manager().state == ConnectManagerState::Idle; }));
    EXPECT_TRUE(last_result_);
    EXPECT_TRUE(Step());
}

// Without an end record the close is a loss, so the result turns false. It is still a network
// event and no program error, so no quit is requested.
TEST_F(ConnectManagerTest, ALostSessionWithNothingReceivedEndsIt) {
    StartSession(ConnectAction::ListServers);
    peer_.Close();
    ASSERT_TRUE(StepUntil([&] { return !last_result_; }));
    EXPECT_EQ(manager().state, ConnectManagerState::Idle);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(ConnectManagerTest, AFailedConnectionEndsTheSessionAndIsLogged) {
    nettest::RefusingPort refusing;
    SetMasterEndpointForTests("127.0.0.1", refusing.port());
    // Replaces the manager from SetUp, which was made while the endpoint still named the listener,
    // with one made after the change.
    manager_.emplace();
    ASSERT_TRUE(manager().Init("tester", "secret1", &g_data_));
    manager().Start(ConnectAction::ListServers);
    ASSERT_TRUE(StepUntil([&] { return !last_result_; }));
    EXPECT_EQ(manager().state, ConnectManagerState::Idle);
    const std::vector<std::string> lines = Logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR: Network failure while connecting to the Master server."),
              lines.end());
}

// The traffic line is written when the manager is destroyed, not when the connection closes. The
// count guards against a second line, for instance if both the disconnect and the destructor wrote
// one.
TEST_F(ConnectManagerTest, DeletingTheSessionLogsItsTrafficOnce) {
    StartSession(ConnectAction::ListServers);
    manager_.reset();
    const std::vector<std::string> lines = Logged();
    // rfind with position 0 matches only at the start of the line; the figures after the prefix
    // vary and are not compared.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("Traffic @ ", 0) == 0; }),
              1);
}

// A second Start while the connection is being made changes only the action that will follow the
// login. The listener having nobody else waiting proves that no second socket was opened.
TEST_F(ConnectManagerTest, TwoStartsBeforeTheConnectionMakeOneConnectionWithTheSecondAction) {
    manager().Start(ConnectAction::ListServers);
    manager().Start(ConnectAction::ListSms);
    EXPECT_EQ(manager().action, ConnectAction::ListSms);
    ASSERT_TRUE(StepUntil([&] { return manager().state == ConnectManagerState::InSession; }));
    peer_ = listener_.Accept();
    ASSERT_TRUE(peer_.valid());
    EXPECT_FALSE(listener_.HasWaiting());
}

// ---- malformed and unexpected packets end the program through the assertion

struct MalformedCase {
    const char* name;
    ConnectAction action;
    std::string bytes;
    std::string assertion;
};

class ConnectManagerMalformed : public ConnectManagerTest,
                                public testing::WithParamInterface<MalformedCase> {};

// These packets break the protocol, so besides ending the session with a false result they request
// that the program quit.
TEST_P(ConnectManagerMalformed, FailsTheAssertionAndEndsTheSession) {
    StartSession(GetParam().action);
    EXPECT_FALSE(Deliver(GetParam().bytes));
    EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
    EXPECT_TRUE(system_.IsQuitRequested());
}

// The shortest useful entry, online with number 7, for cases that need one known server.
const std::string kServerInfo7 = Record(112, 4).U8(2, 1).U32(4, 7);

// Types 17 and 71 lie below the limit but have no handler and end in assert false; 72 is the first
// value at the limit and 255 the largest a byte holds, and both fail the range check before any
// dispatch. A status or heroes for a number not in the list finds no entry, and a repeated number
// is refused before it can be added twice. Login data is an error during a registration, which
// expects no challenge.
INSTANTIATE_TEST_SUITE_P(
    Packets, ConnectManagerMalformed,
    testing::Values(
        MalformedCase{"type_17", ConnectAction::ListServers, Record(2, 17), "false"},
        MalformedCase{"type_71", ConnectAction::ListServers, Record(4, 71), "false"},
        MalformedCase{"type_72", ConnectAction::ListServers, Record(2, 72), "packet.type < PT_SERVER_COUNT"},
        MalformedCase{"type_255", ConnectAction::ListServers, Record(2, 255),
                      "packet.type < PT_SERVER_COUNT"},
        MalformedCase{"status_of_an_unknown_server", ConnectAction::ListServers, Record(8, 5).U32(4, 7),
                      "server_data"},
        MalformedCase{"heroes_of_an_unknown_server", ConnectAction::ListServers,
                      kServerInfo7 + Record(8, 6).U32(4, 8), "server_data"},
        MalformedCase{"a_server_twice", ConnectAction::ListServers, kServerInfo7 + kServerInfo7,
                      "!FindServer(srv_id)"},
        MalformedCase{"login_data_for_a_registration", ConnectAction::Register, Record(252, 2), "false"},
        MalformedCase{"registration_without_channel_ini", ConnectAction::Register, kServerInfo + kGameVersion,
                      "channel_file.Load(\"channel.ini\")"}),
    [](const auto& info) { return info.param.name; });

// Every type's record one byte short of its size, or one byte over for the two-byte records.
class ConnectManagerWrongSize : public ConnectManagerTest, public testing::WithParamInterface<int> {};

// A two-byte record cannot be tested one byte short, because it would lose its type, so it is sent
// with 3 bytes instead. For example, a ping of 8 bytes goes out with 7. The size must be checked
// before any field is read, or a short record would be read past its end.
TEST_P(ConnectManagerWrongSize, FailsTheSizeAssertion) {
    const u8 type = static_cast<u8>(GetParam());
    const u8 size = kMasterServerPacketSizes[type];
    StartSession(ConnectAction::ListServers);
    EXPECT_FALSE(Deliver(Record(size == 2 ? 3 : size - 1, type)));
    EXPECT_TRUE(Logged().size() > 0);
    EXPECT_TRUE(system_.IsQuitRequested());
    bool found = false;
    // Only the start of the assertion is compared, up to the bracket, so the index expression
    // inside it may change without breaking the test.
    for (const std::string& line : Logged())
        found |= line.find("ERROR: assert failed `packet[0] == kMasterServerPacketSizes[") == 0;
    EXPECT_TRUE(found);
}

// The end of the range is exclusive, so the types run from 0 to the last one in the size table,
// and a newly added type is covered without a change here.
INSTANTIATE_TEST_SUITE_P(AllTypes, ConnectManagerWrongSize, testing::Range(0, int{PT_MASTER_SERVER_COUNT}));

// ---- channel.ini for registrations

struct ChannelCase {
    const char* name;
    gamedata::Bytes file;
    std::string assertion;  // empty: the registration goes out
};

class ConnectManagerChannel : public ConnectManagerTest, public testing::WithParamInterface<ChannelCase> {};

// The file is read when the version records have been accepted, which is why they are delivered
// even in the failing cases. The pack has to be open by then.
TEST_P(ConnectManagerChannel, ReadsTheIdsOrFailsTheAssertion) {
    OpenPack({{"channel.ini", GetParam().file}});
    StartSession(ConnectAction::Register);
    const bool result = Deliver(kServerInfo + kGameVersion);
    if (GetParam().assertion.empty()) {
        EXPECT_TRUE(result);
        const std::string record = Received(56);
        ASSERT_EQ(record.size(), 56u);
        // 0x38 is 56, the size, followed by type 6.
        EXPECT_EQ(Hex(record.substr(0, 2)), "3806");
        // From offset 44 on: the channel 7, then 300 = 0x12C as 2C 01 00 00, then the constant 1.
        EXPECT_EQ(Hex(record.substr(44)), Hex(Raw({7, 0, 0, 0, 0x2C, 1, 0, 0, 1, 0, 0, 0})));
    } else {
        EXPECT_FALSE(result);
        EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
    }
}

// Builds the file with its section; an empty argument leaves that key out altogether instead of
// writing it without a value.
gamedata::Bytes ChannelFile(std::u16string_view channel_id, std::u16string_view event_id) {
    gamedata::SectionedTextWriter writer;
    writer.Section(u"channel");
    if (!channel_id.empty())
        writer.Key(u"channel_id", channel_id);
    if (!event_id.empty())
        writer.Key(u"event_id", event_id);
    return writer.Line(u"").Write().value();
}

// The channel number is converted before the event number, so an empty file fails on channel_id.
// It does load, unlike an absent file, which fails one step earlier in channel_file.Load, as the
// malformed packets show. A key that is not there and a word such as "seven" are both refused by
// WStrToInt and never turned into a silent 0.
INSTANTIATE_TEST_SUITE_P(Files, ConnectManagerChannel,
                         testing::Values(ChannelCase{"ids", ChannelFile(u"7", u"300"), ""},
                                         ChannelCase{"channel_not_a_number", ChannelFile(u"seven", u"300"),
                                                     "WStrToInt(channel_data, channel_id)"},
                                         ChannelCase{"event_missing", ChannelFile(u"7", u""),
                                                     "WStrToInt(channel_data, channel_event_id)"},
                                         ChannelCase{"empty_file", gamedata::Bytes{},
                                                     "WStrToInt(channel_data, channel_id)"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
