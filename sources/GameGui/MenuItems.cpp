// MenuItems: the item choice window.
#include "sources/GameGui/MenuItems.h"

#include "engine/core/map.h"
#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/BaseSlot.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Inventory.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

MenuItems::MenuItems() = default;

MenuItems::~MenuItems() {
    for (BaseSlot* slot : slots)
        delete slot;
}

void MenuItems::OnCommand(u16 command_id, u16 code) {
    if (command_id == static_cast<u16>(sel_selector.id) && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    if (command_id == kSourceSlotId && code == GuiCommands::Click) {
        TakeOffWornItem();
        return;
    }
    if (command_id == kSourceSlotId && code == GuiCommands::FocusGained) {
        OnWornItemFocused();
        return;
    }
    if (command_id >= kFirstCandidateId && command_id <= kLastCandidateId) {
        // Id 5 is candidate 0 and id 7 is candidate 2. This counts candidates, not strip
        // positions: with a worn item at the front, candidate k sits at slots[k + 1].
        const u32 slot_index = command_id - kFirstCandidateId;
        // The bound is the whole strip, since filler slots use ids from the same range. Whether k
        // is a real candidate is decided in EquipCandidate and OnCandidateFocused.
        if (slot_index >= slots.size()) {
            ReportAssertFailure("is_in_range<size_type>(0, slot_index, slots.size())", __FILE__, __LINE__);
            return;
        }
        if (code == GuiCommands::Click)
            EquipCandidate(slot_index);
        else if (code == GuiCommands::FocusGained)
            OnCandidateFocused(slot_index);
        // Other codes from a candidate slot end here and do not reach MenuBase.
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuItems::OnShow() {
    // source must be chosen before the window is shown, because it decides both the worn item and
    // the candidates collected here. The slots are then in place when the base class runs its show
    // steps.
    Refresh(false);
    sel_selector.SetValue(0);
    MenuBase::OnShow();
}

void MenuItems::OnHide() {
    MenuBase::OnHide();
    strip.DeleteSlots();
    info_shows_source = 0;
    candidates.clear();
    // The idle value 7 lies inside the equipment range 0 to 11, so it does not mark the window as
    // having no source. The source has to be set again before each show.
    source = kIdleSource;
}

void MenuItems::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_LOOT));
    window_frame.SetAlignment(Alignment::AlignLeft | Alignment::AlignTop);
}

void MenuItems::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuItems::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuItems::CreateContent() {
    strip.Create();
    item_info.tab_order = 2;
    window_frame.AddChild(&item_info);
    item_info.CreateContent(this, g_data, &vf_slots);
    SetRightSoftKeyVisible(0);
    DisableDrag();
}

void MenuItems::Layout() {
    MenuBase::Layout();
    strip.LayoutWithPanel();
}

void MenuItems::FillContent() {
    item_info.FillContent();
}

void MenuItems::OnKeyLeft() {
    strip.KeyLeft();
}

void MenuItems::OnKeyRight() {
    strip.KeyRight();
}

void MenuItems::OnKeyUp() {
    strip.KeyUp();
}

void MenuItems::OnKeyDown() {
    strip.KeyDown();
}

void MenuItems::OnLeftSoftKey() {
    // Kept although no interaction of the server is open while this window is.
    if (g_data && g_data->game_play)
        SendDialogAnswer(g_data->game_play->net_client, 0);
    Close();
}

void MenuItems::Refresh(bool relayout) {
    if (!Visible())
        return;
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    // The old slots go before the candidates are collected again, since their ids refer to
    // positions in the old list.
    strip.DeleteSlots();
    CollectCandidates();
    const Inventory& inventory = g_data->game_play->local_player->inventory;
    i16 tab_order = 1;
    // With nothing worn, the strip starts directly with the first candidate, which then gets tab
    // order 1.
    if (const InventorySlot* worn = SourceSlot(); worn && !worn->IsEmpty())
        SlotStrip::MarkSourceSlot(strip.AddItemSlot(kSourceSlotId, tab_order++, worn));
    // Candidate ids start at 5 with or without a worn item, so that id - 5 is the index into
    // candidates.
    i16 id = kFirstCandidateId;
    for (u32 index : candidates)
        strip.AddItemSlot(id++, tab_order++, &inventory.slots[index]);
    // Fillers carry on the numbering: a worn item and two candidates use ids 4, 5 and 6, so the
    // two fillers get ids 7 and 8 with tab orders 4 and 5. OnCommand therefore treats them as
    // candidates past the end of the list.
    strip.FillUp(id, tab_order);
    // Counted after the fillers: five slots leave nothing to scroll, eight allow the leftmost slot
    // to be 0 to 3.
    strip.UpdateMaximum();
    if (!relayout)
        return;
    Layout();
    // The strip starts over at its first slot.
    sel_selector.SetValue(0);
    if (Widget* first = FirstByTabOrder())
        first->FocusFirst();
    SetFocus();
}

