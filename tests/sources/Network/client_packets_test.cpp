// The client packet writers against a real loopback peer: every record's bytes as they arrive (and as the
// test server's record table accepts them), the particular cuts and gaps, the sent-packet count and the
// attack range shown by the debug overlay.
#include "sources/Network/ClientPackets.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/GlobalData.h"
#include "sources/Network/NetClient.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/Network/loopback_client_fixture.h"
#include "tools/testserver/codec.h"

namespace {

using lumora::Point;
using lumora::String;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using lumora::Vector3s;
using lumora::WString;

// Three different values, so swapped components show. 200 is above 127 and must still arrive as
// the single byte 200.
const Vector3s kLocation = {200, 13, 2};

using Bytes = std::vector<int>;

// Builds the string byte by byte, so zeros inside a record are kept. Values above 127 become the
// char with the same bits, which is how they compare with the received bytes.
std::string ToString(const Bytes& values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Lets a case join a short header to a generated body, as in a size and number followed by Run(0,
// 32). The left side is taken by value and extended, so the operands stay as they were.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// count bytes counting up from first.
Bytes Run(int first, int count) {
    Bytes bytes;
    // The mask wraps the count after 255: Run(254, 3) gives 254, 255, 0.
    for (int i = 0; i < count; ++i)
        bytes.push_back((first + i) & 0xFF);
    return bytes;
}

// A chat line of count letters a to z over and over, and its first count units as UTF-16LE bytes.
WString Letters(int count) {
    // The 75-letter chat case is sent from here and expects LetterUnits(60): a 4-byte header and
    // 60 units of 2 bytes make its size byte 124. The alphabet starts again at index 26, so letter
    // 59 is 'h'.
    WString text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char16_t>(u'a' + i % 26);
    return text;
}
Bytes LetterUnits(int count) {
    // Each letter is its low byte and then a zero, since a to z need no high byte. It must follow
    // the same modulo 26 as Letters, or the two would part after the first 26 letters.
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes = bytes + Bytes{'a' + i % 26, 0};
    return bytes;
}

// Takes the length explicitly because the text may hold a zero byte, where building from the
// pointer alone would stop. "ab\0cd" with length 5 reaches the writer whole, and the writer does
// the cutting.
String Narrow(const char* text, u32 length) {
    String result;
    result.append(text, length);
    return result;
}

// The expected bytes are the entire record. Byte 1 must be the packet number, since the test looks
// up the server's table entry by it.
struct WriterCase {
    const char* name;
    std::function<void(NetClient&)> send;
    Bytes expected;
};

using ClientPacketsTest = game_test::LoopbackClientTest;

class ClientPacketWriter : public ClientPacketsTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(ClientPacketWriter, WritesTheRecordAndCountsIt) {
    const WriterCase& c = GetParam();
    // The counter is shared and may already have counted other tests' packets, so only the
    // difference from this start is checked.
    const u32 before = total_packets;
    c.send(client());
    EXPECT_EQ(total_packets, before + 1);
    EXPECT_TRUE(client().IsConnected());
    // Pins the total the writer reported, so a record longer than expected fails here whatever is
    // read from the peer below.
    EXPECT_EQ(client().bytes_written, c.expected.size());
    EXPECT_EQ(Received(c.expected.size()), ToString(c.expected));

    // The same bytes are held against the test server's own description of the record. A layout
    // changed in the writer and in this table, but not on the server's side, is caught here.
    const testserver::Record* record = testserver::FindRecord(
        testserver::Protocol::kGame, testserver::Direction::kClient, static_cast<u8>(c.expected[1]));
    ASSERT_NE(record, nullptr);
    const testserver::Bytes bytes(c.expected.begin(), c.expected.end());
    // An empty answer means the record was accepted; otherwise the text says what is wrong and
    // appears in the failure.
    EXPECT_EQ(testserver::CheckClientPacket(*record, bytes), "");

    // A client that was never connected cannot send, yet the writer must return normally. The
    // packet counter rises by one more while the client's own byte count stays 0.
    NetClient no_socket;
    c.send(no_socket);
    EXPECT_EQ(total_packets, before + 2) << "a write that fails counts too";
    EXPECT_EQ(no_socket.bytes_written, 0u);
}

// Every byte equals its index, so a shifted, missing or reordered byte shows. The expected body is
// therefore just Run(0, 32), and the record is 2 + 32 = 34 bytes.
const u8 kLoginHash[32] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                           0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                           0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
const u8 kLoginAnswer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
// Two prepared elements: one with both hashes, one for a hero the cache holds nothing of.
const u8 kCacheElements[24] = {0x34, 0x12, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x04, 0x03, 0x02, 0x01,
                               0x42, 0x00, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0};
// With no items the trade offer ends after its 8-byte header with the gold. Each filled slot adds
// 4 bytes, so slots 2 and 5 make 16. A slot needs both an item and a count to be sent, and of the
// count 0x1FF only the low byte, 0xFF, is written.
const TradeOfferSlot kNoItems[5] = {};
// Items in slots 2 and 5 only; the others miss either the item or the count.
const TradeOfferSlot kSlots2And5[5] = {{0x0303, 0}, {0x0101, 3}, {0, 4}, {}, {0x0202, 0x1FF}};

// Byte 0 is the size of the whole record and byte 1 its number; wider numbers go low byte first,
// so 0x11223344 is sent as 0x44, 0x33, 0x22, 0x11. Names take a fixed ten bytes of UTF-8, padded
// with zeros: four Cyrillic letters use eight and leave two zeros. Arguments mostly have different
// bytes, so that a swapped pair or a wrong order cannot pass unseen.
INSTANTIATE_TEST_SUITE_P(
    Records, ClientPacketWriter,
    testing::Values(
        WriterCase{"login", [](NetClient& n) { SendLogin(n, kLoginHash); }, Bytes{34, 0} + Run(0, 32)},
        WriterCase{"login_answer", [](NetClient& n) { SendLoginAnswer(n, kLoginAnswer); },
                   {12, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        WriterCase{"pong", [](NetClient& n) { SendPong(n, 0x11223344); }, {8, 3, 0, 0, 0x44, 0x33, 0x22, 0x11}},
        WriterCase{"select_hero", [](NetClient& n) { SendSelectHero(n, 0x01020304); }, {8, 4, 0, 0, 4, 3, 2, 1}},
        WriterCase{"remove_hero", [](NetClient& n) { SendRemoveHero(n, 0xA1B2C3D4); },
                   {8, 5, 0, 0, 0xD4, 0xC3, 0xB2, 0xA1}},
        WriterCase{"cache_request", [](NetClient& n) { SendCacheRequest(n, 2, kCacheElements); },
                   {28,   6,    2,    0,    0x34, 0x12, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x04, 0x03,
                    0x02, 0x01, 0x42, 0x00, 0,    0,    0, 0, 0,    0,    0,    0,    0,    0}},
        WriterCase{"change_location", [](NetClient& n) { SendChangeLocation(n, Point{5, 27}, kLocation); },
                   {7, 7, 5, 27, 200, 13, 2}},
        WriterCase{"move_walking", [](NetClient& n) { SendMove(n, Point{3, 4}, Point{3, 5}, kLocation); },
                   {9, 8, 3, 4, 3, 5, 200, 13, 2}},
        WriterCase{"move_standing", [](NetClient& n) { SendMove(n, Point{3, 4}, Point{3, 4}, kLocation); },
                   {9, 8, 3, 4, 3, 4, 200, 13, 2}},
        WriterCase{"action_attack",
                   [](NetClient& n) { SendAction(n, 0x0102, Point{7, 8}, CLIENT_ACTION_ATTACK, 0, kLocation); },
                   {12, 9, 0x02, 0x01, 7, 8, 1, 0, 200, 13, 2, 0}},
        WriterCase{"action_skill_on_a_cell",
                   [](NetClient& n) { SendAction(n, 0, Point{7, 8}, CLIENT_ACTION_USE_SKILL, 33, kLocation); },
                   {12, 9, 0, 0, 7, 8, 0, 33, 200, 13, 2, 0}},
        WriterCase{"cancel_action", [](NetClient& n) { SendCancelAction(n); }, {2, 10}},
        WriterCase{"use_item", [](NetClient& n) { SendUseItem(n, 3, 255, 0x0456); }, {6, 11, 3, 255, 0x56, 0x04}},
        WriterCase{"move_item", [](NetClient& n) { SendMoveItem(n, 9, 0x0100); }, {6, 12, 9, 0, 0x00, 0x01}},
        WriterCase{"discard_item", [](NetClient& n) { SendDiscardItem(n, 200, 0xFFFF); },
                   {6, 13, 200, 0, 0xFF, 0xFF}},
        WriterCase{"radial_command", [](NetClient& n) { SendRadialCommand(n); }, {2, 14}},
        WriterCase{"chat", [](NetClient& n) { SendChatMsg(n, u"Hi\u0416"); },
                   {10, 15, 3, 0, 'H', 0, 'i', 0, 0x16, 0x04}},
        WriterCase{"chat_empty", [](NetClient& n) { SendChatMsg(n, u""); }, {4, 15, 0, 0}},
        WriterCase{"chat_75_characters_cut_to_60", [](NetClient& n) { SendChatMsg(n, Letters(75)); },
                   Bytes{124, 15, 60, 0} + LetterUnits(60)},
        WriterCase{"chase", [](NetClient& n) { SendChase(n, Point{0, 0}, Vector3s{1, 2, 3}); },
                   {7, 16, 0, 0, 1, 2, 3}},
        WriterCase{"shop_sell", [](NetClient& n) { SendShopSell(n, 0x0102, 0x0304, 7); }, {8, 17, 2, 1, 4, 3, 7, 0}},
        WriterCase{"shop_buy", [](NetClient& n) { SendShopBuy(n, 0x0304, 5); }, {6, 18, 4, 3, 5, 0}},
        WriterCase{"loot", [](NetClient& n) { SendLoot(n, 0x0A0B, Point{27, 0}, kLocation); },
                   {10, 19, 0x0B, 0x0A, 27, 0, 200, 13, 2, 0}},
        WriterCase{"loot_take", [](NetClient& n) { SendLootTake(n, 2, 300); }, {6, 20, 2, 0, 0x2C, 0x01}},
        WriterCase{"create_hero_non_ascii_name",
                   [](NetClient& n) { SendCreateHero(n, 0x0203, u"\u0412\u0430\u0441\u044F", 2, 1, 5); },
                   {18, 21, 3, 2, 0xD0, 0x92, 0xD0, 0xB0, 0xD1, 0x81, 0xD1, 0x8F, 0, 0, 2, 1, 5, 0}},
        WriterCase{"create_hero_full_name", [](NetClient& n) { SendCreateHero(n, 1, u"Abcdefghij", 3, 0, 6); },
                   {18, 21, 1, 0, 'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 3, 0, 6, 0}},
        WriterCase{"dialog_answer", [](NetClient& n) { SendDialogAnswer(n, 1); }, {8, 22, 0, 0, 1, 0, 0, 0}},
        WriterCase{"stop", [](NetClient& n) { SendStop(n, Point{4, 4}, kLocation); }, {7, 23, 4, 4, 200, 13, 2}},
        WriterCase{"abandon_quest_cut_at_10", [](NetClient& n) { SendAbandonQuest(n, "q_wolves_den_2"); },
                   {12, 24, 'q', '_', 'w', 'o', 'l', 'v', 'e', 's', '_', 'd'}},
        WriterCase{"abandon_quest_short", [](NetClient& n) { SendAbandonQuest(n, "q1"); },
                   {12, 24, 'q', '1', 0, 0, 0, 0, 0, 0, 0, 0}},
        WriterCase{"abandon_quest_cut_at_a_zero_byte",
                   [](NetClient& n) { SendAbandonQuest(n, Narrow("ab\0cd", 5)); },
                   {12, 24, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0}},
        WriterCase{"group_invite", [](NetClient& n) { SendGroupInvite(n, 0x1234); }, {4, 25, 0x34, 0x12}},
        WriterCase{"group_remove", [](NetClient& n) { SendGroupRemove(n, 0x0501); }, {4, 26, 0x01, 0x05}},
        WriterCase{"group_make_leader", [](NetClient& n) { SendGroupMakeLeader(n, 0xBEEF); }, {4, 27, 0xEF, 0xBE}},
        WriterCase{"group_options", [](NetClient& n) { SendGroupOptions(n, 1, 2, 3); }, {5, 28, 1, 2, 3}},
        WriterCase{"loot_vote", [](NetClient& n) { SendLootVote(n, 2, 0xDEADBEEF); },
                   {8, 29, 2, 0, 0xEF, 0xBE, 0xAD, 0xDE}},
        WriterCase{"loot_assign", [](NetClient& n) { SendLootAssign(n, 0x0011, 0x01020304); },
                   {8, 30, 0x11, 0, 4, 3, 2, 1}},
        WriterCase{"private_loot", [](NetClient& n) { SendPrivateLoot(n, 0x0102); }, {8, 31, 0, 0, 2, 1, 0, 0}},
        WriterCase{"repair", [](NetClient& n) { SendRepair(n, 0x0010, 0x0999); }, {6, 32, 0x10, 0, 0x99, 0x09}},
        WriterCase{"trade_offer_gold_only", [](NetClient& n) { SendTradeOffer(n, 1000, kNoItems); },
                   {8, 33, 0, 0, 0xE8, 0x03, 0, 0}},
        WriterCase{"trade_offer_slots_2_and_5", [](NetClient& n) { SendTradeOffer(n, 5, kSlots2And5); },
                   {16, 33, 0, 0, 5, 0, 0, 0, 0x01, 0x01, 3, 0, 0x02, 0x02, 0xFF, 0}},
        WriterCase{"ignore_list_request", [](NetClient& n) { SendIgnoreListRequest(n); }, {2, 34}},
        WriterCase{"ignore_add_12_letters", [](NetClient& n) { SendIgnoreAdd(n, u"Abcdefghijkl"); },
                   {12, 35, 'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}},
        WriterCase{"ignore_add_3_letters", [](NetClient& n) { SendIgnoreAdd(n, u"Bob"); },
                   {12, 35, 'B', 'o', 'b', 0, 0, 0, 0, 0, 0, 0}},
        // Five two-byte letters after one byte: the fifth does not fit whole and is left out.
        WriterCase{"ignore_add_cut_inside_a_character",
                   [](NetClient& n) { SendIgnoreAdd(n, u"a\u0416\u0416\u0416\u0416\u0416"); },
                   {12, 35, 'a', 0xD0, 0x96, 0xD0, 0x96, 0xD0, 0x96, 0xD0, 0x96, 0}},
        WriterCase{"ignore_add_cut_at_a_zero_unit",
                   [](NetClient& n) {
                       // The zero sits between letters, so this cannot be a plain literal passed
                       // by pointer, which would end at 'b' before the writer saw it.
                       const char16_t units[] = {u'a', u'b', 0, u'c'};
                       WString name;
                       // The explicit count of 4 keeps the zero and the 'c' in the name. The
                       // record then shows that the writer stops at the zero and fills the rest of
                       // the ten bytes with zeros.
                       name.append(units, 4);
                       SendIgnoreAdd(n, name);
                   },
                   {12, 35, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0}},
        WriterCase{"ignore_remove", [](NetClient& n) { SendIgnoreRemove(n, 0x0077); }, {4, 36, 0x77, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty elements of 12 bytes and the 4-byte header make 244, which the size byte can hold; a
// twenty-first would make 256, one more than a byte's largest value.
TEST_F(ClientPacketsTest, CacheRequestSendsAtMostTwentyElements) {
    std::vector<u8> elements(21 * kCacheRequestElementSize);
    // 21 elements are 252 bytes, fewer than 256, so no value repeats and any shift within the body
    // is visible.
    for (size_t i = 0; i < elements.size(); ++i)
        elements[i] = static_cast<u8>(i);
    SendCacheRequest(client(), 21, elements.data());
    const std::string received = Received(244);
    // The count byte must say 20 and not the 21 asked for, or the header would promise more
    // elements than follow.
    EXPECT_EQ(received.substr(0, 4), ToString({244, 6, 20, 0}));
    // The first twenty elements are kept in order and the last one is dropped.
    EXPECT_EQ(received.substr(4), std::string(elements.begin(), elements.begin() + 240));
}

// range_after is what the overlay's value must be once the writer has run: 0 where the writer
// clears it, 5 where it leaves it alone.
struct RangeCase {
    const char* name;
    std::function<void(NetClient&)> send;
    u16 range_after;
};

class AttackRangeAfterWrite : public ClientPacketsTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(AttackRangeAfterWrite, ClearsTheOverlaysCopyOnlyAfterAMoveOrStop) {
    // Starts from a value other than 0, so that a cleared range can be told from an untouched one.
    g_data_.debug_info.chase_range = 5;
    GetParam().send(client());
    EXPECT_EQ(g_data_.debug_info.chase_range, GetParam().range_after);
}

INSTANTIATE_TEST_SUITE_P(Writers, AttackRangeAfterWrite,
                         testing::Values(RangeCase{"move",
                                                   [](NetClient& n) {
                                                       // Both points are the same cell: a move that goes
                                                       // nowhere clears the range as well.
                                                       SendMove(n, Point{1, 1}, Point{1, 1}, kLocation);
                                                   },
                                                   0},
                                         RangeCase{"stop",
                                                   [](NetClient& n) {
                                                       SendStop(n, Point{1, 1}, kLocation);
                                                   },
                                                   0},
                                         RangeCase{"chase",
                                                   [](NetClient& n) {
                                                       // A chase must leave the range at 5, although its
                                                       // record has the same 7-byte layout as a stop.
                                                       SendChase(n, Point{1, 1}, kLocation);
                                                   },
                                                   5},
                                         RangeCase{"change_location",
                                                   [](NetClient& n) {
                                                       // A change of location leaves the range alone too,
                                                       // so clearing belongs to the move and stop writers
                                                       // and not to sending in general.
                                                       SendChangeLocation(n, Point{1, 1}, kLocation);
                                                   },
                                                   5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
