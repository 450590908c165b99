// The shared world: lookups, replacement by name or id, and the seeded random numbers.
#include "tools/testserver/world.h"

#include <algorithm>

namespace testserver {

// Computes both digests together with the name and password, so a replaced account cannot keep a
// digest of its old password.
const Account& World::AddAccount(std::string_view name, std::string_view password) {
    Account account{std::string(name), std::string(password), DoubleSha256(name), DoubleSha256(password)};
    for (Account& existing : accounts_)
        if (existing.name == name)
            return existing = account;
    // Appending may move the vector's storage, so references and pointers to accounts obtained
    // earlier must not be used after this. Replacing in place leaves them valid.
    return accounts_.emplace_back(std::move(account));
}

const Account* World::FindAccount(std::string_view name) const {
    for (const Account& account : accounts_)
        if (account.name == name)
            return &account;
    return nullptr;
}

// Compares with the digest stored by AddAccount; nothing is hashed here.
const Account* World::FindAccountByHash(const Digest& name_hash) const {
    for (const Account& account : accounts_)
        if (account.name_hash == name_hash)
            return &account;
    return nullptr;
}

GameServer& World::AddServer(const GameServer& server) {
    if (GameServer* existing = FindServer(server.id))
        return *existing = server;
    return servers_.emplace_back(server);
}

GameServer* World::FindServer(uint32_t id) {
    for (GameServer& server : servers_)
        if (server.id == id)
            return &server;
    return nullptr;
}

// A replacement overwrites the whole hero, inventory and skills included, but keeps its place in
// the order. The reference holds only until heroes are added or removed.
Hero& World::AddHero(const Hero& hero) {
    if (Hero* existing = FindHero(hero.id))
        return *existing = hero;
    return heroes_.emplace_back(hero);
}

Hero* World::FindHero(uint32_t id) {
    for (Hero& hero : heroes_)
        if (hero.id == id)
            return &hero;
    return nullptr;
}

// Names are not kept unique by AddHero; of several heroes with one name, the earliest in the list
// is returned.
const Hero* World::FindHeroByName(std::string_view name) const {
    for (const Hero& hero : heroes_)
        if (hero.name == name)
            return &hero;
    return nullptr;
}

std::optional<uint32_t> World::NextHeroId() const {
    uint32_t highest = 0;
    for (const Hero& hero : heroes_)
        highest = std::max(highest, hero.id);
    // Gaps are left alone while there is room above: ids 1, 2 and 5 give 6, and an empty world
    // gives 1.
    if (highest < kMaxHeroId)
        return highest + 1;
    for (uint32_t id = 1; id <= kMaxHeroId; ++id)
        if (!std::any_of(heroes_.begin(), heroes_.end(), [id](const Hero& hero) { return hero.id == id; }))
            return id;
    return std::nullopt;
}

// Erasing shifts the heroes behind it, so pointers to heroes have to be looked up again
// afterwards.
bool World::RemoveHero(uint32_t id) {
    return std::erase_if(heroes_, [id](const Hero& hero) { return hero.id == id; }) > 0;
}

std::vector<const Hero*> World::HeroesOf(std::string_view account, uint32_t server_id) const {
    std::vector<const Hero*> heroes;
    for (const Hero& hero : heroes_)
        if (hero.account == account && (hero.server_id == 0 || hero.server_id == server_id))
            heroes.push_back(&hero);
    return heroes;
}

const SessionCode& World::IssueSessionCode(std::string_view account, uint32_t server_id) {
    SessionCode code{std::string(account), server_id, {}};
    // Draws from the shared generator, so issuing a code also changes the random numbers that
    // follow.
    Bytes bytes = RandomBytes(code.code.size());
    std::copy(bytes.begin(), bytes.end(), code.code.begin());
    return codes_.emplace_back(std::move(code));
}

const SessionCode* World::FindSessionCode(const Digest& name_hash, uint32_t server_id) const {
    const Account* account = FindAccountByHash(name_hash);
    if (!account)
        return nullptr;
    // Codes are appended and earlier ones kept, so the search runs backwards to meet the newest
    // first.
    for (auto it = codes_.rbegin(); it != codes_.rend(); ++it)
        if (it->account == account->name && it->server_id == server_id)
            return &*it;
    return nullptr;
}

Bytes World::RandomBytes(size_t count) {
    Bytes bytes(count);
    // Takes one draw per byte and keeps its top eight bits. The same seed and the same order of
    // calls repeat the same bytes.
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random_() >> 24);
    return bytes;
}

uint32_t World::RandomBelow(uint32_t bound) {
    // A bound of 1 gives 0 but still uses up a draw; a bound of 0 would divide by zero.
    return static_cast<uint32_t>(random_() % bound);
}

}  // namespace testserver
