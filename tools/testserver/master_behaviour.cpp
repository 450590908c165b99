// The stock master server's exchanges, one per connection.
#include "tools/testserver/master_behaviour.h"

#include <algorithm>
#include <map>

namespace testserver {

namespace {

// Leads each master connection through one exchange as a small state machine. OnConnect opens an
// Exchange and greets the client, OnPacket accepts the packets that fit the current phase and
// moves it on, and End sends the closing packet and starts the grace period that OnTick watches.
// Whether a login is good is read from the session's protocol state, not worked out here. The
// world supplies the accounts, servers, offers and registration rules.
constexpr size_t kGameServerNameBytes = 20;  // the server name of SVP_MASTER_CONNECT_TO_GAME

// The result always has the full size: a shorter input is filled up with zeros, a longer one is
// cut.
Synchro ToSynchro(const Bytes& bytes) {
    Synchro synchro{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), synchro.size()), synchro.begin());
    return synchro;
}

// Used twice: to admit the request after an accepted login, and to recognise the one that may
// still arrive after a refused login.
bool IsRequest(const std::string& name) {
    return name == "CLP_MASTER_GET_SERVERS" || name == "CLP_MASTER_CONNECT_TO_GAME" ||
           name == "CLP_MASTER_GET_SMS_LIST";
}

class MasterBehaviour : public Behaviour {
public:
    explicit MasterBehaviour(Server& server) : server_(server) {}

    void OnConnect(Session& session) override {
        // This entry is what makes the behaviour answer the session; OnPacket leaves a session
        // without one alone.
        exchanges_[session.Id()] = Exchange{};
        session.Send("SVP_MASTER_SERVER_INFO", {{"protocol", kMasterProtocolVersion}});
        session.Send(
            "SVP_MASTER_GAME_VERSION",
            {{"major", kGameVersionMajor}, {"minor", kGameVersionMinor}, {"build", kGameVersionBuild}});
    }

    bool OnPacket(Session& session, const Packet& packet) override;

    void OnClose(Session& session) override { exchanges_.erase(session.Id()); }

    // Does the two jobs that depend on time: reporting late pongs and closing ended exchanges
    // whose client has not closed. With ending_since at 10000 and a grace of 2000, the first tick
    // at 12000 or later closes the session.
    void OnTick(int64_t now_ms) override {
        ReportOverduePings(server_, SessionKind::kMaster, now_ms, kPongDeadlineMs);
        for (const auto& session : server_.Sessions()) {
            if (session->Kind() != SessionKind::kMaster || !session->IsOpen())
                continue;
            auto it = exchanges_.find(session->Id());
            if (it != exchanges_.end() && it->second.phase == Phase::kEnding &&
                now_ms - it->second.ending_since >= kEndingGraceMs)
                session->Close();
        }
    }

private:
    // A login passes through kGreeting, kAnswer, kRequest and kEnding; a refused one goes from
    // kAnswer straight to kEnding. A registration goes through kCode, or directly from kGreeting
    // to kEnding when no picture code is asked.
    enum class Phase {
        kGreeting,  // waiting for CLP_MASTER_LOGIN or CLP_MASTER_REGISTER
        kAnswer,    // SVP_MASTER_LOGIN_DATA sent
        kRequest,   // the login is accepted; the action's request comes next
        kCode,      // SVP_MASTER_CODE sent
        kEnding,    // SVP_MASTER_END_SESSION sent
    };
    struct Exchange {
        Phase phase = Phase::kGreeting;
        bool refused = false;  // the login was refused; the request that follows the answer is not served
        std::string login;     // the registration's texts
        std::string password;
        // Set by End and read only in the phase kEnding.
        int64_t ending_since = 0;
    };

    void AnswerLogin(Session& session, Exchange& exchange);
    void ServeRequest(Session& session, const Packet& packet);
    void SendServerList(Session& session);
    void SendConnectToGame(Session& session, uint32_t server_id);
    void SendSmsOffers(Session& session);
    void Register(Session& session, Exchange& exchange, const Packet& packet);
    void ConcludeRegistration(Session& session, Exchange& exchange, const std::string& typed_code);
    // Does not close the connection: the client is given the chance to do so first, and OnTick
    // steps in after kEndingGraceMs.
    void End(Session& session, Exchange& exchange) {
        session.Send("SVP_MASTER_END_SESSION");
        exchange.phase = Phase::kEnding;
        exchange.ending_since = server_.Now();
    }
    void Note(const Session& session, const std::string& text) {
        server_.Note(session.Label() + " -- " + text);
    }

