// The stock world: entries, heroes in view, moves, crossings, teleports, walking spawned heroes and the
// meaning checks of the client's world packets.
#include "tools/testserver/world_behaviour.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "sources/Tables/ItemRules.h"
#include "tools/gamedata/game_tables.h"
#include "tools/testserver/client_walk.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/hero_skills.h"
#include "tools/testserver/world_fight.h"
#include "tools/testserver/world_npcs.h"
#include "tools/testserver/world_skills.h"

namespace testserver {

namespace {

// HeroWorldProblem takes faction numbers from 1 up to and including this one, so 0 and 5 are both
// refused.
constexpr int kFactions = 4;
// CLP_USE_ITEM's target slot when the item is used on itself.
constexpr int64_t kNoTargetSlot = 255;
// CLP_ACTION's kinds: a skill use, then those the hero walks up to its target for.
constexpr int64_t kActionSkill = 0;
// The lowest kind WalkUp accepts. Together with kActionTradeInvite it bounds a closed range, so
// kind 2, which has no name here, makes the hero walk up as well.
constexpr int64_t kActionAttack = 1;
// The one kind whose approach may lead through cells of any zone: WalkUp sets any_zone from it.
constexpr int64_t kActionUse = 3;
// The highest kind WalkUp accepts; a larger one leaves the hero on its cell.
constexpr int64_t kActionTradeInvite = 4;
// The worn slot of the main hand, whose ranged weapon sets the hero's attack range.
constexpr int kMainHandSlot = 2;
// For a main hand weapon of this class WalkUp takes the range from the item record; for other
// weapons, or an empty hand, the range WalkedUp starts with stays in force.
constexpr uint8_t kRangedWeaponClass = 1;
// The game server of a figure on every one, as a monster is: every hero counts for it.
constexpr uint32_t kEveryServer = 0;

// The Value is kept in a local for as long as its list is read through a reference. A list with
// fewer than two entries makes at() throw, so a malformed field does not become a cell.
Cell CellField(const Packet& packet, std::string_view field) {
    const Value value = packet.Get(field);
    const std::vector<Value>& xy = value.list();
    return {static_cast<int>(xy.at(0).number()), static_cast<int>(xy.at(1).number())};
}

// Each part is narrowed to a byte, so 256 would become 0. As in CellField, a list that is too
// short throws.
Place PlaceField(const Packet& packet, std::string_view field) {
    const Value value = packet.Get(field);
    const std::vector<Value>& xyz = value.list();
    return {static_cast<uint8_t>(xyz.at(0).number()), static_cast<uint8_t>(xyz.at(1).number()),
            static_cast<uint8_t>(xyz.at(2).number())};
}

// A spawned hero walking its route.
struct Walker {
    // The id is kept instead of a pointer: the hero is looked up at each step, and Walk does
    // nothing once the lookup finds none.
    uint32_t hero_id = 0;
    // The hero's cell as declared, saved by AddWalker because hero->cell changes with the steps;
    // the hero enters here again after each round.
    Cell start;
    // One cell per step, each tested by AddWalker to be free in the hero's location. It is not
    // empty once the walker is in walkers_.
    std::vector<Cell> route;
    // AddWalker takes a step= value only when it is above 0, so due moves forward with each step.
    int64_t step_ms = kWalkerStepMs;
    size_t next = 0;      // the route's next leg
    bool present = true;  // in its location; false between leaving and entering again
    int64_t due = -1;     // when it next moves; -1 until the first tick
    int waited = 0;       // steps waited for a taken cell (WalkerStep)
};

// A connection's hero in the world.
struct Visitor {
    // HeroOf resolves this id each time it is asked, so a hero that has gone from the world gives
    // null and not a dangling pointer.
    uint32_t hero_id = 0;
    std::optional<Place> left;  // the location just left, while no packet has named the new one
};

// The checks registered in the constructor judge a packet and return a problem text; OnPacket then
// acts on it. The handlers lean on those checks: Use, TakeOff and PutOn read inventory slots
// without testing them again. A session has a hero from its first Enter until OnClose. Handlers
// change the Hero record first and then tell its own client and its viewers, except on leaving a
// location, where the viewers are found through the old place.
class WorldBehaviour : public Behaviour {
public:
    explicit WorldBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override;
    void OnTick(int64_t now_ms) override;
    bool InView(const Session& session, uint32_t hero_id) override;

private:
    World& world() { return server_.GetWorld(); }
    void Note(const Session& session, const std::string& text) {
        server_.Note(session.Label() + " -- " + text);
    }
    void AddWalker(const SpawnDecl& spawn);
    Hero* HeroOf(const Session& session);

    // The check of a packet's location field against the hero's; notes a packet that names the new one.
    std::string CheckPlace(Session& session, const Packet& packet, std::string_view field);
    std::string CheckMove(Session& session, const Packet& packet);
    std::string CheckStop(Session& session, const Packet& packet);
    std::string CheckPutOn(Session& session, const Packet& packet);
    std::string CheckTakeOff(Session& session, const Packet& packet);
    // True when the packet names the location the hero left and is to be dropped.
    bool Stale(Session& session, const Packet& packet, std::string_view field);

    void Select(Session& session, uint32_t id);
    // Moves the hero into the location and tells everyone in view on both sides.
    void Enter(Session& session, Hero& hero, const Place& place, const Cell& cell);
    void Move(Session& session, Hero& hero, const Packet& packet);
    // CLP_ACTION kinds 1..4 and CLP_LOOT: the hero walks up to the target as its client walks it, and the
    // other viewers see the walk; when its client would stop on a cell another figure holds, it is moved to
    // the nearest clear cell within reach instead.
    WalkedUp WalkUp(Session& session, Hero& hero, const Packet& packet);
    // Where the hero's client walks it: its last walk, or standing on its cell.
    ClientWalk WalkOf(const Hero& hero) const;
    void Cross(Session& session, Hero& hero, const Cell& cell);
    void Teleport(Session& session, Hero& hero, const Packet& packet);
    // CLP_USE_ITEM: the bag item put into the target slot, or with no target used (a usable item) or put
    // into the doll slot the server picks.
    void Use(Session& session, Hero& hero, int slot, int64_t target);
    // Swaps the bag item into the worn slot (and the worn item, if any, into its bag slot).
    void PutOn(Session& session, Hero& hero, int slot, int target);
    // The weapon sets exchanged, each changed slot told.
    void SwapSets(Session& session, Hero& hero);
    // Moves the worn item into the bag.
    void TakeOff(Session& session, Hero& hero, const Packet& packet);
    // The viewers learn a changed doll slot (0..6) of the hero.
    void UpdateDoll(Hero& hero, int slot);
    void Walk(Walker& walker);
    void Chat(Session& session, const Hero& hero, const Packet& packet);

