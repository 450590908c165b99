// Sound kit mixing on the null output: volumes, ends of sounds, freed sounds, pausing, channel use.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "host/kit.h"
#include "host/testing_kit.h"
#include "tests/platform/host/kit_test_config.h"
#include "tools/gamedata/wav_writer.h"

namespace host::kit {
namespace {

class KitMixer : public testing::Test {
protected:
    void SetUp() override {
        test::UseNullAudio(true);
        ASSERT_EQ(speaker_.Open(kTestConfig), kOk);
    }
    void TearDown() override { test::ResetKitHooks(); }

    static void LoadSamples(Sound& sound, const std::vector<int16_t>& samples) {
        const gamedata::Bytes file =
            gamedata::WriteRawWav(gamedata::PcmWav(kOutputRate, 1, 16, gamedata::Pcm16Data(samples)));
        ASSERT_EQ(sound.Load(file.data(), file.size()), kOk);
    }

    std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(frames, 0x5555);
        EXPECT_EQ(test::PullAudio(speaker_, out.data(), frames), frames);
        return out;
    }

    Speaker speaker_;
};

struct VolumeCase {
    const char* name;
    int sound_volume;
    int master_volume;
    int16_t sample;
    int16_t expected;

    friend void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }
};

class KitMixerVolume : public KitMixer, public testing::WithParamInterface<VolumeCase> {};

