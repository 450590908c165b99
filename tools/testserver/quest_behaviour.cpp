// The stock quests: givers declared by spawn lines, the quests each connection's hero takes, its kills
// counted for them, their stored dialog, the closing dialog and completion, abandonment, and the sign each
// standing giver shows the hero.
#include "tools/testserver/quest_behaviour.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/world_npcs.h"

namespace testserver {

namespace {

// The CLP_ACTION kind that OnPacket takes as talking to the target; an action of another kind is
// not claimed here.
constexpr int64_t kActionTalk = 2;
// SendProgress sends this many values and totals whatever the quest has, and AddSpawn refuses a
// longer counter list, so the copy loop there stays within its vectors.
constexpr size_t kMaxCounters = 4;
// SVP_COMMAND: store the next quest dialog.
constexpr int kSaveQuestDialog = 5;
// SVP_QUEST_DIALOG_OPEN: the dialogs of an offer, of a finished task and of the quest's end, and the award
// kinds.
constexpr int kOfferDialog = 1;
constexpr int kDoneDialog = 2;
constexpr int kClosingDialog = 3;
constexpr int kAwardItem = 1;
constexpr int kAwardGold = 3;
constexpr int kAwardReputation = 4;
constexpr size_t kMaxAwards = 10;
// The durability of an awarded item.
constexpr int kFullDurability = 100;
// Stages of SVP_UPDATE_QUESTS_PROGRESS.
constexpr int kStageTask = 1;
// Every counter is full. Only in this stage does Talk open the closing dialog and does Complete
// pay out.
constexpr int kStageReturn = 2;
// The two ended stages are only sent to the client: a Held never carries them, because the quest
// is erased before they are told.
constexpr int kStageCompleted = 254;
constexpr int kStageAbandoned = 255;

// One kill target of a quest, the same for all heroes. How far a hero has come is kept in
// Held::values at the same index.
struct Counter {
    uint16_t monster_type = 0;
    int total = 0;
};

// An award of the quest's dialogs: kind (1 item, 2 skill, 3 gold, 4 reputation), item or skill id, value.
struct Award {
    int kind = 0;
    int id = 0;
    int64_t value = 0;
};

// The item an item award gives, when it names a demo item in a count a bag slot can take; else null.
const gamedata::ItemRecord* AwardedItem(const Award& award) {
    // A count outside 1..65535 names no item: 0 and 65536 both give null, which ItemsFit passes
    // over and DeliverItem notes.
    if (award.kind != kAwardItem || award.value <= 0 || award.value > UINT16_MAX)
        return nullptr;
    return gamedata::FindDemoItem(award.id);
}

// One parsed spawn line, unchanged once it is in givers_. Adventurer and Held point straight at
// it, so it must keep its address as long as any connection lives.
struct Giver {
    uint32_t id = 0;
    std::optional<Place> place;  // where it stands in the world; none: it stands nowhere
    // The sign before the quest is taken and again after it is abandoned; `role=<n>` on the spawn
    // line replaces it.
    int offer_role = kQuestGiverRole;
    std::string quest;
    std::vector<Counter> counters;
    // Kept apart from the awards: SendDialog lists it first as a gold award, and DeliverAwards
    // adds it to whatever gold the awards hold.
    uint32_t gold = 0;
    std::vector<Award> awards;  // after the gold, in the dialogs' order
    bool no_bag_room = false;   // the offer says the bag cannot take the awards
    bool can_accept = true;
};

// A quest the hero holds.
struct Held {
    const Giver* giver = nullptr;
    // Either kStageTask or kStageReturn.
    int stage = kStageTask;
    // One count per counter of the giver, in the same order; each stops rising at its counter's
    // total.
    std::vector<int> values;
};

// A connection's hero and its quests.
struct Adventurer {
    uint32_t hero_id = 0;
    // At most one of offered and closing is set: Talk clears the other when it opens a dialog, and
    // Answer empties both.
    const Giver* offered = nullptr;  // the giver whose offer is open
    const Giver* closing = nullptr;  // the giver whose closing dialog is open
    // Keyed by quest name and not by giver, so givers that name the same quest share its progress;
    // Held::giver is the one it was accepted from.
    std::map<std::string, Held> quests;
    // Names of the quests handed in, which Talk does not offer again. An abandoned quest is not
    // added, so it can be taken anew.
    std::vector<std::string> done;

