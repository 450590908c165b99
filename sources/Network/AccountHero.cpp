// AccountHero: one hero of the account on a game server.
#include "sources/Network/AccountHero.h"

#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"

using namespace lumora;

bool ReadAccountHero(ByteReader& in, AccountHero& hero) {
    if (in.Remaining() < kAccountHeroSize)
        return false;
    AccountHero read;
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

u32 HeroNameLength(const u8 name[kHeroNameSize]) {
    const void* end = memchr(name, 0, kHeroNameSize);
    u32 length = end ? static_cast<u32>(static_cast<const u8*>(end) - name) : kHeroNameSize;
    // A character cut off by the field's end is left out whole.
    u32 lead = length;
    while (lead > 0 && (name[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        const u8 first = name[lead - 1];
        const u32 needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (length - (lead - 1) < needed)
            length = lead - 1;
    }
    return length;
}

WString HeroNameText(const u8 name[kHeroNameSize]) {
    return Utf8ToWStr(reinterpret_cast<const char*>(name), HeroNameLength(name));
}
