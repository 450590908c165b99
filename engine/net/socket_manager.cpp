// Starts Windows Sockets, makes the engine's TCP sockets and polls all of them from the run loop.
#include "engine/net/socket_manager.h"

#include "host/wsock.h"

namespace lumora {

SocketManager* SocketManager::Create(SocketManager* previous) {
    delete previous;
    return new SocketManager;
}

SocketManager::~SocketManager() {
    Shutdown();
}

bool SocketManager::Startup() {
    if (started)
        return true;
    win::WSADATA data;
    started = win::WSAStartup(0x0001, &data) == 0;
    return started != 0;
}

RefPtr<TcpSocketImp> SocketManager::CreateSocket() {
    if (!started)
        return RefPtr<TcpSocketImp>();
    RefPtr<TcpSocketImp> socket = new TcpSocketImp(this);
    sockets.push_back(socket);
    return socket;
}

void SocketManager::Update() {
    for (u32 i = sockets.size(); i-- > 0;) {
        sockets[i]->Update();
        if (sockets[i]->refcount == 1)
            sockets.erase(&sockets[i], &sockets[i] + 1);
    }
}

void SocketManager::Shutdown() {
    if (!started)
        return;
    for (u32 i = sockets.size(); i-- > 0;)
        sockets[i]->Close();
    Update();
    for (RefPtr<TcpSocketImp>& socket : sockets)
        socket->Detach();
    sockets.clear();
    if (connection_handle != kNoConnection && kDataConnection.release)
        kDataConnection.release(*this);
    win::WSACleanup();
    started = 0;
}

bool SocketManager::EstablishConnection() {
    return establish_connection && establish_connection(*this);
}

}  // namespace lumora
