// MenuGroupMembers: the party members window.
#include "sources/GameGui/MenuGroupMembers.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GroupMemberBlock.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/RowList.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Runs a list window of party members whose meaning depends on mode. mode and, for allotting,
// value have to be set before the window is shown, because BuildBlocks reads them to decide who
// gets a row. Layout then stacks the rows inside the viewport and FillContent sets the title and
// fills the rows. A row reports back through OnCommand, which turns its id into an index into
// members_blocks and either remembers it in focused_index or passes it to ChooseMember, which
// sends the request for the mode. Rows hold plain pointers to party members, so a member who
// leaves has to go through RemoveMember.
constexpr u16 kLastRowId = MenuGroupMembers::kFirstRowId + MenuGroupMembers::kMaxRows - 1;
constexpr i32 kTitles[4] = {56, 57, 58, 73};  // by mode
constexpr i16 kTitleHeight = 17;
constexpr i16 kSliderWidth = 20;
constexpr i16 kSliderOffset = 16;  // from the frame's right edge
constexpr i16 kSliderY = 15;

}  // namespace

MenuGroupMembers::MenuGroupMembers() = default;

// Deletes directly rather than through DeleteLater. Rows already handed over by DeleteBlocks are
// no longer in the vector, so none is deleted twice.
MenuGroupMembers::~MenuGroupMembers() {
    for (GroupMemberBlock* row : members_blocks)
        delete row;
}

void MenuGroupMembers::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_MEMBERS));
}

void MenuGroupMembers::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuGroupMembers::CreateContent() {
    window_frame.AddChild(&title);
    window_frame.AddChild(&slot_viewport);
    window_frame.AddChild(&scroll_slider);
    // The rows hang on member_list, not on the viewport itself, so scrolling moves one widget and
    // leaves the rows' own positions alone.
    slot_viewport.AddChild(&member_list);
    member_list.SetFocusable(true);
    title.SetFont(g_data ? g_data->font_5 : nullptr);
    title.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    title.SetMargins(0, 1, 0, 0);
    title.SetFocusable(false);
    title.SetEnabled(false);
    SetupScrollSlider(&scroll_slider, this, kScrollId);
    // Choosing is done by a row's Click, so there is no action for a right soft key here.
    SetRightSoftKeyVisible(0);
    SetMayBeForeground(0);
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuGroupMembers::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    InsetClientArea(this);
    const i16 fw = window_frame.width;
    const i16 fh = window_frame.height;
    title.SetSize(static_cast<i16>(fw - 14), kTitleHeight);
    title.SetPosition(static_cast<i16>((fw - title.width) / 2), 0);
    scroll_slider.SetSize(kSliderWidth, static_cast<i16>(fh - kSliderY));
    scroll_slider.SetPosition(static_cast<i16>(fw - kSliderOffset), kSliderY);
    // Laid out before the rows are stacked, because the row width below is taken from the slider's
    // track.
    scroll_slider.Layout();
    slot_viewport.SetPosition(2, kTitleHeight);
    slot_viewport.SetSize(static_cast<i16>(fw - 6), static_cast<i16>(fh - 19));
    scroll_range = StackRows(&member_list, slot_viewport, static_cast<i16>(fw - scroll_slider.track.width),
                             GroupMemberBlock::kHeight, &scroll_slider);
    for (GroupMemberBlock* row : members_blocks)
        row->Layout();
    // Stacking may have changed the scroll range, so the list is put back where the slider's
    // current value says.
    ScrollRows();
}

