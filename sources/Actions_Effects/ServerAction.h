// ServerAction: one complete action of an actor as the game server reports it, with its effects.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Actions_Effects/EffectData.h"

struct ServerActions {
    enum Value : lumora::u8 {
        UseSkill = 0,
        SkillCancelled = 1,
        HeroAttackPrimary = 2,
        HeroAttackSecondary = 3,
        MonsterAttackMelee = 4,
        MonsterAttackRanged = 5,
        Die = 6,
        Count = 7,
    };
};

// A copy carries its own copy of the effect list.
struct ServerAction {
    lumora::u16 caller_actor_id = 0;
    lumora::u16 effects_count = 0;
    lumora::u8 action_id = 0;  // ServerActions
    lumora::u8 skill_id = 0;   // SkillTypes, for UseSkill and SkillCancelled
    lumora::Vector<EffectData> effects;  // in the server's order; the first one's actor is the victim
};
