// The stock shops: shopkeepers and containers declared by spawn lines, and the hero's bag as they fill it.
#include "tools/testserver/shop_behaviour.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"
#include "tools/testserver/world_npcs.h"

namespace testserver {

namespace {

// The client's action kinds of CLP_ACTION that reach a shopkeeper and a container.
constexpr int64_t kActionTalk = 2;
// CLP_LOOT is treated as this kind too, so a container opens the same way by either packet.
constexpr int64_t kActionInteract = 3;
// SVP_COMMAND codes.
constexpr int kOpenContainerCrack = 3;
constexpr int kClearShopList = 6;
// Durability of a good fresh from a shop.
constexpr int kNewDurability = 100;

// The goods point at records of the items table, which this struct does not own. The factors
// multiply an item's table price and can be replaced by buy= and sell= on the spawn line.
struct Shopkeeper {
    uint32_t id = 0;
    std::vector<const gamedata::ItemRecord*> goods;
    double buy = 1;
    double sell = 0.5;
};

// One object serves every customer, so units one hero takes are gone for the others and stay gone
// when the container is opened again. The lock time is not used up: each opening waits for it
// anew.
struct Container {
    uint32_t id = 0;
    std::vector<LootStack> stacks;  // in the order sent; a taken stack stays with count 0
    int64_t locked_ms = 0;          // how long it takes to open; 0: not locked
};

// One line of a deal as the client sent it.
struct DealLine {
    const gamedata::ItemRecord* item = nullptr;
    int count = 0;
    int slot = 0;  // a sale's bag slot
};

// A connection's hero and what it has open.
struct Customer {
    uint32_t hero_id = 0;
    // At most one of shop and container is set, since opening either clears the other. Both point
    // into the behaviour's vectors.
    const Shopkeeper* shop = nullptr;
    Container* container = nullptr;
    // The open shop's deal, made when the client answers 0: every sale, then every purchase.
    std::vector<DealLine> sales;
    std::vector<DealLine> purchases;
    int64_t opens_at = -1;  // while the open container is being unlocked: when it opens; else -1
};

// The client's prices: a purchase truncated and at least 1, a sale rounded (by durability, with the
// percentage in single precision, for classes 0..8).
int64_t BuyPrice(const gamedata::ItemRecord& item, double factor) {
    // With price 3 and factor 0.1 the product 0.3 truncates to 0 and is raised to 1, so even a
    // factor of 0 costs one gold a unit.
    return std::max<int64_t>(1, static_cast<int64_t>(item.price * factor));
}
int64_t SellPrice(const gamedata::ItemRecord& item, int durability, double factor) {
    // Classes above 8 ignore durability: price 25 at factor 0.5 gives 12.5, plus 0.5, so 13.
    if (item.item_class > 8)
        return static_cast<int64_t>(item.price * factor + 0.5);
    // The division is done in float before widening to double, because double precision could
    // round a borderline price differently from the client. Durability 50, price 25 and factor 0.5
    // give 6.25, plus 0.5, truncated to 6.
    const double worth = static_cast<float>(durability) / 100.0f;
    return std::max<int64_t>(0, static_cast<int64_t>(worth * item.price * factor + 0.5));
}

class ShopBehaviour : public Behaviour {
public:
    explicit ShopBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override {
        // Both entries go together, so OnTick cannot send loot through the pointer of a session
        // that has closed.
        customers_.erase(session.Id());
        sessions_.erase(session.Id());
    }
    void OnTick(int64_t now_ms) override;

private:
    World& world() { return server_.GetWorld(); }
    void AddSpawn(const SpawnDecl& spawn);
    // Records the violation but sends the client nothing and does not stop the caller, which has
    // to return by itself.
    void Fail(Session& session, const Packet& packet, const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    }

    void OpenShop(Session& session, Customer& customer, const Shopkeeper& shop);
    void OpenContainer(Session& session, Customer& customer, Container& container);
    void Sell(Session& session, Customer& customer, const Packet& packet);
    void Buy(Session& session, Customer& customer, const Packet& packet);
    // The deal on the answer 0: applied whole, with its bag updates and one cash update, or a finding.
    void MakeDeal(Session& session, Customer& customer, const Packet& packet);
    void Take(Session& session, Customer& customer, const Packet& packet);
    void SendCash(Session& session, const Hero& hero);

