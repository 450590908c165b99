// MenuRadialChat1: the first page of the chat radial menu.
#include "sources/GameGui/MenuRadial_Chat1.h"

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuChatNew.h"
#include "sources/GlobalData.h"

MenuRadialChat1::MenuRadialChat1() = default;

MenuRadialChat1::~MenuRadialChat1() = default;

void MenuRadialChat1::CreateContent() {
    MenuRadial::CreateContent();
    SetButtonIcon(BTN_UP, GPI_ICON_CHNL_COMMON);
    SetButtonIcon(BTN_CENTER, GPI_ICON_CHNL_PRIVATE);
    SetButtonIcon(BTN_RIGHT, GPI_ICON_CHNL_PARTY);
    DisableButton(BTN_LEFT);
    DisableButton(BTN_DOWN);
    HideRightSoftKey();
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

void MenuRadialChat1::Choose(lumora::u32 channel) {
    Close();
    if (g_data && g_data->game_gui && g_data->game_gui->menu_chat_new)
        g_data->game_gui->menu_chat_new->SetChannel(channel);
}
