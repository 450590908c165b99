// The demo's sounds: the file layout, and ends without a click.
#include "tools/gamedata/demo_sounds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/tools/gamedata/test_bytes.h"

namespace gamedata {
namespace {

TEST(DemoSounds, FileIsEightBitMonoPcmNamedInItsInfoList) {
    DemoSound sound{"ab", synth::Signal(8000, 0)};
    sound.signal.samples = {0.0f, 0.5f, -1.0f, 1.2f, -0.003f};
    const Bytes expected = test::Join({
        {'R', 'I', 'F', 'F', 66, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'f', 'm', 't', ' ', 16, 0, 0, 0},
        {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0},
        // 0.5 x 127 rounds to 64; -1 is 1 above the floor; 1.2 is held at full scale; -0.003 rounds to 0.
        {'d', 'a', 't', 'a', 5, 0, 0, 0, 128, 192, 1, 255, 128, 0},
        {'L', 'I', 'S', 'T', 16, 0, 0, 0, 'I', 'N', 'F', 'O'},
        {'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0, 0},
    });
    EXPECT_EQ(DemoSoundFile(sound), expected);
}

// The sounds that play over and over (both times 0) and so meet their own starts.
std::set<std::string> Loops() {
    std::set<std::string> loops;
    for (const EnvLocationSound& sound : DemoLocationSounds()) {
        if (sound.time_max == 0)
            loops.insert(sound.name);
    }
    for (const EnvBuildingGroup& group : DemoBuildingSounds()) {
        for (const EnvBuildingSound& sound : group.sounds) {
            if (sound.time_max == 0)
                loops.insert(sound.name);
        }
    }
    return loops;
}

TEST(DemoSounds, StartAndEndInSilenceAndLeaveRoomForOthers) {
    const std::set<std::string> loops = Loops();
    ASSERT_EQ(loops, (std::set<std::string>{"wind", "hearth", "shop_clock"}));
    for (const DemoSound& sound : DemoSounds()) {
        SCOPED_TRACE(sound.name);
        const Bytes samples = synth::Pcm8(sound.signal);
        ASSERT_GE(samples.size(), sound.signal.rate / 2u);
        // A sound that ends above silence clicks; a loop that starts above it clicks at every round.
        EXPECT_EQ(samples.back(), 128);
        if (loops.count(sound.name)) {
            EXPECT_EQ(samples.front(), 128);
        }
        // At most half of full scale, so that a few sounds together seldom reach it.
        EXPECT_LE(sound.signal.Peak(), 0.5f);
        EXPECT_GE(sound.signal.Peak(), 0.2f);
    }
}

}  // namespace
}  // namespace gamedata
