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
    std::vector<Seed> seeds = EachRecord(testserver::Protocol::kGame, 6);
    seeds.push_back(
        {"flow-hero-choice",
         Join({Packet("SVP_SERVER_INFO", {{"major", 0}, {"minor", 4}, {"build", 4}}),
               Packet("SVP_PING", {{"value", 3}}), Hero(1, "Aldric", 0), Hero(2, "Wynne", 2),
               Packet("SVP_COMMAND", {{"command", 0}}), Packet("SVP_MESSAGE", {{"severity", 1}, {"code", 2}}),
               Packet("SVP_PONG", {{"tick", 9}})})});
    // The heroes in view and the actors' movement.
    for (const char* name : {"SVP_ADD_ENEMY_HEROES", "SVP_REMOVE_ACTOR", "SVP_MOVE", "SVP_CHASE", "SVP_STOP",
                             "SVP_SET_CHASE_RANGE"})
        seeds.push_back({std::string("record-") + name, Packet(name)});
    seeds.push_back(
        {"flow-world-movement",
         Join({Packet("SVP_ADD_ENEMY_HEROES", {{"ids", testserver::Value::List({4, 9})}}),
               Packet("SVP_MOVE", {{"actor_id", 4}, {"dest_pos", testserver::Cell{12, 7}}, {"attack_range", 1}}),
               Packet("SVP_CHASE",
                      {{"actor_id", 4}, {"target_id", 9}, {"dest_pos", testserver::Cell{3, 27}}, {"attack_range", 2}}),
               Packet("SVP_SET_CHASE_RANGE", {{"actor_id", 4}, {"attack_range", 3}}),
               Packet("SVP_STOP", {{"actor_id", 4}}), Packet("SVP_REMOVE_ACTOR", {{"actor_id", 9}})})});
    return seeds;
}

}  // namespace fuzz
