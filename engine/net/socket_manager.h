// Starts Windows Sockets, makes the engine's TCP sockets and polls all of them from the run loop.
#pragma once

#include "engine/core/ref_ptr.h"
#include "engine/core/vector.h"
#include "engine/net/tcp_socket_imp.h"

namespace lumora {

class SocketManager;

// The program's data connection (each program links its own; the desktop has none). establish asks the
// platform for a data connection to the Internet and keeps its handle in connection_handle, true when one
// is held or requested; release gives a held one back. Either may be null.
struct DataConnectionService {
    bool (*establish)(SocketManager& manager);
    void (*release)(SocketManager& manager);
};
extern const DataConnectionService kDataConnection;

class SocketManager {
public:
    // Frees the previous manager (may be null) and returns a new, empty one.
    static SocketManager* Create(SocketManager* previous);

    SocketManager() = default;
    // Shuts down, then frees the list.
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    // Starts Windows Sockets version 1.0 unless already started; true when it is started.
    bool Startup();
    // A new socket that the manager keeps one reference to; null while Windows Sockets is not started.
    RefPtr<TcpSocketImp> CreateSocket();
    // Polls every socket once, from the last to the first; a socket that only the manager still holds is
    // dropped (and so deleted) right after its poll.
    void Update();
    // When started: closes every socket, polls once more, drops the list, releases a held data connection
    // and ends Windows Sockets. A socket still held elsewhere keeps its object but no longer names a handle.
    void Shutdown();

    // The handheld program's data-connection request: asks the platform for a data connection to the
    // Internet; true when one is available. Without a request (the desktop program) it is false.
    bool EstablishConnection();

    // The data connection's handle, -1 when none is held.
    static constexpr intptr_t kNoConnection = -1;

    Vector<RefPtr<TcpSocketImp>> sockets;
    u32 started = 0;  // Windows Sockets started by Startup
    intptr_t connection_handle = kNoConnection;
    // The program's request (kDataConnection.establish); tests may put another in its place.
    bool (*establish_connection)(SocketManager& manager) = kDataConnection.establish;
};

}  // namespace lumora