    // The connections that see the hero: on a game server it is on, their heroes in its location.
    std::vector<Session*> Viewers(const Hero& hero);
    // What the connection's hero sees: the other heroes of its game server in its location, of connections
    // and spawned heroes present.
    std::vector<const Hero*> HeroesInView(const Session& session, const Hero& hero);
    void SendHero(Session& to, const Hero& hero);
    // The hero's own connection is left out, because Viewers skips it; a handler whose client must
    // learn the change too sends it separately, as Move does.
    void SendToViewers(const Hero& hero, std::string_view record, const FieldValues& fields);
    // The open connections whose hero stands in the location, with their heroes.
    std::vector<std::pair<Session*, Hero*>> InPlace(const Place& place);
    // The heroes standing in the location: those of open connections, then the spawned ones present.
    std::vector<const Hero*> PresentHeroes(const Place& place);
    // True when a character, a living monster, an object or a hero (of a connection, or a spawned one
    // present) other than the one of id `self` stands on the cell of the location; of the heroes only those
    // that share a game server with a figure of game server `server` count: the clients that see the one
    // see the other (kEveryServer: every hero, as a monster goes round them all).
    bool Occupied(const Place& place, const Cell& cell, uint32_t self, uint32_t server);
    // True when another figure holds the cell for the hero: Occupied by the hero's own game server.
    bool HeldFor(const Hero& hero, const Cell& cell) {
        return Occupied(hero.place, cell, hero.id, hero.server_id);
    }

