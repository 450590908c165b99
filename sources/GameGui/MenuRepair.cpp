// MenuRepair: the repair window.
#include "sources/GameGui/MenuRepair.h"

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// Window frame coordinates of the parts.
constexpr i16 kTitleInset = 14;
constexpr i16 kTitleHeight = 21;
constexpr i16 kTitleMargin = 3;
constexpr i16 kViewY = 22;
constexpr i16 kScrollY = 21;
// The bar ends at 152 (21 + 131), just above the name label that starts at 156.
constexpr i16 kScrollHeight = 131;
constexpr i16 kLabelMargin = 4;
constexpr i16 kLabelHeight = 14;
constexpr i16 kNameX = 2;
// The name label covers y 156 to 170, which leaves a gap of 4 before the amounts at 174.
constexpr i16 kNameY = 156;
constexpr i16 kNameWidth = 172;
constexpr i16 kAmountY = 174;
// Gold and cost share one line: at a width of 54 gold spans x 30 to 84 and cost x 110 to 164, so
// widening kAmountWidth beyond 80 makes them overlap.
constexpr i16 kGoldX = 30;
constexpr i16 kCostX = 110;
constexpr i16 kAmountWidth = 54;
// A slot shows its stack count from 2 on.
constexpr u16 kCountThreshold = 2;
// The grid shows at least this many slots, then whole rows.
constexpr u32 kLeastSlots = 20;
constexpr u8 kFullDurability = 100;

// Skips a null or hidden menu, so Close is called only on a window that is showing.
void CloseIfShown(Form* menu) {
    if (menu && menu->Visible())
        menu->Close();
}

// The local hero's inventory, or null (asserting) without a game session or hero.
Inventory* HeroInventory(const GlobalData* g_data) {
    // The second argument is what the function returns when the check fails. g_data itself is
    // dereferenced unchecked, so it must be set before a caller gets here.
    LM_ASSERT(g_data->game_play, nullptr);
    LM_ASSERT(g_data->game_play->local_player, nullptr);
    return &g_data->game_play->local_player->inventory;
}

}  // namespace

MenuRepair::MenuRepair() = default;

MenuRepair::~MenuRepair() = default;

void MenuRepair::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled())
        RestoreFocus();
}

void MenuRepair::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        grid.ScrollContent();
        return;
    }
    // Ids 4 to 138 leave room for 135 slots, 27 rows of five. Id 9 is slot 5, the first of the
    // second row.
    if (command_id >= kFirstSlotId && command_id <= kLastSlotId &&
        (code == GuiCommands::Click || code == GuiCommands::FocusGained)) {
        const i32 k = command_id - kFirstSlotId;
        // The id range is fixed while the grid's size follows the list, so an id in range can
        // still lie past the last slot. The check must come before a handler uses k.
        if (!grid.HasSlot(k)) {
            ReportAssertFailure("is_in_range<size_type>(0, slot_index, slots.size())", __FILE__, __LINE__);
            return;
        }
        if (code == GuiCommands::Click)
            ShowSlotInfo(k);
        else
            OnSlotFocused(k);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuRepair::OnShow() {
    // The balance is taken from the hero here and from then on only lowered by Repair, so it stays
    // the window's own count while it is open.
    if (Visible()) {
        const Inventory* inventory = HeroInventory(g_data);
        if (!inventory)
            return;
        gold_balance = g_data->game_play->local_player->gold;
    }
    // The list has to be filled first, since Refresh builds the slots from it. Refresh(false)
    // leaves out the layout and the focus, and the focus is set below.
    FillItemsCanRepair();
    Refresh(false);
    // The slider's maximum stands for the top of the grid, not its end.
    grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
    // -1 means that no slot is remembered, so the first one takes the focus.
    grid.RestoreFocus(-1);
    MenuBase::OnShow();
}

void MenuRepair::OnHide() {
    if (g_data && g_data->game_gui) {
        GameGui* gui = g_data->game_gui;
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        CloseIfShown(gui->menu_item_info);
    }
    // The base steps run while the slots still exist; only then are the slots, the list and the
    // remembered position dropped together, because each of them is indexed by the same k.
    MenuBase::OnHide();
    grid.DeleteSlots();
    items_can_repair.clear();
    focused_slot_index = -1;
}

void MenuRepair::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_REPAIR));
}

void MenuRepair::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_OK));
    left_soft_key.SetImmediate();
}

