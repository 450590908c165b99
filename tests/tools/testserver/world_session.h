// A test's client with its hero in the stock world of a scenario, and the server's answers to its packets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/testserver/game_client.h"

namespace testserver {

// Logs account "tester" (password "secret1") into game server 1 of the scenario and selects the hero; the
// server's clock stands at 0.
class WorldSession {
public:
    WorldSession(const std::string& scenario, uint32_t hero_id) {
        server_.SetClock([] { return int64_t{0}; });
        server_.LoadText(scenario);
        server_.Listen("127.0.0.1", 0);
        Bytes code = IssueCode(server_, "tester", "secret1", 1);
        EXPECT_TRUE(client_.Connect(server_.GamePort(1)));
        Bytes login_data = SendGameLogin(server_, client_, "tester");
        EXPECT_TRUE(client_.SendPacket(LoginAnswerUnder(login_data, code)));
        ReceiveThrough(server_, client_, 5);
        EXPECT_TRUE(client_.SendPacket(SelectHero(hero_id)));
        for (const Bytes& packet : ReceiveThrough(server_, client_, 7))
            entry_.push_back(HexDump(packet));
        Answer({});
    }

    // The hex dumps of the packets that answered the selection, up to and including the entry.
    const std::vector<std::string>& Entry() const { return entry_; }

    // Sends the packet (none when empty); the hex dumps of the server's answers that arrive while it
    // settles, of the types from `first_type` to `last_type`.
    std::vector<std::string> Answer(const Bytes& packet, uint8_t first_type = 0, uint8_t last_type = 255) {
        if (!packet.empty()) {
            EXPECT_TRUE(client_.SendPacket(packet));
        }
        std::vector<std::string> packets;
        for (int i = 0; i < 40; ++i) {
            server_.Poll(1);
            client_.Update();
            while (std::optional<Bytes> received = client_.Receive())
                if ((*received)[1] >= first_type && (*received)[1] <= last_type)
                    packets.push_back(HexDump(*received));
        }
        return packets;
    }

    Server& server() { return server_; }

private:
    Server server_;
    PlainSocketClient client_;
    std::vector<std::string> entry_;
};

// The scenarios' sword and potion.
constexpr uint16_t kSword = 1;
constexpr uint16_t kPotion = 80;

// CLP_ACTION of that kind on the target, in location 10, 10, 0.
// "12,7" in a failing assertion rather than the cell's bytes.
inline void PrintTo(const Cell& cell, std::ostream* os) {
    *os << CellText(cell);
}

inline Bytes ActionOn(uint16_t target, uint8_t kind) {
    return ClientPacket(12, 9).U16(2, target).U8(4, 16).U8(5, 9).U8(6, kind).U8(8, 10).U8(9, 10).U8(10, 0);
}

// CLP_LOOT of the target under the cursor on cell 15, 9 of location 10, 10, 0.
inline Bytes Loot(uint16_t target) {
    return ClientPacket(10, 19).U16(2, target).U8(4, 15).U8(5, 9).U8(6, 10).U8(7, 10).U8(8, 0);
}

// CLP_LOOT_TAKE of that many of the loot's item at the index.
inline Bytes LootTake(uint16_t index, uint16_t count) {
    return ClientPacket(6, 20).U16(2, index).U16(4, count);
}

// CLP_DIALOG_ANSWER with that answer.
inline Bytes DialogAnswer(uint32_t answer) {
    return ClientPacket(8, 22).U32(4, answer);
}

// The hex dump of a packet that is `head` followed by zeros up to `size` bytes.
inline std::string ZeroPadded(std::string head, size_t size) {
    while (head.size() < size * 3 - 1)
        head += " 00";
    return head;
}

// Loading a scenario of hero 7 with the spawn line and the behaviour is an Error.
inline void ExpectSpawnLineRefused(const char* line, const char* behaviour) {
    Server server;
    EXPECT_THROW(server.LoadText(std::string("account tester password=secret1\n"
                                             "server 1 name=\"N\" flag=nw online=1\n"
                                             "hero 7 account=tester server=1 name=\"Aldric\"\n") +
                                 line + "use stock " + behaviour + "\n"),
                 Error)
        << line;
}

}  // namespace testserver
