// The stock game server's login and hero choice, one exchange per connection.
#include "tools/testserver/game_behaviour.h"

#include <algorithm>
#include <map>

#include "tools/testserver/master_behaviour.h"

namespace testserver {

namespace {

constexpr uint8_t kLoginType = 0;        // CLP_LOGIN
constexpr uint8_t kLoginAnswerType = 1;  // CLP_LOGIN_ANSWER

Synchro ToSynchro(const Bytes& bytes) {
    Synchro synchro{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), synchro.size()), synchro.begin());
    return synchro;
}

FieldValues AccountHeroFields(const Hero& hero) {
    std::vector<Value> items(hero.items.begin(), hero.items.end());
    return {{"id", hero.id},
            {"hair_color", hero.hair_color},
            {"name", hero.name},
            {"class_id", hero.class_id},
            {"faction", hero.faction},
            {"gender", hero.gender},
            {"hair_style", hero.hair_style},
            {"items", Value::List(std::move(items))}};
}

class GameBehaviour : public Behaviour {
public:
    explicit GameBehaviour(Server& server) : server_(server) {}

    void OnConnect(Session& session) override { phases_[session.Id()] = Phase::kLogin; }
    bool OnPacket(Session& session, const Packet& packet) override;
    void OnRefused(Session& session, const Bytes& packet) override;
    void OnClose(Session& session) override { phases_.erase(session.Id()); }
    void OnTick(int64_t now_ms) override {
        ReportOverduePings(server_, SessionKind::kGame, now_ms, kPongDeadlineMs);
    }

private:
    enum class Phase {
        kLogin,     // waiting for CLP_LOGIN
        kAnswer,    // SVP_LOGIN_DATA sent
        kChoice,    // the hero list has ended; hero packets are served
        kSelected,  // a hero was selected; what follows is the scenario's
    };

    void SendLoginData(Session& session);
    void SendHeroList(Session& session);
    void Select(Session& session, uint32_t id);
    void Remove(Session& session, uint32_t id);
    void Create(Session& session, const Packet& packet);
    void Note(const Session& session, const std::string& text) {
        server_.Note(session.Label() + " -- " + text);
    }

    Server& server_;
    std::map<int, Phase> phases_;  // by session id
};

bool GameBehaviour::OnPacket(Session& session, const Packet& packet) {
    auto it = phases_.find(session.Id());
    if (it == phases_.end())
        return false;  // accepted before the behaviour was started
    Phase& phase = it->second;
    const std::string& name = packet.name();
    if (name == "CLP_PONG")
        return true;
    switch (phase) {
        case Phase::kLogin:
            if (name != "CLP_LOGIN")
                return false;
            SendLoginData(session);
            phase = Phase::kAnswer;
            return true;
        case Phase::kAnswer:
            if (name != "CLP_LOGIN_ANSWER")
                return false;
            Note(session, "login of " + session.State().account + " accepted");
            SendHeroList(session);
            phase = Phase::kChoice;
            return true;
        case Phase::kChoice:
            if (name == "CLP_SELECT_HERO") {
                Select(session, static_cast<uint32_t>(packet.Number("id")));
                phase = Phase::kSelected;
            } else if (name == "CLP_REMOVE_HERO") {
                Remove(session, static_cast<uint32_t>(packet.Number("id")));
            } else if (name == "CLP_CREATE_HERO") {
                Create(session, packet);
            } else {
                return false;
            }
            return true;
        case Phase::kSelected:
            return false;
    }
    return false;
}

void GameBehaviour::OnRefused(Session& session, const Bytes& packet) {
    auto it = phases_.find(session.Id());
    const bool login = packet[1] == kLoginType || packet[1] == kLoginAnswerType;
    if (it == phases_.end() || !login || (it->second != Phase::kLogin && it->second != Phase::kAnswer))
        return;
    Note(session, "login refused");
    session.Close();
}

