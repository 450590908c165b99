// The handheld reconnect road through the emulated Connection Manager: a device without a data link fails
// the first attempt, asks for a data connection once, and connects at the next attempt, more than five
// seconds later, once the link is up.
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/socket_manager.h"
#include "engine/system/system.h"
#include "host/device.h"
#include "host/testing.h"
#include "host/win_user.h"
#include "sources/GlobalData.h"
#include "sources/Network/NetClient.h"
#include "tests/platform/host/net/loopback_peer.h"

namespace {

// A NetClient is run against a listener on the loopback address while the emulated device decides
// whether there is a data link. Client and socket manager are stepped by hand until the client
// leaves a state, and the device's counters show how often a connection was requested. The
// reconnect delay runs on the manual clock, so it can be tested to the millisecond.
const lumora::u8 kLoopback[4] = {127, 0, 0, 1};

class HandheldReconnectTest : public testing::Test {
protected:
    void SetUp() override {
        host::device::Use(*host::device::FindProfile("offline"));
        host::test::UseManualClock(true);
        host::test::SetTickBase(100000);
        system_.Init("Duskmere", 0);
        g_data_.system = &system_;
        client_.emplace();
    }
    // The client goes first, because it reaches the system through g_data_ and must not outlive
    // the system's shutdown.
    void TearDown() override {
        client_.reset();
        system_.Shutdown();
        host::test::ResetAll();
        host::device::Use(*host::device::FindProfile("qvga-portrait"));
    }
    // The socket manager runs on both sides of the client: the client sees the current socket
    // state, and what it asks for is handled within the same step.
    void Step() {
        system_.socket_manager->Update();
        client_->Update();
        system_.socket_manager->Update();
    }
    // Waits for the client to leave the given state, whatever state follows, so the callers check
    // separately where it ended up.
    bool StepUntil(NetClientState left) {
        return nettest::WaitUntil([&] {
            Step();
            return client_->state != left;
        });
    }

    host::test::TempProgramFolder folder_;
    lumora::System system_;
    GlobalData g_data_;
    std::optional<NetClient> client_;
};

TEST_F(HandheldReconnectTest, TheDataConnectionOpensTheWayForTheNextAttempt) {
    nettest::Listener listener;
    ASSERT_TRUE(client_->Init(kLoopback, &g_data_, listener.port()));
    client_->ConnectOnce();
    ASSERT_TRUE(StepUntil(NetClientState::Connecting));
    ASSERT_EQ(client_->state, NetClientState::WaitReconnect);
    EXPECT_EQ(host::device::Calls().establish, 1u);
    EXPECT_NE(system_.socket_manager->connection_handle, lumora::SocketManager::kNoConnection);
    EXPECT_TRUE(host::device::LinkUp());
    EXPECT_FALSE(listener.HasWaiting());

    // The wait has to be longer than 5000 ms: at exactly 5000 the client still waits, and one more
    // millisecond starts the attempt.
    host::test::Advance(5000);
    client_->Update();
    EXPECT_EQ(client_->state, NetClientState::WaitReconnect);
    host::test::Advance(1);
    client_->Update();
    ASSERT_EQ(client_->state, NetClientState::Connecting);
    ASSERT_TRUE(StepUntil(NetClientState::Connecting));
    EXPECT_EQ(client_->state, NetClientState::Connected);
    EXPECT_TRUE(listener.Accept().valid());
    // Still one request: the second attempt used the connection that was already held.
    EXPECT_EQ(host::device::Calls().establish, 1u);

    system_.socket_manager->Shutdown();
    EXPECT_EQ(host::device::HeldConnections(), 0u);
}

TEST_F(HandheldReconnectTest, WithoutAnInternetDestinationTheFirstFailureIsFinal) {
    host::device::Use(*host::device::FindProfile("no-internet"));
    nettest::Listener listener;
    ASSERT_TRUE(client_->Init(kLoopback, &g_data_, listener.port()));
    client_->ConnectOnce();
    ASSERT_TRUE(StepUntil(NetClientState::Connecting));
    EXPECT_EQ(client_->state, NetClientState::Failed);
    // With no destination to connect to, no request is made. Nothing could improve by waiting, so
    // the client goes to Failed and not to WaitReconnect.
    EXPECT_EQ(host::device::Calls().establish, 0u);
}

}  // namespace
