// The stock world's fights: monsters that wander, chase and strike the hero and die to its blows leaving
// corpses, and interactive objects the hero uses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/testserver/client_walk.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/server.h"

namespace testserver {

// How long a monster waits between two legs of its route, and between two blows.
constexpr int64_t kMonsterStepMs = 2000;
constexpr int64_t kMonsterBlowMs = 1500;
// The first id a monster that comes back may take; spawn lines keep below it.
constexpr uint32_t kFirstReturnId = 50000;

// The hero's walk up to what it attacks, as WorldBehaviour moves it.
struct WalkedUp {
    int64_t walk_ms = 0;  // the time its client takes for the walk; 0: it stood there already
    bool told = false;    // its own client was told a move, which dropped its target
    int range = 1;        // the attack's reach in steps
};

// The five data bytes of an effect that carries an amount (damage of type 0, healing): the 16-bit amount
// at the effect's offset 4.
Value EffectAmountData(int amount);

// Scenario keys (spawn lines, loaded before `use stock world`):
//   spawn monster <id> type=<monster type> location=x,y,z cell=x,y [health=n] [damage=n] [hit=n]
//         [route=x,y,...] [step=<ms>] [blow=<ms>] [aggro=<cells>] [loot=<item>:<count>:<durability>,...]
//         [respawn=<ms>]
//   spawn object <id> type=<object type> location=x,y,z cell=x,y [state=n]
//   spawn corpse <id> type=<monster type> location=x,y,z cell=x,y owner=<hero id> [loot=...]
// A monster's id must be no hero's id and its cell free; it walks its route in a loop, one leg per step,
// until a hero attacks it or comes within aggro cells (0, the default: only when attacked). Then it chases
// that hero and, standing beside it, strikes it every blow for damage (a melee attack with one damage effect;
// the hero keeps at least 1 health). A monster never steps onto a cell that holds another actor (a hero of
// any game server) or an object: it waits instead of taking a leg of its route onto one, and after
// kWalkerWaits such steps goes round to the clear cell nearest to it on its own side (WalkerStep; noted "goes
// round: steps to X"), or stays where it is when that is its own cell (noted "stays at X: Y is taken"), its
// route going on with its next leg. The clients walk a chasing monster after its hero by themselves, and the
// server follows it as they do (Follow): a cell's walk at a time along the client's path finder to the cell
// the hero's client has it step into (ClientWalk), until that is within its reach of 1 step (noted "stops at
// X after hero 1"); going round, blows, kills, corpses and the chase's end go by the cell it steps into.
// Where the clients would stop it on a cell another actor or an object holds, the server moves it (SVP_MOVE,
// which ends their chase; noted "stops beside hero 1 at X: Y is taken") to the cell beside the hero's (left,
// right, above or below) nearest to the one it came from that holds none, or to a clear diagonal neighbour
// when those four are taken; there it stands until the hero steps on, and the clients chase it again
// (SVP_CHASE). An attack of the hero (CLP_ACTION kind 1) takes hit health, and the hero goes on striking
// every blow while it stays in view beside it; at 0 the monster is killed and leaves a corpse of its own id
// and kind, owned by the hero. A hero that walks up to the monster first (WorldBehaviour moves it where its
// client stops) strikes the first blow on arriving, when it still stands there; until then the monster holds
// still (no leg of its route, no chase), and it acts again a blow after that first one. A hero standing there
// already strikes at once; a hero whose client was told a move on its way (WorldBehaviour) has the monster
// selected again on arriving (SVP_CHASE of the hero, which its client takes for its target). An object stands
// on any cell of its location (the demo's chest on a blocked one); its use (CLP_ACTION kind 3) turns its
// state between 0 and 1. A spawned corpse lies from the start, a monster's corpse owned by that hero, on any
// free cell (a monster may stand on it); a container of its id (`use stock shops`) answers its loot. A corpse
// with loot (a monster's loot passes to its corpse) answers CLP_LOOT in its location with its stacks
// (SendLoot); while it is open CLP_LOOT_TAKE moves units into the hero's bag (TakeLoot) and CLP_DIALOG_ANSWER
// closes it. A take the corpse cannot give, a bag without room and the answer 1 while units are left are
// semantic findings. Corpses without loot are left to other behaviours. A monster with respawn= comes back
// that many milliseconds after its death, or later once no actor stands on its spawn cell: its corpse goes
// (SVP_REMOVE_CORPSE, unless a hero has it open) and the monster appears again on its spawn cell with full
// health, walking its route from the start, under a new id from kFirstReturnId on (no hero's, character's,
// monster's, corpse's or object's), so that a client still playing the death never meets the id twice. Ids of
// spawn lines are below kFirstReturnId. Attacks on an id the monster had before are noted. A monster chasing
// someone when a hero walks up to attack it stops its chase on the cell it holds (SVP_MOVE there to every
// client in view, noted "stops its chase at X"), since their clients would walk it on after the hero it
// chases (to meet the attacker part-way, when that is the one); the first blow sets it chasing the attacker.
class WorldFight {
public:
    // The sessions with a hero in a location, each with its hero.
    using Viewers = std::function<std::vector<std::pair<Session*, Hero*>>(const Place& place)>;
    // True when another part of the world holds the id (its characters).
    using Taken = std::function<bool(uint32_t id)>;
    // True when an actor other than the one of id `self`, or an object, stands on the cell of the location.
    using Occupied = std::function<bool(const Place& place, const Cell& cell, uint32_t self)>;
    // Where the client of the hero of that id walks it: its last walk, or standing on its cell.
    using Walks = std::function<ClientWalk(uint32_t hero_id)>;