void MenuRepair::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_REPAIR));
}

void MenuRepair::CreateContent() {
    grid.CreateView(this);
    window_frame.AddChild(&lb_title);
    // Without g_data the labels are still set up, with a null font.
    SetupRowLabel(&lb_title, g_data ? g_data->font_7 : nullptr, kTitleMargin);
    lb_title.SetMode(LabelMode::Scroll);
    lb_title.SetTint(0, 0, -255);
    for (LabelBox* label : {&lb_item_name, &lb_gold, &lb_cost}) {
        window_frame.AddChild(label);
        SetupRowLabel(label, g_data ? g_data->font_5 : nullptr, kLabelMargin);
    }
    lb_item_name.SetMode(LabelMode::Scroll);
    grid.CreateScrollBar(this, kScrollId);
    grid.vf_slots.tab_order = 1;
    EnableInputLock();
}

void MenuRepair::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 frame_width = window_frame.width;
    // The inset is shared by both sides: a frame 176 wide gives a title 162 wide at x 7.
    lb_title.SetSize(static_cast<i16>(frame_width - kTitleInset), kTitleHeight);
    lb_title.SetPosition(static_cast<i16>((frame_width - lb_title.width) / 2), 0);
    grid.Place(frame_width, kViewY, kScrollY, kScrollHeight);
    lb_item_name.SetPosition(kNameX, kNameY);
    lb_item_name.SetSize(kNameWidth, kLabelHeight);
    lb_gold.SetPosition(kGoldX, kAmountY);
    lb_gold.SetSize(kAmountWidth, kLabelHeight);
    lb_cost.SetPosition(kCostX, kAmountY);
    lb_cost.SetSize(kAmountWidth, kLabelHeight);
    grid.LayoutSlots(frame_width);
}

// Draws from the stored fields alone and computes nothing about the selection. Code that changes
// gold_balance or the selected_ fields has to call it afterwards, as OnSlotFocused, Repair and
// OnBagSlotUpdated do.
void MenuRepair::FillContent() {
    lb_title.SetText(GuiString(g_data, kTitleString));
    lb_gold.SetText(UIntToWStr(gold_balance));
    // Only a negative cost means none; a cost of 0 is shown as a number.
    lb_cost.SetText(selected_cost < 0 ? WString() : IntToWStr(selected_cost));
    lb_item_name.tint = selected_item_tint;
    if (selected_item_name == 0 || !g_data->language)
        lb_item_name.SetText(WString());
    else
        lb_item_name.SetText(
            WString(g_data->language->GetIngameString(static_cast<i32>(selected_item_name))));
}

void MenuRepair::OnKeyLeft() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    // Left stops at slot 0 without calling FocusPrev. OnKeyRight has no such check and leaves the
    // end of the grid to FocusNext.
    if (k == 0)
        return;
    FocusPrev();
    grid.ScrollToFocusedSlot();
}

void MenuRepair::OnKeyRight() {
    FocusNext();
    grid.ScrollToFocusedSlot();
}

void MenuRepair::OnKeyUp() {
    MoveFocusByRows(-1);
}

void MenuRepair::OnKeyDown() {
    MoveFocusByRows(1);
}

void MenuRepair::MoveFocusByRows(i32 rows) {
    // Refresh never builds fewer than 20 slots, so this stops the key mainly while the grid has no
    // slots, as after OnHide.
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns))
        return;
    if (grid.FocusedIndex() < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    if (grid.FocusRow(rows))
        grid.ScrollToFocusedSlot();
}

void MenuRepair::OnLeftSoftKey() {
    // The answer needs a game session, but the window closes with or without one.
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 0);
    Close();
}

void MenuRepair::OnRightSoftKey() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("slot", __FILE__, __LINE__);
        return;
    }
    Repair(k);
}

void MenuRepair::FillItemsCanRepair() {
    items_can_repair.clear();
    const Inventory* inventory = HeroInventory(g_data);
    if (!inventory)
        return;
    // The list holds inventory indices, and entry k belongs to grid slot k. If inventory slots 0,
    // 3 and 7 hold items that can wear, at durability 60, 100 and 20, the list is {0, 7} and grid
    // slot 1 shows inventory slot 7.
    for (u32 i = 0; i < inventory->size; ++i) {
        const InventorySlot& islot = inventory->slots[i];
        // IsEmpty is tested first because the item is dereferenced right after it.
        if (!islot.IsEmpty() && islot.item->DurabilityApplies() && islot.durability != kFullDurability)
            items_can_repair.push_back(static_cast<i32>(i));
    }
}

