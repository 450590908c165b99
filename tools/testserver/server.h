// The scripted test server: master and game listeners on loopback over one world, polled on one thread,
// validating every client packet and running scenario rules and steps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/codec.h"
#include "tools/testserver/scenario.h"
#include "tools/testserver/world.h"

namespace testserver {

class Server;

// A ping the server sent and the client has not answered yet.
struct PendingPing {
    uint32_t value = 0;
    int64_t sent_ms = 0;   // the server's clock when it was queued
    bool overdue = false;  // the missing answer has been reported
};

// What validation has learnt about one connection from the packets both sides have sent.
struct ProtocolState {
    bool greeted = false;      // the opening login (or registration) has arrived
    bool registering = false;  // master: the opening packet was CLP_MASTER_REGISTER
    bool request_due = false;  // master: the login was answered and the action's request comes next
    int codes_pending = 0;     // master: picture codes sent and not yet answered
    bool hero_choice = false;  // game: the hero list has ended; hero packets are allowed
    bool in_world = false;     // game: a location was entered; world packets are allowed
    std::deque<std::pair<Synchro, Bytes>> challenges;  // login data sent and not yet answered, oldest first
    std::deque<PendingPing> pings;                     // pings sent and not yet answered, oldest first
    std::vector<uint32_t> offered_heroes;              // game: ids sent in SVP_ACCOUNT_HERO
    std::string account;                 // the world account the login named; empty when it names none
    std::optional<Digest> session_code;  // game: the code the master issued to that account
    bool login_accepted = false;         // master: the login answer matches the account's password

    // The challenge and ping the packet being validated answers (taken from the queues above).
    std::optional<std::pair<Synchro, Bytes>> answered_challenge;
    std::optional<PendingPing> answered_ping;
};

// One client connection to the master or a game server.
class Session {
public:
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int Id() const { return id_; }
    SessionKind Kind() const { return kind_; }
    uint32_t ServerId() const { return server_id_; }  // the game server's id; 0 for the master
    // Open until closed by either side; a session being closed by the server is no longer open.
    bool IsOpen() const { return open_ && !closing_; }
    // "M#1" or "G#2": the transcript's and the findings' name of the session.
    std::string Label() const;
    const ProtocolState& State() const { return state_; }
    ProtocolState& State() { return state_; }
    Server& GetServer() const { return *server_; }
    // Bytes received that do not make a whole packet yet.
    size_t BufferedBytes() const { return in_.size(); }

    // Queues a server packet of the session's protocol; false when the session is not open. Throws Error
    // for an unknown packet or a field value that does not fit.
    bool Send(std::string_view record, const FieldValues& fields = {});
    // Queues bytes as they are; false when the session is not open.
    bool SendRaw(const Bytes& bytes);
    // Closes the connection once the queued packets are written; nothing more is read.
    void Close();

private:
    friend class Server;
    Session(Server& server, int id, SessionKind kind, uint32_t server_id, int fd)
        : server_(&server), id_(id), kind_(kind), server_id_(server_id), fd_(fd) {}

    Server* server_;
    int id_;
    SessionKind kind_;
    uint32_t server_id_;
    int fd_;
    bool open_ = true;
    bool closing_ = false;
    Bytes in_;   // received bytes not yet taken as packets
    Bytes out_;  // queued bytes not yet written
    ProtocolState state_;
};

bool Selects(const SessionSelector& selector, const Session& session);

// Reports as an "expect" finding, once each, every ping to an open session of `kind` that has waited
// `deadline_ms` or more for its pong.
void ReportOverduePings(Server& server, SessionKind kind, int64_t now_ms, int64_t deadline_ms);

// A violation of the protocol or of the scenario. Every finding fails the test.
struct Finding {
    int session = 0;            // the session's id; 0 when the finding belongs to no connection
    std::string session_label;  // "M#1", "G#2" or empty
    int step = -1;              // the index of the step that was current; -1 when the steps were done
    int line = 0;               // that step's scenario line; 0 when built in code
    std::string rule;           // framing, type, state, schema, semantics, unexpected, expect, fail
    std::string detail;
    std::string hex;  // the packet's bytes

