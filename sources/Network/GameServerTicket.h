// GameServerTicket: where the master server sends the client to play, and the one-time code that admits it.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Network/MasterPacketTypes.h"

struct GameServerTicket {
    lumora::u8 address[4] = {};  // IPv4, network order
    lumora::u16 port = 0;
    // Deciphered; binary, zero bytes included: always all kSessionCodeSize bytes, never a C string.
    lumora::u8 session_code[kSessionCodeSize] = {};
    lumora::WString server_name;
};
