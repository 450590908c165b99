// The busy scene of bench_busy_scene, stepped and drawn as the run loop does it: once steady, its frames are
// drawn, every flush of the draw list among them, without an allocation, and the row caches stay under
// their cap.
#include <gtest/gtest.h>

#include "bench/busy_scene.h"
#include "engine/render/image_runs.h"
#include "tests/allocations/allocation_counter.h"

namespace {

TEST(BusySceneAllocations, SteadyFramesAreDrawnWithoutAllocating) {
    bench::busy::Scene scene(bench::busy::kBusyCrowd);
    ASSERT_TRUE(scene.ok());
    // One step; the allocations made while its frame was drawn.
    auto step = [&scene] {
        scene.Refill();
        scene.Update();
        const long long before = alloc_test::Now().count;
        scene.DrawWorld();
        scene.DrawHud();
        const long long made = alloc_test::Now().count - before;
        scene.render().Present();
        return made;
    };
    for (int i = 0; i < 10; ++i)
        step();
    const lumora::u32 items_before = scene.render().items_flushed;
    long long made = 0;
    int allocating = 0;
    for (int i = 0; i < 100; ++i) {
        const long long n = step();
        made += n;
        allocating += n > 0 ? 1 : 0;
    }
    EXPECT_EQ(made, 0) << "in " << allocating << " of 100 steps";
    EXPECT_GT(scene.render().items_flushed - items_before, 100u * 500u) << "a busy scene";
    EXPECT_LE(lumora::ImageRuns::TotalBytes(), lumora::ImageRuns::ByteCap());
    EXPECT_FALSE(scene.LogHasFailures()) << scene.first_failure();
}

}  // namespace