    Server& server_;
    std::map<int, Exchange> exchanges_;  // by session id
};

// Returns true for a packet it has dealt with and false for one that does not fit the phase, which
// then changes nothing here.
bool MasterBehaviour::OnPacket(Session& session, const Packet& packet) {
    auto it = exchanges_.find(session.Id());
    if (it == exchanges_.end())
        return false;  // accepted before the behaviour was started
    Exchange& exchange = it->second;
    const std::string& name = packet.name();
    // A pong is accepted in every phase and never moves the exchange on.
    if (name == "CLP_MASTER_PONG")
        return true;
    switch (exchange.phase) {
        case Phase::kGreeting:
            if (name == "CLP_MASTER_LOGIN") {
                World& world = server_.GetWorld();
                // Neither value is kept in the exchange, since AnswerLogin takes the verdict from
                // the session's state.
                Bytes synchro = world.RandomBytes(8);
                Bytes challenge = world.RandomBytes(kChallengeSize);
                session.Send("SVP_MASTER_LOGIN_DATA",
                             {{"synchro", Value::Raw(synchro)}, {"challenge", Value::Raw(challenge)}});
                exchange.phase = Phase::kAnswer;
                return true;
            }
            if (name == "CLP_MASTER_REGISTER") {
                Register(session, exchange, packet);
                return true;
            }
            return false;
        case Phase::kAnswer:
            if (name != "CLP_MASTER_LOGIN_ANSWER")
                return false;
            AnswerLogin(session, exchange);
            return true;
        case Phase::kRequest:
            if (!IsRequest(name))
                return false;
            ServeRequest(session, packet);
            // The exchange ends even when ServeRequest could not hand the client over, so a
            // connection gets one request at most.
            End(session, exchange);
            return true;
        case Phase::kCode:
            if (name != "CLP_MASTER_CODE_ANSWER")
                return false;
            ConcludeRegistration(session, exchange, packet.Text("code"));
            return true;
        case Phase::kEnding:
            // One request is let through after a refusal, because the client may have sent it
            // before it read the error. Clearing the flag makes a second one count as out of
            // place.
            if (!exchange.refused || !IsRequest(name))
                return false;
            Note(session, name + " after the refused login is not served");
            exchange.refused = false;
            return true;
    }
    return false;
}

void MasterBehaviour::AnswerLogin(Session& session, Exchange& exchange) {
    // The verdict must already stand in the protocol state when the answer packet reaches this
    // point.
    const ProtocolState& state = session.State();
    if (state.login_accepted) {
        Note(session, "login of " + state.account + " accepted");
        exchange.phase = Phase::kRequest;
        return;
    }
    // Set before the phase turns to kEnding, where OnPacket looks at it. The error goes out ahead
    // of the end of the session.
    exchange.refused = true;
    session.Send("SVP_MASTER_ERROR_MESSAGE", {{"code", kLoginRefusedCode}});
    End(session, exchange);
    if (state.account.empty()) {
        Note(session, "login refused: the login names no account");
        return;
    }
    Note(session, "login of " + state.account + " refused: the answer is not that of its password");
}

void MasterBehaviour::ServeRequest(Session& session, const Packet& packet) {
    const std::string& name = packet.name();
    if (name == "CLP_MASTER_GET_SERVERS")
        SendServerList(session);
    else if (name == "CLP_MASTER_CONNECT_TO_GAME")
        SendConnectToGame(session, static_cast<uint32_t>(packet.Number("srv_id")));
    else
        SendSmsOffers(session);
}

void MasterBehaviour::SendServerList(Session& session) {
    for (const GameServer& game : server_.GetWorld().Servers()) {
        // The client keeps a server from its INFO on; STATUS or HEROES before it is fatal there.
        session.Send("SVP_MASTER_GAME_SERVER_INFO", {{"online", game.online},
                                                     {"load", game.load},
                                                     {"srv_id", game.id},
                                                     {"name", game.name},
                                                     {"flag", game.flag}});
        // An offline server is announced by its INFO alone.
        if (!game.online)
            continue;
        session.Send("SVP_MASTER_GAME_SERVER_STATUS",
                     {{"online", game.online}, {"load", game.load}, {"srv_id", game.id}});
        session.Send("SVP_MASTER_GAME_SERVER_HEROES", {{"heroes_first", game.heroes_first},
                                                       {"heroes_second", game.heroes_second},
                                                       {"srv_id", game.id}});
    }
    // Sent even when the world has no servers, so the client is told that the list is complete.
    session.Send("SVP_MASTER_GAME_SERVERS_END");
}

