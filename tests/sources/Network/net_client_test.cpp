// The network client against real loopback peers: attempts, whole packets in and out, dropped
// connections, the traffic lines.
#include "sources/Network/NetClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "host/testing_net.h"
#include "host/win_user.h"
#include "sources/GlobalData.h"
#include "tests/platform/host/net/loopback_peer.h"

namespace {

using lumora::u32;
using lumora::u8;
using nettest::Listener;
using nettest::Peer;
using nettest::WaitUntil;

const u8 kLoopback[4] = {127, 0, 0, 1};

std::string ByteString(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// A packet of the given size whose payload counts up from the type.
std::string Packet(u8 size, u8 type) {
    std::string packet(size, '\0');
    packet[0] = static_cast<char>(size);
    for (size_t i = 1; i < size; ++i)
        packet[i] = static_cast<char>(type + i - 1);
    return packet;
}

class NetClientTest : public testing::Test {
protected:
    void SetUp() override {
        system_.Init("Duskmere", 0);
        g_data_.system = &system_;
        client_.emplace();
    }
    void TearDown() override {
        client_.reset();
        system_.Shutdown();
        host::test::ResetAll();
    }

    lumora::SocketManager& manager() { return *system_.socket_manager; }
    NetClient& client() { return *client_; }

    // One update step as the run loop makes it: poll, update, poll.
    void Step() {
        manager().Update();
        client().Update();
        manager().Update();
    }
    bool StepUntil(const std::function<bool()>& done) {
        return WaitUntil([&] {
            Step();
            return done();
        });
    }

    // A client connected to the listener, and the peer's end.
    void Connect(Listener& listener, Peer& peer) {
        ASSERT_TRUE(client().Init(kLoopback, &g_data_, listener.port()));
        client().ConnectOnce();
        ASSERT_TRUE(StepUntil([&] { return client().state != NetClientState::Connecting; }));
        ASSERT_TRUE(client().IsConnected());
        peer = listener.Accept();
        ASSERT_TRUE(peer.valid());
    }

    // Steps until the socket holds at least count received bytes.
    bool StepUntilReceived(u32 count) {
        return StepUntil(
            [&] { return client().tcp_socket && client().tcp_socket->GetReceivedSize() >= count; });
    }

    std::string TakenPacket() {
        const u8* packet = client().GetPacket();
        return std::string(reinterpret_cast<const char*>(packet), packet[0]);
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    nettest::NetReset reset_;
    host::test::TempProgramFolder folder_;
    lumora::System system_;
    GlobalData g_data_;
    std::optional<NetClient> client_;
};

TEST_F(NetClientTest, ConnectsOnceAndExchangesWholePackets) {
    Listener listener;
    ASSERT_TRUE(client().Init(kLoopback, &g_data_, listener.port()));
    EXPECT_EQ(client().state, NetClientState::Ready);
    EXPECT_EQ(manager().started, 1u);
    client().ConnectOnce();
    EXPECT_EQ(client().state, NetClientState::Connecting);
    EXPECT_EQ(client().retries_left, 0);
    ASSERT_TRUE(StepUntil([&] { return client().IsConnected(); }));
    Peer peer = listener.Accept();
    ASSERT_TRUE(peer.valid());

    u32 packets_before = total_packets;
    const u8 hello[6] = {6, 9, 0x10, 0x20, 0x30, 0x40};
    EXPECT_TRUE(client().SendPacket(hello));
    EXPECT_EQ(total_packets, packets_before + 1);
    EXPECT_EQ(client().bytes_written, 6u);
    manager().Update();
    EXPECT_EQ(peer.Receive(6), ByteString({6, 9, 0x10, 0x20, 0x30, 0x40}));

    peer.Send(ByteString({4, 3, 0xAA, 0xBB, 2, 65}));
    ASSERT_TRUE(StepUntilReceived(6));
    ASSERT_TRUE(client().Receive());
    EXPECT_EQ(TakenPacket(), ByteString({4, 3, 0xAA, 0xBB}));
    ASSERT_TRUE(client().Receive());
    EXPECT_EQ(TakenPacket(), ByteString({2, 65}));
    EXPECT_FALSE(client().Receive());
    EXPECT_EQ(client().bytes_read, 6u);
    EXPECT_TRUE(client().IsConnected());
}

TEST_F(NetClientTest, TakesAPacketOnlyOnceAllOfItsBytesArrived) {
    Listener listener;
    Peer peer;
    Connect(listener, peer);
    const std::vector<std::string> packets = {Packet(255, 1), Packet(2, 40), Packet(7, 50), Packet(255, 60)};
    u32 arrived = 0;
    u32 read = 0;
    for (const std::string& packet : packets) {
        for (size_t i = 0; i < packet.size(); ++i) {
            peer.Send(packet.substr(i, 1));
            ++arrived;
            ASSERT_TRUE(StepUntilReceived(arrived - read));
            if (i + 1 < packet.size()) {
                ASSERT_FALSE(client().Receive()) << "packet of " << packet.size() << " bytes at byte " << i;
                EXPECT_EQ(client().bytes_read, read);
            }
        }
        ASSERT_TRUE(client().Receive());
        EXPECT_EQ(TakenPacket(), packet);
        read += static_cast<u32>(packet.size());
        EXPECT_EQ(client().bytes_read, read);
        EXPECT_FALSE(client().Receive());
    }
}

class BadLengthByte : public NetClientTest, public testing::WithParamInterface<int> {};

TEST_P(BadLengthByte, DropsTheConnectionAndTheClientIsLostAtTheNextUpdate) {
    Listener listener;
    Peer peer;
    Connect(listener, peer);
    peer.Send(ByteString({GetParam(), 4, 2, 4, 7}));
    ASSERT_TRUE(StepUntilReceived(5));
    EXPECT_FALSE(client().Receive());
    EXPECT_FALSE(client().tcp_socket);
    EXPECT_EQ(client().bytes_read, 0u);
    EXPECT_TRUE(client().IsConnected()) << "the state changes only at the next update";
    EXPECT_TRUE(peer.WaitForEnd());

    client().Update();
    EXPECT_TRUE(client().IsLost());
    EXPECT_FALSE(client().Receive());
    const u8 packet[2] = {2, 1};
    EXPECT_FALSE(client().SendPacket(packet));
    client().CloseSocket();
    client().ReleaseSocket();
    EXPECT_TRUE(client().IsLost());
}

INSTANTIATE_TEST_SUITE_P(Lengths, BadLengthByte, testing::Values(0, 1));

TEST_F(NetClientTest, ASendThatDoesNotFitDropsTheConnection) {
    Listener listener;
    Peer peer;
    Connect(listener, peer);
    u32 packets_before = total_packets;
    const std::string packet = Packet(255, 7);
    // 64 packets fill all but 64 bytes of the 16 KiB send queue while nothing polls the socket.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(client().SendPacket(packet.data())) << "packet " << i;
    EXPECT_EQ(client().bytes_written, 64u * 255u);
    EXPECT_FALSE(client().SendPacket(packet.data()));
    EXPECT_EQ(client().bytes_written, 64u * 255u);
    EXPECT_EQ(total_packets, packets_before + 65) << "a packet counts whether its write succeeds or not";
    EXPECT_FALSE(client().tcp_socket);
    EXPECT_TRUE(peer.WaitForEnd());
    client().Update();
    EXPECT_TRUE(client().IsLost());
}

TEST_F(NetClientTest, PeerCloseAfterTheLastPacketStillDeliversIt) {
    Listener listener;
    Peer peer;
    Connect(listener, peer);
    peer.Send(Packet(200, 3) + Packet(9, 4));
    peer.Close();
    ASSERT_TRUE(StepUntil([&] { return client().IsLost(); }));
    ASSERT_TRUE(client().Receive());
    EXPECT_EQ(TakenPacket(), Packet(200, 3));
    ASSERT_TRUE(client().Receive());
    EXPECT_EQ(TakenPacket(), Packet(9, 4));
    EXPECT_FALSE(client().Receive());
}

TEST_F(NetClientTest, ClosingTheSocketLosesTheConnectionAndConnectOnceReusesTheSocket) {
    Listener listener;
    Peer peer;
    Connect(listener, peer);
    lumora::TcpSocket* socket = client().tcp_socket.Get();
    client().CloseSocket();
    EXPECT_TRUE(client().IsConnected());
    EXPECT_TRUE(peer.WaitForEnd());
    Step();
    EXPECT_TRUE(client().IsLost());

    client().ConnectOnce();
    ASSERT_TRUE(StepUntil([&] { return client().state != NetClientState::Connecting; }));
    EXPECT_TRUE(client().IsConnected());
    EXPECT_EQ(client().tcp_socket.Get(), socket);
    EXPECT_TRUE(listener.Accept().valid());
}

// The desktop program has no data connection to ask for (no request installed, or one that fails): the
// single attempt ends in Failed, and so does every later one.
class SingleAttempt : public NetClientTest, public testing::WithParamInterface<bool> {};

TEST_P(SingleAttempt, EndsInFailedAtOnce) {
    int requests = 0;
    static int* request_count;
    request_count = &requests;
    if (GetParam()) {
        manager().establish_connection = [](lumora::SocketManager&) {
            ++*request_count;
            return false;
        };
    }
    nettest::RefusingPort refusing;
    ASSERT_TRUE(client().Init(kLoopback, &g_data_, refusing.port()));
    for (int connection = 0; connection < 2; ++connection) {
        client().ConnectOnce();
        std::vector<NetClientState> seen;
        ASSERT_TRUE(StepUntil([&] {
            seen.push_back(client().state);
            return client().state != NetClientState::Connecting;
        }));
        EXPECT_TRUE(client().IsFailed()) << "connection " << connection;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), NetClientState::WaitReconnect), 0);
        EXPECT_EQ(client().retries_left, connection == 0 ? 4 : 0);
        EXPECT_EQ(client().retries_refilled, 1);
    }
    EXPECT_EQ(requests, GetParam() ? 1 : 0) << "only the first exhaustion asks for a data connection";
}