    WorldFight(Server& server, Viewers viewers, Taken taken, Occupied occupied, Walks walks);

    // Takes a spawn line of a monster, a corpse or an object; false for any other kind. Throws Error for a
    // bad one.
    bool AddSpawn(const SpawnDecl& spawn);
    // The monsters, corpses and objects of the hero's location, after its entry.
    void SendLocation(Session& session, const Hero& hero);
    // An attack on a spawned monster or a use of a spawned object by the session's hero, who has walked up
    // to its target as `walked` tells (WorldBehaviour); false for other kinds and targets, which other
    // behaviours may take.
    bool OnAction(Session& session, Hero& hero, const Packet& packet, const WalkedUp& walked);
    void OnTick(int64_t now_ms);
    // Every chasing monster followed up to `now_ms` as its clients walk it; due before a hero's walk changes.
    void Follow(int64_t now_ms);
    // True when a living spawned monster of that id stands in the location.
    bool MonsterIn(uint32_t id, const Place& place) const;
    // The cell of the living spawned monster of that id in the location; none when there is none.
    std::optional<Cell> MonsterCell(uint32_t id, const Place& place) const;
    // True when a corpse of that id lies in the location.
    bool CorpseIn(uint32_t id, const Place& place) const;
    // True when a living monster other than `self`, or an object, stands on the cell of the location.
    bool Holds(const Place& place, const Cell& cell, uint32_t self) const;
    // The hero's skill lands on a living monster in view (MonsterIn): the server action of the skill
    // (ServerActions::UseSkill) with one damage effect of twice the monster's hit; it then dies or chases
    // the hero as after a blow, and the hero, whose client takes the skill's victim for its target, goes on
    // striking it as after an attack.
    void SkillHit(Hero& hero, uint32_t monster_id, int skill_id);
    // CLP_LOOT of a corpse with loot in the hero's location; false for other targets.
    bool OnLoot(Session& session, const Hero& hero, const Packet& packet);
    // CLP_LOOT_TAKE and CLP_DIALOG_ANSWER while the session has a corpse open; false otherwise.
    bool OnOpenCorpse(Session& session, Hero& hero, const Packet& packet);
    // Forgets the corpse the session had open.
    void OnClose(const Session& session) { open_corpses_.erase(session.Id()); }

private:
    struct Monster {
        uint16_t id = 0;
        uint16_t type = 0;
        Place place;
        Cell cell;
        Cell start;  // where it comes back
        std::vector<Cell> route;
        size_t next = 0;
        int health = 30;
        int max_health = 30;
        int damage = 4;
        int hit = 10;
        int aggro = 0;
        int64_t step_ms = kMonsterStepMs;
        int64_t blow_ms = kMonsterBlowMs;
        int64_t due = -1;
        int64_t free_at = -1;  // when its clients have it reach its cell and pick its next step
        Cell chase_goal;  // the cell they walk it to while it chases: where its hero steps, as they had it
        std::vector<Cell> chase_path;  // the cells left of that walk
        Cell came_from;                // the cell it last stepped from while it chases
        bool chase_walks = false;      // its clients walk it after its hero: it has not stopped since
        std::optional<Cell> held_on;   // moved off another figure's cell, which ended their chase: its hero's
                                       // cell then; it stands until the hero steps on from there
        int waited = 0;                // steps waited for a taken cell of its route (WalkerStep)
        std::vector<LootStack> loot;   // left in its corpse
        uint32_t target = 0;           // the hero it chases; 0 while it wanders
        uint32_t attacker = 0;         // the hero that goes on striking it, once a blow apart; 0: none
        int64_t attacker_due = -1;     // when that hero's next blow falls
        int64_t first_blow_at = -1;    // while the attacker walks up: when it arrives and strikes; -1: not
        Cell attacker_stop;            // where that walk ends
        std::optional<int> reselect;   // the walking attacker's client lost its target: its reach, to select
                                       // the monster again on arriving
        bool alive = true;
        int64_t respawn_ms = 0;            // 0: it never comes back
        int64_t back_at = -1;              // when a dead monster comes back; -1: not due
        std::vector<uint16_t> former_ids;  // its ids before it came back, each its corpse's
    };
    struct Corpse {
        uint16_t id = 0;
        uint16_t type = 0;
        Place place;
        Cell cell;
        uint16_t owner = 0;
        std::vector<LootStack> loot;
        bool lootable = false;  // answers CLP_LOOT itself
    };
    struct Object {
        uint16_t id = 0;
        uint16_t type = 0;
        Place place;
        Cell cell;
        uint16_t state = 0;
    };

