// The writers of the client's packets to the game server, one per type: each clears a record of its
// type's size, fills the header and the payload, counts it in total_packets and hands it to the client.
// They check nothing and ignore the result of the write: a dropped connection shows in the session's
// next update.
#pragma once

#include "engine/core/types.h"
#include "sources/Network/ClientPacketTypes.h"

class NetClient;

// The account name hashed twice with SHA-256.
void SendLogin(NetClient& client, const lumora::u8 login_hash[kLoginHashSize]);
// The check value computed from the server's challenge.
void SendLoginAnswer(NetClient& client, const lumora::u8 answer[kLoginAnswerSize]);
// Echoes the value of SVP_PING.
void SendPong(NetClient& client, lumora::u32 value);
void SendSelectHero(NetClient& client, lumora::u32 hero_id);
void SendRemoveHero(NetClient& client, lumora::u32 hero_id);
