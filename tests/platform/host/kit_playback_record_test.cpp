// Sound kit playback record: the lines of what a run loads, plays, stops, ends and frees, the setting that
// asks for it, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/kit.h"
#include "host/testing.h"
#include "host/testing_kit.h"
#include "tests/platform/host/kit_test_config.h"
#include "tools/gamedata/wav_writer.h"

namespace host::kit {
namespace {

constexpr const char* kVariable = "DM_SOUND_RECORD";

class KitPlaybackRecord : public testing::Test {
protected:
    void SetUp() override {
        test::UseNullAudio(true);
        path_ = std::string(folder_.path()) + "sounds.txt";
        setenv(kVariable, path_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(kVariable);
        test::ResetKitHooks();
    }

    // A sound of that many frames at the output rate, named by its file when name is not empty.
    static void Load(Sound& sound, const std::string& name, uint32_t frames) {
        gamedata::RawWav wav = gamedata::PcmWav(
            kOutputRate, 1, 16, gamedata::Pcm16Data(gamedata::Tone(kOutputRate, frames, 440, 1000)));
        if (!name.empty())
            wav.chunks.push_back(gamedata::WavNameChunk(name));
        const gamedata::Bytes file = gamedata::WriteRawWav(wav);
        ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
    }

    void Pull(Speaker& speaker, int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames));
        ASSERT_EQ(test::PullAudio(speaker, out.data(), frames), frames);
    }

    std::vector<std::string> Lines() const {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    test::TempProgramFolder folder_;
    std::string path_;
};

TEST_F(KitPlaybackRecord, TellsEverySoundsRoadFromLoadToFree) {
    {
        Speaker speaker;
        ASSERT_EQ(speaker.Open(kTestConfig), kOk);
        Sound wind, bell, plain;
        Load(wind, "wind", 300);
        Load(bell, "bell", 100);
        Load(plain, "", 100);
        const int first = speaker.PlaySound(&wind);
        ASSERT_EQ(first, kMusicChannels);
        ASSERT_EQ(speaker.PlaySound(&bell), kMusicChannels + 1);
        Pull(speaker, 200);  // the bell ends
        ASSERT_EQ(speaker.PlaySound(&plain), kMusicChannels + 1);
        speaker.GetChannel(first)->Stop();  // the wind is stopped
        speaker.GetChannel(first)->Stop();  // and nothing more happens
        ASSERT_EQ(speaker.PlaySound(&wind), kMusicChannels);
        Load(bell, "gong", 100);  // the bell's file replaced
        // The wind and the unnamed sound go while playing: their channels stop, then they are freed.
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "open", "load wind", "load bell", "load -", "play 2 wind", "play 3 bell",
                           "end 3 bell", "play 3 -", "stop 2 wind", "play 2 wind", "free bell", "load gong",
                           "stop 3 -", "free -", "free gong", "stop 2 wind", "free wind", "close"}));
}

TEST_F(KitPlaybackRecord, ClosingTheSpeakerStopsWhatPlaysAndEndsTheRecord) {
    Sound wind;
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    Load(wind, "wind", 300);
    ASSERT_GE(speaker.PlaySound(&wind), 0);
    speaker.Close();
    EXPECT_EQ(speaker.PlaySound(&wind), -1);
    Load(wind, "owl", 10);  // after the record's end: not in it
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"open", "load wind", "play 2 wind", "stop 2 wind", "close"}));

    // The next opening starts the file afresh.
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    speaker.Close();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"open", "close"}));
}

TEST_F(KitPlaybackRecord, RunsUntilTheLastSpeakerCloses) {
    Speaker first, second;
    ASSERT_EQ(first.Open(kTestConfig), kOk);
    ASSERT_EQ(second.Open(kTestConfig), kOk);
    first.Close();
    Sound bell;
    Load(bell, "bell", 10);
    second.Close();
    Load(bell, "gong", 10);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"open", "open", "close", "load bell", "close"}));
}

TEST_F(KitPlaybackRecord, WithoutTheSettingOrAWritableFileTheKitPlaysUnrecorded) {
    for (const char* setting : {static_cast<const char*>(nullptr), "", "no-such-folder/sounds.txt"}) {
        SCOPED_TRACE(setting ? setting : "unset");
        if (setting)
            setenv(kVariable, setting, 1);
        else
            unsetenv(kVariable);
        {
            Speaker speaker;
            ASSERT_EQ(speaker.Open(kTestConfig), kOk);
            Sound bell;
            Load(bell, "bell", 10);
            EXPECT_GE(speaker.PlaySound(&bell), 0);
            Pull(speaker, 20);
            EXPECT_TRUE(speaker.GetChannel(kMusicChannels)->Stopped());
        }
        EXPECT_FALSE(std::ifstream(path_).is_open());
    }
}

}  // namespace
}  // namespace host::kit
