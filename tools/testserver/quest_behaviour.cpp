// The stock quests: givers declared by spawn lines, the quests each connection's hero takes, its kills
// counted for them, their stored dialog, completion and abandonment.
#include "tools/testserver/quest_behaviour.h"

#include <algorithm>
#include <map>
#include <vector>

namespace testserver {

namespace {

constexpr int64_t kActionTalk = 2;
constexpr size_t kMaxCounters = 4;
// SVP_COMMAND: store the next quest dialog.
constexpr int kSaveQuestDialog = 5;
// SVP_QUEST_DIALOG_OPEN: the dialogs of an offer and of a finished task; the award kind of gold.
constexpr int kOfferDialog = 1;
constexpr int kDoneDialog = 2;
constexpr int kAwardGold = 3;
// Stages of SVP_UPDATE_QUESTS_PROGRESS.
constexpr int kStageTask = 1;
constexpr int kStageReturn = 2;
constexpr int kStageCompleted = 254;
constexpr int kStageAbandoned = 255;

struct Counter {
    uint16_t monster_type = 0;
    int total = 0;
};

struct Giver {
    uint32_t id = 0;
    std::string quest;
    std::vector<Counter> counters;
    uint32_t gold = 0;
};

// A quest the hero holds.
struct Held {
    const Giver* giver = nullptr;
    int stage = kStageTask;
    std::vector<int> values;
};

// A connection's hero and its quests.
struct Adventurer {
    uint32_t hero_id = 0;
    const Giver* offered = nullptr;  // the giver whose offer is open
    std::map<std::string, Held> quests;
    std::vector<std::string> done;
};

class QuestBehaviour : public Behaviour {
public:
    explicit QuestBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override { adventurers_.erase(session.Id()); }
    void OnKill(uint32_t hero_id, uint32_t monster_id, uint16_t monster_type) override;

private:
    void AddSpawn(const SpawnDecl& spawn);
    void Talk(Session& session, Adventurer& adventurer, const Giver& giver);
    void SendDialog(Session& session, const Giver& giver, int dialog, bool can_accept);
    void SendProgress(Session& session, const std::string& quest, int stage, const Held* held);

    Server& server_;
    std::vector<Giver> givers_;
    std::map<int, Adventurer> adventurers_;  // by session id, once a hero is selected
};

QuestBehaviour::QuestBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

void QuestBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "questgiver")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage = "spawn questgiver <id> quest=<name> kills=<type>:<count>,... [gold=<n>]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        server_.GetWorld().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no free actor id");
    Giver giver{static_cast<uint32_t>(id.number()), {}, {}, 0};
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const std::string text = equals == std::string::npos ? "" : arg.substr(equals + 1);
        const Value value = ParseValue(text);
        if (key == "quest" && !text.empty() && text.size() <= 10) {
            giver.quest = value.type() == Value::Type::kText ? value.text() : text;
        } else if (key == "gold" && value.IsNumber() && value.number() >= 0) {
            giver.gold = static_cast<uint32_t>(value.number());
        } else if (key == "kills") {
            const std::vector<Value> list =
                value.IsList() && !value.list().empty() && value.list()[0].IsList()
                    ? value.list()
                    : std::vector<Value>{value};
            for (const Value& element : list) {
                const std::vector<Value>& pair = element.list();
                if (pair.size() != 2 || !pair[0].IsNumber() || pair[0].number() < 1 ||
                    pair[0].number() > 0xFFFF || pair[1].number() < 1 || pair[1].number() > 0xFFFF)
                    throw Error(where + "kills " + element.ToString() + " is not <type>:<1..65535>");
                giver.counters.push_back(
                    {static_cast<uint16_t>(pair[0].number()), static_cast<int>(pair[1].number())});
            }
        } else {
            throw Error(where + usage + ", not " + arg);
        }
    }
    if (giver.quest.empty() || giver.counters.empty() || giver.counters.size() > kMaxCounters)
        throw Error(where + usage + " (a name of 1..10 bytes, 1..4 counters)");
    givers_.push_back(std::move(giver));
}

