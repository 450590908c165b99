// The stock party: a party per connection with declared heroes as its other members, and the items its
// kills hold back.
#include "tools/testserver/party_behaviour.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/world_behaviour.h"

namespace testserver {

namespace {

// The most other members a party has.
constexpr size_t kMaxMembers = 7;
// The highest level of the second and third settings.
constexpr int64_t kMaxSettingLevel = 5;
// Sent as the level in each SVP_GROUP_ADD_HERO; the world's hero is not asked for one.
constexpr uint8_t kMemberLevel = 1;
// Room for a full party: the hero and its seven other members.
constexpr size_t kCandidateSlots = 8;
// The lists of SVP_PENDING_LOOT_REMOVE.
constexpr int kPrivateList = 0;
// The list numbers also serve as ScenarioLoot::list, where they choose the party's list that
// receives the item.
constexpr int kLeaderList = 1;
constexpr int kVoteList = 2;

// An item held back for the party.
struct Pending {
    // The key by which the client's decisions name the item. Zero is not used: kills count from 1,
    // and a scenario line with 0 is rejected.
    uint32_t loot_id = 0;
    uint16_t item = 0;
    uint8_t durability = 0;
    std::vector<uint32_t> candidates;  // a leader item's
    bool from_scenario = false;        // a scenario line made the hero the one to give it
    // A vote item leaves once this is true and bots_vote_at is -1, whichever comes first.
    bool hero_voted = false;
    int64_t bots_vote_at = -1;  // when the other members vote on a vote item; -1 once they have
};

// An item a `party_loot` line offers once the scenario reaches its mark.
struct ScenarioLoot {
    // One of kPrivateList, kLeaderList and kVoteList.
    int list = 0;
    Pending pending;
    // Ties the entry to the mark step that ExpandPartyLoot puts right after the packet, so the
    // item becomes pending only when the scenario has passed that packet.
    std::string mark;
    // Set at the first tick that finds the mark reached, which keeps later ticks from adding the
    // item again.
    bool offered = false;
};

using ScenarioLoots = std::vector<ScenarioLoot>;

// `spawn party leader=<hero|id> members=<id>,... [after=<ms>] [wander=<id>]`: the party the client's hero
// is taken into, once in the world and `after` ms past its choice, led by the hero or by one of the
// members; the wandering member, out of view, changes location every kWanderMs.
struct PartySpawn {
    // Chooses between the connection's own hero, whose id is not known when the line is read, and
    // the fixed id in leader.
    bool hero_leads = true;
    uint32_t leader = 0;  // a member's id while the hero does not lead
    std::vector<uint32_t> members;
    int64_t after_ms = 0;
    uint32_t wanderer = 0;  // 0: none
};

// How often the wandering member changes location.
constexpr int64_t kWanderMs = 3000;

// A connection's hero and its party.
struct Party {
    uint32_t hero_id = 0;
    // Either hero_id or one of the members while the party exists. Leads() also asks for Exists(),
    // so a value left without members gives no rights.
    uint32_t leader = 0;
    std::vector<uint32_t> members;  // the other members, in the order they joined
    // The first is 0 or 1, the other two go up to kMaxSettingLevel. They outlast the party and
    // apply to the next one of this connection.
    std::array<int64_t, 3> options{0, 1, 5};
    std::vector<Pending> private_loot;
    std::vector<Pending> vote_loot;
    std::vector<Pending> leader_loot;
    int64_t join_at = -1;     // when the spawned party takes the hero in; -1 when it does not
    int64_t next_wander = 0;  // when the wandering member changes location next

