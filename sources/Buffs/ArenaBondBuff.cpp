// ArenaBondBuff: binding the local hero and braking the owner.
#include "sources/Buffs/ArenaBondBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"

// Ties counter changes to the buff's lifetime: Apply raises the owner's brake counter, plus the
// bond counter when the owner is the local hero, and the destructor lowers them under the same
// tests.
ArenaBondBuff::~ArenaBondBuff() {
    BaseActor* local_player = SessionLocalPlayer(g_data);
    LM_ASSERT(local_player);
    if (owner == local_player && local_player->IsLocalHero())
        static_cast<LocalPlayer*>(local_player)->DecBondCounter();
    if (owner)
        owner->DecBrakeCounter();
}

void ArenaBondBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                          lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    LM_ASSERT(owner);
    BaseActor* local_player = SessionLocalPlayer(g_data);
    LM_ASSERT(local_player);
    // The IsLocalHero test comes before the downcast, which needs a real LocalPlayer.
    if (owner == local_player && local_player->IsLocalHero())
        static_cast<LocalPlayer*>(local_player)->IncBondCounter();
    owner->IncBrakeCounter();
    owner->Stop();
}
