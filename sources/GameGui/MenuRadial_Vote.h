// MenuRadialVote: the radial menu that votes on one party-loot entry.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

class MenuRadialVote : public MenuRadial {
public:
    MenuRadialVote();
    ~MenuRadialVote() override;

    void CreateContent() override;
    // Closes the menu when it is shown for that entry.
    void CloseIfShowing(lumora::u32 entry_loot_id);

    lumora::u32 loot_id = 0;  // the party-loot entry voted on
};
