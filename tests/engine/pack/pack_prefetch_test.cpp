// Entries unpacked ahead on worker threads load as they would without: bytes, log, pool and order.
#include "engine/pack/pack_prefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/pack/pack_dir.h"
#include "tests/engine/pack/pack_fixture.h"

namespace lumora::pack_test {
namespace {

using Compression = gamedata::PackWriter::Compression;

class PackPrefetchTest : public PackDirTest {
protected:
    void OpenFiles() {
        gamedata::PackWriter writer;
        for (size_t i = 0; i < files_.size(); ++i)
            writer.Add(files_[i].first, files_[i].second,
                       i == 0 ? Compression::kStored : Compression::kBzip2IfSmaller);
        ASSERT_TRUE(Open(writer.Write()));
    }
    // Loads every entry twice, last name first, by name and by index.
    void ExpectEveryEntry() {
        for (size_t i = files_.size(); i-- > 0;) {
            const auto& [name, data] = files_[i];
            EXPECT_TRUE(Load(name.c_str()) == data) << name;
            EXPECT_TRUE(LoadByIndex(dir_.Find(name.c_str())) == data) << name;
            EXPECT_EQ(system_.pool_used, 0);
        }
        EXPECT_EQ(PackLines().size(), 1u);  // the opening line only
    }

    const std::vector<std::pair<std::string, Bytes>> files_ = {
        {"a/stored.bin", NoiseText(3000, 1)},   {"b/small.dat", NoiseText(500, 2)},
        {"c/window.img", NoiseText(300000, 3)}, {"d/full.img", Bytes(kPackMaxUnpackedSize, 7)},
        {"e/text.dat", NoiseText(40000, 4)},    {"f/last.dat", NoiseText(20000, 5)},
    };
};

// Also from workers at the lowest priority.
TEST_F(PackPrefetchTest, FinishedEntriesLoadTheirBytes) {
    OpenFiles();
    for (const bool lowest_priority : {false, true}) {
        dir_.StartPrefetch(4u << 20, 2, lowest_priority);
        ASSERT_NE(dir_.prefetch, nullptr);
        dir_.prefetch->WaitIdle();
        ExpectEveryEntry();
    }
}

// One stream reused for every entry, the largest first, holds each entry's bytes and size exactly.
TEST_F(PackPrefetchTest, AReusedStreamTakesEachEntryAsItIs) {
    OpenFiles();
    dir_.StartPrefetch(4u << 20, 2);
    dir_.prefetch->WaitIdle();
    ByteStream stream;
    for (const char* name : {"d/full.img", "c/window.img", "a/stored.bin", "b/small.dat", "e/text.dat"}) {
        stream.SetPosition(7);
        ASSERT_TRUE(dir_.LoadFile(name, stream)) << name;
        EXPECT_EQ(stream.Position(), 0u);
        const Bytes& data = files_[static_cast<size_t>(name[0] - 'a')].second;
        EXPECT_TRUE(Bytes(stream.Data(), stream.Data() + stream.Size()) == data) << name;
    }
    EXPECT_EQ(PackLines().size(), 1u);
}

// Loads meet entries queued, being unpacked and finished; the queued ones the load unpacks itself.
TEST_F(PackPrefetchTest, LoadsWhileTheWorkersRun) {
    OpenFiles();
    dir_.StartPrefetch(4u << 20, 1);
    ExpectEveryEntry();
}

// With no wait for a running entry, the loads that meet one unpack it themselves; the workers' late
// results are dropped.
TEST_F(PackPrefetchTest, RunningEntriesLeftToTheLoadLoadAsWithout) {
    OpenFiles();
    for (u32 threads : {1u, 2u}) {
        dir_.StartPrefetch(4u << 20, threads);
        ASSERT_NE(dir_.prefetch, nullptr);
        dir_.prefetch->wait_base = std::chrono::microseconds(0);
        dir_.prefetch->wait_per_64kib = std::chrono::microseconds(0);
        ExpectEveryEntry();
        dir_.prefetch->WaitIdle();
    }
}

// Entries past the byte cap, and every entry after the prefetch ended, load as without it.
TEST_F(PackPrefetchTest, EntriesLeftOutOrEndedLoadAsWithout) {
    OpenFiles();
    dir_.StartPrefetch(40000, 2);  // only small.dat fits
    dir_.EndPrefetch();
    ExpectEveryEntry();
    dir_.StartPrefetch(4u << 20, 0);
    EXPECT_EQ(dir_.prefetch, nullptr);
    ExpectEveryEntry();
}

// A second pack replaces an entry of the first: the load reads the second pack's data, whichever pack
// the prefetch read.
TEST_F(PackPrefetchTest, AReplacedEntryLoadsTheNewData) {
    OpenFiles();
    dir_.StartPrefetch(4u << 20, 2);
    gamedata::PackWriter writer;
    const Bytes replaced = NoiseText(7000, 9);
    writer.Add("e/text.dat", replaced);
    ASSERT_TRUE(Open(writer.Write(), "second.pak"));
    dir_.prefetch->WaitIdle();
    EXPECT_TRUE(Load("e/text.dat") == replaced);
    EXPECT_TRUE(Load("f/last.dat") == files_[5].second);
    EXPECT_EQ(system_.pool_used, 0);
}

// What start-up reads is queued pattern by pattern, and only that: the rest is left to its loads, which
// read the same bytes as the entries unpacked ahead.
TEST_F(PackPrefetchTest, OnlyStartUpEntriesAreUnpackedAhead) {
    const std::vector<std::string> first = {"fonts/chat.fnt",     "ingame/gui0.imgp", "sounds/env_a.dat",
                                            "local/menu.dat",     "armors.dat",       "z.dat",
                                            "icons/item_icons.dt"};
    const std::vector<std::string> rest = {"ingame/hud.imgp", "man/a.dat", "sounds/hit.dat", "world/map.dat"};
    gamedata::PackWriter writer;
    u32 i = 0;
    for (const auto* names : {&first, &rest}) {
        for (const std::string& name : *names)
            writer.Add(name, NoiseText(1000, ++i), Compression::kBzip2IfSmaller);
    }
    ASSERT_TRUE(Open(writer.Write()));
    dir_.SetPrefetchFirst({"fonts/", "ingame/gui", "sounds/env_", "local/", "*.dat", "icons/item_icons"});

    std::vector<std::string> order;
    u32 named = 0;
    for (const u32 index : dir_.PrefetchOrder(&named))
        order.push_back(dir_.entries[index].name);
    std::vector<std::string> expected = first;
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(named, first.size());

    dir_.StartPrefetch(4u << 20, 2);
    ASSERT_NE(dir_.prefetch, nullptr);
    dir_.prefetch->WaitIdle();
    for (const std::string& name : expected) {
        const PackEntry& entry = dir_.entries[static_cast<size_t>(dir_.Find(name.c_str()))];
        ASSERT_EQ(entry.method, PackBzip2) << name;
        Vector<u8> out;
        const bool is_first = std::find(first.begin(), first.end(), name) != first.end();
        EXPECT_EQ(dir_.prefetch->Take(entry.file, entry.data_offset, out),
                  is_first ? PackPrefetch::Taken::kUnpacked : PackPrefetch::Taken::kNone)
            << name;
    }
    dir_.StartPrefetch(4u << 20, 2);
    dir_.prefetch->WaitIdle();
    i = 0;
    for (const std::string& name : expected)
        EXPECT_TRUE(Load(name.c_str()) == NoiseText(1000, ++i)) << name;
    EXPECT_EQ(system_.pool_used, 0);
}

}  // namespace
}  // namespace lumora::pack_test
