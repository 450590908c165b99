// ChatWindowParts: what the two chat windows share.
#include "sources/GameGui/ChatWindowParts.h"

#include "engine/math/fixed.h"
#include "engine/system/assert.h"
#include "sources/Console.h"
#include "sources/GameGui/ChatTextBox.h"
#include "sources/GameGui/EditBox.h"
#include "sources/GameGui/Frame.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/LabelBox.h"
#include "sources/GameGui/MenuBase.h"
#include "sources/GameGui/MenuChat.h"
#include "sources/GameGui/MenuWindow.h"
#include "sources/GameGui/Slider.h"
#include "sources/GameGui/TimeBox.h"
#include "sources/GamePlay.h"
#include "sources/GlobalData.h"
#include "sources/Network/ClientPackets.h"

using namespace lumora;

namespace {

// Runs a typed console command; its reply, without its last line break, goes to the chat history.
void RunConsoleLine(GlobalData* data, const WString& line) {
    // All three objects are used below without a further check, so the caller must have them in
    // place.
    LM_ASSERT(data->console && data->game_gui && data->game_gui->menu_chat);
    WString reply;
    data->console->Execute(line, reply);
    u32 length = reply.length();
    // Removes one line break at most. A reply of a single line break becomes empty and adds
    // nothing to the history.
    if (length > 0 && reply[length - 1] == u'\n')
        --length;
    if (length > 0)
        data->game_gui->menu_chat->AddConsoleReply(reply.substr(0, length));
}

constexpr i16 kTitleHeight = 22;
constexpr i16 kClockWidth = 50;
// Measured from the window's right edge to the clock's left edge; with a clock 50 wide, 7 pixels
// stay free on the right, the same as the title's inset.
constexpr i16 kClockRight = 57;

void SetupStripLabel(LabelBox* label, Font* font, u16 alignment) {
    label->SetFont(font);
    label->SetAlignment(alignment);
    label->SetMargins(0, 0, 0, 3);
    label->SetFocusable(false);
    label->SetEnabled(false);
}

}  // namespace

void SetupChatTitle(LabelBox* title, TimeBox* clock, GlobalData* data) {
    SetupStripLabel(title, data ? data->font_7 : nullptr, Alignment::kCentered);
    title->SetTint(0, 0, -255);
    title->SetMode(LabelMode::Scroll);
    SetupStripLabel(clock, data ? data->font_5 : nullptr, Alignment::AlignRight | Alignment::AlignCenterY);
    clock->use_24_hours = 1;
}

void PlaceChatTitle(LabelBox* title, TimeBox* clock, i16 w) {
    // At w = 240 the title spans 7 to 233 and the clock 183 to 233, so the clock lies over the
    // title's right end.
    title->SetSize(static_cast<i16>(w - 14), kTitleHeight);
    title->SetPosition(7, 0);
    clock->SetSize(kClockWidth, kTitleHeight);
    clock->SetPosition(static_cast<i16>(w - kClockRight), 0);
}

void SetupChatEdit(EditBox* edit, GlobalData* data) {
    edit->font = data ? data->font_chat : nullptr;
    edit->SetKbdMapper(data ? data->kbd_mapper : nullptr);
    edit->SetMargins(2, 1, 2);
    edit->SetMaxLength(kChatLineLength);
    edit->SetFocusable(true);
}

void AddChatDecoration(MenuBase* menu, Frame* frame, GuiPictureId picture) {
    // The picture has to be set before PlaceChatDecoration is called with a negative size, which
    // reads the picture's width and height.
    frame->SetPicture(menu->GuiPicture(picture));
    frame->SetMode(FrameMode::Stretched);
    frame->SetFocusable(false);
    frame->SetEnabled(false);
    menu->window_frame.AddChild(frame);
}

void PlaceChatDecoration(Frame* frame, i16 x, i16 y, i16 w, i16 h) {
    frame->SetPosition(x, y);
    frame->SetSize(w < 0 ? frame->picture_width : w, h < 0 ? frame->picture_height : h);
}

void ScrollChatContent(Widget* content, i16 range, const Slider& slider) {
    // A maximum of 0 means there is nothing to scroll; the full ratio then puts the content at y 0
    // and avoids a division by zero.
    const i64 ratio = slider.max_value == 0 ? kFixedOne : (i64{slider.value} * kFixedOne) / slider.max_value;
    const i64 whole = i64{range} * kFixedOne;
    // With range 100 and the slider at 25 of 100, y is 25 - 100 = -75. The shift rounds down, so
    // -0.5 becomes -1.
    content->SetY(static_cast<i16>(((whole * ratio) / kFixedOne - whole) >> 16));
}

void SetChatScrollMax(Slider* slider, i32 max) {
    // A negative maximum is raised to 0 before the cast, since -1 as u16 would become 65535.
    slider->SetMax(static_cast<u16>(max > 0 ? max : 0));
    slider->SetValue(slider->value);
}

bool PlaceChatKeyboard(MenuBase* menu) {
    GlobalData* g_data = menu->g_data;
    if (!g_data || !g_data->game_gui)
        return false;
    VirtualKbd& keyboard = g_data->game_gui->virtual_kbd;
    // The keyboard belongs to the game's GUI and not to this menu, so being visible is not enough:
    // it must be shown in this very menu.
    if (!keyboard.Visible() || !keyboard.IsShownIn(menu))
        return false;
    // The layout runs first so that the fixed y set afterwards is the one that stays.
    keyboard.Layout();
    keyboard.SetY(kChatKeyboardY);
    return true;
}

WString WithoutChatMarkers(const WString& text) {
    WString clean;
    for (u32 i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // ChatTextBox colours a line by these characters, so a typed one left in the message could
        // pass part of it off as a sender name or an alert.
        if (c != ChatMarkers::Alert && c != ChatMarkers::Sender)
            clean += c;
    }
    return clean;
}

WString SendChatLine(GlobalData* data, EditBox* edit) {
    // The markers go first, so both the empty test and the "/" test see the cleaned text: a marker
    // followed by "/" is still a command. The line is a copy and stays valid when the edit box is
    // emptied.
    const WString line = WithoutChatMarkers(edit->text);
    if (line.empty())
        return WString();
    GamePlay* game_play = GameSessionOrMainMenu(data);
    // Without a session the edit box is left as it is, so the player keeps the typed text.
    if (!game_play)
        return WString();
    if (line[0] == u'/') {
        RunConsoleLine(data, line);
        edit->SetText(u"");
        // An empty result tells the caller that no chat message went out, although the command did
        // run.
        return WString();
    }
    SendChatMsg(game_play->net_client, line);
    edit->SetText(u"");
    return line;
}
