// FrozenBuff: the owner is frozen in place.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// The fear change, then frozen_counter + 1, brake_counter + 1, and the owner stops at its next cell and drops
// its target; destruction undoes them, the fear change last.
class FrozenBuff : public BaseBuff {
public:
    ~FrozenBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
