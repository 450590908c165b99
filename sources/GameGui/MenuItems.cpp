// MenuItems: the item choice window.
#include "sources/GameGui/MenuItems.h"

#include "sources/GameGui/MenuWindow.h"

MenuItems::MenuItems() = default;

MenuItems::~MenuItems() = default;

void MenuItems::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuItems::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuItems::CreateContent() {
    SetRightSoftKeyVisible(0);
}

void MenuItems::Layout() {
    MenuBase::Layout();
    window_frame.SetSize(kClientAreaWidth, window_frame.picture_height);
    window_frame.SetPosition(static_cast<lumora::i16>((width - kClientAreaWidth) >> 1),
                             static_cast<lumora::i16>((height - kClientAreaHeight) >> 1));
}
