// PlayerCorpseFresh: copying a dead hero's doll and drawing it frozen.
#include "sources/Actors/PlayerCorpse.h"

#include "engine/system/assert.h"
#include "sources/Actors/Player.h"
#include "sources/Animation/DrawDollLayers.h"

// Keeps a dead hero's look by copying the doll at one moment, so later changes to the hero no
// longer reach the corpse. Create places the corpse and takes the copy through CopyFromPlayer;
// Draw passes the kept layers to DrawCorpseDollLayers, and shows nothing until the corpse is
// active and has frames. The frame array belongs to the corpse and is deleted here, while the
// pictures in it and the skin colours are only borrowed.
PlayerCorpseFresh::~PlayerCorpseFresh() {
    delete[] frames;
}

PlayerCorpseFresh* PlayerCorpseFresh::Create(const Player* player, GlobalData* g_data, lumora::u32 corpse_id,
                                             lumora::u16 owner_id) {
    LM_ASSERT(g_data, nullptr);
    LM_ASSERT(player, nullptr);
    auto* corpse = new PlayerCorpseFresh;
    corpse->Place(g_data, player->CellPosition(), corpse_id, owner_id);
    corpse->CopyFromPlayer(player);
    corpse->SetDirection(player->direction);
    corpse->name = player->name;
    corpse->name_string_id = player->name_string_id;
    return corpse;
}

void PlayerCorpseFresh::CopyFromPlayer(const Player* player) {
    LM_ASSERT(player);
    // Frees the array of an earlier copy, so copying twice does not leak it.
    delete[] frames;
    frames = player->c_actor.SnapshotFrames();
    for (lumora::u32 i = 0; i < kHeroLayerCount; ++i) {
        item_graphic_ids[i] = player->c_actor.item_graphic_ids[i];
        layer_tints[i] = player->c_actor.layer_tints[i];
    }
    hair_tint = player->hair_tint;
    const lumora::ColorRemap* skin_palette = player->c_actor.skin_set;
    skin_set = skin_palette;
    LM_ASSERT(skin_palette);
    attitude = player->attitude;
}

void PlayerCorpseFresh::Draw() {
    if (!active || !frames)
        return;
    const lumora::i32 key = TakeDepth();
    // Positions are 16.16 fixed point; the shift keeps whole pixels, so 0x00648000 (100.5) gives
    // 100.
    DrawCorpseDollLayers(g_data, frames, item_graphic_ids, layer_tints, skin_set, hair_tint,
                         static_cast<lumora::i16>(pixel.x >> 16), static_cast<lumora::i16>(pixel.y >> 16), 0,
                         -1, scale_x, scale_y, 0, key, tint, alpha, color_mask);
}
