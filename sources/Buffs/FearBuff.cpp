// FearBuff: locking the local hero's control; the helpers of the buffs that stop their owner.
#include "sources/Buffs/FearBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"

// Locks the local hero's control through a counter and supplies the helpers that other
// control-taking buffs reuse. The helpers read g_data and owner from the buff, so BaseBuff::Apply
// must have stored them first.
void ApplyFear(const BaseBuff& buff) {
    BaseActor* local_player = SessionLocalPlayer(buff.g_data);
    LM_ASSERT(local_player);
    if (buff.owner == local_player && local_player->IsLocalHero())
        static_cast<LocalPlayer*>(local_player)->IncControlLockCounter();
}

// Repeats the test of ApplyFear instead of remembering its outcome; the counter balances when both
// calls get the same answer.
void UndoFear(const BaseBuff& buff) {
    BaseActor* local_player = SessionLocalPlayer(buff.g_data);
    LM_ASSERT(local_player);
    if (buff.owner == local_player && local_player->IsLocalHero())
        static_cast<LocalPlayer*>(local_player)->DecControlLockCounter();
}

// Dereferences owner unchecked, so callers assert it beforehand.
void HaltOwner(BaseActor* owner) {
    owner->MoveTo(owner->NextCellPosition(), false);
    owner->ClearTarget();
}

void ApplyFearAndHalt(const BaseBuff& buff) {
    ApplyFear(buff);
    LM_ASSERT(buff.owner);
    HaltOwner(buff.owner);
}

FearBuff::~FearBuff() {
    UndoFear(*this);
}

void FearBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                     lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    ApplyFear(*this);
}
