// SkillData: one record of "skills.dat".
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/types.h"

// How a selected skill finds what it is used on (SkillData::usage_type).
struct SkillUsageTypes {
    enum Value : lumora::u16 {
        Passive = 0,       // never used actively
        ActiveSelf = 1,    // on the local hero as soon as it is selected
        ActiveFriend = 2,  // on a friendly actor, the local hero included
        ActiveFoe = 3,     // on an attackable actor
        ActiveNow = 4,     // on the hero's target, else wherever the cursor is
        ActiveCorpse = 5,  // on a corpse
    };
};

struct SkillData {
    static constexpr lumora::u32 kSize = 24;

    lumora::u16 id = 0;  // SkillTypes, 1..54
    lumora::u8 unused_2[2] = {};
    lumora::u32 name_id = 0;         // in-game string id
    lumora::u32 description_id = 0;  // in-game string id
    lumora::u32 icon_id = 0;         // IconsTable id
    // SkillUsageTypes: 0 passive, 1 on the hero at once, 2 on a friend, 3 on a foe, 4 without a target,
    // 5 on a corpse.
    lumora::u16 usage_type = 0;
    lumora::u16 range = 0;  // in cells
    lumora::u16 cost = 0;   // at skill level L: ReduceByPercent(cost, L)
    lumora::u8 unused_22[2] = {};

    // Reads one record; false, consuming nothing, when fewer than kSize bytes are left.
    bool Read(lumora::ByteStream& in) {
        if (in.Remaining() < kSize)
            return false;
        in.ReadU16(id);
        in.ReadBytes(unused_2, 2);
        in.ReadU32(name_id);
        in.ReadU32(description_id);
        in.ReadU32(icon_id);
        in.ReadU16(usage_type);
        in.ReadU16(range);
        in.ReadU16(cost);
        in.ReadBytes(unused_22, 2);
        return true;
    }
};