    Server& server_;
    std::map<int, Visitor> visitors_;  // by session id
    // Filled in the constructor alone; OnTick moves the walkers in the order of their spawn lines.
    std::vector<Walker> walkers_;
    std::map<uint32_t, ClientWalk> walks_;  // the last walk of each connection's hero, by hero id
    // The declaration order matters. The maps and walkers above exist before the three helpers and
    // outlive them, since the callbacks given to the helpers read them. The callback given to
    // fight_ reads npcs_, which is built after it, so fight_ must not call it while being
    // constructed. skills_ takes fight_ and so comes later.
    WorldFight fight_;
    WorldNpcs npcs_;
    WorldSkills skills_;
};

WorldBehaviour::WorldBehaviour(Server& server)
    : server_(server),
      fight_(
          server, [this](const Place& place) { return InPlace(place); },
          [this](uint32_t id) { return npcs_.Holds(id); },
          [this](const Place& place, const Cell& cell, uint32_t self) {
              return Occupied(place, cell, self, kEveryServer);
          },
          [this](uint32_t id) {
              // An id without a hero still gets a walk, one standing on a default cell, so the
              // caller has no null to handle.
              const Hero* hero = world().FindHero(id);
              return hero ? WalkOf(*hero) : ClientWalk(Cell{});
          }),
      npcs_(server),
      skills_(
          server, fight_, [this](const Place& place) { return InPlace(place); },
          [this](const Session& session, const Hero& hero) { return HeroesInView(session, hero); },
          [this](uint32_t id, const Place& place) { return npcs_.Stands(id, place); }) {
    // This has to come before the spawn lines are read, because AddWalker tests the hero's cell
    // and its route against the map.
    if (world().Map().Empty())
        world().Map() = DemoWorldMap();
    // Each line is offered to the fight first, then to the characters, and what neither takes goes
    // to AddWalker. The && stops at the first taker, so a line is never added twice.
    for (const SpawnDecl& spawn : server_.Spawns())
        if (!fight_.AddSpawn(spawn) && !npcs_.AddSpawn(spawn))
            AddWalker(spawn);
    // A second pass, made after all lines are placed: a character may be declared below the
    // monster whose id it shares, which a test inside the first loop would miss.
    for (const SpawnDecl& spawn : server_.Spawns())
        if (spawn.args.size() > 1 && spawn.args[0] == "monster" &&
            npcs_.Holds(static_cast<uint32_t>(ParseValue(spawn.args[1]).number())))
            throw Error("spawn line " + std::to_string(spawn.line) + ": monster id " + spawn.args[1] +
                        " is taken by a non-player character");
    // A check returns an empty text when the packet is in order and otherwise describes the
    // problem. A session without a hero passes them all, as there is nothing to compare with.
    server_.AddCheck("CLP_MOVE", [this](Session& s, const Packet& p) { return CheckMove(s, p); });
    server_.AddCheck("CLP_STOP", [this](Session& s, const Packet& p) { return CheckStop(s, p); });
    for (const char* record : {"CLP_ACTION", "CLP_CHASE", "CLP_LOOT"})
        server_.AddCheck(record, [this](Session& s, const Packet& p) { return CheckPlace(s, p, "loc"); });
    server_.AddCheck("CLP_USE_ITEM", [this](Session& s, const Packet& p) { return CheckPutOn(s, p); });
    server_.AddCheck("CLP_MOVE_ITEM", [this](Session& s, const Packet& p) { return CheckTakeOff(s, p); });
    // The slot must agree with the item id the client names, so that an outdated packet does not
    // throw away whatever lies in the slot now.
    server_.AddCheck("CLP_DISCARD_ITEM", [this](Session& s, const Packet& p) {
        const Hero* hero = HeroOf(s);
        return hero ? SlotProblem(*hero, static_cast<int>(p.Number("slot")), p.Number("item_id"), false) : "";
    });
}

// Gets the spawn lines that the fight and the characters did not take. A line that is not for a
// hero is noted and skipped, while a faulty hero line throws and so stops the construction. For
// example, route=10,4,11,4 step=500 gives the two cells (10,4) and (11,4), with 500 ms between
// steps.
void WorldBehaviour::AddWalker(const SpawnDecl& spawn) {
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    if (spawn.args.empty() || spawn.args[0] != "hero") {
        server_.Detail(
            "world -- " + where +
            "only heroes, monsters, objects and characters with a location are spawned here; left alone");
        return;
    }
    if (spawn.args.size() < 3)
        throw Error(where + "spawn hero <id> route=x,y,... [step=<ms>]");
    Value id = ParseValue(spawn.args[1]);
    const Hero* hero = id.IsNumber() ? world().FindHero(static_cast<uint32_t>(id.number())) : nullptr;
    if (!hero)
        throw Error(where + spawn.args[1] + " names no declared hero");
    // The same test Select makes for a connection's hero, so a spawned hero can be shown to
    // clients under the same rules.
    if (std::string problem = HeroWorldProblem(world(), *hero); !problem.empty())
        throw Error(where + problem);
    Walker walker;
    walker.hero_id = hero->id;
    walker.start = hero->cell;
    // The options may come in either order. A second step= replaces the first, while a second
    // route= adds its cells to the end. Without an equals sign the whole argument becomes the key.
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const Value value = ParseValue(equals == std::string::npos ? "" : arg.substr(equals + 1));
        if (key == "step" && value.IsNumber() && value.number() > 0) {
            walker.step_ms = value.number();
        } else if (key == "route" && value.IsList() && !value.list().empty() &&
                   value.list().size() % 2 == 0) {
            const std::vector<Value>& xy = value.list();
            for (size_t k = 0; k < xy.size(); k += 2) {
                // An entry that is not a number becomes -1, so it goes through the same free-cell
                // test below and is reported with the cell's text.
                Cell cell{xy[k].IsNumber() ? static_cast<int>(xy[k].number()) : -1,
                          xy[k + 1].IsNumber() ? static_cast<int>(xy[k + 1].number()) : -1};
                if (!world().Map().IsFree(hero->place, cell))
                    throw Error(where + "route cell " + CellText(cell) + " is not free in " +
                                hero->place.ToString());
                walker.route.push_back(cell);
            }
        } else {
            throw Error(where + "not route=x,y,... or step=<ms>: " + arg);
        }
    }
    // The count of arguments alone does not ensure a route: a line with only step=500 after the id
    // gets this far.
    if (walker.route.empty())
        throw Error(where + "a walking hero needs route=x,y,...");
    walkers_.push_back(std::move(walker));
}

// Null has two causes: the session has not entered with a hero yet, or the hero is no longer in
// the world. Callers treat both alike.
Hero* WorldBehaviour::HeroOf(const Session& session) {
    auto it = visitors_.find(session.Id());
    return it == visitors_.end() ? nullptr : world().FindHero(it->second.hero_id);
}

// After a change of location the client may still send packets for the old one. Say the hero went
// from A to B: a packet naming A passes here and is dropped later by Stale. The first one naming B
// clears left, and from then on A is reported as a wrong location.
std::string WorldBehaviour::CheckPlace(Session& session, const Packet& packet, std::string_view field) {
    const Hero* hero = HeroOf(session);
    if (!hero)
        return "";
    // HeroOf has just found this entry, so the [] does not insert a new one.
    Visitor& visitor = visitors_[session.Id()];
    const Place named = PlaceField(packet, field);
    if (named == hero->place) {
        visitor.left.reset();
        return "";
    }
    if (visitor.left && named == *visitor.left)
        return "";
    return std::string(field) + "=" + named.ToString() + " is not the hero's location " +
           hero->place.ToString();
}

std::string WorldBehaviour::CheckMove(Session& session, const Packet& packet) {
    if (std::string problem = CheckPlace(session, packet, "loc"); !problem.empty())
        return problem;
    const Hero* hero = HeroOf(session);
    // CheckPlace also passes a packet that names the location just left. Its cells belong to that
    // other location and must not be measured on the hero's present one.
    if (!hero || PlaceField(packet, "loc") != hero->place)
        return "";
    const WorldMap& map = world().Map();
    const Cell dest = CellField(packet, "dest"), start = CellField(packet, "start");
    // The goal only has to be free; it may lie in another zone than the hero. The zone rule below
    // is for the start.
    if (!map.IsFree(hero->place, dest))
        return "dest=" + CellText(dest) + " is not a free cell";
    // The start is the cell the hero steps into while it walks: in the zone it walks in.
    const uint8_t zone = map.CellByte(hero->place, hero->cell) >> 4;
    // The zone is the upper four bits of the cell's byte: 0x21 and 0x2F both give zone 2, 0x31
    // gives zone 3.
    if (!map.IsFree(hero->place, start) || map.CellByte(hero->place, start) >> 4 != zone)
        return "start=" + CellText(start) + " is not a free cell in the zone of the hero's cell " +
               CellText(hero->cell);
    return "";
}

// Refuses a stop that leads nowhere. As in CheckMove, a packet for the location just left passes
// without its cell being looked at, since Stale will drop it.
std::string WorldBehaviour::CheckStop(Session& session, const Packet& packet) {
    if (std::string problem = CheckPlace(session, packet, "loc"); !problem.empty())
        return problem;
    const Hero* hero = HeroOf(session);
    if (!hero || PlaceField(packet, "loc") != hero->place)
        return "";
    const Cell cell = CellField(packet, "cell");
    if (!world().Map().CrossingAt(hero->place, cell))
        return "cell=" + CellText(cell) + " is no exit or passage to an existing location";
    return "";
}

// Guards Use and PutOn. With the no-target value the item is judged by UseProblem. Otherwise the
// source must be a bag slot holding the named item and the target a worn slot the item fits. PutOn
// reads the slot with [], which would create an empty stack if the source held nothing.
std::string WorldBehaviour::CheckPutOn(Session& session, const Packet& packet) {
    const Hero* hero = HeroOf(session);
    const int64_t target = packet.Number("target_slot");
    const int slot = static_cast<int>(packet.Number("slot"));
    if (!hero)
        return "";
    if (target == kNoTargetSlot)
        return UseProblem(*hero, slot, packet.Number("item_id"));
    auto it = hero->inventory.find(slot);
    if (slot < kFirstBagSlot || it == hero->inventory.end() || it->second.item_id != packet.Number("item_id"))
        return "bag slot " + std::to_string(slot) + " does not hold item " +
               std::to_string(packet.Number("item_id"));
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(it->second.item_id);
    if (target >= kFirstBagSlot || !item || !FitsWornSlot(static_cast<int>(target), *item))
        return "item " + std::to_string(it->second.item_id) + " does not fit worn slot " +
               std::to_string(target);
    return "";
}

// Makes sure of what TakeOff relies on: a worn slot holding the named item, an item record, and
// room in the bag.
std::string WorldBehaviour::CheckTakeOff(Session& session, const Packet& packet) {
    const Hero* hero = HeroOf(session);
    if (!hero)
        return "";
    const int slot = static_cast<int>(packet.Number("slot"));
    auto it = hero->inventory.find(slot);
    if (slot >= kFirstBagSlot || it == hero->inventory.end() ||
        it->second.item_id != packet.Number("item_id"))
        return "worn slot " + std::to_string(slot) + " does not hold item " +
               std::to_string(packet.Number("item_id"));
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(it->second.item_id);
    // StoreInBag changes the hero it is given, so the room is tried on a copy and the real
    // inventory stays as it is until TakeOff runs.
    Hero trial = *hero;
    if (!item || !StoreInBag(trial, *item, it->second.count, it->second.durability))
        return "the bag has no room for item " + std::to_string(it->second.item_id);
    return "";
}

// Compares with the hero's present location alone, as CheckPlace has already told the location
// just left from a wrong one. Handlers ask this before they change the hero, so cells of the old
// location are not applied to the new one.
bool WorldBehaviour::Stale(Session& session, const Packet& packet, std::string_view field) {
    const Hero* hero = HeroOf(session);
    if (!hero || PlaceField(packet, field) == hero->place)
        return false;
    Note(session, packet.name() + " names the location left before the entry arrived; dropped");
    return true;
}

// True means the packet has been dealt with, which includes a stale one that was dropped; false
// leaves it untaken. The order of the tests matters where one record has several meanings, as with
// CLP_ACTION and CLP_DIALOG_ANSWER.
bool WorldBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    // Handled before the hero is looked up, because this is the packet that gives the session its
    // hero.
    if (name == "CLP_SELECT_HERO") {
        Select(session, static_cast<uint32_t>(packet.Number("id")));
        return true;
    }
    Hero* hero = HeroOf(session);
    if (!hero)
        return false;
    // The chasers are where their clients have them before the hero's walk changes.
    fight_.Follow(server_.Now());
    if (name == "CLP_MOVE") {
        if (!Stale(session, packet, "loc"))
            Move(session, *hero, packet);
        return true;
    }
    if (name == "CLP_STOP") {
        if (!Stale(session, packet, "loc"))
            Cross(session, *hero, CellField(packet, "cell"));
        return true;
    }
    if (name == "CLP_CHANGE_LOCATION") {
        Teleport(session, *hero, packet);
        return true;
    }
    // A skill use is split off first: skills_ handles it without the walk that the other kinds
    // start with.
    if (name == "CLP_ACTION" && packet.Number("kind") == kActionSkill) {
        if (!Stale(session, packet, "loc"))
            skills_.OnUse(session, *hero, packet);
        return true;
    }
    if (name == "CLP_ACTION") {
        if (Stale(session, packet, "loc"))
            return true;
        // The walk comes first, since the fight needs its range and duration and finds hero.cell
        // already at the walk's end.
        const WalkedUp walked = WalkUp(session, *hero, packet);
        return fight_.OnAction(session, *hero, packet, walked);
    }
    if (name == "CLP_LOOT") {
        if (Stale(session, packet, "loc"))
            return true;
        WalkUp(session, *hero, packet);
        return fight_.OnLoot(session, *hero, packet);
    }
    // When the corpse does not claim the packet, the tests below still see it, so a dialog answer
    // of 0 can be taken there.
    if ((name == "CLP_LOOT_TAKE" || name == "CLP_DIALOG_ANSWER") &&
        fight_.OnOpenCorpse(session, *hero, packet))
        return true;
    if (name == "CLP_USE_ITEM") {
        Use(session, *hero, static_cast<int>(packet.Number("slot")), packet.Number("target_slot"));
        return true;
    }
    if (name == "CLP_DISCARD_ITEM") {
        const int slot = static_cast<int>(packet.Number("slot"));
        Note(session, "hero " + std::to_string(hero->id) + " throws away item " +
                          std::to_string(packet.Number("item_id")) + " from slot " + std::to_string(slot));
        // The slot is emptied before the doll is updated, because UpdateDoll reads the item from
        // the inventory. For a bag slot UpdateDoll does nothing.
        DiscardSlot(session, *hero, slot);
        UpdateDoll(*hero, slot);
        return true;
    }
    if (name == "CLP_RADIAL_COMMAND") {
        SwapSets(session, *hero);
        return true;
    }
    if (name == "CLP_MOVE_ITEM") {
        TakeOff(session, *hero, packet);
        return true;
    }
    // The item choice closes with this answer while no question is open.
    if (name == "CLP_DIALOG_ANSWER" && packet.Number("answer") == 0) {
        Note(session, "dialog answer 0 taken");
        return true;
    }
    if (name == "CLP_CHAT_MSG") {
        Chat(session, *hero, packet);
        return true;
    }
    return false;
}

