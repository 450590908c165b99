// The writers of the client's packets to the game server.
#include "sources/Network/ClientPackets.h"

#include <cstring>

#include "sources/Network/NetClient.h"

using namespace lumora;

namespace {

void PutU32(u8* at, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        at[i] = static_cast<u8>(value >> (8 * i));
}

// Clears a record of size bytes and writes its header.
u8* StartRecord(u8* record, ClientPacketType type, u32 size) {
    memset(record, 0, kMaxPacketSize);
    record[0] = static_cast<u8>(size);
    record[1] = type;
    return record;
}

// A fixed-size record of its type's size.
u8* StartRecord(u8* record, ClientPacketType type) {
    return StartRecord(record, type, kClientPacketSizes[type]);
}

void Write(NetClient& client, const u8* record) {
    ++total_packets;
    client.Send(record[0], record);
}

}  // namespace

void SendLogin(NetClient& client, const u8 login_hash[kLoginHashSize]) {
    u8 record[kMaxPacketSize];
    memcpy(StartRecord(record, CLP_LOGIN) + 2, login_hash, kLoginHashSize);
    Write(client, record);
}

void SendLoginAnswer(NetClient& client, const u8 answer[kLoginAnswerSize]) {
    u8 record[kMaxPacketSize];
    memcpy(StartRecord(record, CLP_LOGIN_ANSWER) + 4, answer, kLoginAnswerSize);
    Write(client, record);
}

void SendPong(NetClient& client, u32 value) {
    u8 record[kMaxPacketSize];
    PutU32(StartRecord(record, CLP_PONG) + 4, value);
    Write(client, record);
}

void SendSelectHero(NetClient& client, u32 hero_id) {
    u8 record[kMaxPacketSize];
    PutU32(StartRecord(record, CLP_SELECT_HERO) + 4, hero_id);
    Write(client, record);
}

void SendRemoveHero(NetClient& client, u32 hero_id) {
    u8 record[kMaxPacketSize];
    PutU32(StartRecord(record, CLP_REMOVE_HERO) + 4, hero_id);
    Write(client, record);
}
