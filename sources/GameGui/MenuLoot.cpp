// MenuLoot: the loot window.
#include "sources/GameGui/MenuLoot.h"

#include "sources/Actors/LocalPlayer.h"

MenuLoot::MenuLoot() = default;

MenuLoot::~MenuLoot() = default;

void MenuLoot::AddPooledItem(const InventorySlot& item) {
    pooled_items.push_back(item);
}

void MenuLoot::UpdateInventoryCopy() {
    const LocalPlayer* hero = LocalHero(g_data);
    if (Visible() && hero)
        inventory_copy.CopyFrom(hero->inventory);
}

void MenuLoot::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuLoot::CreateContent() {
    SetMayBeForeground(0);
    EnableInputLock();
    SetRightSoftKeyVisible(0);
}

void MenuLoot::Layout() {
    MenuBase::Layout();
    window_frame.SetSize(kClientAreaWidth, window_frame.picture_height);
    window_frame.SetPosition(static_cast<lumora::i16>((width - kClientAreaWidth) >> 1),
                             static_cast<lumora::i16>((height - kClientAreaHeight) >> 1));
}
