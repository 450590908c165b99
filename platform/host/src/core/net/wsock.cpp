// Windows Sockets over non-blocking POSIX sockets: socket and event tables, notifications recorded by
// polling.
#include "host/wsock.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/net/net_hooks.h"
#include "core/net/posix_tcp.h"

namespace win {

// An event object; signalled while the socket selected with it has notifications waiting.
struct WsaEvent {
    bool in_use = false;
    SOCKET socket = INVALID_SOCKET;  // the socket selected with it
};

namespace {

using host::detail::GetNetHooks;
using host::detail::kNoReset;

constexpr int kMaxSockets = 32;
constexpr int kMaxEvents = 32;
constexpr int32_t kSelectedEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
constexpr uint16_t kVersion10 = 0x0001;
constexpr uint16_t kHighVersion = 0x0202;

enum class Phase : uint8_t {
    kCreated,     // not yet connecting
    kConnecting,  // an attempt is under way; FD_CONNECT not yet recorded
    kConnected,
    kFailed,  // the attempt ended with an error
    kReset,   // reset by the test hooks' fault; the descriptor no longer names the connection
};

struct SocketRecord {
    SOCKET fd = INVALID_SOCKET;  // INVALID_SOCKET: a free entry
    WsaEvent* event = nullptr;
    int32_t selected = 0;  // notifications asked for; 0 until WSAEventSelect
    Phase phase = Phase::kCreated;
    int32_t pending = 0;  // recorded and not yet handed out
    int errors[FD_MAX_EVENTS] = {};
    bool read_armed = false;     // FD_READ may be recorded
    bool write_blocked = false;  // a send would have blocked; FD_WRITE when there is room
    bool close_recorded = false;
    int known_outcome = 0;  // an error the attempt is already known to end with, reported as FD_CONNECT
    uint32_t sent = 0;      // bytes taken by send
    uint32_t reset_after = kNoReset;
};

struct State {
    int started = 0;  // successful WSAStartup calls not yet ended by WSACleanup
    uint16_t version = 0;
    SocketRecord sockets[kMaxSockets];
    WsaEvent events[kMaxEvents];
};

State& GetState() {
    static State state;
    return state;
}

thread_local int last_error = 0;

int Fail(int error) {
    last_error = error;
    return SOCKET_ERROR;
}

// A call pattern the system never makes: a failure, and in test programs the end of the program.
[[gnu::format(printf, 1, 2)]] void Unexpected(const char* format, ...) {
    const auto& hooks = GetNetHooks();
    if (!hooks.test_build || !hooks.abort_on_unexpected)
        return;
    va_list args;
    va_start(args, format);
    fputs("win sockets: unexpected call ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    abort();
}

int MapErrno(int error) {
    switch (error) {
        case EINTR:
            return WSAEINTR;
        case EBADF:
            return WSAEBADF;
        case EACCES:
        case EPERM:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
        case ENFILE:
            return WSAEMFILE;
        case EAGAIN:
            return WSAEWOULDBLOCK;
        case EINPROGRESS:
            return WSAEINPROGRESS;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EDESTADDRREQ:
            return WSAEDESTADDRREQ;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case EPROTOTYPE:
            return WSAEPROTOTYPE;
        case ENOPROTOOPT:
            return WSAENOPROTOOPT;
        case EPROTONOSUPPORT:
            return WSAEPROTONOSUPPORT;
        case ESOCKTNOSUPPORT:
            return WSAESOCKTNOSUPPORT;
        case EOPNOTSUPP:
            return WSAEOPNOTSUPP;
        case EPFNOSUPPORT:
            return WSAEPFNOSUPPORT;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ENETRESET:
            return WSAENETRESET;
        case ECONNABORTED:
            return WSAECONNABORTED;
        case ECONNRESET:
        case EPIPE:
            return WSAECONNRESET;
        case ENOBUFS:
        case ENOMEM:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case EHOSTDOWN:
            return WSAEHOSTDOWN;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        default:
            return WSAENETDOWN;
    }
}

// Errors with which connect reports the attempt's own outcome rather than a misuse of the call.
bool IsAttemptOutcome(int error) {
    return error == ECONNREFUSED || error == ETIMEDOUT || error == ENETUNREACH || error == EHOSTUNREACH ||
           error == ECONNRESET;
}

bool Started() {
    if (GetState().started > 0)
        return true;
    last_error = WSANOTINITIALISED;
    return false;
}

SocketRecord* FindSocket(SOCKET s) {
    if (s < 0)
        return nullptr;
    for (auto& record : GetState().sockets) {
        if (record.fd == s)
            return &record;
    }
    return nullptr;
}

WsaEvent* FindEvent(WSAEVENT event) {
    for (auto& candidate : GetState().events) {
        if (&candidate == event && candidate.in_use)
            return &candidate;
    }
    return nullptr;
}

void Record(SocketRecord& record, int32_t bit, int error) {
    if (!(record.selected & (1 << bit)))
        return;
    record.pending |= 1 << bit;
    record.errors[bit] = error;
}

// Brings the recorded notifications up to date with the socket.
void Refresh(SocketRecord& record) {
    using namespace host::detail;
    if (record.phase == Phase::kConnecting) {
        if (record.known_outcome != 0) {
            Record(record, FD_CONNECT_BIT, record.known_outcome);
            record.phase = Phase::kFailed;
            return;
        }
        int ready = TcpPoll(record.fd, true);
        if (ready < 0 || !(ready & (kTcpWritable | kTcpError | kTcpHangup)))
            return;
        int error = TcpTakeError(record.fd);
        if (error != 0) {
            Record(record, FD_CONNECT_BIT, MapErrno(error));
            record.phase = Phase::kFailed;
            return;
        }
        record.phase = Phase::kConnected;
        Record(record, FD_CONNECT_BIT, 0);
        Record(record, FD_WRITE_BIT, 0);
    }
    if (record.phase == Phase::kReset && !record.close_recorded) {
        record.close_recorded = true;
        Record(record, FD_CLOSE_BIT, WSAECONNRESET);
        return;
    }
    if (record.phase != Phase::kConnected || record.close_recorded)
        return;
    int ready = TcpPoll(record.fd, record.write_blocked);
    if (ready < 0)
        return;
    if (ready & (kTcpReadable | kTcpHangup | kTcpError)) {
        int peek = TcpPeek(record.fd);
        if (peek > 0) {
            if (record.read_armed) {
                record.read_armed = false;
                Record(record, FD_READ_BIT, 0);
            }
        } else if (peek != -EAGAIN) {
            // The end of the stream shows only once every byte before it was read.
            record.close_recorded = true;
            Record(record, FD_CLOSE_BIT, peek == 0 ? 0 : MapErrno(-peek));
            return;
        }
    }
    if (record.write_blocked && (ready & kTcpWritable)) {
        record.write_blocked = false;
        Record(record, FD_WRITE_BIT, 0);
    }
}

void CloseRecord(SocketRecord& record) {
    host::detail::TcpClose(record.fd);
    if (record.event)
        record.event->socket = INVALID_SOCKET;
    record = SocketRecord{};
}

void ResetConnection(SocketRecord& record) {
    host::detail::TcpAbort(record.fd);
    record.phase = Phase::kReset;
}

bool IsLoopback(uint32_t address) {
    uint8_t octets[4];
    memcpy(octets, &address, sizeof octets);
    return octets[0] == 127;
}

uint32_t LoopbackAddress() {
    const uint8_t octets[4] = {127, 0, 0, 1};
    uint32_t address;
    memcpy(&address, octets, sizeof address);
    return address;
}

const host::detail::ConnectRoute* FindRoute(uint32_t address, uint16_t port) {
    const auto& hooks = GetNetHooks();
    for (int i = 0; i < hooks.route_count; ++i) {
        const auto& route = hooks.routes[i];
        if ((route.any_address || route.address == address) && (route.port == 0 || route.port == port))
            return &route;
    }
    return nullptr;
}

// The connected socket made here that recv or send works on; null with the error set when there is none
// or the call's pattern is not one the system makes.
SocketRecord* TransferSocket(const char* call, SOCKET s, const void* buffer, int length, int flags) {
    if (!Started())
        return nullptr;
    int error = 0;
    SocketRecord* record = FindSocket(s);
    if (!buffer || length <= 0 || flags != 0) {
        Unexpected("%s(length=%d, flags=0x%x)", call, length, flags);
        error = WSAEINVAL;
    } else if (!record) {
        error = WSAENOTSOCK;
    } else if (record->phase == Phase::kReset) {
        error = WSAECONNRESET;
    } else if (record->phase != Phase::kConnected) {
        error = WSAENOTCONN;
    }
    if (error == 0)
        return record;
    Fail(error);
    return nullptr;
}

}  // namespace

int WSAStartup(uint16_t version_requested, WSADATA* data) {
    if (version_requested != kVersion10) {
        Unexpected("WSAStartup(version=0x%04x)", version_requested);
        return WSAVERNOTSUPPORTED;
    }
    if (!data) {
        Unexpected("WSAStartup without a record to fill");
        return WSAEFAULT;
    }
    auto& state = GetState();
    ++state.started;
    state.version = version_requested;
    *data = WSADATA{};
    data->version = version_requested;
    data->high_version = kHighVersion;
    snprintf(data->description, sizeof data->description, "%s", "Windows Sockets over POSIX");
    snprintf(data->system_status, sizeof data->system_status, "%s", "Running");
    return 0;
}

int WSACleanup() {
    if (!Started())
        return SOCKET_ERROR;
    auto& state = GetState();
    if (--state.started == 0)
        host::detail::ResetSockets();
    return 0;
}

SOCKET WSASocket(int af, int type, int protocol, void* protocol_info, uint32_t group, uint32_t flags) {
    if (!Started())
        return INVALID_SOCKET;
    if (af != AF_INET || type != SOCK_STREAM || protocol != IPPROTO_TCP || protocol_info || group != 0 ||
        flags != WSA_FLAG_OVERLAPPED) {
        Unexpected("WSASocket(af=%d, type=%d, protocol=%d, info=%p, group=%u, flags=0x%x)", af, type,
                   protocol, protocol_info, group, flags);
        Fail(WSAEINVAL);
        return INVALID_SOCKET;
    }
    SocketRecord* free_record = nullptr;
    for (auto& record : GetState().sockets) {
        if (record.fd == INVALID_SOCKET) {
            free_record = &record;
            break;
        }
    }
    if (!free_record) {
        Fail(WSAEMFILE);
        return INVALID_SOCKET;
    }
    int fd = host::detail::TcpOpen();
    if (fd < 0) {
        Fail(MapErrno(-fd));
        return INVALID_SOCKET;
    }
    *free_record = SocketRecord{};
    free_record->fd = fd;
    return fd;
}

int setsockopt(SOCKET s, int level, int option, const void* value, int value_length) {
    if (!Started())
        return SOCKET_ERROR;
    if (level != IPPROTO_TCP || option != TCP_NODELAY || !value || value_length != sizeof(int)) {
        Unexpected("setsockopt(level=%d, option=%d, length=%d)", level, option, value_length);
        return Fail(WSAEINVAL);
    }
    SocketRecord* record = FindSocket(s);
    if (!record)
        return Fail(WSAENOTSOCK);
    int on;
    memcpy(&on, value, sizeof on);
    int result = host::detail::TcpSetNoDelay(record->fd, on != 0);
    return result < 0 ? Fail(MapErrno(-result)) : 0;
}

WSAEVENT WSACreateEvent() {
    if (!Started())
        return WSA_INVALID_EVENT;
    for (auto& event : GetState().events) {
        if (!event.in_use) {
            event = WsaEvent{true, INVALID_SOCKET};
            return &event;
        }
    }
    Fail(WSA_NOT_ENOUGH_MEMORY);
    return WSA_INVALID_EVENT;
}

bool WSACloseEvent(WSAEVENT handle) {
    if (!Started())
        return false;
    WsaEvent* event = FindEvent(handle);
    if (!event) {
        Fail(WSA_INVALID_HANDLE);
        return false;
    }
    if (SocketRecord* record = FindSocket(event->socket))
        record->event = nullptr;
    *event = WsaEvent{};
    return true;
}

int WSAEventSelect(SOCKET s, WSAEVENT handle, int32_t network_events) {
    if (!Started())
        return SOCKET_ERROR;
    SocketRecord* record = FindSocket(s);
    if (!record)
        return Fail(WSAENOTSOCK);
    if (network_events != kSelectedEvents || record->selected != 0 || record->phase != Phase::kCreated) {
        Unexpected("WSAEventSelect(events=0x%x) on a socket already selected or connecting", network_events);
        return Fail(WSAEINVAL);
    }
    WsaEvent* event = FindEvent(handle);
    if (!event || event->socket != INVALID_SOCKET)
        return Fail(WSAEINVAL);
    int result = host::detail::TcpSetNonBlocking(record->fd);
    if (result < 0)
        return Fail(MapErrno(-result));
    event->socket = s;
    record->event = event;
    record->selected = network_events;
    record->read_armed = true;
    return 0;
}

int WSAConnect(SOCKET s, const sockaddr* name, int name_length, void* caller_data, void* callee_data,
               void* socket_qos, void* group_qos) {
    if (!Started())
        return SOCKET_ERROR;
    SocketRecord* record = FindSocket(s);
    if (!record)
        return Fail(WSAENOTSOCK);
    sockaddr_in to{};
    if (name && name_length == sizeof to)
        memcpy(&to, name, sizeof to);
    if (!name || name_length != sizeof to || to.sin_family != AF_INET || caller_data || callee_data ||
        socket_qos || group_qos || record->selected == 0) {
        Unexpected(
            "WSAConnect(length=%d, family=%d, extra data or quality of service given: %d, selected: %d)",
            name_length, to.sin_family, caller_data || callee_data || socket_qos || group_qos,
            record->selected != 0);
        return Fail(WSAEINVAL);
    }
    switch (record->phase) {
        case Phase::kCreated:
            break;
        case Phase::kConnecting:
            return Fail(WSAEALREADY);
        case Phase::kConnected:
        case Phase::kReset:
            return Fail(WSAEISCONN);
        case Phase::kFailed:
            return Fail(WSAEINVAL);
    }

    uint32_t address = to.sin_addr.s_addr;
    uint16_t port = NetworkOrder16(to.sin_port);
    const host::detail::ConnectRoute* route = FindRoute(address, port);
    if (route) {
        if (route->send_buffer != 0)
            host::detail::TcpSetSendBuffer(record->fd, route->send_buffer);
        if (route->redirect_port != 0) {
            address = LoopbackAddress();
            port = route->redirect_port;
        }
        record->reset_after = route->reset_after;
    }
    if (GetNetHooks().test_build && !IsLoopback(address)) {
        uint8_t octets[4];
        memcpy(octets, &address, sizeof octets);
        fprintf(stderr,
                "win sockets: connection to %u.%u.%u.%u:%u refused, test programs reach loopback only\n",
                octets[0], octets[1], octets[2], octets[3], port);
        return Fail(WSAEACCES);
    }
    if (route && route->refuse) {
        record->known_outcome = WSAECONNREFUSED;
    } else if (GetNetHooks().link_gate && !GetNetHooks().link_gate()) {
        record->known_outcome = WSAENETUNREACH;
    } else {
        int result = host::detail::TcpConnect(record->fd, address, port);
        if (result < 0 && result != -EINPROGRESS) {
            if (!IsAttemptOutcome(-result))
                return Fail(MapErrno(-result));
            record->known_outcome = MapErrno(-result);
        }
    }
    record->phase = Phase::kConnecting;
    return Fail(WSAEWOULDBLOCK);
}

uint32_t WSAWaitForMultipleEvents(uint32_t count, const WSAEVENT* events, bool wait_all, uint32_t timeout_ms,
                                  bool alertable) {
    if (!Started())
        return WSA_WAIT_FAILED;
    if (count != 1 || !events || wait_all || timeout_ms != 0 || alertable) {
        Unexpected("WSAWaitForMultipleEvents(count=%u, wait_all=%d, timeout=%u, alertable=%d)", count,
                   wait_all, timeout_ms, alertable);
        Fail(WSA_INVALID_PARAMETER);
        return WSA_WAIT_FAILED;
    }
    WsaEvent* event = FindEvent(events[0]);
    if (!event) {
        Fail(WSA_INVALID_HANDLE);
        return WSA_WAIT_FAILED;
    }
    SocketRecord* record = FindSocket(event->socket);
    if (!record)
        return WSA_WAIT_TIMEOUT;
    Refresh(*record);
    return record->pending != 0 ? WSA_WAIT_EVENT_0 : WSA_WAIT_TIMEOUT;
}

int WSAEnumNetworkEvents(SOCKET s, WSAEVENT handle, WSANETWORKEVENTS* events) {
    if (!Started())
        return SOCKET_ERROR;
    if (!handle || !events) {
        Unexpected("WSAEnumNetworkEvents without %s", events ? "an event" : "a record to fill");
        return Fail(WSAEINVAL);
    }
    SocketRecord* record = FindSocket(s);
    if (!record)
        return Fail(WSAENOTSOCK);
    if (!record->event || record->event != FindEvent(handle))
        return Fail(WSAEINVAL);
    Refresh(*record);
    *events = WSANETWORKEVENTS{};
    events->network_events = record->pending;
    for (int bit = 0; bit < FD_MAX_EVENTS; ++bit) {
        if (record->pending & (1 << bit))
            events->error_code[bit] = record->errors[bit];
    }
    record->pending = 0;
    return 0;
}

int recv(SOCKET s, void* buffer, int length, int flags) {
    SocketRecord* record = TransferSocket("recv", s, buffer, length, flags);
    if (!record)
        return SOCKET_ERROR;
    record->read_armed = true;
    int result = host::detail::TcpRecv(record->fd, buffer, static_cast<uint32_t>(length));
    return result < 0 ? Fail(MapErrno(-result)) : result;
}

int send(SOCKET s, const void* buffer, int length, int flags) {
    SocketRecord* record = TransferSocket("send", s, buffer, length, flags);
    if (!record)
        return SOCKET_ERROR;
    uint32_t count = static_cast<uint32_t>(length);
    if (record->reset_after != kNoReset) {
        uint32_t allowed = record->reset_after - record->sent;
        if (allowed == 0) {
            ResetConnection(*record);
            return Fail(WSAECONNRESET);
        }
        if (count > allowed)
            count = allowed;
    }
    int result = host::detail::TcpSend(record->fd, buffer, count);
    if (result < 0) {
        if (result == -EAGAIN)
            record->write_blocked = true;
        return Fail(MapErrno(-result));
    }
    record->sent += static_cast<uint32_t>(result);
    if (record->reset_after != kNoReset && record->sent >= record->reset_after)
        ResetConnection(*record);
    return result;
}

int closesocket(SOCKET s) {
    if (!Started())
        return SOCKET_ERROR;
    SocketRecord* record = FindSocket(s);
    if (!record)
        return Fail(WSAENOTSOCK);
    CloseRecord(*record);
    return 0;
}

int WSAGetLastError() {
    return last_error;
}

}  // namespace win

namespace host::detail {

NetHooks& GetNetHooks() {
    static NetHooks hooks;
    return hooks;
}

void ResetSockets() {
    auto& state = win::GetState();
    for (auto& record : state.sockets) {
        if (record.fd != win::INVALID_SOCKET)
            win::CloseRecord(record);
    }
    for (auto& event : state.events)
        event = win::WsaEvent{};
    state.started = 0;
}

}  // namespace host::detail
