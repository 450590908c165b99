// MenuRepair: the repair window.
#include "sources/GameGui/MenuRepair.h"

#include "sources/GameGui/MenuWindow.h"

MenuRepair::MenuRepair() = default;

MenuRepair::~MenuRepair() = default;

void MenuRepair::OnBagSlotUpdated(lumora::u8 inv_index) {
    for (lumora::u32 i = 0; i < items_can_repair.size(); ++i) {
        if (items_can_repair[i] != inv_index)
            continue;
        items_can_repair[i] = -1;
        if (static_cast<lumora::i32>(i) == focused_slot_index) {
            selected_item_name = 0;
            selected_cost = -1;
        }
        return;
    }
}

void MenuRepair::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_REPAIR));
}

void MenuRepair::CreateContent() {
    EnableInputLock();
}

void MenuRepair::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, window_frame.Picture());
}
