// State of the Windows Sockets layer that the test hooks set; normal runs leave every override off.
#pragma once

#include <cstdint>

namespace host::detail {

constexpr uint32_t kNoReset = 0xFFFFFFFFu;

// What happens to connections the program opens to a matching address and port.
struct ConnectRoute {
    bool any_address;
    uint32_t address;        // network order, as the program asks
    uint16_t port;           // as the program asks; 0 matches any port
    uint16_t redirect_port;  // nonzero: 127.0.0.1 at this port instead
    bool refuse;             // the attempt ends refused without touching the network
    uint32_t reset_after;    // bytes the program may send before the connection is reset; kNoReset: never
    uint32_t send_buffer;    // nonzero: the socket's send buffer in bytes
};

struct NetHooks {
    // Set by the test hooks library: unexpected call patterns abort, only loopback may be connected to.
    bool test_build = false;
    bool abort_on_unexpected = true;
    // Set by the emulated device: while it gives false no connection can be made (the data link is down);
    // an attempt then ends unreachable.
    bool (*link_gate)() = nullptr;
    static constexpr int kMaxRoutes = 8;
    ConnectRoute routes[kMaxRoutes] = {};
    int route_count = 0;
};

NetHooks& GetNetHooks();

// Closes every socket and event and leaves Windows Sockets not started, whatever its start count.
void ResetSockets();

}  // namespace host::detail
