// MenuIgnoreList: the ignore list window.
#include "sources/GameGui/MenuIgnoreList.h"

#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/GameGui/IgnoreMemberBlock.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/RowList.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Ignore/IgnoreRecord.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Shows the session's ignore list as scrollable rows and, in mode 1, removes the hero whose row is
// chosen. Refresh builds one IgnoreMemberBlock per record, and each row points straight into the
// ignore manager's records, so rows must be dropped or rebuilt whenever that list changes. Row i,
// its id and its tab order all follow the record order, which lets OnCommand turn an id back into
// an index. focused_index remembers the focused row so that RestoreFocus can return to it after a
// rebuild or when the window is enabled again.
constexpr u16 kLastRowId = MenuIgnoreList::kFirstRowId + MenuIgnoreList::kMaxRows - 1;
constexpr i32 kViewTitle = 137;
constexpr i32 kRemoveTitle = 138;
constexpr i16 kTitleHeight = 17;
constexpr i16 kSliderWidth = 20;
constexpr i16 kSliderOffset = 16;  // from the frame's right edge
constexpr i16 kSliderY = 15;

}  // namespace

MenuIgnoreList::MenuIgnoreList() = default;

MenuIgnoreList::~MenuIgnoreList() {
    // Frees the rows that are still there when the window is destroyed without having been hidden;
    // OnHide otherwise empties the vector first.
    for (IgnoreMemberBlock* row : members_blocks)
        delete row;
}

void MenuIgnoreList::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_GROUP_MEMBERS));
}

void MenuIgnoreList::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuIgnoreList::CreateContent() {
    window_frame.AddChild(&lb_title);
    window_frame.AddChild(&vf_rows);
    window_frame.AddChild(&sl_scroll);
    vf_rows.AddChild(&w_rows);
    w_rows.SetFocusable(true);
    lb_title.SetFont(g_data ? g_data->font_5 : nullptr);
    lb_title.SetAlignment(Alignment::AlignCenterX | Alignment::AlignTop);
    lb_title.SetMargins(0, 1, 0, 0);
    lb_title.SetMode(LabelMode::Scroll);
    lb_title.SetFocusable(false);
    lb_title.SetEnabled(false);
    SetupScrollSlider(&sl_scroll, this, kScrollId);
    sl_scroll.SetMax(30);
    SetRightSoftKeyVisible(0);
    SetMayBeForeground(0);
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuIgnoreList::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    InsetClientArea(this);
    const i16 fw = window_frame.width;
    const i16 fh = window_frame.height;
    // The title keeps 7 pixels free on both sides: it starts at x 7 and is 14 narrower than the
    // frame.
    lb_title.SetSize(static_cast<i16>(fw - 14), kTitleHeight);
    lb_title.SetPosition(7, 0);
    sl_scroll.SetSize(kSliderWidth, static_cast<i16>(fh - kSliderY));
    sl_scroll.SetPosition(static_cast<i16>(fw - kSliderOffset), kSliderY);
    // The slider is laid out before the rows are stacked, because the row width below is the
    // frame's width less the slider's track.
    sl_scroll.Layout();
    vf_rows.SetPosition(2, kTitleHeight);
    // The rows start under the title at y 17 and the height is 19 less than the frame's, which
    // leaves 2 pixels at the bottom.
    vf_rows.SetSize(static_cast<i16>(fw - 6), static_cast<i16>(fh - 19));
    scroll_range = StackRows(&w_rows, vf_rows, static_cast<i16>(fw - sl_scroll.track.width),
                             IgnoreMemberBlock::kHeight, &sl_scroll);
    for (IgnoreMemberBlock* row : members_blocks)
        row->Layout();
    // Puts the newly stacked rows back at the place the slider's value stands for.
    ScrollRows();
}

