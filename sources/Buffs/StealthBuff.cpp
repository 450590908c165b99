// StealthBuff: the local hero's translucency.
#include "sources/Buffs/StealthBuff.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"

namespace {

// Switches the owner's visibility between these two values if it is the local hero: Apply sets the
// translucent one, the destructor the visible one. Each call overwrites the value, so the latest
// wins.
constexpr lumora::i32 kVisible = 0;
constexpr lumora::i32 kTranslucent = 2;

}  // namespace

StealthBuff::~StealthBuff() {
    LM_ASSERT(owner);
    if (owner->IsLocalHero())
        owner->SetVisibility(kVisible);
}

void StealthBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                        lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    if (owner && owner->IsLocalHero())
        owner->SetVisibility(kTranslucent);
}
