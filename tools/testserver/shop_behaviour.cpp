// The stock shops: shopkeepers and containers declared by spawn lines, and the hero's bag as they fill it.
#include "tools/testserver/shop_behaviour.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "tools/gamedata/game_tables.h"
#include "tools/testserver/hero_inventory.h"

namespace testserver {

namespace {

// The client's action kinds of CLP_ACTION that reach a shopkeeper and a container.
constexpr int64_t kActionTalk = 2;
constexpr int64_t kActionInteract = 3;
// SVP_COMMAND codes.
constexpr int kOpenContainerCrack = 3;
constexpr int kClearShopList = 6;
// Durability of a good fresh from a shop.
constexpr int kNewDurability = 100;

struct Shopkeeper {
    uint32_t id = 0;
    std::vector<const gamedata::ItemRecord*> goods;
    double buy = 1;
    double sell = 0.5;
};

struct Container {
    uint32_t id = 0;
    std::vector<LootStack> stacks;  // in the order sent; a taken stack stays with count 0
    int64_t locked_ms = 0;          // how long it takes to open; 0: not locked
};

// A connection's hero and what it has open.
struct Customer {
    uint32_t hero_id = 0;
    const Shopkeeper* shop = nullptr;
    Container* container = nullptr;
    int64_t opens_at = -1;  // while the open container is being unlocked: when it opens; else -1
};

class ShopBehaviour : public Behaviour {
public:
    explicit ShopBehaviour(Server& server);

    bool OnPacket(Session& session, const Packet& packet) override;
    void OnClose(Session& session) override {
        customers_.erase(session.Id());
        sessions_.erase(session.Id());
    }
    void OnTick(int64_t now_ms) override;

private:
    World& world() { return server_.GetWorld(); }
    void AddSpawn(const SpawnDecl& spawn);
    void Fail(Session& session, const Packet& packet, const std::string& why) {
        server_.AddFinding(&session, "semantics", packet.name() + ": " + why, packet.bytes());
    }

    void OpenShop(Session& session, Customer& customer, const Shopkeeper& shop);
    void OpenContainer(Session& session, Customer& customer, Container& container);
    void Sell(Session& session, Customer& customer, const Packet& packet);
    void Buy(Session& session, Customer& customer, const Packet& packet);
    void Take(Session& session, Customer& customer, const Packet& packet);
    void SendCash(Session& session, const Hero& hero);

