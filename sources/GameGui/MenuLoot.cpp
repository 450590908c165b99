// MenuLoot: the loot window.
#include "sources/GameGui/MenuLoot.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/IconSlot.h"
#include "sources/GameGui/MenuItemInfo.h"
#include "sources/GameGui/MenuRankInfo.h"
#include "sources/GameGui/MenuSkillInfo.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// The pointer is used unchecked and must not be null.
void CloseIfShown(Form* menu) {
    if (menu->Visible())
        menu->Close();
}

}  // namespace

MenuLoot::MenuLoot() = default;

// Hiding the window normally deletes the slots through the strip; this covers slots left when the
// window is destroyed. Code that deletes a slot earlier must also take it out of the vector, or it
// would be deleted twice here.
MenuLoot::~MenuLoot() {
    for (BaseSlot* slot : slots)
        delete slot;
}

void MenuLoot::OnCommand(u16 command_id, u16 code) {
    if (command_id == static_cast<u16>(sel_selector.id) && code == GuiCommands::Changed) {
        OnSelectorChanged();
        return;
    }
    if (command_id == kTakeAllId && code == GuiCommands::Click) {
        TakeAll();
        return;
    }
    if (command_id == kTakeAllId && code == GuiCommands::FocusGained) {
        EnsureFocusedSlotVisible();
        ShowTakeAllHint();
        return;
    }
    // Stacks and fillers share this id range, so fillers arrive here too; TakeSlot and
    // ShowSlotInfo tell them apart by StackIndex.
    if (command_id >= kFirstStackId && command_id <= kLastStackId &&
        (code == GuiCommands::Click || code == GuiCommands::FocusGained)) {
        // The position has to be searched for, as it does not follow from the id: emptied stacks
        // have no slot. With the second of three stacks taken, the strip holds ids 4, 5 and 7, so
        // id 7 sits at position 2.
        for (u32 i = 0; i < slots.size(); ++i) {
            if (slots[i]->id != static_cast<i16>(command_id))
                continue;
            if (code == GuiCommands::Click) {
                TakeSlot(i);
            } else {
                EnsureFocusedSlotVisible();
                ShowSlotInfo(i);
            }
            // Leaves at once because TakeSlot may have rebuilt or deleted the slots this loop runs
            // over.
            return;
        }
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

// UpdateInventoryCopy and Refresh do nothing unless Visible() holds, so the window must already
// count as visible here. The selector is reset after Refresh has set its maximum for the new
// strip.
void MenuLoot::OnShow() {
    UpdateInventoryCopy();
    Refresh();
    sel_selector.SetValue(0);
    MenuBase::OnShow();
}

// The information windows are closed first, while the stacks they were opened from still exist.
void MenuLoot::OnHide() {
    if (GameGui* gui = g_data ? g_data->game_gui : nullptr) {
        CloseIfShown(gui->menu_skill_info);
        CloseIfShown(gui->menu_rank_info);
        CloseIfShown(gui->menu_item_info);
    }
    MenuBase::OnHide();
    pooled_items.clear();
    strip.DeleteSlots();
}

void MenuLoot::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetFocusable(true);
    window_frame.SetEnabled(true);
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuLoot::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuLoot::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuLoot::CreateContent() {
    strip.Create();
    item_info.tab_order = 2;
    window_frame.AddChild(&item_info);
    item_info.CreateContent(this, g_data, &slot_viewport);
    EnableInputLock();
    SetMayBeForeground(0);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

// The panel is laid out first because its height is part of the window's: a picture 90 high and a
// panel 60 high make a window 150 high.
void MenuLoot::Layout() {
    MenuBase::Layout();
    item_info.Layout();
    LM_ASSERT(window_frame.Picture());
    window_frame.SetSize(kClientAreaWidth, static_cast<i16>(window_frame.picture_height + item_info.height));
    // Centred by the fixed client area size rather than the height just set, so a panel of another
    // height moves the lower edge and not the top. On a screen 240 wide, x is (240 - 176) / 2 =
    // 32.
    window_frame.SetPosition(static_cast<i16>((width - kClientAreaWidth) >> 1),
                             static_cast<i16>((height - kClientAreaHeight) >> 1));
    strip.Layout();
    // Reads the viewport's place and height, so it must follow the strip's layout.
    item_info.SetPosition(0, static_cast<i16>(slot_viewport.y + slot_viewport.height + 1));
    // A rebuild keeps the strip where the selector has it, so that the focus that follows scrolls from
    // there.
    OnSelectorChanged();
}

void MenuLoot::OnKeyLeft() {
    strip.KeyLeft();
}

void MenuLoot::OnKeyRight() {
    strip.KeyRight();
}

void MenuLoot::OnKeyUp() {
    strip.KeyUp();
}

void MenuLoot::OnKeyDown() {
    strip.KeyDown();
}

void MenuLoot::OnLeftSoftKey() {
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 0);
    Close();
}

void MenuLoot::RefreshItemInfo() {
    item_info.FillContent();
}

// Refresh hands out pointers to the entries, and appending may move them. Add the stacks before
// the strip is built, or refresh afterwards.
void MenuLoot::AddPooledItem(const InventorySlot& item) {
    pooled_items.push_back(item);
}

// A new copy drops the units placed by earlier tries, so the hero's real inventory should already
// hold them by then. While the window is hidden the old copy stays.
void MenuLoot::UpdateInventoryCopy() {
    const LocalPlayer* hero = LocalHero(g_data);
    if (Visible() && hero)
        inventory_copy.CopyFrom(hero->inventory);
}

// The index is both the position in the vector and the one sent to the server. The flag is set
// here but not cleared, so callers start it at false and TakeAll can gather it over several
// stacks.
bool MenuLoot::TakeItem(u16 pooled_index, bool& sent) {
    LM_ASSERT(pooled_index < pooled_items.size(), false);
    InventorySlot& entry = pooled_items[pooled_index];
    if (entry.IsEmpty())
        return false;
    Vector<u16> changed;
    u16 placed = 0;
    // With 5 units and room for 3, the loop stops at placed = 3: the stack drops to 2, 3 units are
    // asked for and the result is false. The copy keeps the placed units, so the next take counts
    // them as occupying room.
    while (placed < entry.count && inventory_copy.AddItems(entry.item, 1, &changed))
        ++placed;
    entry.count = static_cast<u16>(entry.count - placed);
    if (placed > 0 && g_data && g_data->game_play) {
        SendLootTake(g_data->game_play->net_client, pooled_index, placed);
        sent = true;
    }
    if (entry.count != 0)
        return false;
    // The entry is emptied but stays in the vector; erasing it would shift the later stacks away
    // from their container indices.
    entry.item = nullptr;
    return true;
}

// A filler has no stack behind it, so clicking one ends at the first check.
void MenuLoot::TakeSlot(u32 slot_index) {
    const u32 index = StackIndex(slot_index);
    if (index >= pooled_items.size())
        return;
    bool sent = false;
    const bool all = TakeItem(static_cast<u16>(index), sent);
    if (all && IsPoolEmpty()) {
        if (g_data && g_data->game_play)
            SendDialogAnswer(g_data->game_play->net_client, 1);
        Close();
        return;
    }
    // Also needed after a partial take, because the count has dropped. It replaces the slots, so
    // the slot count is read afterwards.
    if (sent)
        Refresh();
    if (!all) {
        ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
        return;
    }
    // The following stack has moved into the freed position, so the focus normally stays there. Of
    // 7 slots, taking position 6 leaves 6 and focuses 5; taking position 5 also focuses 4, the one
    // before the new last slot; taking position 2 keeps 2.
    const u32 count = slots.size();
    if (slot_index >= count)
        FocusSlot(count - 1);
    else if (slot_index == count - 1)
        FocusSlot(slot_index - 1);
    else
        FocusSlot(slot_index);
    sel_selector.SetValue(sel_selector.value);
}

void MenuLoot::TakeAll() {
    bool sent = false;
    bool all = true;
    // Starts at 1 because position 0 is the take-all slot; fillers fail the index test and are
    // passed over. The strip is not rebuilt inside the loop, which would delete the slots being
    // walked.
    for (u32 i = 1; i < slots.size() && all; ++i) {
        const u32 index = StackIndex(i);
        if (index < pooled_items.size())
            all = TakeItem(static_cast<u16>(index), sent);
    }
    // Stacks taken before the one that did not fit are already asked for, so the strip must show
    // what is left. If not even one unit went, it is still correct as it stands.
    if (!all) {
        if (sent)
            Refresh();
        ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
        return;
    }
    // Holds because Refresh gives a slot to each stack with units, so a walk without a failure has
    // emptied them all.
    LM_ASSERT(IsPoolEmpty());
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 1);
    Close();
}

bool MenuLoot::IsPoolEmpty() const {
    for (const InventorySlot& entry : pooled_items) {
        if (!entry.IsEmpty())
            return false;
    }
    return true;
}

// Rebuilds from scratch. Ids keep the container index, with gaps where stacks are empty, while tab
// orders run on without gaps. The maximum and the layout come last because they depend on the
// finished strip.
void MenuLoot::Refresh() {
    if (!Visible())
        return;
    strip.DeleteSlots();
    auto* take_all = new IconSlot;
    take_all->Init(g_data);
    take_all->id = kTakeAllId;
    take_all->tab_order = 1;
    take_all->FitToBorder();
    take_all->SetIcon(GuiPicture(GPI_ICON_LOOT_ALL), 0, 1);
    slot_strip.AddChild(take_all);
    slots.push_back(take_all);
    i16 tab_order = 2;
    for (u32 i = 0; i < pooled_items.size(); ++i) {
        if (!pooled_items[i].IsEmpty())
            strip.AddItemSlot(static_cast<i16>(kFirstStackId + i), tab_order++, &pooled_items[i]);
    }
    // Filler ids begin after the last possible stack id, so StackIndex yields at least the number
    // of stacks for them.
    strip.FillUp(static_cast<i16>(kFirstStackId + pooled_items.size()), tab_order);
    strip.UpdateMaximum();
    Layout();
}

void MenuLoot::OnSelectorChanged() {
    strip.Scroll();
}

void MenuLoot::EnsureFocusedSlotVisible() {
    strip.ScrollToFocused();
}

void MenuLoot::ShowTakeAllHint() {
    if (!Visible())
        return;
    const WString hint = GuiString(g_data, kTakeAllString);
    item_info.SetItem(&hint, nullptr);
}

void MenuLoot::ShowSlotInfo(u32 slot_index) {
    if (!Visible())
        return;
    const u32 index = StackIndex(slot_index);
    if (index >= pooled_items.size()) {
        const WString hint = GuiString(g_data, kFillerString);
        item_info.SetItem(&hint, nullptr);
        return;
    }
    const InventorySlot& islot = pooled_items[index];
    // Empty stacks get no slot, so this holds as long as Refresh runs between emptying a stack and
    // the next focus change.
    LM_ASSERT(!islot.IsEmpty());
    item_info.SetItem(nullptr, &islot);
}

u32 MenuLoot::StackIndex(u32 slot_index) const {
    if (slot_index >= slots.size())
        return pooled_items.size();
    // With three stacks, id 7 gives 2 and the first filler, id 8, gives 3. The take-all id 4 gives
    // -1, which as an unsigned value is 4294967295 and so also fails the callers' comparison with
    // the number of stacks.
    return static_cast<u32>(slots[slot_index]->id - kFirstStackId);
}

// Positions outside the strip are ignored, including the huge value that count - 1 gives for an
// empty strip.
void MenuLoot::FocusSlot(u32 slot_index) {
    if (slot_index < slots.size())
        slots[slot_index]->SetFocus();
}
