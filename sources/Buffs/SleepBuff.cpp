// SleepBuff: the fear change and the stop at the next cell.
#include "sources/Buffs/SleepBuff.h"

#include "sources/Buffs/FearBuff.h"

SleepBuff::~SleepBuff() {
    UndoFear(*this);
}

void SleepBuff::Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
                      lumora::Fixed duration) {
    BaseBuff::Apply(data, type, new_owner, fx_handle, duration);
    ApplyFearAndHalt(*this);
}
