// BonusSlot: a slot that shows an item bonus and its value.
#pragma once

#include "sources/GameGui/IconSlot.h"

struct BonusData;

class BonusSlot : public IconSlot {
public:
    BonusSlot() = default;

    // The border waits for the first SetBonus.
    void Init(GlobalData* data) override;

    // No record empties the slot and fits it. A record shows its icon (an unknown icon asserts and
    // changes nothing more) and the number from 0 on; the size is kept.
    void SetBonus(const BonusData* bonus, lumora::i16 number);
};