void MenuIgnoreList::FillContent() {
    if (mode > 1) {
        ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    lb_title.SetText(GuiString(g_data, mode == 0 ? kViewTitle : kRemoveTitle));
    // The title is set even when hidden or without a session; the rows are filled only while shown
    // in a session.
    if (!g_data || !g_data->game_play || !Visible())
        return;
    for (IgnoreMemberBlock* row : members_blocks)
        row->lb_name.SetText(row->member ? row->member->name : WString());
}

void MenuIgnoreList::DeleteRows() {
    for (IgnoreMemberBlock* row : members_blocks)
        Widget::DeleteLater(row);
    // The pointers are dropped at once, although the rows themselves may live a little longer, so
    // no later step can reach a row that is waiting to be deleted.
    members_blocks.clear();
}

void MenuIgnoreList::Refresh(bool relayout) {
    // OnShow calls this before the base show steps, so Visible() must already be true by then for
    // the rows to be built.
    if (!Visible())
        return;
    if (!g_data || !g_data->game_play) {
        ReportAssertFailure("g_data->game_play", __FILE__, __LINE__);
        return;
    }
    // The old rows go first because their member pointers may no longer match the changed records.
    DeleteRows();
    const Vector<IgnoreRecord>& records = g_data->game_play->ignore_manager.records;
    if (records.size() > kMaxRows && g_data->system) {
        String line("ERROR: The ignore list holds ");
        line += UIntToStr(records.size());
        line += " heroes; the window shows the first ";
        line += UIntToStr(kMaxRows);
        line += ".";
        g_data->system->Log(line);
    }
    // With 1200 records n is 1000 and the rows get the ids 4 to 1003, the range up to kLastRowId
    // that OnCommand accepts.
    const u32 n = records.size() < kMaxRows ? records.size() : kMaxRows;
    for (u32 i = 0; i < n; ++i) {
        auto* row = new IgnoreMemberBlock;
        row->Init(g_data, this);
        // The row keeps the address of the record, not a copy, so it is valid only while the
        // records vector stays unchanged.
        row->member = &records[i];
        row->id = static_cast<i16>(kFirstRowId + i);
        members_blocks.push_back(row);
        w_rows.AddChild(row);
        row->tab_order = static_cast<i16>(i + 1);
    }
    if (!relayout)
        return;
    Layout();
    FillContent();
    RestoreFocus();
}

void MenuIgnoreList::ScrollRows() {
    ScrollRowsByStep(&w_rows, sl_scroll, IgnoreMemberBlock::kHeight);
}

void MenuIgnoreList::OnShow() {
    Refresh(false);
    MenuBase::OnShow();
    // The slider's maximum stands for the top of the list, so the window opens at the first row.
    sl_scroll.SetValue(sl_scroll.max_value);
}

void MenuIgnoreList::OnHide() {
    MenuBase::OnHide();
    DeleteRows();
    focused_index = -1;
}

void MenuIgnoreList::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled() && Visible())
        RestoreFocus();
}

void MenuIgnoreList::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollRows();
        return;
    }
    if (command_id >= kFirstRowId && command_id <= kLastRowId &&
        (code == GuiCommands::Click || code == GuiCommands::FocusGained)) {
        // Id 6 is row 2. The assertion catches an id in the permitted range for which no row
        // exists at present.
        const u32 index = command_id - kFirstRowId;
        LM_ASSERT(index < members_blocks.size());
        if (code == GuiCommands::Click)
            ChooseRow(index);
        else
            focused_index = static_cast<i32>(index);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuIgnoreList::ChooseRow(u32 block_index) {
    LM_ASSERT(g_data && g_data->game_play);
    LM_ASSERT(block_index < members_blocks.size());
    const IgnoreMemberBlock* block = members_blocks[block_index];
    LM_ASSERT(block);
    LM_ASSERT(!block->IsEmpty());
    if (mode == 0)
        return;
    if (mode != 1) {
        ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    GamePlay* game_play = g_data->game_play;
    // The id is copied out before the row and the record go, as both the packet and the manager
    // need it.
    const u16 hero_id = block->member->hero_id;
    SendIgnoreRemove(game_play->net_client, hero_id);
    // The row must be taken out before the record: DropRow finds it by the record's address, which
    // Remove may leave invalid or holding another hero.
    RemoveRow(block->member);
    game_play->ignore_manager.Remove(hero_id);
    // RemoveRow has already closed the window if this was the last row.
    if (Visible())
        Close();
}

void MenuIgnoreList::RemoveRow(const IgnoreRecord* member) {
    if (!DropRow(member))
        return;
    Layout();
    FillContent();
    RestoreFocus();
    if (members_blocks.empty())
        Close();
}

bool MenuIgnoreList::DropRow(const IgnoreRecord* member) {
    if (!Visible())
        return false;
    // Rows are matched by the record's address, so the caller must pass a pointer into the
    // manager's list, not to a copy.
    const auto holds = [member](const IgnoreMemberBlock& row) { return row.member == member; };
    // TakeOutRow also corrects focused_index: with row 3 remembered, taking out row 1 makes it 2,
    // which is the same hero.
    return TakeOutRow(members_blocks, &focused_index, holds);
}

void MenuIgnoreList::RestoreFocus() {
    // The index may be -1 or lie past the end after a rebuild with fewer rows; a null row is
    // passed then. The sign is tested before the cast, which would turn -1 into a huge index.
    const bool in_rows = focused_index >= 0 && static_cast<u32>(focused_index) < members_blocks.size();
    RestoreRowFocus(this, focused_index, members_blocks.size(),
                    in_rows ? members_blocks[static_cast<u32>(focused_index)] : nullptr, w_rows, vf_rows,
                    &sl_scroll);
}

void MenuIgnoreList::OnKeyUp() {
    FocusPrev();
    // Scrolling comes after the focus has moved, so that it brings the newly focused row into view
    // and not the one just left.
    ShowFocusedRow(w_rows, vf_rows, &sl_scroll);
}

void MenuIgnoreList::OnKeyDown() {
    FocusNext();
    ShowFocusedRow(w_rows, vf_rows, &sl_scroll);
}

void MenuIgnoreList::OnLeftSoftKey() {
    Close();
}
