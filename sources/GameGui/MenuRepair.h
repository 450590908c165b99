// MenuRepair: the repair window.
#pragma once

#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/GameGui/MenuBase.h"

class MenuRepair : public MenuBase {
public:
    MenuRepair();
    ~MenuRepair() override;

    void SetupWindowFrame() override;
    void CreateContent() override;
    void Layout() override;

    // An inventory slot became empty: its entry of the repairable items goes (kept as -1 until the next
    // rebuild) and a selection of it is cleared.
    void OnBagSlotUpdated(lumora::u8 inv_index);

    lumora::Vector<lumora::i32> items_can_repair;  // the inventory index of each slot's item; -1 = gone
    lumora::i32 focused_slot_index = -1;
    lumora::u32 selected_item_name = 0;  // in-game string id of the focused item's name, 0 = none
    lumora::i32 selected_cost = -1;      // repair cost of the focused item, -1 = none
};
