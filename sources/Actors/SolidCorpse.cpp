// SolidCorpse: creating and drawing a monster's corpse.
#include "sources/Actors/SolidCorpse.h"

#include "engine/system/assert.h"
#include "sources/Animation/DrawAnimationFrame.h"

// Turns one animation frame of a monster into a corpse that no longer animates. Create asserts its
// needs before allocating, so a failed call leaves nothing to free, and it stores the frame and
// palette as borrowed pointers that must outlive the corpse. Draw takes one depth key and uses it
// for both the shadow and the frame.
SolidCorpse* SolidCorpse::Create(const lumora::Picture* frame, lumora::i32 name_string_id, GlobalData* g_data,
                                 const lumora::ColorRemap* palette, const lumora::Point& cell,
                                 lumora::u32 corpse_id, lumora::u16 owner_id) {
    LM_ASSERT(g_data, nullptr);
    const lumora::Picture* st = frame;
    LM_ASSERT(st, nullptr);
    auto* corpse = new SolidCorpse;
    corpse->Place(g_data, cell, corpse_id, owner_id);
    corpse->frame = frame;
    corpse->palette = palette;
    corpse->name_string_id = name_string_id;
    corpse->name = corpse->IngameString(name_string_id);
    return corpse;
}

void SolidCorpse::Draw() {
    if (!active)
        return;
    const lumora::i32 key = TakeDepth();
    DrawShadow(key);
    DrawAnimationFrame(g_data, frame, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), scale_x, scale_y, 0, 0, 0, key, tint, alpha,
                       color_mask, palette);
}
