// ConnectManager: what the master session shows and asks of the menus.
#include "sources/Network/ConnectManager.h"

#include "sources/GameGraphics.h"
#include "sources/GlobalData.h"

using namespace lumora;

// The menus are not part of the program yet: nothing is shown and nothing is chosen.
void ConnectManager::ShowMessage(i32, i32) {}
void ConnectManager::ShowText(const WString&, i32) {}
bool ConnectManager::IsErrorShown() const {
    return false;
}
void ConnectManager::CloseConnectWindow() {}
void ConnectManager::ShowServerList() {}
void ConnectManager::RefreshServerList() {}
void ConnectManager::ShowSmsList() {}
void ConnectManager::ShowReloadKey() {}
void ConnectManager::ShowPictureCode(const char*) {}
void ConnectManager::GetRegistrationTexts(String&, String&) const {}
u32 ConnectManager::ChosenServerId() const {
    return 0;
}
Picture* ConnectManager::FindCountryFlag(const char* name) const {
    return g_data->game_graphics ? g_data->game_graphics->GetCountryFlag(name) : nullptr;
}
void ConnectManager::ClearLoginFields() {}
void ConnectManager::ShowMainMenu() {}
