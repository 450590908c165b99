// PlayerCorpseStale: creating and drawing a rotted hero corpse.
#include "sources/Actors/PlayerCorpseStale.h"

#include "sources/Animation/DrawAnimationFrame.h"
#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"

// Builds and draws a hero corpse that needs no hero object, only a cell, ids and a direction.
// Create settles the direction and the name once; Draw then uses the direction to choose one of
// four fixed pictures and lays it over the shadow.
PlayerCorpseStale* PlayerCorpseStale::Create(const lumora::u8 cell[2], lumora::u32 corpse_id,
                                             lumora::u16 owner_id, lumora::i32 name_string_id,
                                             lumora::i32 direction, GlobalData* g_data) {
    auto* corpse = new PlayerCorpseStale;
    corpse->Place(g_data, lumora::Point{cell[0], cell[1]}, corpse_id, owner_id);
    if (direction == Facing_None && g_data && g_data->random_seed) {
        lumora::u32& seed = *g_data->random_seed;
        // Steps the shared seed and writes it back, so the next user gets a new number. The
        // product wraps at 32 bits before the remainder is taken. A seed of 1 becomes 48271;
        // shifted right by 7 that is 377, whose low two bits give direction 1.
        seed = (seed * 48271u) % 0x7FFFFFFFu;
        direction = static_cast<lumora::i32>((seed >> 7) & 3);
    }
    corpse->SetDirection(direction);
    corpse->name_string_id = name_string_id;
    if (name_string_id != 0) {
        corpse->name = corpse->IngameString(name_string_id);
    } else {
        // The language table or its string may be missing; the name is then empty rather than
        // built from a null pointer.
        const char16_t* text =
            g_data && g_data->language ? g_data->language->GetGuiString(kStaleCorpseNameString) : nullptr;
        corpse->name = lumora::WString(text ? text : u"");
    }
    return corpse;
}

void PlayerCorpseStale::Draw() {
    if (!active)
        return;
    const lumora::i32 key = TakeDepth();
    DrawShadow(key);
    // The direction is an index into the picture table, so one outside the four ends here with
    // only the shadow requested.
    if (direction < Facing_Left || direction > Facing_Down || !g_data->game_graphics)
        return;
    const lumora::Picture* picture = g_data->game_graphics->pictures[GPI_PLAYER_CORPSE_L + direction];
    DrawAnimationFrame(g_data, picture, static_cast<lumora::i16>(pixel.x >> 16),
                       static_cast<lumora::i16>(pixel.y >> 16), scale_x, scale_y, 0, 0, 0, key, tint, alpha,
                       color_mask, nullptr);
}
