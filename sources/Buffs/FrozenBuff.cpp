// FrozenBuff: freezing and braking the owner on top of the fear change.
#include "sources/Buffs/FrozenBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Buffs/FearBuff.h"

// Adds freeze and brake counters to the shared fear change, taking them back at destruction.
// UndoFear stands outside the owner check because it merely compares the owner pointer with the
// local player.
FrozenBuff::~FrozenBuff() {
    if (owner) {
        owner->DecFrozenCounter();
        owner->DecBrakeCounter();
    } else {
        lumora::ReportAssertFailure("owner", __FILE__, __LINE__);
    }
    UndoFear(*this);
}

void FrozenBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                       lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    ApplyFear(*this);
    LM_ASSERT(owner);
    owner->IncFrozenCounter();
    owner->IncBrakeCounter();
    // Needs the owner asserted above, since HaltOwner does not check it.
    HaltOwner(owner);
}
