// MenuChat: the chat window.
#include "sources/GameGui/MenuChat.h"

#include "engine/system/assert.h"
#include "sources/Actors/LocalPlayer.h"
#include "sources/GameConfig.h"
#include "sources/GameGui/ChatWindowParts.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"

using namespace lumora;

namespace {

// Collects chat lines from the server, the player and console replies in one wrapped text and
// shows it through a clipping viewport. Lines enter through AddMessage or AddConsoleReply, and
// both end in AppendToHistory, which trims the text and refills a visible window. FillContent
// turns the wrapped line count into heights, a scroll range and the slider's maximum; slider
// changes come back through OnCommand and move the content. Text is added while the window is
// hidden too, so sizes may be stale until the next fill.
constexpr i32 kTitleString = 80;
constexpr i16 kTitleHeight = 22;
// The edit strip and the frame below the history.
constexpr i16 kBelowHistory = 20;
constexpr i16 kEditHeight = 20;
constexpr i16 kSliderWidth = 20;
constexpr u16 kKeyStep = 2;

// A typed code and the single private-use character that replaces it, so the chat font has to
// supply a picture for each glyph used.
struct Smiley {
    const char16_t* text;
    const char16_t* glyph;
};

// Applied in this order: where two codes overlap, the earlier row wins.
constexpr Smiley kChatSmileys[30] = {
    {u":)", u"\uE000"},   {u":-)", u"\uE000"},  {u":(", u"\uE001"},   {u":-(", u"\uE001"},
    {u";)", u"\uE002"},   {u";-)", u"\uE002"},  {u":D", u"\uE003"},   {u":-D", u"\uE003"},
    {u"8)", u"\uE004"},   {u"8-)", u"\uE004"},  {u"=O", u"\uE005"},   {u"=-O", u"\uE005"},
    {u":!", u"\uE006"},   {u":-!", u"\uE006"},  {u":*", u"\uE007"},   {u":-*", u"\uE007"},
    {u":P", u"\uE008"},   {u":-P", u"\uE008"},  {u"@}-", u"\uE009"},  {u"*z*", u"\uE00A"},
    {u"*Z*", u"\uE00A"},  {u"]:>", u"\uE00B"},  {u"]:->", u"\uE00B"}, {u":'(", u"\uE00C"},
    {u":[", u"\uE00D"},   {u":-[", u"\uE00D"},  {u"%)", u"\uE00E"},   {u"%-)", u"\uE00E"},
    {u"*hi*", u"\uE00F"}, {u"*HI*", u"\uE00F"},
};

// The decoration's pictures in the order of the window frame's children: the title strip's and the
// history's backgrounds first (below the content), the rest above it.
constexpr GuiPictureId kDecoration[MenuChat::kDecorationCount] = {
    GPI_BCK_CHAT_TITLE,    GPI_BCK_CHAT_MAIN,     GPI_FRAME_TITLE_TOP, GPI_FRAME_TITLE_LEFT,
    GPI_FRAME_TITLE_RIGHT, GPI_FRAME_SLIM_BOTTOM, GPI_FRAME_SLIM_LEFT, GPI_CORNER_EDIT_BL,
    GPI_FRAME_SLIM_RIGHT,  GPI_FRAME_SLIM_BOTTOM, GPI_FRAME_SLIM_TOP,  GPI_CORNER_MAIN_TL,
    GPI_CORNER_MAIN_TR,    GPI_CORNER_EDIT_TL,    GPI_CORNER_EDIT_TR,  GPI_CORNER_EDIT_BR,
};
constexpr u32 kBackgrounds = 2;

}  // namespace

MenuChat::MenuChat() = default;

MenuChat::~MenuChat() = default;

void MenuChat::SetupLeftSoftKey() {
    MenuBase::SetupLeftSoftKey();
    left_soft_key.SetIcon(GuiPicture(GPI_ICON_CANCEL));
}

void MenuChat::SetupRightSoftKey() {
    MenuBase::SetupRightSoftKey();
    right_soft_key.SetIcon(GuiPicture(GPI_ICON_SEND));
}

void MenuChat::CreateContent() {
    // An entry has the same index in kDecoration and in decoration, and Layout places the frames
    // by that index. Reordering the table therefore means reordering the placing calls as well.
    for (u32 i = 0; i < kBackgrounds; ++i)
        AddChatDecoration(this, &decoration[i], kDecoration[i]);
    window_frame.AddChild(&vf_history);
    window_frame.AddChild(&lb_title);
    window_frame.AddChild(&lb_time);
    window_frame.AddChild(&eb_message);
    for (u32 i = kBackgrounds; i < kDecorationCount; ++i)
        AddChatDecoration(this, &decoration[i], kDecoration[i]);
    window_frame.AddChild(&sl_scroll);
    vf_history.SetFocusable(false);
    vf_history.AddChild(&w_history);
    w_history.SetFocusable(false);
    w_history.AddChild(&ctb_history);
    ctb_history.SetFont(g_data ? g_data->font_chat : nullptr);
    ctb_history.SetMargins(4, 4, 4);
    ctb_history.SetNameTint(0, 0, -255);
    ctb_history.SetFocusable(false);
    ctb_history.SetEnabled(false);
    SetupChatTitle(&lb_title, &lb_time, g_data);
    SetupChatEdit(&eb_message, g_data);
    SetupScrollSlider(&sl_scroll, this, kScrollId);
    // Only a starting value: FillContent replaces it with a maximum worked out from the real text
    // height.
    sl_scroll.SetMax(30);
    ShowKeyboardKey();
    SetMayBeForeground(0);
    DisableDrag();
}

