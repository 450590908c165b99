// MenuTradeItems: the window that picks an item for the trade offer.
#include "sources/GameGui/MenuTradeItems.h"

#include "sources/GameGui/MenuWindow.h"

MenuTradeItems::MenuTradeItems() = default;

MenuTradeItems::~MenuTradeItems() = default;

void MenuTradeItems::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuTradeItems::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuTradeItems::Layout() {
    MenuBase::Layout();
    window_frame.SetSize(kClientAreaWidth, window_frame.picture_height);
    window_frame.SetPosition(static_cast<lumora::i16>((width - kClientAreaWidth) >> 1),
                             static_cast<lumora::i16>((height - kClientAreaHeight) >> 1));
}