    Server& server_;
    std::vector<Shopkeeper> shops_;
    std::vector<Container> containers_;
    std::map<int, Customer> customers_;  // by session id, once a hero is selected
    std::map<int, Session*> sessions_;   // by session id, for the containers being unlocked
    int64_t now_ms_ = 0;
};

ShopBehaviour::ShopBehaviour(Server& server) : server_(server) {
    for (const SpawnDecl& spawn : server_.Spawns())
        AddSpawn(spawn);
}

void ShopBehaviour::AddSpawn(const SpawnDecl& spawn) {
    if (spawn.args.empty() || (spawn.args[0] != "shopkeeper" && spawn.args[0] != "container"))
        return;
    const std::string where = "spawn line " + std::to_string(spawn.line) + ": ";
    const bool is_shop = spawn.args[0] == "shopkeeper";
    const char* usage = is_shop ? "spawn shopkeeper <id> goods=<item>,... [buy=<factor>] [sell=<factor>]"
                                : "spawn container <id> items=<item>:<count>:<durability>,... [locked=<ms>]";
    if (spawn.args.size() < 2)
        throw Error(where + usage);
    const Value id = ParseValue(spawn.args[1]);
    if (!id.IsNumber() || id.number() < 1 || id.number() > kMaxHeroId ||
        world().FindHero(static_cast<uint32_t>(id.number())))
        throw Error(where + spawn.args[1] + " is no free actor id");
    Shopkeeper shop{static_cast<uint32_t>(id.number()), {}, 1, 0.5};
    Container container{static_cast<uint32_t>(id.number()), {}, 0};
    for (size_t i = 2; i < spawn.args.size(); ++i) {
        const std::string& arg = spawn.args[i];
        const size_t equals = arg.find('=');
        const std::string key = arg.substr(0, equals);
        const Value value = ParseValue(equals == std::string::npos ? "" : arg.substr(equals + 1));
        const std::vector<Value> list = value.IsList() ? value.list() : std::vector<Value>{value};
        if (is_shop && (key == "buy" || key == "sell") && value.real() >= 0) {
            (key == "buy" ? shop.buy : shop.sell) = value.real();
        } else if (is_shop && key == "goods") {
            for (const Value& good : list) {
                const gamedata::ItemRecord* item =
                    good.IsNumber() ? gamedata::FindDemoItem(good.number()) : nullptr;
                if (!item)
                    throw Error(where + "goods " + good.ToString() + " is not in the items table");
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

bool ShopBehaviour::OnPacket(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_SELECT_HERO") {
        customers_[session.Id()] = {static_cast<uint32_t>(packet.Number("id")), nullptr, nullptr, -1};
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
    if (name == "CLP_LOOT_TAKE" && customer.container && customer.opens_at < 0) {
        Take(session, customer, packet);
        return true;
    }
    if (name == "CLP_DIALOG_ANSWER" && (customer.shop || customer.container)) {
        if (customer.container && packet.Number("answer") == 1 &&
            (customer.opens_at >= 0 || LootLeft(customer.container->stacks)))
            Fail(session, packet, "answer 1 while the container holds units");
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
    session.Send("SVP_COMMAND", {{"command", kClearShopList}});
    if (!shop.goods.empty()) {
        std::vector<Value> ids;
        for (const gamedata::ItemRecord* item : shop.goods)
            ids.push_back(item->id);
        session.Send("SVP_SHOP_ITEMS", {{"items", Value::List(std::move(ids))}});
    }
    session.Send("SVP_SHOP_ENTER", {{"buy_factor", shop.buy}, {"sell_factor", shop.sell}});
}

void ShopBehaviour::OpenContainer(Session& session, Customer& customer, Container& container) {
    customer.container = &container;
    customer.shop = nullptr;
    customer.opens_at = -1;
    if (container.locked_ms > 0) {
        customer.opens_at = now_ms_ + container.locked_ms;
        session.Send("SVP_COMMAND", {{"command", kOpenContainerCrack}});
        return;
    }
    SendLoot(session, container.stacks);
}

void ShopBehaviour::OnTick(int64_t now_ms) {
    now_ms_ = now_ms;
    for (auto& [id, customer] : customers_) {
        if (customer.opens_at < 0 || now_ms < customer.opens_at || !customer.container)
            continue;
        customer.opens_at = -1;
        auto it = sessions_.find(id);
        if (it != sessions_.end())
            SendLoot(*it->second, customer.container->stacks);
    }
}

void ShopBehaviour::Sell(Session& session, Customer& customer, const Packet& packet) {
    const int slot = static_cast<int>(packet.Number("inv_index"));
    const int count = static_cast<int>(packet.Number("count"));
    Hero* hero = world().FindHero(customer.hero_id);
    auto it = hero ? hero->inventory.find(slot) : std::map<int, ItemStack>::iterator{};
    const gamedata::ItemRecord* item =
        hero && it != hero->inventory.end() ? gamedata::FindDemoItem(it->second.item_id) : nullptr;
    if (!item || slot < kFirstBagSlot || item->id != packet.Number("item_id") || count < 1 ||
        count > it->second.count) {
        Fail(session, packet, "bag slot " + std::to_string(slot) + " does not hold that many of the item");
        return;
    }
    ItemStack& stack = it->second;
    const double worth = item->item_class <= 8 ? stack.durability / 100.0 : 1.0;
    const int64_t unit =
        std::max<int64_t>(0, static_cast<int64_t>(worth * item->price * customer.shop->sell + 0.5));
    stack.count = static_cast<uint16_t>(stack.count - count);
    if (stack.count == 0)
        hero->inventory.erase(it);
    hero->gold = static_cast<uint32_t>(std::min<int64_t>(hero->gold + unit * count, UINT32_MAX));
    SendBagSlot(session, *hero, slot);
    SendCash(session, *hero);
}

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
    Hero* hero = world().FindHero(customer.hero_id);
    const int64_t unit = std::max<int64_t>(1, static_cast<int64_t>(item->price * customer.shop->buy));
    if (!hero || hero->gold < unit * count) {
        Fail(session, packet, "the hero lacks the gold");
        return;
    }
    std::optional<std::vector<int>> slots = StoreInBag(*hero, *item, count, kNewDurability);
    if (!slots) {
        Fail(session, packet, "the bag has no room");
        return;
    }
    hero->gold -= static_cast<uint32_t>(unit * count);
    for (int slot : *slots)
        SendBagSlot(session, *hero, slot);
    SendCash(session, *hero);
}

void ShopBehaviour::Take(Session& session, Customer& customer, const Packet& packet) {
    Hero* hero = world().FindHero(customer.hero_id);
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
