// MenuChat: the chat window.
#include "sources/GameGui/MenuChat.h"

#include "sources/GameGui/Frame.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

constexpr i16 kTitleHeight = 22;
// The edit strip and the frame below the history.
constexpr i16 kBelowHistory = 20;

}  // namespace

MenuChat::MenuChat() = default;

MenuChat::~MenuChat() = default;

void MenuChat::CreateContent() {
    window_frame.AddChild(&vf_history);
    vf_history.SetFocusable(false);
    vf_history.AddChild(&w_history);
    w_history.SetFocusable(false);
    w_history.AddChild(&ctb_history);
    ctb_history.SetFont(g_data ? g_data->font_chat : nullptr);
    ctb_history.SetMargins(4, 4, 4);
    ctb_history.SetNameTint(0, 0, -255);
    ctb_history.SetFocusable(false);
    ctb_history.SetEnabled(false);
    SetMayBeForeground(0);
}

void MenuChat::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, static_cast<i16>(height - left_soft_key.height));
    const i32 w = window_frame.width;
    const i32 h = window_frame.height;
    vf_history.SetPosition(0, kTitleHeight);
    vf_history.SetSize(static_cast<i16>(w), static_cast<i16>(h - kTitleHeight - kBelowHistory));
    i16 track_width = 0;
    i16 track_height = 0;
    PictureSize(GuiPicture(GPI_BCK_SLIDER_V), track_width, track_height);
    ctb_history.SetPosition(2, 0);
    ctb_history.SetWidth(static_cast<i16>(w - track_width - 2));
    w_history.SetWidth(vf_history.width);
    if (!Visible())
        return;
    ctb_history.Rewrap();
    FillContent();
}

void MenuChat::FillContent() {
    ctb_history.SetHeight(
        static_cast<i16>(ctb_history.LineHeight() * static_cast<i32>(ctb_history.lines.size())));
    i32 children_height = 0;
    for (Widget* child : w_history.Children())
        children_height += child->height;
    w_history.SetSize(vf_history.width, static_cast<i16>(children_height));
}

void MenuChat::ClearHistory() {
    ctb_history.SetText(u"");
    if (Visible())
        FillContent();
}

void MenuChat::AddMessage(const WString& line) {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    if (gui && gui->menu_game)
        gui->menu_game->chat_console.AddLine(line);
}
