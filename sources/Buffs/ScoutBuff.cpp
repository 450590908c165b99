// ScoutBuff: counting the scouting on the owner.
#include "sources/Buffs/ScoutBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"

// Holds one count on the owner from Apply to destruction, so overlapping scout buffs add up and
// the count drops by one as each ends.
ScoutBuff::~ScoutBuff() {
    LM_ASSERT(owner);
    owner->DecScoutCounter();
}

void ScoutBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                      lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    LM_ASSERT(owner);
    owner->IncScoutCounter();
}
