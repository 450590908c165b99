// The stock world's non-player characters: their spawn lines and their packets on every entry.
#include "tools/testserver/world_npcs.h"

#include <algorithm>
#include <map>
#include <string>

#include "tools/gamedata/game_tables.h"

namespace testserver {

namespace {

// Stands characters in the world from spawn lines and shows them to each hero that enters their
// location. AddSpawn reads a line, checks it against the world's heroes, map and monster table,
// and appends the character to npcs_, so heroes and locations must be in the world before the line
// is taken. SendLocation and the three lookups only read that list, by a plain scan.
constexpr int kMaxRole = 8;
// Sent as both the current and the maximum health, so the character shows unhurt.
constexpr int kNpcHealth = 100;
constexpr int kNpcEnergy = 10;

// The role of each kind of character that has one of its own.
const std::map<std::string, int, std::less<>> kKindRoles = {
    {"questgiver", kQuestGiverRole},
    {"shopkeeper", kShopkeeperRole},
    {"smith", kSmithRole},
};

}  // namespace

// AddSpawn keeps only the keys named here; one left out would be skipped silently and its default
// or a usage error would follow.
bool IsStandingKey(std::string_view key) {
    return key == "location" || key == "cell" || key == "type" || key == "role";
}

// Answers false before any checking for a line that is not its own; from then on a bad value
// throws. The character is stored last, so a line that throws leaves nothing behind.
bool WorldNpcs::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] == "hero" || spawn.args[0] == "monster" ||
        spawn.args[0] == "object")
        return false;
    std::map<std::string, Value, std::less<>> standing;
    // Arguments 0 and 1 are the kind and the id. An argument without "=" or with another key is
    // passed over, and of a repeated key the last value counts.
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        if (equals != std::string::npos && IsStandingKey(std::string_view(arg).substr(0, equals)))
            standing[arg.substr(0, equals)] = ParseValue(arg.substr(equals + 1));
    }
    const bool is_npc = spawn.args[0] == "npc";
    // Other kinds may go without a location, but an "npc" line goes on, and `numbers` below throws
    // the usage text for it.
    if (!standing.contains("location") && !is_npc)
        return false;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage =
        "spawn " + spawn.args[0] + " <id> ... location=x,y,z cell=x,y [type=<monster type>] [role=<1..8>]";
    // The fallback is returned without the range check, so the caller must pass one that is fit to
    // use.
    auto number = [&](const char* key, int64_t fallback, int64_t low, int64_t high) {
        auto it = standing.find(key);
        if (it == standing.end())
            return fallback;
        if (!it->second.IsNumber() || it->second.number() < low || it->second.number() > high)
            throw Error(where + key + " is not a number of " + std::to_string(low) + ".." +
                        std::to_string(high));
        return it->second.number();
    };
    // Throws for a missing key, a wrong count or an entry that does not fit a byte, so the callers
    // can index the result without checking.
    auto numbers = [&](const char* key, size_t count) {
        auto it = standing.find(key);
        if (it == standing.end() || !it->second.IsList() || it->second.list().size() != count ||
            !std::all_of(it->second.list().begin(), it->second.list().end(), [](const Value& value) {
                return value.IsNumber() && value.number() >= 0 && value.number() <= 0xFF;
            }))
            throw Error(where + usage);
        std::vector<uint8_t> bytes;
        for (const Value& value : it->second.list())
            bytes.push_back(static_cast<uint8_t>(value.number()));
        return bytes;
    };
    const Value id = spawn.args.size() > 1 ? ParseValue(spawn.args[1]) : Value();
    // The range is tested first, so the casts after it lose nothing and the id fits the 16 bits of
    // Npc::id. Holds refuses a second character of the same id, which keeps ids unique in npcs_.
    if (!id.IsNumber() || id.number() < 1 || id.number() > 0xFFFF ||
        server_.GetWorld().FindHero(static_cast<uint32_t>(id.number())) ||
        Holds(static_cast<uint32_t>(id.number())))
        throw Error(where + (spawn.args.size() > 1 ? spawn.args[1] : "") +
                    " is no id of 1..65535 apart from the heroes' and characters'");
    const std::vector<uint8_t> location = numbers("location", 3);
    const std::vector<uint8_t> cell = numbers("cell", 2);
    Npc npc;
    npc.id = static_cast<uint16_t>(id.number());
    npc.place = {location[0], location[1], location[2]};
    npc.cell = {cell[0], cell[1]};
    // Covers a location the map does not have and cells beyond the grid too, such as 200,5, as
    // both read as blocked.
    if (!server_.GetWorld().Map().IsFree(npc.place, npc.cell))
        throw Error(where + "cell " + CellText(npc.cell) + " is not free in " + npc.place.ToString());
    npc.type = static_cast<uint16_t>(number("type", gamedata::kDemoNpcType, 1, 0xFFFF));
    const auto& monsters = gamedata::DemoGameTables().monsters;
    // The default type goes through this check as well.
    if (std::none_of(monsters.begin(), monsters.end(),
                     [&](const auto& record) { return record.id == npc.type; }))
        throw Error(where + "type " + std::to_string(npc.type) + " is not in the monster table");
    auto kind = kKindRoles.find(spawn.args[0]);
    // Must come before the role is read: it ensures that the fallback 0, outside 1..8, is never
    // used. A kind with its own role may still be given another by role=.
    if (kind == kKindRoles.end() && !standing.contains("role"))
        throw Error(where + "a " + spawn.args[0] + " needs role=<1..8>");
    npc.role =
        static_cast<uint16_t>(number("role", kind == kKindRoles.end() ? 0 : kind->second, 1, kMaxRole));
    npcs_.push_back(npc);
    return true;
}

void WorldNpcs::SendLocation(Session& session, const Hero& hero) const {
    for (const Npc& npc : npcs_) {
        if (npc.place != hero.place)
            continue;
        // Goes first, as the two packets after it name the actor it adds. The current and the
        // destination cell are the same, so the character stands still.
        session.Send("SVP_ADD_MONSTER", {{"actor_id", npc.id},
                                         {"speed", 0x10000},
                                         {"monster_type_id", npc.type},
                                         {"curr_pos", npc.cell},
                                         {"dest_pos", npc.cell},
                                         {"health", kNpcHealth},
                                         {"max_health", kNpcHealth},
                                         {"energy", kNpcEnergy},
                                         {"max_energy", kNpcEnergy},
                                         {"attack_range", 1}});
        session.Send("SVP_UPDATE_NPC_ROLE", {{"actor_id", npc.id}, {"role", npc.role}});
        session.Send("SVP_UPDATE_ACTOR_ATTITUDE", {{"actor_id", npc.id}, {"attitude", kNpcAttitude}});
    }
}

// Looks in every location, as an id belongs to one character in the whole world; Stands also asks
// for the place.
bool WorldNpcs::Holds(uint32_t id) const {
    return std::any_of(npcs_.begin(), npcs_.end(), [id](const Npc& npc) { return npc.id == id; });
}

bool WorldNpcs::Stands(uint32_t id, const Place& place) const {
    return std::any_of(npcs_.begin(), npcs_.end(),
                       [&](const Npc& npc) { return npc.id == id && npc.place == place; });
}

// The place is compared with the cell, since the same cell coordinates occur in every location.
bool WorldNpcs::StandsOn(const Place& place, const Cell& cell) const {
    return std::any_of(npcs_.begin(), npcs_.end(),
                       [&](const Npc& npc) { return npc.place == place && npc.cell == cell; });
}

}  // namespace testserver
