// Sound kit speaker: its one configuration, forced failure, the whole path on SDL's dummy driver, and the
// device opening in the background.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "host/kit.h"
#include "host/testing_kit.h"
#include "tests/platform/host/kit_test_config.h"
#include "tools/gamedata/wav_writer.h"

namespace host::kit {
namespace {

class KitSpeaker : public testing::Test {
protected:
    void TearDown() override { test::ResetKitHooks(); }

    // Waits for the device thread to stop the channel, for at most ten seconds.
    static bool WaitStopped(const Channel* channel) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!channel->Stopped()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Plays a tone of 2000 frames to its end through the device.
    static void ExpectPlaysThrough(Speaker& speaker) {
        const gamedata::Bytes file = gamedata::ToneWav(kOutputRate, 2000);
        Sound sound;
        ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
        const int index = speaker.PlaySound(&sound);
        ASSERT_EQ(index, kMusicChannels);
        EXPECT_TRUE(WaitStopped(speaker.GetChannel(index)));
    }
};

struct ConfigCase {
    const char* name;
    OutputConfig config;

    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class KitSpeakerConfig : public KitSpeaker, public testing::WithParamInterface<ConfigCase> {};

TEST_P(KitSpeakerConfig, RefusesAnyOtherOutput) {
    test::UseNullAudio(true);
    Speaker speaker;
    EXPECT_EQ(speaker.Open(GetParam().config), kErrorConfig);
    EXPECT_FALSE(speaker.GetDriver()->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, KitSpeakerConfig,
                         testing::Values(ConfigCase{"rate", {44100, 16, false, 2, 8}},
                                         ConfigCase{"bits", {22050, 8, false, 2, 8}},
                                         ConfigCase{"stereo", {22050, 16, true, 2, 8}},
                                         ConfigCase{"music_channels", {22050, 16, false, 4, 8}},
                                         ConfigCase{"sound_channels", {22050, 16, false, 2, 16}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KitSpeaker, OpensOnceUntilClosed) {
    test::UseNullAudio(true);
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    EXPECT_EQ(speaker.Open(kTestConfig), kErrorBusy);
    speaker.Close();
    speaker.Close();
    EXPECT_EQ(speaker.Open(kTestConfig), kOk);
}

TEST_F(KitSpeaker, ForcedFailureLeavesEverythingClosed) {
    test::ForceAudioOpenFailure(true);
    Speaker speaker;
    EXPECT_EQ(speaker.Open(kTestConfig), kErrorOutput);
    Driver* driver = speaker.GetDriver();
    EXPECT_FALSE(driver->IsOpen());
    driver->Pause();
    EXPECT_FALSE(driver->Paused());

    const gamedata::Bytes file = gamedata::ToneWav(kOutputRate, 10);
    Sound sound;
    ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
    EXPECT_EQ(speaker.PlaySound(&sound), -1);
}

TEST_F(KitSpeaker, PlaysThroughSdlsDummyDriver) {
    test::SelectAudioDriver("dummy");
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    Driver* driver = speaker.GetDriver();
    EXPECT_TRUE(driver->IsOpen());
    ExpectPlaysThrough(speaker);

    driver->Pause();
    EXPECT_TRUE(driver->Paused());
    driver->Resume();
    EXPECT_FALSE(driver->Paused());
    ExpectPlaysThrough(speaker);
    speaker.Close();
    EXPECT_FALSE(driver->IsOpen());

    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    ExpectPlaysThrough(speaker);
}

TEST_F(KitSpeaker, FallsBackToTheDummyDriverWhenNoOutputOpens) {
    test::SelectAudioDriver("no-such-driver");
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    ExpectPlaysThrough(speaker);
    speaker.Close();

    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    ExpectPlaysThrough(speaker);
}

// The device opens on a thread of its own: Open returns at once, with the mixer ready.
TEST_F(KitSpeaker, SoundsStartedWhileOpeningPlayOnceTheDeviceRuns) {
    test::SelectAudioDriver("dummy");
    test::HoldAudioOpening(true);
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    EXPECT_TRUE(speaker.GetDriver()->IsOpen());
    EXPECT_EQ(test::SpeakerDevice(speaker), test::AudioDevice::kNone);

    const gamedata::Bytes file = gamedata::ToneWav(kOutputRate, 2000);
    Sound sound;
    ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
    const int index = speaker.PlaySound(&sound);
    ASSERT_EQ(index, kMusicChannels);
    EXPECT_FALSE(speaker.GetChannel(index)->Stopped());

    test::HoldAudioOpening(false);
    EXPECT_TRUE(speaker.GetDriver()->WaitForDevice());
    EXPECT_EQ(test::SpeakerDevice(speaker), test::AudioDevice::kPlaying);
    EXPECT_TRUE(WaitStopped(speaker.GetChannel(index)));
}

struct PauseCase {
    const char* name;
    std::vector<bool> pauses;  // Pause (true) or Resume (false) calls while the device opens
    test::AudioDevice device;  // once it runs

    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class KitSpeakerPauseWhileOpening : public KitSpeaker, public testing::WithParamInterface<PauseCase> {};

TEST_P(KitSpeakerPauseWhileOpening, TakesEffectOnceTheDeviceRuns) {
    test::SelectAudioDriver("dummy");
    test::HoldAudioOpening(true);
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    Driver* driver = speaker.GetDriver();
    for (bool pause : GetParam().pauses) {
        if (pause)
            driver->Pause();
        else
            driver->Resume();
        EXPECT_EQ(driver->Paused(), pause);
    }
    test::HoldAudioOpening(false);
    ASSERT_TRUE(driver->WaitForDevice());
    EXPECT_EQ(test::SpeakerDevice(speaker), GetParam().device);

    // And the device follows from then on.
    driver->Pause();
    EXPECT_EQ(test::SpeakerDevice(speaker), test::AudioDevice::kPaused);
    driver->Resume();
    EXPECT_EQ(test::SpeakerDevice(speaker), test::AudioDevice::kPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitSpeakerPauseWhileOpening,
    testing::Values(PauseCase{"none", {}, test::AudioDevice::kPlaying},
                    PauseCase{"paused", {true}, test::AudioDevice::kPaused},
                    PauseCase{"resumed", {true, false}, test::AudioDevice::kPlaying},
                    PauseCase{"paused_again", {true, false, true}, test::AudioDevice::kPaused}),
    [](const auto& info) { return info.param.name; });

// Close, and the speaker's end, wait for the opening thread and undo exactly what it started, whenever
// they come. (Under the address sanitizer an opening that outlived its speaker would be reported.)
TEST_F(KitSpeaker, ClosingWhileOpeningWaitsAndLeavesNoAudioRunning) {
    test::SelectAudioDriver("dummy");
    ASSERT_FALSE(test::AudioSystemRunning());
    {
        test::HoldAudioOpening(true);
        Speaker speaker;
        ASSERT_EQ(speaker.Open(kTestConfig), kOk);
        std::thread closer([&speaker] { speaker.Close(); });
        test::HoldAudioOpening(false);
        closer.join();
        EXPECT_FALSE(speaker.GetDriver()->IsOpen());
        EXPECT_FALSE(test::AudioSystemRunning());

        ASSERT_EQ(speaker.Open(kTestConfig), kOk);
        ExpectPlaysThrough(speaker);
    }
    EXPECT_FALSE(test::AudioSystemRunning());

    auto speaker = std::make_unique<Speaker>();
    test::HoldAudioOpening(true);
    ASSERT_EQ(speaker->Open(kTestConfig), kOk);
    test::HoldAudioOpening(false);
    speaker.reset();
    EXPECT_FALSE(test::AudioSystemRunning());
}

TEST_F(KitSpeaker, NoDeviceAtAllStopsEveryChannelAndStartsNothing) {
    test::ForceAudioDeviceFailure(true);
    test::HoldAudioOpening(true);
    Speaker speaker;
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    const gamedata::Bytes file = gamedata::ToneWav(kOutputRate, 2000);
    Sound sound;
    ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
    const int index = speaker.PlaySound(&sound);
    ASSERT_EQ(index, kMusicChannels);

    test::HoldAudioOpening(false);
    Driver* driver = speaker.GetDriver();
    EXPECT_FALSE(driver->WaitForDevice());
    EXPECT_TRUE(driver->IsOpen());
    EXPECT_TRUE(speaker.GetChannel(index)->Stopped());
    EXPECT_EQ(speaker.PlaySound(&sound), -1);
    EXPECT_FALSE(test::AudioSystemRunning());
    speaker.Close();

    test::ForceAudioDeviceFailure(false);
    test::SelectAudioDriver("dummy");
    ASSERT_EQ(speaker.Open(kTestConfig), kOk);
    ExpectPlaysThrough(speaker);
}

}  // namespace
}  // namespace host::kit
