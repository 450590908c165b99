// The sound manager on the null output: description files, the waits of environment sounds, changing
// location, the shop's sounds, the volume, a sound system that cannot start, and the demo pack's sounds
// played in the open, upstairs and in the shop as the sound kit's playback record tells.
#include "sources/Sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_system.h"
#include "engine/system/system.h"
#include "host/kit.h"
#include "host/testing.h"
#include "host/testing_kit.h"
#include "sources/Console.h"
#include "sources/GlobalData.h"
#include "sources/Sound/EnvSound.h"
#include "tests/engine/pack/pack_fixture.h"
#include "tools/gamedata/demo_sounds.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/sound_descr_writer.h"
#include "tools/gamedata/wav_writer.h"

namespace {

using gamedata::Bytes;
using gamedata::EnvBuildingGroup;
using gamedata::EnvLocationSound;
using gamedata::SoundSeconds;
using lumora::u16;
using lumora::u8;

// Output frames of one update step.
constexpr int kStepFrames = host::kit::kOutputRate / 30;
// Sound lengths in frames: one that ends within a step, one that ends within the second step.
constexpr uint32_t kShort = 100;
constexpr uint32_t kTwoSteps = 1000;

// Steps from a start to the next one for a wait of that many Fixed seconds: the countdown drops by 2184.
int StepsOfWait(uint32_t wait) {
    return static_cast<int>((wait + 2183) / 2184);
}

// Set 1 has "wind" everywhere, "owl" only at 12:7:0 and "rain" everywhere but there; set 2 shares "wind".
std::vector<EnvLocationSound> DefaultLocations() {
    return {
        {"wind", 0, 0, {{1, 0, {}}, {2, 0, {}}}, {}, {}},
        {"owl", SoundSeconds(10), SoundSeconds(10.5), {{1, 1, {"12:7:0"}}}, {}, {}},
        {"rain", SoundSeconds(5), SoundSeconds(8), {{1, 0, {"12:7:0"}}}, {}, {}},
    };
}

std::vector<EnvBuildingGroup> DefaultBuildings() {
    return {{"shop", "bell", "door", {{"fire", 0, 0}}, {}, {}}};
}

class SoundManagerTest : public lumora::pack_test::PackDirTest {
protected:
    void SetUp() override {
        PackDirTest::SetUp();
        host::test::UseManualClock(true);
        host::test::UseNullAudio(true);
        system_.SetPackDir(&dir_);
        data_.system = &system_;
        data_.console = &console_;
        data_.sound_manager = &manager_;
        for (const char* name : {"wind", "bell", "door"})
            AddSound(name, kTwoSteps);
        for (const char* name : {"owl", "rain", "fire", "spare"})
            AddSound(name, kShort);
        SetLocations(gamedata::WriteEnvLocations(DefaultLocations()));
        SetBuildings(gamedata::WriteEnvBuildings(DefaultBuildings()));
    }
    void TearDown() override {
        manager_.StopAll();
        system_.sound_system.Shutdown();
        host::test::ResetKitHooks();
        PackDirTest::TearDown();
    }

    void AddSound(const std::string& name, uint32_t frames) {
        pack_.Remove("sounds/" + name + ".wav");
        pack_.Add("sounds/" + name + ".wav", gamedata::ToneWav(host::kit::kOutputRate, frames));
    }
    void SetLocations(const Bytes& file) {
        pack_.Remove(kEnvLocationsFile);
        pack_.Add(kEnvLocationsFile, file);
    }
    void SetBuildings(const Bytes& file) {
        pack_.Remove(kEnvBuildingsFile);
        pack_.Add(kEnvBuildingsFile, file);
    }

    // Opens the pack and starts the manager.
    bool Start() {
        EXPECT_TRUE(Open(pack_.Write()));
        return manager_.Init(&data_);
    }

    lumora::SoundSystem& sounds() { return system_.sound_system; }

