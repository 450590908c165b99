// The engine's TCP socket against real loopback peers: states, buffers, refusal, closes, blocked sends.
#include "engine/net/tcp_socket_imp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/net/socket_manager.h"
#include "host/testing_net.h"
#include "tests/platform/host/net/loopback_peer.h"

namespace lumora {
namespace {

using nettest::Listener;
using nettest::LoopbackAddress;
using nettest::Pattern;
using nettest::Peer;
using nettest::WaitUntil;

std::string ReadAll(TcpSocket& socket) {
    std::string bytes(socket.GetReceivedSize(), '\0');
    socket.Read(bytes.data(), static_cast<u32>(bytes.size()), false);
    return bytes;
}

class TcpSocketTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(manager_.Startup()); }

    // Polls until the socket reports the state; false when the deadline passed first.
    bool PollUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            manager_.Update();
            return done();
        });
    }

    // A socket connected to the listener, and the peer's end of it.
    RefPtr<TcpSocketImp> ConnectTo(Listener& listener, Peer& peer) {
        RefPtr<TcpSocketImp> socket = manager_.CreateSocket();
        EXPECT_TRUE(socket->Connect(LoopbackAddress(), listener.port()));
        EXPECT_TRUE(PollUntil([&] { return socket->IsConnected(); }));
        peer = listener.Accept();
        EXPECT_TRUE(peer.valid());
        return socket;
    }

    nettest::NetReset reset_;
    SocketManager manager_;
};

TEST_F(TcpSocketTest, ConnectsReadsWithAndWithoutPeekWritesAndCloses) {
    Listener listener;
    RefPtr<TcpSocketImp> socket = manager_.CreateSocket();
    EXPECT_EQ(socket->Write("early", 5), 0u);
    ASSERT_TRUE(socket->Connect(LoopbackAddress(), listener.port()));
    EXPECT_EQ(socket->state, TcpSocketState::Connecting);
    EXPECT_EQ(socket->Write("early", 5), 0u);
    EXPECT_EQ(socket->GetSendSpace(), kSocketBufferSize);
    socket->Close();
    EXPECT_EQ(socket->state, TcpSocketState::Connecting) << "a close while connecting does nothing";

    ASSERT_TRUE(PollUntil([&] { return socket->IsConnected(); }));
    Peer peer = listener.Accept();
    ASSERT_TRUE(peer.valid());
    peer.Send("hello");
    ASSERT_TRUE(PollUntil([&] { return socket->GetReceivedSize() == 5; }));
    char bytes[8] = {};
    EXPECT_EQ(socket->Read(bytes, 8, true), 5u);
    EXPECT_EQ(std::string(bytes, 5), "hello");
    EXPECT_EQ(socket->GetReceivedSize(), 5u);
    EXPECT_EQ(socket->Read(bytes, 3, false), 3u);
    EXPECT_EQ(std::string(bytes, 3), "hel");
    EXPECT_EQ(ReadAll(*socket), "lo");

    EXPECT_EQ(socket->Write("ping", 4), 4u);
    manager_.Update();
    EXPECT_EQ(peer.Receive(4), "ping");

    socket->Close();
    EXPECT_TRUE(socket->IsClosed());
    EXPECT_FALSE(socket->HasError());
    EXPECT_TRUE(peer.WaitForEnd());
}

// Every length a packet can have, peeked and then taken: exactly those bytes, in order, and nothing
// written past them.
TEST(TcpSocketReadTest, CopiesExactlyTheAskedBytesAtEveryShortLength) {
    TcpSocketImp socket(nullptr);
    const std::string stream = Pattern(2000);
    memcpy(socket.received, stream.data(), stream.size());
    socket.received_size = static_cast<u32>(stream.size());
    size_t taken = 0;
    for (u32 length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        std::string peeked(length + 8, '#'), read(length + 8, '#');
        ASSERT_EQ(socket.Read(peeked.data(), length, true), length);
        ASSERT_EQ(socket.Read(read.data(), length, false), length);
        const std::string expected = stream.substr(taken, length) + std::string(8, '#');
        EXPECT_EQ(peeked, expected);
        EXPECT_EQ(read, expected);
        taken += length;
    }
    EXPECT_EQ(socket.GetReceivedSize(), stream.size() - taken);
}

TEST_F(TcpSocketTest, SendQueueTakesAtMostItsSizeAndSendsInOrder) {
    Listener listener;
    Peer peer;
    RefPtr<TcpSocketImp> socket = ConnectTo(listener, peer);
    std::string stream = Pattern(20000);
    EXPECT_EQ(socket->Write(stream.data(), 20000), kSocketBufferSize);
    EXPECT_EQ(socket->GetSendSpace(), 0u);
    EXPECT_EQ(socket->Write(stream.data(), 1), 0u);

    std::string arrived;
    ASSERT_TRUE(PollUntil([&] {
        arrived += peer.TakeWaiting();
        return arrived.size() >= kSocketBufferSize;
    }));
    EXPECT_EQ(arrived, stream.substr(0, kSocketBufferSize));
    EXPECT_EQ(socket->GetSendSpace(), kSocketBufferSize);
}

