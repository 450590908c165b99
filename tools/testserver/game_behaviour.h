// The stock game server (`use stock game`): login by the master's session code, the account's hero list,
// and the hero choice's selection, removal and creation.
#pragma once

#include <cstdint>

#include "tools/testserver/server.h"

namespace testserver {

// The ServerCommand that ends the hero list.
constexpr uint16_t kAccountHeroesEndCommand = 0;
// An account holds at most this many heroes; the list sent after the login is cut there.
constexpr size_t kHeroesPerAccount = 6;
// The class a created hero starts in (one of the demo's classes): the creation packet names none.
constexpr uint8_t kNewHeroClass = 1;
// SVP_MESSAGE to a creation whose name another hero bears: a warning, so the session goes on, with a
// code that also closes the client's connecting window so the player can type another name.
constexpr uint16_t kMessageWarning = 1;
constexpr uint16_t kHeroNameTakenCode = 4;

// Registers the behaviour "game". Per game connection:
// - CLP_LOGIN naming an account that holds a session code for this server: SVP_SERVER_INFO with the game
//   version and SVP_LOGIN_DATA with a fresh synchro and a challenge enciphered under the session code. A
//   login that names none, or an answer that does not answer the challenge under the code, is a finding
//   (validation's) and the connection is closed, in strict mode or not.
// - CLP_LOGIN_ANSWER: one SVP_ACCOUNT_HERO per hero of the account on this server, in the world's order
//   and at most kHeroesPerAccount, then SVP_COMMAND kAccountHeroesEndCommand.
// - CLP_SELECT_HERO of an offered hero is recorded in the transcript; the hero choice ends there and
//   entering the world is left to the stock world (`use stock world`) or the scenario. CLP_REMOVE_HERO
//   takes the hero out of the world and the offer. Ids that were not offered are validation's findings.
// - CLP_CREATE_HERO adds the hero to the world under the next free id and sends it as one SVP_ACCOUNT_HERO
//   and SVP_COMMAND kAccountHeroesEndCommand: the client appends every hero record it receives, so the
//   new one alone completes its list. A name another hero bears is answered with SVP_MESSAGE
//   kHeroNameTakenCode; a creation on an account that already has kHeroesPerAccount heroes is a finding,
//   since the hero choice offers no empty slot then.
// - CLP_PONG is taken at any time; a ping left unanswered for kPongDeadlineMs is a finding.
void RegisterGameBehaviour(Server& server);

}  // namespace testserver
