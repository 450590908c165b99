// AddCorpseRecord: the fields of SVP_ADD_CORPSE, which the game session also fills itself for the corpse
// of a hero.
#pragma once

#include "engine/core/types.h"

struct AddCorpseRecord {
    lumora::u16 corpse_id = 0;
    lumora::u8 cell[2] = {};  // x, y
    lumora::u16 monster_type_id = 0;
    lumora::u16 is_monster = 0;  // 0: a hero's corpse
    lumora::u16 owner_id = 0;
};
