// SwampBuff: the swamp slows its owner down.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// Brakes the owner while it lasts: brake_counter + 1, undone at destruction.
class SwampBuff : public BaseBuff {
public:
    ~SwampBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