// The viewers get one text of name, byte 0x1F, space and line: for a hero Ada saying hi that is
// Ada, the marker, a space and hi. A line that itself holds 0x1E or 0x1F could not be told from
// this framing, so it becomes a finding and is not passed on. The speaker's own client is sent
// nothing.
void WorldBehaviour::Chat(Session& session, const Hero& hero, const Packet& packet) {
    const std::string line = packet.Text("text");
    if (line.find_first_of("\x1e\x1f") != std::string::npos) {
        server_.AddFinding(&session, "semantics", packet.name() + ": the line holds a chat line marker",
                           packet.bytes());
        return;
    }
    SendToViewers(hero, "SVP_CHAT_MSG", {{"text", hero.name + "\x1f " + line}});
}

// The removal must go out before the visitor is erased, because HeroOf finds the hero through that
// entry. The hero record keeps its place and cell, so a later selection enters where it stood.
void WorldBehaviour::OnClose(Session& session) {
    fight_.OnClose(session);
    if (const Hero* hero = HeroOf(session))
        SendToViewers(*hero, "SVP_REMOVE_ACTOR", {{"actor_id", hero->id}});
    visitors_.erase(session.Id());
}

void WorldBehaviour::OnTick(int64_t now_ms) {
    // The walkers go round the chasers where their clients have them.
    fight_.Follow(now_ms);
    for (Walker& walker : walkers_) {
        // The first tick only sets the clock: with a step of 500 ms and a first tick at 1000, the
        // hero moves from 1500 on.
        if (walker.due < 0)
            walker.due = now_ms + walker.step_ms;
        if (now_ms < walker.due)
            continue;
        Walk(walker);
        // Counted from this tick and not from the old due time, so a late tick does not cause a
        // burst of steps. Due at 1500 but run at 1530, the next step comes at 2030.
        walker.due = now_ms + walker.step_ms;
    }
    // The fight moves after the walkers, so its tests for taken cells already see where they
    // stepped.
    fight_.OnTick(now_ms);
}

