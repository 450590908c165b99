// Session seeds from the test server's packet schema.
#include "tests/fuzz/stream_seeds.h"

#include <string>
#include <utility>

#include "tools/testserver/codec.h"
#include "tools/testserver/schema.h"
#include "tools/testserver/value.h"

namespace fuzz {
namespace {

using testserver::FieldValues;

// Encodes one record, looked up by its schema name. Fields left out are sent as zero, so
// Packet(name) alone gives the all-zero form used by the "record-" seeds, and a flow lists just
// the fields that matter to it.
Bytes Packet(std::string_view record, const FieldValues& fields = {}) {
    return testserver::Encode(record, fields);
}

// Lays the packets end to end with nothing between them, as one stream of received bytes. Their
// order is the order in which the session meets them, and an empty list gives an empty stream.
Bytes Join(const std::vector<Bytes>& packets) {
    Bytes all;
    for (const Bytes& packet : packets)
        all.insert(all.end(), packet.begin(), packet.end());
    return all;
}

// Every server record of the protocol up to that type, one packet each with its fields zero.
std::vector<Seed> EachRecord(testserver::Protocol protocol, int last_type) {
    // The seed name becomes a file name when the replay program writes the seeds into one folder,
    // so names have to differ within a target: a second seed of the same name would overwrite the
    // first file.
    std::vector<Seed> seeds;
    for (const testserver::Record& record : testserver::AllRecords()) {
        // Records that a client sends are left out, because the session under test is the client
        // and only receives. The limit is inclusive: with last_type 13, a record of type 13 is
        // kept and one of type 14 is not.
        if (record.protocol == protocol && record.direction == testserver::Direction::kServer &&
            record.type <= last_type)
            seeds.push_back({"record-" + record.name, testserver::Encode(record, {})});
    }
    return seeds;
}

// Builds one entry of the server list. Load and flag are the same for each server, so entries
// differ in id, name and online state, and a later status packet finds its server by srv_id.
Bytes ServerInfo(uint32_t srv_id, const char* name, int online) {
    return Packet("SVP_MASTER_GAME_SERVER_INFO",
                  {{"online", online}, {"load", 2}, {"srv_id", srv_id}, {"name", name}, {"flag", "nw"}});
}

// Builds one hero of the account's list. Id, name and class vary; the looks and the faction are
// fixed, as the hero choice flow needs just two entries that can be told apart.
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
    // Hero 1 is set up first, then its location, and only then hero 2, whose name, looks, doll and
    // status come in separate packets tied together by id 2. The status starts it at cell (8, 1)
    // bound for (6, 1), two cells away and next to hero 1 at (5, 1). The updates must follow the
    // status, since they change what it set: rank 3 becomes 4 and speed 16384 becomes 65536.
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

// One packet of each monster, corpse, object, action and local-hero record, and a fight's flow: an action
// gathered over an effect and an effects packet, a kill, corpses and objects coming and going, fog.
void AddActorSeeds(std::vector<Seed>& seeds) {
    for (const testserver::Record& record : testserver::AllRecords()) {
        const int type = record.type;
        // Picks the records by type number. The gaps are deliberate to the condition: 24 and 26
        // pass, 25 does not. The lowest type here is 18, above the limit of 13 that
        // GameStreamSeeds gives EachRecord, so the two loops never add the same record twice.
        const bool actors = type == 18 || (type >= 20 && type <= 24) || (type >= 26 && type <= 30) ||
                            (type >= 37 && type <= 40) || (type >= 43 && type <= 46) || type == 59 ||
                            type == 60 || type == 63 || type == 64;
        if (record.protocol == testserver::Protocol::kGame &&
            record.direction == testserver::Direction::kServer && actors)
            seeds.push_back({"record-" + record.name, testserver::Encode(record, {})});
    }
    const Bytes damage = {0, 5, 0, 0, 0};
    // One entry of an effects list, its values given by position in the order SVP_EFFECT names
    // them: actor 7, effect 1, then the five data bytes. The list packet below carries it twice.
    const testserver::Value hit = testserver::Value::List({7, 1, testserver::Value::Raw(damage)});
    // The action announces 3 effects, and exactly 3 follow: one in SVP_EFFECT and two in
    // SVP_EFFECTS. A changed effects_count or list would leave the action short of effects or with
    // too many. Corpse 500 comes from the kill and rots, while corpse 501 is added, passes from
    // owner 7 to 8 and is removed. The monster is added last, under the id 500 that was killed
    // before, on the cell where that actor fell.
    seeds.push_back(
        {"flow-fight",
         Join({Packet("SVP_USE_ACTION_MULTIEFFECTS",
                      {{"caller_actor_id", 500}, {"effects_count", 3}, {"action_id", 4}}),
               Packet("SVP_EFFECT",
                      {{"actor_id", 7}, {"effect_id", 1}, {"data", testserver::Value::Raw(damage)}}),
               Packet("SVP_EFFECTS", {{"count", 2}, {"effects", testserver::Value::List({hit, hit})}}),
               Packet("SVP_KILL_ACTOR", {{"actor_id", 500},
                                         {"corpse_id", 500},
                                         {"owner_id", 7},
                                         {"cell", testserver::Cell{12, 9}}}),
               Packet("SVP_ADD_CORPSE", {{"corpse_id", 501},
                                         {"cell", testserver::Cell{13, 9}},
                                         {"monster_type_id", 1},
                                         {"is_monster", 1},
                                         {"owner_id", 7}}),
               Packet("SVP_UPDATE_CORPSE", {{"corpse_id", 501}, {"owner_id", 8}}),
               Packet("SVP_ROT_CORPSE", {{"corpse_id", 500}}),
               Packet("SVP_REMOVE_CORPSE", {{"corpse_id", 501}}),
               Packet("SVP_ADD_OBJECT", {{"object_id", 600},
                                         {"object_type_id", 1},
                                         {"state", 0},
                                         {"cell", testserver::Cell{14, 9}}}),
               Packet("SVP_OBJECT_STATE", {{"object_id", 600}, {"state", 1}}),
               Packet("SVP_REMOVE_OBJECT", {{"object_id", 600}}),
               Packet("SVP_REMOVE_FOG", {{"count", 0}, {"layer", 0}}),
               Packet("SVP_ITEM_USED", {{"cooldown", 3}}),
               Packet("SVP_ADD_MONSTER", {{"actor_id", 500},
                                          {"speed", 0x10000},
                                          {"monster_type_id", 1},
                                          {"curr_pos", testserver::Cell{12, 9}},
                                          {"dest_pos", testserver::Cell{14, 9}},
                                          {"health", 20},
                                          {"max_health", 20}})})});
}

// One packet of each chat, question and ignore record, and their flow: a chat line with a sender, system
// lines with and without one, a question, the ignore list filled and emptied; then the same records cut
// short, with a length past the packet and with blocks that do not fill their templates.
void AddSocialSeeds(std::vector<Seed>& seeds) {
    // These go out alone with zero fields, so each record is also met by a session that has had no
    // other packet before it.
    for (const char* name : {"SVP_CHAT_MSG", "SVP_FORMATTED_CHAT_MSG", "SVP_DLG_FORMATTED", "SVP_IGNORE_ADD",
                             "SVP_IGNORE_REMOVE"})
        seeds.push_back({std::string("record-") + name, Packet(name)});
    using testserver::Value;
    // In the chat line the byte 0x1F parts the sender, Ann, from the text. The two formatted lines
    // differ in their parameters: string 1 gets a name and a text, string 3 a single value. Of the
    // two ignored heroes only 7 is removed, so the stream ends with 9 still on the list.
    seeds.push_back(
        {"flow-social",
         Join({Packet("SVP_CHAT_MSG", {{"text", "Ann\x1F hi"}}),
               Packet("SVP_FORMATTED_CHAT_MSG", {{"string_id", 1}, {"params", Value::List({"Ann", "hi"})}}),
               Packet("SVP_FORMATTED_CHAT_MSG", {{"string_id", 3}, {"params", Value::List({"5"})}}),
               Packet("SVP_DLG_FORMATTED", {{"dialog_id", 4}, {"params", Value::List({"Ann"})}}),
               Packet("SVP_IGNORE_ADD", {{"hero_id", 7}, {"name", "Bo"}}),
               Packet("SVP_IGNORE_ADD", {{"hero_id", 9}, {"name", "Bram"}}),
               Packet("SVP_IGNORE_REMOVE", {{"hero_id", 7}})})});
    // These packets are written byte by byte, as they have to be malformed inside. The first byte
    // is still the packet's true size, counting itself, and the second its record type: {2, 31}
    // has no body at all, and {3, 58, 1} has one byte of it. Keep the size right when editing, or
    // the packets after it in the stream no longer start where they should.
    seeds.push_back({"refused-social", Join({Bytes{2, 31}, Bytes{3, 58, 1}, Bytes{7, 31, 2, 0, 'a', 0, 'b'},
                                             Bytes{10, 58, 1, 0, 'A', 0, 'h', 0xC3, 0, 'i'},
                                             Bytes{8, 58, 99, 0, 'A', 'n', 'n', 0}, Bytes{2, 52}})});
}

// The party, its loot and the quest log: each record alone, then a party with hero 2 in view and hero 3
// out of it, their loot decided and a quest taken, advanced and done; last the records these refuse.
void AddPartySeeds(std::vector<Seed>& seeds) {
    using testserver::Value;
    // Each of these reaches a session with no party, no pending loot and no quest, which the flows
    // below never do once their first packets are in.
    for (const char* name :
         {"SVP_GROUP_UPDATE", "SVP_GROUP_ADD_HERO", "SVP_GROUP_REMOVE_HERO", "SVP_GROUP_MEMBER_UPDATE",
          "SVP_PENDING_LOOT_PRIVATE", "SVP_PENDING_LOOT_LEADER", "SVP_PENDING_LOOT_VOTE",
          "SVP_PENDING_LOOT_REMOVE", "SVP_QUEST_DIALOG_OPEN", "SVP_UPDATE_QUESTS_PROGRESS"})
        seeds.push_back({std::string("record-") + name, Packet(name)});
    // Loot 7 is offered here as private loot and comes back in the flow as a vote under the same
    // id. That is why the remove packet names a list as well as the loot id.
    const Bytes loot = Packet("SVP_PENDING_LOOT_PRIVATE", {{"item_id", 1}, {"timeout", 2}, {"loot_id", 7}});
    // EnterWorld puts hero 2 in view, while hero 3 is known only as a party member: its health,
    // location and cell come from the member update, and its location (11, 10, 0) is not the local
    // hero's (10, 10, 0). Removing actor 2 takes it out of view while it is still in the party.
    // The last packet removes hero 1, the local hero itself, after hero 3 has gone.
    seeds.push_back(
        {"flow-party",
         Join({EnterWorld(), Packet("SVP_GROUP_ADD_HERO", {{"hero_id", 2}, {"name", "Wynne"}, {"level", 3}}),
               Packet("SVP_GROUP_ADD_HERO", {{"hero_id", 3}, {"name", "Osric"}, {"level", 4}}),
               Packet("SVP_GROUP_UPDATE",
                      {{"leader_id", 1}, {"option_1", 1}, {"option_2", 2}, {"option_3", 3}}),
               Packet("SVP_GROUP_MEMBER_UPDATE", {{"hero_id", 3},
                                                  {"health_percent", 50},
                                                  {"energy_percent", 20},
                                                  {"loc", testserver::Location{11, 10, 0}},
                                                  {"cell", testserver::Cell{3, 4}},
                                                  {"inactive", 1}}),
               loot,
               Packet("SVP_PENDING_LOOT_VOTE", {{"item_id", 1}, {"timeout", 9}, {"loot_id", 7}, {"vote", 1}}),
               Packet(
                   "SVP_PENDING_LOOT_LEADER",
                   {{"item_id", 1}, {"timeout", 9}, {"loot_id", 8}, {"candidates", Value::List({1, 2, 3})}}),
               Packet("SVP_PENDING_LOOT_REMOVE", {{"list", 2}, {"loot_id", 7}}),
               Packet("SVP_REMOVE_ACTOR", {{"actor_id", 2}}),
               Packet("SVP_GROUP_REMOVE_HERO", {{"hero_id", 3}}),
               Packet("SVP_GROUP_REMOVE_HERO", {{"hero_id", 1}})})});
    // The quest starts with a dialog that can be accepted, then stands at 1 of 3 on its first
    // counter. The second dialog leaves out can_accept, which makes it zero. The final update
    // names a quest that no dialog in this stream has opened.
    seeds.push_back(
        {"flow-quest",
         Join({EnterWorld(),
               Packet("SVP_QUEST_DIALOG_OPEN", {{"name", "wolf_hunt"}, {"dialog", 1}, {"can_accept", 1}}),
               Packet("SVP_UPDATE_QUESTS_PROGRESS", {{"name", "wolf_hunt"},
                                                     {"counter_values", Value::List({1, 0, 0, 0})},
                                                     {"counter_totals", Value::List({3, 0, 0, 0})},
                                                     {"stage", 1}}),
               Packet("SVP_COMMAND", {{"command", 5}}),
               Packet("SVP_QUEST_DIALOG_OPEN", {{"name", "wolf_hunt"}, {"dialog", 2}}),
               Packet("SVP_UPDATE_QUESTS_PROGRESS", {{"name", "wolf_hunt"}, {"stage", 254}}),
               Packet("SVP_UPDATE_QUESTS_PROGRESS", {{"name", "mail_dg_01"}, {"stage", 255}})})});
    // A dialog shorter than its head and one claiming more awards than it carries; a party of eight;
    // a loot item the tables do not hold.
    Bytes party;
    // Ids 10 to 17 make eight members. Each pass joins the party so far with one more packet into
    // a new buffer, so reading and assigning the same variable is fine; on the first pass it is
    // empty.
    for (uint16_t id = 10; id < 18; ++id)
        party = Join({party, Packet("SVP_GROUP_ADD_HERO", {{"hero_id", id}, {"name", "M"}})});
    // Both dialogs give their true size in the first byte, 15 and 24, so it is their contents that
    // fail and not the packet's bounds. The second claims 200 awards, far more than its 24 bytes
    // can hold. The stream has no EnterWorld, so the eight members are added without a local hero.
    seeds.push_back(
        {"refused-party",
         Join({Bytes{15, 35, 'q', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
               Bytes{24, 35, 'q', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 200, 0, 1, 3, 0, 0, 0, 100, 0, 0, 0}, party,
               Packet("SVP_PENDING_LOOT_PRIVATE", {{"item_id", 999}, {"loot_id", 9}})})});
}

}  // namespace

std::vector<Seed> MasterStreamSeeds() {
    // The limit of 255 is the highest value a type byte can have, so it leaves out no master
    // record.
    std::vector<Seed> seeds = EachRecord(testserver::Protocol::kMaster, 255);
    // Server 2 is listed as offline with load 2, and the status packet then turns it online with
    // load 4, so it must come after the entry it changes. The hero counts go to server 1. The ping
    // arrives after the end of the list, when the list is already complete.
    seeds.push_back(
        {"flow-server-list",
         Join({Packet("SVP_MASTER_SERVER_INFO", {{"protocol", 1}}),
               Packet("SVP_MASTER_GAME_VERSION", {{"major", 0}, {"minor", 4}, {"build", 4}}),
               ServerInfo(1, "Northwind", 1), ServerInfo(2, "Southmere", 0),
               Packet("SVP_MASTER_GAME_SERVER_STATUS", {{"online", 1}, {"load", 4}, {"srv_id", 2}}),
               Packet("SVP_MASTER_GAME_SERVER_HEROES",
                      {{"heroes_first", 2}, {"heroes_second", 6}, {"srv_id", 1}}),
               Packet("SVP_MASTER_GAME_SERVERS_END"), Packet("SVP_MASTER_PING", {{"value", 7}})})});
    // All fields of an SMS entry are text, the price included. The end of the session is the last
    // packet, because anything placed behind it might never be read.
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
    // These three also occur inside EnterWorld, but there for a known hero; here they come alone,
    // with actor id 0 where the record has one.
    for (const char* record : {"SVP_UPDATE_RANK", "SVP_UPDATE_SPEED", "SVP_ARENA_STATUS"})
        seeds.push_back({std::string("record-") + record, Packet(record)});
    seeds.push_back({"flow-enter-world", EnterWorld()});
    AddActorSeeds(seeds);
    AddSocialSeeds(seeds);
    // Both heroes are sent before command 0, so the list is filled when the command arrives. They
    // differ in class, 0 and 2. The message and the pong follow, to reach the session after that
    // point.
    seeds.push_back(
        {"flow-hero-choice",
         Join({Packet("SVP_SERVER_INFO", {{"major", 0}, {"minor", 4}, {"build", 4}}),
               Packet("SVP_PING", {{"value", 3}}), Hero(1, "Aldric", 0), Hero(2, "Wynne", 2),
               Packet("SVP_COMMAND", {{"command", 0}}), Packet("SVP_MESSAGE", {{"severity", 1}, {"code", 2}}),
               Packet("SVP_PONG", {{"tick", 9}})})});
    // The heroes in view and the actors' movement.
    for (const char* name : {"SVP_REMOVE_ACTOR", "SVP_MOVE", "SVP_CHASE", "SVP_STOP", "SVP_SET_CHASE_RANGE"})
        seeds.push_back({std::string("record-") + name, Packet(name)});
    // Of the enemy ids, 2 is in view since EnterWorld and 9 was never brought in. Hero 2 is sent
    // to a cell, turned to chase hero 1, given a new range and stopped before it is removed, as
    // these packets need it to be there. Removing actor 1 comes last, since that is the local
    // hero.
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
    using testserver::Value;
    const Bytes clear_shop = Packet("SVP_COMMAND", {{"command", 6}});
    // Used by two streams: the trade flow, and the refused items, where the trade has to be open
    // before the offer with six items arrives. That offer holds 2 + 6 + 6 * 4 = 32 bytes, which is
    // its first byte.
    const Bytes open_trade = Packet("SVP_OPEN_TRADE", {{"partner_name", "Wynne"}});
    // The stock is sent before the shop is entered, and the buy and sell factors come with the
    // entering packet. They are fractions, 1.5 and 0.5, so prices have to be rounded or cut
    // somewhere.
    seeds.push_back(
        {"flow-shop", Join({clear_shop, Packet("SVP_SHOP_ITEMS", {{"items", Value::List({1, 80, 40})}}),
                            Packet("SVP_SHOP_ENTER", {{"buy_factor", 1.5}, {"sell_factor", 0.5}}),
                            Packet("SVP_COMMAND", {{"command", 1}})})});
    // Each container entry is a list of three values, where a trade entry has two. Item ids 1 and
    // 80 are used in the shop, container and trade flows alike.
    seeds.push_back(
        {"flow-container",
         Join({Packet("SVP_COMMAND", {{"command", 2}}),
               Packet("SVP_CONTAINER_ITEMS",
                      {{"items", Value::List({Value::List({80, 3, 100}), Value::List({1, 1, 60})})}}),
               Packet("SVP_COMMAND", {{"command", 4}})})});
    // The four trade commands 0 to 3 are each sent once, in the order 1, 3, 2, 0, after the
    // partner's offer of gold and two items. The repair window is opened last, when the trade
    // commands are through.
    seeds.push_back(
        {"flow-trade",
         Join({open_trade,
               Packet("SVP_TRADE_OFFER",
                      {{"gold", 950}, {"items", Value::List({Value::List({1, 37}), Value::List({80, 7})})}}),
               Packet("SVP_TRADE_COMMAND", {{"command", 1}}), Packet("SVP_TRADE_COMMAND", {{"command", 3}}),
               Packet("SVP_TRADE_COMMAND", {{"command", 2}}), Packet("SVP_TRADE_COMMAND", {{"command", 0}}),
               Packet("SVP_OPEN_REPAIR")})});
    // Records the session drops: counts past their packet, a sixth offered item, a factor that is no
    // number; then the bag, cash and durability of a hero the session does not have.
    seeds.push_back(
        {"refused-items", Join({Bytes{8, 57, 3, 0, 1, 0, 2, 0}, Bytes{8, 47, 2, 0, 80, 0, 1, 10}, open_trade,
                                Bytes{32, 67, 0,  0, 1, 0, 0,  0, 1, 0, 37, 0, 1, 0, 37, 0,
                                      1,  0,  37, 0, 1, 0, 37, 0, 1, 0, 37, 0, 1, 0, 37, 0},
                                Bytes{16, 32, 0, 0, 0, 0, 0xC0, 0x7F, 0, 0, 0x80, 0x3F, 0, 0, 0, 0},
                                Packet("SVP_MY_BAG_UPDATE", {{"item_id", 80}, {"count", 2}, {"slot_id", 20}}),
                                Packet("SVP_CASH_UPDATE", {{"gold", 10}}),
                                Packet("SVP_UPDATE_ITEM_DURABILITY", {{"slot_id", 200}})})});
    AddPartySeeds(seeds);
    return seeds;
}

}  // namespace fuzz