    // A step's worth of output, so that short sounds end.
    void PullStep() {
        std::vector<int16_t> out(kStepFrames);
        host::test::PullAudio(*sounds().speaker, out.data(), kStepFrames);
    }

    void Step() {
        manager_.Update();
        PullStep();
    }

    // The steps, counted from 0, whose update took the sound from not playing to playing.
    std::vector<int> StartSteps(const lumora::Sound* sound, int steps) {
        std::vector<int> starts;
        for (int step = 0; step < steps; ++step) {
            const bool before = sounds().IsPlaying(sound);
            manager_.Update();
            if (!before && sounds().IsPlaying(sound))
                starts.push_back(step);
            PullStep();
        }
        return starts;
    }

    std::vector<u16> ActiveIds() const {
        std::vector<u16> ids;
        for (const auto& node : manager_.active_sounds)
            ids.push_back(node.key);
        return ids;
    }

    EnvSound* Active(u16 id) {
        auto it = manager_.active_sounds.find(id);
        return it == manager_.active_sounds.end() ? nullptr : it->value;
    }

    bool Holds(const lumora::Sound* sound) {
        const auto& all = sounds().sounds;
        return std::find(all.begin(), all.end(), sound) != all.end();
    }

    // The expressions of the logged assertion lines, in order.
    std::vector<std::string> Assertions() const {
        const std::string head = "ERROR: assert failed `";
        std::vector<std::string> expressions;
        for (const std::string& line : PackLines()) {
            if (line.rfind(head, 0) != 0)
                continue;
            const size_t end = line.find("`, file: sources/Sound/");
            EXPECT_NE(end, std::string::npos) << line;
            expressions.push_back(line.substr(head.size(), end - head.size()));
        }
        return expressions;
    }