// A hero that fails the test is reported as a finding and nothing is sent, so the session stays
// without one. Otherwise the client gets the hero's own data, inventory, arena values if there are
// any, and skills, and only then enters the location.
void WorldBehaviour::Select(Session& session, uint32_t id) {
    Hero* hero = world().FindHero(id);
    std::string problem = hero ? HeroWorldProblem(world(), *hero) : "hero " + std::to_string(id) + " is gone";
    if (!problem.empty()) {
        server_.AddFinding(&session, "fail", "the hero cannot enter the world: " + problem, {});
        return;
    }
    session.Send("SVP_INIT_HERO", {{"name", hero->name},
                                   {"speed", hero->speed},
                                   {"reputation", hero->reputation},
                                   {"gold", hero->gold},
                                   {"second_amount", hero->second_amount},
                                   {"actor_id", hero->id},
                                   {"health", hero->health},
                                   {"max_health", hero->max_health},
                                   {"energy", hero->energy},
                                   {"max_energy", hero->max_energy},
                                   {"hair_color", hero->hair_color},
                                   {"class_id", hero->class_id},
                                   {"faction", hero->faction},
                                   {"gender", hero->gender},
                                   {"hair_style", hero->hair_style},
                                   {"extra_slots", hero->extra_slots}});
    SendInventory(session, *hero);
    if (hero->arena) {
        std::vector<Value> values(hero->arena->begin(), hero->arena->end());
        session.Send("SVP_ARENA_STATUS", {{"values", Value::List(std::move(values))}});
    }
    SendSkills(session, *hero);
    Enter(session, *hero, hero->place, hero->cell);
}

// Serves the first entry as well as crossings and teleports. The caller has already picked a free
// cell. A visitor entry that exists means the hero leaves a location, which needs a farewell there
// and a record of the place for CheckPlace.
void WorldBehaviour::Enter(Session& session, Hero& hero, const Place& place, const Cell& cell) {
    auto it = visitors_.find(session.Id());
    if (it != visitors_.end()) {
        // Sent while hero.place still names the old location, since Viewers picks the connections
        // by it; after the assignment below, the wrong clients would be told.
        SendToViewers(hero, "SVP_REMOVE_ACTOR", {{"actor_id", hero.id}});
        it->second.left = hero.place;
    } else {
        visitors_[session.Id()] = {hero.id, std::nullopt};
    }
    hero.place = place;
    hero.cell = cell;
    // The old walk runs over cells of the location left. Without it WalkOf has the hero standing
    // on its new cell.
    walks_.erase(hero.id);
    Note(session,
         "hero " + std::to_string(hero.id) + " enters " + place.ToString() + " at " + CellText(cell));
    // The client learns its location and cell first, then the heroes, characters and the fight's
    // figures in it.
    session.Send("SVP_ENTER_LOCATION", {{"lpos", cell}, {"wpos", place.ToValue()}});
    for (const Hero* other : HeroesInView(session, hero))
        SendHero(session, *other);
    for (Session* viewer : Viewers(hero))
        SendHero(*viewer, hero);
    npcs_.SendLocation(session, hero);
    fight_.SendLocation(session, hero);
    server_.AnnounceEntry(session, place);
}

// Settles where the walk ends, then records its timing and tells the clients. hero.cell becomes
// the walk's end at once, while walks_ tells where the client has the hero in between.
void WorldBehaviour::Move(Session& session, Hero& hero, const Packet& packet) {
    const Cell goal = CellField(packet, "dest");
    const Cell start = CellField(packet, "start");
    const int64_t now = server_.Now();
    const ClientWalk last = WalkOf(hero);
    // The client gives the cell its hero steps into as the start, and repeats the goal while the hero stands
    // or steps into the goal itself: the server's clock tells the two apart.
    const std::optional<Cell> before = last.UnderWay(now) ? last.Before(goal) : std::nullopt;
    const bool walking = start != goal || before;
    // The side from which the hero reaches its goal. With start (5,5) and goal (8,5) it is (5,5).
    // If both are (8,5) while the last walk is still entering from (7,5), it is (7,5). For a
    // standing hero it is its own cell.
    const Cell side = start != goal ? start : before.value_or(hero.cell);
    // The client's walk may end on a cell another figure holds: the hero stops on the nearest clear one on
    // its side, which is its own cell only while it stands.
    const GoingTo to = GoRound(world().Map(), hero.place, goal, side,
                               walking ? std::nullopt : std::optional<Cell>(hero.cell),
                               [&](const Cell& cell) { return HeldFor(hero, cell); });
    // Taken before hero.cell changes: a standing hero's new walk begins here.
    const Cell from = hero.cell;
    const std::string id = "hero " + std::to_string(hero.id);
    const std::string taken = CellText(goal) + " is taken";
    // A clear goal is taken as it is, and going round ends on the cell GoRound found. A walking
    // hero told to wait keeps the end of its previous walk as its cell and is still sent there; a
    // standing one stays.
    if (to.going == Going::kStep) {
        hero.cell = goal;
    } else if (to.going == Going::kRound || (walking && to.going == Going::kWait)) {
        if (to.going == Going::kRound)
            hero.cell = to.cell;
        Note(session, id + " goes round: walks to " + CellText(hero.cell) + ", " + taken);
    } else {
        Note(session, id + " stays at " + CellText(hero.cell) + ": " + taken);
    }
    const int64_t cell_ms = CellWalkMs(hero.speed);
    if (walking) {
        std::vector<Cell> cells{start};
        for (const Cell& cell : world().Map().Walk(hero.place, start, hero.cell, false))
            cells.push_back(cell);
        // If the last walk is already stepping into the start, its arrival time is kept, so a new
        // order does not restart a half-walked cell. With 400 ms a cell, an arrival at 1100 and
        // the order at 1000, the start is reached at 1100 and not at 1400.
        const std::optional<int64_t> reached = last.NextCell(now) == start ? last.Arrival(now) : std::nullopt;
        walks_.insert_or_assign(
            hero.id, ClientWalk(last.StepsFrom(now), cells, reached.value_or(now + cell_ms), cell_ms));
    } else {
        walks_.insert_or_assign(
            hero.id,
            ClientWalk(from, world().Map().Walk(hero.place, from, hero.cell, false), now + cell_ms, cell_ms));
    }
    // Built after hero.cell is settled and sent to the hero's own client too, because the end may
    // differ from the goal it asked for.
    const FieldValues move = {{"actor_id", hero.id}, {"dest_pos", hero.cell}, {"second_pos", start}};
    session.Send("SVP_MOVE", move);
    SendToViewers(hero, "SVP_MOVE", move);
}

