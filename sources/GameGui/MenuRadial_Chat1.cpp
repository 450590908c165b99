// MenuRadialChat1: the first page of the chat radial menu.
#include "sources/GameGui/MenuRadial_Chat1.h"

#include <initializer_list>

#include "sources/GameGui/Alignment.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GameGui/MenuRadial_Chat2.h"
#include "sources/GlobalData.h"

// Lets the player choose a chat channel: each active button passes a channel number to Choose,
// which closes the menu and hands the number to the channel window. The right soft key swaps this
// page for the second one.
MenuRadialChat1::MenuRadialChat1() = default;

MenuRadialChat1::~MenuRadialChat1() = default;

void MenuRadialChat1::CreateContent() {
    MenuRadial::CreateContent();
    DisableButton(BTN_LEFT);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_CHNL_PARTY);
    SetButtonIcon(BTN_UP, GPI_ICON_CHNL_COMMON);
    DisableButton(BTN_DOWN);
    SetButtonIcon(BTN_CENTER, GPI_ICON_CHNL_PRIVATE);
    // These ids are all in the valid range, so Button cannot return null here.
    for (lumora::i16 id : {BTN_RIGHT, BTN_UP, BTN_CENTER})
        Button(id)->icon_frame.SetAlignment(Alignment::kTopLeft);
}

void MenuRadialChat1::SetupRightSoftKey() {
    MenuRadial::SetupRightSoftKey();
    ShowNextPageIcon();
}

void MenuRadialChat1::OnRightSoftKey() {
    OpenInstead(g_data->game_gui->menu_radial_chat2);
}

void MenuRadialChat1::OnUpButton() {
    Choose(0);
}

void MenuRadialChat1::OnCenterButton() {
    Choose(1);
}

void MenuRadialChat1::OnRightButton() {
    Choose(2);
}

// The number is 0 from the up button, 1 from the centre and 2 from the right. Without a channel
// window the menu only closes.
void MenuRadialChat1::Choose(lumora::u32 channel) {
    Close();
    if (g_data && g_data->game_gui && g_data->game_gui->menu_chat_new)
        g_data->game_gui->menu_chat_new->SetChannel(channel);
}
