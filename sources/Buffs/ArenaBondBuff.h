// ArenaBondBuff: the owner is bound in an arena fight.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// On the local hero: bond_counter + 1; the owner: brake_counter + 1 and it stops. Undone at destruction.
class ArenaBondBuff : public BaseBuff {
public:
    ~ArenaBondBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