// A full buffer pauses receiving until the client reads; reads of any size, also those that leave bytes
// behind, free their room for the next poll, and the stream comes out whole and in order.
TEST_F(TcpSocketTest, FullReceiveBufferPausesReceivingUntilRead) {
    Listener listener;
    Peer peer;
    RefPtr<TcpSocketImp> socket = ConnectTo(listener, peer);
    std::string stream = Pattern(40000);
    peer.Send(stream);

    std::string taken;
    ASSERT_TRUE(PollUntil([&] { return socket->GetReceivedSize() == kSocketBufferSize; }));
    manager_.Update();
    EXPECT_EQ(socket->GetReceivedSize(), kSocketBufferSize);
    char chunk[1000];
    u32 n = socket->Read(chunk, 1000, false);
    taken.append(chunk, n);
    ASSERT_TRUE(PollUntil([&] { return socket->GetReceivedSize() == kSocketBufferSize; }))
        << "the room of a part read is not received into";
    taken += ReadAll(*socket);

    const u32 sizes[] = {1, 2, 999, 37, 1000, 5};
    size_t turn = 0;
    ASSERT_TRUE(PollUntil([&] {
        EXPECT_LE(socket->GetReceivedSize(), kSocketBufferSize);
        for (int i = 0; i < 3; ++i) {
            char first = 0;
            if (socket->Read(&first, 1, true) == 1) {
                EXPECT_EQ(first, stream[taken.size()]);
            }
            n = socket->Read(chunk, sizes[turn++ % std::size(sizes)], false);
            taken.append(chunk, n);
        }
        return taken.size() == stream.size();
    }));
    EXPECT_EQ(taken, stream);
    EXPECT_EQ(socket->GetReceivedSize(), 0u);
}

TEST_F(TcpSocketTest, BlockedSendWaitsForTheWriteNotification) {
    host::test::ConnectRule small;
    small.send_buffer = 4096;
    host::test::AddConnectRule(small);
    Listener listener(4096);
    Peer peer;
    RefPtr<TcpSocketImp> socket = ConnectTo(listener, peer);

    // The peer reads nothing until a send would block.
    std::string stream = Pattern(1 << 20);
    size_t queued = 0;
    auto queue_more = [&] {
        queued += socket->Write(stream.data() + queued, static_cast<u32>(stream.size() - queued));
    };
    ASSERT_TRUE(PollUntil([&] {
        queue_more();
        return socket->can_send == 0;
    })) << "no send blocked";
    ASSERT_LT(queued, stream.size()) << "the stream fitted in the buffers";

    std::string arrived;
    ASSERT_TRUE(PollUntil([&] {
        arrived += peer.TakeWaiting();
        queue_more();
        return arrived.size() == stream.size();
    }));
    EXPECT_EQ(arrived, stream);
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(TcpSocketTest, RefusalLeavesItIdleWithAnErrorAndTheNextConnectStartsAfresh) {
    nettest::RefusingPort refusing;
    RefPtr<TcpSocketImp> socket = manager_.CreateSocket();
    ASSERT_TRUE(socket->Connect(LoopbackAddress(), refusing.port()));
    ASSERT_TRUE(PollUntil([&] { return socket->state != TcpSocketState::Connecting; }));
    EXPECT_EQ(socket->state, TcpSocketState::Idle);
    EXPECT_TRUE(socket->HasError());
    EXPECT_EQ(socket->sock, win::INVALID_SOCKET);

    Listener listener;
    ASSERT_TRUE(socket->Connect(LoopbackAddress(), listener.port()));
    EXPECT_FALSE(socket->HasError());
    EXPECT_TRUE(PollUntil([&] { return socket->IsConnected(); }));
}

TEST_F(TcpSocketTest, PeerCloseComesAfterItsLastBytesAndTheSocketCanConnectAgain) {
    Listener listener;
    Peer peer;
    RefPtr<TcpSocketImp> socket = ConnectTo(listener, peer);
    std::string last = Pattern(3000);
    peer.Send(last);
    peer.Close();
    ASSERT_TRUE(PollUntil([&] { return socket->IsClosed(); }));
    EXPECT_FALSE(socket->HasError());
    EXPECT_EQ(ReadAll(*socket), last);

    ASSERT_TRUE(socket->Connect(LoopbackAddress(), listener.port()));
    ASSERT_TRUE(PollUntil([&] { return socket->IsConnected(); }));
    Peer second = listener.Accept();
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(socket->Write("again", 5), 5u);
    manager_.Update();
    EXPECT_EQ(second.Receive(5), "again");
}

}  // namespace
}  // namespace lumora
