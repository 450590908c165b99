// MenuRadialVote: the radial menu that votes on one party-loot entry.
#include "sources/GameGui/MenuRadial_Vote.h"

MenuRadialVote::MenuRadialVote() = default;

MenuRadialVote::~MenuRadialVote() = default;

void MenuRadialVote::CreateContent() {
    MenuRadial::CreateContent();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
}

void MenuRadialVote::CloseIfShowing(lumora::u32 entry_loot_id) {
    if (Visible() && loot_id == entry_loot_id)
        Close();
}