    bool Logged(const std::string& text) const {
        const std::vector<std::string> lines = PackLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    gamedata::PackWriter pack_;
    Console console_;
    SoundManager manager_;
    GlobalData data_;
};

constexpr u16 kWind = 0;
constexpr u16 kOwl = 1;
constexpr u16 kRain = 2;

TEST_F(SoundManagerTest, ReadsTheDescriptions) {
    std::vector<EnvLocationSound> locations = DefaultLocations();
    locations[1].sets.push_back({0x305, 7, {"1:2:3", "255:0:9"}});
    SetLocations(gamedata::WriteEnvLocations(locations, gamedata::WriteMode::kRaw));
    std::vector<EnvBuildingGroup> buildings = DefaultBuildings();
    buildings.push_back(
        {"shop", "", "gong", {{"drip", SoundSeconds(1), SoundSeconds(3)}, {"hum", 0, 0}}, {}, {}});
    SetBuildings(gamedata::WriteEnvBuildings(buildings));
    ASSERT_TRUE(Start());

    EXPECT_EQ(manager_.location_sounds.size(), 3u);
    const auto& set1 = manager_.location_sounds[1];
    ASSERT_EQ(set1.size(), 3u);
    EXPECT_EQ(set1[0].sound.name, "wind");
    EXPECT_EQ(set1[0].sound.id, kWind);
    EXPECT_EQ(set1[0].positions.size(), 0u);
    EXPECT_EQ(set1[1].sound.name, "owl");
    EXPECT_EQ(set1[1].sound.id, kOwl);
    EXPECT_EQ(set1[1].time_min, 0xA0000u);
    EXPECT_EQ(set1[1].time_max, 0xA8000u);
    EXPECT_EQ(set1[1].mode, 1u);
    ASSERT_EQ(set1[1].positions.size(), 1u);
    EXPECT_EQ(set1[1].positions[0], (LocationPos{12, 7, 0}));
    EXPECT_EQ(set1[2].sound.id, kRain);
    EXPECT_EQ(set1[2].mode, 0u);
    ASSERT_EQ(manager_.location_sounds[2].size(), 1u);
    EXPECT_EQ(manager_.location_sounds[2][0].sound.id, kWind);
    const auto& set5 = manager_.location_sounds[5];  // the set id's low byte
    ASSERT_EQ(set5.size(), 1u);
    EXPECT_EQ(set5[0].sound.id, kOwl);
    EXPECT_EQ(set5[0].mode, 7u);
    ASSERT_EQ(set5[0].positions.size(), 2u);
    EXPECT_EQ(set5[0].positions[1], (LocationPos{255, 0, 9}));
    EXPECT_EQ(manager_.sound_id_counter, 3u);

    EXPECT_EQ(manager_.build_sounds.snd_in, "");  // the later shop block replaces the earlier one
    EXPECT_EQ(manager_.build_sounds.snd_out, "gong");
    ASSERT_EQ(manager_.build_sounds.env_sounds.size(), 2u);
    EXPECT_EQ(manager_.build_sounds.env_sounds[0].name, "drip");
    EXPECT_EQ(manager_.build_sounds.env_sounds[0].time_max, 0x30000u);
    EXPECT_EQ(manager_.build_sounds.env_sounds[1].name, "hum");

    EXPECT_EQ(manager_.volume, 64);
    EXPECT_TRUE(Assertions().empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SoundManagerTest, EmptyDescriptionFilesAreValid) {
    SetLocations({});
    SetBuildings({});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(manager_.location_sounds.empty());
    EXPECT_TRUE(manager_.build_sounds.env_sounds.empty());
    manager_.EnterLocation(1, 12, 7, 0);
    EXPECT_TRUE(manager_.active_sounds.empty());
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A description file spoiled one way, and the assertions that Init logs for it.
struct DescrFault {
    const char* name;
    std::function<void(SoundManagerTest&)> spoil;
    std::vector<std::string> assertions;

    friend void PrintTo(const DescrFault& c, std::ostream* os) { *os << c.name; }
};

class SoundManagerBadDescr : public SoundManagerTest, public testing::WithParamInterface<DescrFault> {
public:
    using SoundManagerTest::pack_;
    using SoundManagerTest::SetBuildings;
    using SoundManagerTest::SetLocations;
};

TEST_P(SoundManagerBadDescr, FailsInitWithItsAssertion) {
    GetParam().spoil(*this);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Assertions(), GetParam().assertions);
    EXPECT_TRUE(system_.IsQuitRequested());
}

// The default locations file with one change, written raw.
std::function<void(SoundManagerTest&)> Locations(std::function<void(std::vector<EnvLocationSound>&)> change) {
    return [change](SoundManagerTest& test) {
        std::vector<EnvLocationSound> sounds = DefaultLocations();
        change(sounds);
        static_cast<SoundManagerBadDescr&>(test).SetLocations(
            gamedata::WriteEnvLocations(sounds, gamedata::WriteMode::kRaw));
    };
}

std::function<void(SoundManagerTest&)> Buildings(std::function<void(std::vector<EnvBuildingGroup>&)> change) {
    return [change](SoundManagerTest& test) {
        std::vector<EnvBuildingGroup> groups = DefaultBuildings();
        change(groups);
        static_cast<SoundManagerBadDescr&>(test).SetBuildings(
            gamedata::WriteEnvBuildings(groups, gamedata::WriteMode::kRaw));
    };
}

// The default file of that name without its last byte.
std::function<void(SoundManagerTest&)> Truncated(bool locations) {
    return [locations](SoundManagerTest& test) {
        auto& bad = static_cast<SoundManagerBadDescr&>(test);
        Bytes file = locations ? gamedata::WriteEnvLocations(DefaultLocations())
                               : gamedata::WriteEnvBuildings(DefaultBuildings());
        file.pop_back();
        locations ? bad.SetLocations(file) : bad.SetBuildings(file);
    };
}

const std::vector<std::string> kLocationsFail = {"LoadEnvLocationsDescr()"};
const std::vector<std::string> kBuildingsFail = {"LoadEnvBuildingsDescr()"};
const std::vector<std::string> kBuildingTypeFail = {"ParseBuildingType(group_name, building_type)",
                                                    "LoadEnvBuildingsDescr()"};

void SetPosition(std::vector<EnvLocationSound>& s, const char* text) {
    s[1].sets[0].positions = {text};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SoundManagerBadDescr,
    testing::Values(
        DescrFault{"locations_missing",
                   [](SoundManagerTest& t) {
                       static_cast<SoundManagerBadDescr&>(t).pack_.Remove(kEnvLocationsFile);
                   },
                   kLocationsFail},
        DescrFault{"locations_marker", Locations([](auto& s) { s[1].marker = 0xAAAAAAAB; }), kLocationsFail},
        DescrFault{"locations_block_end", Locations([](auto& s) { s[0].block_end = 1000; }), kLocationsFail},
        DescrFault{"locations_times_reversed", Locations([](auto& s) { s[2].time_min = SoundSeconds(9); }),
                   kLocationsFail},
        DescrFault{"locations_truncated", Truncated(true), kLocationsFail},
        DescrFault{"position_empty", Locations([](auto& s) { SetPosition(s, ""); }), kLocationsFail},
        DescrFault{"position_two_fields", Locations([](auto& s) { SetPosition(s, "12:7"); }), kLocationsFail},
        DescrFault{"position_four_fields", Locations([](auto& s) { SetPosition(s, "12:7:0:1"); }),
                   kLocationsFail},
        DescrFault{"position_field_300", Locations([](auto& s) { SetPosition(s, "12:300:0"); }),
                   kLocationsFail},
        DescrFault{"position_letters", Locations([](auto& s) { SetPosition(s, "a:7:0"); }), kLocationsFail},
        DescrFault{"position_empty_field", Locations([](auto& s) { SetPosition(s, "12::0"); }),
                   kLocationsFail},
        DescrFault{"buildings_missing",
                   [](SoundManagerTest& t) {
                       static_cast<SoundManagerBadDescr&>(t).pack_.Remove(kEnvBuildingsFile);
                   },
                   kBuildingsFail},
        DescrFault{"group_not_shop", Buildings([](auto& g) { g[0].group = "house"; }), kBuildingTypeFail},
        DescrFault{"group_empty", Buildings([](auto& g) { g[0].group = ""; }), kBuildingTypeFail},
        DescrFault{"buildings_marker", Buildings([](auto& g) { g[0].marker = 0; }), kBuildingsFail},
        DescrFault{"buildings_block_end", Buildings([](auto& g) { g[0].block_end = 3; }), kBuildingsFail},
        DescrFault{"buildings_times_reversed", Buildings([](auto& g) { g[0].sounds[0].time_min = 1; }),
                   kBuildingsFail},
        DescrFault{"buildings_truncated", Truncated(false), kBuildingsFail}),
    [](const auto& info) { return info.param.name; });

TEST_F(SoundManagerTest, ALoopingSoundRestartsTheStepAfterItEnds) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(2, 0, 0, 0);
    ASSERT_EQ(ActiveIds(), std::vector<u16>{kWind});
    EXPECT_EQ(StartSteps(Active(kWind)->sound, 8), (std::vector<int>{0, 2, 4, 6}));
}

TEST_F(SoundManagerTest, AWaitBelowOneSecondOfSpreadIsAlwaysTheMinimum) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 12, 7, 0);
    const int wait = StepsOfWait(SoundSeconds(10));
    ASSERT_EQ(wait, 301);
    EXPECT_EQ(StartSteps(Active(kOwl)->sound, 3 * wait + 1), (std::vector<int>{wait, 2 * wait, 3 * wait}));
}

