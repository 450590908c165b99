// SwampBuff: braking the owner.
#include "sources/Buffs/SwampBuff.h"

#include "sources/Actors/BaseActor.h"

// Holds one brake count while the buff lives; a second braking buff makes it 2, and ending either
// leaves 1.
SwampBuff::~SwampBuff() {
    if (owner)
        owner->DecBrakeCounter();
}

void SwampBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                      lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    if (owner)
        owner->IncBrakeCounter();
}
