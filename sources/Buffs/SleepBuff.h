// SleepBuff: the owner falls asleep where it stands.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// The fear change, then the owner stops at its next cell and drops its target.
class SleepBuff : public BaseBuff {
public:
    ~SleepBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