INSTANTIATE_TEST_SUITE_P(Desktop, SingleAttempt, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RequestFails" : "NoRequest"; });

// The handheld road, also where the 5-second wait crosses the tick counter's wrap.
class DataConnectionRetries : public NetClientTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(DataConnectionRetries, BringFourMoreAttemptsFiveSecondsApart) {
    host::test::UseManualClock(true);
    host::test::SetTickBase(GetParam());
    static int requests;
    requests = 0;
    manager().establish_connection = [](lumora::SocketManager&) {
        ++requests;
        return true;
    };
    host::test::ConnectRule refuse;
    refuse.address = "127.0.0.1";
    refuse.port = 40123;
    refuse.refuse = true;
    host::test::AddConnectRule(refuse);
    ASSERT_TRUE(client().Init(kLoopback, &g_data_, 40123));
    client().ConnectOnce();

    for (int attempt = 0; attempt < 4; ++attempt) {
        ASSERT_TRUE(StepUntil([&] { return client().state != NetClientState::Connecting; }));
        ASSERT_EQ(client().state, NetClientState::WaitReconnect) << "after attempt " << attempt;
        EXPECT_EQ(client().reconnect_time, win::GetTickCount() + 5000);
        host::test::Advance(5000);
        client().Update();
        EXPECT_EQ(client().state, NetClientState::WaitReconnect) << "5000 ms are not yet more than 5000";
        host::test::Advance(1);
        client().Update();
        EXPECT_EQ(client().state, NetClientState::Connecting);
        EXPECT_EQ(client().retries_left, 3 - attempt);
    }
    ASSERT_TRUE(StepUntil([&] { return client().state != NetClientState::Connecting; }));
    EXPECT_TRUE(client().IsFailed());
    EXPECT_EQ(requests, 1);
}

INSTANTIATE_TEST_SUITE_P(Handheld, DataConnectionRetries, testing::Values(100000u, 0xFFFFE000u),
                         [](const auto& info) { return info.param == 100000u ? "Plain" : "AcrossTheWrap"; });

TEST_F(NetClientTest, ConnectWithoutASocketFailsTheAssertion) {
    client().Connect();
    EXPECT_TRUE(system_.IsQuitRequested());
    EXPECT_EQ(client().state, NetClientState::Idle);
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines.back().rfind("ERROR: assert failed `tcp_socket != 0`, file: sources/Network/NetClient.cpp:", 0),
        0u)
        << lines.back();
}

TEST_F(NetClientTest, ClosingWritesTheTrafficLinesOnceInitRan) {
    client_.reset();
    size_t lines_before = LogLines().size();
    EXPECT_EQ(lines_before, 4u) << "a client whose Init never ran writes nothing";

    Listener listener;
    Peer peer;
    client_.emplace();
    Connect(listener, peer);
    const std::string packet = Packet(10, 5);
    ASSERT_TRUE(client().SendPacket(packet.data()));
    ASSERT_TRUE(client().SendPacket(packet.data()));
    peer.Send(Packet(33, 1));
    ASSERT_TRUE(StepUntilReceived(33));
    ASSERT_TRUE(client().Receive());
    u32 packets = total_packets;
    client_.reset();
    manager().Update();
    EXPECT_TRUE(manager().sockets.empty()) << "the released socket is deleted at the manager's next poll";
    EXPECT_TRUE(peer.WaitForEnd());

    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), lines_before + 2);
    EXPECT_EQ(lines[lines_before], "Traffic @ Total Read: 33 Total Write: 20");
    EXPECT_EQ(lines[lines_before + 1], "Total packets: " + std::to_string(packets));
}

}  // namespace