    // The members list is the sole sign of a party: the hero is not in it, and an empty list means
    // that the hero is alone.
    bool Exists() const { return !members.empty(); }
    bool Leads() const { return Exists() && leader == hero_id; }
    bool Has(uint32_t id) const { return std::find(members.begin(), members.end(), id) != members.end(); }
};

// Clamps before it scales, so the result stays within 0 to 100: 45 of 60 gives 4500 / 60 = 75, and
// 70 of 60 gives 100. The division rounds down, so 1 of 300 shows as 0. A maximum of zero or less
// gives 0 instead of a division by zero.
uint8_t Percent(int value, int max) {
    return max <= 0 ? 0 : static_cast<uint8_t>(std::clamp(value, 0, max) * 100 / max);
}

// Removes the id from the list; false when it is not there.
bool Take(std::vector<uint32_t>& ids, uint32_t id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return false;
    ids.erase(it);
    return true;
}

// An item a party kill holds back, in full condition.
Pending KillItem(uint32_t loot_id, uint16_t item) {
    Pending pending;
    pending.loot_id = loot_id;
    pending.item = item;
    pending.durability = 100;
    return pending;
}

// The pending item of that loot id in the list, or the list's end.
std::vector<Pending>::iterator FindLoot(std::vector<Pending>& list, uint32_t loot_id) {
    return std::find_if(list.begin(), list.end(), [&](const Pending& p) { return p.loot_id == loot_id; });
}

// Holds a Party record for each session from its CLP_SELECT_HERO until it closes. Packets change
// the membership, the settings and the pending items; OnKill adds items for a hero in a party;
// OnTick does whatever waits for a time or a scenario mark. Rejected packets go through Fail,
// which records a finding and sends the client nothing. The other members are heroes of the world
// without a will of their own: they join when invited and vote yes.
class PartyBehaviour : public Behaviour {
public:
    PartyBehaviour(Server& server, std::shared_ptr<ScenarioLoots> scenario_loot);

    bool OnPacket(Session& session, const Packet& packet) override;
    // Takes the membership, the settings and all pending items of the connection with it.
    void OnClose(Session& session) override { parties_.erase(session.Id()); }
    void OnKill(uint32_t hero_id, uint32_t monster_id, uint16_t monster_type) override;
    // Offers the scenario's items whose marks were reached, lets the other members vote when due, takes the
    // hero into the spawned party and moves its wandering member.
    void OnTick(int64_t now_ms) override;

private:
    World& world() { return server_.GetWorld(); }
    // Returns void, so the handlers can write `return Fail(...)` to report and leave in one
    // statement.
    void Fail(Session& session, const Packet& packet, const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    }

    void Invite(Session& session, Party& party, const Packet& packet);
    void Remove(Session& session, Party& party, const Packet& packet);
    void MakeLeader(Session& session, Party& party, const Packet& packet);
    void SetOptions(Session& session, Party& party, const Packet& packet);
    void Decide(Session& session, Party& party, const Packet& packet);
    // Puts the item into the hero's bag: the slots changed, none when it does not fit.
    std::optional<std::vector<int>> StoreForHero(const Party& party, const Pending& item);
    // The bag updates of those slots.
    void SendSlots(Session& session, const Party& party, const std::vector<int>& slots);
    // A vote item the hero and the other members voted on leaves.
    void SettleVote(Session& session, Party& party, std::vector<Pending>::iterator item);
    void AddVoteItem(Party& party, Pending item);
    void SendUpdate(Session& session, const Party& party);
    void SendMember(Session& session, const Hero& member);
    // A member who joined: what it looks like when the hero does not see it, then its state.
    void Describe(Session& session, const Hero& member);
    void Dissolve(Party& party);
    void AddSpawn(const SpawnDecl& spawn);
    // The spawned party takes the hero in.
    void Join(Session& session, Party& party);
    // The wandering member goes to the other of its two locations.
    void Wander(Session& session, const Party& party);