    // The role the giver shows this hero: its offer, the quest under way or to hand in, none once done.
    int RoleOf(const Giver& giver) const;
};

// Worked out afresh from quests and done at each call. Callers therefore have to change those two
// before they send the role, or the client is told the old sign.
int Adventurer::RoleOf(const Giver& giver) const {
    auto held = quests.find(giver.quest);
    if (held != quests.end())
        return held->second.stage == kStageReturn ? kQuestReturnRole : kQuestUnderWayRole;
    if (std::find(done.begin(), done.end(), giver.quest) != done.end())
        return 0;
    return giver.offer_role;
}

// Runs the quests of all game connections. The constructor turns spawn lines into givers; after
// that OnPacket drives talking, accepting, handing in and abandoning, while OnKill moves held
// quests from the task to the return stage. Both work on the Adventurer of the session, which
// exists from CLP_SELECT_HERO until the session closes.
class QuestBehaviour : public Behaviour {
public:
    explicit QuestBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    // The quests live only in this entry, so progress and finished quests end with the connection.
    void OnClose(Session& session) override { adventurers_.erase(session.Id()); }
    void OnKill(uint32_t hero_id, uint32_t monster_id, uint16_t monster_type) override;
    void OnEnter(Session& session, const Place& place) override;

private:
    void AddSpawn(const SpawnDecl& spawn);
    void Talk(Session& session, Adventurer& adventurer, const Giver& giver);
    void Answer(Session& session, Adventurer& adventurer, const Packet& packet);
    // The closing dialog accepted: stage 254, the awards, and the giver's sign taken away.
    void Complete(Session& session, Adventurer& adventurer, const Giver& giver);
    void SendDialog(Session& session, const Giver& giver, int dialog, bool can_accept, bool awards_blocked);
    // The giver's role as the hero sees it now, when the hero stands in the giver's location.
    void SendRole(Session& session, const Adventurer& adventurer, const Giver& giver);
    // True when the item awards of the giver's quest fit the hero's bag.
    bool ItemsFit(const Adventurer& adventurer, const Giver& giver);
    void SendProgress(Session& session, const std::string& quest, int stage, const Held* held);
    // The gold and reputation of a completed quest, added to the hero and told to the client.
    void DeliverAwards(Session& session, const Adventurer& adventurer, const Giver& giver);
    // Puts an item award into the hero's bag and tells the client of each slot; noted when it does not fit.
    void DeliverItem(Session& session, Hero& hero, const Award& award);

