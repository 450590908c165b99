// MenuGroupLoot: the party loot window.
#include "sources/GameGui/MenuGroupLoot.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/ItemSlot.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameGui/SelectorRows.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Group/GroupLoot.h"
#include "sources/Language.h"
#include "sources/Network/ClientPackets.h"
#include "sources/Tables/ItemData.h"
#include "sources/Tables/ItemRules.h"

using namespace lumora;

namespace {

// Window frame coordinates of the parts.
constexpr i16 kViewY = 39;
constexpr i16 kScrollY = 37;
constexpr i16 kScrollHeight = 132;
constexpr i16 kHeaderHeight = 39;
constexpr i16 kSelectorHeight = 20;
constexpr i16 kTitleMargin = 5;
constexpr i16 kNameMargin = 4;
constexpr i16 kNameX = 2;
constexpr i16 kNameY = 181;
// Nine pixels above kNameY: the name line moves up when a soft key reaches into the frame.
constexpr i16 kNameYAboveSoftKey = 172;
constexpr i16 kNameWidth = 172;
constexpr i16 kNameHeight = 14;
// A page shows at least this many slots; beyond, up to the next multiple of five.
constexpr u32 kMinSlots = 20;
// Pages run from 0 to kLastPage and index kPageTitles, so a further page needs a title there and a
// case in each switch over Page().
constexpr u16 kLastPage = 2;
constexpr i32 kPageTitles[3] = {70, 72, 71};
constexpr i32 kNoRoomString = 53;
constexpr ColorShift kSelectorFocusTint{0, 0, -255};
constexpr ColorShift kVotedYesTint{-30, 30, -30};
constexpr ColorShift kVotedNoTint{30, -30, -30};

// Whole seconds left + 1, the count a slot shows.
u16 ShownSeconds(Fixed timeout) {
    // The timeout is 16.16 fixed point: 2.5 seconds are 163840, the shift gives 2 and the slot
    // shows 3. A timeout of 0 still shows 1.
    return static_cast<u16>((timeout >> 16) + 1);
}

// One lookup for all three lists, whose slot types convert to LootSlot. An index outside the list
// (-1, or a blank slot that only fills up the grid) and an emptied record both give null, so
// callers have one case to test. The sign is tested before the cast, which would turn -1 into a
// huge index.
template <typename Slot>
const LootSlot* RecordIn(const Vector<Slot*>& list, i32 k) {
    if (k < 0 || k >= static_cast<i32>(list.size()))
        return nullptr;
    const Slot* record = list[static_cast<u32>(k)];
    LM_ASSERT(record, nullptr);
    return record->IsEmpty() ? nullptr : record;
}

}  // namespace

MenuGroupLoot::MenuGroupLoot() = default;

MenuGroupLoot::~MenuGroupLoot() = default;

void MenuGroupLoot::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    // When the window is enabled again, the focus goes back to the remembered slot, unless the
    // page selector holds it.
    if (Enabled() && Visible() && !page_selector.IsFocused())
        RestoreFocus();
}

void MenuGroupLoot::OnCommand(u16 command_id, u16 code) {
    i32 k = 0;
    // The grid sees the command first and fills k for a click or a focus change. A click opens the
    // item's details; a focus change updates the name line and the right soft key.
    switch (grid.RouteCommand(command_id, code, kScrollId, kLastSlotId, &k)) {
    case SlotGrid::Routed::Handled:
        return;
    case SlotGrid::Routed::SlotClick:
        ShowSlotItem(k);
        return;
    case SlotGrid::Routed::SlotFocus:
        ShowFocusedSlotInfo(k);
        return;
    case SlotGrid::Routed::NotGrid:
        break;
    }
    // Selector codes other than these three end here too and do not reach the base class.
    if (command_id == kPageSelectorId) {
        if (code == GuiCommands::Changed)
            OnPageChanged();
        else if (code == GuiCommands::FocusGained || code == GuiCommands::FocusLost)
            OnPageSelectorFocus(code == GuiCommands::FocusGained);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuGroupLoot::OnShow() {
    // UpdateInventoryCopy and Refresh do nothing on a hidden window, so Visible() has to be true
    // by now. The page is set before Refresh because Refresh reads it to choose the list.
    UpdateInventoryCopy();
    page_selector.SetValue(kPrivatePage);
    CompactPartyLoot();
    Refresh(false);
    grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
    grid.w_slots.FocusFirst();
    MenuBase::OnShow();
}

void MenuGroupLoot::OnHide() {
    MenuBase::OnHide();
    grid.DeleteSlots();
    CompactPartyLoot();
    // Forgets the slot, so that the next showing does not restore an index that belonged to an
    // older list.
    focused_index = -1;
}

void MenuGroupLoot::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_LOOT));
}

