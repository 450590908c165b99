// DisarmBuff: a hero's weapons leave its doll.
#pragma once

#include "sources/Buffs/BaseBuff.h"

// On a hero: disarm_counter + 1; the first one refreshes the doll and, for the local hero with a target, its
// attack range. The last one's destruction does it again unless the hero is dying. Other actors: nothing.
class DisarmBuff : public BaseBuff {
public:
    ~DisarmBuff() override;
    void Apply(GlobalData* data, lumora::i32 type, BaseActor* new_owner, FxHandle fx_handle,
               lumora::Fixed duration) override;
};