    Server& server_;
    // Filled by the constructor and not touched afterwards. Adding or moving elements later would
    // leave the pointers in Adventurer and Held dangling.
    std::vector<Giver> givers_;
    std::map<int, Adventurer> adventurers_;  // by session id, once a hero is selected
};

QuestBehaviour::QuestBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

// Reads one questgiver line and ignores spawn lines of other kinds. The keys may come in any
// order; a repeated single-valued key overwrites the earlier one, while repeated `kills` and
// `awards` add to their lists. A line that breaks a rule throws, with its line number in the
// message.
void QuestBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "questgiver")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const std::string usage =
        "spawn questgiver <id> quest=<name> kills=<type>:<count>,... [gold=<n>] "
        "[awards=<kind>:<id>:<value>,...] [no_bag_room=1] [can_accept=0] [location=x,y,z cell=x,y ...]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    // An id the world already uses for a hero is refused, since OnPacket finds the giver by the
    // action's target id alone.
    const Value id = ParseValue(spawn.args[1]);
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        server_.GetWorld().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no free actor id");
    Giver giver;
    giver.id = static_cast<uint32_t>(id.number());
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        // Without an equals sign, find gives npos and substr takes the whole argument as the key,
        // with an empty text.
        const std::string key = arg.substr(0, equals);
        const std::string text = equals == std::string::npos ? "" : arg.substr(equals + 1);
        const Value value = ParseValue(text);
        // A value that fails its branch's test is not refused on the spot: the key falls through
        // the later branches and reaches the usage error unless one of them takes it. A name of 11
        // bytes goes that way.
        if (key == "quest" && !text.empty() && text.size() <= 10) {
            // A name that parses as something other than text, such as 12, is kept as it was
            // written.
            giver.quest = value.type() == Value::Type::kText ? value.text() : text;
        } else if (key == "gold" && value.IsNumber() && value.number() >= 0) {
            giver.gold = static_cast<uint32_t>(value.number());
        } else if (key == "no_bag_room" && value.IsNumber()) {
            giver.no_bag_room = value.number() != 0;
        } else if (key == "can_accept" && value.IsNumber()) {
            giver.can_accept = value.number() != 0;
        } else if (key == "awards") {
            // A single award parses as one flat list and several as a list of lists, so the flat
            // one is wrapped: `1:20:2` becomes a list holding the triple 1, 20, 2, and the loop
            // sees triples either way.
            const std::vector<Value> list =
                value.IsList() && !value.list().empty() && value.list()[0].IsList()
                    ? value.list()
                    : std::vector<Value>{value};
            for (const Value& element : list) {
                // An element that is no list is read as an empty triple, so it ends in the error
                // below.
                const std::vector<Value>& triple = element.IsList() ? element.list() : std::vector<Value>{};
                if (triple.size() != 3 || !triple[0].IsNumber() || triple[0].number() < kAwardItem ||
                    triple[0].number() > kAwardReputation || !triple[1].IsNumber() || !triple[2].IsNumber())
                    throw Error(where + "awards " + element.ToString() + " is not <kind 1..4>:<id>:<value>");
                giver.awards.push_back({static_cast<int>(triple[0].number()),
                                        static_cast<int>(triple[1].number()), triple[2].number()});
            }
        } else if (key == "location" && value.IsList() && value.list().size() == 3) {
            // Kept here as well as in the world, because SendRole compares it with the hero's
            // place.
            const std::vector<Value>& xyz = value.list();
            giver.place = Place{static_cast<uint8_t>(xyz[0].number()), static_cast<uint8_t>(xyz[1].number()),
                                static_cast<uint8_t>(xyz[2].number())};
        } else if (key == "role" && value.IsNumber()) {
            giver.offer_role = static_cast<int>(value.number());
        } else if (IsStandingKey(key)) {
            continue;  // the world checks them
        } else if (key == "kills") {
            // Wrapped as the awards are: `5:3` alone becomes a list with the one pair 5, 3.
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
    // A quest without counters could never be handed in, because OnKill moves a quest on only when
    // a kill counts for it.
    if (giver.quest.empty() || giver.counters.empty() || giver.counters.size() > kMaxCounters)
        throw Error(where + usage + " (a name of 1..10 bytes, 1..4 counters)");
    // The gold takes an entry of its own in the dialog: gold=50 with ten awards makes eleven and
    // is refused, while ten awards without gold pass.
    if (giver.awards.size() + (giver.gold > 0 ? 1 : 0) > kMaxAwards)
        throw Error(where + "a dialog holds at most 10 awards");
    givers_.push_back(std::move(giver));
}

// Returns true when the packet has been dealt with here, which includes one that only led to a
// finding or a note, and false to leave it to others.
bool QuestBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        // Every selection starts from a blank Adventurer, so choosing a hero again on the same
        // connection drops its quests, finished ones included.
        Adventurer& selected = adventurers_[session.Id()];
        selected = Adventurer();
        selected.hero_id = static_cast<uint32_t>(packet.Number("id"));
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
    // Taken only while Talk has left a dialog open. Answer closes it, so a second answer to the
    // same dialog is not claimed.
    if (name == "CLP_DIALOG_ANSWER" && (adventurer.offered || adventurer.closing)) {
        Answer(session, adventurer, packet);
        return true;
    }
    if (name == "CLP_ABANDON_QUEST") {
        const std::string quest = packet.Text("quest");
        // The quest is erased before anything is sent, so RoleOf already gives the offer sign
        // again when SendRole runs below.
        if (!adventurer.quests.erase(quest)) {
            server_.AddFinding(&session, "semantics", packet.name() + ": the hero holds no quest " + quest,
                               packet.bytes());
            return true;
        }
        SendProgress(session, quest, kStageAbandoned, nullptr);
        // Goes by quest name, so every giver of this quest gets its sign renewed, not just the one
        // it was taken from.
        for (const Giver& giver : givers_)
            if (giver.quest == quest)
                SendRole(session, adventurer, giver);
        return true;
    }
    return false;
}