    Server& server_;
    // Filled only by the constructor. Customers keep addresses of elements of these two vectors,
    // and a later push_back could move the elements and leave those pointers dangling.
    std::vector<Shopkeeper> shops_;
    std::vector<Container> containers_;
    std::map<int, Customer> customers_;  // by session id, once a hero is selected
    std::map<int, Session*> sessions_;   // by session id, for the containers being unlocked
    // The time of the latest tick. OnPacket is given no time, so an unlocking is measured from
    // here.
    int64_t now_ms_ = 0;
};

// The spawn lines are read once, here, so they must be loaded before the behaviour is created.
ShopBehaviour::ShopBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

void ShopBehaviour::AddSpawn(const SpawnDecl& spawn) {
    // Spawns of other kinds are skipped without an error, as they are not for this behaviour.
    if (spawn.args.empty() || (spawn.args[0] != "shopkeeper" && spawn.args[0] != "container"))
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const bool is_shop = spawn.args[0] == "shopkeeper";
    const char* usage = is_shop ? "spawn shopkeeper <id> goods=<item>,... [buy=<factor>] [sell=<factor>]"
                                : "spawn container <id> items=<item>:<count>:<durability>,... [locked=<ms>]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    // The range is checked before the cast to 32 bits, so an oversized number cannot wrap round to
    // a valid id.
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        world().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no free actor id");
    // Both objects are prepared, but only the one matching the spawn's kind is stored at the end.
    Shopkeeper shop{static_cast<uint32_t>(id.number()), {}, 1, 0.5};
    Container container{static_cast<uint32_t>(id.number()), {}, 0};
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const Value value = ParseValue(equals == std::string::npos ? "" : arg.substr(equals + 1));
        // A single value becomes a list of one, so goods with one item and with several go through
        // the same loop.
        const std::vector<Value> list = value.IsList() ? value.list() : std::vector<Value>{value};
        if (is_shop && IsStandingKey(key))
            continue;  // the world's
        // A negative factor fails this test and falls through to the usage error below.
        if (is_shop && (key == "buy" || key == "sell") && value.real() >= 0) {
            (key == "buy" ? shop.buy : shop.sell) = value.real();
        } else if (is_shop && key == "goods") {
            for (const Value& good : list) {
                const gamedata::ItemRecord* item =
                    good.IsNumber() ? gamedata::FindDemoItem(good.number()) : nullptr;
                if (!item)
                    throw Error(where + "goods " + good.ToString() + " is not in the items table");
                // A repeated goods= adds to the list, while a repeated items= replaces the stacks
                // read before.
                shop.goods.push_back(item);
            }
        } else if (!is_shop && key == "items") {
            container.stacks = ParseLootStacks(value, where);
        } else if (!is_shop && key == "locked" && value.IsNumber() && value.number() >= 1) {
            container.locked_ms = value.number();
        } else {
            throw Error(where + usage + ", not " + arg);
        }
    }
    if (is_shop)
        shops_.push_back(std::move(shop));
    else
        containers_.push_back(std::move(container));
}

// Returns true only for packets the shops take. False leaves the packet to the server's other
// behaviours and rules, which is also the result for shop and loot packets sent with nothing open.
bool ShopBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        Customer& customer = customers_[session.Id()];
        // Choosing a hero starts afresh: an open shop or container and an unfinished deal of the
        // previous choice are dropped.
        customer = Customer();
        customer.hero_id = static_cast<uint32_t>(packet.Number("id"));
        sessions_[session.Id()] = &session;
        return false;  // the world answers it
    }
    auto it = customers_.find(session.Id());
    if (it == customers_.end())
        return false;
    Customer& customer = it->second;
    if (name == "CLP_ACTION" || name == "CLP_LOOT") {
        const uint32_t target = static_cast<uint32_t>(packet.Number("target"));
        const int64_t kind = name == "CLP_LOOT" ? kActionInteract : packet.Number("kind");
        for (const Shopkeeper& shop : shops_)
            if (shop.id == target && kind == kActionTalk) {
                OpenShop(session, customer, shop);
                return true;
            }
        // Taken by mutable reference because the customer keeps the address and later takes reduce
        // these very stacks.
        for (Container& container : containers_)
            if (container.id == target && kind == kActionInteract) {
                OpenContainer(session, customer, container);
                return true;
            }
        return false;
    }
    if (name == "CLP_SHOP_SELL" && customer.shop) {
        Sell(session, customer, packet);
        return true;
    }
    if (name == "CLP_SHOP_BUY" && customer.shop) {
        Buy(session, customer, packet);
        return true;
    }
    // While the lock is still being opened a take is not accepted here and falls through to false.
    if (name == "CLP_LOOT_TAKE" && customer.container && customer.opens_at < 0) {
        Take(session, customer, packet);
        return true;
    }
    if (name == "CLP_DIALOG_ANSWER" && (customer.shop || customer.container)) {
        // Answer 1 is valid only for an opened container with nothing left in it; one still being
        // unlocked counts as holding units.
        if (customer.container && packet.Number("answer") == 1 &&
            (customer.opens_at >= 0 || LootLeft(customer.container->stacks)))
            Fail(session, packet, "answer 1 while the container holds units");
        // Must run before the lists are cleared, since it reads them. Any other answer drops the
        // deal, and the shop closes in both cases, even when the deal fails.
        if (customer.shop && packet.Number("answer") == 0)
            MakeDeal(session, customer, packet);
        customer.sales.clear();
        customer.purchases.clear();
        server_.Note(session.Label() + " -- the " + (customer.shop ? "shop" : "container") + " closes");
        customer.shop = nullptr;
        customer.container = nullptr;
        customer.opens_at = -1;
        return true;
    }
    return false;
}