    Server& server_;
    // The same vector that the party_loot macro fills, so lines expanded after this object was
    // made are seen as well.
    std::shared_ptr<ScenarioLoots> scenario_loot_;
    std::map<int, Party> parties_;  // by session id, once a hero is selected
    // Set at most once, by AddSpawn; empty when no spawn line declares a party. Join and Wander
    // read it without a check, because OnTick calls them only when it is set.
    std::optional<PartySpawn> spawn_;
    std::optional<Place> wander_home_;  // the wandering member's declared location
    // One counter for all connections, so no two items from kills share an id. Scenario items
    // bring the ids written in their lines.
    uint32_t next_loot_id_ = 1;
    // The time of the latest tick, kept for OnKill, which is given no time but has to date the
    // other members' vote.
    int64_t now_ms_ = 0;
};

PartyBehaviour::PartyBehaviour(Server& server, std::shared_ptr<ScenarioLoots> scenario_loot)
    : server_(server), scenario_loot_(std::move(scenario_loot)) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

// Reads one spawn line into spawn_ and throws on the first thing that does not fit. The party is
// stored only at the end, after all checks have passed.
void PartyBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "party")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage = "spawn party leader=<hero|id> members=<id>,... [after=<ms>] [wander=<id>]";
    if (spawn_)
        throw Error(where + "one party is spawned");
    PartySpawn party;
    // Kept as text until the loop is done, because leader= may come before the members= it is
    // checked against.
    std::string leader;
    for (size_t i = 1; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos)
            throw Error(where + usage);
        const std::string key = arg.substr(0, eq);
        const Value value = ParseValue(arg.substr(eq + 1));
        if (key == "leader") {
            leader = arg.substr(eq + 1);
        } else if (key == "members") {
            // A lone id such as members=7 is no list and is wrapped into one, so both forms share
            // the loop.
            for (const Value& id : value.IsList() ? value.list() : std::vector<Value>{value}) {
                const Hero* hero =
                    id.IsNumber() ? world().FindHero(static_cast<uint32_t>(id.number())) : nullptr;
                if (!hero)
                    throw Error(where + id.ToString() + " names no declared hero");
                // Only ids of heroes found in the world get in, which later lets the wandering
                // member be looked up without a null check.
                party.members.push_back(hero->id);
            }
        } else if (key == "after" && value.IsNumber() && value.number() >= 0) {
            party.after_ms = value.number();
        } else if (key == "wander" && value.IsNumber()) {
            party.wanderer = static_cast<uint32_t>(value.number());
        } else {
            throw Error(where + usage);
        }
    }
    if (party.members.empty() || party.members.size() > kMaxMembers)
        throw Error(where + "a party has 1 to 7 other members");
    const auto member = [&party](uint32_t id) {
        return std::find(party.members.begin(), party.members.end(), id) != party.members.end();
    };
    if (leader != "hero") {
        const Value id = ParseValue(leader);
        if (!id.IsNumber() || !member(static_cast<uint32_t>(id.number())))
            throw Error(where + "the leader is the hero or one of the members");
        party.hero_leads = false;
        party.leader = static_cast<uint32_t>(id.number());
    }
    if (party.wanderer != 0) {
        if (!member(party.wanderer))
            throw Error(where + "the wandering hero is one of the members");
        // The declared place is saved now because Wander overwrites the hero's place. The wanderer
        // was found among the members above, so the lookup has a hero to return.
        wander_home_ = world().FindHero(party.wanderer)->place;
    }
    spawn_ = party;
}

// Called by OnTick once the delay is over and the hero is in the world. The client first gets the
// members one by one, then the leader and settings, then each member's looks and state. A hero
// that has formed a party by inviting in the meantime keeps that one.
void PartyBehaviour::Join(Session& session, Party& party) {
    const Hero* self = world().FindHero(party.hero_id);
    if (!self || party.Exists())
        return;
    // If the connection plays the member named as leader, that id equals hero_id and the hero
    // leads. With leader=5 members=5,6 and hero 5 selected, the party is hero 5 leading hero 6.
    party.leader = spawn_->hero_leads ? party.hero_id : spawn_->leader;
    for (uint32_t id : spawn_->members) {
        const Hero* hero = world().FindHero(id);
        // The hero itself may be among the spawned members and must not be listed as its own
        // companion.
        if (!hero || id == party.hero_id)
            continue;
        party.members.push_back(id);
        session.Send("SVP_GROUP_ADD_HERO", {{"hero_id", id}, {"name", hero->name}, {"level", kMemberLevel}});
    }
    // Each spawned member may have been passed over, and then there is no party to announce.
    if (!party.Exists())
        return;
    server_.Note(session.Label() + " -- the hero joins the party of hero " + std::to_string(party.leader));
    SendUpdate(session, party);
    for (uint32_t id : party.members)
        Describe(session, *world().FindHero(id));
}

// Moves the world's hero itself, not a copy, between its home and a neighbouring location, then
// sends its new state.
void PartyBehaviour::Wander(Session& session, const Party& party) {
    Hero* hero = world().FindHero(spawn_->wanderer);
    const Hero* self = world().FindHero(party.hero_id);
    if (!hero || !self)
        return;
    // The neighbour is one up in y, or one down if the player's hero stands there. With home at y
    // 10 it is 11, or 9 when the player is at 11, so the trip does not end where the player is.
    Place away = *wander_home_;
    away.y = static_cast<uint8_t>(away.y + 1);
    if (away == self->place)
        away.y = static_cast<uint8_t>(wander_home_->y - 1);
    // Anywhere but home counts as being away, so the next move from there leads home.
    hero->place = hero->place == *wander_home_ ? away : *wander_home_;
    server_.Note(session.Label() + " -- hero " + std::to_string(hero->id) + " goes to " +
                 hero->place.ToString());
    SendMember(session, *hero);
}