TEST_F(SoundManagerTest, WaitsFromFiveToEightSecondsAreFiveSixOrSeven) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 3, 3, 0);
    const std::set<int> allowed = {StepsOfWait(SoundSeconds(5)), StepsOfWait(SoundSeconds(6)),
                                   StepsOfWait(SoundSeconds(7))};
    const std::vector<int> starts = StartSteps(Active(kRain)->sound, 30 * StepsOfWait(SoundSeconds(7)));
    ASSERT_GE(starts.size(), 30u);
    std::set<int> seen = {starts[0]};
    for (size_t i = 1; i < starts.size(); ++i)
        seen.insert(starts[i] - starts[i - 1]);
    for (int wait : seen)
        EXPECT_TRUE(allowed.count(wait)) << wait;
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(SoundManagerTest, PositionsAndModeChooseTheSounds) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 12, 7, 0);
    EXPECT_EQ(ActiveIds(), (std::vector<u16>{kWind, kOwl}));
    manager_.EnterLocation(1, 12, 7, 1);
    EXPECT_EQ(ActiveIds(), (std::vector<u16>{kWind, kRain}));
    manager_.EnterLocation(1, 7, 12, 0);
    EXPECT_EQ(ActiveIds(), (std::vector<u16>{kWind, kRain}));
    EXPECT_EQ(manager_.current_set_id, 1);
    EXPECT_EQ(manager_.current_location, (LocationPos{7, 12, 0}));
}