void MenuChat::Layout() {
    MenuBase::Layout();
    window_frame.SetPosition(0, 0);
    window_frame.SetSize(width, static_cast<i16>(height - left_soft_key.height));
    const i16 w = window_frame.width;
    const i16 h = window_frame.height;
    client_area.SetPosition(4, 4);
    client_area.SetSize(static_cast<i16>(w - 8), 16);
    PlaceChatTitle(&lb_title, &lb_time, w);
    vf_history.SetPosition(0, kTitleHeight);
    // With a frame 300 high the viewport is 300 - 22 - 20 = 258 high and ends at y 280, exactly
    // where the edit line begins.
    vf_history.SetSize(w, static_cast<i16>(h - kTitleHeight - kBelowHistory));
    sl_scroll.SetSize(kSliderWidth, static_cast<i16>(h - 40));
    sl_scroll.SetPosition(static_cast<i16>(w - 16), 21);
    // The slider is laid out before the text because the text width below is taken from its track.
    sl_scroll.Layout();
    ctb_history.SetPosition(2, 0);
    ctb_history.SetWidth(static_cast<i16>(w - sl_scroll.track.width - 2));
    w_history.SetWidth(vf_history.width);
    eb_message.SetSize(static_cast<i16>(w - 10), kEditHeight);
    eb_message.SetPosition(5, static_cast<i16>(h - kEditHeight));
    Frame* d = decoration;
    PlaceChatDecoration(&d[0], 4, 4, static_cast<i16>(w - 8), 16);
    PlaceChatDecoration(&d[1], 2, 22, static_cast<i16>(w - 4), static_cast<i16>(h - 24));
    PlaceChatDecoration(&d[2], 4, 0, static_cast<i16>(w - 8), -1);
    PlaceChatDecoration(&d[3], 0, 4, -1, 18);
    PlaceChatDecoration(&d[4], static_cast<i16>(w - d[4].picture_width), 4, -1, 18);
    PlaceChatDecoration(&d[5], 3, 20, static_cast<i16>(w - 6), -1);
    PlaceChatDecoration(&d[6], 0, 22, -1, static_cast<i16>(h - 40));
    PlaceChatDecoration(&d[7], 0, static_cast<i16>(h - d[7].picture_height), -1, -1);
    PlaceChatDecoration(&d[8], static_cast<i16>(w - 2), 22, -1, static_cast<i16>(h - 40));
    PlaceChatDecoration(&d[9], 13, static_cast<i16>(h - 2), static_cast<i16>(w - 26), -1);
    PlaceChatDecoration(&d[10], 13, static_cast<i16>(h - 20), static_cast<i16>(w - 26), -1);
    PlaceChatDecoration(&d[11], 0, 0, -1, -1);
    PlaceChatDecoration(&d[12], static_cast<i16>(w - d[12].picture_width), 0, -1, -1);
    PlaceChatDecoration(&d[13], 0, static_cast<i16>(h - 20), -1, -1);
    PlaceChatDecoration(&d[14], static_cast<i16>(w - d[14].picture_width), static_cast<i16>(h - 20), -1, -1);
    PlaceChatDecoration(&d[15], static_cast<i16>(w - d[15].picture_width),
                        static_cast<i16>(h - d[15].picture_height), -1, -1);
    PlaceChatKeyboard(this);
    if (!Visible())
        return;
    // The text width may have changed above, so the lines are wrapped anew before FillContent
    // measures them.
    ctb_history.Rewrap();
    FillContent();
}

void MenuChat::FillContent() {
    lb_title.SetText(GuiString(g_data, kTitleString));
    // The lines are drawn a line step apart from a step below the top margin: the box holds the margins
    // and a step per line, the last line's descent included.
    i32 drawn_height = 0;
    // With margins of 4 above and below and a text height of 120 the box becomes 128 high. An
    // empty history gets height 0, without even the margins.
    if (!ctb_history.lines.empty())
        drawn_height = ctb_history.margin_top + ctb_history.TextHeight() + ctb_history.margin_bottom;
    ctb_history.SetHeight(static_cast<i16>(drawn_height));
    const i32 line_height = ctb_history.LineHeight();
    i32 children_height = 0;
    for (Widget* child : w_history.Children())
        children_height += child->height;
    w_history.SetSize(vf_history.width, static_cast<i16>(children_height));
    // Content 400 high in a viewport of 258 gives a range of 142 pixels. Content that fits would
    // give a negative number, which is stored as 0.
    const i32 range = w_history.height - vf_history.height;
    scroll_range = static_cast<i16>(range > 0 ? range : 0);
    // The division rounds down: 142 pixels at a line height of 12 make 11 slider steps. A line
    // height below 1 gives 0 steps and avoids dividing by zero.
    SetChatScrollMax(&sl_scroll, line_height >= 1 ? scroll_range / line_height : 0);
}

