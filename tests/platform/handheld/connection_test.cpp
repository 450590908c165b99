// The handheld socket manager's data connection through the emulated Connection Manager.
#include <gtest/gtest.h>

#include "engine/net/socket_manager.h"
#include "host/device.h"
#include "host/testing.h"

namespace lumora {
namespace {

// Each test selects an emulated device by name, builds a SocketManager on it and compares two
// things: the handle the manager holds and the device's own count of enumerate, establish and
// release calls. The device is shared state, so it is chosen before the manager is used and put
// back in TearDown. Together the cases follow a handle from its first request, through refusal or
// reuse, to its release.
class DataConnectionTest : public testing::Test {
protected:
    void Use(const char* name) { host::device::Use(*host::device::FindProfile(name)); }
    void TearDown() override { Use("qvga-portrait"); }
};

TEST_F(DataConnectionTest, TheFirstRequestHoldsAConnectionAndLaterOnesAskNothing) {
    Use("offline");
    SocketManager manager;
    EXPECT_EQ(manager.connection_handle, SocketManager::kNoConnection);
    EXPECT_FALSE(host::device::LinkUp());
    EXPECT_TRUE(manager.EstablishConnection());
    EXPECT_NE(manager.connection_handle, SocketManager::kNoConnection);
    EXPECT_TRUE(host::device::LinkUp());
    // A copy of the counters, taken between the two requests. The comparisons below then show that
    // the second request neither searched for a destination nor asked for a connection.
    const host::device::ConnectionCalls first = host::device::Calls();
    EXPECT_EQ(first.enumerate, 2u);  // a work destination, then the Internet
    EXPECT_EQ(first.establish, 1u);
    EXPECT_TRUE(manager.EstablishConnection());
    EXPECT_EQ(host::device::Calls().enumerate, first.enumerate);
    EXPECT_EQ(host::device::Calls().establish, first.establish);
}

TEST_F(DataConnectionTest, NoConnectionWithoutAnInternetDestinationOrWhenRefused) {
    const struct {
        const char* profile;
        uint32_t enumerations;
        uint32_t requests;
    } cases[] = {
        {"no-internet", 2, 0},     // the work destination, then the end
        {"connmgr-error", 64, 0},  // an error other than the end on every further index: a bounded search
        {"connmgr-refuse", 2, 1},  // the request refused after the platform wrote a handle
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.profile);
        Use(test.profile);
        SocketManager manager;
        EXPECT_FALSE(manager.EstablishConnection());
        EXPECT_EQ(manager.connection_handle, SocketManager::kNoConnection);
        EXPECT_EQ(host::device::Calls().enumerate, test.enumerations);
        EXPECT_EQ(host::device::Calls().establish, test.requests);
        // Nothing is held, so a second request asks again.
        EXPECT_FALSE(manager.EstablishConnection());
        // A refused request is made again, so connmgr-refuse goes from 1 to 2. The profiles
        // without a usable destination stay at 0, because no request is made without one.
        EXPECT_EQ(host::device::Calls().establish, 2 * test.requests);
    }
}

TEST_F(DataConnectionTest, ShutdownReleasesTheConnectionOnceBeforeEndingSockets) {
    Use("offline");
    SocketManager manager;
    ASSERT_TRUE(manager.Startup());
    ASSERT_TRUE(manager.EstablishConnection());
    EXPECT_EQ(host::device::HeldConnections(), 1u);
    manager.Shutdown();
    EXPECT_EQ(host::device::HeldConnections(), 0u);
    EXPECT_EQ(host::device::Calls().release, 1u);
    EXPECT_EQ(manager.connection_handle, SocketManager::kNoConnection);
    // The first Shutdown put the handle back to kNoConnection, so the second has nothing to
    // release and the count stays at 1.
    manager.Shutdown();
    EXPECT_EQ(host::device::Calls().release, 1u);
}

TEST_F(DataConnectionTest, TheLinkComesUpAfterItsDelay) {
    host::test::UseManualClock(true);
    host::device::Profile profile = *host::device::FindProfile("offline");
    // Changes a local copy, so the stored "offline" profile keeps its own delay for other tests.
    profile.link_delay_ms = 300;
    host::device::Use(profile);
    SocketManager manager;
    ASSERT_TRUE(manager.EstablishConnection());
    EXPECT_FALSE(host::device::LinkUp());
    // Exactly the delay is enough: the link is down at 0 ms and up at 300 ms.
    host::test::Advance(300);
    EXPECT_TRUE(host::device::LinkUp());
    // TearDown restores the device but not the clock, so the test does that itself.
    host::test::UseManualClock(false);
}

}  // namespace
}  // namespace lumora