// Returns a default WalkedUp and leaves the hero in place when the kind asks for no walk or
// Approach finds none. Otherwise the result holds the range, the duration and whether the hero's
// own client was told of a changed walk.
WalkedUp WorldBehaviour::WalkUp(Session& session, Hero& hero, const Packet& packet) {
    WalkedUp walked;
    const bool loot = packet.name() == "CLP_LOOT";
    // Loot carries no action kind here; -1 matches none of them, so neither the attack nor the
    // any-zone rule applies to it.
    const int64_t kind = loot ? -1 : packet.Number("kind");
    if (!loot && (kind < kActionAttack || kind > kActionTradeInvite))
        return walked;
    Cell target = CellField(packet, "cell");
    if (kind == kActionAttack) {
        // The client chases the monster's cell as the server last sent it, with its weapon's reach.
        if (std::optional<Cell> monster =
                fight_.MonsterCell(static_cast<uint32_t>(packet.Number("target")), hero.place))
            target = *monster;
        auto main_hand = hero.inventory.find(kMainHandSlot);
        const gamedata::ItemRecord* weapon =
            main_hand == hero.inventory.end() ? nullptr : gamedata::FindDemoItem(main_hand->second.item_id);
        if (weapon && weapon->item_class == kRangedWeaponClass)
            walked.range = weapon->range;
    }
    const WorldMap& map = world().Map();
    const bool any_zone = kind == kActionUse;
    std::vector<Cell> walk = map.Approach(hero.place, hero.cell, target, walked.range, any_zone);
    // An empty walk means there is no step to make, and back() below needs at least one cell.
    if (walk.empty())
        return walked;
    const Cell from = hero.cell;
    const Cell stop = walk.back();
    std::string note = "hero " + std::to_string(hero.id) + " walks up to ";
    if (!HeldFor(hero, stop)) {
        note += CellText(stop);
    } else {
        // Another figure holds where the client stops: the nearest clear cell within reach of the target on
        // the hero's side, told to its own client too.
        const size_t reach = static_cast<size_t>(walked.range);
        // A cell counts when it is not the target itself and both the straight count of steps and
        // the real path stay within reach. With reach 1 and target (5,5), (5,6) is one step away,
        // but (6,6) is two and fails. The cheap count comes first, so paths are worked out only
        // for cells that pass it.
        const auto in_reach = [&](const Cell& cell) {
            return cell != target &&
                   static_cast<size_t>(std::abs(cell.x - target.x) + std::abs(cell.y - target.y)) <= reach &&
                   map.Walk(hero.place, cell, target, any_zone).size() <= reach;
        };
        // Cells out of reach are refused just like held ones. The side to search from is the cell
        // before the stop, or the hero's own cell when the walk is a single step.
        const std::optional<Cell> clear =
            map.NearestClear(hero.place, stop, walk.size() > 1 ? walk[walk.size() - 2] : from,
                             [&](const Cell& cell) { return HeldFor(hero, cell) || !in_reach(cell); });
        std::vector<Cell> round = clear ? map.Walk(hero.place, from, *clear, false) : std::vector<Cell>{};
        // Either no clear cell was found or no path leads to it. The walk then stays as the client
        // makes it, ending on the taken cell.
        if (round.empty()) {
            note += CellText(stop) + ", which is taken: no clear cell is within reach";
        } else {
            walk = std::move(round);
            walked.told = true;
            note += CellText(walk.back()) + ", " + CellText(stop) + " is taken";
        }
    }
    hero.cell = walk.back();
    Note(session, note);
    const FieldValues move = {{"actor_id", hero.id}, {"dest_pos", hero.cell}, {"second_pos", walk.front()}};
    // The client already makes the unchanged walk by itself; it needs the message only when the
    // server picked another end.
    if (walked.told)
        session.Send("SVP_MOVE", move);
    SendToViewers(hero, "SVP_MOVE", move);
    const int64_t cell_ms = CellWalkMs(hero.speed);
    walks_.insert_or_assign(hero.id, ClientWalk(from, walk, server_.Now() + cell_ms, cell_ms));
    // The time to the last cell: 3 cells at 400 ms give 1200 ms.
    walked.walk_ms = static_cast<int64_t>(walk.size()) * cell_ms;
    return walked;
}

ClientWalk WorldBehaviour::WalkOf(const Hero& hero) const {
    auto it = walks_.find(hero.id);
    return it == walks_.end() ? ClientWalk(hero.cell) : it->second;
}

// The arrival cell may not be free, so the nearest free one is used. When the cell leads nowhere
// or the other side has no free cell, the hero stays and a note says why.
void WorldBehaviour::Cross(Session& session, Hero& hero, const Cell& cell) {
    std::optional<Arrival> arrival = world().Map().CrossingAt(hero.place, cell);
    if (!arrival) {
        Note(session, "a stop at " + CellText(cell) + " leads nowhere; the hero stays");
        return;
    }
    std::optional<Cell> free = world().Map().NearestFree(arrival->place, arrival->cell);
    if (!free) {
        Note(session, arrival->place.ToString() + " has no free cell; the hero stays");
        return;
    }
    Enter(session, hero, arrival->place, *free);
}

// Here loc is the destination and not the hero's location, so the packet goes through neither
// CheckPlace nor Stale. A place that does not exist or has no free cell leaves the hero where it
// is.
void WorldBehaviour::Teleport(Session& session, Hero& hero, const Packet& packet) {
    const Place place = PlaceField(packet, "loc");
    std::optional<Cell> free = world().Map().NearestFree(place, CellField(packet, "cell"));
    if (!world().Map().Exists(place) || !free) {
        Note(session, "no location " + place.ToString() + " to go to; the hero stays");
        return;
    }
    Enter(session, hero, place, *free);
}

// Three ways: a named target slot leads straight to PutOn, an item that is not of a usable class
// goes to the worn slot PickWornSlot chooses, and a usable one is used up from the bag. CheckPutOn
// has passed before, which at() and value() here depend on.
void WorldBehaviour::Use(Session& session, Hero& hero, int slot, int64_t target) {
    if (target != kNoTargetSlot) {
        PutOn(session, hero, slot, static_cast<int>(target));
        return;
    }
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(hero.inventory.at(slot).item_id);
    // The check made sure of the item and of a doll slot for equipment.
    if (!IsUsableItemClass(item->item_class)) {
        PutOn(session, hero, slot, PickWornSlot(hero, *item).value());
        return;
    }
    Note(session, "hero " + std::to_string(hero.id) + " uses item " + std::to_string(item->id) +
                      " from slot " + std::to_string(slot));
    UseBagItem(session, hero, slot);
}

// SwapWeaponSets changes the inventory and returns the slots that differ. Each is sent to the
// hero's own client, and UpdateDoll passes on those that viewers can see.
void WorldBehaviour::SwapSets(Session& session, Hero& hero) {
    const std::vector<int> changed = SwapWeaponSets(hero);
    Note(session, "hero " + std::to_string(hero.id) +
                      " swaps weapon sets: " + std::to_string(changed.size()) + " slots change");
    for (int slot : changed) {
        SendBagSlot(session, hero, slot);
        UpdateDoll(hero, slot);
    }
}