TEST_P(KitMixerVolume, ScalesBySoundAndMasterVolume) {
    const VolumeCase& c = GetParam();
    Sound sound;
    LoadSamples(sound, {c.sample});
    sound.SetVolume(c.sound_volume);
    speaker_.SetSoundVolume(c.master_volume);
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    EXPECT_EQ(Pull(1)[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitMixerVolume,
                         testing::Values(VolumeCase{"full", 64, 64, 1000, 1000},
                                         VolumeCase{"half_sound", 32, 64, 1000, 500},
                                         VolumeCase{"half_master", 64, 32, -1000, -500},
                                         VolumeCase{"quarter_each", 16, 16, 32767, 2047},
                                         VolumeCase{"rounds_toward_minus_infinity", 32, 32, -1, -1},
                                         VolumeCase{"silent_sound", 0, 64, 1000, 0},
                                         VolumeCase{"silent_master", 64, 0, 1000, 0},
                                         VolumeCase{"over_range_clamped", 100, 1000, 1000, 1000},
                                         VolumeCase{"negative_clamped", -1, 64, 1000, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KitMixer, MasterVolumeIsClampedAndAppliesToPlayingSounds) {
    speaker_.SetSoundVolume(200);
    EXPECT_EQ(speaker_.SoundVolume(), kMaxVolume);
    speaker_.SetSoundVolume(-1);
    EXPECT_EQ(speaker_.SoundVolume(), 0);

    Sound sound;
    LoadSamples(sound, {1000, 1000, 1000});
    speaker_.SetSoundVolume(64);
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    EXPECT_EQ(Pull(1)[0], 1000);
    speaker_.SetSoundVolume(16);
    EXPECT_EQ(Pull(1)[0], 250);
    sound.SetVolume(32);
    EXPECT_EQ(Pull(1)[0], 125);
}

TEST_F(KitMixer, SumsChannelsAndClampsTheSum) {
    Sound loud, quiet;
    LoadSamples(loud, {30000, -30000, 1000});
    LoadSamples(quiet, {30000, -30000, -400});
    ASSERT_EQ(speaker_.PlaySound(&loud), kMusicChannels);
    ASSERT_EQ(speaker_.PlaySound(&quiet), kMusicChannels + 1);
    EXPECT_EQ(Pull(3), (std::vector<int16_t>{32767, -32768, 600}));
}

TEST_F(KitMixer, TheSameSoundPlaysOnTwoChannelsFromItsOwnStart) {
    Sound sound;
    LoadSamples(sound, {100, 200, 300});
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    Pull(1);
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    EXPECT_EQ(Pull(3), (std::vector<int16_t>{300, 500, 300}));
}

TEST_F(KitMixer, EndOfSoundStopsItsChannelAndFreesIt) {
    std::vector<int16_t> samples(600);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 7 - 2000);
    Sound sound;
    LoadSamples(sound, samples);
    const int index = speaker_.PlaySound(&sound);
    ASSERT_EQ(index, kMusicChannels);
    Channel* channel = speaker_.GetChannel(index);

    std::vector<int16_t> out = Pull(599);
    EXPECT_EQ(out, std::vector<int16_t>(samples.begin(), samples.end() - 1));
    EXPECT_FALSE(channel->Stopped());
    out = Pull(1);
    EXPECT_EQ(out[0], samples.back());
    EXPECT_TRUE(channel->Stopped());
    EXPECT_EQ(Pull(3), (std::vector<int16_t>{0, 0, 0}));

    EXPECT_EQ(speaker_.PlaySound(&sound), index);
    out = Pull(700);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 600), samples);
    EXPECT_EQ(std::vector<int16_t>(out.begin() + 600, out.end()), std::vector<int16_t>(100, 0));
    EXPECT_TRUE(channel->Stopped());
}

TEST_F(KitMixer, FreeingAPlayingSoundStopsItsChannels) {
    auto sound = std::make_unique<Sound>();
    LoadSamples(*sound, {1, 2, 3, 4});
    const int first = speaker_.PlaySound(sound.get());
    const int second = speaker_.PlaySound(sound.get());
    Sound other;
    LoadSamples(other, {10, 10, 10, 10});
    ASSERT_GE(speaker_.PlaySound(&other), 0);
    Pull(1);
    speaker_.GetChannel(second)->SetPaused(true);

    sound.reset();
    EXPECT_TRUE(speaker_.GetChannel(first)->Stopped());
    EXPECT_TRUE(speaker_.GetChannel(second)->Stopped());
    EXPECT_EQ(Pull(4), (std::vector<int16_t>{10, 10, 10, 0}));
}

TEST_F(KitMixer, ReloadingAPlayingSoundStopsItsChannel) {
    Sound sound;
    LoadSamples(sound, {1, 2, 3, 4});
    const int index = speaker_.PlaySound(&sound);
    Pull(1);
    LoadSamples(sound, {7, 8});
    EXPECT_TRUE(speaker_.GetChannel(index)->Stopped());
    EXPECT_EQ(Pull(2), (std::vector<int16_t>{0, 0}));
}

TEST_F(KitMixer, PausedChannelHoldsItsPlaceAndStaysBusy) {
    Sound sound;
    LoadSamples(sound, {1, 2, 3, 4});
    const int index = speaker_.PlaySound(&sound);
    Channel* channel = speaker_.GetChannel(index);
    EXPECT_EQ(Pull(1), (std::vector<int16_t>{1}));

    channel->SetPaused(true);
    EXPECT_TRUE(channel->Paused());
    EXPECT_FALSE(channel->Stopped());
    EXPECT_EQ(Pull(2), (std::vector<int16_t>{0, 0}));
    Sound other;
    LoadSamples(other, {50});
    const int other_index = speaker_.PlaySound(&other);
    ASSERT_GE(other_index, 0);
    EXPECT_NE(other_index, index);
    speaker_.GetChannel(other_index)->Stop();

    channel->SetPaused(false);
    EXPECT_EQ(Pull(4), (std::vector<int16_t>{2, 3, 4, 0}));
}

TEST_F(KitMixer, StoppedChannelKeepsItsPausedFlagUntilReused) {
    Sound sound;
    LoadSamples(sound, {1, 2});
    const int index = speaker_.PlaySound(&sound);
    Channel* channel = speaker_.GetChannel(index);
    channel->SetPaused(true);
    channel->Stop();
    EXPECT_TRUE(channel->Paused());
    EXPECT_TRUE(channel->Stopped());
    channel->SetPaused(false);
    EXPECT_TRUE(channel->Stopped());
    EXPECT_EQ(Pull(2), (std::vector<int16_t>{0, 0}));

    channel->SetPaused(true);
    EXPECT_EQ(speaker_.PlaySound(&sound), index);
    EXPECT_FALSE(channel->Paused());
    EXPECT_EQ(Pull(2), (std::vector<int16_t>{1, 2}));
}

TEST_F(KitMixer, PausedDriverTakesNothingAndResumesWhereItWas) {
    Sound sound;
    LoadSamples(sound, {1, 2, 3});
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    Pull(1);

    Driver* driver = speaker_.GetDriver();
    driver->Pause();
    EXPECT_TRUE(driver->Paused());
    int16_t out[2] = {-7, -7};
    EXPECT_EQ(test::PullAudio(speaker_, out, 2), 0);
    EXPECT_EQ(out[0], -7);

    driver->Resume();
    EXPECT_FALSE(driver->Paused());
    EXPECT_EQ(Pull(3), (std::vector<int16_t>{2, 3, 0}));
}

TEST_F(KitMixer, SoundsTakeTheFirstFreeSoundChannelOnly) {
    EXPECT_EQ(speaker_.MusicChannels(), 2);
    EXPECT_EQ(speaker_.SoundChannels(), 8);
    Sound sound;
    LoadSamples(sound, {1, 1, 1});
    for (int i = 0; i < kSoundChannels; ++i)
        ASSERT_EQ(speaker_.PlaySound(&sound), kMusicChannels + i);
    EXPECT_EQ(speaker_.PlaySound(&sound), -1);
    for (int music = 0; music < kMusicChannels; ++music)
        EXPECT_TRUE(speaker_.GetChannel(music)->Stopped());

    speaker_.GetChannel(5)->Stop();
    EXPECT_EQ(speaker_.PlaySound(&sound), 5);

    speaker_.StopAllMusic();
    EXPECT_FALSE(speaker_.GetChannel(kMusicChannels)->Stopped());
    speaker_.StopAllSounds();
    for (int index = 0; index < kChannels; ++index)
        EXPECT_TRUE(speaker_.GetChannel(index)->Stopped()) << index;
    EXPECT_EQ(speaker_.GetChannel(-1), nullptr);
    EXPECT_EQ(speaker_.GetChannel(kChannels), nullptr);
}

TEST_F(KitMixer, RefusesToPlayNothing) {
    Sound never_loaded, empty;
    LoadSamples(empty, {});
    EXPECT_EQ(speaker_.PlaySound(nullptr), -1);
    EXPECT_EQ(speaker_.PlaySound(&never_loaded), -1);
    EXPECT_EQ(speaker_.PlaySound(&empty), -1);
}

TEST_F(KitMixer, CloseStopsEverythingAndReopens) {
    Sound sound;
    LoadSamples(sound, {1, 2, 3});
    const int index = speaker_.PlaySound(&sound);
    speaker_.Close();
    EXPECT_FALSE(speaker_.GetDriver()->IsOpen());
    EXPECT_TRUE(speaker_.GetChannel(index)->Stopped());
    EXPECT_EQ(speaker_.PlaySound(&sound), -1);
    int16_t out[1];
    EXPECT_EQ(test::PullAudio(speaker_, out, 1), 0);

    ASSERT_EQ(speaker_.Open(kTestConfig), kOk);
    ASSERT_EQ(speaker_.PlaySound(&sound), index);
    EXPECT_EQ(Pull(1), (std::vector<int16_t>{1}));
}

TEST_F(KitMixer, SoundOutlivesItsSpeaker) {
    Sound sound;
    LoadSamples(sound, {1, 2});
    {
        Speaker other;
        ASSERT_EQ(other.Open(kTestConfig), kOk);
        ASSERT_GE(other.PlaySound(&sound), 0);
    }
    ASSERT_GE(speaker_.PlaySound(&sound), 0);
    EXPECT_EQ(Pull(2), (std::vector<int16_t>{1, 2}));
}

}  // namespace
}  // namespace host::kit
