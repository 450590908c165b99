// MenuRadialVote: the radial menu that votes on one party-loot entry.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialVote : public MenuRadial {
public:
    MenuRadialVote();
    ~MenuRadialVote() override;

    void CreateContent() override;

    lumora::u32 loot_id = 0;  // the party-loot entry voted on
};
