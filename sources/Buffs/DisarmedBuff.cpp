// DisarmBuff: taking a hero's weapons away and giving them back.
#include "sources/Buffs/DisarmedBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"

namespace {

// The doll shows the weapons or not; the local hero chasing a target takes the range of its next strike.
void RefreshArms(Player* hero) {
    hero->RefreshDoll();
    if (hero->IsLocalHero() && hero->target)
        static_cast<LocalPlayer*>(hero)->UpdateAttackRange(hero->GetAttackState());
}

}  // namespace

DisarmBuff::~DisarmBuff() {
    LM_ASSERT(owner);
    Player* hero = AsPlayer(owner);
    if (!hero)
        return;
    hero->DecDisarmCounter();
    if (hero->disarm_counter == 0 && hero->state != State_Die)
        RefreshArms(hero);
}

void DisarmBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                       lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    LM_ASSERT(owner);
    Player* hero = AsPlayer(owner);
    if (!hero)
        return;
    const bool first = hero->disarm_counter == 0;
    hero->IncDisarmCounter();
    if (first)
        RefreshArms(hero);
}
