// ScoutBuff: its owner's other buff timers stand still while it lasts.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// scout_counter + 1, undone at destruction.
class ScoutBuff : public BaseBuff {
public:
    ~ScoutBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