// Expects offered or closing to be set, as OnPacket checks; with neither, closing would be
// dereferenced as null.
void QuestBehaviour::Answer(Session& session, Adventurer& adventurer, const Packet& packet) {
    // Both are emptied before the answer is looked at, so accepting and declining alike use up the
    // dialog.
    const Giver* offered = std::exchange(adventurer.offered, nullptr);
    const Giver* closing = std::exchange(adventurer.closing, nullptr);
    const Giver& giver = offered ? *offered : *closing;
    // Any answer but 1 declines. A declined closing dialog leaves the quest in the return stage,
    // and talking to the giver opens it again.
    if (packet.Number("answer") != 1) {
        server_.Note(session.Label() + " -- " + giver.quest +
                     (offered ? " is declined" : " waits: its end is not taken yet"));
        return;
    }
    if (closing) {
        Complete(session, adventurer, giver);
        return;
    }
    // The subscript creates the entry, which then starts with one zero per counter: a quest with
    // two counters begins at 0, 0.
    Held& held = adventurer.quests[giver.quest];
    held = {&giver, kStageTask, std::vector<int>(giver.counters.size(), 0)};
    SendProgress(session, giver.quest, kStageTask, &held);
    SendRole(session, adventurer, giver);
}

// Sends only the signs that have moved away from the giver's offer role. The place passed in is
// not used: SendRole reads the hero's place from the world and skips givers standing elsewhere.
void QuestBehaviour::OnEnter(Session& session, const Place&) {
    auto it = adventurers_.find(session.Id());
    if (it == adventurers_.end())
        return;
    const Adventurer& adventurer = it->second;
    for (const Giver& giver : givers_)
        if (adventurer.RoleOf(giver) != giver.offer_role)
            SendRole(session, adventurer, giver);
}

// Sends nothing when the giver stands nowhere, the hero is unknown to the world, or the two are in
// different locations. OnEnter makes up for a change skipped this way once the hero arrives.
void QuestBehaviour::SendRole(Session& session, const Adventurer& adventurer, const Giver& giver) {
    const Hero* hero = server_.GetWorld().FindHero(adventurer.hero_id);
    if (!giver.place || !hero || hero->place != *giver.place)
        return;
    session.Send("SVP_UPDATE_NPC_ROLE", {{"actor_id", giver.id}, {"role", adventurer.RoleOf(giver)}});
}

// Chooses by the state of the quest: not held and not done opens the offer, held in the return
// stage opens the closing dialog, and anything else only leaves a note. The pointer set here tells
// Answer which dialog is being answered.
void QuestBehaviour::Talk(Session& session, Adventurer& adventurer, const Giver& giver) {
    auto held = adventurer.quests.find(giver.quest);
    if (held == adventurer.quests.end()) {
        if (std::find(adventurer.done.begin(), adventurer.done.end(), giver.quest) != adventurer.done.end()) {
            server_.Note(session.Label() + " -- " + giver.quest + " is done; the giver says nothing more");
            return;
        }
        adventurer.offered = &giver;
        adventurer.closing = nullptr;
        // For an offer the bag warning comes from the spawn line; the closing dialog below works
        // it out from the hero's real bag.
        SendDialog(session, giver, kOfferDialog, giver.can_accept, giver.no_bag_room);
        return;
    }
    if (held->second.stage != kStageReturn) {
        server_.Note(session.Label() + " -- " + giver.quest + " is under way");
        return;
    }
    adventurer.closing = &giver;
    adventurer.offered = nullptr;
    SendDialog(session, giver, kClosingDialog, true, !ItemsFit(adventurer, giver));
}