TEST_F(SoundManagerTest, ChangingLocationKeepsSharedSoundsPlayingAndFreesTheRest) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 12, 7, 0);
    Step();
    EnvSound* wind = Active(kWind);
    lumora::Sound* owl = Active(kOwl)->sound;
    ASSERT_TRUE(sounds().IsPlaying(wind->sound));
    EXPECT_EQ(sounds().sounds.size(), 2u);

    manager_.EnterLocation(1, 3, 3, 0);
    EXPECT_EQ(Active(kWind), wind);
    EXPECT_TRUE(Holds(wind->sound));
    EXPECT_TRUE(sounds().IsPlaying(wind->sound));
    EXPECT_FALSE(Holds(owl));
    EXPECT_EQ(sounds().sounds.size(), 2u);  // wind and rain

    manager_.EnterLocation(2, 3, 3, 0);  // another set that also has the wind
    EXPECT_EQ(Active(kWind), wind);
    EXPECT_TRUE(sounds().IsPlaying(wind->sound));
    EXPECT_EQ(ActiveIds(), std::vector<u16>{kWind});

    manager_.EnterLocation(9, 0, 0, 0);  // a set without sounds
    EXPECT_TRUE(manager_.active_sounds.empty());
    EXPECT_TRUE(sounds().sounds.empty());
    EXPECT_TRUE(sounds().cache.empty());
}

TEST_F(SoundManagerTest, VolumeZeroNeitherStartsNorCountsDown) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 12, 7, 0);
    const lumora::Fixed countdown = Active(kOwl)->countdown;
    manager_.SetVolume(0);
    EXPECT_EQ(sounds().GetVolume(), 0);
    EXPECT_TRUE(StartSteps(Active(kWind)->sound, 400).empty());
    EXPECT_EQ(Active(kOwl)->countdown, countdown);

    manager_.SetVolume(40);
    EXPECT_EQ(sounds().GetVolume(), 40);
    EXPECT_EQ(StartSteps(Active(kOwl)->sound, 302), std::vector<int>{301});
}

TEST_F(SoundManagerTest, TheConsoleSoundSwitchMutesTheEnvironmentAndTheShop) {
    ASSERT_TRUE(Start());
    console_.flags &= ~kConsoleSound;
    manager_.EnterLocation(2, 0, 0, 0);
    EXPECT_TRUE(StartSteps(Active(kWind)->sound, 5).empty());
    manager_.EnterBuilding(kBuildingShop);
    ASSERT_NE(manager_.snd_build_in, nullptr);
    EXPECT_FALSE(sounds().IsPlaying(manager_.snd_build_in));
    manager_.LeaveBuilding();
    EXPECT_FALSE(sounds().IsPlaying(manager_.snd_build_out));

    console_.flags |= kConsoleSound;
    EXPECT_EQ(StartSteps(Active(kWind)->sound, 1), std::vector<int>{0});
}

