// AnimationPlayer: binding a run of frames, looping, holding at the end and animations without time.
#include "sources/Animation/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/palette.h"
#include "engine/render/picture.h"

namespace game_test {
namespace {

// A palette run: the named head, one frame per display time, the closing null.
class FrameRun {
public:
    // The pictures are allocated in one go and never added to, because slots_ holds their
    // addresses. Times {3, 3, 4} make four pictures and five slots.
    explicit FrameRun(const std::vector<lumora::i16>& times) : pictures_(times.size() + 1) {
        pictures_[0].flags = lumora::kPictureAnimationHead;
        slots_.push_back(&pictures_[0]);
        for (size_t i = 0; i < times.size(); ++i) {
            pictures_[i + 1].tree_index = times[i];
            slots_.push_back(&pictures_[i + 1]);
        }
        slots_.push_back(nullptr);
    }
    lumora::Picture** slot() { return slots_.data(); }
    // Skips the head, so frame 0 is the first one shown.
    lumora::Picture* frame(size_t i) { return &pictures_[i + 1]; }

private:
    std::vector<lumora::Picture> pictures_;
    std::vector<lumora::Picture*> slots_;
};

// The head counts neither as a frame nor towards the duration of 3 + 3 + 4 = 10. Binding null
// drops the loop flag even when a loop is asked for, and Advance then does nothing.
TEST(AnimationPlayer, SetSumsTheRunAndShowsTheFirstFrame) {
    FrameRun run({3, 3, 4});
    AnimationPlayer player;
    player.Set(run.slot(), 1);
    EXPECT_EQ(player.frame_count, 3);
    EXPECT_EQ(player.duration, 10);
    EXPECT_EQ(player.current_frame, run.frame(0));
    EXPECT_EQ(player.flags, AnimationPlayer::Loop);
    player.Set(nullptr, 1);
    EXPECT_EQ(player.current_frame, nullptr);
    EXPECT_EQ(player.flags, 0u);
    player.Advance(3);
    EXPECT_EQ(player.elapsed, 0);
}

// Elapsed time wraps from 10 to 1; 0 occurs only before the first step. A frame includes its last
// tick, so tick 3 still shows frame 0 and tick 4 shows frame 1.
TEST(AnimationPlayer, LoopCyclesThroughOneToDuration) {
    FrameRun run({3, 3, 4});
    AnimationPlayer player;
    player.Set(run.slot(), 1);
    const int frames[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 0};
    for (int tick = 1; tick <= 11; ++tick) {
        player.Advance(1);
        EXPECT_EQ(player.elapsed, tick <= 10 ? tick : tick - 10) << tick;
        EXPECT_EQ(player.current_frame, run.frame(frames[tick - 1])) << tick;
    }
    player.Restart();
    EXPECT_EQ(player.elapsed, 0);
    EXPECT_EQ(player.current_frame, run.frame(0));
    // Two whole cycles drop out: 25 - 20 = 5, within frame 1's ticks 4 to 6.
    player.Advance(25);
    EXPECT_EQ(player.elapsed, 5);
    EXPECT_EQ(player.current_frame, run.frame(1));
}

// Reaching 49 is cut back to 10, so the last frame stays however large the step.
TEST(AnimationPlayer, WithoutLoopHoldsTheLastFrame) {
    FrameRun run({3, 3, 4});
    AnimationPlayer player;
    player.Set(run.slot(), 0);
    player.Advance(9);
    EXPECT_FALSE(player.IsOver());
    player.Advance(40);
    EXPECT_EQ(player.elapsed, 10);
    EXPECT_TRUE(player.IsOver());
    EXPECT_EQ(player.current_frame, run.frame(2));
}

// With no duration there is no cycle to wrap around, so time stands still even in a loop.
TEST(AnimationPlayer, ZeroDurationStaysOnTheFirstFrame) {
    FrameRun run({0, 0});
    AnimationPlayer player;
    player.Set(run.slot(), 1);
    EXPECT_EQ(player.duration, 0);
    player.Advance(5);
    EXPECT_EQ(player.elapsed, 0);
    EXPECT_EQ(player.current_frame, run.frame(0));
}

}  // namespace
}  // namespace game_test
