// A game session with the GUI against a loopback peer that plays the game server byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "sources/Animation/HeroAnimationDB.h"
#include "sources/Console.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/Tables/ClassData.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/HairColorData.h"
#include "tests/platform/host/net/loopback_peer.h"
#include "tests/sources/GameGui/menu_fixture.h"
#include "tests/sources/Network/master_packet_bytes.h"
#include "tools/gamedata/fixtures.h"
#include "tools/testserver/crypto.h"

namespace game_test {

using master_test::Hex;
using master_test::Raw;

// What a game session reads beside the screen's pack (the in-game pictures, the hero animations and the
// data tables), as a pack at that path.
inline void WriteGameSessionPack(const std::string& path) {
    gamedata::PackBuilder pack;
    gamedata::fixtures::AddWorldGraphics(pack);
    gamedata::fixtures::AddHeroAnimations(pack);
    gamedata::fixtures::AddDataTables(pack);
    pack.WritePack(path, gamedata::PackWriter::Compression::kStored);
}

class GamePlayTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetUpScreen(kLandscape);
        WriteGameSessionPack(Path("world.pak"));
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"world.pak")));
        system_.render = &render_;
        data_.hero_animation_db = hero_animation_db_.get();
        ASSERT_TRUE(classes_.Init(&system_, "classes.dat"));
        data_.classes_table = &classes_;  // the hero choice names each hero's class
        ASSERT_TRUE(hair_colors_.Init(&system_, "hair_colors.dat"));
        data_.hair_colors_table = &hair_colors_;  // and dresses its doll
        data_.console = &console_;                // the in-game screen draws its overlay
        InitGui();
        for (lumora::u32 i = 0; i < kSessionCodeSize; ++i)
            code_[i] = static_cast<lumora::u8>(i % 7 == 0 ? 0 : 0x30 + 5 * i);
    }
    void TearDown() override {
        DestroyGamePlay(&data_);
        DestroyConnectManager(&data_);
        hero_animation_db_.reset();
        data_.console = nullptr;
        system_.render = nullptr;
        MenuTest::TearDown();
    }

    GamePlay& play() { return *data_.game_play; }
    lumora::SocketManager& sockets() { return *system_.socket_manager; }

    // Creates and starts the session as the master session does, towards that port.
    void Create(uint16_t port) {
        data_.game_play = new GamePlay;
        const lumora::u8 loopback[4] = {127, 0, 0, 1};
        ASSERT_EQ(play().Init("tester", &data_, code_, loopback, port, u"Northwind"), 1);
    }
    // Creates the session, steps until it is connected and has sent its login, and takes the login off.
    void Connect() {
        Create(listener_.port());
        ASSERT_TRUE(StepUntil([&] { return play().state != GamePlayState::Connecting; }));
        ASSERT_EQ(play().state, GamePlayState::LoggingIn);
        peer_ = listener_.Accept();
        ASSERT_TRUE(peer_.valid());
        login_record_ = Received(34);
    }

    // One update step as the game makes it: poll, update, poll. The session's result.
    lumora::i32 Step() {
        sockets().Update();
        const lumora::i32 result = play().Update();
        sockets().Update();
        return result;
    }
    bool StepUntil(const std::function<bool()>& done) {
        return nettest::WaitUntil([&] {
            last_result_ = Step();
            return done();
        });
    }
    // Sends the bytes from the server's side and polls, without stepping, until all of them wait in the
    // client's socket.
    void Arrive(const std::string& bytes) {
        const lumora::u32 expected =
            play().net_client.tcp_socket->GetReceivedSize() + static_cast<lumora::u32>(bytes.size());
        peer_.Send(bytes);
        ASSERT_TRUE(nettest::WaitUntil([&] {
            sockets().Update();
            return play().net_client.tcp_socket->GetReceivedSize() >= expected;
        }));
    }
    // The bytes arrive whole, then one step; its result.
    lumora::i32 Deliver(const std::string& bytes) {
        Arrive(bytes);
        return Step();
    }
    // Whether a line of the log starts so.
    bool LoggedLine(const std::string& start) const {
        const std::vector<std::string> lines = Logged();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }
    // The client's next record as the peer receives it.
    std::string Received(size_t size) {
        sockets().Update();
        return peer_.Receive(size);
    }

    std::unique_ptr<HeroAnimationDB> hero_animation_db_ = std::make_unique<HeroAnimationDB>();
    DataTable<ClassData> classes_;
    DataTable<HairColorData> hair_colors_;
    Console console_;
    nettest::NetReset reset_;
    nettest::Listener listener_;
    nettest::Peer peer_;
    lumora::u8 code_[kSessionCodeSize] = {};
    std::string login_record_;
    lumora::i32 last_result_ = 1;
};

}  // namespace game_test
