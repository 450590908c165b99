// PlayerCorpseFresh: the corpse of a hero just killed, its doll frozen on the frames it died with.
#pragma once

#include "engine/core/color_shift.h"
#include "sources/Actors/BaseCorpse.h"
#include "sources/Animation/HeroAnimationDB.h"

namespace lumora {
class ColorRemap;
struct Picture;
}  // namespace lumora

class Player;

class PlayerCorpseFresh : public BaseCorpse {
public:
    PlayerCorpseFresh() = default;
    ~PlayerCorpseFresh() override;

    // A corpse of the hero's doll on its cell, facing its way, with its name; inactive until the caller
    // puts it into the world. Null after the assertion of a missing g_data or hero.
    static PlayerCorpseFresh* Create(const Player* player, GlobalData* g_data, lumora::u32 corpse_id,
                                     lumora::u16 owner_id);

    lumora::i32 GetClassID() const override { return ObjectClassID::OCID_PlayerCorpseFresh; }
    lumora::i32 CorpseAttitude() const override { return attitude; }
    // The kept layers at the stored cell's depth key; the doll's own shadow layer is among them.
    void Draw() override;

    // Keeps the doll's current frames, item graphics and tints, the hair tint and the skin colours; a doll
    // without skin colours asserts and keeps no attitude.
    void CopyFromPlayer(const Player* player);

    lumora::Picture** frames = nullptr;  // kHeroLayerCount frames, owned (the pictures are not)
    lumora::i16 item_graphic_ids[kHeroLayerCount] = {};
    lumora::u32 layer_tints[kHeroLayerCount] = {};
    lumora::ColorShift hair_tint;
    const lumora::ColorRemap* skin_set = nullptr;  // not owned
    lumora::i32 attitude = 0;                      // the hero's, for the corpse skills
};
