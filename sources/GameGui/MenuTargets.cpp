// MenuTargets: the target list window.
#include "sources/GameGui/MenuTargets.h"

#include "engine/system/assert.h"
#include "sources/Actors/BaseActor.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/RowList.h"
#include "sources/GameGui/TargetBlock.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

constexpr u16 kLastRowId = MenuTargets::kFirstRowId + MenuTargets::kMaxRows;
constexpr i16 kViewInset = 2;
constexpr i16 kSliderWidth = 20;
constexpr i16 kSliderOffset = 16;  // from the frame's right edge

}  // namespace

MenuTargets::MenuTargets() = default;

// Rows already handed to DeleteLater have left the vector, so this loop deletes just the rows
// still listed and none twice.
MenuTargets::~MenuTargets() {
    for (TargetBlock* row : targets_blocks)
        delete row;
}

void MenuTargets::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    window_frame.SetPicture(GuiPicture(GPI_MNU_TARGETS));
}

void MenuTargets::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuTargets::CreateContent() {
    window_frame.AddChild(&vf_rows);
    window_frame.AddChild(&sl_scroll);
    // The rows' parent sits inside the viewport frame, so scrolling moves w_rows alone while
    // vf_rows and the slider keep their places in the window frame.
    vf_rows.AddChild(&w_rows);
    w_rows.SetFocusable(true);
    SetupScrollSlider(&sl_scroll, this, kScrollId);
    sl_scroll.SetMax(30);
    SetRightSoftKeyVisible(0);
    SetMayBeForeground(0);
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuTargets::Layout() {
    MenuBase::Layout();
    LM_ASSERT(window_frame.Picture());
    CenterWindowFrame(this, window_frame.Picture());
    const i16 fw = window_frame.width;
    const i16 fh = window_frame.height;
    sl_scroll.SetSize(kSliderWidth, fh);
    // The slider is 20 wide but starts 16 before the right edge, so it reaches 4 past the frame.
    sl_scroll.SetPosition(static_cast<i16>(fw - kSliderOffset), 0);
    sl_scroll.Layout();
    vf_rows.SetPosition(kViewInset, kViewInset);
    vf_rows.SetSize(static_cast<i16>(fw - 2 * kViewInset), static_cast<i16>(fh - 2 * kViewInset));
    // The slider is laid out before this call because the row width is the frame's width less the
    // slider's track. The new range then has to be known before ScrollRows places the rows.
    scroll_range = StackRows(&w_rows, vf_rows, static_cast<i16>(fw - sl_scroll.track.width),
                             TargetBlock::kHeight, &sl_scroll);
    for (TargetBlock* row : targets_blocks)
        row->Layout();
    ScrollRows();
}

void MenuTargets::FillContent() {
    if (!g_data || !g_data->game_play || !Visible())
        return;
    for (TargetBlock* row : targets_blocks)
        row->UpdateContent();
}

void MenuTargets::DeleteRows() {
    for (TargetBlock* row : targets_blocks)
        Widget::DeleteLater(row);
    targets_blocks.clear();
}

void MenuTargets::BuildRows() {
    if (!Visible())
        return;
    // A rebuild starts from an empty vector, so a row's position in it, its id and its entry's
    // position in the cursor's list agree.
    DeleteRows();
    LM_ASSERT(g_data && g_data->game_play);
    const Vector<CursorTarget>& targets = g_data->game_play->cursor.Targets();
    // With 1200 targets just the first 1000 get rows, with ids 4 to 1003; the rest are left out.
    const u32 n = targets.size() < kMaxRows ? targets.size() : kMaxRows;
    for (u32 i = 0; i < n; ++i) {
        auto* row = new TargetBlock;
        row->Init(g_data, this);
        row->id = static_cast<i16>(kFirstRowId + i);
        // The row keeps its own copy of the entry, so it does not depend on later changes to the
        // cursor's list. RemoveActor is what drops a row whose object goes away.
        row->entry = targets[i];
        targets_blocks.push_back(row);
        w_rows.AddChild(row);
        row->tab_order = static_cast<i16>(i + 1);
    }
}

void MenuTargets::ScrollRows() {
    ScrollRowsByStep(&w_rows, sl_scroll, TargetBlock::kHeight);
}

// The window must already count as visible here, or BuildRows returns without rows. The rows come
// before the common show steps because those put the focus on the first of them. The slider's
// maximum stands for the top of the list.
void MenuTargets::OnShow() {
    BuildRows();
    MenuBase::OnShow();
    sl_scroll.SetValue(sl_scroll.max_value);
}

void MenuTargets::OnHide() {
    MenuBase::OnHide();
    DeleteRows();
    focused_slot_index = -1;
}

void MenuTargets::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled() && Visible())
        RestoreFocus();
}

