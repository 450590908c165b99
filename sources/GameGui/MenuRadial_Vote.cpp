// MenuRadialVote: the radial menu that votes on one party-loot entry.
#include "sources/GameGui/MenuRadial_Vote.h"

#include "engine/system/assert.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

// Turns one button press into a vote on the entry in loot_id. Both live buttons go through Vote,
// which reads loot_id for the packet and for the local record, so the id must be set before the
// menu is shown.
MenuRadialVote::MenuRadialVote() = default;

MenuRadialVote::~MenuRadialVote() = default;

void MenuRadialVote::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    DisableButton(BTN_RIGHT);
    SetButtonIcon(BTN_UP, GPI_ICON_VOTE_YES);
    SetButtonIcon(BTN_DOWN, GPI_ICON_VOTE_NO);
    DisableButton(BTN_CENTER);
    HideRightSoftKey();
    SetMayBeForeground(0);
}

void MenuRadialVote::OnUpButton() {
    Vote(kVoteYes);
}

void MenuRadialVote::OnDownButton() {
    Vote(kVoteNo);
}

void MenuRadialVote::Vote(lumora::u16 vote) {
    GamePlay* game_play = g_data->game_play;
    LM_ASSERT(game_play);
    SendLootVote(game_play->net_client, vote, loot_id);
    game_play->group_loot.SetVote(loot_id, vote);
    Close();
}

void MenuRadialVote::CloseIfShowing(lumora::u32 entry_loot_id) {
    // Closing does not reset loot_id here, so a hidden menu can still match an old entry; hence
    // the visibility test.
    if (Visible() && loot_id == entry_loot_id)
        Close();
}