// Needs an accepted login, as the session code is issued for the session's account together with
// the chosen server.
void MasterBehaviour::SendConnectToGame(Session& session, uint32_t server_id) {
    World& world = server_.GetWorld();
    // Validation has made sure the server exists and is online, and the login was accepted; only a test
    // changing the world in between can make them vanish.
    const GameServer* game = world.FindServer(server_id);
    const Account* account = world.FindAccount(session.State().account);
    if (!game || !account) {
        Note(session, "game server " + std::to_string(server_id) + " or the account is gone: no hand-over");
        return;
    }
    const SessionCode& code = world.IssueSessionCode(account->name, server_id);
    // A fresh synchro for each hand-over goes into the cipher and travels beside it, so a client
    // that holds the password's key has both inputs for deciphering the code.
    Bytes synchro = world.RandomBytes(8);
    Bytes cipher = GammaCrypt(account->password_key, ToSynchro(synchro), code.code);
    session.Send("SVP_MASTER_CONNECT_TO_GAME", {{"address", server_.Host()},
                                                {"port", server_.GamePort(server_id)},
                                                {"code", Value::Raw(cipher)},
                                                {"synchro", Value::Raw(synchro)},
                                                {"name", Utf8Prefix(game->name, kGameServerNameBytes)}});
    Note(session, "session code for " + account->name + " on game server " + std::to_string(server_id) +
                      ": " + HexDump(code.code.data(), code.code.size()));
}

void MasterBehaviour::SendSmsOffers(Session& session) {
    for (const SmsOffer& offer : server_.GetWorld().SmsOffers())
        session.Send("SVP_MASTER_ADD_SMS", {{"phone", offer.phone},
                                            {"message", offer.message},
                                            {"description", offer.description},
                                            {"price", offer.price}});
    // As with the server list, the end marker follows even when there are no offers.
    session.Send("SVP_MASTER_SMS_END");
}

void MasterBehaviour::Register(Session& session, Exchange& exchange, const Packet& packet) {
    // Kept in the exchange because the later CLP_MASTER_CODE_ANSWER is read for the code alone.
    exchange.login = packet.Text("login");
    exchange.password = packet.Text("password");
    const std::string& digits = server_.GetWorld().Registration().picture_code;
    // Without a picture code there is nothing to wait for: the registration is decided at once and
    // kCode is skipped.
    if (digits.empty()) {
        ConcludeRegistration(session, exchange, "");
        return;
    }
    Bytes synchro = server_.GetWorld().RandomBytes(8);
    Bytes plain(digits.begin(), digits.end());
    // The account does not exist yet, so the key comes from the password the client has just sent.
    Bytes cipher = GammaCrypt(DoubleSha256(exchange.password), ToSynchro(synchro), plain);
    session.Send("SVP_MASTER_CODE", {{"code", Value::Raw(cipher)}, {"synchro", Value::Raw(synchro)}});
    exchange.phase = Phase::kCode;
}

// Decides the registration and ends the exchange either way. The first matching reason wins: a
// refusal set by the rules, then a wrong code, then a taken login. A wrong code for a login that
// exists is therefore answered with 3, not 2.
void MasterBehaviour::ConcludeRegistration(Session& session, Exchange& exchange,
                                           const std::string& typed_code) {
    World& world = server_.GetWorld();
    const RegistrationRules& rules = world.Registration();
    uint16_t error = 0;
    if (rules.refuse)
        error = *rules.refuse;
    else if (typed_code != rules.picture_code)
        error = kWrongPictureCode;
    else if (world.FindAccount(exchange.login))
        error = kLoginTakenCode;
    // Zero stands for no objection; the account is added to the world before the client is told of
    // it.
    if (error != 0) {
        Note(session, "registration of " + exchange.login + " refused with code " + std::to_string(error));
        session.Send("SVP_MASTER_ERROR_MESSAGE", {{"code", error}});
    } else {
        world.AddAccount(exchange.login, exchange.password);
        Note(session, "account " + exchange.login + " registered");
        session.Send("SVP_MASTER_INFO_MESSAGE", {{"code", kRegisteredCode}});
    }
    End(session, exchange);
}

}  // namespace

void RegisterMasterBehaviour(Server& server) {
    server.RegisterBehaviour("master", SessionKind::kMaster,
                             [](Server& owner) { return std::make_unique<MasterBehaviour>(owner); });
}

}  // namespace testserver
