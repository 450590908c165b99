// The stock master server (`use stock master`): versions, login by challenge, one request per connection,
// registration with the picture code, pings answered in time, and the end of every exchange.
#pragma once

#include <cstdint>

#include "tools/testserver/server.h"

namespace testserver {

// What the stock master announces on every connection.
constexpr int kMasterProtocolVersion = 3;
constexpr int kGameVersionMajor = 0;
constexpr int kGameVersionMinor = 4;
constexpr int kGameVersionBuild = 4;

// The message codes it answers with.
constexpr uint16_t kLoginRefusedCode = 1;  // error: the login names no account, or the answer is wrong
constexpr uint16_t kLoginTakenCode = 2;    // error: a registration of an account that exists
constexpr uint16_t kWrongPictureCode = 3;  // error: the picture code was answered with other digits
constexpr uint16_t kRegisteredCode = 10;   // information: the registration is accepted

// How long a ping may wait for its CLP_MASTER_PONG before the missing answer is a finding.
constexpr int64_t kPongDeadlineMs = 2000;
// How long the server waits after SVP_MASTER_END_SESSION for the client to close before it closes itself.
constexpr int64_t kEndingGraceMs = 2000;

// Registers the behaviour "master". Per connection it sends SVP_MASTER_SERVER_INFO and
// SVP_MASTER_GAME_VERSION at once, then serves one client action:
// - CLP_MASTER_LOGIN: SVP_MASTER_LOGIN_DATA with a fresh synchro and challenge; the answer then decides.
//   A login naming no account, or answering under another password than the account's (a mistyped
//   password), is refused; both are the player's doing, not findings. An
//   accepted login is followed by the action's request: the server list (INFO, then STATUS and HEROES of
//   an online server, per server; SERVERS_END), a connect-to-game (a fresh session code enciphered under
//   the password's key, the server's loopback address and game port, its name cut to 20 bytes of whole
//   UTF-8 characters) or the SMS offers (ADD_SMS each, SMS_END).
// - CLP_MASTER_REGISTER: the picture code when the registration rules ask one, then an error message or
//   information code kRegisteredCode, which adds the account to the world.
// Every exchange ends with SVP_MASTER_END_SESSION; the connection is closed when the client closes it or
// kEndingGraceMs later. A ping left unanswered for kPongDeadlineMs is a finding.
void RegisterMasterBehaviour(Server& server);

}  // namespace testserver
