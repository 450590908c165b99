// MenuInventory: the bag window.
#include "sources/GameGui/MenuInventory.h"

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Language.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// Window frame coordinates of the parts.
constexpr i16 kViewY = 39;
constexpr i16 kScrollY = 37;
constexpr i16 kScrollHeight = 132;
constexpr i16 kLabelMargin = 4;
constexpr i16 kMoneyY = 12;
constexpr i16 kGoldX = 30;
constexpr i16 kMoney2X = 110;
constexpr i16 kMoneyWidth = 54;
constexpr i16 kLabelHeight = 14;
constexpr i16 kNameX = 2;
constexpr i16 kNameY = 181;
constexpr i16 kNameYAboveSoftKey = 172;
constexpr i16 kNameWidth = 172;
// A slot shows its stack count from 2 on.
constexpr u16 kCountThreshold = 2;
// The right soft key's radial menu takes the inventory index: the slot's id plus this.
constexpr i16 kSlotIdToInventoryIndex = static_cast<i16>(kFirstBagSlot) - MenuInventory::kFirstSlotId;

}  // namespace

MenuInventory::MenuInventory() = default;

MenuInventory::~MenuInventory() = default;

// The caller must pass a k of at least 0 that lies inside the bag: k is added to kFirstBagSlot
// with no range check, so 0 gives slots[14] and 3 gives slots[17]. An empty slot still gives a
// valid pointer, so a null test does not replace IsEmpty().
const InventorySlot* MenuInventory::BagSlot(i32 k) const {
    LM_ASSERT(g_data->game_play, nullptr);
    LM_ASSERT(g_data->game_play->local_player, nullptr);
    return &g_data->game_play->local_player->inventory.slots[kFirstBagSlot + static_cast<u32>(k)];
}

void MenuInventory::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    // Losing the enabled state leaves selected_index alone, which is what lets the focus return to
    // the same slot later.
    if (Enabled())
        RestoreFocus();
}

void MenuInventory::OnCommand(u16 command_id, u16 code) {
    i32 k = 0;
    // Ids 3 to 123 belong to the grid: 3 is the scroll bar, 4 to 123 are the slots, so id 6 stands
    // for k = 2. Anything the grid does not claim goes on to MenuBase.
    switch (grid.RouteCommand(command_id, code, kScrollId, kLastSlotId, &k)) {
    case SlotGrid::Routed::Handled:
        return;
    case SlotGrid::Routed::SlotClick:
        ShowSlotInfo(k);
        return;
    case SlotGrid::Routed::SlotFocus:
        OnSlotFocused(k);
        return;
    case SlotGrid::Routed::NotGrid:
        break;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuInventory::OnShow() {
    // Refresh returns at once while the window is not visible, so this rebuild relies on Visible()
    // being true by now. Passing false leaves out the layout and the focus restore.
    Refresh(false);
    // The bar's maximum stands for the top of the grid. It is read after Refresh because
    // UpdateScrollMax sets it there from the new slot count.
    grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
    MenuBase::OnShow();
}

void MenuInventory::OnHide() {
    MenuBase::OnHide();
    // Cleared after the base steps, so an index stored while they run does not survive into the
    // next show.
    selected_index = -1;
}

void MenuInventory::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_INVENTORY));
}

void MenuInventory::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuInventory::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuInventory::CreateContent() {
    grid.CreateView(this);
    Font* font = g_data ? g_data->font_5 : nullptr;
    for (LabelBox* label : {&lb_gold, &lb_money2, &lb_item_name}) {
        window_frame.AddChild(label);
        SetupRowLabel(label, font, kLabelMargin);
    }
    lb_item_name.SetMode(LabelMode::Scroll);
    grid.CreateScrollBar(this, kScrollId);
}

void MenuInventory::Layout() {
    MenuBase::Layout();
    // Centring works from the frame picture, so SetupWindowFrame must have set it before the first
    // layout.
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 frame_width = window_frame.width;
    grid.Place(frame_width, kViewY, kScrollY, kScrollHeight);
    lb_gold.SetPosition(kGoldX, kMoneyY);
    lb_gold.SetSize(kMoneyWidth, kLabelHeight);
    lb_money2.SetPosition(kMoney2X, kMoneyY);
    lb_money2.SetSize(kMoneyWidth, kLabelHeight);
    // The name moves up by 9, from 181 to 172, when the soft key reaches into the frame and would
    // otherwise share its place.
    lb_item_name.SetPosition(kNameX, SoftKeyReachesIntoFrame(this) ? kNameYAboveSoftKey : kNameY);
    lb_item_name.SetSize(kNameWidth, kLabelHeight);
    grid.LayoutSlots(frame_width);
}

// The name and tint come from what OnSlotFocused stored, not from the inventory, so a changed item
// shows its name here only after its slot has reported focus again.
void MenuInventory::FillContent() {
    const LocalPlayer* hero = g_data->game_play ? g_data->game_play->local_player : nullptr;
    lb_gold.SetText(hero ? UIntToWStr(hero->gold) : WString());
    lb_money2.SetText(hero ? UIntToWStr(hero->second_cash) : WString());
    if (selected_item_name == 0 || !g_data->language) {
        lb_item_name.SetText(WString());
        return;
    }
    lb_item_name.tint = selected_item_tint;
    lb_item_name.SetText(WString(g_data->language->GetIngameString(static_cast<i32>(selected_item_name))));
}

