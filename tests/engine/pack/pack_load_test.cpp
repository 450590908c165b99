// Reading pack entries: stored and bzip2 data byte for byte, empty entries, and every decompression failure.
#include "engine/pack/pack_dir.h"
#include "engine/pack/pack_prefetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/system/file.h"
#include "tests/engine/pack/pack_fixture.h"

namespace lumora::pack_test {
namespace {

Bytes Pattern(size_t size) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return out;
}

TEST_F(PackDirTest, StoredAndCompressedEntriesRoundTrip) {
    using Compression = gamedata::PackWriter::Compression;
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"maps/town.bin", Pattern(10000)},
        {"tables/items.dat", NoiseText(30000, 3)},
        {"sounds/wind.wav", NoiseText(600000, 4)},
        {"fonts/full.img", Pattern(kPackMaxUnpackedSize)},
    };
    gamedata::PackWriter writer;
    writer.Add(files[0].first, files[0].second, Compression::kStored);
    for (size_t i = 1; i < files.size(); ++i)
        writer.Add(files[i].first, files[i].second);
    ASSERT_TRUE(Open(writer.Write()));
    for (const auto& [name, data] : files) {
        const int index = dir_.Find(name.c_str());
        ASSERT_GE(index, 0);
        EXPECT_EQ(dir_.entries[static_cast<u32>(index)].method,
                  name == files[0].first ? PackStored : PackBzip2);
        EXPECT_EQ(dir_.GetFileSize(index), data.size()) << name;
        EXPECT_TRUE(Load(name.c_str()) == data) << name;
        EXPECT_TRUE(LoadByIndex(index) == data) << name;
        EXPECT_EQ(system_.pool_used, 0);
    }
    // Read through the 64 KiB input window in several chunks.
    EXPECT_GT(dir_.entries[static_cast<u32>(dir_.Find("sounds/wind.wav"))].packed_size, 0x20000u);
    EXPECT_EQ(PackLines().size(), 1u);
}

// Noise whose bzip2 stream is 1 to 9 bytes longer than the 64 KiB input window, or empty when the seed
// gives none (the stream grows by a whole block header where a block starts).
Bytes NoiseJustOverTheWindow(uint32_t seed) {
    auto packed_size = [seed](size_t size) {
        Bytes packed;
        gamedata::Bzip2Compress(NoiseText(size, seed), gamedata::Bzip2Bound(size), packed);
        return packed.size();
    };
    size_t low = 200000, high = 400000;
    while (low < high) {
        size_t mid = (low + high) / 2;
        if (packed_size(mid) <= 0x10000)
            low = mid + 1;
        else
            high = mid;
    }
    return packed_size(low) <= 0x10000 + 9 ? NoiseText(low, seed) : Bytes();
}

// The end-of-stream marker arrives in the second read of the window, after the output is already full.
TEST_F(PackDirTest, StreamEndingInTheNextChunkLoads) {
    Bytes data;
    for (uint32_t seed = 1; seed < 10 && data.empty(); ++seed)
        data = NoiseJustOverTheWindow(seed);
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(Open(PackOf({Bzip2Entry("edge", data)})));
    EXPECT_TRUE(Load("edge") == data);
}

TEST_F(PackDirTest, EmptyEntriesLoadWithoutReading) {
    ASSERT_TRUE(Open(PackOf({StoredEntry("empty", {}), StoredEntry("full", TextBytes("abc"))})));
    ByteStream stream;
    stream.WriteU32(0x12345678);
    EXPECT_TRUE(dir_.LoadFile("empty", stream));
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Position(), 0u);

    dir_.files[0]->Close();
    EXPECT_TRUE(dir_.LoadFile(dir_.Find("empty"), nullptr));
    uint8_t buffer[3];
    EXPECT_FALSE(dir_.LoadFile(dir_.Find("full"), buffer));
    EXPECT_EQ(PackLines().size(), 1u);
}

TEST_F(PackDirTest, IndicesOutOfRangeLoadNothing) {
    ASSERT_TRUE(Open(PackOf({StoredEntry("a", TextBytes("abc"))})));
    uint8_t buffer[3];
    EXPECT_FALSE(dir_.LoadFile(-1, buffer));
    EXPECT_FALSE(dir_.LoadFile(1, buffer));
    EXPECT_EQ(dir_.GetFileSize(-1), 0u);
    EXPECT_EQ(dir_.GetFileSize(1), 0u);
    ByteStream stream;
    stream.WriteU8(1);
    EXPECT_FALSE(dir_.LoadFile(1, stream));
    EXPECT_EQ(stream.Size(), 0u);
}

// A pack of the undecodable entry, made from the stream of size bytes of noise by change, and the
// decodable entry "good".
gamedata::PackCase Broken(const char* name, size_t size, void (*change)(RawPackEntry& entry)) {
    return {name, gamedata::PackFault::kNone, [size, change] {
                RawPackEntry broken = Bzip2Entry(gamedata::kUndecodableEntry, NoiseText(size, 7));
                change(broken);
                return PackOf({broken, Bzip2Entry("good", NoiseText(5000, 6))});
            }};
}

