// Opening and merging packs: the directory layout, the rules that refuse a pack, name order and lookup.
#include "engine/pack/pack_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/system/file.h"
#include "tests/engine/pack/pack_fixture.h"

namespace lumora::pack_test {
namespace {

// Two stored entries written out byte by byte: "b" holds "xyz", "a" holds "hello".
Bytes HandWrittenPack() {
    Bytes pack = {'L', 'M', 'P', 'K', 0xAA, 0xBB, 2, 0};
    auto entry = [&pack](std::vector<uint8_t> fields) {
        fields.resize(64, 0);
        pack.insert(pack.end(), fields.begin(), fields.end());
    };
    entry({3, 0, 0, 0, 3, 0, 0, 0, 0, 'b'});
    entry({5, 0, 0, 0, 5, 0, 0, 0, 0, 'a'});
    for (char c : std::string("xyzhello"))
        pack.push_back(static_cast<uint8_t>(c));
    return pack;
}

TEST_F(PackDirTest, ReadsTheLayoutWrittenByHand) {
    ASSERT_TRUE(Open(HandWrittenPack()));
    EXPECT_EQ(PackLines(), std::vector<std::string>{"Opening pack file: test.pak"});
    ASSERT_EQ(EntryNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dir_.entries[0].data_offset, 8u + 2 * 64 + 3);
    EXPECT_EQ(dir_.entries[1].data_offset, 8u + 2 * 64);
    EXPECT_EQ(dir_.entries[0].file, dir_.files[0]);
    EXPECT_EQ(Load("a"), TextBytes("hello"));
    EXPECT_EQ(Load("b"), TextBytes("xyz"));
    EXPECT_EQ(system_.pool_used, 0);
}

TEST_F(PackDirTest, MissingFileAndMissingSystemOpenNothing) {
    EXPECT_FALSE(dir_.OpenPack(WString(u"absent.pak")));
    EXPECT_EQ(PackLines(),
              (std::vector<std::string>{"Opening pack file: absent.pak", "ERROR: cannot open file"}));
    EXPECT_TRUE(dir_.files.empty());

    WriteFile("test.pak", HandWrittenPack());
    PackDir unbound(nullptr);
    EXPECT_FALSE(unbound.OpenPack(WString(u"test.pak")));
    EXPECT_TRUE(unbound.entries.empty());
}

class RefusedPack : public PackDirTest, public testing::WithParamInterface<gamedata::PackCase> {};

TEST_P(RefusedPack, IsBadAndMergesNothing) {
    ASSERT_TRUE(Open(PackOf({StoredEntry("a.txt", TextBytes("first"))}), "first.pak"));
    ASSERT_FALSE(Open(GetParam().build(), "bad.pak"));
    EXPECT_EQ(PackLines().back(), "ERROR: bad pack file");
    EXPECT_EQ(EntryNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(dir_.files.size(), 1u);
    EXPECT_EQ(Load("a.txt"), TextBytes("first"));
    EXPECT_EQ(system_.pool_used, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedPack, testing::ValuesIn(gamedata::RefusedPacks()),
                         [](const auto& info) { return info.param.name; });

class AcceptedPack : public PackDirTest, public testing::WithParamInterface<gamedata::PackCase> {};

TEST_P(AcceptedPack, OpensAndEveryEntryLoads) {
    ASSERT_TRUE(Open(GetParam().build()));
    for (u32 i = 0; i < dir_.entries.size(); ++i) {
        const char* name = dir_.entries[i].name;
        const int found = dir_.Find(name);
        ASSERT_GE(found, 0) << name;
        EXPECT_STREQ(dir_.entries[static_cast<u32>(found)].name, name);
        EXPECT_TRUE(LoadByIndex(static_cast<int>(i))) << name;
    }
    EXPECT_EQ(PackLines().size(), 1u);
    EXPECT_EQ(system_.pool_used, 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, AcceptedPack, testing::ValuesIn(gamedata::EdgePacks()),
                         [](const auto& info) { return info.param.name; });

TEST_F(PackDirTest, LaterPackReplacesSameNamedEntries) {
    gamedata::PackWriter first, second;
    first.Add("a", TextBytes("one"));
    first.Add("b", NoiseText(5000, 2));
    first.Add("c", TextBytes("three"));
    second.Add("b", TextBytes("two"));
    second.Add("d", TextBytes("four"));
    ASSERT_TRUE(Open(first.Write(), "first.pak"));
    ASSERT_EQ(dir_.entries[1].method, PackBzip2);
    ASSERT_TRUE(Open(second.Write(), "second.pak"));
    ASSERT_EQ(EntryNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
    const PackEntry& b = dir_.entries[1];
    EXPECT_EQ(b.file, dir_.files[1]);
    EXPECT_EQ(b.method, PackStored);
    EXPECT_EQ(b.unpacked_size, 3u);
    EXPECT_EQ(b.data_offset, 8u + 2 * 64);
    EXPECT_EQ(Load("b"), TextBytes("two"));
    EXPECT_EQ(Load("a"), TextBytes("one"));
    EXPECT_EQ(Load("d"), TextBytes("four"));
}

TEST_F(PackDirTest, NamesNewToThePackAreNotSearchedWhileMerging) {
    ASSERT_TRUE(Open(
        PackOf({StoredEntry("x", TextBytes("1")), StoredEntry("x", TextBytes("2")), StoredEntry("y", {})})));
    EXPECT_EQ(EntryNames(), (std::vector<std::string>{"x", "x", "y"}));
}

TEST_F(PackDirTest, TooManyNamesKeepsWhatWasMergedAndTheFile) {
    gamedata::PackWriter first;
    for (int i = 0; i < 2000; ++i)
        first.Add("old" + std::to_string(i), {});
    ASSERT_TRUE(Open(first.Write(), "first.pak"));
    std::vector<RawPackEntry> second = {StoredEntry("old7", TextBytes("replaced"))};
    for (int i = 0; i < 60; ++i)
        second.push_back(StoredEntry("new" + std::to_string(i), TextBytes('n' + std::to_string(i))));
    EXPECT_FALSE(Open(PackOf(second), "second.pak"));
    EXPECT_EQ(PackLines().back(), "ERROR: Too many files in pak.");
    EXPECT_EQ(dir_.entries.size(), 2048u);
    EXPECT_EQ(dir_.files.size(), 2u);
    EXPECT_EQ(system_.pool_used, 0);
    std::vector<std::string> names = EntryNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(Load("old7"), TextBytes("replaced"));
    EXPECT_EQ(Load("new47"), TextBytes("n47"));
    EXPECT_EQ(dir_.Find("new48"), -1);
}

TEST_F(PackDirTest, NamesOrderAsUnsignedBytesWithPrefixesFirst) {
    const std::vector<std::string> names = {"b", "\xC3\xA9t\xC3\xA9", "ab", "Z", "a", "A", "a/b", "a0"};
    std::vector<RawPackEntry> entries;
    for (const std::string& name : names)
        entries.push_back(StoredEntry(name, TextBytes(name)));
    ASSERT_TRUE(Open(PackOf(entries)));
    const std::vector<std::string> sorted = {"A", "Z", "a", "a/b", "a0", "ab", "b", "\xC3\xA9t\xC3\xA9"};
    ASSERT_EQ(EntryNames(), sorted);
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(dir_.Find(sorted[i].c_str()), static_cast<int>(i)) << sorted[i];
        EXPECT_EQ(Load(sorted[i].c_str()), TextBytes(sorted[i]));
    }
    EXPECT_EQ(dir_.Find("\xC3"), -1);
    EXPECT_EQ(dir_.Find(""), -1);
}

struct MissingCase {
    const char* name;
    i32 log_level;
    bool log_missing;
    bool logged;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingEntry : public PackDirTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingEntry, IsLoggedAboveLevelTwoWhenEnabled) {
    ASSERT_TRUE(Open(HandWrittenPack()));
    system_.log_level = GetParam().log_level;
    dir_.SetLogMissing(GetParam().log_missing);
    ByteStream stream;
    EXPECT_EQ(dir_.Find("data/none.dat"), -1);
    EXPECT_FALSE(dir_.LoadFile("data/none.dat", stream));
    std::vector<std::string> expected = {"Opening pack file: test.pak"};
    if (GetParam().logged)
        expected.insert(expected.end(), 2, "ERROR: Can't find file `data/none.dat` in packfile.");
    EXPECT_EQ(PackLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingEntry,
                         testing::Values(MissingCase{"level_2", 2, true, false},
                                         MissingCase{"level_3", 3, true, true},
                                         MissingCase{"level_4_logging_off", 4, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackDirTest, CloseFilesEmptiesTheDirectory) {
    ASSERT_TRUE(Open(HandWrittenPack()));
    dir_.CloseFiles();
    EXPECT_TRUE(dir_.files.empty());
    EXPECT_EQ(dir_.Find("a"), -1);
    EXPECT_EQ(dir_.GetFileSize(0), 0u);
    EXPECT_FALSE(Load("a"));
    ASSERT_TRUE(Open(HandWrittenPack()));
    EXPECT_EQ(Load("b"), TextBytes("xyz"));
}

}  // namespace
}  // namespace lumora::pack_test
