// MenuGroupLoot: the party loot window.
#include "sources/GameGui/MenuGroupLoot.h"

#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/MenuWindow.h"

MenuGroupLoot::MenuGroupLoot() = default;

MenuGroupLoot::~MenuGroupLoot() = default;

void MenuGroupLoot::UpdateInventoryCopy() {
    const LocalPlayer* hero = LocalHero(g_data);
    if (Visible() && hero)
        inventory_copy.CopyFrom(hero->inventory);
}

void MenuGroupLoot::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_LOOT));
}

void MenuGroupLoot::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