void QuestBehaviour::Complete(Session& session, Adventurer& adventurer, const Giver& giver) {
    auto held = adventurer.quests.find(giver.quest);
    // The quest can have been abandoned while its closing dialog was open, and then the acceptance
    // pays nothing.
    if (held == adventurer.quests.end() || held->second.stage != kStageReturn) {
        server_.Note(session.Label() + " -- " + giver.quest + " is no longer to be handed in");
        return;
    }
    // Quest and done list are changed first, so that SendRole at the end finds the quest done and
    // sends role 0. The giver reference outlives the erased entry because it points into givers_.
    adventurer.quests.erase(held);
    adventurer.done.push_back(giver.quest);
    SendProgress(session, giver.quest, kStageCompleted, nullptr);
    DeliverAwards(session, adventurer, giver);
    SendRole(session, adventurer, giver);
}

bool QuestBehaviour::ItemsFit(const Adventurer& adventurer, const Giver& giver) {
    const Hero* hero = server_.GetWorld().FindHero(adventurer.hero_id);
    if (!hero)
        return true;
    // Stores into a copy, so the real bag stays as it is. The copy keeps each award already
    // stored, so two items that would fit one at a time can still fail together.
    Hero trial = *hero;
    for (const Award& award : giver.awards) {
        const gamedata::ItemRecord* item = AwardedItem(award);
        if (item && !StoreInBag(trial, *item, static_cast<int>(award.value), kFullDurability))
            return false;
    }
    return true;
}

void QuestBehaviour::DeliverItem(Session& session, Hero& hero, const Award& award) {
    const gamedata::ItemRecord* item = AwardedItem(award);
    // An award that names no usable item and one the bag cannot take both end as nullopt, and so
    // share the note below.
    const std::optional<std::vector<int>> slots =
        item ? StoreInBag(hero, *item, static_cast<int>(award.value), kFullDurability) : std::nullopt;
    if (!slots) {
        server_.Note(session.Label() + " -- award item " + std::to_string(award.id) + " x" +
                     std::to_string(award.value) + " does not fit the bag or the tables");
        return;
    }
    for (const int slot : *slots)
        SendBagSlot(session, hero, slot);
}

void QuestBehaviour::DeliverAwards(Session& session, const Adventurer& adventurer, const Giver& giver) {
    Hero* hero = server_.GetWorld().FindHero(adventurer.hero_id);
    if (!hero)
        return;
    // Summed in 64 bits, so gold from the line and from several awards cannot wrap at 32: gold=100
    // with an award `3:0:50` gives 150, told in one cash update.
    int64_t gold = giver.gold;
    int64_t reputation = 0;
    for (const Award& award : giver.awards) {
        if (award.kind == kAwardGold)
            gold += award.value;
        else if (award.kind == kAwardReputation)
            reputation += award.value;
        else if (award.kind == kAwardItem)
            DeliverItem(session, *hero, award);
    }
    if (gold != 0) {
        // Held to the range of the hero's gold: 4294967290 plus 10 stops at 4294967295, and since
        // an award may be negative, 30 with an award of -50 ends at 0.
        hero->gold = static_cast<uint32_t>(std::clamp<int64_t>(hero->gold + gold, 0, UINT32_MAX));
        SendCash(session, *hero);
    }
    if (reputation != 0) {
        // The field is unsigned but holds a signed number: a stored 4294967295 is read as -1, and
        // an award of 3 makes it 2.
        hero->reputation = static_cast<uint32_t>(static_cast<int32_t>(hero->reputation) + reputation);
        session.Send("SVP_UPDATE_MY_REPUTATION", {{"reputation", static_cast<int32_t>(hero->reputation)}});
    }
    server_.Note(session.Label() + " -- " + giver.quest + " pays " + std::to_string(gold) + " gold and " +
                 std::to_string(reputation) + " reputation");
}