void MenuChat::ScrollHistory() {
    ScrollChatContent(&w_history, scroll_range, sl_scroll);
}

void MenuChat::ApplyInputMode() {
    // Any input mode other than 0 turns multi-tap on; without global data or a configuration it is
    // off.
    eb_message.SetMultiTap(g_data && g_data->game_config && g_data->game_config->input_mode != 0);
}

void MenuChat::OnShow() {
    MenuBase::OnShow();
    sl_scroll.SetValue(0);
}

void MenuChat::OnHide() {
    MenuBase::OnHide();
    // Hiding drops an unsent draft but leaves the history alone, so the next show still has the
    // old lines.
    eb_message.SetText(u"");
    FillContent();
}

void MenuChat::OnCommand(u16 command_id, u16 code) {
    if (command_id == kScrollId && code == GuiCommands::Changed) {
        ScrollHistory();
        return;
    }
    // This check looks at the code whatever the command id is, so it comes after the slider's own
    // command and before the base class.
    if (TakeInputLanguageSwitch(this, code))
        return;
    MenuBase::OnCommand(command_id, code);
}

void MenuChat::OnKeyUp() {
    FocusPrev();
    // Slider values grow towards older text, which is why the up key steps forward and the down
    // key steps back.
    sl_scroll.StepForward(kKeyStep);
}

void MenuChat::OnKeyDown() {
    sl_scroll.StepBack(kKeyStep);
}

void MenuChat::OnKeyFire() {
    right_soft_key.Press();
}

void MenuChat::OnLeftSoftKey() {
    Close();
}

void MenuChat::OnRightSoftKey() {
    Send();
}

void MenuChat::OnKeyboardKey() {
    if (!g_data || !g_data->game_gui)
        return;
    g_data->game_gui->ToggleKeyboard(this);
    PlaceChatKeyboard(this);
}

void MenuChat::ClearHistory() {
    ctb_history.SetText(u"");
    // A hidden window only loses the text here; its heights and scroll range are brought up to
    // date by a later fill.
    if (Visible())
        FillContent();
}

void MenuChat::ReplaceSmileys(WString& line) {
    for (const Smiley& smiley : kChatSmileys) {
        const u32 n = WString(smiley.text).size();
        // Each search starts again at the beginning of the changed line, so repeated codes are all
        // found. The loop ends because every code has at least two characters and its glyph one,
        // so the line shrinks each time. For "hi :-)" the match is at 3 with n = 3, leaving "hi "
        // and one glyph. In "*z*hi*" the "*z*" row comes first and uses up the shared star, so
        // "*hi*" no longer matches.
        for (u32 at = line.find(smiley.text); at != WString::npos; at = line.find(smiley.text)) {
            WString replaced = line.substr(0, at);
            replaced += smiley.glyph;
            replaced += line.substr(at + n);
            line = replaced;
        }
    }
}

void MenuChat::AddMessage(WString& line) {
    GameGui* gui = g_data ? g_data->game_gui : nullptr;
    // The console must get the line before ReplaceSmileys, which changes the caller's string in
    // place.
    if (gui && gui->menu_game)
        gui->menu_game->chat_console.AddLine(line);
    ReplaceSmileys(line);
    AppendToHistory(line);
}

void MenuChat::AddConsoleReply(const WString& reply) {
    AppendToHistory(reply);
}

void MenuChat::AppendToHistory(const WString& text) {
    WString history = ctb_history.text;
    history += text;
    history += u'\n';
    // Setting the text wraps it, and only then does the line count below include the new text.
    ctb_history.SetText(history);
    const u32 n = ctb_history.lines.size();
    if (n > kHistoryLines) {
        WString kept;
        for (u32 i = n - kHistoryLines; i < n; ++i)
            kept += ctb_history.lines[i];
        ctb_history.SetText(kept);
    }
    if (Visible())
        FillContent();
}

void MenuChat::Send() {
    const WString sent = SendChatLine(g_data, &eb_message);
    // An empty result means there is nothing to echo, and returning here also comes before g_data
    // is dereferenced.
    if (sent.empty())
        return;
    const LocalPlayer* hero = g_data->game_play ? g_data->game_play->local_player : nullptr;
    // Markers are taken out of the name so that the sender marker added next is the one that
    // separates name and text. Without a hero the line starts with the marker.
    WString echo = hero ? WithoutChatMarkers(hero->name) : WString();
    echo += static_cast<char16_t>(ChatMarkers::Sender);
    echo += u" ";
    echo += sent;
    // The echo takes the same path as a received line, so it also reaches the console and gets its
    // smileys and the trim.
    AddMessage(echo);
}
