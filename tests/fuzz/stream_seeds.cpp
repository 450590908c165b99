// Session seeds from the test server's packet schema.
#include "tests/fuzz/stream_seeds.h"

#include <string>
#include <utility>

#include "tools/testserver/codec.h"
#include "tools/testserver/schema.h"

namespace fuzz {
namespace {

using testserver::FieldValues;

Bytes Packet(std::string_view record, const FieldValues& fields = {}) {
    return testserver::Encode(record, fields);
}

Bytes Join(const std::vector<Bytes>& packets) {
    Bytes all;
    for (const Bytes& packet : packets)
        all.insert(all.end(), packet.begin(), packet.end());
    return all;
}

// Every server record of the protocol up to that type, one packet each with its fields zero.
std::vector<Seed> EachRecord(testserver::Protocol protocol, int last_type) {
    std::vector<Seed> seeds;
    for (const testserver::Record& record : testserver::AllRecords()) {
        if (record.protocol == protocol && record.direction == testserver::Direction::kServer &&
            record.type <= last_type)
            seeds.push_back({"record-" + record.name, testserver::Encode(record, {})});
    }
    return seeds;
}

Bytes ServerInfo(uint32_t srv_id, const char* name, int online) {
    return Packet("SVP_MASTER_GAME_SERVER_INFO",
                  {{"online", online}, {"load", 2}, {"srv_id", srv_id}, {"name", name}, {"flag", "nw"}});
}

Bytes Hero(uint16_t id, const char* name, int class_id) {
    return Packet("SVP_ACCOUNT_HERO", {{"id", id},
                                       {"hair_color", 1},
                                       {"name", name},
                                       {"class_id", class_id},
                                       {"faction", 2},
                                       {"gender", 1},
                                       {"hair_style", 1}});
}

// The hero packets that bring the chosen hero 1 and hero 2 into location (10, 10, 0), then hero 2's
// changes.
Bytes EnterWorld() {
    return Join({Packet("SVP_INIT_HERO", {{"name", "Aldric"},
                                          {"speed", 32768},
                                          {"actor_id", 1},
                                          {"health", 30},
                                          {"max_health", 40},
                                          {"hair_color", 1},
                                          {"class_id", 1},
                                          {"faction", 2},
                                          {"extra_slots", 3}}),
                 Packet("SVP_ENTER_LOCATION",
                        {{"lpos", testserver::Cell{5, 1}}, {"wpos", testserver::Location{10, 10, 0}}}),
                 Packet("SVP_HERO_PERSISTENT_DATA", {{"hero_id", 2}, {"name", "Wynne"}}),
                 Packet("SVP_HERO_APPEARANCE",
                        {{"actor_id", 2}, {"hair_color", 1}, {"class_id", 4}, {"faction_id", 2}}),
                 Packet("SVP_HERO_DOLL", {{"hero_id", 2}}),
                 Packet("SVP_HERO_STATUS", {{"actor_id", 2},
                                            {"health", 5},
                                            {"max_health", 9},
                                            {"curr_pos", testserver::Cell{8, 1}},
                                            {"dest_pos", testserver::Cell{6, 1}},
                                            {"speed", 16384},
                                            {"rank", 3}}),
                 Packet("SVP_UPDATE_RANK", {{"actor_id", 2}, {"rank", 4}}),
                 Packet("SVP_UPDATE_SPEED", {{"actor_id", 2}, {"speed", 65536}}), Packet("SVP_ARENA_STATUS"),
                 Packet("SVP_COMMAND", {{"command", 8}})});
}

}  // namespace

std::vector<Seed> MasterStreamSeeds() {
    std::vector<Seed> seeds = EachRecord(testserver::Protocol::kMaster, 255);
    seeds.push_back(
        {"flow-server-list",
         Join({Packet("SVP_MASTER_SERVER_INFO", {{"protocol", 1}}),
               Packet("SVP_MASTER_GAME_VERSION", {{"major", 0}, {"minor", 4}, {"build", 4}}),
               ServerInfo(1, "Northwind", 1), ServerInfo(2, "Southmere", 0),
               Packet("SVP_MASTER_GAME_SERVER_STATUS", {{"online", 1}, {"load", 4}, {"srv_id", 2}}),
               Packet("SVP_MASTER_GAME_SERVER_HEROES",
                      {{"heroes_first", 2}, {"heroes_second", 6}, {"srv_id", 1}}),
               Packet("SVP_MASTER_GAME_SERVERS_END"), Packet("SVP_MASTER_PING", {{"value", 7}})})});
    seeds.push_back({"flow-sms-list",
                     Join({Packet("SVP_MASTER_ADD_SMS", {{"phone", "5551230"},
                                                         {"message", "DM GOLD"},
                                                         {"description", "100 gold"},
                                                         {"price", "1 EUR"}}),
                           Packet("SVP_MASTER_SMS_END"), Packet("SVP_MASTER_INFO_MESSAGE", {{"code", 1}}),
                           Packet("SVP_MASTER_END_SESSION")})});
    return seeds;
}

std::vector<Seed> GameStreamSeeds() {
    // The handled records; the others end in the unhandled-packet line at once.
    std::vector<Seed> seeds = EachRecord(testserver::Protocol::kGame, 13);
    for (const char* record : {"SVP_UPDATE_RANK", "SVP_UPDATE_SPEED", "SVP_ARENA_STATUS"})
        seeds.push_back({std::string("record-") + record, Packet(record)});
    seeds.push_back({"flow-enter-world", EnterWorld()});
    seeds.push_back(
        {"flow-hero-choice",
         Join({Packet("SVP_SERVER_INFO", {{"major", 0}, {"minor", 4}, {"build", 4}}),
               Packet("SVP_PING", {{"value", 3}}), Hero(1, "Aldric", 0), Hero(2, "Wynne", 2),
               Packet("SVP_COMMAND", {{"command", 0}}), Packet("SVP_MESSAGE", {{"severity", 1}, {"code", 2}}),
               Packet("SVP_PONG", {{"tick", 9}})})});
    // The heroes in view and the actors' movement.
    for (const char* name : {"SVP_REMOVE_ACTOR", "SVP_MOVE", "SVP_CHASE", "SVP_STOP", "SVP_SET_CHASE_RANGE"})
        seeds.push_back({std::string("record-") + name, Packet(name)});
    seeds.push_back(
        {"flow-world-movement",
         Join({EnterWorld(), Packet("SVP_ADD_ENEMY_HEROES", {{"ids", testserver::Value::List({2, 9})}}),
               Packet("SVP_MOVE",
                      {{"actor_id", 2}, {"dest_pos", testserver::Cell{12, 7}}, {"attack_range", 1}}),
               Packet("SVP_CHASE", {{"actor_id", 2},
                                    {"target_id", 1},
                                    {"dest_pos", testserver::Cell{3, 27}},
                                    {"attack_range", 2}}),
               Packet("SVP_SET_CHASE_RANGE", {{"actor_id", 2}, {"attack_range", 3}}),
               Packet("SVP_STOP", {{"actor_id", 2}}), Packet("SVP_REMOVE_ACTOR", {{"actor_id", 2}}),
               Packet("SVP_REMOVE_ACTOR", {{"actor_id", 1}})})});
    return seeds;
}

}  // namespace fuzz