void MenuRepair::Refresh(bool relayout) {
    grid.DeleteSlots();
    lumora::Vector<i32> kept;
    // Closes the gaps left by OnBagSlotUpdated, which moves later items forward: {2, -1, 7}
    // becomes {2, 7}, and the item of inventory slot 7 goes from grid slot 2 to 1.
    for (i32 index : items_can_repair) {
        if (index != -1)
            kept.push_back(index);
    }
    items_can_repair = kept;
    const u32 entries = items_can_repair.size();
    // Rounds up to whole rows once the minimum is reached: 12 entries give 20 slots, 21 give (21 +
    // 4) / 5 * 5 = 25, and 25 stay 25.
    const u32 count = entries < kLeastSlots
                          ? kLeastSlots
                          : (entries + SlotGrid::kColumns - 1) / SlotGrid::kColumns * SlotGrid::kColumns;
    grid.SetSlotCount(count, g_data);
    for (u32 k = 0; k < count; ++k) {
        // Fillers past the list must not go through EntrySlot, which would report them as
        // failures. An entry that fails its checks is drawn empty like a filler.
        const InventorySlot* islot = k < entries ? EntrySlot(static_cast<i32>(k)) : nullptr;
        if (!islot)
            grid.slots[k]->SetEmptyBackground(0);
        grid.slots[k]->SetItem(islot, kCountThreshold, islot ? 1 : 0);
    }
    grid.UpdateScrollMax();
    // OnShow passes false and sets the focus itself; Repair passes true because the window is
    // already up and its new slots need places and focus.
    if (!relayout)
        return;
    Layout();
    RestoreFocus();
}

void MenuRepair::RestoreFocus() {
    grid.RestoreFocus(focused_slot_index);
    grid.ScrollToFocusedSlot();
}

// The inventory can change after the list was built, so the conditions FillItemsCanRepair relied
// on are tested again on each call. Durability is not among them: an item that has become full
// since still passes.
const InventorySlot* MenuRepair::EntrySlot(i32 k) const {
    const Inventory* inventory = HeroInventory(g_data);
    if (!inventory)
        return nullptr;
    const char* failed = nullptr;
    const InventorySlot* islot = nullptr;
    if (k < 0 || static_cast<u32>(k) >= items_can_repair.size()) {
        failed = "slot_index < items_can_repair.size()";
    } else {
        const i32 inv_index = items_can_repair[static_cast<u32>(k)];
        // The tests go from index to slot to item, each one making the next access valid. The
        // assignment in the second test also sets the pointer that the last test and the return
        // use.
        if (inv_index == -1 || static_cast<u32>(inv_index) >= inventory->size)
            failed = "inv_index != -1 && inv_index < inventory.Size()";
        else if ((islot = &inventory->slots[inv_index])->IsEmpty())
            failed = "!islot->IsEmpty()";
        else if (!islot->item->DurabilityApplies())
            failed = "islot->item->DurabilityApplies()";
    }
    // islot may already point at a slot when a later test fails, so failure returns null
    // explicitly.
    if (failed) {
        ReportAssertFailure(failed, __FILE__, __LINE__);
        return nullptr;
    }
    return islot;
}

// The silent counterpart of EntrySlot: callers ask this first, so that a filler or a removed entry
// counts as a normal empty slot and not as a failed assertion.
bool MenuRepair::SlotHoldsItem(i32 k) const {
    return k >= 0 && static_cast<u32>(k) < items_can_repair.size() &&
           items_can_repair[static_cast<u32>(k)] != -1;
}

void MenuRepair::OnSlotFocused(i32 k) {
    if (!g_data->game_play || !g_data->game_play->local_player)
        return;
    // Starting from none makes an empty slot clear the name and cost. The position is remembered
    // for empty slots too, so the focus can return there.
    selected_item_name = 0;
    selected_cost = -1;
    focused_slot_index = k;
    if (SlotHoldsItem(k)) {
        const InventorySlot* islot = EntrySlot(k);
        if (!islot)
            return;
        selected_item_name = islot->item->name_id;
        selected_item_tint = ItemColorShift(*islot->item);
        selected_cost = RepairCost(islot->durability, islot->item->price);
        if (selected_cost < 0) {
            ReportAssertFailure("!is_negative( v_item_price )", __FILE__, __LINE__);
            selected_cost = -1;
            return;
        }
    }
    UpdateRepairKey(k);
    FillContent();
}

