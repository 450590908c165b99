// The stock trading bot: trades opened by a mark or the hero's invite, offers checked and goods exchanged
// through the hero's bag.
#include "tools/testserver/trade_behaviour.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"

namespace testserver {

namespace {

// The client's action kind of CLP_ACTION that invites another hero.
constexpr int64_t kActionInvite = 4;
// SVP_TRADE_COMMAND codes.
constexpr int kTradeEnded = 0;
constexpr int kTradeConfirm = 1;
// Also one of the codes a spawn line may set as its refusal.
constexpr int kTradeNoRoom = 2;
// The ceiling for gold on both sides: a spawn line may not exceed it, and Exchange cuts the hero's
// new gold down to it.
constexpr int kMaxGold = 0x7FFFFFFF;

// One entry of the bot's offer. AddSpawn stores it only with an item found in the items table, so
// the pointer is not null once it is in an offer.
struct Goods {
    const gamedata::ItemRecord* item = nullptr;
    int count = 0;
    int durability = 0;
};

// A bot as its spawn line declares it. A trade reads it but does not change it, so the same goods
// and gold are there for the next one.
struct Trader {
    uint32_t id = 0;
    std::vector<Goods> offer;
    uint32_t gold = 0;
    // Empty when only the hero's invite opens the trade.
    std::string open_mark;
    int refuse = 0;  // 2, 3 or 4: the first offer of each trade is refused with it
    bool cancel = false;
};

// One entry of the hero's offer: a stack's units, or the bag slot of a single item.
struct OfferEntry {
    const gamedata::ItemRecord* item = nullptr;
    int value = 0;
};

// Open moves a trade to kEditing, where the hero's offer is awaited. An offer that stands moves it
// to kConfirm, and the exchange or the bot's cancel to kEnded. There it stays until the client's
// closing answer brings it back to kNone.
enum class Stage { kNone, kEditing, kConfirm, kEnded };

// A connection's hero and its trade.
struct Partner {
    uint32_t hero_id = 0;
    // Points into TradeBehaviour's traders_; null until the first trade opens, and left set after
    // a trade closes, so the stage tells whether one is running.
    const Trader* trader = nullptr;
    Stage stage = Stage::kNone;
    // Whether this trade has already had its one refusal; Open clears it.
    bool refused = false;
    // The last offer that passed CheckOffer, kept so that Answer can carry it out.
    std::vector<OfferEntry> offer;
    uint32_t gold = 0;
};

// Runs one trade per connection. Open starts it from OnTick or from an invite, TakeOffer checks
// the hero's offer and tries the exchange on a copy, and Answer carries it out on the real hero or
// closes the trade.
class TradeBehaviour : public Behaviour {
public:
    explicit TradeBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override { partners_.erase(session.Id()); }
    void OnTick(int64_t now_ms) override;

private:
    World& world() { return server_.GetWorld(); }
    void AddSpawn(const SpawnDecl& spawn);
    void Fail(Session& session, const Packet& packet, const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    }

    void Open(Session& session, Partner& partner, const Trader& trader);
    // A trade invite of a hero who is no trading bot: noted for another hero, a finding for anything else.
    void Decline(Session& session, const Partner& partner, const Packet& packet);
    void TakeOffer(Session& session, Partner& partner, const Packet& packet);
    // Why the hero cannot make the offer, or empty; fills the partner's offer when it can.
    std::string CheckOffer(const Hero& hero, const Packet& packet, Partner& partner);
    void Answer(Session& session, Partner& partner, const Packet& packet);
    // The hero's side leaves the bag, the bot's comes in; false, changing nothing, when it does not fit.
    bool Exchange(Hero& hero, const Partner& partner, std::set<int>& changed);

