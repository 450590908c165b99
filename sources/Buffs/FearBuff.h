// FearBuff: the local hero's control is taken away.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// On the local hero: control_lock_counter + 1, undone at destruction.
class FearBuff : public BaseBuff {
public:
    ~FearBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};

// The fear change on a buff's owner and its undoing, shared by the buffs that take control away.
void ApplyFear(const BaseBuff& buff);
void UndoFear(const BaseBuff& buff);
// The owner walks on to its next cell and stops there; a held target is dropped.
void HaltOwner(BaseActor* owner);
// The fear change, then the owner halts: the application of the buffs that stop their owner.
void ApplyFearAndHalt(const BaseBuff& buff);
