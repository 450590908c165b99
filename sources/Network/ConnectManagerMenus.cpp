// ConnectManager: what the master session shows and asks of the menus.
#include "sources/Network/ConnectManager.h"

#include "engine/core/text.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/Form.h"
#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuConnect.h"
#include "sources/GameGui/MenuError.h"
#include "sources/GameGui/MenuLogin.h"
#include "sources/GameGui/MenuRegistration.h"
#include "sources/GameGui/MenuServerChoose.h"
#include "sources/GameGui/MenuSmsChoose.h"
#include "sources/GameGui/MenuSmsConfirm.h"
#include "sources/GameGui/MessageSeverity.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"

using namespace lumora;

// A session without a GUI (the protocol on its own) shows nothing, chooses no server and reads empty
// registration texts; the program always has one.

void ConnectManager::ShowMessage(i32 string_id, i32 severity) {
    if (g_data->game_gui)
        ShowErrorMessage(g_data, string_id, severity);
}

void ConnectManager::ShowText(const WString& text, i32 severity) {
    if (g_data->game_gui)
        ShowErrorText(g_data, text, severity);
}

void ConnectManager::CloseConnectWindow() {
    if (g_data->game_gui)
        g_data->game_gui->menu_connect->Close();
}

void ConnectManager::ShowServerList() {
    if (g_data->game_gui)
        g_data->game_gui->ShowServerChoose();
}

void ConnectManager::RefreshServerList() {
    if (g_data->game_gui)
        g_data->game_gui->menu_server_choose->RefreshBlocks();
}

void ConnectManager::DropServerRows() {
    if (g_data && g_data->game_gui && g_data->game_gui->menu_server_choose)
        g_data->game_gui->menu_server_choose->DropBlocks();
}

void ConnectManager::DropSmsRows() {
    if (!g_data || !g_data->game_gui)
        return;
    if (g_data->game_gui->menu_sms_choose)
        g_data->game_gui->menu_sms_choose->DropBlocks();
    if (g_data->game_gui->menu_sms_confirm)
        g_data->game_gui->menu_sms_confirm->DropSmsInfo();
}

void ConnectManager::ShowSmsList() {
    if (g_data->game_gui)
        g_data->game_gui->ShowSmsChoose();
}

void ConnectManager::ShowReloadKey() {
    if (g_data->game_gui)
        g_data->game_gui->menu_server_choose->SetRightSoftKeyVisible(1);
}

void ConnectManager::ShowPictureCode(const char* code) {
    if (g_data->game_gui)
        g_data->game_gui->ShowCaptcha(code);
}

void ConnectManager::GetRegistrationTexts(String& reg_login, String& reg_password) const {
    if (!g_data->game_gui)
        return;
    const MenuRegistration* form = g_data->game_gui->menu_registration;
    reg_login = WStrToUtf8(form->eb_login.text);
    reg_password = WStrToUtf8(form->eb_password.text);
}

u32 ConnectManager::ChosenServerId() const {
    return g_data->game_gui ? g_data->game_gui->menu_server_choose->srv_id : 0;
}

Picture* ConnectManager::FindCountryFlag(const char* name) const {
    return g_data->game_graphics ? g_data->game_graphics->GetCountryFlag(name) : nullptr;
}

void ConnectManager::ClearLoginFields() {
    if (g_data->game_gui)
        g_data->game_gui->menu_login->ClearFields();
}

void ConnectManager::ShowMainMenu() {
    if (g_data->game_gui)
        g_data->game_gui->ShowMainMenu();
}
