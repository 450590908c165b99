// MenuServerChoose: the game server list.
#include "sources/GameGui/MenuServerChoose.h"

#include "engine/system/assert.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/ServerChooseBlock.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/HelpManager.h"
#include "sources/Network/ConnectManager.h"

using namespace lumora;

namespace {

constexpr i16 kNoServersHeight = 50;

}  // namespace

MenuServerChoose::MenuServerChoose() = default;

MenuServerChoose::~MenuServerChoose() {
    DeleteBlocks();
}

void MenuServerChoose::SetupWindowFrame() {
    MenuBase::SetupWindowFrame();
    SetupFakeWindowFrame(&fr_fake_window_frame, GuiPicture(GPI_FR_MENU_CUT_2));
}

void MenuServerChoose::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuServerChoose::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_REFRESH));
}

void MenuServerChoose::CreateContent() {
    AddScrolledList(this, &vf_blocks, &blocks_content, &fr_fake_window_frame, &sl_scroll, kScrollId);
    // The text is a child of the viewport and not of blocks_content, so scrolling the rows does
    // not move it.
    vf_blocks.AddChild(&tb_no_servers);
    tb_no_servers.SetFont(g_data ? g_data->font_7 : nullptr);
    tb_no_servers.SetAlignment(Alignment::kCentered);
    tb_no_servers.SetMargins(0, 0, 0, 7);
    tb_no_servers.SetFocusable(false);
    tb_no_servers.SetEnabled(false);
    sl_scroll.SetMax(0);
    sl_scroll.SetValue(0);
    SetLayoutVariant(1);
    DisableDrag();
}

// blocks holds the owning pointers. It is cleared right after the deletes, so that Layout,
// FillContent and the focus search cannot walk over freed rows.
void MenuServerChoose::DeleteBlocks() {
    for (ServerChooseBlock* block : blocks)
        delete block;
    blocks.clear();
}

void MenuServerChoose::DropBlocks() {
    if (blocks.empty())
        return;
    DeleteBlocks();
    if (!Visible())
        return;
    // With no rows left, Layout brings the content height down to 0 and FillContent makes the
    // no-servers text visible. A hidden window needs neither, as OnShow builds the rows again.
    Layout();
    FillContent();
}

void MenuServerChoose::BuildBlocks() {
    if (!Visible())
        return;
    LM_ASSERT(g_data->connect_manager);
    // Deleting first keeps a rebuild from adding a second set of rows.
    DeleteBlocks();
    const Vector<GameServerData*>& servers = g_data->connect_manager->servers;
    for (u32 i = 0; i < servers.size(); ++i) {
        GameServerData* server = servers[i];
        LM_ASSERT(server);
        auto* block = new ServerChooseBlock;
        block->Setup(g_data, this);
        // The id carries the row's position, which OnCommand turns back into an index: the third
        // server has i = 2, id 6 and tab order 3.
        block->id = static_cast<i16>(kFirstBlockId + i);
        block->tab_order = static_cast<i16>(i + 1);
        block->SetServer(server);
        blocks_content.AddChild(block);
        blocks.push_back(block);
    }
}

void MenuServerChoose::Layout() {
    MenuBase::Layout();
    CenterWindowFrame(this, GuiPicture(GPI_FR_MENU_CUT_2));
    PlaceFakeWindowFrame(&fr_fake_window_frame, this);
    LM_ASSERT(fr_fake_window_frame.Picture());
    const i16 h = window_frame.height;
    const i16 row_width = PlaceScrolledList(this, &vf_blocks, &sl_scroll);
    // Centred on the window's height: a height of 208 puts the text at (208 - 50) / 2 = 79.
    tb_no_servers.SetPosition(0, static_cast<i16>((h - kNoServersHeight) / 2));
    tb_no_servers.SetSize(row_width, kNoServersHeight);
    for (u32 i = 0; i < blocks.size(); ++i) {
        blocks[i]->SetSize(row_width, ServerChooseBlock::kHeight);
        blocks[i]->SetPosition(0, static_cast<i16>(ServerChooseBlock::kHeight * i));
        blocks[i]->Layout();
    }
    blocks_content.SetSize(vf_blocks.width, static_cast<i16>(ServerChooseBlock::kHeight * blocks.size()));

    const i32 key_height = right_soft_key.height;
    // The soft key's height counts as extra content, so the last row can be scrolled clear of the
    // keys that cover the bottom of the view.
    scroll_range = ScrollRange(blocks_content.height, vf_blocks.height, key_height);
    const i32 n = blocks_content.height + key_height - kListHeight;
    // The slider gets three steps for every started row that does not fit. An excess of 1 up to
    // one row height gives 3 steps, one unit more gives 6, and no excess gives 0. This sets only
    // the number of steps; the distance they cover is scroll_range.
    const i32 max =
        n > 0 ? kStepsPerRow * ((n + ServerChooseBlock::kHeight - 1) / ServerChooseBlock::kHeight) : 0;
    sl_scroll.SetMax(static_cast<u16>(max));
    // The content's position depends on the range and the maximum just changed, so it is worked
    // out again even though the slider has not been moved.
    ScrollBlocks();
}