// Returns true only for the party's own packets. Whether such a packet was carried out or rejected
// with a finding makes no difference to the result.
bool PartyBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        // Selecting a hero starts from a blank record: members, settings and pending items of an
        // earlier selection in the same session are dropped.
        Party& party = parties_[session.Id()] = {};
        party.hero_id = static_cast<uint32_t>(packet.Number("id"));
        // Sets the earliest moment for joining; OnTick also waits until the hero is in the world.
        if (spawn_)
            party.join_at = server_.Now() + spawn_->after_ms;
        return false;  // the world answers it
    }
    auto it = parties_.find(session.Id());
    // Before a hero is selected there is no record, and party packets are left unhandled.
    if (it == parties_.end())
        return false;
    Party& party = it->second;
    if (name == "CLP_GROUP_INVITE")
        Invite(session, party, packet);
    else if (name == "CLP_GROUP_REMOVE")
        Remove(session, party, packet);
    else if (name == "CLP_GROUP_MAKE_LEADER")
        MakeLeader(session, party, packet);
    else if (name == "CLP_GROUP_OPTIONS")
        SetOptions(session, party, packet);
    else if (name == "CLP_PRIVATE_LOOT" || name == "CLP_LOOT_VOTE" || name == "CLP_LOOT_ASSIGN")
        Decide(session, party, packet);
    else
        return false;
    return true;
}

// The invited hero joins at once, without being asked. All checks come before the first change, so
// a rejected invitation leaves the party as it was.
void PartyBehaviour::Invite(Session& session, Party& party, const Packet& packet) {
    const uint32_t id = static_cast<uint32_t>(packet.Number("hero_id"));
    const Hero* hero = world().FindHero(id);
    // A hero with server_id 0 can be invited on any game server; others must belong to the
    // session's server.
    if (!hero || (hero->server_id != 0 && hero->server_id != session.ServerId()))
        return Fail(session, packet, "hero " + std::to_string(id) + " is not on this game server");
    if (id == party.hero_id || party.Has(id))
        return Fail(session, packet, "hero " + std::to_string(id) + " is already in the party");
    // A hero without a party passes this check, since its first invitation founds one.
    if (party.Exists() && !party.Leads())
        return Fail(session, packet, "only the leader invites");
    if (party.members.size() >= kMaxMembers)
        return Fail(session, packet, "the party is full");
    // Has to run before the new member is added: after that Exists() is true and the founder would
    // not become the leader.
    if (!party.Exists())
        party.leader = party.hero_id;
    party.members.push_back(id);
    server_.Note(session.Label() + " -- hero " + std::to_string(id) + " joins the party");
    session.Send("SVP_GROUP_ADD_HERO", {{"hero_id", id}, {"name", hero->name}, {"level", kMemberLevel}});
    SendUpdate(session, party);
    Describe(session, *hero);
}

void PartyBehaviour::Remove(Session& session, Party& party, const Packet& packet) {
    const uint32_t id = static_cast<uint32_t>(packet.Number("hero_id"));
    if (!party.Exists())
        return Fail(session, packet, "there is no party");
    // A hero removing itself leaves the party, which it may do without leading; for this
    // connection the whole party then ends.
    if (id == party.hero_id) {
        session.Send("SVP_GROUP_REMOVE_HERO", {{"hero_id", id}});
        Dissolve(party);
        return;
    }
    if (!party.Has(id))
        return Fail(session, packet, "hero " + std::to_string(id) + " is no member");
    if (!party.Leads())
        return Fail(session, packet, "only the leader removes others");
    Take(party.members, id);
    session.Send("SVP_GROUP_REMOVE_HERO", {{"hero_id", id}});
    // Without its last member the party is over, and Dissolve also clears the leader and the
    // leader's items.
    if (!party.Exists())
        Dissolve(party);
}

