// dm-testserver as a process: it listens on an ephemeral loopback port, serves a scenario, refuses bad
// arguments and stops cleanly on SIGTERM and SIGINT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/testserver/test_client.h"

extern char** environ;

namespace testserver {
namespace {

using Clock = std::chrono::steady_clock;

// One run of dm-testserver with its standard output and error read through a pipe.
class Process {
public:
    ~Process() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }

    bool Start(const std::vector<std::string>& arguments) {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
        std::vector<std::string> all = {DM_TESTSERVER_PATH};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int result = posix_spawn(&pid_, DM_TESTSERVER_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        out_ = pipe_fds[0];
        return result == 0;
    }

    // Reads output until a line starts with `prefix`; the line, or nothing when five seconds pass first.
    std::optional<std::string> LineStartingWith(const std::string& prefix) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            size_t start = 0, end;
            while ((end = output_.find('\n', start)) != std::string::npos) {
                std::string line = output_.substr(start, end - start);
                start = end + 1;
                if (line.rfind(prefix, 0) == 0) {
                    output_.erase(0, start);
                    return line;
                }
            }
            output_.erase(0, start);
            if (!ReadSome(deadline))
                return std::nullopt;
        }
    }

    // Reads the output to its end and takes the exit status; false when five seconds pass first.
    bool Finish(int& status) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (ReadSome(deadline)) {
        }
        if (Clock::now() >= deadline)
            return false;
        bool ok = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ok;
    }

    void Signal(int signal) { ::kill(pid_, signal); }
    const std::string& Output() const { return output_; }
    // Everything the process wrote so far, the lines already taken included.
    const std::string& AllOutput() const { return all_output_; }

private:
    // Appends what the process writes before the deadline; false at the output's end or the deadline.
    bool ReadSome(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd entry{out_, POLLIN, 0};
        if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
            return false;
        char buffer[4096];
        ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        output_.append(buffer, static_cast<size_t>(got));
        all_output_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::string all_output_;
};

uint16_t PortOf(const std::string& listening_line) {
    return static_cast<uint16_t>(std::stoi(listening_line.substr(listening_line.rfind(':') + 1)));
}

class StopSignal : public testing::TestWithParam<int> {};

TEST_P(StopSignal, ListensOnAnEphemeralPortAndStopsCleanly) {
    Process process;
    ASSERT_TRUE(process.Start({"--listen", "127.0.0.1:0", "--world", "demo"}));
    std::optional<std::string> listening = process.LineStartingWith("M listening on 127.0.0.1:");
    ASSERT_TRUE(listening) << process.Output();
    PlainSocketClient client;
    ASSERT_TRUE(client.Connect(PortOf(*listening)));
    ASSERT_TRUE(process.LineStartingWith("M#1 connected")) << process.Output();

    process.Signal(GetParam());
    ASSERT_TRUE(process.LineStartingWith("dm-testserver: stopped with 0 findings")) << process.Output();
    int status = -1;
    ASSERT_TRUE(process.Finish(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "term" : "int"; });

class ScenarioFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dm_testserver_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& text) {
        std::string path = (folder_ / "session.scn").string();
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(ScenarioFile, IsServedToTheClients) {
    Process process;
    ASSERT_TRUE(process.Start({"--listen", "127.0.0.1:0", "--scenario",
                               Write("server 1 name=\"Northwind\"\n"
                                     "send master SVP_MASTER_SERVER_INFO protocol=3\n"
                                     "expect master CLP_MASTER_GET_SERVERS\n")}));
    std::optional<std::string> listening = process.LineStartingWith("M listening on ");
    ASSERT_TRUE(listening) << process.Output();
    ASSERT_TRUE(process.LineStartingWith("G1 listening on 127.0.0.1:")) << process.Output();
    PlainSocketClient client;
    ASSERT_TRUE(client.Connect(PortOf(*listening)));
    std::optional<Bytes> packet;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!(packet = client.Receive()) && Clock::now() < deadline) {
        client.WaitReadable(100);
        client.Update();
    }
    ASSERT_TRUE(packet) << process.Output();
    EXPECT_EQ(HexDump(*packet), "06 00 00 00 03 00");

    // The standalone server is lenient: the finding is reported and the session goes on.
    ASSERT_TRUE(client.SendPacket(ParseHex("0202")));
    ASSERT_TRUE(process.LineStartingWith("!! M#1 state: CLP_MASTER_GET_SERVERS before CLP_MASTER_LOGIN"))
        << process.Output();
    process.Signal(SIGTERM);
    ASSERT_TRUE(process.LineStartingWith("dm-testserver: stopped with 1 findings")) << process.Output();
    int status = -1;
    ASSERT_TRUE(process.Finish(status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The demo's spawn lines of shops, ignore lists and traders are no concern of the world: it passes over them
// in silence unless asked to tell.
TEST(DemoStart, NamesTheSpawnLinesTheWorldLeavesAloneOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        std::vector<std::string> arguments = {"--listen", "127.0.0.1:0", "--scenario", DM_DEMO_SCENARIO};
        if (verbose)
            arguments.push_back("--verbose");
        Process process;
        ASSERT_TRUE(process.Start(arguments));
        ASSERT_TRUE(process.LineStartingWith("M listening on 127.0.0.1:")) << process.Output();
        process.Signal(SIGTERM);
        int status = -1;
        ASSERT_TRUE(process.Finish(status));
        const std::string& output = process.AllOutput();
        EXPECT_EQ(output.find("left alone") != std::string::npos, verbose) << output;
        EXPECT_NE(output.find("dm-testserver: stopped with 0 findings"), std::string::npos) << output;
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    int exit_status;
    const char* message;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class Refusals : public ScenarioFile, public testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, EndWithAStatusAndAReason) {
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument == "BAD_SCENARIO")
            argument = Write("expect master CLP_MOVE\n");
    Process process;
    ASSERT_TRUE(process.Start(arguments));
    int status = -1;
    ASSERT_TRUE(process.Finish(status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exit_status);
    EXPECT_NE(process.Output().find(GetParam().message), std::string::npos) << process.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Refusals,
    testing::Values(Refusal{"not_loopback", {"--listen", "0.0.0.0:0"}, 1, "only loopback addresses"},
                    Refusal{"no_port", {"--listen", "127.0.0.1"}, 2, "usage: dm-testserver"},
                    Refusal{"unknown_option", {"--quiet", "1"}, 2, "usage: dm-testserver"},
                    Refusal{
                        "missing_scenario", {"--scenario", "/nonexistent/session.scn"}, 1, "cannot be read"},
                    Refusal{"bad_scenario",
                            {"--listen", "127.0.0.1:0", "--scenario", "BAD_SCENARIO"},
                            1,
                            "line 1: CLP_MOVE is not a client packet of the master server"},
                    Refusal{"unknown_behaviour",
                            {"--listen", "127.0.0.1:0", "--use", "weather"},
                            1,
                            "no stock behaviour named weather"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testserver
