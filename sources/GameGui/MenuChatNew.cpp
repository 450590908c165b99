// MenuChatNew: the chat window of one channel.
#include "sources/GameGui/MenuChatNew.h"

#include "engine/system/assert.h"
#include "sources/Chat/Chat.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/ChatBlock.h"
#include "sources/GameGui/ChatWindowParts.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuRadial_Chat1.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/RowList.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Builds a column of message blocks for the selected channel and scrolls it inside a viewport.
// Refresh creates the blocks from the chat model, Layout gives them their width, and FillContent
// then sets the texts, stacks the blocks by height and derives the scroll range. SetChannel and
// OnShow start this chain, while OnHide deletes the blocks and fills once more to reset the sizes.
// The blocks point at messages held by the chat model, and each fill reads those messages again.
constexpr i32 kChannelTitles[ChannelTypes::kCount] = {80, 86, 87};
constexpr i16 kTitleHeight = 22;
constexpr i16 kEditHeight = 19;
constexpr i16 kSliderWidth = 20;
constexpr i32 kBlockPadding = 6;

// The decoration's pictures in the order of the window frame's children: the two backgrounds first.
constexpr GuiPictureId kDecoration[MenuChatNew::kDecorationCount] = {
    GPI_BCK_CHAT_TITLE,    GPI_BCK_CHAT_MAIN,     GPI_FRAME_TITLE_TOP, GPI_FRAME_TITLE_LEFT,
    GPI_FRAME_TITLE_RIGHT, GPI_FRAME_SLIM_BOTTOM, GPI_FRAME_SLIM_LEFT, GPI_FRAME_SLIM_RIGHT,
    GPI_FRAME_SLIM_BOTTOM, GPI_FRAME_SLIM_TOP,    GPI_CORNER_MAIN_TL,  GPI_CORNER_MAIN_TR,
    GPI_CORNER_EDIT_TL,    GPI_CORNER_EDIT_BL,
};
constexpr u32 kBackgrounds = 2;

}  // namespace

MenuChatNew::MenuChatNew() = default;

MenuChatNew::~MenuChatNew() {
    // The destructor body runs before the members are destroyed, so w_blocks, the blocks' parent,
    // still exists while they are deleted.
    for (ChatBlock* block : blocks)
        delete block;
}

void MenuChatNew::SetupClientArea() {
    MenuBase::SetupClientArea();
    RemoveClientBackground(this);
}

void MenuChatNew::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuChatNew::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_MENU));
}

void MenuChatNew::CreateContent() {
    for (u32 i = 0; i < kBackgrounds; ++i)
        AddChatDecoration(this, &decoration[i], kDecoration[i]);
    window_frame.AddChild(&vf_blocks);
    window_frame.AddChild(&lb_title);
    window_frame.AddChild(&lb_time);
    window_frame.AddChild(&eb_message);
    // Layout addresses these frames by their index in kDecoration, so the table and the placing
    // calls must keep the same order.
    for (u32 i = kBackgrounds; i < kDecorationCount; ++i)
        AddChatDecoration(this, &decoration[i], kDecoration[i]);
    window_frame.AddChild(&sl_scroll);
    window_frame.AddChild(&ib_send);
    vf_blocks.tab_order = 1;
    // The viewport and its content stay out of the focus order until Refresh finds at least one
    // message.
    vf_blocks.SetFocusable(false);
    vf_blocks.AddChild(&w_blocks);
    w_blocks.SetFocusable(false);
    SetupChatTitle(&lb_title, &lb_time, g_data);
    SetupChatEdit(&eb_message, g_data);
    eb_message.tab_order = 2;
    SetupScrollSlider(&sl_scroll, this, kScrollId);
    sl_scroll.SetMax(30);
    ib_send.id = kSendId;
    const lumora::Picture* send = GuiPicture(GPI_BTN_SEND);
    const lumora::Picture* pressed = GuiPicture(GPI_BTN_SEND_PRESS);
    ib_send.SetPictures(send, send, pressed, pressed);
    ib_send.ApplyState();
    ib_send.SetIcon(GuiPicture(GPI_ICON_SEND));
    // The button never needs the focus: OnKeyFire presses it directly, so the edit line can keep
    // the focus while the player sends.
    ib_send.SetFocusable(false);
    ib_send.Enable();
    ShowKeyboardKey();
    SetMayBeForeground(0);
    DisableDrag();
}