void ShopBehaviour::OpenShop(Session& session, Customer& customer, const Shopkeeper& shop) {
    customer.shop = &shop;
    customer.container = nullptr;
    customer.sales.clear();
    customer.purchases.clear();
    // The client's old list is cleared first, so goods of the previous shop do not remain, above
    // all when this shop has none and no item list follows.
    session.Send("SVP_COMMAND", {{"command", kClearShopList}});
    if (!shop.goods.empty()) {
        std::vector<Value> ids;
        for (const gamedata::ItemRecord* item : shop.goods)
            ids.push_back(item->id);
        session.Send("SVP_SHOP_ITEMS", {{"items", Value::List(std::move(ids))}});
    }
    // These are the same factors MakeDeal charges with, so the prices the client shows and the
    // server's sums rest on equal numbers.
    session.Send("SVP_SHOP_ENTER", {{"buy_factor", shop.buy}, {"sell_factor", shop.sell}});
}

void ShopBehaviour::OpenContainer(Session& session, Customer& customer, Container& container) {
    customer.container = &container;
    customer.shop = nullptr;
    customer.opens_at = -1;
    if (container.locked_ms > 0) {
        // A lock of 2000 ms begun at tick time 5000 opens at the first tick at or after 7000.
        // Until then only the command is sent, and OnTick sends the loot.
        customer.opens_at = now_ms_ + container.locked_ms;
        session.Send("SVP_COMMAND", {{"command", kOpenContainerCrack}});
        return;
    }
    SendLoot(session, container.stacks);
}

void ShopBehaviour::OnTick(int64_t now_ms) {
    now_ms_ = now_ms;
    for (auto& [id, customer] : customers_) {
        // The container test matters: opening a shop during an unlocking clears the container but
        // leaves opens_at set.
        if (customer.opens_at < 0 || now_ms < customer.opens_at || !customer.container)
            continue;
        // Reset so the loot is sent once, and so that OnPacket starts accepting takes.
        customer.opens_at = -1;
        auto it = sessions_.find(id);
        if (it != sessions_.end())
            SendLoot(*it->second, customer.container->stacks);
    }
}

// Only checks and notes the sale; the bag stays unchanged until MakeDeal.
void ShopBehaviour::Sell(Session& session, Customer& customer, const Packet& packet) {
    const int slot = static_cast<int>(packet.Number("inv_index"));
    const int count = static_cast<int>(packet.Number("count"));
    // MakeDeal applies all sales before all purchases, so the client must send them in that order
    // too.
    if (!customer.purchases.empty()) {
        Fail(session, packet, "a sale after a purchase");
        return;
    }
    const Hero* hero = world().FindHero(customer.hero_id);
    auto it = hero ? hero->inventory.find(slot) : std::map<int, ItemStack>::const_iterator{};
    const gamedata::ItemRecord* item =
        hero && it != hero->inventory.end() ? gamedata::FindDemoItem(it->second.item_id) : nullptr;
    // Earlier sales of this deal have not left the bag yet, so they are counted here. From a stack
    // of 10 with 6 already noted, another 5 makes 11 and is refused.
    int sold_before = 0;
    for (const DealLine& sale : customer.sales)
        if (sale.slot == slot)
            sold_before += sale.count;
    // The item test comes first because the iterator may be read only when the hero and the slot
    // were found.
    if (!item || slot < kFirstBagSlot || item->id != packet.Number("item_id") || count < 1 ||
        sold_before + count > it->second.count) {
        Fail(session, packet, "bag slot " + std::to_string(slot) + " does not hold that many of the item");
        return;
    }
    if (item->special_tint) {
        Fail(session, packet, "bag slot " + std::to_string(slot) + " holds an item of the special tint");
        return;
    }
    customer.sales.push_back({item, count, slot});
}

