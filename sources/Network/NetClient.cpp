// Client side of one TCP connection to the master server or a game server: attempts, whole packets in and
// out, traffic counts.
#include "sources/Network/NetClient.h"

#include <cstring>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "engine/net/socket_manager.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "host/win_user.h"
#include "sources/GlobalData.h"

using namespace lumora;

u32 total_packets = 0;

namespace {

constexpr u32 kReconnectDelayMs = 5000;
constexpr i32 kRefilledRetries = 4;

}  // namespace

NetClient::~NetClient() {
    Close();
}

bool NetClient::Init(const u8* to_address, GlobalData* data, u16 to_port) {
    g_data = data;
    memcpy(address, to_address, sizeof address);
    port = to_port;
    System* system = g_data->system;
    if (!system->socket_manager->started && !system->socket_manager->Startup())
        return false;
    RefPtr<TcpSocketImp> socket = system->CreateSocket();
    tcp_socket = socket.Get();
    if (!tcp_socket)
        return false;
    state = NetClientState::Ready;
    return true;
}

void NetClient::Connect() {
    LM_ASSERT(tcp_socket != 0);
    --retries_left;
    state = NetClientState::Connecting;
    u32 to;
    memcpy(&to, address, sizeof to);
    tcp_socket->Connect(to, port);
}

void NetClient::ConnectOnce() {
    retries_left = 1;
    Connect();
}

void NetClient::ScheduleReconnect() {
    reconnect_time = win::GetTickCount() + kReconnectDelayMs;
    state = NetClientState::WaitReconnect;
}

void NetClient::Update() {
    switch (state) {
        case NetClientState::WaitReconnect:
            // Ticks wrap: the wait is over when the signed difference is positive.
            if (static_cast<lumora::i32>(win::GetTickCount() - reconnect_time) > 0)
                Connect();
            break;
        case NetClientState::Connecting:
            LM_ASSERT(tcp_socket != 0);
            if (tcp_socket->IsConnected())
                state = NetClientState::Connected;
            else if (tcp_socket->HasError() || tcp_socket->IsClosed())
                OnAttemptFailed();
            break;
        case NetClientState::Connected:
            if (!tcp_socket || !tcp_socket->IsConnected())
                state = NetClientState::Lost;
            break;
        case NetClientState::Idle:
        case NetClientState::Ready:
        case NetClientState::Lost:
        case NetClientState::Failed:
            break;
    }
}

void NetClient::OnAttemptFailed() {
    if (retries_left > 0) {
        ScheduleReconnect();
    } else if (!retries_refilled) {
        retries_refilled = 1;
        retries_left = kRefilledRetries;
        if (g_data->system->socket_manager->EstablishConnection())
            ScheduleReconnect();
        else
            state = NetClientState::Failed;
    } else {
        state = NetClientState::Failed;
    }
}

bool NetClient::Receive() {
    if (!tcp_socket)
        return false;
    const u32 waiting = tcp_socket->GetReceivedSize();
    if (waiting < kPacketHeaderSize)
        return false;
    tcp_socket->Read(packet_buffer, kPacketHeaderSize, true);
    u32 size = packet_buffer[0];
    if (size < kPacketHeaderSize) {
        DropSocket();
        return false;
    }
    if (waiting < size)
        return false;
    bytes_read += size;
    return tcp_socket->Read(packet_buffer, size, false) == size;
}

bool NetClient::Send(u32 length, const void* data) {
    if (!tcp_socket)
        return false;
    if (tcp_socket->Write(data, length) != length) {
        DropSocket();
        return false;
    }
    bytes_written += length;
    return true;
}

bool NetClient::SendPacket(const void* data) {
    ++total_packets;
    return Send(*static_cast<const u8*>(data), data);
}

void NetClient::CloseSocket() {
    if (tcp_socket)
        tcp_socket->Close();
}

void NetClient::ReleaseSocket() {
    tcp_socket = nullptr;
}

void NetClient::DropSocket() {
    tcp_socket->Close();
    tcp_socket = nullptr;
}

void NetClient::Close() {
    if (g_data) {
        String line = "Traffic @ Total Read: ";
        line += UIntToStr(bytes_read);
        line += " Total Write: ";
        line += UIntToStr(bytes_written);
        g_data->system->Log(line);
        line = "Total packets: ";
        line += UIntToStr(total_packets);
        g_data->system->Log(line);
    }
    ReleaseSocket();
}
