// MenuInventory: the bag window.
#include "sources/GameGui/MenuInventory.h"

#include "sources/GameGui/MenuWindow.h"

MenuInventory::MenuInventory() = default;

MenuInventory::~MenuInventory() = default;

void MenuInventory::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_INVENTORY));
}

void MenuInventory::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