void WorldBehaviour::PutOn(Session& session, Hero& hero, int slot, int target) {
    auto worn = hero.inventory.find(target);
    // A copy, because worn points at the very entry the next line overwrites. With an axe worn and
    // a sword in the bag slot, the sword ends in the worn slot and the axe in the bag slot; with
    // nothing worn the bag slot is erased.
    const std::optional<ItemStack> taken_off =
        worn == hero.inventory.end() ? std::nullopt : std::optional<ItemStack>(worn->second);
    hero.inventory[target] = hero.inventory[slot];
    if (taken_off)
        hero.inventory[slot] = *taken_off;
    else
        hero.inventory.erase(slot);
    Note(session, "hero " + std::to_string(hero.id) + " puts on item " +
                      std::to_string(hero.inventory[target].item_id) + " in slot " + std::to_string(target));
    SendBagSlot(session, hero, target);
    SendBagSlot(session, hero, slot);
    UpdateDoll(hero, target);
}

void WorldBehaviour::TakeOff(Session& session, Hero& hero, const Packet& packet) {
    const int slot = static_cast<int>(packet.Number("slot"));
    // Copied before the erase, which destroys the stored stack. StoreInBag may spread the stack
    // over several bag slots and returns each one changed, so all of them are sent.
    const ItemStack stack = hero.inventory.at(slot);
    hero.inventory.erase(slot);
    // The check made sure of the room.
    const std::vector<int> stored =
        StoreInBag(hero, *gamedata::FindDemoItem(stack.item_id), stack.count, stack.durability).value();
    Note(session, "hero " + std::to_string(hero.id) + " takes off item " + std::to_string(stack.item_id) +
                      " from slot " + std::to_string(slot));
    SendBagSlot(session, hero, slot);
    for (int changed : stored)
        SendBagSlot(session, hero, changed);
    UpdateDoll(hero, slot);
}

// Copies the slot from the inventory to hero.items, with 0 for an empty one, so the inventory must
// be changed first. Callers may pass a bag slot: anything past the doll is ignored.
void WorldBehaviour::UpdateDoll(Hero& hero, int slot) {
    if (slot >= static_cast<int>(hero.items.size()))
        return;
    auto it = hero.inventory.find(slot);
    hero.items[slot] = it == hero.inventory.end() ? 0 : it->second.item_id;
    SendToViewers(hero, "SVP_DOLL_UPDATE",
                  {{"actor_id", hero.id}, {"item_id", hero.items[slot]}, {"slot_id", slot}});
}

// One step of a repeating round: each cell of the route, then leaving, then entering again at the
// start. A route of two cells therefore takes four steps when no cell is taken.
void WorldBehaviour::Walk(Walker& walker) {
    Hero* hero = world().FindHero(walker.hero_id);
    if (!hero)
        return;
    const std::string name = "world -- hero " + std::to_string(hero->id) + " ";
    // Where the step takes it: its own cell when it enters, the next leg's end; nowhere when it leaves.
    const std::optional<Cell> next = [&]() -> std::optional<Cell> {
        if (!walker.present)
            return walker.start;
        if (walker.next < walker.route.size())
            return walker.route[walker.next];
        return std::nullopt;
    }();
    GoingTo to{Going::kStep, next.value_or(Cell{})};
    if (next) {
        // A hero that is entering has no cell of its own yet, so none is passed for it to stay on.
        to = WalkerStep(world().Map(), hero->place, *next,
                        walker.present ? std::optional<Cell>(hero->cell) : std::nullopt, walker.waited,
                        [&](const Cell& cell) { return HeldFor(*hero, cell); });
        // Neither present nor next has changed yet, so the same leg or entry is tried again at the
        // next step.
        if (to.going == Going::kWait) {
            server_.Note(name + "waits: " + CellText(*next) + " is taken");
            return;
        }
    }
    const std::string round = to.going == Going::kRound ? "goes round: " : "";
    if (!walker.present) {
        walker.present = true;
        walker.next = 0;
        hero->cell = to.cell;
        server_.Note(name + round + "enters " + hero->place.ToString() + " at " + CellText(hero->cell));
        for (Session* viewer : Viewers(*hero))
            SendHero(*viewer, *hero);
    } else if (walker.next < walker.route.size()) {
        const Cell from = hero->cell;
        // Counted before the test for staying: a hero that gives up on a taken cell goes for the
        // following leg next time instead of trying this one for ever.
        ++walker.next;
        if (to.going == Going::kStay) {
            server_.Note(name + "stays at " + CellText(from) + ": " + CellText(*next) + " is taken");
            return;
        }
        hero->cell = to.cell;
        if (!round.empty())
            server_.Note(name + round + "steps to " + CellText(hero->cell));
        SendToViewers(*hero, "SVP_MOVE",
                      {{"actor_id", hero->id}, {"dest_pos", hero->cell}, {"second_pos", from}});
    } else {
        // From now on PresentHeroes leaves the hero out, so it neither shows to clients that enter
        // nor blocks a cell.
        walker.present = false;
        server_.Note(name + "leaves " + hero->place.ToString());
        SendToViewers(*hero, "SVP_REMOVE_ACTOR", {{"actor_id", hero->id}});
    }
}

// A hero of game server 0 is seen from all game servers; one of server 2 only by sessions of
// server 2. The hero's own connection and closed ones are skipped.
std::vector<Session*> WorldBehaviour::Viewers(const Hero& hero) {
    std::vector<Session*> viewers;
    for (const auto& session : server_.Sessions()) {
        auto it = visitors_.find(session->Id());
        if (it == visitors_.end() || !session->IsOpen() || it->second.hero_id == hero.id ||
            (hero.server_id != 0 && hero.server_id != session->ServerId()))
            continue;
        const Hero* viewer = world().FindHero(it->second.hero_id);
        if (viewer && viewer->place == hero.place)
            viewers.push_back(session.get());
    }
    return viewers;
}

// PresentHeroes can list a hero twice, when it is spawned and also selected by a connection. The
// search by pointer keeps the client from being sent the same hero again.
std::vector<const Hero*> WorldBehaviour::HeroesInView(const Session& session, const Hero& viewer) {
    std::vector<const Hero*> heroes;
    for (const Hero* hero : PresentHeroes(viewer.place))
        if (hero->id != viewer.id && (hero->server_id == 0 || hero->server_id == session.ServerId()) &&
            std::find(heroes.begin(), heroes.end(), hero) == heroes.end())
            heroes.push_back(hero);
    return heroes;
}

