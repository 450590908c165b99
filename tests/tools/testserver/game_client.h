// The game server's client in test-server tests: its packets written from the packet tables, and the way
// in through the stock master's session code and the game login.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "tests/tools/testserver/client_packets.h"
#include "tests/tools/testserver/test_client.h"

namespace testserver {

inline Bytes GameLogin(std::string_view account) {
    return ClientPacket(34, 0).Put(2, DoubleHash(account));
}
inline Bytes GamePong(uint32_t value) {
    return ClientPacket(8, 3).U32(4, value);
}
inline Bytes SelectHero(uint32_t id) {
    return ClientPacket(8, 4).U32(4, id);
}
inline Bytes RemoveHero(uint32_t id) {
    return ClientPacket(8, 5).U32(4, id);
}
inline Bytes CreateHero(uint16_t hair_color, std::string_view name, uint8_t faction, uint8_t gender,
                        uint8_t hair_style) {
    return ClientPacket(18, 21)
        .U16(2, hair_color)
        .Put(4, name)
        .U8(14, faction)
        .U8(15, gender)
        .U8(16, hair_style);
}

inline constexpr uint8_t kMasterConnectToGame = 8;

// The session code the master hands to the account for the game server, deciphered as the client does.
inline Bytes IssueCode(Server& server, std::string_view account, std::string_view password,
                       uint32_t server_id) {
    PlainSocketClient master;
    EXPECT_TRUE(master.Connect(server.MasterPort()));
    EXPECT_TRUE(ReceiveNext(server, master) && ReceiveNext(server, master));
    EXPECT_TRUE(master.SendPacket(LoginPacket(account, 1)));
    std::optional<Bytes> login_data = ReceiveNext(server, master);
    EXPECT_TRUE(login_data);
    EXPECT_TRUE(master.SendPacket(
        Join(LoginAnswer(login_data.value_or(Bytes(252)), password), ConnectToGame(server_id))));
    std::optional<Bytes> hand_over = ReceiveNext(server, master);
    EXPECT_TRUE(hand_over && hand_over->at(1) == kMasterConnectToGame) << server.Transcript();
    if (!hand_over || hand_over->size() != 68)
        return Bytes(32);
    EXPECT_EQ(U16At(*hand_over, 6), server.GamePort(server_id));
    return Decipher(DoubleHash(password), Slice(*hand_over, 40, 8), Slice(*hand_over, 8, 32));
}

// Sends CLP_LOGIN and takes the version and the login data, which come at once.
inline Bytes SendGameLogin(Server& server, PlainSocketClient& client, std::string_view account) {
    EXPECT_TRUE(client.SendPacket(GameLogin(account)));
    std::optional<Bytes> info = ReceiveNext(server, client);
    EXPECT_EQ(HexDump(info.value_or(Bytes{})), "06 00 00 04 04 00") << server.Transcript();
    Bytes login_data = ReceiveNext(server, client).value_or(Bytes(252));
    EXPECT_EQ(login_data.size(), 252u);
    EXPECT_EQ(HexDump(Slice(login_data, 0, 4)), "fc 01 00 00");
    return login_data;
}

}  // namespace testserver
