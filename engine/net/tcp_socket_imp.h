// TCP socket over non-blocking Windows Sockets with event selection and 16 KiB buffers.
#pragma once

#include "engine/core/byte_stream.h"
#include "engine/core/string.h"
#include "engine/net/tcp_socket.h"
#include "host/wsock.h"

namespace lumora {

class SocketManager;

// Size of each socket's receive buffer and send queue.
constexpr u32 kSocketBufferSize = 0x4000;

class TcpSocketImp : public TcpSocket {
public:
    explicit TcpSocketImp(SocketManager* owner);
    ~TcpSocketImp() override;

    bool Connect(u32 address, u16 port) override;
    void Close() override;
    bool IsConnected() const override { return state == TcpSocketState::Connected; }
    bool IsClosed() const override { return state == TcpSocketState::Closed; }
    bool HasError() const override { return error != 0; }
    u32 GetReceivedSize() const override { return received_size; }
    u32 Read(void* destination, u32 length, bool peek) override;
    u32 GetSendSpace() const override { return kSocketBufferSize - sending.Size(); }
    u32 Write(const void* data, u32 length) override;
    // Polls only while Connecting or Connected and while a handle is open.
    void Update() override;

    // Closes a handle that is still open (state Idle) and forgets the manager; used when the manager ends
    // Windows Sockets while someone else still holds the socket, so that its release closes nothing.
    void Detach();

    SocketManager* owner;  // the manager that made it; null once that manager shut down
    win::SOCKET sock = win::INVALID_SOCKET;
    win::WSAEVENT event = win::WSA_INVALID_EVENT;
    u32 can_send = 0;  // a write notification came and no send has blocked since
    u32 error = 0;
    u32 address = 0;  // the peer's IPv4 address, network order
    String host;      // always empty
    u16 port = 0;
    // Bytes in arrival order: received_size of them from received_start on. Reads advance the start; the
    // poll moves what is left to the front before it receives, so no read ever moves bytes.
    u8 received[kSocketBufferSize];
    u32 received_start = 0;
    u32 received_size = 0;
    ByteStream sending;  // queued bytes, at most kSocketBufferSize; the position stays at the end
    TcpSocketState state = TcpSocketState::Idle;

private:
    // Makes and selects a new socket handle when there is none; false (error set) when that fails.
    bool CreateHandle();
    // Closes the handle and event, empties the send queue; state Idle.
    void CloseHandle();
    // A close followed by error = 1.
    void Fail();
    // Takes the recorded notifications; false when the poll must end here.
    bool TakeNotifications();
    // One receive into the free part of the buffer; false after a failure.
    bool ReceiveBytes();
    // One send of the whole queue; the bytes taken leave its front.
    void SendQueued();
};

}  // namespace lumora
