// The stock smiths: smiths declared by spawn lines, and the repairs they make on the hero's inventory.
#include "tools/testserver/smith_behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/world_npcs.h"

namespace testserver {

namespace {

// Lets a hero repair items at actors that spawn lines declare as smiths. The constructor turns
// those lines into a list of ids, and OnPacket drives the rest. CLP_SELECT_HERO creates the
// connection's Visitor, a talk to a listed smith marks it as visiting, and CLP_REPAIR goes to
// Repair until a CLP_DIALOG_ANSWER ends the visit. Repair changes the hero held by the world, so
// its effects outlast the visit.
constexpr int64_t kActionTalk = 2;
constexpr int kFullDurability = 100;
// The last item class that wears.
constexpr int kLastWearingClass = 8;

// A connection's hero and whether it stands at a smith's.
struct Visitor {
    uint32_t hero_id = 0;
    bool at_smith = false;
};

class SmithBehaviour : public Behaviour {
public:
    explicit SmithBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override { visitors_.erase(session.Id()); }

private:
    void AddSpawn(const SpawnDecl& spawn);
    void Repair(Session& session, const Visitor& visitor, const Packet& packet);

    Server& server_;
    std::vector<uint32_t> smiths_;
    std::map<int, Visitor> visitors_;  // by session id, once a hero is selected
};

SmithBehaviour::SmithBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

// Lines of another kind are skipped; a malformed smith line throws an Error that names its line.
void SmithBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "smith")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage =
        "spawn smith <id> [location=x,y,z cell=x,y [type=<monster type>] [role=<1..8>]]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    // The range is checked before the narrowing cast, so a negative or huge id cannot wrap into a
    // valid one. A hero's id is refused because a talk names its target by id alone.
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        server_.GetWorld().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no free actor id");
    // Only the keys are checked, not their values. An argument without '=' counts as a key as a
    // whole.
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        if (!IsStandingKey(std::string_view(arg).substr(0, arg.find('='))))
            throw Error(where + usage + ", not " + arg);
    }
    smiths_.push_back(static_cast<uint32_t>(id.number()));
}

bool SmithBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        // Selecting again replaces the entry, which also ends a visit still open.
        visitors_[session.Id()] = {static_cast<uint32_t>(packet.Number("id")), false};
        return false;  // the world answers it
    }
    auto it = visitors_.find(session.Id());
    if (it == visitors_.end())
        return false;
    Visitor& visitor = it->second;
    if (name == "CLP_ACTION" && packet.Number("kind") == kActionTalk) {
        const uint32_t target = static_cast<uint32_t>(packet.Number("target"));
        if (std::find(smiths_.begin(), smiths_.end(), target) == smiths_.end())
            return false;
        visitor.at_smith = true;
        session.Send("SVP_OPEN_REPAIR", {});
        return true;
    }
    if (name == "CLP_REPAIR" && visitor.at_smith) {
        Repair(session, visitor, packet);
        return true;
    }
    // Without a visit the answer is passed on, since other windows are closed by the same packet.
    if (name == "CLP_DIALOG_ANSWER" && visitor.at_smith) {
        server_.Note(session.Label() + " -- the smith's window closes");
        visitor.at_smith = false;
        return true;
    }
    return false;
}

void SmithBehaviour::Repair(Session& session, const Visitor& visitor, const Packet& packet) {
    const int slot = static_cast<int>(packet.Number("slot"));
    Hero* hero = server_.GetWorld().FindHero(visitor.hero_id);
    auto fail = [&](const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    };
    // Without a hero the iterator is empty and must not be compared; the !hero test that comes
    // first in the condition sees to that.
    auto it = hero ? hero->inventory.find(slot) : std::map<int, ItemStack>::iterator{};
    if (!hero || it == hero->inventory.end() || it->second.count == 0 ||
        it->second.item_id != packet.Number("item_id")) {
        fail("slot " + std::to_string(slot) + " does not hold that item");
        return;
    }
    ItemStack& stack = it->second;
    const gamedata::ItemRecord* item = gamedata::FindDemoItem(stack.item_id);
    if (!item || item->item_class > kLastWearingClass || stack.durability >= kFullDurability) {
        fail("the item in slot " + std::to_string(slot) + " has no wear to repair");
        return;
    }
    // Worked out from the worn durability, so it has to come before the stack is set to full.
    const int64_t cost = SmithRepairCost(stack.durability, item->price);
    if (hero->gold < cost) {
        fail("the hero lacks the " + std::to_string(cost) + " gold of the repair");
        return;
    }
    hero->gold -= static_cast<uint32_t>(cost);
    stack.durability = kFullDurability;
    session.Send("SVP_UPDATE_ITEM_DURABILITY", {{"slot_id", slot}, {"durability", kFullDurability}});
    SendCash(session, *hero);
}

}  // namespace

// For durability 50 and price 101 the wear is 0.5 and the raised price 126.25, so the sum is
// 63.125 + 5 = 68.125 and the cost 68. A worn item of price 0 still costs 5.
int64_t SmithRepairCost(int durability, int64_t price) {
    if (durability >= kFullDurability)
        return 0;
    // The steps stay in float because double could fall on the other side of a whole number and
    // truncate to a different cost.
    const float wear = static_cast<float>(kFullDurability - durability) / 100.0f;
    const float sum = wear * (static_cast<float>(price) * 1.25f) + 5.0f;
    return static_cast<int64_t>(std::trunc(sum));
}

void RegisterSmithBehaviour(Server& server) {
    server.RegisterBehaviour("smiths", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<SmithBehaviour>(owner); });
}

}  // namespace testserver