    std::string ToString() const;
};

// Server behaviour added by name: the stock master and game servers and what later tests add.
class Behaviour {
public:
    virtual ~Behaviour() = default;
    virtual void OnConnect(Session&) {}
    // True when the behaviour took the packet, which then needs no rule or expectation.
    virtual bool OnPacket(Session&, const Packet&) { return false; }
    // A client packet broke a protocol rule (its finding is recorded) and was not dispatched.
    virtual void OnRefused(Session&, const Bytes& /*packet*/) {}
    virtual void OnClose(Session&) {}
    // Once per Poll, with the server's clock in milliseconds.
    virtual void OnTick(int64_t /*now_ms*/) {}
    // A hero killed a monster of that type (told by the behaviour that runs the fight).
    virtual void OnKill(uint32_t /*hero_id*/, uint32_t /*monster_id*/, uint16_t /*monster_type*/) {}
    // The session's hero entered a location and has been sent what stands there (told by the behaviour
    // that runs the world).
    virtual void OnEnter(Session&, const Place&) {}
    // True when the session's hero sees that hero as an actor of its location (told by the behaviour that
    // runs the world).
    virtual bool InView(const Session&, uint32_t /*hero_id*/) { return false; }
};

using BehaviourFactory = std::function<std::unique_ptr<Behaviour>(Server&)>;
// What a rule does with a matching client packet.
using Handler = std::function<void(Session&, const Packet&)>;
// A scenario action `stock <name> [args]`.
using StockAction = std::function<void(Session&, const Packet&, const std::vector<std::string>& args)>;
// A macro step expands into ordinary steps when it is added.
using Macro = std::function<std::vector<Step>(const Step&)>;
// A world module (`world <name>`) fills the world and may add behaviours, rules and steps.
using WorldModule = std::function<void(Server&)>;
// A semantic check of one client packet type: the violation, or an empty string.
using Check = std::function<std::string(Session&, const Packet&)>;

struct ServerOptions {
    bool strict = true;   // a finding also closes the connection it came from
    bool verbose = true;  // Detail lines go into the transcript too
};

class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    World& GetWorld() { return world_; }
    void SetStrict(bool strict) { options_.strict = strict; }
    // The clock of waits and deadlines, in milliseconds; a steady clock unless set.
    void SetClock(std::function<int64_t()> now_ms) { clock_ = std::move(now_ms); }
    // Receives every transcript line as it is written.
    void SetTranscriptSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    // Listens for master connections on a loopback address (127.0.0.0/8), port 0 for an ephemeral one;
    // each online game server of the world gets its own listener on the same address. Throws Error.
    void Listen(const std::string& host, uint16_t port);
    uint16_t MasterPort() const;
    // The loopback address listened on; empty before Listen.
    const std::string& Host() const { return host_; }
    // The port of an online game server's listener; 0 when it has none.
    uint16_t GamePort(uint32_t server_id) const;

    // Applies a scenario's declarations and adds its rules and steps. Throws Error.
    void Load(const Scenario& scenario);
    void LoadText(std::string_view text) { Load(ParseScenario(text)); }

    // The scenario objects in code. Packet names and fields are checked at once (Error).
    void On(SessionSelector session, std::string_view record, FieldValues filters, Handler handler);
    void Allow(std::optional<SessionSelector> session, std::string_view record);
    void Expect(SessionSelector session, std::string_view record, FieldValues filters = {},
                int64_t within_ms = -1);
    void Send(SessionSelector session, std::string_view record, FieldValues fields = {});
    void SendRaw(SessionSelector session, Bytes bytes);
    void Wait(int64_t ms);
    void Close(SessionSelector session);
    void Mark(std::string label);
    // Adds a step of any kind; a macro step is expanded.
    void AddStep(const Step& step);

    // Extension points for behaviours, worlds and macros.
    void RegisterBehaviour(const std::string& name, SessionKind kind, BehaviourFactory factory);
    // Starts a registered behaviour for the sessions of its kind (`use stock <name>`).
    void Use(const std::string& name);
    void RegisterStockAction(const std::string& name, StockAction action);
    void RegisterMacro(const std::string& name, Macro macro);
    void RegisterWorld(const std::string& name, WorldModule module);
    bool HasWorld(const std::string& name) const { return worlds_.contains(name); }
    void AddCheck(std::string_view record, Check check);
    // Tells every running behaviour that the hero killed the monster.
    void AnnounceKill(uint32_t hero_id, uint32_t monster_id, uint16_t monster_type);
    // Tells every running behaviour of the session's kind that its hero entered the location.
    void AnnounceEntry(Session& session, const Place& place);
    // True when a running behaviour of the session's kind shows that hero to the session's hero.
    bool InView(const Session& session, uint32_t hero_id);

