// TCP socket over non-blocking Windows Sockets with event selection and 16 KiB buffers.
#include "engine/net/tcp_socket_imp.h"

#include <cstring>

namespace lumora {

namespace {

constexpr i32 kSelectedEvents = win::FD_READ | win::FD_WRITE | win::FD_CONNECT | win::FD_CLOSE;

// Copies n bytes. Packets are a few bytes long: up to 16 bytes are moved by two overlapping fixed-size
// copies each, without a call into the library.
inline void CopyBytes(u8* to, const u8* from, u32 n) {
    if (n >= 8 && n <= 16) {
        memcpy(to, from, 8);
        memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        memcpy(to, from, 4);
        memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2 && n < 4) {
        memcpy(to, from, 2);
        memcpy(to + n - 2, from + n - 2, 2);
    } else if (n == 1) {
        *to = *from;
    } else if (n > 16) {
        memcpy(to, from, n);
    }
}

}  // namespace

TcpSocketImp::TcpSocketImp(SocketManager* manager) : owner(manager) {}

TcpSocketImp::~TcpSocketImp() {
    CloseHandle();
}

bool TcpSocketImp::CreateHandle() {
    if (sock != win::INVALID_SOCKET)
        return true;
    error = 0;
    received_start = 0;
    received_size = 0;
    sock = win::WSASocket(win::AF_INET, win::SOCK_STREAM, win::IPPROTO_TCP, nullptr, 0,
                          win::WSA_FLAG_OVERLAPPED);
    if (sock == win::INVALID_SOCKET) {
        Fail();
        return false;
    }
    event = win::WSACreateEvent();
    int one = 1;
    if (event == win::WSA_INVALID_EVENT ||
        win::setsockopt(sock, win::IPPROTO_TCP, win::TCP_NODELAY, &one, sizeof one) != 0 ||
        win::WSAEventSelect(sock, event, kSelectedEvents) != 0) {
        Fail();
        return false;
    }
    return true;
}

void TcpSocketImp::CloseHandle() {
    if (sock != win::INVALID_SOCKET)
        win::closesocket(sock);
    sock = win::INVALID_SOCKET;
    if (event != win::WSA_INVALID_EVENT)
        win::WSACloseEvent(event);
    event = win::WSA_INVALID_EVENT;
    can_send = 0;
    sending.Clear();
    host.clear();
    state = TcpSocketState::Idle;
}

void TcpSocketImp::Fail() {
    CloseHandle();
    error = 1;
}

void TcpSocketImp::Detach() {
    if (sock != win::INVALID_SOCKET)
        CloseHandle();
    owner = nullptr;
}

bool TcpSocketImp::Connect(u32 to_address, u16 to_port) {
    if (!CreateHandle())
        return false;
    address = to_address;
    port = to_port;
    win::sockaddr_in to = win::MakeSockAddrIn(address, port);
    if (win::WSAConnect(sock, reinterpret_cast<const win::sockaddr*>(&to), sizeof to, nullptr, nullptr,
                        nullptr, nullptr) == 0) {
        state = TcpSocketState::Connected;
        return true;
    }
    if (win::WSAGetLastError() == win::WSAEWOULDBLOCK) {
        state = TcpSocketState::Connecting;
        return true;
    }
    Fail();
    return false;
}

void TcpSocketImp::Close() {
    if (state != TcpSocketState::Connected)
        return;
    CloseHandle();
    state = TcpSocketState::Closed;
}

u32 TcpSocketImp::Read(void* destination, u32 length, bool peek) {
    const u32 n = length < received_size ? length : received_size;
    const u8* from = received + received_start;
    if (!peek) {
        received_size -= n;
        received_start = received_size == 0 ? 0 : received_start + n;
    }
    CopyBytes(static_cast<u8*>(destination), from, n);
    return n;
}

u32 TcpSocketImp::Write(const void* data, u32 length) {
    if (state != TcpSocketState::Connected)
        return 0;
    u32 space = GetSendSpace();
    u32 n = length < space ? length : space;
    sending.SetPosition(sending.Size());
    sending.WriteBytes(data, n);
    return n;
}

void TcpSocketImp::Update() {
    if (state != TcpSocketState::Connecting && state != TcpSocketState::Connected)
        return;
    if (sock == win::INVALID_SOCKET)
        return;
    if (!TakeNotifications())
        return;
    if (state == TcpSocketState::Connected && !ReceiveBytes())
        return;
    SendQueued();
}

bool TcpSocketImp::TakeNotifications() {
    u32 wait = win::WSAWaitForMultipleEvents(1, &event, false, 0, false);
    if (wait == win::WSA_WAIT_FAILED) {
        Fail();
        return false;
    }
    if (wait != win::WSA_WAIT_EVENT_0)
        return true;
    win::WSANETWORKEVENTS events;
    if (win::WSAEnumNetworkEvents(sock, event, &events) != 0) {
        Fail();
        return false;
    }
    if (events.network_events & win::FD_CONNECT) {
        if (events.error_code[win::FD_CONNECT_BIT] != 0) {
            Fail();
            return false;
        }
        state = TcpSocketState::Connected;
    }
    if (events.network_events & win::FD_CLOSE) {
        Close();
        return false;
    }
    if ((events.network_events & win::FD_READ) && events.error_code[win::FD_READ_BIT] != 0) {
        Fail();
        return false;
    }
    if (events.network_events & win::FD_WRITE) {
        can_send = events.error_code[win::FD_WRITE_BIT] == 0;
        if (!can_send) {
            Fail();
            return false;
        }
    }
    return true;
}

bool TcpSocketImp::ReceiveBytes() {
    if (received_size >= kSocketBufferSize)
        return true;
    if (received_start != 0) {
        memmove(received, received + received_start, received_size);
        received_start = 0;
    }
    int n = win::recv(sock, received + received_size, static_cast<int>(kSocketBufferSize - received_size), 0);
    if (n == win::SOCKET_ERROR) {
        if (win::WSAGetLastError() == win::WSAEWOULDBLOCK)
            return true;
        Fail();
        return false;
    }
    received_size += static_cast<u32>(n);
    return true;
}

void TcpSocketImp::SendQueued() {
    if (!can_send || sending.Size() == 0)
        return;
    int n = win::send(sock, sending.Data(), static_cast<int>(sending.Size()), 0);
    if (n == win::SOCKET_ERROR) {
        if (win::WSAGetLastError() == win::WSAEWOULDBLOCK)
            can_send = 0;
        else
            Fail();
        return;
    }
    u32 left = sending.Size() - static_cast<u32>(n);
    memmove(sending.Data(), sending.Data() + n, left);
    sending.resize(left);
    sending.SetPosition(left);
}

}  // namespace lumora