void MenuChatNew::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, static_cast<i16>(height - left_soft_key.height));
    const i16 w = window_frame.width;
    const i16 h = window_frame.height;
    PlaceChatTitle(&lb_title, &lb_time, w);
    vf_blocks.SetPosition(0, kTitleHeight);
    // 41 is the title height 22 plus the edit height 19. With a frame 300 high the viewport is 259
    // high and ends at y 281, where the edit line begins.
    vf_blocks.SetSize(w, static_cast<i16>(h - 41));
    sl_scroll.SetSize(kSliderWidth, static_cast<i16>(h - 39));
    sl_scroll.SetPosition(static_cast<i16>(w - 16), 21);
    sl_scroll.Layout();
    w_blocks.SetWidth(vf_blocks.width);
    for (ChatBlock* block : blocks) {
        LM_ASSERT(block);
        // Widths are set before FillContent runs, because a block's height there depends on how
        // many lines its text wraps into.
        block->SetWidth(static_cast<i16>(w - sl_scroll.track.width));
    }
    eb_message.SetSize(static_cast<i16>(w - 10), kEditHeight);
    eb_message.SetPosition(5, static_cast<i16>(h - kEditHeight));
    // The size comes first since the position uses it: in a frame 240 wide a button 20 wide lands
    // at x 219, one pixel short of the right edge.
    ib_send.SetSize(ib_send.picture_width, ib_send.picture_height);
    ib_send.SetPosition(static_cast<i16>(w - ib_send.width - 1), static_cast<i16>(h - ib_send.height - 1));
    Frame* d = decoration;
    PlaceChatDecoration(&d[0], 4, 4, static_cast<i16>(w - 8), 16);
    PlaceChatDecoration(&d[1], 2, 22, static_cast<i16>(w - 4), static_cast<i16>(h - 24));
    PlaceChatDecoration(&d[2], 4, 0, static_cast<i16>(w - 8), -1);
    PlaceChatDecoration(&d[3], 0, 4, -1, 18);
    PlaceChatDecoration(&d[4], static_cast<i16>(w - d[4].picture_width), 4, -1, 18);
    PlaceChatDecoration(&d[5], 3, 20, static_cast<i16>(w - 6), -1);
    PlaceChatDecoration(&d[6], 0, 22, -1, static_cast<i16>(h - 39));
    // Down to the window's bottom edge beside the send button.
    PlaceChatDecoration(&d[7], static_cast<i16>(w - 2), 22, -1, static_cast<i16>(h - 22));
    PlaceChatDecoration(&d[8], 13, static_cast<i16>(h - 2), static_cast<i16>(w - 14), -1);
    PlaceChatDecoration(&d[9], 13, static_cast<i16>(h - kEditHeight), static_cast<i16>(w - 14), -1);
    PlaceChatDecoration(&d[10], 0, 0, -1, -1);
    PlaceChatDecoration(&d[11], static_cast<i16>(w - d[11].picture_width), 0, -1, -1);
    PlaceChatDecoration(&d[12], 0, static_cast<i16>(h - kEditHeight), -1, -1);
    PlaceChatDecoration(&d[13], 0, static_cast<i16>(h - d[13].picture_height), -1, -1);
    PlaceChatKeyboard(this);
    if (Visible())
        FillContent();
}

void MenuChatNew::FillContent() {
    // SetChannel stores its number unchecked, so the range is tested here before it indexes
    // kChannelTitles. On a bad channel the title, blocks and scroll range stay as they were.
    if (channel >= ChannelTypes::kCount) {
        ReportAssertFailure("false", __FILE__, __LINE__);
        return;
    }
    lb_title.SetText(GuiString(g_data, kChannelTitles[channel]));
    i32 y = 0;
    for (ChatBlock* block : blocks) {
        LM_ASSERT(block);
        ChatMessage* chat_msg = block->chat_message;
        LM_ASSERT(chat_msg);
        block->SetText(chat_msg->ToText());
        // Three lines with a step of 12 and a top margin of 2 give 3 * 12 + 2 + 6 = 44. The next
        // block then starts 44 pixels lower.
        block->SetHeight(static_cast<i16>(static_cast<i32>(block->lines.size()) * block->line_step +
                                          block->margin_top + kBlockPadding));
        block->SetPosition(0, static_cast<i16>(y));
        y += block->height;
    }
    w_blocks.SetSize(vf_blocks.width, static_cast<i16>(y));
    const i32 range = w_blocks.height - vf_blocks.height;
    scroll_range = static_cast<i16>(range > 0 ? range : 0);
    i32 max = 0;
    // The division rounds up so that a remainder still gets a step: a range of 100 with a step of
    // 12 gives (100 + 11) / 12 = 9. The first block's step stands for all, since Refresh gives
    // every block the same font. No blocks, or a step below 1, leaves the maximum at 0.
    if (!blocks.empty() && blocks[0]->line_step >= 1)
        max = (scroll_range + blocks[0]->line_step - 1) / blocks[0]->line_step;
    SetChatScrollMax(&sl_scroll, max);
}

