// The stock ignore lists (`use stock ignore`): each account's list of ignored heroes, kept by the game
// server and answering the client's ignore packets.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "ignore". Spawn lines (loaded before `use stock ignore`) give an account its
// list: `spawn ignore <account> heroes=<id>,<id>,...` (declared heroes of any account). Per game
// connection of a logged-in account:
// - CLP_IGNORE_LIST_REQUEST is answered with one SVP_IGNORE_ADD per listed hero, in list order; a second
//   request in the same connection is a finding (the client asks once per session).
// - CLP_IGNORE_ADD naming a declared hero lists it (once) and answers with its SVP_IGNORE_ADD; a name no
//   hero bears gets no answer, only a transcript note.
// - CLP_IGNORE_REMOVE of a listed hero unlists it and answers with SVP_IGNORE_REMOVE; an id that is not
//   listed is a finding.
// The lists outlive the connections. Other spawn kinds are left alone.
void RegisterIgnoreBehaviour(Server& server);

}  // namespace testserver
