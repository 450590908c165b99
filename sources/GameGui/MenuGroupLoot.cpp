// MenuGroupLoot: the party loot window.
#include "sources/GameGui/MenuGroupLoot.h"

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

MenuGroupLoot::MenuGroupLoot() = default;

MenuGroupLoot::~MenuGroupLoot() = default;

void MenuGroupLoot::UpdateInventoryCopy() {
    const LocalPlayer* hero = LocalHero(g_data);
    if (Visible() && hero)
        inventory_copy.CopyFrom(hero->inventory);
}

void MenuGroupLoot::OnShow() {
    UpdateInventoryCopy();
    CompactPartyLoot();
    MenuBase::OnShow();
}

void MenuGroupLoot::OnHide() {
    MenuBase::OnHide();
    CompactPartyLoot();
}

void MenuGroupLoot::CompactPartyLoot() {
    if (g_data && g_data->game_play)
        g_data->game_play->group_loot.CompactAll();
}

void MenuGroupLoot::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_LOOT));
}

void MenuGroupLoot::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
