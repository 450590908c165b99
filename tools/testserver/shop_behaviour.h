// The stock shops (`use stock shops`): shopkeepers that sell and buy, and containers whose stacks the hero
// takes, answering the client's shop and container packets.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "shops". Spawn lines (loaded before `use stock shops`) declare its actors by ids
// apart from the heroes':
// - `spawn shopkeeper <id> goods=<item>,<item>,... [buy=<factor>] [sell=<factor>] [location=x,y,z cell=x,y
//   ...]` (factors 1 and 0.5 unless given; the standing keys are the world's, world_npcs.h). CLP_ACTION
//   talk (kind 2) on it is answered with SVP_COMMAND 6, SVP_SHOP_ITEMS with the goods and SVP_SHOP_ENTER
//   with the factors. While the shop is open, CLP_SHOP_SELL and CLP_SHOP_BUY make up a deal that
//   CLP_DIALOG_ANSWER 0 closes: the sales empty (or lower) their bag slots and the purchases fill the bag
//   (stacks first, then free slots from 14), answered with one SVP_MY_BAG_UPDATE per changed slot and then
//   SVP_CASH_UPDATE with the hero's new gold and its second money. Any other answer drops the deal.
// - `spawn container <id> items=<item>:<count>:<durability>,... [locked=<ms>]`. CLP_LOOT, or CLP_ACTION
//   interact (kind 3), on it is answered with SVP_COMMAND 2, SVP_CONTAINER_ITEMS with its stacks (taken
//   ones with count 0; none when it has none) and SVP_COMMAND 4 (SendLoot); a locked one first sends
//   SVP_COMMAND 3 and the rest after that many milliseconds, unless an answer cancels it meanwhile. While
//   it is open, CLP_LOOT_TAKE moves units of a stack into the bag, answered with the bag updates.
// CLP_DIALOG_ANSWER ends the open shop or container. The bag is the hero's inventory (hero_inventory.h),
// the one the world sent and changes. Semantic findings: a sale after a purchase, a sale from a slot not
// holding that many of the item or holding an item of the special tint, a purchase of goods the shop
// lacks, a deal the hero's gold (at the client's prices: bought truncated and at least 1, sold rounded and
// by durability) or bag cannot take, a take beyond a stack, a container's bag without room and the answer 1 (emptied) while the container
// still holds units or is still being unlocked. Other
// spawn kinds are left alone.
void RegisterShopBehaviour(Server& server);

}  // namespace testserver