void PartyBehaviour::MakeLeader(Session& session, Party& party, const Packet& packet) {
    const uint32_t id = static_cast<uint32_t>(packet.Number("hero_id"));
    // The members list leaves out the hero, so naming itself fails here, and so does any id while
    // there is no party.
    if (!party.Has(id))
        return Fail(session, packet, "hero " + std::to_string(id) + " is no member");
    if (!party.Leads())
        return Fail(session, packet, "only the leader hands the lead on");
    // From here on Leads() is false, so the hero can no longer invite, remove others, change the
    // settings or give away leader items that came from kills.
    party.leader = id;
    SendUpdate(session, party);
}

void PartyBehaviour::SetOptions(Session& session, Party& party, const Packet& packet) {
    if (!party.Leads())
        return Fail(session, packet, "only the leader changes the settings");
    // Gathered and checked as a whole before they are stored, so a rejected packet does not leave
    // the settings half changed.
    const std::array<int64_t, 3> options{packet.Number("option_1"), packet.Number("option_2"),
                                         packet.Number("option_3")};
    if (options[0] > 1)
        return Fail(session, packet, "the first setting is 0 or 1");
    if (options[1] > kMaxSettingLevel || options[2] > kMaxSettingLevel)
        return Fail(session, packet, "the second and third settings are levels 0 to 5");
    party.options = options;
    SendUpdate(session, party);
}

// Handles the three decisions on pending items, each looking in its own list. An item leaves its
// list only after the decision has been accepted, so after a rejected one it is still there to be
// decided.
void PartyBehaviour::Decide(Session& session, Party& party, const Packet& packet) {
    const std::string& name = packet.name();
    const uint32_t loot_id = static_cast<uint32_t>(packet.Number("loot_id"));
    if (name == "CLP_PRIVATE_LOOT") {
        auto it = FindLoot(party.private_loot, loot_id);
        if (it == party.private_loot.end())
            return Fail(session, packet, "loot " + std::to_string(loot_id) + " is not pending for the hero");
        // Storing comes before erasing: if the bag is full the item stays pending, and the client
        // can ask again once there is room.
        const std::optional<std::vector<int>> slots = StoreForHero(party, *it);
        if (!slots)
            return Fail(session, packet, "the bag has no room for loot " + std::to_string(loot_id));
        party.private_loot.erase(it);
        server_.Note(session.Label() + " -- loot " + std::to_string(loot_id) + " is taken");
        // The client is told that the offer is gone before it gets the changed bag slots.
        session.Send("SVP_PENDING_LOOT_REMOVE", {{"list", kPrivateList}, {"loot_id", loot_id}});
        SendSlots(session, party, *slots);
        return;
    }
    if (name == "CLP_LOOT_VOTE") {
        auto it = FindLoot(party.vote_loot, loot_id);
        if (it == party.vote_loot.end())
            return Fail(session, packet, "loot " + std::to_string(loot_id) + " is not put to the vote");
        if (it->hero_voted)
            return Fail(session, packet, "the hero voted on loot " + std::to_string(loot_id) + " already");
        it->hero_voted = true;
        server_.Note(session.Label() + " -- the hero votes " + (packet.Number("vote") == 1 ? "yes" : "no") +
                     " on loot " + std::to_string(loot_id));
        // Two cases meet here: the others have voted already, or the hero had no party when the
        // item came. Otherwise the item waits for OnTick to let the others vote.
        if (it->bots_vote_at < 0)
            SettleVote(session, party, it);
        return;
    }
    auto it = FindLoot(party.leader_loot, loot_id);
    // Items from kills need the hero to lead at this moment; a scenario item can be given away
    // whether the hero leads or not.
    if (it == party.leader_loot.end() || !(party.Leads() || it->from_scenario))
        return Fail(session, packet, "loot " + std::to_string(loot_id) + " is not the leader's to give");
    const uint32_t to = static_cast<uint32_t>(packet.Number("hero_id"));
    if (std::find(it->candidates.begin(), it->candidates.end(), to) == it->candidates.end())
        return Fail(session, packet, "hero " + std::to_string(to) + " is no candidate");
    // An empty list means that no slot of this hero changes, which is the case when another member
    // gets the item. The missing value is kept for a failed store.
    std::optional<std::vector<int>> slots = std::vector<int>{};
    if (to == party.hero_id)
        slots = StoreForHero(party, *it);
    if (!slots)
        return Fail(session, packet, "the bag has no room for loot " + std::to_string(loot_id));
    party.leader_loot.erase(it);
    server_.Note(session.Label() + " -- loot " + std::to_string(loot_id) + " goes to hero " +
                 std::to_string(to));
    session.Send("SVP_PENDING_LOOT_REMOVE", {{"list", kLeaderList}, {"loot_id", loot_id}});
    SendSlots(session, party, *slots);
}

