// ConnectManager: the client's session with the master server: versions, login, one request per
// connection, registration, and what the master shows the player.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "sources/Network/GameServerData.h"
#include "sources/Network/GameServerTicket.h"
#include "sources/Network/MasterPacketTypes.h"
#include "sources/Network/NetClient.h"
#include "sources/Network/ServerPacketTypes.h"
#include "sources/Network/SmsInfo.h"

struct GlobalData;

enum class ConnectManagerState : lumora::i32 {
    Idle = 0,        // no exchange under way
    Connecting = 1,  // waiting for the connection
    InSession = 2,   // master packets are processed
};

// What the session asks for once the login is accepted.
enum class ConnectAction : lumora::i32 {
    None = 0,
    ListServers = 1,    // CLP_MASTER_GET_SERVERS
    ConnectToGame = 2,  // CLP_MASTER_CONNECT_TO_GAME with the server list's chosen srv_id
    ListSms = 3,        // CLP_MASTER_GET_SMS_LIST
    Register = 4,       // CLP_MASTER_REGISTER instead of CLP_MASTER_LOGIN; no request
};

// One manager serves one menu flow; every action runs on a fresh connection with its own version check
// and login. The game object updates it once per step and deletes it when Update returns false
// (DestroyConnectManager); a pointer to it lives in GlobalData::connect_manager.
class ConnectManager {
public:
    // Fills the packet handler table; state Idle, no action.
    ConnectManager();
    // Deletes the offers and servers and closes the client (which logs the traffic lines).
    ~ConnectManager();
    ConnectManager(const ConnectManager&) = delete;
    ConnectManager& operator=(const ConnectManager&) = delete;

    // Keeps the account's texts (UTF-8) and makes the socket for the master endpoint. On failure shows
    // menu string 43 (Error), logs the failure and returns false.
    bool Init(const lumora::String& login, const lumora::String& password, GlobalData* g_data);
    // Connects when Idle; in every state the action is stored, so a running exchange uses the latest.
    void Start(ConnectAction action);
    // One step; false when the session is over and the manager is to be deleted.
    bool Update();
    // Closes the socket, state Idle, and makes the server list's reload key visible again.
    void Disconnect();

    // The server of that id, or null.
    GameServerData* FindServer(lumora::u32 srv_id) const;
    void ClearServers();
    void ClearSms();

    // The client packets. Each counts in total_packets and sends the whole record; false when the socket
    // could not take it.
    bool SendLogin(const lumora::u8 login_hash[32]);
    bool SendLoginAnswer(const lumora::u8 answer[kMasterAnswerSize]);
    bool SendGetServers();
    bool SendConnectToGame(lumora::u32 srv_id);
    bool SendPong(lumora::u32 value);
    bool SendGetSmsList();
    // Login and password as UTF-8, each up to its first zero byte and cut to the whole characters that fit
    // in kRegisterTextSize bytes.
    bool SendRegister(const lumora::String& reg_login, const lumora::String& reg_password,
                      lumora::u32 channel_id, lumora::u32 event_id);
    // The code the player typed, UTF-8, up to its first zero byte and cut to the whole characters that fit
    // in kPictureCodeSize bytes.
    bool SendCodeAnswer(const lumora::String& code);

    // Handlers of the server packets: 1 to go on, 0 to end the session.
    lumora::i32 OnServerInfo(const lumora::u8* packet);
    lumora::i32 OnGameVersion(const lumora::u8* packet);
    lumora::i32 OnLoginData(const lumora::u8* packet);
    lumora::i32 OnTmpBan(const lumora::u8* packet);
    lumora::i32 OnGameServerInfo(const lumora::u8* packet);
    lumora::i32 OnGameServerStatus(const lumora::u8* packet);
    lumora::i32 OnGameServerHeroes(const lumora::u8* packet);
    lumora::i32 OnGameServersEnd(const lumora::u8* packet);
    lumora::i32 OnConnectToGame(const lumora::u8* packet);
    lumora::i32 OnPing(const lumora::u8* packet);
    lumora::i32 OnWarningMessage(const lumora::u8* packet);
    lumora::i32 OnErrorMessage(const lumora::u8* packet);
    lumora::i32 OnEndSession(const lumora::u8* packet);
    lumora::i32 OnAddSms(const lumora::u8* packet);
    lumora::i32 OnSmsEnd(const lumora::u8* packet);
    lumora::i32 OnCode(const lumora::u8* packet);
    lumora::i32 OnInfoMessage(const lumora::u8* packet);
    // Every type without a handler of its own: the assertion `false`.
    lumora::i32 OnUnknownPacket(const lumora::u8* packet);

    // The message box for a message code (severity 0 information, 1 warning, 2 error) and what the code
    // does besides; 0 when the session ends (registration accepted).
    lumora::i32 ShowMasterMessage(MasterMessageCode code, lumora::i32 severity);

    NetClient net_client;  // first member: the connection state, socket and traffic counts are its own
    GlobalData* g_data = nullptr;
    ConnectManagerState state = ConnectManagerState::Idle;
    lumora::String login;                     // UTF-8
    lumora::String password;                  // UTF-8; never logged or shown
    lumora::Vector<GameServerData*> servers;  // owned, in arrival order
    lumora::Vector<SmsInfo*> sms_list;        // owned, in arrival order
    ConnectAction action = ConnectAction::None;
    // The last SVP_MASTER_CONNECT_TO_GAME; meaningful while has_ticket is set.
    GameServerTicket ticket;
    bool has_ticket = false;

private:
    using Handler = lumora::i32 (ConnectManager::*)(const lumora::u8* packet);

    bool UpdateConnecting();
    bool ProcessMasterPackets();
    bool SendRecord(const lumora::u8* record);

    // What the session shows and asks of the menus.
    void ShowMessage(lumora::i32 string_id, lumora::i32 severity);
    void ShowText(const lumora::WString& text, lumora::i32 severity);
    void CloseConnectWindow();
    void ShowServerList();
    void RefreshServerList();
    // The server list's rows point into servers: they go before the servers do.
    void DropServerRows();
    // The SMS windows forget the offers that are about to go.
    void DropSmsRows();
    void ShowSmsList();
    void ShowReloadKey();
    void ShowPictureCode(const char* code);
    void GetRegistrationTexts(lumora::String& reg_login, lumora::String& reg_password) const;
    lumora::u32 ChosenServerId() const;
    lumora::Picture* FindCountryFlag(const char* name) const;
    void ClearLoginFields();
    void ShowMainMenu();
    // Registration accepted: stores the new login with an empty password, saves the configuration,
    // clears the login window and shows the main menu.
    void CompleteRegistration();
    // Creates the game session from the ticket and starts it; one that cannot start is shown as menu
    // string 51, logged and deleted.
    void StartGamePlay();

    Handler handlers[PT_SERVER_COUNT];  // by server packet type; OnUnknownPacket where none
};