    // Accepts, reads and validates client packets, runs rules, behaviours and steps, writes. Waits up to
    // `timeout_ms` for the sockets (less when a step's time runs out sooner; -1 waits without limit).
    void Poll(int timeout_ms);

    const std::vector<Finding>& Findings() const { return findings_; }
    // Records a finding (closing the session's connection in strict mode); for behaviours and checks.
    void AddFinding(Session* session, std::string rule, std::string detail, const Bytes& bytes);
    std::string Transcript() const;
    // Writes a line of its own to the transcript.
    void Note(const std::string& line);
    // A line only a verbose server writes: what the behaviours pass over as not theirs.
    void Detail(const std::string& line) {
        if (options_.verbose)
            Note(line);
    }
    bool Reached(std::string_view mark) const { return marks_.contains(std::string(mark)); }
    bool StepsDone() const { return next_step_ >= steps_.size(); }
    // Adds an "unfinished" finding naming the step the scenario stopped at, when steps are left.
    void ReportUnfinished();

    const std::vector<std::unique_ptr<Session>>& Sessions() const { return sessions_; }
    // The latest session the selector names, open or not; null when there is none.
    Session* Newest(const SessionSelector& session) const;
    const std::vector<SpawnDecl>& Spawns() const { return spawns_; }
    int64_t Now() const;

private:
    friend class Session;

    struct Listener {
        int fd;
        SessionKind kind;
        uint32_t server_id;
        uint16_t port;
    };
    struct Rule {
        SessionSelector session;
        const Record* record;
        FieldValues filters;
        Handler handler;
    };
    struct Allowance {
        std::optional<SessionSelector> session;
        const Record* record;
    };
    struct Running {
        SessionKind kind;
        std::unique_ptr<Behaviour> behaviour;
    };

    int OpenListener(uint16_t port, uint16_t& bound_port);
    void SyncGameListeners();
    void AcceptAll(const Listener& listener);
    void ReadFrom(Session& session);
    void TakePackets(Session& session);
    void HandlePacket(Session& session, const Bytes& bytes);
    // Tells the behaviours of the session's kind that a client packet was refused.
    void Refuse(Session& session, const Bytes& bytes);
    std::string CheckState(Session& session, const Record& record);
    std::string CheckSemantics(Session& session, const Packet& packet);
    void Dispatch(Session& session, const Packet& packet);
    void NoteSent(Session& session, const Record& record, const Bytes& bytes);
    void Flush(Session& session);
    void CloseNow(Session& session, const std::string& why);
    void RunSteps();
    void AdvanceStep();
    int StepTimeout(int timeout_ms);
    Handler ActionsHandler(const RuleDecl& rule);

    ServerOptions options_;
    World world_;
    std::function<int64_t()> clock_;
    std::function<void(const std::string&)> sink_;

    std::string host_;
    std::optional<Listener> master_listener_;
    std::vector<Listener> game_listeners_;
    std::vector<std::unique_ptr<Session>> sessions_;
    int next_session_id_ = 1;

    std::vector<Rule> rules_;
    std::vector<Allowance> allows_;
    std::vector<Step> steps_;
    size_t next_step_ = 0;
    int64_t step_started_ = -1;  // when the current step became current; -1 before it did
    std::set<std::string> marks_;
    std::vector<SpawnDecl> spawns_;

    std::map<std::string, std::pair<SessionKind, BehaviourFactory>> behaviour_factories_;
    std::vector<Running> behaviours_;
    std::map<std::string, StockAction> stock_actions_;
    std::map<std::string, Macro> macros_;
    std::map<std::string, WorldModule> worlds_;
    std::multimap<const Record*, Check> checks_;

    std::vector<Finding> findings_;
    std::vector<std::string> transcript_;
};

}  // namespace testserver
