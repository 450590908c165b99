// The stock smiths (`use stock smiths`): smiths standing in the world that repair the hero's worn items.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "smiths". Spawn lines (loaded before `use stock smiths`) declare its actors:
//   spawn smith <id> [location=x,y,z cell=x,y [type=<monster type>] [role=<1..8>]]
// (the standing keys are the world's, world_npcs.h; a smith stands with the role kSmithRole unless role=
// says otherwise). CLP_ACTION talk (kind 2) on it is answered with SVP_OPEN_REPAIR. While the window is
// open, each CLP_REPAIR is answered with SVP_UPDATE_ITEM_DURABILITY of the slot at 100 and SVP_CASH_UPDATE
// with the hero's gold less the repair cost; CLP_DIALOG_ANSWER ends the visit. A repair of a slot that does
// not hold that item, of an item without wear or at full durability, or one the hero's gold does not cover
// is a semantic finding that changes nothing. The inventory is the hero's (hero_inventory.h).
void RegisterSmithBehaviour(Server& server);

// What the smith asks for an item of that durability and price: nothing from 100 on, else
// trunc((100 - durability) / 100 x price x 1.25 + 5) in single precision.
int64_t SmithRepairCost(int durability, int64_t price);

}  // namespace testserver