void MenuChatNew::ClearBlocks() {
    // Deletion is deferred here, but the list is emptied at once so that a following fill or
    // layout no longer visits the old blocks.
    for (ChatBlock* block : blocks)
        Widget::DeleteLater(block);
    blocks.clear();
}

void MenuChatNew::Refresh(bool relayout) {
    if (!Visible())
        return;
    // The old blocks go before new ones are made, because ids and tab order start again from the
    // first message.
    ClearBlocks();
    LM_ASSERT(g_data && g_data->game_play);
    Chat& chat = g_data->game_play->chat;
    const Vector<ChatMessage*>* messages = chat.Messages(channel);
    ChannelColors* cs = chat.Channel(channel);
    LM_ASSERT(cs);
    for (u32 i = 0; i < messages->size(); ++i) {
        auto* block = new ChatBlock;
        block->Init(g_data);
        block->SetMode(FrameMode::Stretched);
        // Block ids begin above those of the slider and the send button, so OnCommand cannot take
        // a block's command for theirs.
        block->id = static_cast<i16>(kFirstBlockId + i);
        block->SetPictures(nullptr, GuiPicture(GPI_PX_BLUE_A_3));
        block->SetFont(g_data->font_chat);
        block->SetDefaultMargins();
        block->SetColors(cs);
        block->SetMessage((*messages)[i]);
        blocks.push_back(block);
        w_blocks.AddChild(block);
        // Tab order follows the message order, starting at 1 for message 0.
        block->tab_order = static_cast<i16>(i + 1);
    }
    // SetChannel asks for the layout here; OnShow passes false and goes on to the common show
    // steps instead.
    if (relayout)
        Layout();
    // In an empty channel neither container can take the focus.
    vf_blocks.SetFocusable(!blocks.empty());
    w_blocks.SetFocusable(!blocks.empty());
    eb_message.SetFocus();
}

void MenuChatNew::SetChannel(u32 new_channel) {
    channel = new_channel;
    // While hidden only the number is kept, and OnShow builds the blocks for it later.
    if (Visible())
        Refresh(true);
}

void MenuChatNew::ScrollBlocks() {
    ScrollChatContent(&w_blocks, scroll_range, sl_scroll);
}

void MenuChatNew::ShowFocusedBlock() {
    ShowFocusedRow(w_blocks, vf_blocks, &sl_scroll);
}

void MenuChatNew::HandleEvent(InputEvent& event) {
    if (event.handled || !Enabled())
        return;
    // The focus moves before the base class passes the event on, so the character that caused the
    // move is not lost. Handled events and a disabled window have already returned and leave the
    // focus alone.
    if (event.type == Char && !eb_message.IsFocused())
        eb_message.SetFocus();
    MenuBase::HandleEvent(event);
}

void MenuChatNew::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollBlocks();
        return;
    }
    if (command_id == kSendId && code == GuiCommands::Click) {
        Send();
        return;
    }
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuChatNew::OnShow() {
    // Refresh does nothing on a hidden window, so the window must already count as visible when
    // OnShow is called.
    Refresh(false);
    sl_scroll.SetValue(0);
    MenuBase::OnShow();
    // Refresh has focused the edit line already; doing it again after the common show steps makes
    // sure it ends up with the focus.
    eb_message.SetFocus();
}

void MenuChatNew::OnHide() {
    MenuBase::OnHide();
    ClearBlocks();
    // With the list now empty this fill sets the content height, the scroll range and the slider's
    // maximum to 0.
    FillContent();
}

void MenuChatNew::ApplyInputMode() {
    eb_message.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuChatNew::OnKeyUp() {
    FocusPrev();
    // Moving the focus alone may leave the focused block outside the viewport, so it is scrolled
    // into view afterwards.
    ShowFocusedBlock();
}

void MenuChatNew::OnKeyDown() {
    FocusNext();
    ShowFocusedBlock();
}

void MenuChatNew::OnKeyFire() {
    ib_send.Press();
}

void MenuChatNew::OnLeftSoftKey() {
    Close();
}

void MenuChatNew::OnRightSoftKey() {
    if (g_data && g_data->game_gui)
        ShowForm(g_data->game_gui->menu_radial_chat1);
}

void MenuChatNew::OnKeyboardKey() {
    if (!g_data || !g_data->game_gui)
        return;
    g_data->game_gui->ToggleKeyboard(this);
    if (PlaceChatKeyboard(this))
        eb_message.SetFocus();
}

void MenuChatNew::Send() {
    // Unlike MenuChat::Send this drops the returned text, so the player's line is not added to the
    // blocks here.
    SendChatLine(g_data, &eb_message);
}
