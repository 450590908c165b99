// AccountHero: one hero of the account on a game server.
#include "sources/Network/AccountHero.h"

#include "engine/core/byte_reader.h"

using namespace lumora;

// Reads a record only when all 32 bytes are there, into a local that replaces the caller's hero at
// the end.
bool ReadAccountHero(ByteReader& in, AccountHero& hero) {
    if (in.Remaining() < kAccountHeroSize)
        return false;
    AccountHero read;
    // Reads follow the wire order: 2 + 2 + 10 + 4 + 14 = 32 bytes.
    in.ReadU16(read.hero_id);
    in.ReadU16(read.hair_color_id);
    in.ReadBytes(read.name, kHeroNameSize);
    in.ReadU8(read.class_id);
    in.ReadU8(read.faction);
    in.ReadU8(read.gender);
    in.ReadU8(read.hair_style);
    for (u16& item : read.items)
        in.ReadU16(item);
    hero = read;
    return true;
}
