// PlayerCorpseStale: a hero's corpse after it has rotted (or one the server reports), a fixed lying-hero
// picture for each direction.
#pragma once

#include "engine/core/geometry.h"
#include "sources/Actors/BaseCorpse.h"

class PlayerCorpseStale : public BaseCorpse {
public:
    // Never fails. The cell is two bytes (x, y). A direction of -1 draws one of the four from the global
    // random seed. The name is the in-game string of the id, or GUI string 47 for id 0. Inactive until the
    // caller puts it into the world.
    static PlayerCorpseStale* Create(const lumora::u8 cell[2], lumora::u32 corpse_id, lumora::u16 owner_id,
                                     lumora::i32 name_string_id, lumora::i32 direction, GlobalData* g_data);

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_PlayerCorpseStale; }
    // The shadow, then "player_corpse_l/r/u/d" by the direction.
    void Draw() override;
};

// The GUI string that names a hero corpse without an in-game name.
constexpr lumora::i32 kStaleCorpseNameString = 47;