void MenuGroupMembers::FillContent() {
    // mode is a plain u32 and indexes kTitles, which has four entries; anything above Allot (3)
    // stops here, before the lookup.
    if (mode > Allot) {
        ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    title.SetText(GuiString(g_data, kTitles[mode]));
    if (!g_data || !g_data->game_play || !Visible())
        return;
    for (GroupMemberBlock* row : members_blocks)
        row->Fill();
}

// Appends a row for a member it does not own. Id and tab order come from the count before the
// append: with two rows present the new one gets id 6 and tab order 3. At kMaxRows further members
// are dropped, which keeps the ids within the range OnCommand accepts.
void MenuGroupMembers::AddBlock(const GroupMember* member) {
    LM_ASSERT(member);
    if (members_blocks.size() >= kMaxRows)
        return;
    auto* row = new GroupMemberBlock;
    row->Init(g_data, this);
    row->member = member;
    row->id = static_cast<i16>(kFirstRowId + members_blocks.size());
    row->tab_order = static_cast<i16>(members_blocks.size() + 1);
    members_blocks.push_back(row);
    member_list.AddChild(row);
}

// Replaces the rows with those for the current mode. It needs an existing party, and does nothing
// while the window is hidden.
void MenuGroupMembers::BuildBlocks() {
    if (!Visible())
        return;
    DeleteBlocks();
    LM_ASSERT(g_data && g_data->game_play);
    const Group& group = g_data->game_play->group;
    LM_ASSERT(group.Exists());
    const Vector<GroupMember*>& members = group.members;
    const u32 others = members.size() < Group::kMaxMembers ? members.size() : Group::kMaxMembers;
    switch (mode) {
        // Only this mode lists the hero unconditionally, as the first row; the fall through then
        // adds the others, just as the next two modes do.
        case Remove:
            AddBlock(&group.self);
            [[fallthrough]];
        case MakeLeader:
        case View:
            for (u32 i = 0; i < others; ++i)
                AddBlock(members[i]);
            return;
        // Here value is a loot id. Only candidates for that item get a row, the hero included, and
        // another member must also have a player object, which the other modes do not ask for.
        case Allot: {
            const LeaderLootSlot* l_slot = g_data->game_play->group_loot.FindLeaderSlot(value);
            LM_ASSERT(l_slot);
            if (l_slot->IsCandidate(group.self.HeroId()))
                AddBlock(&group.self);
            for (u32 i = 0; i < others; ++i) {
                const GroupMember* member = members[i];
                LM_ASSERT(member);
                if (member->player && l_slot->IsCandidate(member->HeroId()))
                    AddBlock(member);
            }
            return;
        }
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
    }
}

// The vector is emptied at once even though the widgets go later, so nothing here can reach a row
// that is waiting for deletion.
void MenuGroupMembers::DeleteBlocks() {
    for (GroupMemberBlock* row : members_blocks)
        Widget::DeleteLater(row);
    members_blocks.clear();
}

void MenuGroupMembers::ScrollRows() {
    ScrollRowsByStep(&member_list, scroll_slider, GroupMemberBlock::kHeight);
}

// The rows must exist before the common show steps, which focus the first one. The slider's
// highest value is the top of the list, hence max_value.
void MenuGroupMembers::OnShow() {
    BuildBlocks();
    MenuBase::OnShow();
    scroll_slider.SetValue(scroll_slider.max_value);
}

void MenuGroupMembers::OnHide() {
    MenuBase::OnHide();
    DeleteBlocks();
    focused_index = -1;
}

void MenuGroupMembers::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled() && Visible())
        RestoreFocus();
}

void MenuGroupMembers::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollRows();
        return;
    }
    // Row ids run from 4 to 11, so id 6 is block 2. Other codes from a row go on to the base
    // class.
    if (command_id >= kFirstRowId && command_id <= kLastRowId &&
        (code == GuiCommands::Click || code == GuiCommands::FocusGained)) {
        const u32 block_index = command_id - kFirstRowId;
        LM_ASSERT(block_index < members_blocks.size());
        if (code == GuiCommands::Click)
            ChooseMember(block_index);
        else
            focused_index = static_cast<i32>(block_index);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuGroupMembers::ChooseMember(u32 block_index) {
    const GroupMemberBlock* block =
        block_index < members_blocks.size() ? members_blocks[block_index] : nullptr;
    LM_ASSERT(block);
    LM_ASSERT(!block->IsEmpty());
    GamePlay* game_play = GameSessionOrMainMenu(g_data);
    if (!game_play)
        return;
    // Taken out of the row up front, so nothing below needs the block once Close has started to
    // take the window down.
    const auto hero_id = static_cast<u16>(block->member->HeroId());
    switch (mode) {
        case Remove:
            SendGroupRemove(game_play->net_client, hero_id);
            Close();
            return;
        case MakeLeader:
            SendGroupMakeLeader(game_play->net_client, hero_id);
            Close();
            return;
        case View:
            return;
        // The loot entry is dropped locally right after sending, without waiting for an answer.
        // This branch does not call Close itself.
        case Allot:
            SendLootAssign(game_play->net_client, hero_id, value);
            game_play->group_loot.RemoveLeaderSlot(value);
            return;
        default:
            ReportAssertFailure("false", __FILE__, __LINE__);
    }
}

// Matches by pointer, not by hero id, so it has to be given the same object the row was built
// from. When no row holds it, nothing changes.
void MenuGroupMembers::RemoveMember(const GroupMember* member) {
    if (!Visible())
        return;
    const auto holds = [member](const GroupMemberBlock& row) { return row.member == member; };
    if (!TakeOutRow(members_blocks, &focused_index, holds))
        return;
    // The remaining rows are restacked first, since the focus is restored against their new
    // places. Closing comes last, once the window is consistent again.
    Layout();
    FillContent();
    RestoreFocus();
    if (members_blocks.empty() || (mode == Allot && members_blocks.size() == 1))
        Close();
}

void MenuGroupMembers::RestoreFocus() {
    // Covers both -1 and an index past the end: with three rows, 3 yields a null row. The sign is
    // tested before the cast, which would turn -1 into a huge number.
    const bool in_rows = focused_index >= 0 && static_cast<u32>(focused_index) < members_blocks.size();
    RestoreRowFocus(this, focused_index, members_blocks.size(),
                    in_rows ? members_blocks[static_cast<u32>(focused_index)] : nullptr, member_list,
                    slot_viewport, &scroll_slider);
}

void MenuGroupMembers::EnsureFocusedBlockVisible() {
    ShowFocusedRow(member_list, slot_viewport, &scroll_slider);
}

// Moving the focus does not scroll by itself, so both arrow keys follow it with a step that brings
// the focused row into view.
void MenuGroupMembers::OnKeyUp() {
    FocusPrev();
    EnsureFocusedBlockVisible();
}

void MenuGroupMembers::OnKeyDown() {
    FocusNext();
    EnsureFocusedBlockVisible();
}

void MenuGroupMembers::OnLeftSoftKey() {
    Close();
}