void MenuRepair::UpdateRepairKey(i32 k) {
    // While the window is hidden the key is left as it is.
    if (!Visible())
        return;
    if (!SlotHoldsItem(k)) {
        SetRightSoftKeyVisible(0);
        return;
    }
    const InventorySlot* islot = EntrySlot(k);
    // An item that reached 100 after the list was built stays listed, but the key disappears for
    // it.
    SetRightSoftKeyVisible(islot && islot->durability < kFullDurability ? 1 : 0);
}

void MenuRepair::ShowSlotInfo(i32 k) {
    if (!HeroInventory(g_data))
        return;
    if (!grid.HasSlot(k)) {
        ReportAssertFailure("slot_index < slots.size()", __FILE__, __LINE__);
        return;
    }
    // A click on an empty slot is ordinary input, so nothing is reported.
    if (!SlotHoldsItem(k))
        return;
    const InventorySlot* islot = EntrySlot(k);
    if (islot)
        g_data->game_gui->ShowItemInfo(*islot);
}

void MenuRepair::Repair(i32 k) {
    if (!HeroInventory(g_data))
        return;
    if (!grid.HasSlot(k)) {
        ReportAssertFailure("slot_index < slots.size()", __FILE__, __LINE__);
        return;
    }
    if (!SlotHoldsItem(k)) {
        ReportAssertFailure("!slots[slot_index]->IsEmpty()", __FILE__, __LINE__);
        return;
    }
    const InventorySlot* islot = EntrySlot(k);
    if (!islot)
        return;
    // Computed afresh from the item's present durability instead of taken from selected_cost,
    // which dates from the last focus change.
    const i32 cost = RepairCost(islot->durability, islot->item->price);
    if (cost < 0) {
        ReportAssertFailure("!is_negative( price )", __FILE__, __LINE__);
        return;
    }
    // The cast is valid because a negative cost has already returned. Gold equal to the cost is
    // enough: 60 against 60 repairs, 59 against 60 warns.
    if (gold_balance < static_cast<u32>(cost)) {
        ShowErrorMessage(g_data, kNotEnoughGoldString, static_cast<i32>(MessageSeverity::Warning));
        return;
    }
    // Lowered at once, so a second repair before any reply is measured against what is really
    // left.
    gold_balance -= static_cast<u32>(cost);
    // Read before the erase below, after which entry k is the next item's. islot points into the
    // inventory and not into the list, so the erase does not affect it.
    const u32 inv_index = static_cast<u32>(items_can_repair[static_cast<u32>(k)]);
    SendRepair(g_data->game_play->net_client, static_cast<u16>(inv_index), islot->item->id);
    items_can_repair.erase(items_can_repair.begin() + k, items_can_repair.begin() + k + 1);
    // focused_slot_index is unchanged, so the focus returns to position k, where the following
    // item has moved up, or to an empty filler if there was none.
    Refresh(true);
    // Needed for the gold label, which must show the lowered balance even if the focus change did
    // not redraw it.
    FillContent();
}

void MenuRepair::OnBagSlotUpdated(u8 inv_index) {
    for (u32 i = 0; i < items_can_repair.size(); ++i) {
        // inv_index is unsigned, so an entry already set to -1 can never match it.
        if (items_can_repair[i] != inv_index)
            continue;
        // Marked and not erased, because erasing would shift the later entries away from the grid
        // slots that show them.
        items_can_repair[i] = -1;
        if (i >= grid.slots.size()) {
            ReportAssertFailure("i < slots.size()", __FILE__, __LINE__);
            return;
        }
        grid.slots[i]->SetEmptyBackground(0);
        grid.slots[i]->SetItem(nullptr, kCountThreshold, 0);
        if (static_cast<i32>(i) == focused_slot_index) {
            selected_item_name = 0;
            selected_cost = -1;
            FillContent();
            if (Visible())
                SetRightSoftKeyVisible(0);
        }
        // FillItemsCanRepair adds an inventory index at most once, so the first match is the only
        // one. An item taken out by Repair has no entry left, and the call then does nothing.
        return;
    }
}