void MenuItems::UpdateSourceSlot(u16 inv_index) {
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    const InventorySlot* worn = SourceSlot();
    if (inv_index != source || !worn || worn->IsEmpty())
        return;
    LM_ASSERT(slots.size() > 0);
    static_cast<ItemSlot*>(slots[0])->SetItem(worn, 2, 1);
    // While the panel describes a candidate or a filler, it is left as it is.
    if (info_shows_source)
        item_info.SetItem(nullptr, worn);
}

void MenuItems::CollectCandidates() {
    candidates.clear();
    const LocalPlayer* hero = g_data->game_play->local_player;
    Map<u8, u8> hero_skills;
    // The skill levels are gathered once before the loop and used for each bag slot.
    g_data->game_play->skills_manager.CollectLevels(hero_skills);
    const Inventory& inventory = hero->inventory;
    // Starting at the first bag slot leaves the worn equipment out. An inventory no larger than
    // that start yields no candidates.
    for (u32 i = kFirstBagSlot; i < inventory.size; ++i) {
        const InventorySlot& slot = inventory.slots[i];
        if (!slot.IsEmpty() && CanEquipInSlot(source, hero->Level(), hero_skills, slot.item))
            candidates.push_back(i);
    }
}

void MenuItems::ScrollContent() {
    strip.Scroll();
}

void MenuItems::ScrollToFocusedSlot() {
    strip.ScrollToFocused();
}

void MenuItems::OnWornItemFocused() {
    ScrollToFocusedSlot();
    if (Visible() && g_data->game_play) {
        const InventorySlot* inv_slot = SourceSlot();
        // Returning here leaves info_shows_source unchanged, because the panel was not given the
        // worn item.
        if (!inv_slot || inv_slot->IsEmpty()) {
            ReportAssertFailure("!inv_slot.IsEmpty()", __FILE__, __LINE__);
            return;
        }
        item_info.SetItem(nullptr, inv_slot);
    }
    info_shows_source = 1;
}

void MenuItems::OnCandidateFocused(u32 k) {
    ScrollToFocusedSlot();
    if (Visible() && g_data->game_play && g_data->game_play->local_player) {
        // An index from candidates.size() on is a filler. With two candidates, k = 2 shows the
        // hint text in place of an item.
        if (k < candidates.size()) {
            const InventorySlot& inv_slot = g_data->game_play->local_player->inventory.slots[candidates[k]];
            LM_ASSERT(!inv_slot.IsEmpty());
            item_info.SetItem(nullptr, &inv_slot);
        } else {
            const WString hint = GuiString(g_data, kFillerString);
            item_info.SetItem(&hint, nullptr);
        }
    }
    // Cleared for fillers as well, so that UpdateSourceSlot does not replace the hint with the
    // worn item.
    info_shows_source = 0;
}

void MenuItems::TakeOffWornItem() {
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    GamePlay* play = g_data->game_play;
    const InventorySlot* src_slot = SourceSlot();
    if (!src_slot || src_slot->IsEmpty()) {
        ReportAssertFailure("!src_slot.IsEmpty()", __FILE__, __LINE__);
        return;
    }
    // The result decides between the two outcomes: with room for one unit the move is sent to the
    // server, without it no packet goes out and the player sees the warning.
    if (play->local_player->inventory.AddItems(src_slot->item, 1, nullptr))
        SendMoveItem(play->net_client, static_cast<u8>(source), src_slot->item->id);
    else
        ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
    Close();
}

void MenuItems::EquipCandidate(u32 k) {
    // Choosing a filler returns before Close, so the window stays open.
    if (k >= candidates.size())
        return;
    LM_ASSERT(g_data->game_play);
    LM_ASSERT(g_data->game_play->local_player);
    GamePlay* play = g_data->game_play;
    const InventorySlot& islot = play->local_player->inventory.slots[candidates[k]];
    // candidates holds indices from the last Refresh while the slot is read now, so the list must
    // be rebuilt whenever the bag changes under an open window.
    LM_ASSERT(!islot.IsEmpty());
    // The packet names the bag slot first and the equipment slot second, both narrowed to one
    // byte, then the item's id.
    SendUseItem(play->net_client, static_cast<u8>(candidates[k]), static_cast<u8>(source), islot.item->id);
    Close();
}

const InventorySlot* MenuItems::SourceSlot() const {
    const LocalPlayer* hero = g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
    // source is checked against the array size before it is used as an index. An empty slot is
    // still returned, so callers test IsEmpty() themselves.
    if (!hero || source >= Inventory_Slots_Max)
        return nullptr;
    return &hero->inventory.slots[source];
}