    Server& server_;
    // Filled by the constructor only. Partners hold pointers to its elements, so adding or
    // removing one later would leave them dangling.
    std::vector<Trader> traders_;
    std::map<int, Partner> partners_;  // by session id, once a hero is selected
    // Marks that have had their turn, by name; a mark stays reached, so without this each tick
    // would open the trade anew.
    std::set<std::string> marks_done_;
};

TradeBehaviour::TradeBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

void TradeBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || spawn.args[0] != "trader")
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const char* usage =
        "spawn trader <hero id> offer=<item>:<count>:<durability>,... [gold=<n>] [open=<mark>] "
        "[refuse=2|3|4] [cancel=1]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    // Unlike a smith, a trader takes the id of a hero that is already declared, since its name and
    // place come from there.
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        !world().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no declared hero");
    Trader trader;
    trader.id = static_cast<uint32_t>(id.number());
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        // A bare word has no '=' and gets an empty text, which none of the keys below accepts.
        const std::string text = equals == std::string::npos ? "" : arg.substr(equals + 1);
        const Value value = ParseValue(text);
        if (key == "offer") {
            // A list whose first element is no list itself is taken as one entry and wrapped, so
            // offer=7:1:100 and offer=7:1:100,8:2:100 go through the same loop.
            const std::vector<Value> list =
                value.IsList() && !value.list().empty() && value.list()[0].IsList()
                    ? value.list()
                    : std::vector<Value>{value};
            for (const Value& element : list) {
                const std::vector<Value> fields = element.IsList() ? element.list() : std::vector<Value>{};
                const gamedata::ItemRecord* item = fields.size() == 3 && fields[0].IsNumber()
                                                       ? gamedata::FindDemoItem(fields[0].number())
                                                       : nullptr;
                if (!item || fields[1].number() < 1 || fields[1].number() > MaxPerSlot(*item) ||
                    (MaxPerSlot(*item) > 1 && fields[1].number() > 255) || fields[2].number() < 0 ||
                    fields[2].number() > 100)
                    throw Error(where + "offer " + element.ToString() +
                                " is not <item>:<1..a slot's units>:<0..100>");
                if (MaxPerSlot(*item) == 1 && fields[1].number() != 1)
                    throw Error(where + "offer " + element.ToString() + ": a single item goes one by one");
                trader.offer.push_back(
                    {item, static_cast<int>(fields[1].number()), static_cast<int>(fields[2].number())});
            }
            // Counted over the whole trader, because a second offer= argument adds to the first.
            if (trader.offer.size() > 5)
                throw Error(where + "an offer holds at most 5 entries");
        } else if (key == "gold" && value.IsNumber() && value.number() >= 0 && value.number() <= kMaxGold) {
            trader.gold = static_cast<uint32_t>(value.number());
        } else if (key == "open" && !text.empty()) {
            trader.open_mark = text;
        } else if (key == "refuse" && value.IsNumber() && value.number() >= 2 && value.number() <= 4) {
            trader.refuse = static_cast<int>(value.number());
        } else if (key == "cancel" && value.IsNumber() && value.number() == 1) {
            trader.cancel = true;
        } else {
            // Reached by unknown keys and also by known ones whose value is out of range, as the
            // ranges are part of the conditions above.
            throw Error(where + usage + ", not " + arg);
        }
    }
    traders_.push_back(std::move(trader));
}

void TradeBehaviour::OnTick(int64_t /*now_ms*/) {
    for (const Trader& trader : traders_) {
        if (trader.open_mark.empty() || marks_done_.contains(trader.open_mark) ||
            !server_.Reached(trader.open_mark))
            continue;
        // Marked before the sessions are looked at: a hero selected after this tick gets no trade
        // from this mark.
        marks_done_.insert(trader.open_mark);
        for (const auto& session : server_.Sessions()) {
            auto it = partners_.find(session->Id());
            // Sessions without a selected hero have no partner and are passed over. A trade
            // already running is replaced.
            if (it != partners_.end() && session->IsOpen())
                Open(*session, it->second, trader);
        }
    }
}

bool TradeBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        // A fresh partner drops whatever trade the connection had with its earlier hero.
        Partner partner;
        partner.hero_id = static_cast<uint32_t>(packet.Number("id"));
        partners_[session.Id()] = partner;
        return false;  // the world answers it
    }
    auto it = partners_.find(session.Id());
    if (it == partners_.end())
        return false;
    Partner& partner = it->second;
    if (name == "CLP_ACTION" && packet.Number("kind") == kActionInvite) {
        // The first trader with the id wins when several lines name the same hero.
        for (const Trader& trader : traders_)
            if (trader.id == packet.Number("target")) {
                Open(session, partner, trader);
                return true;
            }
        // An invite is consumed here even when no bot is meant, so that it is noted or reported.
        Decline(session, partner, packet);
        return true;
    }
    if (name == "CLP_TRADE_OFFER") {
        TakeOffer(session, partner, packet);
        return true;
    }
    // With no trade the answer may belong to another window and is passed on. After the trade has
    // ended it is still taken here, as the client's closing answer.
    if (name == "CLP_DIALOG_ANSWER" && partner.stage != Stage::kNone) {
        Answer(session, partner, packet);
        return true;
    }
    return false;
}