void MenuGroupLoot::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuGroupLoot::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuGroupLoot::CreateContent() {
    window_frame.AddChild(&page_selector);
    SetupRowSelector(&page_selector, this, kPageSelectorId, kLastPage);
    page_selector.SetWrap();
    page_selector.tab_order = 1;
    Font* font = g_data ? g_data->font_5 : nullptr;
    window_frame.AddChild(&page_title);
    SetupRowLabel(&page_title, font, kTitleMargin);
    window_frame.AddChild(&item_name);
    SetupRowLabel(&item_name, font, kNameMargin);
    grid.CreateScrollBar(this, kScrollId);
    grid.CreateView(this);
    grid.vf_slots.tab_order = 2;
    DisableDrag();
}

void MenuGroupLoot::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 frame_width = window_frame.width;
    const i16 selector_width = static_cast<i16>(
        page_selector.value_frame.width + page_selector.right_arrow.width + page_selector.left_arrow.width);
    page_selector.SetSize(selector_width, kSelectorHeight);
    // Centred across the frame; down the header it is (39 - 20) >> 1 = 9, plus 1, so y is 10.
    page_selector.SetPosition(static_cast<i16>((frame_width - selector_width) / 2),
                              static_cast<i16>(((kHeaderHeight - kSelectorHeight) >> 1) + 1));
    page_selector.Layout();
    // Taking off two arrow widths leaves the title just the space between the arrows, provided
    // that both are equally wide.
    const i16 title_width = static_cast<i16>(selector_width - 2 * page_selector.left_arrow.width);
    page_title.SetSize(title_width, kSelectorHeight);
    page_title.SetPosition(static_cast<i16>(page_selector.x + (selector_width - title_width) / 2),
                           page_selector.y);
    item_name.SetPosition(kNameX, SoftKeyReachesIntoFrame(this) ? kNameYAboveSoftKey : kNameY);
    item_name.SetSize(kNameWidth, kNameHeight);
    grid.Place(frame_width, kViewY, kScrollY, kScrollHeight);
    grid.LayoutSlots(frame_width);
}

void MenuGroupLoot::FillContent() {
    UpdatePageTitle();
    UpdateItemName();
}

void MenuGroupLoot::OnKeyLeft() {
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    // Left stops at the first slot; the page selector is reached from the grid's top row with Up.
    if (k == 0)
        return;
    FocusPrev();
    EnsureFocusedSlotVisible();
}

void MenuGroupLoot::OnKeyRight() {
    FocusNext();
    // FocusNext can leave the grid for the page selector, and then there is no focused slot to
    // scroll to.
    if (!page_selector.IsFocused())
        EnsureFocusedSlotVisible();
}

void MenuGroupLoot::OnKeyUp() {
    // Refresh creates at least 20 slots, so the size test turns the key away only while the grid
    // is not filled, for example after OnHide has deleted the slots.
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns) || page_selector.IsFocused())
        return;
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("selected_slot", __FILE__, __LINE__);
        return;
    }
    // With five columns, slots 0 to 4 are the top row and lead up to the page selector; a slot
    // below, such as 7, moves one row up.
    if (k < SlotGrid::kColumns)
        page_selector.SetFocus();
    else
        grid.FocusRow(-1);
    EnsureFocusedSlotVisible();
}

