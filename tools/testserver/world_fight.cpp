// The stock world's fights: spawned monsters and objects, their packets on every entry, wandering,
// chasing, blows both ways, kills and corpses.
#include "tools/testserver/world_fight.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_skills.h"

namespace testserver {

namespace {

// Action kinds of CLP_ACTION.
constexpr int64_t kActionAttack = 1;
constexpr int64_t kActionUse = 3;
// The server actions and the effect the fights send.
constexpr int kUseSkill = 0;
// Action id of a hero's plain blow, sent by Attack. SkillHit sends kUseSkill together with the
// skill's id instead, while a plain blow carries skill 0.
constexpr int kHeroAttackPrimary = 2;
constexpr int kMonsterAttackMelee = 4;
constexpr int kEffectDamage = 1;
constexpr int kMonsterEnergy = 10;
// A monster's speed on the wire (16.16) and its attack's reach in steps, as SVP_ADD_MONSTER gives them.
constexpr int32_t kMonsterSpeed = 0x10000;
// Told to the clients in SVP_ADD_MONSTER and SVP_CHASE and used by Follow to decide where the
// server's copy of a chaser stops. All three have to agree, or the two sides would halt the
// monster on different cells.
constexpr size_t kMonsterReach = 1;

// Diagonal neighbours count, and so does the same cell: 10,10 is beside 11,11 and beside itself,
// but not beside 12,10.
bool Beside(const Cell& a, const Cell& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Counts a diagonal step as one, so an aggro range covers a square: from 10,10 to 13,11 is max(3,
// 1) = 3. It ignores walls and is not the length of a walk.
int Distance(const Cell& a, const Cell& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The key=value arguments of a spawn line after its kind and id.
struct SpawnArgs {
    // A key given twice keeps its last value, and a key that AddSpawn does not look up has no
    // effect.
    std::map<std::string, Value> values;

    // The pointer leads into the map, so it is good only as long as this SpawnArgs lives. Null
    // means the key was not on the line.
    const Value* Find(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

}  // namespace

// Puts the amount into bytes 1 and 2 of five, low byte first: 300 is 0x012C and gives 0, 0x2C,
// 0x01, 0, 0. Only 16 bits are carried; the fights here stay within that because hit, damage and
// the doubled skill blow end at 0x7FFF.
Value EffectAmountData(int amount) {
    return Value::Raw(
        {0, static_cast<uint8_t>(amount & 0xFF), static_cast<uint8_t>((amount >> 8) & 0xFF), 0, 0});
}

// The callbacks are this class's view of the world's heroes and of the other figures. FreeReturnId
// checks taken for being set before it calls it; viewers, occupied and walks are called unchecked
// and must be callable.
WorldFight::WorldFight(Server& server, Viewers viewers, Taken taken, Occupied occupied, Walks walks)
    : server_(server),
      viewers_(std::move(viewers)),
      taken_(std::move(taken)),
      occupied_(std::move(occupied)),
      walks_(std::move(walks)) {}

// Returns false, touching nothing, for a kind it does not spawn, so the caller can treat the line
// otherwise. A line of its own kinds is either stored whole or throws an Error naming the spawn
// line: the push into the list comes after the last check.
bool WorldFight::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() ||
        (spawn.args[0] != "monster" && spawn.args[0] != "object" && spawn.args[0] != "corpse"))
        return false;
    const bool is_monster = spawn.args[0] == "monster";
    const bool is_corpse = spawn.args[0] == "corpse";
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage = is_monster  ? "spawn monster <id> type=<t> location=x,y,z cell=x,y ..."
                              : is_corpse ? "spawn corpse <id> type=<t> location=x,y,z cell=x,y owner=<hero>"
                                          : "spawn object <id> type=<t> location=x,y,z cell=x,y [state=n]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    // Ids from kFirstReturnId up are kept out of scenarios because FreeReturnId hands them to
    // monsters that come back.
    if (!id.IsNumber() || id.number() < 1 || id.number() >= kFirstReturnId)
        throw Error(where + spawn.args[1] + " is no id of 1.." + std::to_string(kFirstReturnId - 1));
    const uint16_t spawn_id = static_cast<uint16_t>(id.number());
    SpawnArgs args;
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        if (equals == std::string::npos)
            throw Error(where + "not key=value: " + arg);
        // The split is at the first equals sign, so a later one stays part of the value.
        args.values[arg.substr(0, equals)] = ParseValue(arg.substr(equals + 1));
    }
    // Only a value from the line is held against the range; the fallback is returned as it is.
    // That lets respawn use 0 for "never" although respawn=0 on a line is refused.
    auto number = [&](const std::string& key, int64_t fallback, int64_t low, int64_t high) {
        const Value* value = args.Find(key);
        if (!value)
            return fallback;
        if (!value->IsNumber() || value->number() < low || value->number() > high)
            throw Error(where + key + " is not a number of " + std::to_string(low) + ".." +
                        std::to_string(high));
        return value->number();
    };
    // Reads pairs, so 10,12,11,12 becomes the cells 10,12 and 11,12. An empty list or an odd count
    // is refused, which also means the result has at least one cell and front() below is valid.
    auto cells = [&](const Value& value, const std::string& key) {
        std::vector<Cell> list;
        if (!value.IsList() || value.list().empty() || value.list().size() % 2 != 0)
            throw Error(where + key + " is not x,y,...");
        for (size_t k = 0; k < value.list().size(); k += 2)
            list.push_back(
                {static_cast<int>(value.list()[k].number()), static_cast<int>(value.list()[k + 1].number())});
        return list;
    };
    const Value* location = args.Find("location");
    const Value* cell = args.Find("cell");
    if (!args.Find("type") || !location || !cell)
        throw Error(where + usage);
    if (!location->IsList() || location->list().size() != 3)
        throw Error(where + "location is not x,y,z");
    const Place place{static_cast<uint8_t>(location->list()[0].number()),
                      static_cast<uint8_t>(location->list()[1].number()),
                      static_cast<uint8_t>(location->list()[2].number())};
    // Only the first pair of cell= counts.
    const Cell at = cells(*cell, "cell").front();
    const WorldMap& map = server_.GetWorld().Map();
    const bool is_object = !is_monster && !is_corpse;
    // Objects may stand on cells nobody can walk on, so for them it is enough that the cell lies
    // on the grid of an existing location. Monsters and corpses need a free cell.
    const bool on_grid =
        map.Exists(place) && at.x >= 0 && at.x < kLocationCells && at.y >= 0 && at.y < kLocationCells;
    if (is_object ? !on_grid : !map.IsFree(place, at))
        throw Error(where + "cell " + CellText(at) + " is not " + (is_object ? "a cell" : "free") + " in " +
                    place.ToString());
    // The fallback 0 is not reached, since a line without type= was refused above; type=0 fails
    // the range.
    const uint16_t type = static_cast<uint16_t>(number("type", 0, 1, 0xFFFF));
    const auto& monsters = gamedata::DemoGameTables().monsters;
    // Looked up for corpses too, because a corpse's type is the type of the monster it was.
    const bool known_monster =
        std::any_of(monsters.begin(), monsters.end(), [&](const auto& record) { return record.id == type; });

    if (is_corpse) {
        if (std::any_of(corpses_.begin(), corpses_.end(), [&](const Corpse& c) { return c.id == spawn_id; }))
            throw Error(where + "corpse " + std::to_string(spawn_id) + " is spawned twice");
        if (!known_monster)
            throw Error(where + "monster type " + std::to_string(type) + " is not in the monster table");
        const Value* owner = args.Find("owner");
        if (!owner || !owner->IsNumber() ||
            !server_.GetWorld().FindHero(static_cast<uint32_t>(owner->number())))
            throw Error(where + "owner names no declared hero");
        // A declared corpse is lootable when its line has loot=, whereas one left by a kill is
        // lootable when the monster's loot is not empty (Hit).
        Corpse corpse{spawn_id, type, place, at, static_cast<uint16_t>(owner->number()), {}, false};
        if (const Value* loot = args.Find("loot")) {
            corpse.loot = ParseLootStacks(*loot, where);
            corpse.lootable = true;
        }
        corpses_.push_back(std::move(corpse));
        return true;
    }
    if (is_object) {
        if (FindObject(spawn_id))
            throw Error(where + "object " + std::to_string(spawn_id) + " is spawned twice");
        const auto& objects = gamedata::DemoGameTables().ia_objects;
        if (std::none_of(objects.begin(), objects.end(),
                         [&](const auto& record) { return record.id == type; }))
            throw Error(where + "object type " + std::to_string(type) + " is not in the object table");
        // A state up to 3 can be declared, but a use only switches between 0 and 1: an object
        // declared with state=2 goes to 0 on its first use (OnAction).
        objects_.push_back({spawn_id, type, place, at, static_cast<uint16_t>(number("state", 0, 0, 3))});
        return true;
    }
    // Heroes and monsters share one range of numbers because both travel as actor_id. Corpses and
    // objects have id fields of their own and are checked only against their own kind.
    if (server_.GetWorld().FindHero(spawn_id) || FindMonster(spawn_id))
        throw Error(where + "monster id " + std::to_string(spawn_id) + " is taken by a hero or a monster");
    if (!known_monster)
        throw Error(where + "monster type " + std::to_string(type) + " is not in the monster table");
    Monster monster;
    monster.id = spawn_id;
    monster.type = type;
    monster.place = place;
    monster.cell = at;
    monster.start = at;
    monster.max_health = monster.health = static_cast<int>(number("health", 30, 1, 0x7FFF));
    monster.damage = static_cast<int>(number("damage", 4, 0, 0x7FFF));
    monster.hit = static_cast<int>(number("hit", 10, 0, 0x7FFF));
    // Without aggro= the range is 0, which OnTick takes as a monster that starts no chase by
    // itself and only answers blows.
    monster.aggro = static_cast<int>(number("aggro", 0, 0, kLocationCells));
    monster.step_ms = number("step", kMonsterStepMs, 1, INT32_MAX);
    monster.blow_ms = number("blow", kMonsterBlowMs, 1, INT32_MAX);
    // 0 means that a killed monster stays dead: Hit then sets no time for its return.
    monster.respawn_ms = number("respawn", 0, 1, INT32_MAX);
    if (const Value* route = args.Find("route")) {
        monster.route = cells(*route, "route");
        // Only the cells named in the route are checked, not the ones walked through between them.
        for (const Cell& leg : monster.route)
            if (!map.IsFree(place, leg))
                throw Error(where + "route cell " + CellText(leg) + " is not free in " + place.ToString());
    }
    if (const Value* loot = args.Find("loot"))
        monster.loot = ParseLootStacks(*loot, where);
    monsters_.push_back(std::move(monster));
    return true;
}

// Position and destination are both the monster's cell, so the client shows it standing there.
// While a wandering step is under way that cell is already the step's end, since Wander sets it at
// once.
void WorldFight::SendMonster(Session& to, const Monster& monster) {
    to.Send("SVP_ADD_MONSTER", {{"actor_id", monster.id},
                                {"speed", kMonsterSpeed},
                                {"monster_type_id", monster.type},
                                {"curr_pos", monster.cell},
                                {"dest_pos", monster.cell},
                                {"health", monster.health},
                                {"max_health", monster.max_health},
                                {"energy", kMonsterEnergy},
                                {"max_energy", kMonsterEnergy},
                                {"attack_range", kMonsterReach}});
}

// Tells one session what is in the hero's location, so hero.place must already be the location
// entered. Dead monsters are left out; their corpses come from the list of corpses.
void WorldFight::SendLocation(Session& session, const Hero& hero) {
    for (const Monster& monster : monsters_)
        if (monster.alive && monster.place == hero.place)
            SendMonster(session, monster);
    for (const Corpse& corpse : corpses_)
        if (corpse.place == hero.place)
            session.Send("SVP_ADD_CORPSE", {{"corpse_id", corpse.id},
                                            {"cell", corpse.cell},
                                            {"monster_type_id", corpse.type},
                                            {"is_monster", 1},
                                            {"owner_id", corpse.owner}});
    for (const Object& object : objects_)
        if (object.place == hero.place)
            session.Send("SVP_ADD_OBJECT", {{"object_id", object.id},
                                            {"object_type_id", object.type},
                                            {"state", object.state},
                                            {"cell", object.cell}});
}

// Reaches every session that viewers_ gives for the place. With nobody there nothing is sent, yet
// the callers' changes of state stand, and a later entry is told the result by SendLocation.
void WorldFight::SendToPlace(const Place& place, std::string_view record, const FieldValues& fields) {
    for (const auto& [session, hero] : viewers_(place))
        session->Send(record, fields);
}

// True means the packet is dealt with, even when nothing came of it but a note; false leaves it to
// the caller. The hero has already been put on the last cell of its walk-up, and walked tells how
// long its client still needs to get there.
bool WorldFight::OnAction(Session& session, Hero& hero, const Packet& packet, const WalkedUp& walked) {
    const int64_t kind = packet.Number("kind");
    const uint32_t target = static_cast<uint32_t>(packet.Number("target"));
    // A monster that came back has a new id. An attack that still names an old one is recognised
    // here and ends in the note below instead of being passed on as unknown.
    const bool former = std::any_of(monsters_.begin(), monsters_.end(), [&](const Monster& monster) {
        return std::find(monster.former_ids.begin(), monster.former_ids.end(), target) !=
               monster.former_ids.end();
    });
    if (kind == kActionAttack && (FindMonster(target) || former)) {
        Monster* monster = FindMonster(target);
        if (!monster || !monster->alive || monster->place != hero.place) {
            server_.Note(session.Label() + " -- an attack on " + std::to_string(target) +
                         ", no monster in view; nothing happens");
            return true;
        }
        // The client's hero is still walking, so the blow is put off until it arrives. OnTick
        // keeps the monster still until then and FirstBlow strikes, provided the hero is still on
        // attacker_stop.
        if (walked.walk_ms > 0) {
            // A chasing monster is stopped first, since otherwise its clients would go on moving
            // it away from the cell the hero walks to.
            if (monster->target != 0)
                HoldChaser(*monster);
            FightOn(*monster, hero);
            monster->first_blow_at = server_.Now() + walked.walk_ms;
            monster->attacker_stop = hero.cell;
            // Set only when the hero's own client was told of the walk-up, which ends its action.
            // FirstBlow then sends that client a chase with this range to take the attack up
            // again.
            monster->reselect = walked.told ? std::optional<int>(walked.range) : std::nullopt;
        } else {
            // The hero already stands in reach, so a blow still pending from an earlier walk-up is
            // dropped; otherwise it would fall as well.
            monster->first_blow_at = -1;
            monster->reselect.reset();
            Attack(*monster, hero);
        }
        GrowSkills(session, hero);
        return true;
    }
    if (kind == kActionUse && FindObject(target)) {
        Object* object = FindObject(target);
        if (object->place != hero.place) {
            server_.Note(session.Label() + " -- a use of " + std::to_string(target) +
                         ", no object in view; nothing happens");
            return true;
        }
        object->state = object->state == 0 ? 1 : 0;
        SendToPlace(object->place, "SVP_OBJECT_STATE", {{"object_id", object->id}, {"state", object->state}});
        return true;
    }
    return false;
}

// FightOn goes first so that the hero is on record as the attacker, whom Retaliate lets strike
// again without further clicks.
void WorldFight::Attack(Monster& monster, Hero& hero) {
    FightOn(monster, hero);
    Hit(monster, hero, kHeroAttackPrimary, 0, monster.hit);
}

// A monster has one attacker at a time, and the latest takes the place of the one before. The same
// hero attacking again keeps its running attacker_due, so further clicks do not shift the rhythm
// of its repeated blows.
void WorldFight::FightOn(Monster& monster, const Hero& hero) {
    if (monster.attacker != hero.id) {
        monster.attacker = hero.id;
        monster.attacker_due = -1;
    }
}

std::optional<Cell> WorldFight::MonsterCell(uint32_t id, const Place& place) const {
    for (const Monster& monster : monsters_)
        if (monster.id == id && monster.alive && monster.place == place)
            return monster.cell;
    return std::nullopt;
}

bool WorldFight::MonsterIn(uint32_t id, const Place& place) const {
    return MonsterCell(id, place).has_value();
}

bool WorldFight::CorpseIn(uint32_t id, const Place& place) const {
    return std::any_of(corpses_.begin(), corpses_.end(),
                       [&](const Corpse& corpse) { return corpse.id == id && corpse.place == place; });
}

// A figure passes its own id as self so that it does not stand in its own way. Objects hold their
// cell whatever self is; dead monsters and corpses hold none.
bool WorldFight::Holds(const Place& place, const Cell& cell, uint32_t self) const {
    return std::any_of(monsters_.begin(), monsters_.end(),
                       [&](const Monster& monster) {
                           return monster.alive && monster.id != self && monster.place == place &&
                                  monster.cell == cell;
                       }) ||
           std::any_of(objects_.begin(), objects_.end(),
                       [&](const Object& object) { return object.place == place && object.cell == cell; });
}

// A skill hits twice as hard as a plain blow, up to 0x7FFF: hit=10 gives 20, hit=20000 gives
// 32767. A monster that is gone or dead is passed over silently.
void WorldFight::SkillHit(Hero& hero, uint32_t monster_id, int skill_id) {
    Monster* monster = FindMonster(monster_id);
    if (!monster || !monster->alive)
        return;
    FightOn(*monster, hero);
    Hit(*monster, hero, kUseSkill, skill_id, std::min(2 * monster->hit, 0x7FFF));
}

// The action announces one effect, so exactly one SVP_EFFECT has to follow it. The amount told is
// the full blow even when less health was left.
void WorldFight::Hit(Monster& monster, Hero& hero, int action, int skill, int damage) {
    SendToPlace(
        monster.place, "SVP_USE_ACTION_MULTIEFFECTS",
        {{"caller_actor_id", hero.id}, {"effects_count", 1}, {"action_id", action}, {"skill_id", skill}});
    SendToPlace(monster.place, "SVP_EFFECT",
                {{"actor_id", monster.id}, {"effect_id", kEffectDamage}, {"data", EffectAmountData(damage)}});
    // Health stops at 0: with the defaults of 30 health and 10 a blow, the third blow kills.
    monster.health = std::max(0, monster.health - damage);
    if (monster.health > 0) {
        // A monster already after a hero keeps to that one, whoever hits it.
        if (monster.target == 0)
            Chase(monster, hero);
        return;
    }
    monster.alive = false;
    server_.Note("world -- monster " + std::to_string(monster.id) + " is killed by hero " +
                 std::to_string(hero.id));
    SendToPlace(
        monster.place, "SVP_KILL_ACTOR",
        {{"actor_id", monster.id}, {"corpse_id", monster.id}, {"owner_id", hero.id}, {"cell", monster.cell}});
    // The corpse takes over the monster's id and a copy of its loot, so what heroes take from it
    // does not lessen what the monster drops after it comes back.
    corpses_.push_back({monster.id, monster.type, monster.place, monster.cell, static_cast<uint16_t>(hero.id),
                        monster.loot, !monster.loot.empty()});
    if (monster.respawn_ms > 0)
        monster.back_at = server_.Now() + monster.respawn_ms;
    // Told last, when the corpse and the time of return are already in place for whoever hears of
    // the kill.
    server_.AnnounceKill(hero.id, monster.id, monster.type);
}

// Brings a dead monster back on its first cell with full health and a new id, and clears every
// trace of the last fight: a leftover target, attacker or pending blow would otherwise go on by
// itself.
void WorldFight::Return(Monster& monster) {
    const uint16_t corpse_id = monster.id;
    // A corpse some session has open stays, since OnOpenCorpse still needs it for that session's
    // next packets.
    const bool open = std::any_of(open_corpses_.begin(), open_corpses_.end(),
                                  [&](const auto& entry) { return entry.second == corpse_id; });
    if (Corpse* corpse = FindCorpse(corpse_id); corpse && !open) {
        SendToPlace(corpse->place, "SVP_REMOVE_CORPSE", {{"corpse_id", corpse_id}});
        std::erase_if(corpses_, [&](const Corpse& c) { return c.id == corpse_id; });
    }
    // The old id must be recorded before FreeReturnId runs, as that passes over former ids. The
    // first entry stays the id from the spawn line, which the note below names.
    monster.former_ids.push_back(monster.id);
    monster.id = FreeReturnId();
    monster.alive = true;
    monster.health = monster.max_health;
    monster.cell = monster.start;
    monster.next = 0;
    monster.target = 0;
    monster.attacker = 0;
    monster.attacker_due = -1;
    monster.first_blow_at = -1;
    monster.reselect.reset();
    monster.due = -1;
    monster.free_at = -1;
    monster.held_on.reset();
    monster.waited = 0;
    monster.back_at = -1;
    server_.Note("world -- monster " + std::to_string(monster.former_ids.front()) + " comes back as " +
                 std::to_string(monster.id) + " at " + CellText(monster.cell));
    for (const auto& [session, hero] : viewers_(monster.place))
        SendMonster(*session, monster);
}

// Gives the lowest id from kFirstReturnId up that no hero, monster, corpse, object or taken_
// holds. Former ids count as held: a monster that comes back twice while nothing else holds these
// ids is first kFirstReturnId, then kFirstReturnId + 1.
uint16_t WorldFight::FreeReturnId() const {
    auto held = [&](uint32_t id) {
        return server_.GetWorld().FindHero(id) || (taken_ && taken_(id)) ||
               std::any_of(monsters_.begin(), monsters_.end(),
                           [&](const Monster& monster) {
                               return monster.id == id ||
                                      std::find(monster.former_ids.begin(), monster.former_ids.end(), id) !=
                                          monster.former_ids.end();
                           }) ||
               std::any_of(corpses_.begin(), corpses_.end(), [&](const Corpse& c) { return c.id == id; }) ||
               std::any_of(objects_.begin(), objects_.end(), [&](const Object& o) { return o.id == id; });
    };
    uint32_t id = kFirstReturnId;
    while (id < 0xFFFF && held(id))
        ++id;
    return static_cast<uint16_t>(id);
}

// Starts from a clean state: the goal is the monster's own cell with no path, so the first Follow
// takes a walk as soon as the hero's cell differs.
void WorldFight::Chase(Monster& monster, const Hero& hero) {
    monster.target = hero.id;
    // A monster still on its way keeps the later time and chases from where that step ends. One
    // long at rest starts now, or Follow would make it walk for the time before the chase began.
    monster.free_at = std::max(monster.free_at, server_.Now());
    monster.chase_goal = monster.cell;
    monster.chase_path.clear();
    monster.came_from = monster.cell;
    monster.chase_walks = false;
    monster.held_on.reset();
    SendChase(monster, hero);
}

// The clients walk the monster after the hero by themselves on this one packet. Follow keeps the
// server's cell in step with them and sends no move for each cell.
void WorldFight::SendChase(const Monster& monster, const Hero& hero) {
    SendToPlace(monster.place, "SVP_CHASE",
                {{"actor_id", monster.id},
                 {"target_id", hero.id},
                 {"dest_pos", hero.cell},
                 {"attack_range", kMonsterReach}});
}

// Sends nothing, so the caller has to tell the clients: HoldChaser does it with a move, OnTick
// with SVP_STOP.
void WorldFight::EndChase(Monster& monster) {
    monster.target = 0;
    monster.waited = 0;
    monster.held_on.reset();
}

void WorldFight::HoldChaser(Monster& monster) {
    EndChase(monster);
    server_.Note("world -- monster " + std::to_string(monster.id) + " stops its chase at " +
                 CellText(monster.cell));
    // A move to the cell the server has for it makes the clients leave the chase and settle the
    // monster where the attacker is heading.
    SendToPlace(monster.place, "SVP_MOVE", {{"actor_id", monster.id}, {"dest_pos", monster.cell}});
}

void WorldFight::Follow(int64_t now_ms) {
    for (Monster& monster : monsters_) {
        // A monster with a pending first blow holds still for the hero walking up. When the target
        // is no longer in view nothing happens here; OnTick ends that chase when the monster is
        // next due.
        if (!monster.alive || monster.target == 0 || monster.first_blow_at >= 0)
            continue;
        if (const Hero* hero = Target(monster))
            Follow(monster, *hero, now_ms);
    }
}

// As the client's actor does: each time it reaches a cell it walks on to where the hero's client has the
// hero step, unless that is within its reach, taking a new walk only when that cell changes.
void WorldFight::Follow(Monster& monster, const Hero& hero, int64_t now_ms) {
    const WorldMap& map = server_.GetWorld().Map();
    const ClientWalk walk = walks_(hero.id);
    const int64_t cell_ms = CellWalkMs(kMonsterSpeed);
    // Catches up from the last time the monster reached a cell, however long ago the last tick
    // was. If a cell took 400 ms, free_at 1000 and now 1900 would give steps at 1000, 1400 and
    // 1800 and leave free_at at 2200.
    while (monster.free_at <= now_ms) {
        const int64_t at = monster.free_at;
        // Asked for the moment of the step, not for now, so that the path does not depend on how
        // often ticks come.
        const Cell goal = walk.NextCell(at);
        if (goal != monster.chase_goal) {
            monster.chase_path = map.Walk(monster.place, monster.cell, goal, false);
            // When no walk leads to the goal, the old goal is kept and the walk is tried again on
            // a later pass. The empty path counts as in reach below, so the monster stands
            // meanwhile.
            if (!monster.chase_path.empty() || monster.cell == goal)
                monster.chase_goal = goal;
        }
        // The path ends on the hero's cell, so one cell left means standing next to it: from 10,10
        // to 13,10 the monster takes two steps and stops at 12,10.
        const bool in_reach = monster.chase_path.size() <= kMonsterReach;
        if (monster.held_on && !in_reach && goal != *monster.held_on) {
            // The hero stepped on: the clients chase it again from where they have the monster now.
            monster.held_on.reset();
            SendChase(monster, hero);
            // The clients start this chase only when the packet comes, so no step may lie before
            // now. held_on is cleared already, so the repeated pass goes straight on to walking.
            if (at < now_ms) {
                monster.free_at = now_ms;
                continue;
            }
        }
        if (!in_reach && !monster.held_on) {
            monster.came_from = monster.cell;
            monster.chase_walks = true;
            monster.cell = monster.chase_path.front();
            monster.chase_path.erase(monster.chase_path.begin());
            monster.free_at = at + cell_ms;
            continue;
        }
        // It has stopped, but another figure holds the same cell, so it steps aside. After a step
        // aside free_at lies ahead of now and the loop ends; when no better cell exists it stays
        // and goes on below.
        if (!monster.held_on && occupied_(monster.place, monster.cell, monster.id) &&
            MoveOff(monster, goal, now_ms))
            continue;
        // The exchange clears the flag, so the stop is noted once for each walk and not on every
        // tick.
        if (std::exchange(monster.chase_walks, false))
            server_.Note("world -- monster " + std::to_string(monster.id) + " stops at " +
                         CellText(monster.cell) + " after hero " + std::to_string(hero.id));
        // Until the hero's walk next reaches a cell there is nothing to react to, so time jumps
        // there. If that is later than now, free_at becomes now, which OnTick reads as a monster
        // that has arrived and may strike.
        const std::optional<int64_t> change = walk.Arrival(at);
        if (!change || *change > now_ms) {
            monster.free_at = now_ms;
            return;
        }
        monster.free_at = *change;
    }
}

// Sends a chaser to a clear cell next to the hero; false means it keeps its cell and nothing was
// sent.
bool WorldFight::MoveOff(Monster& monster, const Cell& hero_cell, int64_t now_ms) {
    const Cell clear = BesideHero(monster, hero_cell, monster.came_from);
    if (clear == monster.cell)
        return false;
    server_.Note("world -- monster " + std::to_string(monster.id) + " stops beside hero " +
                 std::to_string(monster.target) + " at " + CellText(clear) + ": " + CellText(monster.cell) +
                 " is taken");
    // The time has to be worked out before the cell changes, because WalkMs measures from
    // monster.cell.
    monster.free_at = now_ms + WalkMs(monster, clear);
    monster.cell = clear;
    monster.chase_goal = clear;
    monster.chase_path.clear();
    monster.chase_walks = false;
    // The move ended the chase on the clients. While the hero stays on this cell the monster holds
    // its place; once the hero steps out of reach, Follow sends the chase anew.
    monster.held_on = hero_cell;
    SendToPlace(monster.place, "SVP_MOVE", {{"actor_id", monster.id}, {"dest_pos", monster.cell}});
    return true;
}

// Picks the clear cell next to the hero that is nearest to near, the cell the monster came from,
// so it stays on its own side. With the hero at 10,10 and near 8,10 that is 9,10; if taken, 10,9
// and 10,11 both have squared distance 5 and the one listed first, 10,9, wins.
Cell WorldFight::BesideHero(const Monster& monster, const Cell& hero_cell, const Cell& near) const {
    const WorldMap& map = server_.GetWorld().Map();
    auto clear = [&](const Cell& cell) {
        return map.IsFree(monster.place, cell) && !occupied_(monster.place, cell, monster.id);
    };
    auto nearest = [&](std::initializer_list<Cell> steps) -> std::optional<Cell> {
        std::optional<Cell> best;
        int best_distance = 0;
        for (const Cell& step : steps) {
            const Cell cell{hero_cell.x + step.x, hero_cell.y + step.y};
            const int dx = cell.x - near.x, dy = cell.y - near.y;
            if (clear(cell) && (!best || dx * dx + dy * dy < best_distance)) {
                best = cell;
                best_distance = dx * dx + dy * dy;
            }
        }
        return best;
    };
    // Any clear straight neighbour is preferred to a corner, even when the corner is nearer.
    if (std::optional<Cell> side = nearest({{-1, 0}, {1, 0}, {0, -1}, {0, 1}}))
        return *side;
    // With no clear cell at all the monster's own is returned, which MoveOff takes as "stay".
    return nearest({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}).value_or(monster.cell);
}

// A blow leaves the hero at least 1 health: at health 3 a damage of 4 becomes a blow of 2, and
// from then on the blows are told with amount 0.
void WorldFight::Strike(Monster& monster, Hero& hero) {
    const int blow = std::min(monster.damage, std::max(0, hero.health - 1));
    hero.health = static_cast<uint16_t>(hero.health - blow);
    SendToPlace(monster.place, "SVP_USE_ACTION_MULTIEFFECTS",
                {{"caller_actor_id", monster.id}, {"effects_count", 1}, {"action_id", kMonsterAttackMelee}});
    SendToPlace(monster.place, "SVP_EFFECT",
                {{"actor_id", hero.id}, {"effect_id", kEffectDamage}, {"data", EffectAmountData(blow)}});
}

void WorldFight::Wander(Monster& monster) {
    if (monster.route.empty())
        return;
    // The leg is not counted on until the monster gets past the wait below, so a taken cell is
    // tried again at the next step.
    const Cell next = monster.route[monster.next];
    const std::string name = "world -- monster " + std::to_string(monster.id) + " ";
    const WorldMap& map = server_.GetWorld().Map();
    const GoingTo to =
        WalkerStep(map, monster.place, next, monster.cell, monster.waited,
                   [&](const Cell& cell) { return occupied_(monster.place, cell, monster.id); });
    if (to.going == Going::kWait) {
        server_.Note(name + "waits: " + CellText(next) + " is taken");
        return;
    }
    // After the last leg the route starts over. It moves on even when the monster stays, so a leg
    // given up is skipped rather than tried again.
    monster.next = (monster.next + 1) % monster.route.size();
    if (to.going == Going::kStay) {
        server_.Note(name + "stays at " + CellText(to.cell) + ": " + CellText(next) + " is taken");
        return;
    }
    if (to.going == Going::kRound)
        server_.Note(name + "goes round: steps to " + CellText(to.cell));
    // Measured from the old cell, so it must come before the cell is set. The cell then is where
    // the step ends, and free_at is when the clients' monster gets there.
    monster.free_at = server_.Now() + WalkMs(monster, to.cell);
    monster.cell = to.cell;
    SendToPlace(monster.place, "SVP_MOVE", {{"actor_id", monster.id}, {"dest_pos", monster.cell}});
}

// Both pointers are null when the hero is not in view at that place.
std::pair<Session*, Hero*> WorldFight::FindViewer(const Place& place, uint32_t hero_id) {
    for (const auto& viewer : viewers_(place))
        if (viewer.second->id == hero_id)
            return viewer;
    return {nullptr, nullptr};
}

// Counts at least one cell, so even a move without a walk takes time and free_at lies in the
// future.
int64_t WorldFight::WalkMs(const Monster& monster, const Cell& to) const {
    const size_t cells = server_.GetWorld().Map().Walk(monster.place, monster.cell, to, false).size();
    return static_cast<int64_t>(std::max<size_t>(cells, 1)) * CellWalkMs(kMonsterSpeed);
}

Hero* WorldFight::Target(const Monster& monster) {
    return FindViewer(monster.place, monster.target).second;
}

// The blow put off by OnAction. It is dropped, and the attacker forgotten, when the hero has left
// or was sent to another cell in the meantime.
void WorldFight::FirstBlow(Monster& monster, int64_t now_ms) {
    monster.first_blow_at = -1;
    const auto [session, hero] = FindViewer(monster.place, monster.attacker);
    const std::optional<int> reselect = std::exchange(monster.reselect, std::nullopt);
    if (!hero || hero->cell != monster.attacker_stop) {
        monster.attacker = 0;
        return;
    }
    // Goes to the attacker's own client alone and before the blow, so that its hero is attacking
    // again when the blow shows.
    if (reselect)
        session->Send("SVP_CHASE", {{"actor_id", hero->id},
                                    {"target_id", monster.id},
                                    {"dest_pos", monster.cell},
                                    {"attack_range", *reselect}});
    Attack(monster, *hero);
    // If the monster strikes back, its own first blow comes a full interval after the hero's.
    monster.due = now_ms + monster.blow_ms;
}

// An attacking hero in view strikes again a blow after its last strike, or a blow after the two came to
// stand together, until the monster dies.
void WorldFight::Retaliate(Monster& monster, int64_t now_ms) {
    if (monster.attacker == 0)
        return;
    Hero* hero = FindViewer(monster.place, monster.attacker).second;
    if (!hero) {
        monster.attacker = 0;
        return;
    }
    if (!Beside(monster.cell, hero->cell)) {
        monster.attacker_due = -1;  // counted again from when they stand together
        return;
    }
    // The first tick that finds the two together only starts the count. Together at 5000 with a
    // blow of 2000 ms, the hero strikes on the first ticks at or after 7000 and, counted from that
    // strike, 2000 later.
    if (monster.attacker_due < 0) {
        monster.attacker_due = now_ms + monster.blow_ms;
        return;
    }
    if (now_ms < monster.attacker_due)
        return;
    monster.attacker_due = now_ms + monster.blow_ms;
    Attack(monster, *hero);
}

// Chasers are brought up to date first, so the distances below are taken from where the monsters
// are now. Each living monster then does at most one of its due things, and the heroes' repeated
// blows come last.
void WorldFight::OnTick(int64_t now_ms) {
    Follow(now_ms);
    for (Monster& monster : monsters_) {
        // A monster whose time has come waits, tick by tick, until its first cell is clear. Once
        // back it goes on through the rest of this pass as a living one.
        if (!monster.alive && monster.back_at >= 0 && now_ms >= monster.back_at &&
            !occupied_(monster.place, monster.start, monster.id))
            Return(monster);
        if (!monster.alive)
            continue;
        if (monster.first_blow_at >= 0) {
            // It holds still for the attacker walking up: a route or a chase would move the cell its client
            // walks to.
            if (now_ms < monster.first_blow_at)
                continue;
            FirstBlow(monster, now_ms);
            continue;
        }
        if (monster.target == 0 && monster.aggro > 0) {
            // Takes the first hero within range in the order viewers_ gives them, not the nearest.
            for (const auto& [session, hero] : viewers_(monster.place)) {
                if (Distance(hero->cell, monster.cell) <= monster.aggro) {
                    Chase(monster, *hero);
                    break;
                }
            }
        }
        // Set on the first tick after the spawn or a return, so the monster waits a full interval
        // before it acts. A chase begun later keeps a time that is already running.
        if (monster.due < 0)
            monster.due = now_ms + (monster.target ? monster.blow_ms : monster.step_ms);
        if (now_ms < monster.due)
            continue;
        if (monster.target == 0) {
            Wander(monster);
            monster.due = now_ms + monster.step_ms;
            continue;
        }
        Hero* hero = Target(monster);
        // The target has left the place or its connection is gone, so the monster stops where it
        // is and takes up its route one step later.
        if (!hero) {
            EndChase(monster);
            SendToPlace(monster.place, "SVP_STOP", {{"actor_id", monster.id}});
            monster.due = now_ms + monster.step_ms;
            continue;
        }
        // Needed again for a chase begun after the pass at the top of this tick. For the others it
        // finds nothing left to do.
        Follow(monster, *hero, now_ms);
        // It strikes only when it has finished walking and the cell the hero's client is stepping
        // on is beside it. hero.cell would not do, as that is already the end of the hero's walk.
        if (monster.free_at <= now_ms && Beside(monster.cell, walks_(hero->id).NextCell(now_ms)))
            Strike(monster, *hero);
        monster.due = now_ms + monster.blow_ms;
    }
    // A pass of its own, so every monster has moved before Retaliate looks whether it stands
    // beside its attacker.
    for (Monster& monster : monsters_)
        if (monster.alive && monster.first_blow_at < 0)
            Retaliate(monster, now_ms);
}

// Finds dead monsters too, so callers have to check alive, and only by the present id, not a
// former one.
WorldFight::Monster* WorldFight::FindMonster(uint32_t id) {
    for (Monster& monster : monsters_)
        if (monster.id == id)
            return &monster;
    return nullptr;
}

WorldFight::Object* WorldFight::FindObject(uint32_t id) {
    for (Object& object : objects_)
        if (object.id == id)
            return &object;
    return nullptr;
}

// Remembers which corpse the session has open, in place of an earlier one, since the packets that
// follow are answered for that corpse. False leaves the packet to the caller.
bool WorldFight::OnLoot(Session& session, const Hero& hero, const Packet& packet) {
    Corpse* corpse = FindCorpse(static_cast<uint32_t>(packet.Number("target")));
    if (!corpse || !corpse->lootable || !(corpse->place == hero.place))
        return false;
    open_corpses_[session.Id()] = corpse->id;
    SendLoot(session, corpse->loot);
    return true;
}

// Works on the corpse OnLoot recorded for this session. Without one, or when that corpse is gone,
// the packet is left to the caller.
bool WorldFight::OnOpenCorpse(Session& session, Hero& hero, const Packet& packet) {
    auto it = open_corpses_.find(session.Id());
    Corpse* corpse = it == open_corpses_.end() ? nullptr : FindCorpse(it->second);
    if (!corpse)
        return false;
    if (packet.name() == "CLP_LOOT_TAKE") {
        // An empty text means the units were taken. After a problem the corpse stays open as well
        // and only a finding is added.
        const std::string problem = TakeLoot(session, hero, corpse->loot, packet);
        if (!problem.empty())
            server_.AddFinding(&session, "semantics", packet.name() + ": " + problem, packet.bytes());
        return true;
    }
    if (packet.name() != "CLP_DIALOG_ANSWER")
        return false;
    // Only a finding: whatever the answer, the corpse closes below.
    if (packet.Number("answer") == 1 && LootLeft(corpse->loot))
        server_.AddFinding(&session, "semantics", packet.name() + ": answer 1 while the corpse holds units",
                           packet.bytes());
    server_.Note(session.Label() + " -- corpse " + std::to_string(corpse->id) + " closes");
    // With the entry gone Return may remove the corpse again, unless another session has it open.
    open_corpses_.erase(it);
    return true;
}

WorldFight::Corpse* WorldFight::FindCorpse(uint32_t id) {
    for (Corpse& corpse : corpses_)
        if (corpse.id == id)
            return &corpse;
    return nullptr;
}

}  // namespace testserver