void TradeBehaviour::Decline(Session& session, const Partner& partner, const Packet& packet) {
    const uint32_t id = static_cast<uint32_t>(packet.Number("target"));
    const Hero* hero = world().FindHero(partner.hero_id);
    const Hero* other = world().FindHero(id);
    // The client should be able to invite only another hero, so an unknown id or its own is a
    // finding; a hero in another place is merely noted.
    if (!other || id == partner.hero_id)
        return Fail(session, packet, "a trade invite of " + std::to_string(id) + ", who is no other hero");
    if (!hero || hero->place != other->place) {
        server_.Note(session.Label() + " -- a trade with " + std::to_string(id) +
                     ", who is not in view; nothing happens");
        return;
    }
    server_.Note(session.Label() + " -- " + other->name + " does not trade");
}

void TradeBehaviour::Open(Session& session, Partner& partner, const Trader& trader) {
    const Hero* hero = world().FindHero(partner.hero_id);
    const Hero* bot = world().FindHero(trader.id);
    if (!hero || !bot || hero->place != bot->place) {
        server_.Note(session.Label() + " -- a trade with " + std::to_string(trader.id) +
                     ", who is not in view; nothing happens");
        return;
    }
    // Everything but the hero is reset, so an offer from an earlier trade cannot be confirmed and
    // a refusal set for the bot applies again.
    partner = {partner.hero_id, &trader, Stage::kEditing, false, {}, 0};
    server_.Note(session.Label() + " -- " + bot->name + " opens a trade");
    session.Send("SVP_OPEN_TRADE", {{"partner_name", bot->name}});
    std::vector<Value> items;
    // The second number depends on the item: 20 units of a stacking item at durability 100 are
    // sent as 20, a single item at durability 80 as 80.
    for (const Goods& goods : trader.offer)
        items.push_back(
            Value::List({goods.item->id, MaxPerSlot(*goods.item) > 1 ? goods.count : goods.durability}));
    session.Send("SVP_TRADE_OFFER", {{"gold", trader.gold}, {"items", Value::List(std::move(items))}});
}

// Decides in a fixed order: a bad offer is a finding, then comes the bot's one refusal, then its
// cancel, then the test for room. Except after a cancel or a confirmed offer the stage stays
// kEditing, so the hero can offer again.
void TradeBehaviour::TakeOffer(Session& session, Partner& partner, const Packet& packet) {
    if (partner.stage != Stage::kEditing) {
        Fail(session, packet, "no trade is being edited");
        return;
    }
    Hero* hero = world().FindHero(partner.hero_id);
    if (!hero) {
        Fail(session, packet, "no hero");
        return;
    }
    const std::string problem = CheckOffer(*hero, packet, partner);
    if (!problem.empty()) {
        Fail(session, packet, problem);
        return;
    }
    const Trader& trader = *partner.trader;
    int command = kTradeConfirm;
    // With refuse=3 the first valid offer gets 3 and the second goes on to the tests below. An
    // offer that failed CheckOffer does not use up the refusal.
    if (trader.refuse != 0 && !partner.refused) {
        partner.refused = true;
        command = trader.refuse;
    } else if (trader.cancel) {
        command = kTradeEnded;
        partner.stage = Stage::kEnded;
    } else {
        // A trial on a copy: the real hero must not change before the client accepts, and the
        // changed slots are dropped.
        Hero trial = *hero;
        std::set<int> changed;
        if (Exchange(trial, partner, changed))
            partner.stage = Stage::kConfirm;
        else
            command = kTradeNoRoom;
    }
    server_.Note(session.Label() + " -- the trade's offers: command " + std::to_string(command));
    session.Send("SVP_TRADE_COMMAND", {{"command", command}});
}

