// The sound kit's playback probe on fake machines, and the quiet start of the dummy driver where there is
// nowhere to play.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "host/kit.h"
#include "host/testing_kit.h"

namespace host::kit {
namespace {

namespace fs = std::filesystem;

// A fake machine's folder, removed with its files at the end.
class FakeMachine {
public:
    FakeMachine() {
        path_ = fs::temp_directory_path() /
                ("dm_playback_" + std::to_string(getpid()) + "_" + std::to_string(next_++));
        fs::create_directories(path_ / "run");
    }
    ~FakeMachine() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Writes the file (its folders made first).
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name) << text;
    }
    std::string Path() const { return path_.string(); }

private:
    static inline int next_ = 0;
    fs::path path_;
};

struct MachineCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    bool playback;

    friend void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
};

class PlaybackProbe : public testing::TestWithParam<MachineCase> {
protected:
    void TearDown() override { test::ResetKitHooks(); }
};

TEST_P(PlaybackProbe, FindsASoundServerOrAPlaybackStream) {
    FakeMachine machine;
    for (const auto& [name, text] : GetParam().files)
        machine.Write(name, text);
    test::FakePlaybackMachine(machine.Path().c_str());
    EXPECT_EQ(test::MachineHasPlayback(), GetParam().playback);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, PlaybackProbe,
    testing::Values(
        MachineCase{"nothing", {}, false},
        MachineCase{"pulse_socket", {{"run/pulse/native", ""}}, true},
        MachineCase{"pipewire_socket", {{"run/pipewire-0", ""}}, true},
        MachineCase{"card_that_plays",
                    {{"asound_pcm", "00-00: ALC3246 Analog : ALC3246 Analog : playback 1 : capture 1\n"}},
                    true},
        MachineCase{"card_that_only_records", {{"asound_pcm", "00-00: USB Audio : USB Audio : capture 1\n"}},
                    false},
        MachineCase{"oss_output", {{"dsp", ""}}, true}),
    [](const auto& info) { return info.param.name; });

// Runs body with stderr going into a file; what was written there.
template <typename Body>
std::string CaptureStderr(const std::string& file, Body body) {
    fflush(stderr);
    const int saved = dup(2);
    const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(into, 2);
    close(into);
    body();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Without a driver asked for, a machine with nowhere to play gets the dummy driver without SDL trying
// the others (whose libraries would write their failures to stderr).
TEST(PlaybackProbeSpeaker, OpensTheDummyDriverQuietlyWhereNothingPlays) {
    if (std::getenv("SDL_AUDIODRIVER"))
        GTEST_SKIP() << "SDL_AUDIODRIVER chooses the driver";
    FakeMachine machine;
    test::FakePlaybackMachine(machine.Path().c_str());
    Speaker speaker;
    const std::string written = CaptureStderr(machine.Path() + "/stderr.txt", [&] {
        ASSERT_EQ(speaker.Open({kOutputRate, kOutputBits, false, kMusicChannels, kSoundChannels}), kOk);
        EXPECT_TRUE(speaker.GetDriver()->WaitForDevice());
    });
    EXPECT_EQ(written, "");
    EXPECT_NE(test::SpeakerDevice(speaker), test::AudioDevice::kNone);
    speaker.Close();
    test::ResetKitHooks();
}

}  // namespace
}  // namespace host::kit