TEST_F(SoundManagerTest, TheShopPlaysItsSoundsAndReleasesThemAfterTheLeavingSound) {
    ASSERT_TRUE(Start());
    manager_.EnterLocation(1, 12, 7, 0);
    manager_.EnterBuilding(kBuildingShop);
    EXPECT_TRUE(manager_.active_sounds.empty());
    ASSERT_EQ(manager_.building_sounds.size(), 1u);
    ASSERT_NE(manager_.snd_build_in, nullptr);
    ASSERT_NE(manager_.snd_build_out, nullptr);
    EXPECT_TRUE(sounds().IsPlaying(manager_.snd_build_in));
    EXPECT_FALSE(sounds().IsPlaying(manager_.snd_build_out));
    EXPECT_EQ(StartSteps(manager_.building_sounds[0]->sound, 1), std::vector<int>{0});

    manager_.LeaveBuilding();
    EXPECT_EQ(ActiveIds(), (std::vector<u16>{kWind, kOwl}));
    EXPECT_TRUE(sounds().IsPlaying(manager_.snd_build_out));
    EXPECT_EQ(manager_.leaving_building, 1u);
    Step();
    Step();  // the leaving sound ends in this step's output
    EXPECT_EQ(manager_.building_sounds.size(), 1u);
    Step();
    EXPECT_TRUE(manager_.building_sounds.empty());
    EXPECT_EQ(manager_.snd_build_in, nullptr);
    EXPECT_EQ(manager_.snd_build_out, nullptr);
    EXPECT_EQ(manager_.leaving_building, 0u);
    EXPECT_EQ(sounds().sounds.size(), 2u);  // wind and owl

    manager_.EnterBuilding(kBuildingShop);
    manager_.StopAll();
    EXPECT_TRUE(manager_.building_sounds.empty());
    EXPECT_TRUE(sounds().sounds.empty());
}

