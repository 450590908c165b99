// The master server's packet types in both directions, their record sizes and its message codes.
#pragma once

#include "engine/core/types.h"

// Server to client.
enum MasterServerPacketType : lumora::u8 {
    SVP_MASTER_SERVER_INFO = 0,
    SVP_MASTER_GAME_VERSION = 1,
    SVP_MASTER_LOGIN_DATA = 2,
    SVP_MASTER_TMP_BAN = 3,
    SVP_MASTER_GAME_SERVER_INFO = 4,
    SVP_MASTER_GAME_SERVER_STATUS = 5,
    SVP_MASTER_GAME_SERVER_HEROES = 6,
    SVP_MASTER_GAME_SERVERS_END = 7,
    SVP_MASTER_CONNECT_TO_GAME = 8,
    SVP_MASTER_PING = 9,
    SVP_MASTER_WARNING_MESSAGE = 10,
    SVP_MASTER_ERROR_MESSAGE = 11,
    SVP_MASTER_END_SESSION = 12,
    SVP_MASTER_ADD_SMS = 13,
    SVP_MASTER_SMS_END = 14,
    SVP_MASTER_CODE = 15,
    SVP_MASTER_INFO_MESSAGE = 16,
    PT_MASTER_SERVER_COUNT = 17,
};

// Record size of each server packet type in bytes, header included.
constexpr lumora::u8 kMasterServerPacketSizes[PT_MASTER_SERVER_COUNT] = {
    6, 10, 252, 8, 112, 8, 8, 2, 68, 8, 4, 4, 2, 148, 2, 16, 4,
};

// Client to server.
enum MasterClientPacketType : lumora::u8 {
    CLP_MASTER_LOGIN = 0,
    CLP_MASTER_LOGIN_ANSWER = 1,
    CLP_MASTER_GET_SERVERS = 2,
    CLP_MASTER_CONNECT_TO_GAME = 3,
    CLP_MASTER_PONG = 4,
    CLP_MASTER_GET_SMS_LIST = 5,
    CLP_MASTER_REGISTER = 6,
    CLP_MASTER_CODE_ANSWER = 7,
    PT_MASTER_CLIENT_COUNT = 8,
};

// Record size of each client packet type in bytes, header included.
constexpr lumora::u8 kMasterClientPacketSizes[PT_MASTER_CLIENT_COUNT] = {40, 12, 2, 8, 8, 2, 56, 6};

// Field sizes of the records.
constexpr lumora::u32 kMasterSynchroSize = 8;
constexpr lumora::u32 kMasterChallengeSize = 240;
constexpr lumora::u32 kMasterAnswerSize = 8;
constexpr lumora::u32 kSessionCodeSize = 32;
constexpr lumora::u32 kPictureCodeSize = 4;
constexpr lumora::u32 kRegisterTextSize = 20;       // login and password of CLP_MASTER_REGISTER, UTF-8 bytes
constexpr lumora::u32 kGameServerNameChars = 50;    // SVP_MASTER_GAME_SERVER_INFO, UTF-16 characters
constexpr lumora::u32 kCountryFlagNameSize = 4;     // SVP_MASTER_GAME_SERVER_INFO, narrow bytes
constexpr lumora::u32 kConnectServerNameSize = 20;  // SVP_MASTER_CONNECT_TO_GAME, UTF-8 bytes

// The protocol and game versions the master must announce.
constexpr lumora::u16 kMasterProtocolVersion = 3;
constexpr lumora::u8 kMasterGameVersionMajor = 0;
constexpr lumora::u8 kMasterGameVersionMinor = 4;
constexpr lumora::u16 kMasterGameVersionBuild = 4;

// The u16 of SVP_MASTER_WARNING_MESSAGE, SVP_MASTER_ERROR_MESSAGE and SVP_MASTER_INFO_MESSAGE.
using MasterMessageCode = lumora::u16;

// What the client does with a message code besides showing its menu string.
struct MasterMessageRule {
    lumora::i32 string_id;      // the menu string shown in the message box
    bool close_connect_window;  // closes the connecting window
    bool disconnect;            // ends the exchange (ConnectManager::Disconnect)
};

// The registration is accepted: the one code that ends the session with the new account stored.
constexpr MasterMessageCode kMasterRegisteredCode = 10;

// The rule of each code below kMasterMessageCodeCount; every other code shows kUnknownMasterMessageString.
constexpr lumora::u16 kMasterMessageCodeCount = 12;
constexpr MasterMessageRule kMasterMessageRules[kMasterMessageCodeCount] = {
    {89, false, false},  {8, true, false},   {9, false, false},   {88, false, false},
    {91, false, false},  {92, false, false}, {93, false, false},  {127, false, false},
    {149, false, false}, {150, true, true},  {151, false, false}, {152, true, true},
};
constexpr lumora::i32 kUnknownMasterMessageString = 52;

// The client kind CLP_MASTER_LOGIN and CLP_MASTER_REGISTER carry.
enum class ClientKind : lumora::u32 { Desktop = 1, Handheld = 2 };

// The kind of the running program. Each program links one implementation: the desktop program and the
// tests client_kind_desktop.cpp, the handheld program client_kind_handheld.cpp.
ClientKind GetClientKind();
