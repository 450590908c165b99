// The test server's sockets, validation order, rules, behaviours and step engine.
#include "tools/testserver/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/testserver/game_behaviour.h"
#include "tools/testserver/ignore_behaviour.h"
#include "tools/testserver/master_behaviour.h"
#include "tools/testserver/party_behaviour.h"
#include "tools/testserver/quest_behaviour.h"
#include "tools/testserver/shop_behaviour.h"
#include "tools/testserver/smith_behaviour.h"
#include "tools/testserver/trade_behaviour.h"
#include "tools/testserver/world_behaviour.h"

namespace testserver {

namespace {

constexpr size_t kReadChunk = 4096;

bool IsLoopback(const std::string& host, in_addr& address) {
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

bool Selects(const SessionSelector& selector, const Session& session) {
    return selector.Selects(session.Kind(), session.ServerId());
}

std::string Session::Label() const {
    return (kind_ == SessionKind::kMaster ? "M#" : "G#") + std::to_string(id_);
}

bool Session::Send(std::string_view record_name, const FieldValues& fields) {
    const Record& record =
        RecordFor(kind_ == SessionKind::kMaster ? SessionSelector::Master() : SessionSelector::Game(),
                  Direction::kServer, record_name);
    Bytes bytes = Encode(record, fields);
    if (!IsOpen())
        return false;
    server_->Note(Label() + "< " + Packet(record, bytes).Describe());
    server_->NoteSent(*this, record, bytes);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return true;
}

bool Session::SendRaw(const Bytes& bytes) {
    if (!IsOpen())
        return false;
    server_->Note(Label() + "< raw " + HexDump(bytes));
    // A raw packet of a record's own size still moves the protocol on.
    if (bytes.size() >= 2 && bytes[0] == bytes.size()) {
        const Record* record = FindRecord(ProtocolOf(kind_), Direction::kServer, bytes[1]);
        bool whole = record && (record->IsVariable() || record->HasParams() ? bytes.size() >= record->size
                                                                            : bytes.size() == record->size);
        if (whole)
            server_->NoteSent(*this, *record, bytes);
    }
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return true;
}

void Session::Close() {
    if (!IsOpen())
        return;
    closing_ = true;
    in_.clear();
}

std::string Finding::ToString() const {
    std::string text = rule + ": " + detail;
    if (!session_label.empty())
        text = session_label + " " + text;
    if (step >= 0)
        text += " [step " + std::to_string(step) + (line > 0 ? ", line " + std::to_string(line) : "") + "]";
    if (!hex.empty())
        text += " {" + hex + "}";
    return text;
}

Server::Server(ServerOptions options) : options_(options) {
    RegisterMasterBehaviour(*this);
    RegisterGameBehaviour(*this);
    RegisterWorldBehaviour(*this);
    RegisterShopBehaviour(*this);
    RegisterIgnoreBehaviour(*this);
    RegisterPartyBehaviour(*this);
    RegisterQuestBehaviour(*this);
    RegisterSmithBehaviour(*this);
    RegisterTradeBehaviour(*this);
}

Server::~Server() {
    for (auto& session : sessions_)
        if (session->open_)
            ::close(session->fd_);
    if (master_listener_)
        ::close(master_listener_->fd);
    for (const Listener& listener : game_listeners_)
        ::close(listener.fd);
}

int64_t Server::Now() const {
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Server::Note(const std::string& line) {
    transcript_.push_back(line);
    if (sink_)
        sink_(line);
}

std::string Server::Transcript() const {
    std::string text;
    for (const std::string& line : transcript_)
        text += line + "\n";
    return text;
}

// ---- listening and connections

int Server::OpenListener(uint16_t port, uint16_t& bound_port) {
    in_addr address{};
    if (!IsLoopback(host_, address))
        throw Error("only loopback addresses (127.0.0.0/8) may be listened on, not " + host_);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw Error(std::string("socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in socket_address{};
    socket_address.sin_family = AF_INET;
    socket_address.sin_addr = address;
    socket_address.sin_port = htons(port);
    socklen_t length = sizeof socket_address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&socket_address), sizeof socket_address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&socket_address), &length) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        throw Error("cannot listen on " + host_ + ":" + std::to_string(port) + ": " + why);
    }
    bound_port = ntohs(socket_address.sin_port);
    return fd;
}

void Server::Listen(const std::string& host, uint16_t port) {
    if (master_listener_)
        throw Error("the server is already listening");
    host_ = host;
    uint16_t bound = 0;
    int fd = OpenListener(port, bound);
    master_listener_ = Listener{fd, SessionKind::kMaster, 0, bound};
    Note("M listening on " + host_ + ":" + std::to_string(bound));
    SyncGameListeners();
}

uint16_t Server::MasterPort() const {
    return master_listener_ ? master_listener_->port : 0;
}

uint16_t Server::GamePort(uint32_t server_id) const {
    for (const Listener& listener : game_listeners_)
        if (listener.server_id == server_id)
            return listener.port;
    return 0;
}

void Server::SyncGameListeners() {
    if (!master_listener_)
        return;
    std::erase_if(game_listeners_, [this](const Listener& listener) {
        GameServer* server = world_.FindServer(listener.server_id);
        if (server && server->online)
            return false;
        ::close(listener.fd);
        Note("G" + std::to_string(listener.server_id) + " stopped listening");
        return true;
    });
    for (const GameServer& server : world_.Servers()) {
        if (!server.online || GamePort(server.id) != 0)
            continue;
        uint16_t bound = 0;
        int fd = OpenListener(server.port, bound);
        game_listeners_.push_back({fd, SessionKind::kGame, server.id, bound});
        Note("G" + std::to_string(server.id) + " listening on " + host_ + ":" + std::to_string(bound));
    }
}

void Server::AcceptAll(const Listener& listener) {
    for (;;) {
        int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sessions_.push_back(std::unique_ptr<Session>(
            new Session(*this, next_session_id_++, listener.kind, listener.server_id, fd)));
        Session& session = *sessions_.back();
        Note(session.Label() + " connected" +
             (listener.kind == SessionKind::kGame ? " to game server " + std::to_string(listener.server_id)
                                                  : ""));
        for (Running& running : behaviours_)
            if (running.kind == session.Kind())
                running.behaviour->OnConnect(session);
    }
}

void Server::ReadFrom(Session& session) {
    uint8_t chunk[kReadChunk];
    while (session.open_ && !session.closing_) {
        ssize_t got = ::recv(session.fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            session.in_.insert(session.in_.end(), chunk, chunk + got);
            TakePackets(session);
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (!session.in_.empty())
            AddFinding(&session, "framing",
                       "the connection ended inside a packet (" + std::to_string(session.in_.size()) +
                           " of " + std::to_string(session.in_[0]) + " bytes)",
                       session.in_);
        CloseNow(session, got == 0 ? "closed by the client" : std::string("lost: ") + std::strerror(errno));
        return;
    }
}

void Server::TakePackets(Session& session) {
    while (session.IsOpen() && !session.in_.empty()) {
        uint8_t size = session.in_[0];
        if (size < 2) {
            Bytes head(session.in_.begin(), session.in_.begin() + std::min<size_t>(session.in_.size(), 16));
            AddFinding(&session, "framing", "length byte " + std::to_string(size) + " is below 2", head);
            session.Close();  // the stream cannot be framed any further
            return;
        }
        if (session.in_.size() < size)
            return;
        Bytes packet(session.in_.begin(), session.in_.begin() + size);
        session.in_.erase(session.in_.begin(), session.in_.begin() + size);
        HandlePacket(session, packet);
        RunSteps();
    }
}

void Server::Flush(Session& session) {
    while (session.open_ && !session.out_.empty()) {
        ssize_t sent =
            ::send(session.fd_, session.out_.data(), session.out_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            session.out_.erase(session.out_.begin(), session.out_.begin() + sent);
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        CloseNow(session, std::string("lost: ") + std::strerror(errno));
        return;
    }
    if (session.open_ && session.closing_)
        CloseNow(session, "closed by the server");
}

void Server::CloseNow(Session& session, const std::string& why) {
    if (!session.open_)
        return;
    // Unread bytes at close would reset the connection and could cost the client its last packets.
    uint8_t chunk[kReadChunk];
    while (::recv(session.fd_, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
    }
    ::close(session.fd_);
    session.open_ = false;
    session.closing_ = false;
    session.in_.clear();
    session.out_.clear();
    Note(session.Label() + " " + why);
    for (Running& running : behaviours_)
        if (running.kind == session.Kind())
            running.behaviour->OnClose(session);
}

// ---- validation

void Server::HandlePacket(Session& session, const Bytes& bytes) {
    const std::string label = session.Label() + "> ";
    const Protocol protocol = ProtocolOf(session.Kind());
    const Record* record = FindRecord(protocol, Direction::kClient, bytes[1]);
    if (!record) {
        Note(label + "type " + std::to_string(bytes[1]) + " " + HexDump(bytes));
        AddFinding(&session, "type",
                   protocol == Protocol::kGame && bytes[1] == 2
                       ? "type 2 is never sent to the game server"
                       : "type " + std::to_string(bytes[1]) + " is no client packet of the " +
                             (protocol == Protocol::kMaster ? "master" : "game") + " server",
                   bytes);
        Refuse(session, bytes);
        return;
    }
    if (std::string problem = CheckState(session, *record); !problem.empty()) {
        Note(label + record->name + " " + HexDump(bytes));
        AddFinding(&session, "state", problem, bytes);
        Refuse(session, bytes);
        return;
    }
    if (std::string problem = CheckClientPacket(*record, bytes); !problem.empty()) {
        Note(label + record->name + " " + HexDump(bytes));
        AddFinding(&session, "schema", problem, bytes);
        Refuse(session, bytes);
        return;
    }
    Packet packet(*record, bytes);
    Note(label + packet.Describe());
    if (std::string problem = CheckSemantics(session, packet); !problem.empty()) {
        AddFinding(&session, "semantics", problem, bytes);
        Refuse(session, bytes);
        return;
    }
    Dispatch(session, packet);
}

void Server::Refuse(Session& session, const Bytes& bytes) {
    for (Running& running : behaviours_)
        if (running.kind == session.Kind())
            running.behaviour->OnRefused(session, bytes);
}

void Server::Dispatch(Session& session, const Packet& packet) {
    bool consumed = false;
    if (next_step_ < steps_.size()) {
        const Step& step = steps_[next_step_];
        if (step.kind == Step::Kind::kExpect && Selects(step.session, session) &&
            step.record == packet.name() && packet.Matches(step.fields)) {
            consumed = true;
            AdvanceStep();
        }
    }
    for (size_t i = 0, count = rules_.size(); i < count && session.IsOpen(); ++i) {
        Rule rule = rules_[i];
        if (rule.record == &packet.record() && Selects(rule.session, session) &&
            packet.Matches(rule.filters)) {
            consumed = true;
            rule.handler(session, packet);
        }
    }
    for (Running& running : behaviours_)
        if (running.kind == session.Kind() && running.behaviour->OnPacket(session, packet))
            consumed = true;
    if (consumed)
        return;
    for (const Allowance& allowance : allows_)
        if (allowance.record == &packet.record() &&
            (!allowance.session || Selects(*allowance.session, session)))
            return;
    AddFinding(&session, "unexpected", "unexpected packet " + packet.name(), packet.bytes());
}

void Server::AddFinding(Session* session, std::string rule, std::string detail, const Bytes& bytes) {
    Finding finding;
    if (session) {
        finding.session = session->Id();
        finding.session_label = session->Label();
    }
    if (next_step_ < steps_.size()) {
        finding.step = static_cast<int>(next_step_);
        finding.line = steps_[next_step_].line;
    }
    finding.rule = std::move(rule);
    finding.detail = std::move(detail);
    finding.hex = HexDump(bytes);
    Note("!! " + finding.ToString());
    findings_.push_back(std::move(finding));
    if (session && options_.strict)
        session->Close();
}

// ---- scenario objects

void Server::Load(const Scenario& scenario) {
    auto at_line = [](int line, auto&& apply) {
        try {
            apply();
        } catch (const Error& error) {
            if (line <= 0)
                throw;
            throw Error("line " + std::to_string(line) + ": " + error.what());
        }
    };
    if (scenario.seed)
        world_.Seed(*scenario.seed);
    if (scenario.strict)
        options_.strict = *scenario.strict;
    for (const AccountDecl& account : scenario.accounts)
        world_.AddAccount(account.name, account.password);
    for (const GameServer& server : scenario.servers)
        world_.AddServer(server);
    for (const Hero& hero : scenario.heroes)
        world_.AddHero(hero);
    for (const SmsOffer& offer : scenario.sms_offers)
        world_.AddSmsOffer(offer);
    if (scenario.registration)
        world_.Registration() = *scenario.registration;
    spawns_.insert(spawns_.end(), scenario.spawns.begin(), scenario.spawns.end());
    for (const std::string& name : scenario.worlds) {
        auto it = worlds_.find(name);
        if (it == worlds_.end())
            throw Error("no world module named " + name);
        it->second(*this);
    }
    for (const std::string& name : scenario.uses)
        Use(name);
    for (const auto& allowance : scenario.allows)
        Allow(allowance.session, allowance.record);
    for (const RuleDecl& rule : scenario.rules)
        at_line(rule.line, [&] {
            const Record& record = RecordFor(rule.session, Direction::kClient, rule.record);
            rules_.push_back({rule.session, &record, rule.filters, ActionsHandler(rule)});
        });
    for (const Step& step : scenario.steps)
        at_line(step.line, [&] { AddStep(step); });
    SyncGameListeners();
}

Handler Server::ActionsHandler(const RuleDecl& rule) {
    for (const Action& action : rule.actions)
        if (action.kind == Action::Kind::kStock && !stock_actions_.contains(action.name))
            throw Error("no stock action named " + action.name);
    return [this, actions = rule.actions](Session& session, const Packet& packet) {
        for (const Action& action : actions) {
            switch (action.kind) {
                case Action::Kind::kStock:
                    stock_actions_.at(action.name)(session, packet, action.args);
                    break;
                case Action::Kind::kSend:
                    session.Send(action.name, action.fields);
                    break;
                case Action::Kind::kClose:
                    session.Close();
                    break;
                case Action::Kind::kFail:
                    AddFinding(&session, "fail", action.reason, packet.bytes());
                    break;
            }
        }
    };
}

void Server::On(SessionSelector session, std::string_view record_name, FieldValues filters, Handler handler) {
    const Record& record = RecordFor(session, Direction::kClient, record_name);
    for (const auto& [name, value] : filters)
        CheckFieldValue(record, name, value, true);
    rules_.push_back({session, &record, std::move(filters), std::move(handler)});
}

void Server::Allow(std::optional<SessionSelector> session, std::string_view record_name) {
    const Record* record =
        session ? &RecordFor(*session, Direction::kClient, record_name) : FindRecord(record_name);
    if (!record || record->direction != Direction::kClient)
        throw Error("no client packet named " + std::string(record_name));
    allows_.push_back({session, record});
}

void Server::AddStep(const Step& step) {
    if (step.kind == Step::Kind::kMacro) {
        auto it = macros_.find(step.label);
        if (it == macros_.end())
            throw Error("unknown step " + step.label);
        for (Step expanded : it->second(step)) {
            if (expanded.line == 0)
                expanded.line = step.line;
            AddStep(expanded);
        }
        return;
    }
    if (step.kind == Step::Kind::kExpect || step.kind == Step::Kind::kSend) {
        Direction direction = step.kind == Step::Kind::kExpect ? Direction::kClient : Direction::kServer;
        const Record& record = RecordFor(step.session, direction, step.record);
        for (const auto& [name, value] : step.fields)
            CheckFieldValue(record, name, value, step.kind == Step::Kind::kExpect);
        if (step.kind == Step::Kind::kSend)
            Encode(record, step.fields);
    }
    steps_.push_back(step);
}

void Server::Expect(SessionSelector session, std::string_view record, FieldValues filters,
                    int64_t within_ms) {
    Step step;
    step.kind = Step::Kind::kExpect;
    step.session = session;
    step.record = record;
    step.fields = std::move(filters);
    step.ms = within_ms;
    AddStep(step);
}

void Server::Send(SessionSelector session, std::string_view record, FieldValues fields) {
    Step step;
    step.kind = Step::Kind::kSend;
    step.session = session;
    step.record = record;
    step.fields = std::move(fields);
    AddStep(step);
}

void Server::SendRaw(SessionSelector session, Bytes bytes) {
    Step step;
    step.kind = Step::Kind::kSendRaw;
    step.session = session;
    step.raw = std::move(bytes);
    AddStep(step);
}

void Server::Wait(int64_t ms) {
    Step step;
    step.kind = Step::Kind::kWait;
    step.ms = ms;
    AddStep(step);
}

void Server::Close(SessionSelector session) {
    Step step;
    step.kind = Step::Kind::kClose;
    step.session = session;
    AddStep(step);
}

void Server::Mark(std::string label) {
    Step step;
    step.kind = Step::Kind::kMark;
    step.label = std::move(label);
    AddStep(step);
}

void Server::RegisterBehaviour(const std::string& name, SessionKind kind, BehaviourFactory factory) {
    behaviour_factories_[name] = {kind, std::move(factory)};
}

void Server::Use(const std::string& name) {
    auto it = behaviour_factories_.find(name);
    if (it == behaviour_factories_.end())
        throw Error("no stock behaviour named " + name);
    behaviours_.push_back({it->second.first, it->second.second(*this)});
}

void Server::AnnounceKill(uint32_t hero_id, uint32_t monster_id, uint16_t monster_type) {
    for (Running& running : behaviours_)
        running.behaviour->OnKill(hero_id, monster_id, monster_type);
}

void Server::AnnounceEntry(Session& session, const Place& place) {
    for (Running& running : behaviours_)
        if (running.kind == session.Kind())
            running.behaviour->OnEnter(session, place);
}

bool Server::InView(const Session& session, uint32_t hero_id) {
    for (Running& running : behaviours_)
        if (running.kind == session.Kind() && running.behaviour->InView(session, hero_id))
            return true;
    return false;
}

void Server::RegisterStockAction(const std::string& name, StockAction action) {
    stock_actions_[name] = std::move(action);
}

void Server::RegisterMacro(const std::string& name, Macro macro) {
    macros_[name] = std::move(macro);
}

void Server::RegisterWorld(const std::string& name, WorldModule module) {
    worlds_[name] = std::move(module);
}

void Server::AddCheck(std::string_view record_name, Check check) {
    const Record* record = FindRecord(record_name);
    if (!record || record->direction != Direction::kClient)
        throw Error("no client packet named " + std::string(record_name));
    checks_.emplace(record, std::move(check));
}

Session* Server::Newest(const SessionSelector& selector) const {
    for (auto it = sessions_.rbegin(); it != sessions_.rend(); ++it)
        if (Selects(selector, **it))
            return it->get();
    return nullptr;
}

// ---- steps

void Server::AdvanceStep() {
    ++next_step_;
    step_started_ = -1;
}

void Server::RunSteps() {
    while (next_step_ < steps_.size()) {
        const Step& step = steps_[next_step_];
        const int64_t now = Now();
        if (step_started_ < 0)
            step_started_ = now;
        Session* session = Newest(step.session);
        switch (step.kind) {
            case Step::Kind::kExpect:
                if (step.ms < 0 || now - step_started_ < step.ms)
                    return;
                AddFinding(nullptr, "expect",
                           "no " + step.record + " within " + std::to_string(step.ms) + "ms", {});
                break;
            case Step::Kind::kSend:
            case Step::Kind::kSendRaw:
                if (!session || !session->IsOpen())
                    return;
                if (step.kind == Step::Kind::kSend)
                    session->Send(step.record, step.fields);
                else
                    session->SendRaw(step.raw);
                break;
            case Step::Kind::kWait:
                if (now - step_started_ < step.ms)
                    return;
                break;
            case Step::Kind::kClose:
                if (!session)
                    return;
                session->Close();
                break;
            case Step::Kind::kMark:
                marks_.insert(step.label);
                Note("-- mark " + step.label);
                break;
            case Step::Kind::kMacro:
                break;
        }
        AdvanceStep();
    }
}

int Server::StepTimeout(int timeout_ms) {
    if (next_step_ >= steps_.size() || step_started_ < 0)
        return timeout_ms;
    const Step& step = steps_[next_step_];
    if ((step.kind != Step::Kind::kExpect && step.kind != Step::Kind::kWait) || step.ms < 0)
        return timeout_ms;
    int64_t left = std::max<int64_t>(0, step_started_ + step.ms - Now());
    return timeout_ms < 0 ? static_cast<int>(std::min<int64_t>(left, 1 << 30))
                          : static_cast<int>(std::min<int64_t>(left, timeout_ms));
}

void Server::ReportUnfinished() {
    if (next_step_ < steps_.size())
        AddFinding(nullptr, "unfinished", "the scenario stopped at: " + steps_[next_step_].ToString(), {});
}

void Server::Poll(int timeout_ms) {
    SyncGameListeners();
    RunSteps();
    for (auto& session : sessions_)
        Flush(*session);

    std::vector<pollfd> fds;
    std::vector<const Listener*> listeners;
    if (master_listener_)
        listeners.push_back(&*master_listener_);
    for (const Listener& listener : game_listeners_)
        listeners.push_back(&listener);
    for (const Listener* listener : listeners)
        fds.push_back({listener->fd, POLLIN, 0});
    std::vector<Session*> polled;
    for (auto& session : sessions_) {
        if (!session->open_)
            continue;
        short events = session->closing_ ? 0 : POLLIN;
        if (!session->out_.empty())
            events |= POLLOUT;
        fds.push_back({session->fd_, events, 0});
        polled.push_back(session.get());
    }
    int ready = ::poll(fds.data(), fds.size(), StepTimeout(timeout_ms));
    if (ready > 0) {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (fds[i].revents & POLLIN)
                AcceptAll(*listeners[i]);
        for (size_t i = 0; i < polled.size(); ++i) {
            short revents = fds[listeners.size() + i].revents;
            if (revents & (POLLIN | POLLHUP | POLLERR))
                ReadFrom(*polled[i]);
            if (polled[i]->closing_ && (revents & (POLLHUP | POLLERR)))
                CloseNow(*polled[i], "closed by the client");
        }
    }
    for (Running& running : behaviours_)
        running.behaviour->OnTick(Now());
    RunSteps();
    for (auto& session : sessions_)
        Flush(*session);
}

}  // namespace testserver
