// MenuRadialVote: the radial menu that votes on one party-loot entry.
#pragma once

#include "engine/core/types.h"
#include "sources/GameGui/MenuRadial.h"

// Up votes yes, down no: the vote goes to the server and into the party loot at once, then the menu closes.
// The party loot closes the menu when its entry expires or is decided. Nothing beneath is darkened.
class MenuRadialVote : public MenuRadial {
public:
    static constexpr lumora::u16 kVoteYes = 1;
    static constexpr lumora::u16 kVoteNo = 2;

    MenuRadialVote();
    ~MenuRadialVote() override;

    // Left, right and centre empty and disabled; up "icon_vote_yes", down "icon_vote_no"; the right soft
    // key hidden.
    void CreateContent() override;
    void OnUpButton() override;
    void OnDownButton() override;
    // Closes the menu when it is shown for that entry.
    void CloseIfShowing(lumora::u32 entry_loot_id);

    lumora::u32 loot_id = 0;  // the party-loot entry voted on

private:
    void Vote(lumora::u16 vote);
};
