// StealthBuff: the local hero turns translucent.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// On the local hero: translucent (visibility 2) until it is destroyed, even when another stealth buff remains
// (visibility is not counted); on other actors nothing.
class StealthBuff : public BaseBuff {
public:
    ~StealthBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