// Stores a single piece with the item's durability. The result is also empty when the hero or the
// item's demo record is not found, which the callers report as a lack of room.
std::optional<std::vector<int>> PartyBehaviour::StoreForHero(const Party& party, const Pending& item) {
    Hero* hero = world().FindHero(party.hero_id);
    const gamedata::ItemRecord* record = gamedata::FindDemoItem(item.item);
    if (!hero || !record)
        return std::nullopt;
    return StoreInBag(*hero, *record, 1, item.durability);
}

void PartyBehaviour::SendSlots(Session& session, const Party& party, const std::vector<int>& slots) {
    // The pointer is used only if there are slots to send, and those come from StoreForHero, which
    // has found the same hero.
    const Hero* hero = world().FindHero(party.hero_id);
    for (const int slot : slots)
        SendBagSlot(session, *hero, slot);
}

void PartyBehaviour::SettleVote(Session& session, Party& party, std::vector<Pending>::iterator item) {
    // Copied first because erasing the item invalidates the iterator, and the id is still needed
    // for the note and the packet.
    const uint32_t loot_id = item->loot_id;
    party.vote_loot.erase(item);
    // The vote has no winner: the item just leaves the list, and no bag is touched.
    server_.Note(session.Label() + " -- the vote on loot " + std::to_string(loot_id) + " is over");
    session.Send("SVP_PENDING_LOOT_REMOVE", {{"list", kVoteList}, {"loot_id", loot_id}});
}

void PartyBehaviour::AddVoteItem(Party& party, Pending item) {
    // Without other members there is nobody to wait for, so -1 marks their vote as done and the
    // hero's own vote settles the item.
    item.bots_vote_at = party.Exists() ? now_ms_ + kBotVoteDelayMs : -1;
    party.vote_loot.push_back(std::move(item));
}