void MenuInventory::OnKeyLeft() {
    FocusPrev();
    ScrollToFocusedSlot();
}

void MenuInventory::OnKeyRight() {
    FocusNext();
    ScrollToFocusedSlot();
}

void MenuInventory::OnKeyUp() {
    MoveFocusByRows(-1);
}

void MenuInventory::OnKeyDown() {
    MoveFocusByRows(1);
}

void MenuInventory::MoveFocusByRows(i32 rows) {
    // Up to five slots make a single row, so there is nowhere to go; six slots are the first case
    // with a second row. Testing this first also lets an empty bag return without reporting a
    // missing focus.
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns))
        return;
    if (grid.FocusedIndex() < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    grid.FocusRow(rows);
    ScrollToFocusedSlot();
}

void MenuInventory::OnLeftSoftKey() {
    Close();
}

void MenuInventory::OnRightSoftKey() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("slot", __FILE__, __LINE__);
        return;
    }
    const InventorySlot* islot = BagSlot(k);
    if (!islot)
        return;
    // A smaller inventory size comes without a bag update: a grid not rebuilt since offers nothing beyond.
    if (kFirstBagSlot + static_cast<u32>(k) >= g_data->game_play->local_player->inventory.size)
        return;
    // SelectSlot hides this key for an empty slot, so arriving here with one is reported as an
    // error and not just ignored.
    if (islot->IsEmpty()) {
        ReportAssertFailure("!slot->IsEmpty()", __FILE__, __LINE__);
        return;
    }
    const i16 slot_id = grid.slots[static_cast<u32>(k)]->id;
    // Turns the widget id back into a grid index and checks it, because the id and not k is what
    // the next step converts.
    if (!grid.HasSlot(slot_id - kFirstSlotId)) {
        ReportAssertFailure("is_in_range<size_type>(0, slot_index, slots.size())", __FILE__, __LINE__);
        return;
    }
    // The offset is 14 - 4 = 10: slot 0 has id 4 and passes inventory index 14, slot 3 has id 7
    // and passes 17.
    g_data->game_gui->ShowItemOperations(static_cast<u16>(slot_id + kSlotIdToInventoryIndex));
}

void MenuInventory::Refresh(bool relayout) {
    if (!Visible())
        return;
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    const Inventory& inventory = g_data->game_play->local_player->inventory;
    // Both sizes are unsigned, so the comparison keeps a small inventory from wrapping round: size
    // 34 gives 20 bag slots, size 10 gives 0.
    const u32 slots_count = inventory.size > kFirstBagSlot ? inventory.size - kFirstBagSlot : 0;
    LM_ASSERT(slots_count <= Bag_Slots_Max);
    // Must come before the loop below, which fills as many slots as the grid then has.
    grid.SetSlotCount(slots_count, g_data);
    for (u32 i = 0; i < grid.slots.size(); ++i)
        grid.slots[i]->SetItem(&inventory.slots[kFirstBagSlot + i], kCountThreshold, 1);
    grid.UpdateScrollMax();
    if (!relayout)
        return;
    Layout();
    // selected_index is a bag index and not a slot pointer, so it keeps its meaning after the grid
    // has been rebuilt.
    RestoreFocus();
}

void MenuInventory::RestoreFocus() {
    grid.RestoreFocus(selected_index);
    ScrollToFocusedSlot();
}

void MenuInventory::ScrollToFocusedSlot() {
    // The grid returns false when no slot has the focus; the bar then goes to its maximum, the
    // top.
    if (!grid.ScrollToFocusedSlot())
        grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
}

void MenuInventory::OnSlotFocused(i32 k) {
    selected_index = k;
    // Cleared first, so that an empty slot or a missing game session blanks the label in
    // FillContent. The old tint may stay, since it is not used while the name is 0.
    selected_item_name = 0;
    bool holds_item = false;
    // Without a session BagSlot would assert, so the slot is then treated as empty and the rest
    // still runs.
    if (g_data->game_play) {
        const InventorySlot* islot = BagSlot(k);
        if (!islot)
            return;
        if (!islot->IsEmpty()) {
            holds_item = true;
            selected_item_name = islot->item->name_id;
            selected_item_tint = ItemColorShift(*islot->item);
        }
    }
    SelectSlot(k, holds_item);
    FillContent();
}

void MenuInventory::SelectSlot(i32 k, bool holds_item) {
    // An index outside the grid leaves the soft key as it was.
    if (!grid.HasSlot(k)) {
        ReportAssertFailure("slot_index < slots.size()", __FILE__, __LINE__);
        return;
    }
    SetRightSoftKeyVisible(holds_item ? 1 : 0);
}

void MenuInventory::ShowSlotInfo(i32 k) {
    const InventorySlot* islot = BagSlot(k);
    // A click is routed here for empty slots too, and the information window needs an item to
    // describe.
    if (!islot || islot->IsEmpty())
        return;
    g_data->game_gui->ShowItemInfo(*islot);
}