// The writer's undecodable packs, whose streams take several reads of the window; the same faults within
// a single read; and a stream that still fills the whole window when the output is full.
std::vector<gamedata::PackCase> UndecodablePacks() {
    std::vector<gamedata::PackCase> cases = gamedata::UndecodablePacks();
    cases.push_back(Broken("one_window_decodes_more", 20000, [](RawPackEntry& e) { e.unpacked_size /= 2; }));
    cases.push_back(Broken("one_window_decodes_less", 10000, [](RawPackEntry& e) { e.unpacked_size += 1; }));
    cases.push_back(Broken("one_window_stream_cut_by_one_byte", 10000, [](RawPackEntry& e) {
        e.data.pop_back();
        e.packed_size -= 1;
    }));
    cases.push_back(Broken("output_full_with_a_window_of_input_left", 900000,
                           [](RawPackEntry& e) { e.unpacked_size = 300000; }));
    return cases;
}

class UndecodableEntry : public PackDirTest, public testing::WithParamInterface<gamedata::PackCase> {};

TEST_P(UndecodableEntry, FailsToDecompress) {
    ASSERT_TRUE(Open(GetParam().build()));
    const int index = dir_.Find(gamedata::kUndecodableEntry);
    ASSERT_EQ(dir_.entries[static_cast<u32>(index)].method, PackBzip2);
    EXPECT_FALSE(LoadByIndex(index));
    EXPECT_EQ(PackLines().back(), "ERROR: decompress failed");
    EXPECT_EQ(system_.pool_used, 0);
    EXPECT_TRUE(Load("good"));
}

// Unpacked ahead on a worker, the entry fails the same way: the same line, the same bytes produced.
TEST_P(UndecodableEntry, FailsTheSameWayWhenUnpackedAhead) {
    ASSERT_TRUE(Open(GetParam().build()));
    const int index = dir_.Find(gamedata::kUndecodableEntry);
    Bytes here(dir_.GetFileSize(index), 0xA5), ahead = here;
    ASSERT_FALSE(dir_.LoadFile(index, here.data()));
    const size_t lines = PackLines().size();
    dir_.StartPrefetch(kPackMaxUnpackedSize * 2, 1);
    ASSERT_NE(dir_.prefetch, nullptr);
    dir_.prefetch->WaitIdle();
    EXPECT_FALSE(dir_.LoadFile(index, ahead.data()));
    EXPECT_TRUE(ahead == here);
    EXPECT_EQ(PackLines().size(), lines + 1);
    EXPECT_EQ(PackLines().back(), "ERROR: decompress failed");
    EXPECT_TRUE(Load("good"));
    EXPECT_EQ(system_.pool_used, 0);
}

// Through a stream, the entry unpacked ahead fails as it does when loaded here: the same size and bytes.
TEST_P(UndecodableEntry, FailsTheSameWayThroughAStreamWhenUnpackedAhead) {
    ASSERT_TRUE(Open(GetParam().build()));
    const int index = dir_.Find(gamedata::kUndecodableEntry);
    ByteStream here, ahead;
    ASSERT_FALSE(dir_.LoadFile(index, here));
    const size_t lines = PackLines().size();
    dir_.StartPrefetch(kPackMaxUnpackedSize * 2, 1);
    ASSERT_NE(dir_.prefetch, nullptr);
    dir_.prefetch->WaitIdle();
    EXPECT_FALSE(dir_.LoadFile(index, ahead));
    ASSERT_EQ(ahead.Size(), here.Size());
    EXPECT_EQ(memcmp(ahead.Data(), here.Data(), here.Size()), 0);
    EXPECT_EQ(ahead.Position(), 0u);
    EXPECT_EQ(PackLines().size(), lines + 1);
    EXPECT_EQ(PackLines().back(), "ERROR: decompress failed");
    EXPECT_EQ(system_.pool_used, 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, UndecodableEntry, testing::ValuesIn(UndecodablePacks()),
                         [](const auto& info) { return info.param.name; });

TEST_F(PackDirTest, PoolRefusalFailsTheLoadAndTheOpen) {
    ASSERT_TRUE(Open(PackOf({Bzip2Entry("packed", NoiseText(50000, 15))})));
    const i32 used = kPoolSize - 200000;  // room for the window and the state, not for the block
    system_.pool_used = used;
    EXPECT_FALSE(Load("packed"));
    std::vector<std::string> lines = PackLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("ERROR: pool alloc failed. no more memory. failed to alloc ", 0),
              0u);
    EXPECT_EQ(lines.back(), "ERROR: decompress failed");
    EXPECT_EQ(system_.pool_used, used);

    system_.pool_used = kPoolSize - 0x10000;
    EXPECT_FALSE(Open(PackOf({StoredEntry("other", TextBytes("x"))}), "other.pak"));
    EXPECT_EQ(PackLines().back(),
              "ERROR: pool alloc failed. no more memory. failed to alloc 131076 more bytes.");
    EXPECT_EQ(dir_.files.size(), 1u);
    EXPECT_EQ(dir_.Find("other"), -1);
    EXPECT_EQ(system_.pool_used, kPoolSize - 0x10000);

    system_.pool_used = 0;
    EXPECT_TRUE(Load("packed") == NoiseText(50000, 15));
}

}  // namespace
}  // namespace lumora::pack_test
