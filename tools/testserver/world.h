// The world the test servers share: accounts, game servers, heroes, SMS offers, the registration rules
// and the session codes handed out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/testserver/crypto.h"
#include "tools/testserver/world_map.h"

namespace testserver {

struct Account {
    std::string name;
    std::string password;
    Digest name_hash;     // DoubleSha256(name): how the client names the account
    Digest password_key;  // DoubleSha256(password): the key of the master's challenge and session codes
};

// A game server as the master lists it.
struct GameServer {
    uint32_t id = 0;
    std::string name;
    std::string flag;  // country flag name, at most 4 bytes
    uint8_t online = 1;
    uint8_t load = 0;
    uint8_t heroes_first = 0;
    uint8_t heroes_second = 0;
    uint16_t port = 0;  // the port to listen on; 0 for an ephemeral one
};

// Hero ids travel as 16-bit values.
constexpr uint32_t kMaxHeroId = 0xFFFF;

// What one inventory slot holds.
struct ItemStack {
    uint16_t item_id = 0;
    uint16_t count = 0;
    uint8_t durability = 0;
};

// What the hero knows of one skill.
struct HeroSkill {
    uint8_t level = 0;
    uint8_t progress = 0;  // percent toward the next level
};

struct Hero {
    uint32_t id = 0;  // 1..kMaxHeroId
    std::string account;
    uint32_t server_id = 0;  // 0: the hero is on every game server
    std::string name;
    uint8_t class_id = 1;
    uint8_t faction = 1;
    uint8_t gender = 0;
    uint8_t hair_style = 0;
    uint16_t hair_color = 0;
    std::array<uint16_t, 7> items{};  // visible equipment, 0 for an empty slot

    // The hero in the world (`use stock world`): where it stands and what SVP_INIT_HERO says of it.
    Place place{10, 10, 0};
    Cell cell{15, 9};
    uint16_t health = 100, max_health = 100;
    uint16_t energy = 50, max_energy = 50;
    int32_t speed = 0x10000;  // 16.16 as the packets carry it
    uint32_t gold = 0;
    uint32_t second_amount = 0;  // the second money beside the gold
    uint32_t reputation = 0;
    uint8_t extra_slots = 0;  // bag slots beyond the kBaseBagSlots every hero has
    // The arena block (ratings 1 and 2, then victories and defeats of sections 1 to 3), sent after
    // SVP_INIT_HERO when the scenario gives one.
    std::optional<std::array<int32_t, 8>> arena{};
    // The worn items (slots 0..13) and the bag (slots 14 on) by inventory slot; only slots holding
    // something. Sent after SVP_INIT_HERO; the worn slots 0..6 are also the visible equipment `items`.
    std::map<int, ItemStack> inventory{};
    // The skills the hero knows, by skill id; sent after the inventory and growing with its blows.
    std::map<uint8_t, HeroSkill> skills{};
    // The pairs of worn slots whose items the weapon-set swap exchanges; none: the swap changes nothing.
    std::vector<std::pair<int, int>> weapon_sets{};
    // The attitude (0..4) other heroes are told of whenever this hero comes into their view; none: not
    // told, and the client keeps its default.
    std::optional<uint8_t> attitude{};
};

// The highest attitude SVP_UPDATE_ACTOR_ATTITUDE carries.
constexpr int kMaxAttitude = 4;

// The first bag slot of an inventory; the slots below it are worn.
constexpr int kFirstBagSlot = 14;

// Bag slots every hero has, and the most a bag holds.
constexpr int kBaseBagSlots = 54;
constexpr int kMaxBagSlots = 134;

// An SMS purchase offer the master lists.
struct SmsOffer {
    std::string phone;        // narrow text, at most 15 bytes
    std::string message;      // what the handheld sends; at most 15 UTF-16 characters
    std::string description;  // at most 30 UTF-16 characters
    std::string price;        // at most 20 UTF-16 characters
};

// How the master treats account registrations.
struct RegistrationRules {
    // The ids the client's "channel.ini" holds; a registration carrying others is a finding. Unchecked
    // when not declared.
    std::optional<uint32_t> channel_id;
    std::optional<uint32_t> event_id;
    std::string picture_code;        // four ASCII digits asked before the answer; empty: none is asked
    std::optional<uint16_t> refuse;  // the error message code every registration gets instead of success
};

// A one-time code the master handed out for an account's visit to a game server.
struct SessionCode {
    std::string account;
    uint32_t server_id = 0;
    Digest code;
};

class World {
public:
    explicit World(uint32_t seed = 0) : random_(seed) {}

    // Restarts the random numbers of challenges, codes and everything else the servers make up.
    void Seed(uint32_t seed) { random_.seed(seed); }

    // Adds an account or replaces the one of that name.
    const Account& AddAccount(std::string_view name, std::string_view password);
    const Account* FindAccount(std::string_view name) const;
    const Account* FindAccountByHash(const Digest& name_hash) const;

    // Adds a game server or replaces the one of that id.
    GameServer& AddServer(const GameServer& server);
    GameServer* FindServer(uint32_t id);
    const std::vector<GameServer>& Servers() const { return servers_; }

    // Adds a hero or replaces the one of that id.
    Hero& AddHero(const Hero& hero);
    Hero* FindHero(uint32_t id);
    const Hero* FindHeroByName(std::string_view name) const;
    // The id a new hero gets: one above the highest, or the lowest unused one once the highest is
    // kMaxHeroId; none when every id is taken.
    std::optional<uint32_t> NextHeroId() const;
    bool RemoveHero(uint32_t id);
    // The heroes of an account on a game server, in the order they were added.
    std::vector<const Hero*> HeroesOf(std::string_view account, uint32_t server_id) const;

    void AddSmsOffer(const SmsOffer& offer) { sms_offers_.push_back(offer); }
    const std::vector<SmsOffer>& SmsOffers() const { return sms_offers_; }

    // The locations heroes walk in; empty until a world is loaded (`use stock world` loads the demo's).
    WorldMap& Map() { return map_; }
    const WorldMap& Map() const { return map_; }

    RegistrationRules& Registration() { return registration_; }
    const RegistrationRules& Registration() const { return registration_; }

    // Makes a new random session code for the account on the game server and keeps it.
    const SessionCode& IssueSessionCode(std::string_view account, uint32_t server_id);
    // The latest code issued to the account named by `name_hash` for the game server, or null.
    const SessionCode* FindSessionCode(const Digest& name_hash, uint32_t server_id) const;

    Bytes RandomBytes(size_t count);
    // A number below `bound` (bound > 0).
    uint32_t RandomBelow(uint32_t bound);

private:
    std::mt19937 random_;
    std::vector<Account> accounts_;
    std::vector<GameServer> servers_;
    std::vector<Hero> heroes_;
    std::vector<SessionCode> codes_;
    std::vector<SmsOffer> sms_offers_;
    RegistrationRules registration_;
    WorldMap map_;
};

}  // namespace testserver