// Checks only that the shop offers the item. Gold and bag room depend on the whole deal and are
// judged in MakeDeal.
void ShopBehaviour::Buy(Session& session, Customer& customer, const Packet& packet) {
    const int64_t item_id = packet.Number("item_id");
    const int count = static_cast<int>(packet.Number("count"));
    const gamedata::ItemRecord* item = nullptr;
    for (const gamedata::ItemRecord* good : customer.shop->goods)
        if (good->id == item_id)
            item = good;
    if (!item || count < 1) {
        Fail(session, packet, "the shop has no such goods");
        return;
    }
    customer.purchases.push_back({item, count, 0});
}

void ShopBehaviour::MakeDeal(Session& session, Customer& customer, const Packet& packet) {
    Hero* hero = world().FindHero(customer.hero_id);
    if (!hero || (customer.sales.empty() && customer.purchases.empty()))
        return;
    const Shopkeeper& shop = *customer.shop;
    // The deal is played out on a copy, so a return for lack of room or gold leaves the real hero
    // as it was.
    Hero trial = *hero;
    // Signed and 64 bits wide, so a shortfall shows as a negative sum instead of wrapping round.
    int64_t gold = hero->gold;
    std::vector<int> changed;
    // Sales go first so that their gold and emptied slots can serve the purchases. With 10 gold,
    // selling 2 at 6 gives 22, and buying 3 at 5 leaves 7.
    for (const DealLine& sale : customer.sales) {
        ItemStack& stack = trial.inventory[sale.slot];
        // The price needs the stack's durability, so it is worked out before an emptied stack is
        // erased.
        gold += SellPrice(*sale.item, stack.durability, shop.sell) * sale.count;
        stack.count = static_cast<uint16_t>(stack.count - sale.count);
        if (stack.count == 0)
            trial.inventory.erase(sale.slot);
        changed.push_back(sale.slot);
    }
    for (const DealLine& purchase : customer.purchases) {
        gold -= BuyPrice(*purchase.item, shop.buy) * purchase.count;
        std::optional<std::vector<int>> slots =
            StoreInBag(trial, *purchase.item, purchase.count, kNewDurability);
        if (!slots) {
            Fail(session, packet, "the bag has no room for the deal");
            return;
        }
        changed.insert(changed.end(), slots->begin(), slots->end());
    }
    if (gold < 0) {
        Fail(session, packet, "the hero lacks the gold for the deal");
        return;
    }
    // Only the bag and the gold are copied back, the gold capped at the largest 32-bit value.
    hero->inventory = std::move(trial.inventory);
    hero->gold = static_cast<uint32_t>(std::min<int64_t>(gold, UINT32_MAX));
    std::vector<int> sent;
    for (int slot : changed) {
        // A slot emptied by a sale and refilled by a purchase is listed twice but sent once, with
        // its final content.
        if (std::find(sent.begin(), sent.end(), slot) != sent.end())
            continue;
        sent.push_back(slot);
        SendBagSlot(session, *hero, slot);
    }
    SendCash(session, *hero);
}

void ShopBehaviour::Take(Session& session, Customer& customer, const Packet& packet) {
    Hero* hero = world().FindHero(customer.hero_id);
    // TakeLoot works directly on the hero and the shared stacks, and a non-empty text from it is
    // the violation to report.
    const std::string problem =
        hero ? TakeLoot(session, *hero, customer.container->stacks, packet) : "the hero is gone";
    if (!problem.empty())
        Fail(session, packet, problem);
}

void ShopBehaviour::SendCash(Session& session, const Hero& hero) {
    session.Send("SVP_CASH_UPDATE", {{"gold", hero.gold}, {"second_amount", hero.second_amount}});
}

}  // namespace

void RegisterShopBehaviour(Server& server) {
    server.RegisterBehaviour("shops", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<ShopBehaviour>(owner); });
}

}  // namespace testserver
