// MenuQuestsList: the quest list window.
#include "sources/GameGui/MenuQuestsList.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/QuestBlock.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Quests/QuestFile.h"

using namespace lumora;

namespace {

// Lists the session's quests as rows with a check box, where the player picks the active quest or
// opens the operations on one. Refresh builds the rows from the log, Layout stacks them and
// FillContent writes the titles by index, so row i must stand for log entry i. A change of the log
// while the list is shown therefore needs a Refresh before the next fill. Check box and slider
// events come in through OnCommand, and focused_slot_index carries the last focused row to
// RestoreFocus and OnRightSoftKey.
constexpr i16 kNoQuestsHeight = 50;
constexpr i32 kNoQuestsString = 54;

}  // namespace

MenuQuestsList::MenuQuestsList() = default;

MenuQuestsList::~MenuQuestsList() {
    DeleteBlocks();
}

void MenuQuestsList::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuQuestsList::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuQuestsList::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuQuestsList::CreateContent() {
    window_frame.AddChild(&viewport);
    window_frame.AddChild(&tb_no_quests);
    window_frame.AddChild(&fr_fake_window_frame);
    window_frame.AddChild(&slider);
    viewport.SetFocusable(true);
    viewport.AddChild(&content);
    content.SetFocusable(true);
    SetupScrollSlider(&slider, this, kScrollId);
    tb_no_quests.SetFont(g_data ? g_data->font_7b : nullptr);
    tb_no_quests.SetAlignment(Alignment::kCentered);
    tb_no_quests.SetMargins(4, 4, 0, 14);
    tb_no_quests.SetFocusable(false);
    tb_no_quests.SetEnabled(false);
    slider.SetMax(30);
    slider.SetValue(0);
    SetRightSoftKeyVisible(0);
    SetLayoutVariant(0);
    DisableDrag();
}

void MenuQuestsList::DeleteBlocks() {
    for (QuestBlock* block : quests_blocks)
        delete block;
    // Emptied along with the deletes, so that no later loop meets a dead row and a second call
    // does nothing.
    quests_blocks.clear();
}

void MenuQuestsList::Refresh(bool relayout) {
    // Rows exist only while the window is shown. OnShow builds them through this method too, so
    // the window must already count as visible by then.
    if (!Visible())
        return;
    DeleteBlocks();
    // The key stays hidden until a new row gains the focus, but focused_slot_index is kept, so
    // RestoreFocus can return to the same place.
    SetRightSoftKeyVisible(0);
    LM_ASSERT(g_data->game_play);
    const QuestsManager& log = g_data->game_play->quests_manager;
    for (u32 i = 0; i < log.quests.size(); ++i) {
        auto* block = new QuestBlock;
        block->Setup(g_data, this);
        // OnCommand subtracts kFirstCheckId again to find the row: row 2 has id 6.
        block->chk_quest.id = static_cast<i16>(kFirstCheckId + i);
        // An active index that matches no row, such as a negative one, leaves all boxes unchecked.
        if (static_cast<i32>(i) == log.active_quest_index)
            block->chk_quest.SetChecked(true);
        quests_blocks.push_back(block);
        content.AddChild(block);
        block->tab_order = static_cast<i16>(i + 1);
    }
    if (!relayout)
        return;
    // Layout comes before the focus, because RestoreFocus scrolls by the rows' positions and the
    // slider's maximum.
    Layout();
    FillContent();
    RestoreFocus();
}

void MenuQuestsList::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());
    const i16 h = window_frame.height;
    const i16 row_width = PlaceScrolledList(this, &viewport, &slider);
    tb_no_quests.SetPosition(0, static_cast<i16>((h - kNoQuestsHeight) / 2));
    tb_no_quests.SetSize(row_width, kNoQuestsHeight);
    // Each row starts where the ones before it end: three rows of 35 pixels lie at 0, 35 and 70
    // and leave a sum of 105.
    i32 sum = 0;
    for (QuestBlock* block : quests_blocks) {
        block->Layout(row_width);
        block->SetPosition(0, static_cast<i16>(sum));
        sum += block->height;
    }
    content.SetSize(viewport.width, static_cast<i16>(sum));
    scroll_range = ScrollRange(sum, viewport.height, right_soft_key.height);
    // Rounded up, so a row that is only partly below the list height still gets a step. With rows
    // of 35 pixels, eight make 280: 72 too many, so 3 steps; five make 175 and need none.
    const i32 max =
        sum > kListHeight ? (sum - kListHeight + QuestBlock::kHeight - 1) / QuestBlock::kHeight : 0;
    slider.SetMax(static_cast<u16>(max));
    ScrollContent();
}

