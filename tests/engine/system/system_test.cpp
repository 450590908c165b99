// System start-up lines, the log, assertions, the memory pool, the colour table and Random.
#include "engine/system/system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/socket_manager.h"
#include "engine/system/assert.h"
#include "engine/system/pool.h"
#include "engine/system/random.h"
#include "host/testing.h"
#include "tests/platform/host/net/loopback_peer.h"

namespace lumora {
namespace {

class SystemTest : public testing::Test {
protected:
    void SetUp() override {
        host::test::SetLocalTime(host::LocalTime{2010, 3, 5, 9, 7, 3});
        host::test::SetAvailablePhysicalMemory(123456);
    }
    void TearDown() override {
        if (System::Current())
            system_.Shutdown();
        host::test::ResetAll();
    }

    std::string LogText() const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::stringstream in(LogText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    host::test::TempProgramFolder folder_;
    System system_;
};

TEST_F(SystemTest, InitWritesTheStartLines) {
    system_.Init("Duskmere", 100);
    EXPECT_EQ(LogText(),
              "Log created on 5d 3m 2010y at time 9:7:3\n"
              "Free memory before system init : 123456\n"
              "System memory pool size init : 100\n"
              "Free memory after system init : 123456\n");
}

TEST_F(SystemTest, InitReplacesAnOldLogAndShutdownWritesTheLastLine) {
    {
        std::ofstream old(std::string(folder_.path()) + "Duskmere_systemlog.txt");
        old << "old run\n";
    }
    system_.Init("Duskmere", 100);
    system_.Log(nullptr);
    system_.Shutdown();
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Log created on 5d 3m 2010y at time 9:7:3");
    EXPECT_EQ(lines[4], "(NULL POINTER)");
    EXPECT_EQ(lines[5], "Free memory after system deinit : 123456");
    EXPECT_EQ(LogText().find('\r'), std::string::npos);
}

constexpr int kAssertLine = __LINE__ + 3;

int FailingLoader(int value) {
    LM_ASSERT(value == 12, -1);
    return value;
}

TEST_F(SystemTest, FailedAssertionLogsSetsQuitAndReturnsItsFailureValue) {
    system_.Init("Duskmere", 100);
    EXPECT_EQ(FailingLoader(12), 12);
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_EQ(FailingLoader(5), -1);
    EXPECT_TRUE(system_.IsQuitRequested());
    EXPECT_EQ(LogLines().back(),
              "ERROR: assert failed `value == 12`, file: tests/engine/system/system_test.cpp:" +
                  std::to_string(kAssertLine));
}

struct PoolCase {
    const char* name;
    i32 used_before;
    u32 request;
    bool succeeds;
    i32 used_after;
};

class PoolAllocTest : public SystemTest, public testing::WithParamInterface<PoolCase> {};

TEST_P(PoolAllocTest, RaisesTheSizeAndRefusesTheLastByte) {
    const PoolCase& c = GetParam();
    system_.Init("Duskmere", 100);
    system_.pool_used = c.used_before;
    void* p = PoolAlloc(&system_, c.request);
    EXPECT_EQ(p != nullptr, c.succeeds);
    if (p) {
        EXPECT_EQ(static_cast<u8*>(p), system_.pool + c.used_before);
    }
    EXPECT_EQ(system_.pool_used, c.used_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolAllocTest,
                         testing::Values(PoolCase{"eight_takes_twelve", 0, 8, true, 12},
                                         PoolCase{"five_takes_eight", 0, 5, true, 8},
                                         PoolCase{"zero_takes_four", 0, 0, true, 4},
                                         PoolCase{"ends_below_the_end", 88, 7, true, 96},
                                         PoolCase{"ending_at_the_end_fails", 88, 8, false, 88},
                                         PoolCase{"huge_request_fails", 0, 0xFFFFFFFFu, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemTest, PoolExhaustionLogsAndMarkRestores) {
    system_.Init("Duskmere", 100);
    PoolMark mark(&system_);
    ASSERT_NE(PoolAlloc(&system_, 84), nullptr);
    EXPECT_EQ(PoolAlloc(&system_, 8), nullptr);
    EXPECT_EQ(LogLines().back(), "ERROR: pool alloc failed. no more memory. failed to alloc 12 more bytes.");
    mark.Restore();
    EXPECT_EQ(system_.pool_used, 0);
    PoolMark(nullptr).Restore();
}

TEST_F(SystemTest, ColourTables) {
    system_.Init("Duskmere", 100);
    EXPECT_EQ(system_.color_table[0xFFFF], 0xFFFFu);
    EXPECT_EQ(system_.color_table[0x0FFF], 0u);
    EXPECT_EQ(system_.color_table[0xF0F0], 0x07E0u);
    EXPECT_EQ(system_.color_table[0xFF00], 0xF800u);
    // Half alpha halves every channel before widening: (15 * 8) >> 4 = 7 -> 7 * 31 / 15 = 14.47 -> 14.
    EXPECT_EQ(system_.color_table[0x7F00] >> 11, 14u);
    system_.BuildColorTable(5, 6, 5);
    EXPECT_EQ(system_.color_table[0xABCD], 0xABCDu);
    system_.BuildColorTable(4, 4, 4);
    EXPECT_EQ(system_.color_table[0xFFFF], 0xFFFu);
    EXPECT_EQ(system_.color_table[0x8410], (7u << 8) | (7u << 4) | 7u);
}

// Every entry of both tables against the per-pixel formula.
TEST_F(SystemTest, ColourTablesHoldTheirFormulaEverywhere) {
    system_.Init("Duskmere", 100);
    for (u32 index = 0; index < 0x10000; ++index) {
        const u32 a = index >> 12;
        auto widen = [a](u32 c, u32 factor) { return (((c * (a + 1)) >> 4) * factor + 0x8000u) >> 16; };
        const u32 expected = widen((index >> 8) & 15, 135440u) << 11 |
                             widen((index >> 4) & 15, 275251u) << 5 | widen(index & 15, 135440u);
        ASSERT_EQ(system_.color_table[index], expected) << index;
    }
    for (const int bits : {4, 5, 6, 8}) {
        const u32 max = (1u << bits) - 1;
        system_.BuildColorTable(bits, bits + 1, bits);
        const u32 green_max = (1u << (bits + 1)) - 1;
        for (u32 index = 0; index < 0x10000; ++index) {
            const u32 expected = ((index >> 11) * max / 31) << (2 * bits + 1) |
                                 (((index >> 5) & 63) * green_max / 63) << bits | (index & 31) * max / 31;
            ASSERT_EQ(system_.color_table[index], expected) << bits << " " << index;
        }
    }
}

TEST_F(SystemTest, InitCreatesTheSocketManagerAndShutdownClosesItsSocketsAndFreesIt) {
    nettest::NetReset reset;
    system_.Init("Duskmere", 100);
    ASSERT_NE(system_.socket_manager, nullptr);
    EXPECT_FALSE(system_.CreateSocket()) << "Windows Sockets is not started yet";
    ASSERT_TRUE(system_.socket_manager->Startup());

    nettest::Listener listener;
    RefPtr<TcpSocketImp> socket = system_.CreateSocket();
    ASSERT_TRUE(socket);
    ASSERT_TRUE(socket->Connect(nettest::LoopbackAddress(), listener.port()));
    ASSERT_TRUE(nettest::WaitUntil([&] {
        system_.socket_manager->Update();
        return socket->IsConnected();
    }));
    nettest::Peer peer = listener.Accept();
    ASSERT_TRUE(peer.valid());

    system_.Shutdown();
    EXPECT_EQ(system_.socket_manager, nullptr);
    EXPECT_TRUE(socket->IsClosed());
    EXPECT_TRUE(peer.WaitForEnd());
}

TEST(RandomTest, SequenceRangeAndSeed) {
    Random random;
    random.state = 1;
    EXPECT_EQ(random.Next(), 48271u);
    random.state = 1;
    EXPECT_EQ(random.Range(5, 5), 5u);
    EXPECT_EQ(random.state, 48271u);
    EXPECT_EQ(random.Range(10, 20), 10u + (48271u * 48271u) % 0x7FFFFFFFu % 10u);

    host::test::UseManualClock(true);
    host::test::SetTickBase(0);
    random.Seed();
    EXPECT_NE(random.state, 0u);
    host::test::ResetAll();
}

}  // namespace
}  // namespace lumora
