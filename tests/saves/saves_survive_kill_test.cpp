// The files the game saves survive a kill at any moment: a helper that saves them round after round
// through the game's own code (tests/saves/save_kill_helper.cpp) is killed with SIGKILL 200 times at
// random moments (a fixed seed). Each start loads every file whole: never cut, never empty, and never
// older than what an earlier start found.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>

#include "host/testing.h"

namespace {

constexpr int kKills = 200;
constexpr int kMissing = -1;
constexpr int kHelpTopics = 13;

// A started helper and its output.
class Helper {
public:
    explicit Helper(const std::string& folder) {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(SAVE_KILL_HELPER, SAVE_KILL_HELPER, folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~Helper() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    // The output up to and including the line "saving"; empty when the helper ended or stayed silent for
    // a minute first.
    std::string UntilSaving() {
        std::string text;
        while (text.find("saving\n") == std::string::npos) {
            pollfd wait{out_, POLLIN, 0};
            char buffer[256];
            if (poll(&wait, 1, 60000) != 1)
                return "";
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0)
                return "";
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(SavesSurviveAKill, EveryFileIsWholeAtEachStartAfter200Kills) {
    host::test::TempProgramFolder folder;
    std::mt19937 random(50);
    std::uniform_int_distribution<int> moment_us(0, 20000);
    // The configuration, the hotkeys, the help topic and the cache as the previous start found them.
    std::array<int, 4> seen = {kMissing, kMissing, kMissing, kMissing};
    for (int start = 0; start <= kKills; ++start) {
        SCOPED_TRACE(start);
        Helper helper(folder.path());
        const std::string output = helper.UntilSaving();
        ASSERT_NE(output, "") << "the helper did not start saving";
        std::istringstream line(output);
        std::string word;
        std::array<int, 4> loaded{};
        line >> word >> loaded[0] >> loaded[1] >> loaded[2] >> loaded[3];
        ASSERT_EQ(word, "loaded") << output;
        for (size_t i = 0; i < loaded.size(); ++i) {
            EXPECT_GE(loaded[i], kMissing) << "file " << i << " is not whole";
            if (seen[i] != kMissing) {
                EXPECT_NE(loaded[i], kMissing) << "file " << i << " is gone";
            }
        }
        // Rounds only grow, and a kill leaves the files of one round and of the round before it.
        const int config = loaded[0], hotkeys = loaded[1], help = loaded[2], cache = loaded[3];
        for (int i : {0, 1, 3})
            EXPECT_GE(loaded[i], seen[i]) << "file " << i << " went back";
        if (config >= 0 && hotkeys >= 0 && cache >= 0) {
            const int newest = std::max({config, hotkeys, cache});
            const int oldest = std::min({config, hotkeys, cache});
            EXPECT_LE(newest - oldest, 1);
            if (help >= 0) {
                EXPECT_TRUE(help == newest % kHelpTopics || help == oldest % kHelpTopics) << help;
            }
        }
        seen = loaded;
        if (testing::Test::HasFailure())
            break;
        if (start == kKills)
            break;
        usleep(static_cast<useconds_t>(moment_us(random)));
        helper.Kill();
    }
}

}  // namespace