void GameBehaviour::SendLoginData(Session& session) {
    World& world = server_.GetWorld();
    // Validation has taken the session code of the account the login names.
    if (!session.State().session_code) {
        Note(session, "the login names no session code");
        session.Close();
        return;
    }
    const Digest& code = *session.State().session_code;
    Bytes synchro = world.RandomBytes(8);
    Bytes challenge = GammaCrypt(code, ToSynchro(synchro), world.RandomBytes(kChallengeSize));
    session.Send("SVP_SERVER_INFO",
                 {{"major", kGameVersionMajor}, {"minor", kGameVersionMinor}, {"build", kGameVersionBuild}});
    session.Send("SVP_LOGIN_DATA", {{"synchro", Value::Raw(synchro)}, {"challenge", Value::Raw(challenge)}});
}

void GameBehaviour::SendHeroList(Session& session) {
    std::vector<const Hero*> heroes =
        server_.GetWorld().HeroesOf(session.State().account, session.ServerId());
    if (heroes.size() > kHeroesPerAccount) {
        Note(session, std::to_string(heroes.size()) + " heroes: the list ends after the first " +
                          std::to_string(kHeroesPerAccount));
        heroes.resize(kHeroesPerAccount);
    }
    for (const Hero* hero : heroes)
        session.Send("SVP_ACCOUNT_HERO", AccountHeroFields(*hero));
    session.Send("SVP_COMMAND", {{"command", kAccountHeroesEndCommand}});
}

void GameBehaviour::Select(Session& session, uint32_t id) {
    const Hero* hero = server_.GetWorld().FindHero(id);
    Note(session, "hero " + std::to_string(id) + (hero ? " " + hero->name : std::string()) + " selected");
}

void GameBehaviour::Remove(Session& session, uint32_t id) {
    std::erase(session.State().offered_heroes, id);
    bool removed = server_.GetWorld().RemoveHero(id);
    Note(session, "hero " + std::to_string(id) + (removed ? " removed" : " was already gone from the world"));
}

void GameBehaviour::Create(Session& session, const Packet& packet) {
    World& world = server_.GetWorld();
    const std::string& account = session.State().account;
    const std::string name = packet.Text("name");
    if (world.HeroesOf(account, session.ServerId()).size() >= kHeroesPerAccount) {
        server_.AddFinding(&session, "semantics",
                           "CLP_CREATE_HERO while the account has " + std::to_string(kHeroesPerAccount) +
                               " heroes: the hero choice has no empty slot",
                           packet.bytes());
        return;
    }
    if (world.FindHeroByName(name)) {
        Note(session, "hero name " + name + " is taken");
        session.Send("SVP_MESSAGE", {{"severity", kMessageWarning}, {"code", kHeroNameTakenCode}});
        return;
    }
    std::optional<uint32_t> id = world.NextHeroId();
    if (!id) {
        Note(session, "no hero id is free: " + name + " is not created");
        return;
    }
    Hero hero;
    hero.id = *id;
    hero.account = account;
    hero.server_id = session.ServerId();
    hero.name = name;
    hero.class_id = kNewHeroClass;
    hero.faction = static_cast<uint8_t>(packet.Number("faction"));
    hero.gender = static_cast<uint8_t>(packet.Number("gender"));
    hero.hair_style = static_cast<uint8_t>(packet.Number("hair_style"));
    hero.hair_color = static_cast<uint16_t>(packet.Number("hair_color"));
    const Hero& created = world.AddHero(hero);
    Note(session, "hero " + std::to_string(created.id) + " " + created.name + " created");
    session.Send("SVP_ACCOUNT_HERO", AccountHeroFields(created));
    session.Send("SVP_COMMAND", {{"command", kAccountHeroesEndCommand}});
}

}  // namespace

void RegisterGameBehaviour(Server& server) {
    server.RegisterBehaviour("game", SessionKind::kGame,
                             [](Server& owner) { return std::make_unique<GameBehaviour>(owner); });
}

}  // namespace testserver
