// The stock party (`use stock party`): the client's hero invites declared heroes into a party, leads it,
// and decides on the items the party's kills hold back.
#pragma once

#include "tools/testserver/server.h"

namespace testserver {

// Registers the behaviour "party". Per game connection, once a hero is selected:
// - CLP_GROUP_INVITE of a declared hero: SVP_GROUP_ADD_HERO (its name, level 1) and SVP_GROUP_UPDATE (the
//   leader, which the inviter becomes when the party is new, and the settings 0, 1, 5), then the member's
//   description: when the world does not show it to the hero (Server::InView), what it looks like
//   (SendHeroLooks: its name, class and appearance, and its doll), and in any case SVP_GROUP_MEMBER_UPDATE
//   with its health, energy, location and cell, active.
// - CLP_GROUP_REMOVE: of a member, SVP_GROUP_REMOVE_HERO of it (the party ends with its last member); of
//   the hero itself, SVP_GROUP_REMOVE_HERO of the hero, and the party ends.
// - CLP_GROUP_MAKE_LEADER and CLP_GROUP_OPTIONS: SVP_GROUP_UPDATE with the new leader or settings.
// - `spawn party leader=<hero|id> members=<id>,... [after=<ms>] [wander=<id>]`: once in the world and
//   `after` ms past the choice the hero finds itself in a party of those declared heroes, led by itself or
//   by one of them: SVP_GROUP_ADD_HERO of each, SVP_GROUP_UPDATE, and the description of each. The
//   wandering member goes to the location below its own and back every kWanderMs (above instead, when
//   below is the hero's), each time told with SVP_GROUP_MEMBER_UPDATE.
// The ids must name members (an invite: a declared hero outside the party, not the hero itself, while the
// party has room for seven), only the leader acts on others and changes the settings, the first setting
// is 0 or 1 and the second and third are levels 0 to 5: anything else is a semantic finding.
// A kill by the hero while the party exists holds three items back, each with a new loot id and
// kLootTimeoutSeconds: SVP_PENDING_LOOT_PRIVATE, SVP_PENDING_LOOT_VOTE and, for the leader,
// SVP_PENDING_LOOT_LEADER with the hero and its members as candidates. A scenario line
//   party_loot <private|vote|leader> item_id=<id> timeout=<s> durability=<n> loot_id=<id> [candidates=<ids>]
// sends such an item with the scenario's seconds, durability and candidates; from then on it waits for the
// hero's decision as a kill's does, and a leader item of a scenario line is the hero's to give.
// Decisions, each answered with SVP_PENDING_LOOT_REMOVE of its list (0 private, 1 leader, 2 vote):
// - CLP_PRIVATE_LOOT: the item goes into the hero's bag (a bag update per slot changed);
// - CLP_LOOT_ASSIGN: the leader's, to a candidate; to the hero, into the bag as a take;
// - CLP_LOOT_VOTE: the party's other members vote kBotVoteDelayMs after the item was offered; the vote is
//   over once the hero and they have voted.
// An id that is not pending in that list, a second vote, an assignment to a hero that is no candidate, or
// an item the bag has no room for is a semantic finding.
void RegisterPartyBehaviour(Server& server);

// How long the party has to decide on a held-back item.
constexpr int kLootTimeoutSeconds = 60;
// How long after a vote item is offered the party's other members vote on it.
constexpr int64_t kBotVoteDelayMs = 3000;
// The items a party kill holds back: taken, voted on and given by the leader.
constexpr uint16_t kPrivateLootItem = 80;
constexpr uint16_t kVoteLootItem = 20;
constexpr uint16_t kLeaderLootItem = 1;

}  // namespace testserver
