// The stock trading bot (`use stock trade`): a declared hero that trades with the client's hero.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "trade". Spawn lines (loaded before `use stock trade`) make declared heroes
// trading bots:
// `spawn trader <hero id> offer=<item>:<count>:<durability>,... [gold=<n>] [open=<mark>] [refuse=2|3|4]
// [cancel=1]`.
// The bot opens a trade with the client's hero when the scenario reaches the mark, or on the hero's
// CLP_ACTION invite (kind 4) on it, as long as both stand in one location: SVP_OPEN_TRADE with its name,
// then SVP_TRADE_OFFER with its gold and goods (a stack's count, a single item's durability). The hero's
// CLP_TRADE_OFFER is answered with SVP_TRADE_COMMAND 1 (both offers stand), or once with the refusal code
// `refuse`, or, with `cancel`, with 0 (the bot breaks the trade off); 2 also when the bot's goods would
// not fit the bag. CLP_DIALOG_ANSWER 1 then exchanges the goods and the gold (the hero's bag updates and
// SVP_CASH_UPDATE) and ends the trade with SVP_TRADE_COMMAND 0; answer 0 ends it without a word. The
// bot's offer never runs out. An offer the hero cannot make is a semantic finding: an empty entry, a
// single item whose byte is not a bag slot holding it (or a slot named twice), more units of a stack than
// the bag holds, more gold than the hero has, or an offer or answer with no trade open.
void RegisterTradeBehaviour(Server& server);

}  // namespace testserver