// Builds the offer in locals and stores it only at the end, so a rejected offer leaves the partner
// as it was.
std::string TradeBehaviour::CheckOffer(const Hero& hero, const Packet& packet, Partner& partner) {
    const int64_t gold = packet.Number("gold");
    if (gold > hero.gold)
        return "the hero gives " + std::to_string(gold) + " gold of " + std::to_string(hero.gold);
    std::vector<OfferEntry> offer;
    // Units are summed per item over all entries. With 10 in the bag, two entries of 6 would each
    // pass alone, but the second makes 12 and is refused.
    std::map<uint16_t, int> units;
    std::set<int> slots;
    const Value items = packet.Get("items");
    for (const Value& element : items.list()) {
        const std::vector<Value>& fields = element.list();
        const int64_t item_id = fields[0].number();
        const int value = static_cast<int>(fields[1].number());
        const gamedata::ItemRecord* item = gamedata::FindDemoItem(item_id);
        if (item_id == 0 || value == 0)
            return "an empty entry in the offer";
        if (!item)
            return "item " + std::to_string(item_id) + " is not in the items table";
        if (MaxPerSlot(*item) == 1) {
            auto it = hero.inventory.find(value);
            // For a single item the value is its bag slot. The insert comes last, so only a slot
            // that holds the item is recorded, and naming it again fails.
            if (value < kFirstBagSlot || it == hero.inventory.end() || it->second.item_id != item_id ||
                !slots.insert(value).second)
                return "bag slot " + std::to_string(value) + " does not hold item " +
                       std::to_string(item_id) + " to offer";
        } else {
            units[static_cast<uint16_t>(item_id)] += value;
            if (units[static_cast<uint16_t>(item_id)] > CountInBag(hero, static_cast<uint16_t>(item_id)))
                return "the bag holds fewer units of item " + std::to_string(item_id);
        }
        offer.push_back({item, value});
    }
    partner.offer = std::move(offer);
    partner.gold = static_cast<uint32_t>(gold);
    return "";
}

// Any answer but 1 closes the trade, whatever its stage, and moves no goods.
void TradeBehaviour::Answer(Session& session, Partner& partner, const Packet& packet) {
    const bool accepted = packet.Number("answer") == 1;
    if (!accepted) {
        server_.Note(session.Label() + " -- the trade closes");
        partner.stage = Stage::kNone;
        return;
    }
    // Covers an acceptance while offers are still being edited as well as one after the trade has
    // ended.
    if (partner.stage != Stage::kConfirm) {
        Fail(session, packet, "the trade is accepted before both offers stand");
        return;
    }
    Hero* hero = world().FindHero(partner.hero_id);
    std::set<int> changed;
    // The exchange is worked out again because the hero may have changed since the trial. When it
    // fails the hero is untouched and the stage stays kConfirm.
    if (!hero || !Exchange(*hero, partner, changed)) {
        Fail(session, packet, "the goods no longer fit");
        return;
    }
    server_.Note(session.Label() + " -- the goods change hands");
    // Sent after the exchange is complete, so a slot that was emptied and filled again gets one
    // update with its final content.
    for (int slot : changed)
        SendBagSlot(session, *hero, slot);
    session.Send("SVP_CASH_UPDATE", {{"gold", hero->gold}, {"second_amount", hero->second_amount}});
    session.Send("SVP_TRADE_COMMAND", {{"command", kTradeEnded}});
    partner.stage = Stage::kEnded;
}

// Works on a copy and moves it into the hero as the last step, so no failure on the way leaves
// half an exchange. On false, the slots gathered in changed are meaningless.
bool TradeBehaviour::Exchange(Hero& hero, const Partner& partner, std::set<int>& changed) {
    Hero after = hero;
    // The hero's goods leave first, so the room they free counts for the bot's: a full bag that
    // gives one single item can take another in its place.
    for (const OfferEntry& entry : partner.offer) {
        if (MaxPerSlot(*entry.item) == 1) {
            if (after.inventory.erase(entry.value) == 0)
                return false;
            changed.insert(entry.value);
            continue;
        }
        std::optional<std::vector<int>> slots = TakeFromBag(after, entry.item->id, entry.value);
        if (!slots)
            return false;
        changed.insert(slots->begin(), slots->end());
    }
    for (const Goods& goods : partner.trader->offer) {
        std::optional<std::vector<int>> slots = StoreInBag(after, *goods.item, goods.count, goods.durability);
        if (!slots)
            return false;
        changed.insert(slots->begin(), slots->end());
    }
    if (after.gold < partner.gold)
        return false;
    // Computed in 64 bits so the sum cannot wrap before it is capped: 2147483600 gold plus 100
    // would be 2147483700 and becomes 2147483647.
    after.gold = static_cast<uint32_t>(
        std::min<int64_t>(int64_t{after.gold} - partner.gold + partner.trader->gold, kMaxGold));
    hero = std::move(after);
    return true;
}

}  // namespace

void RegisterTradeBehaviour(Server& server) {
    // The constructor reads the spawn lines once, so they have to be loaded before the behaviour
    // is created.
    server.RegisterBehaviour("trade", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<TradeBehaviour>(owner); });
}

}  // namespace testserver
