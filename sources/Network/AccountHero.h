// AccountHero: one hero of the account on a game server, as SVP_ACCOUNT_HERO carries it.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "sources/Network/ClientPacketTypes.h"

namespace lumora {
class ByteReader;
}

// At most this many heroes per account; the hero choice shows that many slots.
constexpr lumora::u32 HEROES_PER_ACCOUNT = 6;
// Bytes of the record on the wire.
constexpr lumora::u32 kAccountHeroSize = 32;
// Visible equipment slots of a hero's doll.
constexpr lumora::u32 kDollSlots = 7;

struct AccountHero {
    lumora::u16 hero_id = 0;
    lumora::u16 hair_color_id = 0;  // key of the hair colour table
    // UTF-8, zero-padded; not terminated when all bytes are used.
    lumora::u8 name[kHeroNameSize] = {};
    lumora::u8 class_id = 0;
    lumora::u8 faction = 0;              // 1..4
    lumora::u8 gender = 0;               // 0 or 1
    lumora::u8 hair_style = 0;           // gender + 2 x haircut, 0..7
    lumora::u16 items[kDollSlots] = {};  // item ids of the visible equipment; 0 for an empty slot
};

// Reads the kAccountHeroSize bytes field by field; false (and nothing consumed) when fewer remain.
bool ReadAccountHero(lumora::ByteReader& in, AccountHero& hero);
