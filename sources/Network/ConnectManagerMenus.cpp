// ConnectManager: what the master session shows and asks of the menus.
#include "sources/Network/ConnectManager.h"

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
Picture* ConnectManager::FindCountryFlag(const char*) const {
    return nullptr;
}
void ConnectManager::ClearLoginFields() {}
void ConnectManager::ShowMainMenu() {}
