// Scenarios: declarations, rules and ordered steps of a test session, and their line-based text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/schema.h"
#include "tools/testserver/value.h"
#include "tools/testserver/world.h"

namespace testserver {

enum class SessionKind { kMaster, kGame };

// The connections a rule, step or allowance applies to: the master server's, or a game server's.
struct SessionSelector {
    SessionKind kind = SessionKind::kMaster;
    uint32_t server_id = 0;  // a game server's id; 0 for every game server

    static SessionSelector Master() { return {SessionKind::kMaster, 0}; }
    static SessionSelector Game(uint32_t server_id = 0) { return {SessionKind::kGame, server_id}; }
    bool Selects(SessionKind session_kind, uint32_t session_server_id) const {
        return kind == session_kind &&
               (kind == SessionKind::kMaster || server_id == 0 || server_id == session_server_id);
    }
    // "master", "game" or "game:2".
    std::string ToString() const;
    // Parses the text form; throws Error for anything else.
    static SessionSelector Parse(std::string_view text);
};

Protocol ProtocolOf(SessionKind kind);
// The record of that name, checked to be a packet of the session's protocol in the direction; throws
// Error otherwise.
const Record& RecordFor(const SessionSelector& session, Direction direction, std::string_view name);

// What a scenario rule does for a matching packet.
struct Action {
    enum class Kind { kStock, kSend, kClose, kFail };
    Kind kind = Kind::kFail;
    std::string name;               // the stock action's name, or the server packet sent
    std::vector<std::string> args;  // the stock action's arguments as written
    FieldValues fields;             // the fields of the packet sent
    std::string reason;             // why the rule fails the test
};

// `on <session> <CLP> [filters] -> action; action`: fires for every matching client packet.
struct RuleDecl {
    SessionSelector session;
    std::string record;
    FieldValues filters;
    std::vector<Action> actions;
    int line = 0;
};

// One ordered step. Steps run one after another; an expect consumes the next matching client packet.
struct Step {
    enum class Kind { kExpect, kSend, kSendRaw, kWait, kClose, kMark, kMacro };
    Kind kind = Kind::kMark;
    SessionSelector session;
    std::string record;  // the packet expected or sent
    FieldValues fields;  // an expect's filters, a send's fields
    int64_t ms = -1;     // a wait's length; an expect's deadline after it became current (-1: none)
    Bytes raw;           // the bytes of a send-raw
    std::string label;   // a mark's label; a macro's name
    std::vector<std::string> args;  // a macro's arguments as written
    int line = 0;                   // the scenario line, 0 for a step made in code

    // The step in scenario syntax, for findings and the transcript.
    std::string ToString() const;
};

// `allow [session] <CLP>`: packets of that type need no rule or expectation.
struct Allowance {
    std::optional<SessionSelector> session;  // none: every session
    std::string record;
};

// `spawn ...`: kept as written for the world module that places actors.
struct SpawnDecl {
    std::vector<std::string> args;
    int line = 0;
};

struct AccountDecl {
    std::string name;
    std::string password;
};

struct Scenario {
    std::optional<uint32_t> seed;
    std::optional<bool> strict;
    std::vector<std::string> worlds;
    std::vector<AccountDecl> accounts;
    std::vector<GameServer> servers;
    std::vector<Hero> heroes;
    std::vector<SmsOffer> sms_offers;
    std::optional<RegistrationRules> registration;
    std::vector<SpawnDecl> spawns;
    std::vector<std::string> uses;  // stock behaviours, by name
    std::vector<Allowance> allows;
    std::vector<RuleDecl> rules;
    std::vector<Step> steps;
};

// Parses the text form. Packet and field names are checked against the packet schema; a word that
// starts no known line is a macro step, resolved when the scenario is loaded. Throws Error with the line
// number on the first malformed line.
Scenario ParseScenario(std::string_view text);

}  // namespace testserver