void MenuServerChoose::ScrollBlocks() {
    blocks_content.SetPosition(0, ScrolledY(scroll_range, sl_scroll.value, sl_scroll.max_value));
}

void MenuServerChoose::FillContent() {
    tb_no_servers.SetText(GuiString(g_data, 90));
    for (ServerChooseBlock* block : blocks)
        block->Refresh();
    tb_no_servers.SetVisible(blocks.empty());
}

void MenuServerChoose::RefreshBlocks() {
    if (!Visible())
        return;
    for (ServerChooseBlock* block : blocks) {
        block->Refresh();
        block->Layout();
    }
}

void MenuServerChoose::OnShow() {
    // The rows are built before the base show steps, so those already find them in place.
    BuildBlocks();
    MenuBase::OnShow();
    sl_scroll.SetValue(sl_scroll.max_value);
    const ConnectManager* session = g_data ? g_data->connect_manager : nullptr;
    // Without a session, or with one that is busy, the reload key stays hidden.
    SetRightSoftKeyVisible(session && session->state == ConnectManagerState::Idle ? 1 : 0);
    if (g_data && g_data->help_manager)
        g_data->help_manager->ShowTopic(IDH_SERVER_CHOOSE_WND);
}

void MenuServerChoose::OnHide() {
    MenuBase::OnHide();
    DeleteBlocks();
}

void MenuServerChoose::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollBlocks();
        return;
    }
    // An id of -1 reads as 0xFFFF in the unsigned command_id; without the exclusion it would count
    // as row 65531.
    if (command_id >= kFirstBlockId && command_id != 0xFFFF && code == GuiCommands::Click) {
        ChooseServer(command_id - kFirstBlockId);
        return;
    }
    MenuBase::OnCommand(command_id, code);
}

void MenuServerChoose::ChooseServer(u32 block_index) {
    LM_ASSERT(block_index < blocks.size());
    const ServerChooseBlock* block = blocks[block_index];
    LM_ASSERT(block);
    const GameServerData* sd = block->server_data;
    LM_ASSERT(sd);
    if (sd->online == 0)
        return;
    ConnectManager* session = g_data->connect_manager;
    LM_ASSERT(session);
    // Stored before Start, because the session takes the chosen server from this field for its
    // request.
    srv_id = sd->srv_id;
    // The running connection is ended before the new action begins.
    session->Disconnect();
    session->Start(ConnectAction::ConnectToGame);
    // The session is busy from here on, so no reload can be asked for; OnShow brings the key back
    // once it is idle.
    SetRightSoftKeyVisible(0);
    if (g_data->game_gui)
        ShowForm(g_data->game_gui->menu_connect);
}

void MenuServerChoose::OnRightSoftKey() {
    ConnectManager* session = g_data ? g_data->connect_manager : nullptr;
    LM_ASSERT(session);
    session->ClearServers();
    // The session's list is empty now, so this only deletes the old rows, which refer to its
    // servers. The layout and the texts are then brought in line before the new request starts.
    BuildBlocks();
    Layout();
    FillContent();
    session->Start(ConnectAction::ListServers);
    SetRightSoftKeyVisible(0);
    if (g_data->game_gui)
        ShowForm(g_data->game_gui->menu_connect);
}

void MenuServerChoose::OnLeftSoftKey() {
    // The session is destroyed before the main menu appears, and the window closes last, with or
    // without g_data.
    if (g_data)
        DestroyConnectManager(g_data);
    if (g_data && g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
    Close();
}

void MenuServerChoose::OnKeyUp() {
    FocusPrev();
    ScrollToFocused();
}

void MenuServerChoose::OnKeyDown() {
    FocusNext();
    ScrollToFocused();
}

void MenuServerChoose::ScrollToFocused() {
    // Stays null when no row has the focus, and is passed on that way.
    const ServerChooseBlock* focused = nullptr;
    for (const ServerChooseBlock* block : blocks) {
        if (block->IsFocused()) {
            focused = block;
            break;
        }
    }
    ScrollToFocusedRow(focused, blocks_content, vf_blocks, sl_scroll, right_soft_key.height);
}
