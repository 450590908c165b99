// The stock quests (`use stock quests`): quest givers that offer a quest, count the hero's kills for it
// and take it back when it is done.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "quests". Spawn lines (loaded before `use stock quests`) declare its givers by
// ids apart from the heroes':
//   spawn questgiver <id> quest=<name> kills=<monster type>:<count>,... [gold=<n>]
//         [awards=<kind>:<id>:<value>,...] [no_bag_room=1] [can_accept=0]
//         [location=x,y,z cell=x,y [type=<monster type>] [role=<1..8>]]
// with one to four counters and at most ten awards (the gold first). A giver with a location stands in
// the world as a non-player character the hero talks to (world_npcs.h, with `use stock world`). Every
// dialog carries the awards; the offer also the two flags. Per game connection, once a hero is selected:
// - CLP_ACTION talk (kind 2) on a giver whose quest the hero has not taken: SVP_QUEST_DIALOG_OPEN with
//   dialog 1 and the offer to accept; CLP_DIALOG_ANSWER 1 then starts the quest: SVP_UPDATE_QUESTS_PROGRESS
//   with stage 1 and its counters at 0 (answer 0 declines).
// - Each kill of a counted monster type by the hero advances its counter (a progress packet); once every
//   counter is full, stage 2, then SVP_COMMAND 5 and SVP_QUEST_DIALOG_OPEN with dialog 2, for the client
//   to store.
// - Talking to the giver at stage 2 opens the quest's closing dialog 3, to accept, its awards blocked when
//   the items among them do not fit the bag; CLP_DIALOG_ANSWER 1 completes the quest: stage 254, then the
//   items into the bag, the gold (SVP_CASH_UPDATE) and the reputation (SVP_UPDATE_MY_REPUTATION) of its
//   awards added to the hero (answer 0 leaves it at stage 2). A giver whose quest is under way or done says
//   nothing more.
// - A standing giver's sign follows the hero's quest (world_npcs.h): after every entry into its location
//   and every change, SVP_UPDATE_NPC_ROLE with kQuestUnderWayRole while the quest is under way,
//   kQuestReturnRole at stage 2 and 0 once it is done; its own role again after an abandonment.
// - The step `quest_stage <quest> <stage>` sends the quest's progress at that stage, its counters 0.
// - A dialog answer while no offer or closing dialog is open is left to the other behaviours; unclaimed,
//   it is a finding (a stored dialog is never answered).
// - CLP_ABANDON_QUEST of a quest the hero holds: stage 255. Any other name is a semantic finding.
void RegisterQuestBehaviour(Server& server);

}  // namespace testserver