    void SendToPlace(const Place& place, std::string_view record, const FieldValues& fields);
    void SendMonster(Session& to, const Monster& monster);
    // The hero's blow: a primary attack of the monster's hit; the hero goes on striking.
    void Attack(Monster& monster, Hero& hero);
    // The hero goes on striking the monster every blow while they stand together (Retaliate).
    void FightOn(Monster& monster, const Hero& hero);
    // The server action (with the skill, for a skill use) and its damage effect on the monster, then its
    // death and corpse, or its chase of the hero.
    void Hit(Monster& monster, Hero& hero, int action, int skill, int damage);
    // The walking attacker's first blow, once it stands where its walk ended; when it does not (it walked
    // elsewhere, or left the monster's view) the attack is over.
    void FirstBlow(Monster& monster, int64_t now_ms);
    // The monster chases the hero from where it is.
    void Chase(Monster& monster, const Hero& hero);
    void SendChase(const Monster& monster, const Hero& hero);
    // The chaser followed up to `now_ms` as its clients walk it after the hero.
    void Follow(Monster& monster, const Hero& hero, int64_t now_ms);
    // A chaser its clients stop on a cell another figure holds is moved beside the hero's cell; false when
    // no cell there is clear.
    bool MoveOff(Monster& monster, const Cell& hero_cell, int64_t now_ms);
    // The monster chases no one, and counts its waits for a taken cell afresh.
    void EndChase(Monster& monster);
    // A chasing monster attacked from afar: the client walks a chaser after its target by itself, so it is
    // moved to the cell it holds still on here, which ends its chase there (SVP_MOVE).
    void HoldChaser(Monster& monster);
    // Where the chasing monster comes to stand beside the hero's cell: the clear cell left, right, above or
    // below it nearest to `near`, else such a diagonal neighbour; its own cell when none is clear.
    Cell BesideHero(const Monster& monster, const Cell& hero_cell, const Cell& near) const;
    void Strike(Monster& monster, Hero& hero);
    void Wander(Monster& monster);
    Hero* Target(const Monster& monster);
    // The hero of that id among the place's viewers with its session; both null when it is not there.
    std::pair<Session*, Hero*> FindViewer(const Place& place, uint32_t hero_id);
    // How long its clients take to walk the monster from its cell to `to` (at least a cell's time).
    int64_t WalkMs(const Monster& monster, const Cell& to) const;
    void Retaliate(Monster& monster, int64_t now_ms);
    // The dead monster's corpse goes and the monster comes back under a new id.
    void Return(Monster& monster);
    // The lowest id from kFirstReturnId on that nothing in the world holds.
    uint16_t FreeReturnId() const;
    Monster* FindMonster(uint32_t id);
    Object* FindObject(uint32_t id);
    Corpse* FindCorpse(uint32_t id);

    Server& server_;
    Viewers viewers_;
    Taken taken_;
    Occupied occupied_;
    Walks walks_;
    std::vector<Monster> monsters_;
    std::vector<Corpse> corpses_;
    std::vector<Object> objects_;
    std::map<int, uint16_t> open_corpses_;  // the corpse each session has open, by session id
};

}  // namespace testserver