void PartyBehaviour::OnTick(int64_t now_ms) {
    now_ms_ = now_ms;
    // An item whose mark is reached goes to every connection that has selected a hero by then. One
    // that selects a hero later does not receive it, as the entry is already marked as offered.
    for (ScenarioLoot& loot : *scenario_loot_) {
        if (loot.offered || !server_.Reached(loot.mark))
            continue;
        loot.offered = true;
        for (auto& [id, party] : parties_) {
            if (loot.list == kPrivateList)
                party.private_loot.push_back(loot.pending);
            else if (loot.list == kLeaderList)
                party.leader_loot.push_back(loot.pending);
            else
                AddVoteItem(party, loot.pending);
        }
    }
    for (const auto& owned : server_.Sessions()) {
        auto it = parties_.find(owned->Id());
        if (it == parties_.end())
            continue;
        Party& party = it->second;
        // The delay may run out while the hero is still entering the world; the join then happens
        // on the first tick that finds it there.
        if (owned->IsOpen() && owned->State().in_world) {
            if (party.join_at >= 0 && now_ms >= party.join_at) {
                // Cleared before Join runs, so the spawned party is tried once per hero selection,
                // even if Join finds nothing to do.
                party.join_at = -1;
                party.next_wander = now_ms + kWanderMs;
                Join(*owned, party);
            }
            // The moves stop when the wandering member is removed or the party is dissolved, since
            // Has() then fails.
            if (spawn_ && spawn_->wanderer != 0 && party.Has(spawn_->wanderer) && party.join_at < 0 &&
                now_ms >= party.next_wander) {
                party.next_wander = now_ms + kWanderMs;
                Wander(*owned, party);
            }
        }
        // The index advances only when the item stays. SettleVote erases the entry at i, the next
        // one slides into its place, and a step forward would skip it.
        for (size_t i = 0; i < party.vote_loot.size();) {
            Pending& item = party.vote_loot[i];
            if (item.bots_vote_at < 0 || now_ms < item.bots_vote_at) {
                ++i;
                continue;
            }
            // Marks the others' vote as done. If the hero has not voted yet, the item stays and
            // Decide settles it when that vote arrives.
            item.bots_vote_at = -1;
            for (const uint32_t member : party.members)
                server_.Note(owned->Label() + " -- hero " + std::to_string(member) + " votes yes on loot " +
                             std::to_string(item.loot_id));
            if (item.hero_voted && owned->IsOpen())
                SettleVote(*owned, party, party.vote_loot.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
}

// Holds back items for the connection whose hero struck the killing blow: always a private one and
// a vote item, and a leader item only if that hero leads. A hero without a party gets nothing
// here.
void PartyBehaviour::OnKill(uint32_t hero_id, uint32_t /*monster_id*/, uint16_t /*monster_type*/) {
    for (const auto& owned : server_.Sessions()) {
        auto it = parties_.find(owned->Id());
        if (it == parties_.end() || it->second.hero_id != hero_id || !it->second.Exists() || !owned->IsOpen())
            continue;
        Party& party = it->second;
        Session& session = *owned;
        const uint32_t private_id = next_loot_id_++;
        party.private_loot.push_back(KillItem(private_id, kPrivateLootItem));
        session.Send("SVP_PENDING_LOOT_PRIVATE", {{"item_id", kPrivateLootItem},
                                                  {"timeout", kLootTimeoutSeconds},
                                                  {"durability", 100},
                                                  {"loot_id", private_id}});
        if (party.Leads()) {
            // Ids are drawn only for items that are made: a leader's first kill uses 1, 2 and 3,
            // while that of a hero who does not lead uses 1 and 2.
            const uint32_t leader_id = next_loot_id_++;
            std::vector<uint32_t> candidates{party.hero_id};
            candidates.insert(candidates.end(), party.members.begin(), party.members.end());
            std::vector<Value> slots(candidates.begin(), candidates.end());
            // The packet's list has a fixed length: a hero with three members fills four slots,
            // and four default values make up the rest.
            slots.resize(kCandidateSlots);
            Pending item = KillItem(leader_id, kLeaderLootItem);
            // The item keeps the unpadded list, so Decide checks against real party members and
            // not against the filler.
            item.candidates = candidates;
            party.leader_loot.push_back(std::move(item));
            session.Send("SVP_PENDING_LOOT_LEADER", {{"item_id", kLeaderLootItem},
                                                     {"timeout", kLootTimeoutSeconds},
                                                     {"durability", 100},
                                                     {"loot_id", leader_id},
                                                     {"candidates", Value::List(std::move(slots))}});
        }
        const uint32_t vote_id = next_loot_id_++;
        // AddVoteItem also sets when the other members vote, counted from the latest tick.
        AddVoteItem(party, KillItem(vote_id, kVoteLootItem));
        session.Send("SVP_PENDING_LOOT_VOTE", {{"item_id", kVoteLootItem},
                                               {"timeout", kLootTimeoutSeconds},
                                               {"durability", 100},
                                               {"loot_id", vote_id},
                                               {"vote", 0}});
    }
}

void PartyBehaviour::SendUpdate(Session& session, const Party& party) {
    session.Send("SVP_GROUP_UPDATE", {{"leader_id", party.leader},
                                      {"option_1", party.options[0]},
                                      {"option_2", party.options[1]},
                                      {"option_3", party.options[2]}});
}

void PartyBehaviour::SendMember(Session& session, const Hero& member) {
    session.Send("SVP_GROUP_MEMBER_UPDATE", {{"hero_id", member.id},
                                             {"health_percent", Percent(member.health, member.max_health)},
                                             {"energy_percent", Percent(member.energy, member.max_energy)},
                                             {"loc", member.place.ToValue()},
                                             {"cell", member.cell},
                                             {"inactive", 0}});
}

void PartyBehaviour::Describe(Session& session, const Hero& member) {
    // Looks are sent only for a member outside the hero's view; the state follows in both cases.
    if (!server_.InView(session, member.id))
        SendHeroLooks(session, member);
    SendMember(session, member);
}

// The party is gone for the hero: its members and the leader's items; the settings stay, as they do for
// the client.
void PartyBehaviour::Dissolve(Party& party) {
    party.members.clear();
    party.leader = 0;
    // Leader items from kills can be given only by a leader, so they go with the party. Scenario
    // items stay, because their line lets the hero decide without leading. The private and vote
    // lists are not touched.
    std::erase_if(party.leader_loot, [](const Pending& item) { return !item.from_scenario; });
}

// `party_loot <private|vote|leader> item_id=.. timeout=.. durability=.. loot_id=.. [candidates=..]`: the
// packet that offers the item, then the mark after which the party expects its decision.
std::vector<Step> ExpandPartyLoot(const Step& step, ScenarioLoots& loots) {
    static const std::map<std::string, std::pair<int, const char*>> kLists = {
        {"private", {kPrivateList, "SVP_PENDING_LOOT_PRIVATE"}},
        {"vote", {kVoteList, "SVP_PENDING_LOOT_VOTE"}},
        {"leader", {kLeaderList, "SVP_PENDING_LOOT_LEADER"}},
    };
    const char* usage =
        "party_loot <private|vote|leader> item_id=<id> timeout=<s> durability=<0..255> loot_id=<id> "
        "[candidates=<ids>]";
    // A line without arguments takes the same way out as an unknown list name.
    auto list = step.args.empty() ? kLists.end() : kLists.find(step.args[0]);
    if (list == kLists.end())
        throw Error(usage);
    ScenarioLoot loot;
    loot.list = list->second.first;
    loot.pending.from_scenario = true;
    Step send;
    send.kind = Step::Kind::kSend;
    send.session = SessionSelector::Game();
    send.record = list->second.second;
    for (size_t i = 1; i < step.args.size(); ++i) {
        const size_t eq = step.args[i].find('=');
        if (eq == std::string::npos)
            throw Error(usage);
        const std::string name = step.args[i].substr(0, eq);
        const Value value = ParseValue(std::string_view(step.args[i]).substr(eq + 1));
        if (name == "candidates") {
            // Candidates belong to leader items only, and no more than the packet's eight slots
            // can be named.
            if (loot.list != kLeaderList || (value.IsList() && value.list().size() > kCandidateSlots))
                throw Error(usage);
            std::vector<Value> ids = value.IsList() ? value.list() : std::vector<Value>{value};
            for (const Value& id : ids) {
                if (!id.IsNumber())
                    throw Error(usage);
                loot.pending.candidates.push_back(static_cast<uint32_t>(id.number()));
            }
            // Padding comes after the ids were copied into the pending item, so only the packet's
            // field carries the filler values.
            ids.resize(kCandidateSlots);
            send.fields.emplace_back(name, Value::List(std::move(ids)));
            continue;
        }
        // Names are checked here, so the chain below needs no last branch: timeout falls through
        // it, since it is sent to the client but not kept with the item.
        if (!value.IsNumber() ||
            (name != "item_id" && name != "timeout" && name != "durability" && name != "loot_id"))
            throw Error(usage);
        if (name == "item_id")
            loot.pending.item = static_cast<uint16_t>(value.number());
        else if (name == "durability")
            loot.pending.durability = static_cast<uint8_t>(value.number());
        else if (name == "loot_id")
            loot.pending.loot_id = static_cast<uint32_t>(value.number());
        send.fields.emplace_back(name, value);
    }
    // Both start at 0 in Pending, so this catches a parameter left out as well as one given as 0.
    if (loot.pending.loot_id == 0 || loot.pending.item == 0)
        throw Error(usage);
    // List number and loot id form the label: a private item with loot id 7 waits for "party_loot
    // 0 7".
    loot.mark = "party_loot " + std::to_string(loot.list) + " " + std::to_string(loot.pending.loot_id);
    Step mark;
    mark.kind = Step::Kind::kMark;
    // Copied into the step before loot is moved from below.
    mark.label = loot.mark;
    loots.push_back(std::move(loot));
    // The order matters: the mark is reached after the packet's step, so the item is not pending
    // before its offer.
    return {send, mark};
}

}  // namespace

void RegisterPartyBehaviour(Server& server) {
    // Owned jointly by the two lambdas and by each PartyBehaviour made from the first, so it lives
    // as long as any of them. It is the only link between the macro and the behaviour.
    auto loots = std::make_shared<ScenarioLoots>();
    server.RegisterBehaviour("party", SessionKind::kGame, [loots](Server& owner) {
        return std::make_unique<PartyBehaviour>(owner, loots);
    });
    server.RegisterMacro("party_loot", [loots](const Step& step) { return ExpandPartyLoot(step, *loots); });
}

}  // namespace testserver
