// The stock world (`use stock world`): the selected hero enters the demo world, walks, crosses borders and
// layer passages and teleports; other heroes in its location come and go.
#pragma once

#include <cstdint>
#include <string>

#include "tools/testserver/server.h"

namespace testserver {

// The time a walking spawned hero takes for each leg of its route, unless its spawn line says otherwise.
constexpr int64_t kWalkerStepMs = 3000;

// Registers the behaviour "world", which the stock game server's hero choice hands over to. Off unless a
// scenario uses it: a client that does not handle the world's packets ends at the first of them. It loads
// the demo world's map into the world when none is loaded. Per game connection:
// - CLP_SELECT_HERO: SVP_INIT_HERO for the hero, one SVP_MY_BAG_UPDATE per inventory slot holding
//   something, then its entry (below) at the hero's location and cell. A hero that cannot enter
//   (HeroWorldProblem) is a "fail" finding.
// - An entry: SVP_ENTER_LOCATION, then for every other hero in view there (of a connection, or spawned
//   and present) SVP_HERO_PERSISTENT_DATA, SVP_HERO_APPEARANCE, SVP_HERO_DOLL and SVP_HERO_STATUS, and
//   SVP_UPDATE_ACTOR_ATTITUDE when its hero line gives it an attitude=. The heroes of other connections in
//   the location left get SVP_REMOVE_ACTOR, those in the location entered the same packets of this hero.
//   After the location's characters, monsters, corpses and objects the behaviours hear of the entry
//   (Server::AnnounceEntry). The other behaviours learn from Server::InView which heroes are in view.
// - CLP_MOVE: SVP_MOVE of the hero to the destination, to this connection and every other in view; when
//   another actor or an object holds the destination (of the heroes only those that share a game server
//   with it, whom the clients that see it see with it), to the clear cell GoRound finds for it on the side
//   of the cell the hero steps into instead: the packet's start while it walks; when the start repeats the
//   destination, the cell it steps from into it while its last walk is under way by the server's clock, else
//   its own cell, which then counts as clear. Noted "hero 1 goes round: walks to 16,10, 16,11 is taken", or
//   "hero 1 stays at 15,9: 16,9 is taken" when it stands and that is its own cell or no cell is clear. The
//   world keeps the walk its client takes (ClientWalk), which chasing monsters follow (world_fight.h).
// - CLP_STOP on a border exit or a layer passage: the entry of the location it leads to, on the arrival
//   cell or, when that is blocked, the free cell nearest to it.
// - CLP_CHANGE_LOCATION into a location that exists: the entry on the cell, or the free cell nearest to it;
//   a location that does not exist leaves the hero where it is (noted in the transcript).
// - A packet that names the location the hero has just left was sent before the entry arrived: it is
//   dropped (noted) until a packet names the new location.
// The meaning checks of CLP_MOVE (its location, a free destination, a free start cell in the zone of the
// hero's cell), CLP_STOP (its location, a cell that leads to an existing location) and of the location of
// CLP_ACTION, CLP_CHASE and CLP_LOOT are semantic findings.
// Spawn lines `spawn hero <id> route=x,y,x,y,... [step=<ms>]` (loaded before `use stock world`) set a
// declared hero walking in its location: one SVP_MOVE per leg every step, and after the last leg it leaves
// (SVP_REMOVE_ACTOR) and one step later enters again on its own cell, told as on an entry (its attitude
// included). While another actor or an object stands on the cell of its next leg or of its entry (of the
// heroes only those that share a game server with it), it waits a step (noted "waits: X is taken"), and after
// kWalkerWaits such steps goes round as WalkerStep tells: it steps to (or enters on) the clear cell nearest
// to the taken one on its own side, noted "goes round: ...", or stays on its own cell when that is the one
// (noted "stays at X: Y is taken", no packet), and its route goes on with its next leg. Spawns of other kinds
// are left alone (a verbose server notes them); monsters and objects are spawned as world_fight.h tells,
// characters that stand in the world (quest givers among them) as world_npcs.h tells.
// - CLP_ACTION of kinds 1..4 (attack, talk, use, trade invite) and CLP_LOOT: the client walks its hero up
//   to the target by itself, with no CLP_MOVE, and so does the world before it handles the packet (the
//   behaviours used after it see the hero there): along the walk WorldMap::Walk gives from the hero's cell
//   to the target's (for an attack on a spawned monster the monster's cell, otherwise the packet's cell; in
//   any zone for a use), stopping as soon as the walk left is no longer than the reach (for an attack the
//   range of a ranged weapon in the main hand, else 1; WorldMap::Approach). A hero that walks is noted
//   ("hero 1 walks up to 21,16") and the other connections in view get SVP_MOVE to that cell with the
//   walk's first cell; its own connection gets none (its client walks already, and a move would end its
//   action). When another figure holds that cell (as for CLP_MOVE), the hero ends on the clear cell within
//   reach of the target nearest to it on its side instead (WorldMap::NearestClear), and its own connection
//   gets the move too (noted "hero 1 walks up to 13,12, 12,11 is taken"); with none within reach the
//   walk-up stays as it was. A click while the hero still walks is taken from where the last walk ends.
//   Skill uses (kind 0) and packets naming the location left (Stale) move no one.
// - CLP_ACTION: attacks on monsters and uses of objects (world_fight.h), skill uses (world_skills.h);
//   after every entry the location's monsters, corpses and objects follow the heroes in view.
// - CLP_LOOT of a corpse with loot, and CLP_LOOT_TAKE and CLP_DIALOG_ANSWER while it is open
//   (world_fight.h).
// - CLP_USE_ITEM with a target slot: the bag item goes into the worn slot and what was worn there into its
//   bag slot, each told by SVP_MY_BAG_UPDATE (the worn slot first); CLP_MOVE_ITEM: the worn item goes
//   into the bag (stacks, then the first free slot), told likewise. A changed doll slot (0..6) goes to the
//   heroes in view as SVP_DOLL_UPDATE. That the slot holds the packet's item, that it fits the worn slot
//   (FitsWornSlot) and that the bag has room are semantic checks.
// - CLP_USE_ITEM without a target: a usable item is used (SVP_ITEM_USED with its cooldown, then the
//   stack's bag update, one unit less); equipment goes into the doll slot PickWornSlot gives, as above.
//   That the bag slot holds the item and that it is usable or has a doll slot are semantic checks.
// - CLP_DISCARD_ITEM: the slot emptied and told by SVP_MY_BAG_UPDATE (and SVP_DOLL_UPDATE for slots
//   0..6); that the slot holds the packet's item is a semantic check.
// - CLP_RADIAL_COMMAND: the hero's weapon_sets pairs exchanged, each changed slot told likewise.
// - CLP_DIALOG_ANSWER 0 is taken (noted) whatever is open: the item choice closes with it.
// - CLP_CHAT_MSG: SVP_CHAT_MSG of the hero's name, U+001F, a blank and the line, to every other connection
//   in view (the client shows its own line itself). A line holding U+001E or U+001F, which only the server
//   may put into a chat line, is a semantic finding and goes to nobody.
void RegisterWorldBehaviour(Server& server);

// What a hero looks like to a client, without where it stands: SVP_HERO_PERSISTENT_DATA (its name),
// SVP_HERO_APPEARANCE (class, faction, gender, hair) and SVP_HERO_DOLL (its visible equipment).
void SendHeroLooks(Session& to, const Hero& hero);

// Why the hero cannot enter the world: a class, faction or hair colour the demo tables do not know, more
// bag slots than a bag holds, visible equipment or an inventory that does not fit (InventoryProblem), a
// location that does not exist or a cell that is not free; empty when it can.
std::string HeroWorldProblem(const World& world, const Hero& hero);

}  // namespace testserver
