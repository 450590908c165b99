// Pack writer: byte layout, compression choice, entry limits and the raw pack's fields.
#include "tools/gamedata/pack_writer.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/bzip2.h"
#include "tools/gamedata/pack_cases.h"
#include "tools/gamedata/pack_format.h"

namespace gamedata {
namespace {

using test::Put;

// Appends a 64-byte directory entry: the nine bytes of sizes and method, the name, zeros up to 64.
void PutEntry(Bytes& out, std::initializer_list<uint8_t> sizes_and_method, std::string_view name) {
    size_t start = out.size();
    Put(out, sizes_and_method);
    out.insert(out.end(), name.begin(), name.end());
    out.resize(start + 64, 0);
}

// What `bzip2 -1` writes for 100 bytes of 'a'.
const Bytes kHundredAsBzip2 = {0x42, 0x5a, 0x68, 0x31, 0x31, 0x41, 0x59, 0x26, 0x53, 0x59, 0x8a, 0x57, 0x21,
                               0xbd, 0x00, 0x00, 0x02, 0x01, 0x00, 0x60, 0x00, 0x20, 0x00, 0x21, 0x00, 0x82,
                               0x0b, 0x17, 0x72, 0x45, 0x38, 0x50, 0x90, 0x8a, 0x57, 0x21, 0xbd};

TEST(PackWriter, WritesSortedDirectoryThenDataByteForByte) {
    const std::string hundred_a(100, 'a');
    PackWriter pack;
    ASSERT_TRUE(pack.Add("b/run.txt", TextBytes(hundred_a)));
    ASSERT_TRUE(pack.Add("\xC3\xA9", TextBytes("z")));
    ASSERT_TRUE(pack.Add("empty", {}));
    ASSERT_TRUE(pack.Add("a.bin", Bytes{1, 2, 3}));
    ASSERT_TRUE(pack.Add("A", TextBytes(hundred_a), PackWriter::Compression::kStored));

    Bytes expected;
    Put(expected, {'L', 'M', 'P', 'K', 0, 0, 5, 0});
    PutEntry(expected, {100, 0, 0, 0, 100, 0, 0, 0, 0}, "A");
    PutEntry(expected, {3, 0, 0, 0, 3, 0, 0, 0, 0}, "a.bin");
    PutEntry(expected, {37, 0, 0, 0, 100, 0, 0, 0, 1}, "b/run.txt");
    PutEntry(expected, {0, 0, 0, 0, 0, 0, 0, 0, 0}, "empty");
    PutEntry(expected, {1, 0, 0, 0, 1, 0, 0, 0, 0}, "\xC3\xA9");
    expected.insert(expected.end(), hundred_a.begin(), hundred_a.end());
    Put(expected, {1, 2, 3});
    expected.insert(expected.end(), kHundredAsBzip2.begin(), kHundredAsBzip2.end());
    Put(expected, {'z'});

    EXPECT_EQ(pack.Write(), expected);
}

TEST(PackWriter, OutputDependsOnlyOnTheEntries) {
    const Bytes noise = NoiseText(3000, 7);
    PackWriter forward, backward;
    forward.Add("x/1", noise);
    forward.Add("x/2", TextBytes("two"));
    forward.Add("y", {});
    backward.Add("y", {});
    backward.Add("x/2", TextBytes("two"));
    backward.Add("x/1", noise);
    EXPECT_EQ(forward.Write(), backward.Write());
    EXPECT_EQ(forward.Write(), WriteRawPack(forward.Build()));
}

TEST(PackWriter, CompressesLargeEntriesWithBlockSizeOne) {
    const Bytes large = NoiseText(kPackMaxUnpackedSize, 3);
    PackWriter pack;
    pack.Add("large", large);
    const RawPackEntry compressed = pack.Build().entries.at(0);

    EXPECT_EQ(compressed.method, kPackBzip2);
    EXPECT_EQ(compressed.unpacked_size, large.size());
    EXPECT_EQ(compressed.packed_size, compressed.data.size());
    EXPECT_LT(compressed.packed_size, compressed.unpacked_size);
    ASSERT_GE(compressed.data.size(), 4u);
    EXPECT_EQ(Bytes(compressed.data.begin(), compressed.data.begin() + 4), TextBytes("BZh1"));

    Bytes decoded(large.size());
    unsigned int room = static_cast<unsigned int>(decoded.size());
    ASSERT_EQ(
        BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(decoded.data()), &room,
                                   const_cast<char*>(reinterpret_cast<const char*>(compressed.data.data())),
                                   compressed.packed_size, 0, 0),
        BZ_OK);
    EXPECT_EQ(decoded, large);
}

// 300 bytes: `scattered` bytes that do not repeat, then 'z's.
Bytes PartlyScattered(size_t scattered) {
    Bytes data(300, 'z');
    for (size_t i = 0; i < scattered; ++i)
        data[i] = static_cast<uint8_t>(i * 167);
    return data;
}

TEST(PackWriter, StoresAnEntryWhoseStreamIsNotSmaller) {
    const Bytes same_size = PartlyScattered(177), one_smaller = PartlyScattered(178);
    Bytes stream;
    ASSERT_TRUE(Bzip2Compress(same_size, Bzip2Bound(300), stream));
    ASSERT_EQ(stream.size(), 300u) << "premise: the stream is as long as the data";
    ASSERT_TRUE(Bzip2Compress(one_smaller, Bzip2Bound(300), stream));
    ASSERT_EQ(stream.size(), 299u) << "premise: the stream is one byte shorter than the data";

    PackWriter pack;
    pack.Add("one", TextBytes("x"));
    pack.Add("one_smaller", one_smaller);
    pack.Add("same_size", same_size);
    pack.Add("stored_by_request", one_smaller, PackWriter::Compression::kStored);
    const RawPack raw = pack.Build();
    ASSERT_EQ(raw.entries.size(), 4u);

    EXPECT_EQ(raw.entries[1].method, kPackBzip2);
    EXPECT_EQ(raw.entries[1].packed_size, 299u);
    EXPECT_EQ(raw.entries[1].data, stream);
    for (size_t i : {0, 2, 3}) {
        EXPECT_EQ(raw.entries[i].method, kPackStored) << i;
        EXPECT_EQ(raw.entries[i].packed_size, raw.entries[i].unpacked_size) << i;
    }
    EXPECT_EQ(raw.entries[2].data, same_size);
}

struct AddCase {
    const char* name;
    std::string entry_name;
    size_t size;
    bool added;
};

void PrintTo(const AddCase& add, std::ostream* out) {
    *out << add.name;
}

class PackWriterAdd : public testing::TestWithParam<AddCase> {};

TEST_P(PackWriterAdd, ChecksNameAndSize) {
    PackWriter pack;
    ASSERT_TRUE(pack.Add("taken", {}));
    std::string error;
    EXPECT_EQ(pack.Add(GetParam().entry_name, Bytes(GetParam().size, 'q'), PackWriter::Compression::kStored,
                       &error),
              GetParam().added);
    EXPECT_EQ(error.empty(), GetParam().added) << error;
    EXPECT_EQ(pack.EntryCount(), GetParam().added ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackWriterAdd,
                         testing::Values(AddCase{"longest_name", std::string(54, 'n'), 1, true},
                                         AddCase{"name_too_long", std::string(55, 'n'), 1, false},
                                         AddCase{"empty_name", "", 1, false},
                                         AddCase{"zero_in_name", std::string("a\0b", 3), 1, false},
                                         AddCase{"duplicate", "taken", 1, false},
                                         AddCase{"exactly_1mib", "big", kPackMaxUnpackedSize, true},
                                         AddCase{"over_1mib", "big", kPackMaxUnpackedSize + 1, false}),
                         [](const auto& info) { return info.param.name; });

TEST(PackWriter, HoldsAtMost2047EntriesAndRemovesByName) {
    PackWriter pack;
    for (int i = 0; i < 2047; ++i)
        ASSERT_TRUE(pack.Add("e" + std::to_string(i), {}));
    EXPECT_FALSE(pack.Add("one_more", {}));
    EXPECT_EQ(pack.Build().entries.size(), 2047u);

    EXPECT_TRUE(pack.Remove("e5"));
    EXPECT_FALSE(pack.Remove("e5"));
    EXPECT_FALSE(pack.Contains("e5"));
    EXPECT_TRUE(pack.Add("one_more", TextBytes("now there is room")));
    EXPECT_TRUE(pack.Contains("one_more"));
}

TEST(RawPack, WritesEveryFieldAsGiven) {
    RawPack raw;
    raw.magic = {'X', 'Y', 'Z', 'W'};
    raw.unused = 0xBEEF;
    raw.count = 0x0800;
    RawPackEntry entry;
    entry.packed_size = 0x01020304;
    entry.unpacked_size = 0xA0B0C0D0;
    entry.method = 7;
    entry.name = PackNameField(std::string(60, 'n'));
    entry.data = {9, 8};
    raw.entries = {entry, entry};
    raw.entries[1].name = PackNameField("ab");
    raw.entries[1].name.back() = 0x5A;
    raw.entries[1].data = {};

    Bytes expected;
    Put(expected, {'X', 'Y', 'Z', 'W', 0xEF, 0xBE, 0x00, 0x08});
    PutEntry(expected, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0, 7}, std::string(55, 'n'));
    PutEntry(expected, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0, 7}, "ab");
    expected.back() = 0x5A;
    Put(expected, {9, 8});
    EXPECT_EQ(WriteRawPack(raw), expected);

    raw.count.reset();
    EXPECT_EQ(WriteRawPack(raw)[6], 2);
}

}  // namespace
}  // namespace gamedata