// Credits the kill to each open session playing this hero, and there to every quest still in its
// task stage.
void QuestBehaviour::OnKill(uint32_t hero_id, uint32_t /*monster_id*/, uint16_t monster_type) {
    for (const auto& owned : server_.Sessions()) {
        auto it = adventurers_.find(owned->Id());
        if (it == adventurers_.end() || it->second.hero_id != hero_id || !owned->IsOpen())
            continue;
        for (auto& [quest, held] : it->second.quests) {
            if (held.stage != kStageTask)
                continue;
            // One kill raises at most one counter of a quest, the first of its type that is not
            // yet full. With `5:2,5:1` the first two kills of type 5 fill the first counter and
            // the third fills the second. The loop goes on after counting, because full has to
            // cover all counters.
            bool counted = false, full = true;
            for (size_t i = 0; i < held.values.size(); ++i) {
                const Counter& counter = held.giver->counters[i];
                if (!counted && counter.monster_type == monster_type && held.values[i] < counter.total) {
                    ++held.values[i];
                    counted = true;
                }
                full = full && held.values[i] >= counter.total;
            }
            // A kill that no counter needed sends nothing for this quest.
            if (!counted)
                continue;
            if (!full) {
                SendProgress(*owned, quest, kStageTask, &held);
                continue;
            }
            // Set before the sign is sent, since RoleOf reads the stage.
            held.stage = kStageReturn;
            SendProgress(*owned, quest, kStageReturn, &held);
            // Has to go out before the dialog: it tells the client to store the next one.
            owned->Send("SVP_COMMAND", {{"command", kSaveQuestDialog}});
            // Neither offered nor closing is set for this dialog, so it gives Answer nothing to
            // act on; the quest is handed in by talking to the giver.
            SendDialog(*owned, *held.giver, kDoneDialog, false, false);
            SendRole(*owned, it->second, *held.giver);
        }
    }
}

void QuestBehaviour::SendDialog(Session& session, const Giver& giver, int dialog, bool can_accept,
                                bool awards_blocked) {
    std::vector<Value> awards;
    // The gold leads the list as an award of kind 3 with id 0, and is left out when there is none.
    if (giver.gold > 0)
        awards.push_back(Value::List({kAwardGold, 0, giver.gold}));
    // The value travels as 32 unsigned bits, so an award of -5 is sent as 4294967291.
    for (const Award& award : giver.awards)
        awards.push_back(Value::List({award.kind, award.id, static_cast<uint32_t>(award.value)}));
    session.Send("SVP_QUEST_DIALOG_OPEN", {{"name", giver.quest},
                                           {"dialog", dialog},
                                           {"awards_blocked", awards_blocked ? 1 : 0},
                                           {"can_accept", can_accept ? 1 : 0},
                                           {"awards", Value::List(std::move(awards))}});
}

// A progress packet; the counters of a held quest, zeros for an ended one.
void QuestBehaviour::SendProgress(Session& session, const std::string& quest, int stage, const Held* held) {
    // Both lists always have four entries. After one kill of `kills=5:3` the first entries are 1
    // and 3 and the other three keep their default; with no held quest the loop does not run at
    // all.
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

// Adds the behaviour to game sessions, and a scenario macro that sends a progress packet on its
// own.
void RegisterQuestBehaviour(Server& server) {
    server.RegisterBehaviour("quests", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<QuestBehaviour>(owner); });
    // Expands to a single send step with just the name and the stage. It does not touch any
    // Adventurer, so the stage the client is told need not be the one the behaviour holds.
    server.RegisterMacro("quest_stage", [](const Step& step) {
        // The second argument is parsed only when there are exactly two, so a short line reaches
        // the usage error below without reading past its arguments.
        const Value stage = step.args.size() == 2 ? ParseValue(step.args[1]) : Value();
        if (step.args.size() != 2 || step.args[0].empty() || step.args[0].size() > 10 || !stage.IsNumber() ||
            stage.number() < 1 || stage.number() > 255)
            throw Error("quest_stage <quest> <stage 1..255>");
        Step send;
        send.kind = Step::Kind::kSend;
        send.session = SessionSelector::Game();
        send.record = "SVP_UPDATE_QUESTS_PROGRESS";
        send.fields = {{"name", step.args[0]}, {"stage", stage}};
        return std::vector<Step>{send};
    });
}

}  // namespace testserver