void MenuQuestsList::FillContent() {
    // Set before the early return, so the text is there even without a session.
    tb_no_quests.SetText(GuiString(g_data, kNoQuestsString));
    if (!g_data || !g_data->game_play || !Visible())
        return;
    const QuestsManager& log = g_data->game_play->quests_manager;
    // Titles are paired with rows by index alone; a log changed since the last Refresh would put
    // them on the wrong rows or run past its end.
    LM_ASSERT(log.quests.size() == quests_blocks.size());
    for (u32 i = 0; i < quests_blocks.size(); ++i) {
        const Quest* quest = log.quests[i];
        TextBox& caption = quests_blocks[i]->chk_quest.caption;
        const ColorShift tint = QuestTitleTint(quest->special != 0);
        caption.SetTint(tint.r, tint.g, tint.b);
        caption.SetText(quest->title);
    }
    tb_no_quests.SetVisible(quests_blocks.empty());
}

void MenuQuestsList::ScrollContent() {
    content.SetPosition(0, ScrolledY(scroll_range, slider.value, slider.max_value));
}

void MenuQuestsList::ScrollToFocused() {
    const QuestBlock* focused = nullptr;
    for (const QuestBlock* block : quests_blocks) {
        if (block->IsFocused()) {
            focused = block;
            break;
        }
    }
    ScrollToFocusedRow(focused, content, viewport, slider, right_soft_key.height);
}

void MenuQuestsList::RestoreFocus() {
    if (focused_slot_index < 0) {
        FocusFirst();
    } else if (!quests_blocks.empty()) {
        // The list is known not to be empty here, otherwise size() - 1 would wrap to a huge index.
        // A remembered row 4 in a list of three becomes row 2.
        const u32 last = quests_blocks.size() - 1;
        const u32 index =
            static_cast<u32>(focused_slot_index) > last ? last : static_cast<u32>(focused_slot_index);
        quests_blocks[index]->SetFocus();
    }
    slider.SetValue(slider.value);
    ScrollToFocused();
}

void MenuQuestsList::OnEnabledChanged() {
    MenuBase::OnEnabledChanged();
    if (Enabled() && Visible())
        RestoreFocus();
}

void MenuQuestsList::OnShow() {
    // The rows come first: FillContent asserts one row per quest, so a fill during the common show
    // steps needs them in place.
    Refresh(false);
    MenuBase::OnShow();
    // The slider's maximum is the top of the list, its zero the bottom.
    slider.SetValue(slider.max_value);
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(IDH_QUEST_LIST_WND);
}

void MenuQuestsList::OnHide() {
    MenuBase::OnHide();
    DeleteBlocks();
    SetRightSoftKeyVisible(0);
    // Makes the next show start at the first row, since RestoreFocus takes a negative index as
    // nothing remembered.
    focused_slot_index = -1;
}

void MenuQuestsList::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollContent();
        return;
    }
    // An id of -1 arrives as 0xFFFF in the unsigned parameter and must not be taken for a row. The
    // slider's id 3 lies just below the row ids.
    const bool from_row = command_id >= kFirstCheckId && command_id != 0xFFFF;
    if (from_row && (code == GuiCommands::Changed || code == GuiCommands::FocusGained)) {
        const u32 block_index = command_id - kFirstCheckId;
        LM_ASSERT(block_index < quests_blocks.size());
        if (code == GuiCommands::Changed) {
            OnCheckChanged(block_index);
            return;
        }
        // Kept when the focus moves on to something other than a row, so the right soft key still
        // knows its quest.
        focused_slot_index = static_cast<i32>(block_index);
        SetRightSoftKeyVisible(1);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuQuestsList::OnCheckChanged(u32 block_index) {
    QuestBlock* block = quests_blocks[block_index];
    LM_ASSERT(block);
    LM_ASSERT(g_data->game_play);
    QuestsManager& log = g_data->game_play->quests_manager;
    if (!block->chk_quest.checked) {
        log.ClearActiveQuest();
        return;
    }
    for (QuestBlock* other : quests_blocks) {
        if (other != block)
            other->chk_quest.SetChecked(false);
    }
    // Set after the loop: should unchecking a row report Changed, the branch above would clear the
    // active quest, and this call still has the last word.
    log.SetActiveQuest(static_cast<i32>(block_index));
}

void MenuQuestsList::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuQuestsList::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

void MenuQuestsList::OnLeftSoftKey() {
    Close();
}

void MenuQuestsList::OnRightSoftKey() {
    // Holds because the key is shown only by the FocusGained branch of OnCommand, which stores the
    // row in the same step.
    LM_ASSERT(focused_slot_index >= 0);
    LM_ASSERT(g_data->game_play);
    const QuestsManager& log = g_data->game_play->quests_manager;
    LM_ASSERT(static_cast<u32>(focused_slot_index) < log.quests.size());
    g_data->game_gui->ShowQuestOperations(log.quests[static_cast<u32>(focused_slot_index)]->name.c_str());
}