// The looks go first and the status after them. Both positions are hero.cell, so a hero in
// mid-walk is shown standing at its walk's end.
void WorldBehaviour::SendHero(Session& to, const Hero& hero) {
    SendHeroLooks(to, hero);
    to.Send("SVP_HERO_STATUS", {{"actor_id", hero.id},
                                {"health", hero.health},
                                {"max_health", hero.max_health},
                                {"energy", hero.energy},
                                {"max_energy", hero.max_energy},
                                {"curr_pos", hero.cell},
                                {"dest_pos", hero.cell},
                                {"speed", hero.speed}});
    if (hero.attitude)
        to.Send("SVP_UPDATE_ACTOR_ATTITUDE", {{"actor_id", hero.id}, {"attitude", *hero.attitude}});
}

// Uses the same list Enter sends from, so a hero counts as in view by the same rules. A session
// without a hero sees nobody.
bool WorldBehaviour::InView(const Session& session, uint32_t hero_id) {
    const Hero* viewer = HeroOf(session);
    if (!viewer)
        return false;
    const std::vector<const Hero*> heroes = HeroesInView(session, *viewer);
    return std::any_of(heroes.begin(), heroes.end(), [&](const Hero* hero) { return hero->id == hero_id; });
}

// Game servers are not told apart here; callers that need that filter it themselves, as
// HeroesInView does.
std::vector<std::pair<Session*, Hero*>> WorldBehaviour::InPlace(const Place& place) {
    std::vector<std::pair<Session*, Hero*>> in_place;
    for (const auto& session : server_.Sessions()) {
        auto it = visitors_.find(session->Id());
        if (it == visitors_.end() || !session->IsOpen())
            continue;
        Hero* hero = world().FindHero(it->second.hero_id);
        if (hero && hero->place == place)
            in_place.push_back({session.get(), hero});
    }
    return in_place;
}

// A hero both connected and spawned appears twice. Occupied does not mind, and HeroesInView
// removes the double.
std::vector<const Hero*> WorldBehaviour::PresentHeroes(const Place& place) {
    std::vector<const Hero*> heroes;
    for (const auto& [session, hero] : InPlace(place))
        heroes.push_back(hero);
    for (const Walker& walker : walkers_) {
        const Hero* hero = world().FindHero(walker.hero_id);
        if (walker.present && hero && hero->place == place)
            heroes.push_back(hero);
    }
    return heroes;
}

// Between heroes of servers 1 and 2 the cell is not taken, as no client sees both; if either has
// server 0, it is. Characters block whatever the server, and self keeps a figure from blocking its
// own cell.
bool WorldBehaviour::Occupied(const Place& place, const Cell& cell, uint32_t self, uint32_t server) {
    const std::vector<const Hero*> heroes = PresentHeroes(place);
    if (std::any_of(heroes.begin(), heroes.end(), [&](const Hero* hero) {
            return hero->id != self && hero->cell == cell &&
                   (server == kEveryServer || hero->server_id == kEveryServer || hero->server_id == server);
        }))
        return true;
    return npcs_.StandsOn(place, cell) || fight_.Holds(place, cell, self);
}

void WorldBehaviour::SendToViewers(const Hero& hero, std::string_view record, const FieldValues& fields) {
    for (Session* viewer : Viewers(hero))
        viewer->Send(record, fields);
}

}  // namespace

// The part of a hero's data that does not depend on where it stands: name, appearance and the worn
// items of the doll. SendHero adds health and position.
void SendHeroLooks(Session& to, const Hero& hero) {
    std::vector<Value> items(hero.items.begin(), hero.items.end());
    to.Send("SVP_HERO_PERSISTENT_DATA", {{"hero_id", hero.id}, {"name", hero.name}});
    to.Send("SVP_HERO_APPEARANCE", {{"actor_id", hero.id},
                                    {"hair_color", hero.hair_color},
                                    {"class_id", hero.class_id},
                                    {"faction_id", hero.faction},
                                    {"gender", hero.gender},
                                    {"hair_style", hero.hair_style},
                                    {"extra_slots", hero.extra_slots}});
    to.Send("SVP_HERO_DOLL", {{"hero_id", hero.id}, {"items", Value::List(std::move(items))}});
}

// Returns the first problem found, or an empty text when the hero may enter. Select turns a
// problem into a finding, AddWalker into an error.
std::string HeroWorldProblem(const World& world, const Hero& hero) {
    const gamedata::GameTables& tables = gamedata::DemoGameTables();
    const std::string id = "hero " + std::to_string(hero.id) + ": ";
    if (std::none_of(tables.classes.begin(), tables.classes.end(),
                     [&](const auto& record) { return record.id == hero.class_id; }))
        return id + "class " + std::to_string(hero.class_id) + " is not in the class table";
    if (hero.faction < 1 || hero.faction > kFactions)
        return id + "faction " + std::to_string(hero.faction) + " is not 1.." + std::to_string(kFactions);
    if (std::none_of(tables.hair_colors.begin(), tables.hair_colors.end(),
                     [&](const auto& record) { return record.id == hero.hair_color; }))
        return id + "hair colour " + std::to_string(hero.hair_color) + " is not in the hair colour table";
    // The sum may equal the maximum; only more than that is refused.
    if (kBaseBagSlots + hero.extra_slots > kMaxBagSlots)
        return id + std::to_string(hero.extra_slots) + " extra bag slots make more than " +
               std::to_string(kMaxBagSlots);
    for (size_t slot = 0; slot < hero.items.size(); ++slot) {
        // 0 marks an empty doll slot, as UpdateDoll writes it, and has no item record to look up.
        if (hero.items[slot] == 0)
            continue;
        const gamedata::ItemRecord* item = gamedata::FindDemoItem(hero.items[slot]);
        if (!item)
            return id + "item " + std::to_string(hero.items[slot]) + " is not in the items table";
        if (!FitsWornSlot(static_cast<int>(slot), *item))
            return id + "item " + std::to_string(item->id) + " does not fit doll slot " +
                   std::to_string(slot);
    }
    if (std::string problem = InventoryProblem(hero); !problem.empty())
        return id + problem;
    if (std::string problem = SkillsProblem(hero); !problem.empty())
        return id + problem;
    // The location is tested before the cell, so a missing location is reported as such and not as
    // a cell that is not free.
    if (!world.Map().Exists(hero.place))
        return id + "location " + hero.place.ToString() + " does not exist";
    if (!world.Map().IsFree(hero.place, hero.cell))
        return id + "cell " + CellText(hero.cell) + " of " + hero.place.ToString() + " is not free";
    return "";
}

// Gives the server a factory, which builds a WorldBehaviour for the server passed to it; the spawn
// lines are read and the checks added at that moment, not here.
void RegisterWorldBehaviour(Server& server) {
    server.RegisterBehaviour("world", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<WorldBehaviour>(owner); });
}

}  // namespace testserver
