// The stock world's non-player characters: quest givers and other townsfolk standing on their cells.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/testserver/server.h"

namespace testserver {

// The role a non-player character shows (1..8); the client talks to roles 3 to 8, and role 0 shows no
// sign. A quest giver's sign follows the hero's quest: its offer, the quest under way (a sign the client
// does not talk to), the finished task to hand in; once the quest is done it shows none.
constexpr int kQuestGiverRole = 6;
constexpr int kQuestUnderWayRole = 2;
constexpr int kQuestReturnRole = 8;
// The shopkeeper and the smith both show the repairer's sign, the one sign of a character who trades
// or mends; the arena master's is for the arena.
constexpr int kShopkeeperRole = 3;
constexpr int kSmithRole = 3;
// The attitude of every character: a friend, whom the client never attacks.
constexpr int kNpcAttitude = 2;

// Keys of a spawn line that the world reads to stand its character in a location; the behaviour that
// owns the line's kind leaves them alone.
bool IsStandingKey(std::string_view key);

// Scenario keys (spawn lines, loaded before `use stock world`): a line of a character's kind that names
// a location,
//   spawn <kind> <id> ... location=x,y,z cell=x,y [type=<monster type>] [role=<1..8>]
// stands a non-player character of that id in the world: SVP_ADD_MONSTER of the type (kDemoNpcType by
// default, drawn as a hero), SVP_UPDATE_NPC_ROLE of the role and SVP_UPDATE_ACTOR_ATTITUDE of kNpcAttitude
// follow every entry into its location. The
// kind gives the role unless role= does: "questgiver" kQuestGiverRole, "shopkeeper" kShopkeeperRole, "smith"
// kSmithRole; "npc" has none of its own. What the character does (its quest, its shop, its repairs) is the
// kind's behaviour's; "npc" does nothing. Its id must be no hero's and no other character's, its cell free
// and its type in the monster table.
class WorldNpcs {
public:
    explicit WorldNpcs(Server& server) : server_(server) {}

    // Takes a spawn line of a character that stands in the world; false for lines that name no location
    // or are of the kinds "hero", "monster" and "object". Throws Error for a bad one.
    bool AddSpawn(const SpawnDecl& spawn);
    // The characters of the hero's location, after its entry.
    void SendLocation(Session& session, const Hero& hero) const;
    bool Holds(uint32_t id) const;
    // True when the character of that id stands in the location.
    bool Stands(uint32_t id, const Place& place) const;
    // True when a character stands on the cell of the location.
    bool StandsOn(const Place& place, const Cell& cell) const;

private:
    struct Npc {
        uint16_t id = 0;
        uint16_t type = 0;
        uint16_t role = 0;
        Place place;
        Cell cell;
    };

    Server& server_;
    std::vector<Npc> npcs_;
};

}  // namespace testserver
