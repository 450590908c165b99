// EffectData: one effect of the game server, 8 bytes as it arrives inside packets and actions.
#pragma once

#include "engine/core/types.h"

struct EffectData {
    lumora::u16 actor_id = 0;  // the actor the effect applies to
    lumora::u8 effect_id = 0;  // EffectTypes 1..30
    lumora::u8 data[5] = {};   // laid out per effect
};