TEST_F(SoundManagerTest, AShopWithoutLeavingSoundReleasesAtTheNextStep) {
    SetBuildings(gamedata::WriteEnvBuildings({{"shop", "", "", {{"fire", 0, 0}}, {}, {}}}));
    ASSERT_TRUE(Start());
    manager_.EnterLocation(2, 0, 0, 0);
    manager_.EnterBuilding(kBuildingShop);
    EXPECT_EQ(manager_.snd_build_in, nullptr);
    manager_.LeaveBuilding();
    EXPECT_EQ(ActiveIds(), std::vector<u16>{kWind});
    Step();
    EXPECT_TRUE(manager_.building_sounds.empty());
    EXPECT_EQ(sounds().sounds.size(), 1u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

// A sound file missing from the pack, the call that needs it, and the assertions logged.
struct MissingSound {
    const char* name;
    const char* file;
    bool building;
    std::vector<std::string> assertions;

    friend void PrintTo(const MissingSound& c, std::ostream* os) { *os << c.name; }
};

class SoundManagerMissingSound : public SoundManagerTest, public testing::WithParamInterface<MissingSound> {};

TEST_P(SoundManagerMissingSound, FailsTheLoadWithItsAssertion) {
    pack_.Remove(std::string("sounds/") + GetParam().file + ".wav");
    ASSERT_TRUE(Start());
    if (GetParam().building)
        manager_.EnterBuilding(kBuildingShop);
    else
        manager_.EnterLocation(1, 12, 7, 0);
    EXPECT_EQ(Assertions(), GetParam().assertions);
    EXPECT_TRUE(system_.IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundManagerMissingSound,
    testing::Values(
        MissingSound{"location",
                     "owl",
                     false,
                     {"sound->Load(sound_descr.sound.name)", "LoadEnvLocations(set_id, world_pos)"}},
        MissingSound{"entering", "bell", true, {"snd_build_in", "LoadEnvBuildings(building_type)"}},
        MissingSound{"leaving", "door", true, {"snd_build_out", "LoadEnvBuildings(building_type)"}},
        MissingSound{"building",
                     "fire",
                     true,
                     {"sound->Load(build_sounds.env_sounds[i].name)", "LoadEnvBuildings(building_type)"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SoundManagerTest, WithoutOutputTheDesktopWarnsAndRunsSilent) {
    host::test::ForceAudioOpenFailure(true);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Logged("WARNING: Can't init Sound System!"));
    EXPECT_TRUE(Assertions().empty());
    EXPECT_FALSE(system_.IsQuitRequested());
    EXPECT_EQ(manager_.volume, 0);
    EXPECT_EQ(manager_.location_sounds.size(), 2u);

    manager_.SetVolume(32);
    manager_.EnterLocation(1, 12, 7, 0);
    manager_.EnterBuilding(kBuildingShop);
    manager_.LeaveBuilding();
    manager_.Update();
    EXPECT_TRUE(manager_.active_sounds.empty());
    EXPECT_TRUE(manager_.building_sounds.empty());
    EXPECT_EQ(sounds().GetVolume(), 0);
    EXPECT_FALSE(system_.IsQuitRequested());
}

TEST_F(SoundManagerTest, WithoutOutputTheHandheldAsserts) {
    host::test::ForceAudioOpenFailure(true);
    manager_.require_sound = 1;
    EXPECT_FALSE(Start());
    EXPECT_EQ(Assertions(), std::vector<std::string>{
                                "sound_system->Init(22050, 16, false, 2, 8, g_data->system->GetPackDir())"});
    EXPECT_FALSE(Logged("WARNING: Can't init Sound System!"));
    EXPECT_TRUE(manager_.location_sounds.empty());
    EXPECT_TRUE(system_.IsQuitRequested());
}

// The game's sound manager over the null output with the demo pack, its kit writing the playback record.
class DemoSoundsInTheGame : public lumora::pack_test::PackDirTest {
protected:
    void SetUp() override {
        PackDirTest::SetUp();
        host::test::UseNullAudio(true);
        record_ = std::string(folder_.path()) + "sounds.txt";
        setenv("DM_SOUND_RECORD", record_.c_str(), 1);
        system_.SetPackDir(&dir_);
        data_.system = &system_;
        data_.console = &console_;
        data_.sound_manager = &manager_;
        ASSERT_TRUE(Open(gamedata::fixtures::DemoPack().PackBytes()));
        ASSERT_TRUE(manager_.Init(&data_));
    }
    void TearDown() override {
        manager_.StopAll();
        system_.sound_system.Shutdown();
        unsetenv("DM_SOUND_RECORD");
        host::test::ResetKitHooks();
        PackDirTest::TearDown();
    }

    // Update steps, each with its step's output pulled as the device would.
    void Steps(int count) {
        std::vector<int16_t> out(host::kit::kOutputRate / 30);
        for (int i = 0; i < count; ++i) {
            manager_.Update();
            host::test::PullAudio(*system_.sound_system.speaker, out.data(), static_cast<int>(out.size()));
        }
    }

    // The record's lines from the given one on (counted from 0), and how many there are now.
    std::vector<std::string> Lines(size_t from, size_t* count = nullptr) const {
        std::ifstream in(record_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (count)
            *count = lines.size();
        return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(from, lines.size())),
                                        lines.end());
    }

    // The index of the first of the lines from `from` on that the pattern matches whole, or their count.
    static size_t Find(const std::vector<std::string>& lines, const std::string& pattern, size_t from = 0) {
        const std::regex whole(pattern);
        for (size_t i = from; i < lines.size(); ++i) {
            if (std::regex_match(lines[i], whole))
                return i;
        }
        return lines.size();
    }

    std::string record_;
    Console console_;
    SoundManager manager_;
    GlobalData data_;
};

TEST_F(DemoSoundsInTheGame, PlayInTheOpenInTheRoomUpstairsAndInTheShop) {
    size_t seen = 0;
    EXPECT_EQ(Lines(0, &seen), std::vector<std::string>{"open"});

    // The first location: the wind's loop at once; the birds wait six seconds at least.
    manager_.EnterLocation(gamedata::kDemoSoundSet, 10, 10, 0);
    Steps(3);
    EXPECT_EQ(Lines(seen, &seen), (std::vector<std::string>{"load wind", "load birds", "play 2 wind"}));

    // Upstairs the wind and the birds stay outside, and the hearth crackles.
    manager_.EnterLocation(gamedata::kDemoSoundSet, gamedata::kDemoRoomX, gamedata::kDemoRoomY,
                           gamedata::kDemoRoomZ);
    Steps(3);
    EXPECT_EQ(Lines(seen, &seen), (std::vector<std::string>{"load hearth", "stop 2 wind", "free wind",
                                                            "free birds", "play 2 hearth"}));

    // Back outside, then into the shop: the door and its bell, the clock at once.
    manager_.EnterLocation(gamedata::kDemoSoundSet, 11, 10, 0);
    Steps(1);
    manager_.EnterBuilding(0);
    Steps(1);
    EXPECT_EQ(Lines(seen, &seen),
              (std::vector<std::string>{"load wind", "load birds", "stop 2 hearth", "free hearth",
                                        "play 2 wind", "stop 2 wind", "free wind", "free birds",
                                        "load shop_enter", "load shop_leave", "load shop_clock",
                                        "load shop_coins", "play 2 shop_enter", "play 3 shop_clock"}));

    // Five seconds in the shop: the door's sound has ended whole, the clock goes round again and the coins
    // have dropped; nothing of the shop is stopped or freed.
    Steps(150);
    const std::vector<std::string> visit = Lines(seen, &seen);
    EXPECT_LT(Find(visit, "end 2 shop_enter"), visit.size());
    EXPECT_LT(Find(visit, "end 3 shop_clock"), Find(visit, "play [0-9]+ shop_clock"));
    EXPECT_LT(Find(visit, "play [0-9]+ shop_coins"), visit.size());
    EXPECT_EQ(Find(visit, "(stop|free) .*"), visit.size());

    // Out again: the wind comes back with the bell and the door, whose sound plays whole. The shop's sounds
    // last until it has ended: they are freed then, and nothing of the shop sounds after.
    manager_.LeaveBuilding();
    Steps(60);
    const std::vector<std::string> out = Lines(seen, &seen);
    const size_t leaving = Find(out, "play [0-9]+ shop_leave");
    ASSERT_LT(leaving, out.size());
    const std::string channel = out[leaving].substr(5, out[leaving].find(' ', 5) - 5);
    const size_t left = Find(out, "end " + channel + " shop_leave");
    ASSERT_LT(left, out.size());
    EXPECT_LT(Find(out, "load wind"), leaving);
    EXPECT_LT(Find(out, "play [0-9]+ wind"), left);
    EXPECT_EQ(Find(out, "stop [0-9]+ shop_(enter|leave)"), out.size());
    EXPECT_EQ(Find(out, "free shop_.*"), Find(out, "free shop_.*", left));
    size_t freed = left;
    for (const char* name : {"shop_clock", "shop_coins", "shop_enter", "shop_leave"}) {
        const size_t line = Find(out, std::string("free ") + name, left);
        ASSERT_LT(line, out.size()) << name;
        freed = std::max(freed, line);
    }
    EXPECT_EQ(Find(out, ".* shop_.*", freed + 1), out.size());
    EXPECT_EQ(manager_.building_sounds.size(), 0u);
    EXPECT_FALSE(system_.IsQuitRequested());
}

}  // namespace
