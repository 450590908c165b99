// The stock ignore lists: declared by spawn lines, changed by the client's ignore packets.
#include "tools/testserver/ignore_behaviour.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testserver {

namespace {

// Keeps one list of hero ids per account and answers the three ignore packets from it. The
// constructor fills the lists from the spawn lines and throws on a malformed one; OnPacket then
// reads and changes the list of the account the session is logged in to. The lists are keyed by
// account, while the mark of a list request is keyed by session and goes when the session closes.
class IgnoreBehaviour : public Behaviour {
public:
    explicit IgnoreBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override { requested_.erase(session.Id()); }

private:
    World& world() { return server_.GetWorld(); }
    void AddSpawn(const SpawnDecl& spawn);
    void Fail(Session& session, const Packet& packet, const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    }
    void SendAdd(Session& session, const Hero& hero) {
        session.Send("SVP_IGNORE_ADD", {{"hero_id", hero.id}, {"name", hero.name}});
    }

    Server& server_;
    std::map<std::string, std::vector<uint32_t>> lists_;  // hero ids by account, in list order
    std::set<int> requested_;                             // the sessions that asked for their list
};

IgnoreBehaviour::IgnoreBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

void IgnoreBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "ignore")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage = "spawn ignore <account> heroes=<id>,...";
    if (spawn.args.size() != 3 || spawn.args[2].rfind("heroes=", 0) != 0)
        throw Error(where + usage);
    const Value account = ParseValue(spawn.args[1]);
    // A name that does not parse as text, such as one made of digits, is taken as it was written.
    const std::string name = account.type() == Value::Type::kText ? account.text() : spawn.args[1];
    if (!world().FindAccount(name))
        throw Error(where + name + " is no declared account");
    const Value heroes = ParseValue(spawn.args[2].substr(7));
    // A second line for the same account finds the list already there and adds to it.
    std::vector<uint32_t>& list = lists_[name];
    // A single id does not parse as a list, so it is wrapped into a list of one and takes the same
    // path.
    for (const Value& id : heroes.IsList() ? heroes.list() : std::vector<Value>{heroes}) {
        const Hero* hero = id.IsNumber() ? world().FindHero(static_cast<uint32_t>(id.number())) : nullptr;
        if (!hero)
            throw Error(where + id.ToString() + " names no declared hero");
        if (std::find(list.begin(), list.end(), hero->id) == list.end())
            list.push_back(hero->id);
    }
}

bool IgnoreBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name != "CLP_IGNORE_LIST_REQUEST" && name != "CLP_IGNORE_ADD" && name != "CLP_IGNORE_REMOVE")
        return false;
    // An account without a spawn line gets an empty list here, so each branch below has one to
    // work on.
    std::vector<uint32_t>& list = lists_[session.State().account];
    if (name == "CLP_IGNORE_LIST_REQUEST") {
        // The insertion fails when the session id is already in the set, which marks the repeated
        // request.
        if (!requested_.insert(session.Id()).second) {
            Fail(session, packet, "the list was requested before in this session");
            return true;
        }
        for (uint32_t id : list)
            if (const Hero* hero = world().FindHero(id))
                SendAdd(session, *hero);
        return true;
    }
    if (name == "CLP_IGNORE_ADD") {
        const std::string hero_name = packet.Text("name");
        const Hero* hero = world().FindHeroByName(hero_name);
        if (!hero) {
            server_.Note(session.Label() + " -- ignore: no hero is named \"" + hero_name + "\"");
            return true;
        }
        // A hero already on the list is not entered twice, yet the client still gets its
        // confirmation below.
        if (std::find(list.begin(), list.end(), hero->id) == list.end())
            list.push_back(hero->id);
        SendAdd(session, *hero);
        return true;
    }
    const uint32_t id = static_cast<uint32_t>(packet.Number("hero_id"));
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) {
        Fail(session, packet, "hero " + std::to_string(id) + " is not on the list");
        return true;
    }
    list.erase(it);
    session.Send("SVP_IGNORE_REMOVE", {{"hero_id", id}});
    return true;
}

}  // namespace

void RegisterIgnoreBehaviour(Server& server) {
    server.RegisterBehaviour("ignore", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<IgnoreBehaviour>(owner); });
}

}  // namespace testserver
