// The row caches of many small images drawn under many colour masks, frame after frame: every byte they
// hold is counted (the count follows the heap), the count stays under the cap, entries give way to others
// there, and every frame shows the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/image_frame.h"
#include "engine/render/image_runs.h"
#include "tests/allocations/allocation_counter.h"
#include "tests/engine/render/sprite_fixture.h"

namespace lumora::test {
namespace {

TEST_F(RendererTest, EveryByteTheRowCachesHoldIsCountedUnderTheCap) {
    constexpr int kImages = 100, kMasks = 32, kFrames = 4;
    std::vector<RefPtr<Image>> images;
    std::vector<ImageFrame> frames(kImages);
    for (u32 i = 0; i < kImages; ++i) {
        images.push_back(MakeIndexedImage(4, 1, {{0, 0xFF0000u | i << 5, 0xFF0841u, 0xFF0000u | i}},
                                          [](int x, int) { return static_cast<u8>(x); }));
        SetFrame(frames[i], images.back(), 0, 0, 4, 1, 0x80000000u);
    }
    // About a quarter of what the draws would keep without a cap: entries for 3200 palettes and masks.
    const u64 cap = ImageRuns::ByteCap();
    ImageRuns::SetByteCap(ImageRuns::TotalBytes() + (1u << 20));
    std::vector<u32> first_frame(320 * 240), shown(320 * 240);
    const alloc_test::Allocations heap = alloc_test::Now();
    const u64 counted = ImageRuns::TotalBytes();
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        Fill(0x1234);
        for (int mask = 0; mask < kMasks; ++mask) {
            render_.SetColorMask(0xFFFu & ~static_cast<u32>(mask));
            for (int i = 0; i < kImages; ++i) {
                Picture piece = UprightPiece(&frames[i], 5 * (i % 20), 6 * mask + i / 20, 4, 1);
                render_.AddPictureItem(&piece, 0, nullptr);
            }
            render_.Flush();
        }
        render_.Present();
        const long long growth = alloc_test::Now().bytes - heap.bytes;
        const long long held = static_cast<long long>(ImageRuns::TotalBytes() - counted);
        EXPECT_LE(ImageRuns::TotalBytes(), ImageRuns::ByteCap());
        EXPECT_GT(held, 0);
        // The allocator may round a block up, never down.
        EXPECT_GE(growth, held);
        EXPECT_LE(growth - held, growth / 16);
        std::copy(render_.back_buffer, render_.back_buffer + 320 * 240,
                  frame == 0 ? first_frame.begin() : shown.begin());
        if (frame > 0) {
            EXPECT_EQ(shown, first_frame);
        }
    }
    EXPECT_EQ(At(7, 0), 0xFF0841u) << "unmasked";
    ImageRuns::SetByteCap(cap);
    frames.clear();
    images.clear();
    EXPECT_EQ(ImageRuns::TotalBytes(), counted) << "all went with their images";
}

}  // namespace
}  // namespace lumora::test
