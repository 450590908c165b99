// A network client connected to a loopback peer that reads what the client writes, byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/net/socket_manager.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "sources/GlobalData.h"
#include "sources/Network/NetClient.h"
#include "tests/platform/host/net/loopback_peer.h"

namespace game_test {

inline constexpr lumora::u8 kLoopbackAddress[4] = {127, 0, 0, 1};

class LoopbackClientTest : public testing::Test {
protected:
    void SetUp() override {
        system_.Init("Duskmere", 0);
        g_data_.system = &system_;
        client_.emplace();
        ASSERT_TRUE(client().Init(kLoopbackAddress, &g_data_, listener_.port()));
        client().ConnectOnce();
        ASSERT_TRUE(nettest::WaitUntil([&] {
            system_.socket_manager->Update();
            client().Update();
            system_.socket_manager->Update();
            return client().state != NetClientState::Connecting;
        }));
        ASSERT_TRUE(client().IsConnected());
        peer_ = listener_.Accept();
        ASSERT_TRUE(peer_.valid());
    }
    void TearDown() override {
        client_.reset();
        system_.Shutdown();
        host::test::ResetAll();
    }

    // What the peer receives of the next count bytes the client writes.
    std::string Received(size_t count) {
        system_.socket_manager->Update();
        return peer_.Receive(count);
    }

    NetClient& client() { return *client_; }

    nettest::NetReset reset_;
    host::test::TempProgramFolder folder_;
    lumora::System system_;
    GlobalData g_data_;
    nettest::Listener listener_;
    std::optional<NetClient> client_;
    nettest::Peer peer_;
};

}  // namespace game_test
