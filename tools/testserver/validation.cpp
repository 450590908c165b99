// The protocol rules a client packet must keep: the session state that allows its type, and the values
// only a correct client can send (ranges, answers, session codes, ids the server offered).
#include <algorithm>

#include "tools/testserver/server.h"

namespace testserver {

namespace {

// Judges client packets against what the session has sent and received so far, with an empty
// string meaning no problem. NoteSent records the server's side in the session's ProtocolState:
// challenges, pings, codes, offered heroes and the phase. CheckState then decides whether a
// packet's type may come now and takes the challenge or ping it answers off its queue;
// CheckSemantics compares the values with that entry and with the world, so it has to run second.
// ReportOverduePings covers the pings that got no answer in time.
enum MasterClientType : uint8_t {
    kMasterLogin = 0,
    kMasterLoginAnswer = 1,
    kMasterGetServers = 2,
    kMasterConnectToGame = 3,
    kMasterPong = 4,
    kMasterGetSmsList = 5,
    kMasterRegister = 6,
    kMasterCodeAnswer = 7,
};
// The server packets that oblige the client to answer; NoteSent ignores the other master types.
enum MasterServerType : uint8_t { kMasterLoginData = 2, kMasterPing = 9, kMasterCode = 15 };

// Only types with a rule of their own are named. The rest fall under the general rule that the
// hero must be in the world.
enum GameClientType : uint8_t {
    kGameLogin = 0,
    kGameLoginAnswer = 1,
    kGamePong = 3,
    kGameSelectHero = 4,
    kGameRemoveHero = 5,
    kGameAction = 9,
    kGameCreateHero = 21,
};
// The server packets that change what a game client may send next.
enum GameServerType : uint8_t {
    kGameLoginData = 1,
    kGamePing = 2,
    kGameCommand = 5,
    kGameAccountHero = 6,
    kGameEnterLocation = 7,
};
constexpr int64_t kAccountHeroesEnd = 0;  // the SVP_COMMAND that ends the hero list

// The requests of which one must directly follow the login answer.
bool IsMasterRequest(uint8_t type) {
    return type == kMasterGetServers || type == kMasterConnectToGame || type == kMasterGetSmsList;
}

// The packets bound to the hero choice rather than to being in the world.
bool IsHeroPacket(uint8_t type) {
    return type == kGameSelectHero || type == kGameRemoveHero || type == kGameCreateHero;
}

// Fits the bytes to exactly N: shorter input is padded with zeros, longer input is cut.
template <size_t N>
std::array<uint8_t, N> ToArray(const Bytes& bytes) {
    std::array<uint8_t, N> out{};
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
    return out;
}

// Takes the oldest unanswered entry of `queue` into `answered`; false when nothing waits for an answer.
template <typename Queue, typename Taken>
bool TakeOldest(Queue& queue, Taken& answered) {
    if (queue.empty())
        return false;
    // Copied before the pop, which destroys the entry that front refers to.
    answered = queue.front();
    queue.pop_front();
    return true;
}

// The order of the tests matters: pongs are settled before the greeting is demanded, and the rule
// on what follows a login answer comes before the cases of the single types.
std::string CheckMasterState(ProtocolState& state, const Record& record) {
    const uint8_t type = record.type;
    // A ping may come at any time, before the login too, and is answered at once.
    if (type == kMasterPong && !state.request_due) {
        // Pings are answered in the order they were sent, so the pong is matched with the oldest;
        // CheckSemantics compares the value.
        if (!TakeOldest(state.pings, state.answered_ping))
            return "CLP_MASTER_PONG without SVP_MASTER_PING to answer";
        return "";
    }
    if (!state.greeted) {
        if (type != kMasterLogin && type != kMasterRegister)
            return record.name + " before CLP_MASTER_LOGIN or CLP_MASTER_REGISTER";
        // Either packet opens the connection, and from then on both are refused.
        state.greeted = true;
        state.registering = type == kMasterRegister;
        return "";
    }
    if (type == kMasterLogin || type == kMasterRegister)
        return "a second " + record.name + " on one connection";
    // While a request is due, any other type is a problem, a pong included, as the branch above
    // lets it through to here.
    if (state.request_due && !IsMasterRequest(type)) {
        // Cleared so that the packets after this one are judged normally; a request that still
        // comes later is then reported as not directly following the answer.
        state.request_due = false;
        return record.name + " between the login answer and the action's request";
    }
    switch (type) {
        case kMasterLoginAnswer:
            if (!TakeOldest(state.challenges, state.answered_challenge))
                return "CLP_MASTER_LOGIN_ANSWER without SVP_MASTER_LOGIN_DATA to answer";
            // From here the next packet has to be one of the requests.
            state.request_due = true;
            return "";
        case kMasterGetServers:
        case kMasterConnectToGame:
        case kMasterGetSmsList:
            if (!state.request_due)
                return record.name + " not directly after the login answer";
            state.request_due = false;
            return "";
        case kMasterCodeAnswer:
            // Codes are only counted, not kept, so this checks that an answer is due and not what
            // it says.
            if (state.codes_pending == 0)
                return "CLP_MASTER_CODE_ANSWER without SVP_MASTER_CODE to answer";
            --state.codes_pending;
            return "";
        default:
            return "";
    }
}

// The login comes first and once. Challenge answers and pongs need an entry to answer; the
// remaining types depend on the phase that NoteSent has set.
std::string CheckGameState(ProtocolState& state, const Record& record) {
    const uint8_t type = record.type;
    if (!state.greeted) {
        if (type != kGameLogin)
            return record.name + " before CLP_LOGIN";
        state.greeted = true;
        return "";
    }
    switch (type) {
        case kGameLogin:
            return "a second CLP_LOGIN on one connection";
        case kGameLoginAnswer:
            if (!TakeOldest(state.challenges, state.answered_challenge))
                return "CLP_LOGIN_ANSWER without SVP_LOGIN_DATA to answer";
            return "";
        case kGamePong:
            if (!TakeOldest(state.pings, state.answered_ping))
                return "CLP_PONG without SVP_PING to answer";
            return "";
        default:
            break;
    }
    // The hero choice lasts from the end of the hero list until a location is entered, so a hero
    // packet sent while the list is still arriving is a problem.
    if (IsHeroPacket(type))
        return state.hero_choice ? "" : record.name + " outside the hero choice";
    // Once set, in_world is not cleared here, so these packets stay allowed for the rest of the
    // session.
    return state.in_world ? "" : record.name + " before SVP_ENTER_LOCATION";
}

// Compares with the ping that CheckState took off the queue for this very packet.
std::string CheckPong(const ProtocolState& state, const Packet& packet) {
    int64_t value = packet.Number("value");
    if (state.answered_ping && value != state.answered_ping->value)
        return "value=" + std::to_string(value) + " does not echo the ping's " +
               std::to_string(state.answered_ping->value);
    return "";
}

// The ids of a registration against those of the client's "channel.ini", where they are declared.
std::string CheckChannel(const RegistrationRules& rules, const Packet& packet) {
    // An id that is not declared is not checked; of two wrong ids only the first is reported.
    for (const auto& [field, declared] :
         {std::pair{"channel_id", rules.channel_id}, std::pair{"event_id", rules.event_id}}) {
        int64_t sent = packet.Number(field);
        if (declared && sent != *declared)
            return std::string(field) + "=" + std::to_string(sent) + " is not channel.ini's " +
                   std::to_string(*declared);
    }
    return "";
}

// The answer a packet carries compared with the answer to the challenge it takes up under `key`.
bool AnswerMatches(const ProtocolState& state, const Packet& packet, const Digest& key) {
    // Needs the challenge that CheckState stores when it accepts an answer packet; for a packet it
    // rejected the optional is empty and must not be read.
    const auto& [synchro, challenge] = *state.answered_challenge;
    // The span has a fixed length, so the recorded challenge must hold at least kChallengeSize
    // bytes.
    Answer expected = ChallengeAnswer(
        key, synchro, std::span<const uint8_t, kChallengeSize>(challenge.data(), kChallengeSize));
    return packet.Raw("answer") == Bytes(expected.begin(), expected.end());
}

}  // namespace

// Both answered entries are cleared first, so what CheckSemantics finds there belongs to this
// packet and not to an earlier one.
std::string Server::CheckState(Session& session, const Record& record) {
    ProtocolState& state = session.State();
    state.answered_challenge.reset();
    state.answered_ping.reset();
    return session.Kind() == SessionKind::kMaster ? CheckMasterState(state, record)
                                                  : CheckGameState(state, record);
}

// Stops at the first problem: the ranges, then the rules by type, then the registered checks.
// Besides judging, it stores the account, the login's outcome and the session code for later
// packets.
std::string Server::CheckSemantics(Session& session, const Packet& packet) {
    if (std::string problem = CheckClientRanges(packet); !problem.empty())
        return problem;
    ProtocolState& state = session.State();
    const uint8_t type = packet.record().type;
    std::string problem;
    if (session.Kind() == SessionKind::kMaster) {
        switch (type) {
            // Whether the account exists and the password was right is the player's doing, not the
            // client's: the outcome is kept for the master's behaviour to answer.
            case kMasterLogin: {
                const Account* account = world_.FindAccountByHash(ToArray<32>(packet.Raw("login_hash")));
                state.account = account ? account->name : "";
                break;
            }
            case kMasterLoginAnswer:
                // When no account was found for the login, the outcome is left as it was and
                // nothing is reported.
                if (const Account* account = world_.FindAccount(state.account))
                    state.login_accepted = AnswerMatches(state, packet, account->password_key);
                break;
            case kMasterConnectToGame: {
                int64_t id = packet.Number("srv_id");
                GameServer* server = world_.FindServer(static_cast<uint32_t>(id));
                if (!server)
                    problem = "srv_id=" + std::to_string(id) + " names no game server";
                else if (!server->online)
                    problem = "srv_id=" + std::to_string(id) + " names a game server that is offline";
                break;
            }
            case kMasterPong:
                problem = CheckPong(state, packet);
                break;
            case kMasterRegister:
                problem = CheckChannel(world_.Registration(), packet);
                break;
            default:
                break;
        }
    } else {
        switch (type) {
            case kGameLogin: {
                // A code counts only for the game server this session belongs to, so one issued
                // for another server does not log the client in.
                const SessionCode* code =
                    world_.FindSessionCode(ToArray<32>(packet.Raw("login_hash")), session.ServerId());
                if (!code) {
                    problem = "login_hash names no account holding a session code for game server " +
                              std::to_string(session.ServerId());
                } else {
                    // Kept because the login answer, a later packet, is checked under this code.
                    state.account = code->account;
                    state.session_code = code->code;
                }
                break;
            }
            case kGameLoginAnswer:
                // Without a code the login itself has already been reported, so the answer is not
                // reported a second time.
                if (state.session_code && !AnswerMatches(state, packet, *state.session_code))
                    problem = "answer does not answer the challenge under the session code";
                break;
            case kGamePong:
                problem = CheckPong(state, packet);
                break;
            case kGameSelectHero:
            case kGameRemoveHero: {
                int64_t id = packet.Number("id");
                // The list holds the ids this session was sent, so a hero that exists in the world
                // but was not offered is a problem too.
                if (std::find(state.offered_heroes.begin(), state.offered_heroes.end(), id) ==
                    state.offered_heroes.end())
                    problem = "id=" + std::to_string(id) + " is no hero of the hero list";
                break;
            }
            case kGameAction:
                if (packet.Number("kind") != 0 && packet.Number("skill") != 0)
                    problem = "skill=" + std::to_string(packet.Number("skill")) +
                              " with kind=" + std::to_string(packet.Number("kind")) +
                              ": only a skill use names a skill";
                break;
            default:
                break;
        }
    }
    if (!problem.empty())
        return problem;
    // Registered checks are found by the address of the packet's record, so they must be
    // registered with the same record object that packets refer to. They run only when the rules
    // above found nothing.
    auto [first, last] = checks_.equal_range(&packet.record());
    for (auto it = first; it != last; ++it)
        if (std::string found = it->second(session, packet); !found.empty())
            return found;
    return "";
}

// Meant to be called repeatedly with the current time. With a deadline of 5000 ms, a ping sent at
// 1000 is reported from 6000 on.
void ReportOverduePings(Server& server, SessionKind kind, int64_t now_ms, int64_t deadline_ms) {
    const bool master = kind == SessionKind::kMaster;
    for (const auto& session : server.Sessions()) {
        if (session->Kind() != kind || !session->IsOpen())
            continue;
        for (PendingPing& ping : session->State().pings) {
            if (ping.overdue || now_ms - ping.sent_ms < deadline_ms)
                continue;
            // The flag limits a ping to one finding. The ping stays in the queue, so a late pong
            // still matches it and later pongs are not shifted.
            ping.overdue = true;
            server.AddFinding(
                session.get(), "expect",
                std::string(master ? "no CLP_MASTER_PONG for SVP_MASTER_PING" : "no CLP_PONG for SVP_PING") +
                    " value=" + std::to_string(ping.value) + " within " + std::to_string(deadline_ms) + "ms",
                {});
        }
    }
}

// The counterpart of the checks: a server packet that is not passed through here leaves the
// client's correct answer looking unasked for.
void Server::NoteSent(Session& session, const Record& record, const Bytes& bytes) {
    ProtocolState& state = session.State();
    Packet packet(record, bytes);
    // The synchro is stored with the challenge because the expected answer is computed from both.
    auto add_challenge = [&] {
        state.challenges.push_back({ToArray<8>(packet.Raw("synchro")), packet.Raw("challenge")});
    };
    if (session.Kind() == SessionKind::kMaster) {
        if (record.type == kMasterLoginData)
            add_challenge();
        else if (record.type == kMasterPing)
            state.pings.push_back({static_cast<uint32_t>(packet.Number("value")), Now()});
        else if (record.type == kMasterCode)
            ++state.codes_pending;
        return;
    }
    switch (record.type) {
        case kGameLoginData:
            add_challenge();
            break;
        case kGamePing:
            state.pings.push_back({static_cast<uint32_t>(packet.Number("value")), Now()});
            break;
        case kGameCommand:
            // Other commands leave the phase alone; this one comes after the hero list, so the ids
            // to choose from are already known.
            if (packet.Number("command") == kAccountHeroesEnd)
                state.hero_choice = true;
            break;
        case kGameAccountHero:
            state.offered_heroes.push_back(static_cast<uint32_t>(packet.Number("id")));
            break;
        case kGameEnterLocation:
            // Entering a location ends the choice, so selecting, removing or creating a hero is a
            // problem from here on.
            state.hero_choice = false;
            state.in_world = true;
            break;
        default:
            break;
    }
}

}  // namespace testserver
