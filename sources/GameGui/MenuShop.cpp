// MenuShop: the shop window.
#include "sources/GameGui/MenuShop.h"

#include "sources/GameGui/MenuWindow.h"

MenuShop::MenuShop() = default;

MenuShop::~MenuShop() = default;

void MenuShop::AddShopGoods(const InventorySlot& goods) {
    shop_goods.push_back(goods);
}

void MenuShop::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_SHOP));
}

void MenuShop::CreateContent() {
    EnableInputLock();
}

void MenuShop::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
