// StunBuff: the owner is stunned where it stands.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// The fear change, then the owner stops at its next cell and drops its target.
class StunBuff : public BaseBuff {
public:
    ~StunBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