void MenuGroupLoot::OnKeyDown() {
    if (grid.slots.size() <= static_cast<u32>(SlotGrid::kColumns))
        return;
    if (page_selector.IsFocused())
        RestoreFocus();
    else
        grid.FocusRow(1);
    EnsureFocusedSlotVisible();
}

void MenuGroupLoot::OnLeftSoftKey() {
    Close();
}

void MenuGroupLoot::OnRightSoftKey() {
    // A hidden key offers nothing: a voted item, another leader's item, a blank slot.
    if (!right_soft_key.Visible())
        return;
    const i32 k = grid.FocusedIndex();
    if (k < 0) {
        ReportAssertFailure("slot", __FILE__, __LINE__);
        return;
    }
    const LootSlot* record = RecordAt(k);
    if (!record) {
        ReportAssertFailure("!loot_slot->IsEmpty()", __FILE__, __LINE__);
        return;
    }
    // A private item is taken at once, while the other two pages only open a further choice. That
    // choice gets the loot_id and not the index, because positions in the list can change while it
    // is open.
    switch (Page()) {
        case kPrivatePage:
            TakePrivate(k);
            return;
        case kVotePage:
            g_data->game_gui->ShowVoteRadial(record->loot_id);
            return;
        case kLeaderPage:
            g_data->game_gui->ShowGroupMembers(3, record->loot_id);
            return;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
}

// Rebuilds the grid from the current page's list. Slot i shows record i, and the update methods,
// the focus handling and the right soft key all rely on that match, so it has to run again when a
// shown list changes its order or length. With relayout it also places the parts and restores the
// focus; OnShow passes false and sets the focus itself.
void MenuGroupLoot::Refresh(bool relayout) {
    if (!Visible())
        return;
    LM_ASSERT(g_data->game_play);
    const GroupLoot& loot = g_data->game_play->group_loot;
    u32 records = 0;
    switch (Page()) {
        case kPrivatePage:
            records = loot.private_slots.size();
            break;
        case kVotePage:
            records = loot.vote_slots.size();
            break;
        case kLeaderPage:
            records = loot.leader_slots.size();
            break;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            break;
    }
    // 21 records give (21 + 4) / 5 * 5 = 25 slots, the last four blank; 20 or fewer give 20.
    const u32 count = records < kMinSlots
                          ? kMinSlots
                          : (records + SlotGrid::kColumns - 1) / SlotGrid::kColumns * SlotGrid::kColumns;
    grid.DeleteSlots();
    grid.SetSlotCount(count, g_data);
    for (u32 i = 0; i < count; ++i) {
        ItemSlot* slot = grid.slots[i];
        const LootSlot* record = RecordAt(static_cast<i32>(i));
        if (!record) {
            slot->SetEmptyBackground(0);
            slot->SetItem(nullptr, 1, 0);
            continue;
        }
        LM_ASSERT(record->item, );
        LM_ASSERT(record->timeout >= 0, );
        // The second field, a plain 1 in ShowSlotItem, carries the seconds left here, since the
        // slot displays it as its count.
        const InventorySlot entry{record->item, ShownSeconds(record->timeout), record->durability};
        slot->SetItem(&entry, 1, 1);
        ShowSeconds(static_cast<i32>(i), *record);
        // A vote already cast replaces the seconds just written and tints the border, so this
        // comes after ShowSeconds.
        if (Page() == kVotePage)
            UpdateVoteSlot(static_cast<i32>(i));
    }
    grid.UpdateScrollMax();
    if (!relayout)
        return;
    Layout();
    // The old slots are gone. If the user is on the selector, as after turning a page, the focus
    // stays there; otherwise focused_index picks the slot to focus again.
    if (page_selector.IsFocused()) {
        grid.sl_scroll.SetValue(grid.sl_scroll.max_value);
        EnsureFocusedSlotVisible();
    } else {
        RestoreFocus();
    }
}

// Refreshes one slot's seconds without rebuilding the grid. The page test matters because the
// index belongs to the private list; on another page the same index would hit an unrelated record.
void MenuGroupLoot::UpdatePrivateSlot(i32 index) {
    if (!Visible() || Page() != kPrivatePage)
        return;
    if (const LootSlot* record = RecordAt(index))
        ShowSeconds(index, *record);
}

void MenuGroupLoot::UpdateLeaderSlot(i32 index) {
    if (!Visible() || Page() != kLeaderPage)
        return;
    if (const LootSlot* record = RecordAt(index))
        ShowSeconds(index, *record);
}

void MenuGroupLoot::UpdateVoteSlot(i32 index) {
    // RecordAt checks the index against the vote list and HasSlot checks it against the grid. Both
    // are needed, as the list can differ in length from the grid built by the last Refresh.
    if (!Visible() || Page() != kVotePage || !RecordAt(index) || !grid.HasSlot(index))
        return;
    const VoteLootSlot& record = *g_data->game_play->group_loot.vote_slots[static_cast<u32>(index)];
    ItemSlot& slot = *grid.slots[static_cast<u32>(index)];
    // The vote is 0 until the user decides, and only then do the seconds show. 1 tints the border
    // as a yes, any other value as a no.
    if (record.vote == 0) {
        ShowSeconds(index, record);
        slot.slot_border.SetColorShift(ColorShift());
        return;
    }
    slot.SetCountText(0, 2);
    slot.slot_border.SetColorShift(record.vote == 1 ? kVotedYesTint : kVotedNoTint);
}

void MenuGroupLoot::ShowSeconds(i32 k, const LootSlot& record) {
    if (!grid.HasSlot(k)) {
        ReportAssertFailure("slot_index < slots.size()", __FILE__, __LINE__);
        return;
    }
    grid.slots[static_cast<u32>(k)]->SetCountText(ShownSeconds(record.timeout), 1);
}

// Decides the key again from the slot focused now, for changes that leave the focus where it is.
// With the selector focused or a blank slot there is nothing to act on, so the key is hidden.
void MenuGroupLoot::UpdateRightSoftKey() {
    const i32 k = grid.FocusedIndex();
    const LootSlot* record = page_selector.IsFocused() ? nullptr : RecordAt(k);
    if (!record) {
        SetRightSoftKeyVisible(0);
        return;
    }
    ApplyRightSoftKeyRule(*record);
}

// The record must come from the current page's list: on the vote page it is cast to VoteLootSlot
// without a check. Hiding the key is also what blocks the action, since OnRightSoftKey returns at
// once when the key is hidden.
void MenuGroupLoot::ApplyRightSoftKeyRule(const LootSlot& record) {
    GuiPictureId icon = GPI_ICON_GL_TAKE;
    bool shown = true;
    switch (Page()) {
        case kPrivatePage:
            break;
        case kVotePage:
            icon = GPI_ICON_GL_VOTE;
            shown = static_cast<const VoteLootSlot&>(record).vote == 0;
            break;
        case kLeaderPage:
            icon = GPI_ICON_GL_ALLOT;
            shown = g_data->game_play->group.IsLeader();
            break;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
            return;
    }
    right_soft_key.SetIcon(GuiPicture(icon));
    SetRightSoftKeyVisible(shown ? 1 : 0);
}

void MenuGroupLoot::UpdateInventoryCopy() {
    const LocalPlayer* hero = LocalHero(g_data);
    if (Visible() && hero)
        inventory_copy.CopyFrom(hero->inventory);
}

void MenuGroupLoot::RestoreFocus() {
    grid.RestoreFocus(focused_index);
    EnsureFocusedSlotVisible();
}

void MenuGroupLoot::EnsureFocusedSlotVisible() {
    grid.ScrollToFocusedSlot();
}

void MenuGroupLoot::TakePrivate(i32 index) {
    GamePlay* play = g_data->game_play;
    LM_ASSERT(play);
    LM_ASSERT(play->local_player);
    const LootSlot* record = Page() == kPrivatePage ? RecordAt(index) : nullptr;
    LM_ASSERT(record);
    LM_ASSERT(record->item);
    Vector<u16> changed;
    // The item goes into the copy, not into the hero's own inventory. The copy keeps it, so a
    // second take before the next UpdateInventoryCopy finds that room already used. Without room
    // the user gets a warning, nothing is sent and the record stays in the list.
    if (!inventory_copy.AddItems(record->item, 1, &changed)) {
        ShowErrorMessage(g_data, kNoRoomString, static_cast<i32>(MessageSeverity::Warning));
        return;
    }
    // Copied out first, because record points into the list that RemovePrivateSlot changes.
    const u32 loot_id = record->loot_id;
    SendPrivateLoot(play->net_client, loot_id);
    play->group_loot.RemovePrivateSlot(loot_id);
}

void MenuGroupLoot::OnPageChanged() {
    UpdatePageTitle();
    // Compacting comes before Refresh, which ties the grid's slots to positions in the list.
    CompactPartyLoot();
    Refresh(true);
}

// The name line and the right soft key describe a slot, so both are emptied when the selector
// gains the focus. On loss only the tint is reset; the slot that takes the focus fills them again
// through ShowFocusedSlotInfo.
void MenuGroupLoot::OnPageSelectorFocus(bool gained) {
    page_title.tint = gained ? kSelectorFocusTint : ColorShift();
    if (!gained)
        return;
    item_name_id = 0;
    UpdateItemName();
    SetRightSoftKeyVisible(0);
}

void MenuGroupLoot::ShowFocusedSlotInfo(i32 k) {
    if (!LocalHero(g_data))
        return;
    // 0 stands for no name: a blank slot leaves it so, and UpdateItemName then clears the line.
    item_name_id = 0;
    // Remembered for blank slots as well, so RestoreFocus can return to the same place after a
    // rebuild.
    focused_index = k;
    if (const LootSlot* record = RecordAt(k)) {
        item_name_id = record->item->name_id;
        item_name_tint = ItemColorShift(*record->item);
        ApplyRightSoftKeyRule(*record);
    } else {
        SetRightSoftKeyVisible(0);
    }
    UpdateItemName();
}

void MenuGroupLoot::ShowSlotItem(i32 k) {
    const LootSlot* record = RecordAt(k);
    if (!record)
        return;
    const InventorySlot entry{record->item, 1, record->durability};
    g_data->game_gui->ShowItemInfo(entry);
}

void MenuGroupLoot::UpdatePageTitle() {
    const u16 page = Page();
    LM_ASSERT(page <= kLastPage);
    page_title.SetText(GuiString(g_data, kPageTitles[page]));
}

void MenuGroupLoot::UpdateItemName() {
    if (item_name_id == 0 || !g_data->language) {
        item_name.SetText(WString());
        return;
    }
    item_name.tint = item_name_tint;
    item_name.SetText(WString(g_data->language->GetIngameString(static_cast<i32>(item_name_id))));
}

// The result points to a record owned by the session's group loot, so it should not be kept across
// a change of the lists. It is null without a session.
const LootSlot* MenuGroupLoot::RecordAt(i32 k) const {
    if (!g_data || !g_data->game_play)
        return nullptr;
    const GroupLoot& loot = g_data->game_play->group_loot;
    switch (Page()) {
        case kPrivatePage:
            return RecordIn(loot.private_slots, k);
        case kVotePage:
            return RecordIn(loot.vote_slots, k);
        case kLeaderPage:
            return RecordIn(loot.leader_slots, k);
        default:
            return nullptr;
    }
}

// Called only where the grid is about to be rebuilt or its slots are already deleted: on show, on
// hide and on a page change. Compacting under a filled grid could leave its slots matched to the
// wrong records.
void MenuGroupLoot::CompactPartyLoot() {
    if (g_data && g_data->game_play)
        g_data->game_play->group_loot.CompactAll();
}