// The panel is refreshed on each update while the window is shown, which relies on a remembered
// row: ShowFocusedTarget asserts that focused_slot_index points into the rows.
void MenuTargets::Update() {
    if (Visible())
        ShowFocusedTarget();
    MenuBase::Update();
}

void MenuTargets::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollRows();
        return;
    }
    if (command_id >= kFirstRowId && command_id <= kLastRowId) {
        // Turns the id back into a position: id 7 is row 3. Codes other than Click and FocusGained
        // go on to the base class.
        const u32 index = command_id - kFirstRowId;
        if (code == GuiCommands::Click || code == GuiCommands::FocusGained) {
            LM_ASSERT(index < targets_blocks.size());
            if (code == GuiCommands::Click)
                ChooseTarget(index);
            else
                focused_slot_index = static_cast<i32>(index);
            return;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuTargets::ShowFocusedTarget() {
    LM_ASSERT(focused_slot_index >= 0);
    LM_ASSERT(static_cast<u32>(focused_slot_index) < targets_blocks.size());
    const TargetBlock* tb = targets_blocks[static_cast<u32>(focused_slot_index)];
    LM_ASSERT(tb);
    LM_ASSERT(!tb->IsEmpty());
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    if (!gui || !gui->menu_game)
        return;
    BaseObject* object = tb->entry.object;
    const i32 class_id = object->GetClassID();
    // The downcast to BaseActor is made just for these classes. For an object of another class the
    // panel gets null, so it does not keep the previous row's actor.
    const bool actor = ObjectClassID::IsCollected(class_id) || class_id == ObjectClassID::OCID_SolidMonster;
    gui->menu_game->target_info.SetActor(actor ? static_cast<BaseActor*>(object) : nullptr);
}

void MenuTargets::ChooseTarget(u32 block_index) {
    LM_ASSERT(block_index < targets_blocks.size());
    const TargetBlock* tb = targets_blocks[block_index];
    LM_ASSERT(tb);
    LM_ASSERT(!tb->IsEmpty());
    // A copy, so that the action works on an entry that does not depend on the row or on what
    // happens to targets_blocks meanwhile.
    const CursorTarget entry = tb->entry;
    LocalPlayer* hero = g_data && g_data->game_play ? g_data->game_play->local_player : nullptr;
    LM_ASSERT(hero);
    hero->DoTargetAction(entry);
    Close();
}

void MenuTargets::RemoveActor(const BaseObject* object) {
    if (!Visible())
        return;
    const auto holds = [object](const TargetBlock& row) { return row.entry.object == object; };
    // The helper gets the address of focused_slot_index because taking out a row shifts the ones
    // after it. When no row holds the object, nothing is laid out again.
    if (!TakeOutRow(targets_blocks, &focused_slot_index, holds))
        return;
    // The remaining rows are stacked again first, since RestoreFocus may have to scroll and needs
    // their new places and the new scroll range.
    Layout();
    FillContent();
    RestoreFocus();
    if (targets_blocks.empty())
        Close();
}

void MenuTargets::RestoreFocus() {
    // The sign is tested before the cast: -1 as a u32 would be 4294967295. Without a valid
    // remembered row, the helper gets null for the row.
    const bool in_rows =
        focused_slot_index >= 0 && static_cast<u32>(focused_slot_index) < targets_blocks.size();
    RestoreRowFocus(this, focused_slot_index, targets_blocks.size(),
                    in_rows ? targets_blocks[static_cast<u32>(focused_slot_index)] : nullptr, w_rows, vf_rows,
                    &sl_scroll);
}

void MenuTargets::OnKeyUp() {
    FocusPrev();
    // Moving the focus does not scroll by itself here, so the newly focused row is brought into
    // the viewport afterwards.
    ShowFocusedRow(w_rows, vf_rows, &sl_scroll);
}

void MenuTargets::OnKeyDown() {
    FocusNext();
    ShowFocusedRow(w_rows, vf_rows, &sl_scroll);
}

void MenuTargets::OnLeftSoftKey() {
    Close();
}
