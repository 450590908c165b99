// MenuSmsChoose: the list of SMS offers.
#include "sources/GameGui/MenuSmsChoose.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/SmsChooseBlock.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Network/ConnectManager.h"
#include "sources/Network/SmsInfo.h"

using namespace lumora;

MenuSmsChoose::MenuSmsChoose() = default;

// Frees the rows on show as well as those retired earlier and still waiting for deletion.
MenuSmsChoose::~MenuSmsChoose() {
    DeleteBlocks();
}

void MenuSmsChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuSmsChoose::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuSmsChoose::CreateContent() {
    AddScrolledList(this, &vf_blocks, &blocks_content, &fr_fake_window_frame, &sl_scroll, kScrollId);
    // The list has no rows yet; Layout sets the real maximum once they are built.
    sl_scroll.SetMax(0);
    sl_scroll.SetValue(0);
    SetRightSoftKeyVisible(0);
    SetLayoutVariant(1);
    DisableDrag();
}

// Deletes for good, so it must not be reached from a row's own event. It is called from the
// destructor and from BuildBlocks, before new rows are made.
void MenuSmsChoose::DeleteBlocks() {
    RetireBlocks();
    for (SmsChooseBlock* block : retired_blocks)
        delete block;
    retired_blocks.clear();
}

// Takes the rows out of the widget tree but keeps the objects alive in retired_blocks until
// DeleteBlocks runs.
void MenuSmsChoose::RetireBlocks() {
    for (SmsChooseBlock* block : blocks) {
        blocks_content.RemoveChild(block);
        retired_blocks.push_back(block);
    }
    blocks.clear();
}

void MenuSmsChoose::DropBlocks() {
    if (blocks.empty())
        return;
    // A row's own event may be under way: the rows are retired, not deleted.
    RetireBlocks();
    // A hidden window needs no new layout, because OnShow builds and shows the list afresh.
    if (!Visible())
        return;
    Layout();
    FillContent();
}

void MenuSmsChoose::BuildBlocks() {
    if (!Visible())
        return;
    LM_ASSERT(g_data->connect_manager);
    DeleteBlocks();
    // The rows keep plain pointers to these offers, which this window never frees. They must not
    // be used once the connect manager has released them.
    const Vector<SmsInfo*>& offers = g_data->connect_manager->sms_list;
    for (u32 i = 0; i < offers.size(); ++i) {
        const SmsInfo* sms_info = offers[i];
        LM_ASSERT(sms_info);
        auto* block = new SmsChooseBlock;
        block->Init(g_data, this);
        // OnCommand turns this id back into the index, so ids must follow the order of blocks
        // without gaps.
        block->id = static_cast<i16>(kFirstBlockId + i);
        block->sms_info = sms_info;
        block->show_details = 0;
        block->tab_order = static_cast<i16>(i + 1);
        blocks_content.AddChild(block);
        blocks.push_back(block);
    }
}

void MenuSmsChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    LM_ASSERT(fr_fake_window_frame.Picture());
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    const i16 row_width = PlaceScrolledList(this, &vf_blocks, &sl_scroll);
    for (u32 i = 0; i < blocks.size(); ++i) {
        SmsChooseBlock* block = blocks[i];
        LM_ASSERT(block);
        block->SetSize(row_width, SmsChooseBlock::kHeight);
        // Rows are stacked without gaps: row 0 at the top, row 2 two row heights down.
        block->SetPosition(0, static_cast<i16>(SmsChooseBlock::kHeight * i));
        block->Layout();
    }
    blocks_content.SetSize(vf_blocks.width, static_cast<i16>(SmsChooseBlock::kHeight * blocks.size()));
    const i32 key_height = right_soft_key.height;
    scroll_range = ScrollRange(blocks_content.height, vf_blocks.height, key_height);
    // The soft key's height is added to the content, so the last row can scroll clear of the key
    // area.
    const i32 n = blocks_content.height + key_height - kListHeight;
    // The overhang is rounded up to whole rows, each worth kStepsPerRow steps: 50 pixels over with
    // rows 40 high count as (50 + 39) / 40 = 2 rows. Content that fits gives 0.
    const i32 max = n > 0 ? kStepsPerRow * ((n + SmsChooseBlock::kHeight - 1) / SmsChooseBlock::kHeight) : 0;
    sl_scroll.SetMax(static_cast<u16>(max));
    // The range and the maximum may both have changed, so the content is placed again from the
    // current slider value.
    ScrollBlocks();
}

void MenuSmsChoose::ScrollBlocks() {
    blocks_content.SetPosition(0, ScrolledY(scroll_range, sl_scroll.value, sl_scroll.max_value));
}

void MenuSmsChoose::FillContent() {
    for (SmsChooseBlock* block : blocks)
        block->Refresh();
}

void MenuSmsChoose::OnShow() {
    // The rows are built before the common show steps, so those find the list complete.
    BuildBlocks();
    MenuBase::OnShow();
    // The maximum is the top of the list.
    sl_scroll.SetValue(sl_scroll.max_value);
}

void MenuSmsChoose::OnHide() {
    MenuBase::OnHide();
    // Closing can start from a row's own Click through ChooseSms, so the rows are only retired
    // here. The next BuildBlocks or the destructor deletes them.
    RetireBlocks();
}

void MenuSmsChoose::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollBlocks();
        return;
    }
    if (command_id >= kFirstBlockId && command_id <= kLastBlockId) {
        const u32 block_index = command_id - kFirstBlockId;
        LM_ASSERT(block_index <= blocks.size());
        if (code == GuiCommands::Click) {
            ChooseSms(block_index);
            return;
        }
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuSmsChoose::ChooseSms(u32 block_index) {
    LM_ASSERT(block_index < blocks.size());
    const SmsChooseBlock* block = blocks[block_index];
    LM_ASSERT(block);
    LM_ASSERT(block->sms_info);
    if (g_data->game_gui)
        g_data->game_gui->ShowSmsConfirm(block->sms_info);
    Close();
}

// Leaving the list ends the connection and returns to the main menu. Each step tests its own
// pointers, so the window closes even when g_data or the GUI is absent.
void MenuSmsChoose::OnLeftSoftKey() {
    if (g_data)
        DestroyConnectManager(g_data);
    if (g_data && g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
    Close();
}

void MenuSmsChoose::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuSmsChoose::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

// Looks for the focused row by asking each one, since no index is remembered here; with none
// focused, null is passed on.
void MenuSmsChoose::ScrollToFocused() {
    const SmsChooseBlock* focused = nullptr;
    for (const SmsChooseBlock* block : blocks) {
        if (block->IsFocused()) {
            focused = block;
            break;
        }
    }
    // The soft key's height is passed along as in Layout, so both reckon with the same covered
    // strip.
    ScrollToFocusedRow(focused, blocks_content, vf_blocks, sl_scroll, right_soft_key.height);
}