bool QuestBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        adventurers_[session.Id()] = {static_cast<uint32_t>(packet.Number("id")), nullptr, {}, {}};
        return false;  // the world answers it
    }
    auto it = adventurers_.find(session.Id());
    if (it == adventurers_.end())
        return false;
    Adventurer& adventurer = it->second;
    if (name == "CLP_ACTION" && packet.Number("kind") == kActionTalk) {
        const uint32_t target = static_cast<uint32_t>(packet.Number("target"));
        for (const Giver& giver : givers_)
            if (giver.id == target) {
                Talk(session, adventurer, giver);
                return true;
            }
        return false;
    }
    if (name == "CLP_DIALOG_ANSWER" && adventurer.offered) {
        const Giver& giver = *adventurer.offered;
        adventurer.offered = nullptr;
        if (packet.Number("answer") != 1) {
            server_.Note(session.Label() + " -- " + giver.quest + " is declined");
            return true;
        }
        Held& held = adventurer.quests[giver.quest];
        held = {&giver, kStageTask, std::vector<int>(giver.counters.size(), 0)};
        SendProgress(session, giver.quest, kStageTask, &held);
        return true;
    }
    if (name == "CLP_ABANDON_QUEST") {
        const std::string quest = packet.Text("quest");
        if (!adventurer.quests.erase(quest)) {
            server_.AddFinding(&session, "semantics", packet.name() + ": the hero holds no quest " + quest,
                               packet.bytes());
            return true;
        }
        SendProgress(session, quest, kStageAbandoned, nullptr);
        return true;
    }
    return false;
}

void QuestBehaviour::Talk(Session& session, Adventurer& adventurer, const Giver& giver) {
    auto held = adventurer.quests.find(giver.quest);
    if (held == adventurer.quests.end()) {
        if (std::find(adventurer.done.begin(), adventurer.done.end(), giver.quest) != adventurer.done.end()) {
            server_.Note(session.Label() + " -- " + giver.quest + " is done; the giver says nothing more");
            return;
        }
        adventurer.offered = &giver;
        SendDialog(session, giver, kOfferDialog, true);
        return;
    }
    if (held->second.stage != kStageReturn) {
        server_.Note(session.Label() + " -- " + giver.quest + " is under way");
        return;
    }
    adventurer.quests.erase(held);
    adventurer.done.push_back(giver.quest);
    SendProgress(session, giver.quest, kStageCompleted, nullptr);
}

void QuestBehaviour::OnKill(uint32_t hero_id, uint32_t /*monster_id*/, uint16_t monster_type) {
    for (const auto& owned : server_.Sessions()) {
        auto it = adventurers_.find(owned->Id());
        if (it == adventurers_.end() || it->second.hero_id != hero_id || !owned->IsOpen())
            continue;
        for (auto& [quest, held] : it->second.quests) {
            if (held.stage != kStageTask)
                continue;
            bool counted = false, full = true;
            for (size_t i = 0; i < held.values.size(); ++i) {
                const Counter& counter = held.giver->counters[i];
                if (!counted && counter.monster_type == monster_type && held.values[i] < counter.total) {
                    ++held.values[i];
                    counted = true;
                }
                full = full && held.values[i] >= counter.total;
            }
            if (!counted)
                continue;
            if (!full) {
                SendProgress(*owned, quest, kStageTask, &held);
                continue;
            }
            held.stage = kStageReturn;
            SendProgress(*owned, quest, kStageReturn, &held);
            owned->Send("SVP_COMMAND", {{"command", kSaveQuestDialog}});
            SendDialog(*owned, *held.giver, kDoneDialog, false);
        }
    }
}

void QuestBehaviour::SendDialog(Session& session, const Giver& giver, int dialog, bool can_accept) {
    std::vector<Value> awards;
    if (giver.gold > 0)
        awards.push_back(Value::List({kAwardGold, 0, giver.gold}));
    session.Send("SVP_QUEST_DIALOG_OPEN", {{"name", giver.quest},
                                           {"dialog", dialog},
                                           {"can_accept", can_accept ? 1 : 0},
                                           {"awards", Value::List(std::move(awards))}});
}

// A progress packet; the counters of a held quest, zeros for an ended one.
void QuestBehaviour::SendProgress(Session& session, const std::string& quest, int stage, const Held* held) {
    std::vector<Value> values(kMaxCounters), totals(kMaxCounters);
    for (size_t i = 0; held && i < held->values.size(); ++i) {
        values[i] = held->values[i];
        totals[i] = held->giver->counters[i].total;
    }
    server_.Note(session.Label() + " -- " + quest + " at stage " + std::to_string(stage));
    session.Send("SVP_UPDATE_QUESTS_PROGRESS", {{"name", quest},
                                                {"counter_values", Value::List(std::move(values))},
                                                {"counter_totals", Value::List(std::move(totals))},
                                                {"stage", stage}});
}

}  // namespace

void RegisterQuestBehaviour(Server& server) {
    server.RegisterBehaviour("quests", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<QuestBehaviour>(owner); });
}

}  // namespace testserver
