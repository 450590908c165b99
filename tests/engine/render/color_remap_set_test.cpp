// ColorRemapSet: reading "_plt.dat" sets by hand-written bytes, names, caps and refusals; ColorTable's
// lookup and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/byte_stream.h"
#include "engine/render/color_remap.h"
#include "engine/render/color_table.h"
#include "engine/system/system.h"
#include "host/testing.h"
#include "tests/engine/system/log_reader.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/bytes.h"
#include "tools/gamedata/color_remap_writer.h"

namespace lumora {
namespace {

using gamedata::Bytes;
using gamedata::test::Join;

Bytes Name(const std::string& name) {
    Bytes field(name.begin(), name.end());
    field.resize(ColorRemapSet::kHeaderSize, 0);
    return field;
}

ByteStream StreamOf(const Bytes& bytes) {
    ByteStream stream;
    stream.WriteBytes(bytes.data(), static_cast<u32>(bytes.size()));
    return stream;  // the position is left at the end
}

std::vector<u32> From(const ColorRemap& remap) {
    return std::vector<u32>(remap.from, remap.from + remap.count);
}

std::vector<u32> To(const ColorRemap& remap) {
    return std::vector<u32>(remap.to, remap.to + remap.count);
}

class ColorRemapSetTest : public testing::Test {
protected:
    void SetUp() override { system_.Init("Duskmere", 0x10000); }
    void TearDown() override {
        system_.Shutdown();
        host::test::ResetAll();
    }

    std::vector<std::string> ErrorLines() const { return test::ErrorLines(test::ReadLogLines(folder_)); }

    host::test::TempProgramFolder folder_;
    System system_;
    ColorRemapSet set_;
};

TEST_F(ColorRemapSetTest, ReadsNamesThenRemapsFromTheStart) {
    ByteStream stream = StreamOf(Join({
        {0x02, 0x00, 0x00, 0x00},  // two remaps
        Name("skin-human"),
        Name("hair"),
        {0x02, 0x00, 0x00, 0x00},  // skin-human: two pairs
        {0x01, 0x00, 0xFF, 0x00},
        {0x02, 0x00, 0xFF, 0x00},
        {0x00, 0x10, 0xFF, 0x00},
        {0x00, 0x20, 0xFF, 0x00},
        {0x00, 0x00, 0x00, 0x00},  // hair: none
    }));
    ASSERT_TRUE(set_.Load(stream));
    ASSERT_EQ(set_.count, 2);
    EXPECT_STREQ(set_.NameOf(0), "skin-human");
    EXPECT_STREQ(set_.NameOf(1), "hair");
    EXPECT_STREQ(set_.NameOf(2), "");
    EXPECT_STREQ(set_.NameOf(-1), "");
    const ColorRemap* skin = set_.Find("skin-human");
    ASSERT_EQ(skin, &set_.remaps[0]);
    EXPECT_EQ(From(*skin), (std::vector<u32>{0x00FF0001, 0x00FF0002}));
    EXPECT_EQ(To(*skin), (std::vector<u32>{0x00FF1000, 0x00FF2000}));
    EXPECT_EQ(set_.Find("hair"), &set_.remaps[1]);
    EXPECT_EQ(set_.remaps[1].count, 0);
    EXPECT_EQ(set_.Find("skin"), nullptr);
    EXPECT_EQ(set_.Find(nullptr), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ColorRemapSetTest, ReloadReplacesTheSet) {
    ByteStream first = StreamOf(gamedata::WriteColorRemapSet({{"a", {1}, {2}}, {"b", {3}, {4}}}));
    ByteStream second = StreamOf(gamedata::WriteColorRemapSet({{"c", {5, 6}, {7, 8}}}));
    ASSERT_TRUE(set_.Load(first));
    ASSERT_TRUE(set_.Load(second));
    ASSERT_EQ(set_.count, 1);
    EXPECT_EQ(set_.Find("a"), nullptr);
    EXPECT_EQ(To(*set_.Find("c")), (std::vector<u32>{7, 8}));
}

TEST_F(ColorRemapSetTest, RemapOfMoreThan256PairsKeeps256AndTheNextRemapStillReads) {
    gamedata::ColorRemapEntry wide{"wide", {}, {}};
    for (u32 i = 0; i < 300; ++i) {
        wide.from.push_back(i);
        wide.to.push_back(0x00FF0000 | i);
    }
    ByteStream stream =
        StreamOf(gamedata::WriteColorRemapSet({wide, {"after", {0x11}, {0x22}}}, gamedata::WriteMode::kRaw));
    ASSERT_TRUE(set_.Load(stream));
    const ColorRemap* kept = set_.Find("wide");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->count, 256);
    EXPECT_EQ(kept->capacity, 256);
    EXPECT_EQ(kept->from[255], 255u);
    EXPECT_EQ(kept->to[255], 0x00FF00FFu);
    EXPECT_EQ(To(*set_.Find("after")), (std::vector<u32>{0x22}));
}

struct RemapRefusal {
    const char* name;
    Bytes bytes;
    const char* reason;
};

class RemapSetRefusal : public ColorRemapSetTest, public testing::WithParamInterface<RemapRefusal> {};

TEST_P(RemapSetRefusal, LeavesTheSetEmptyWithAnErrorLine) {
    ByteStream good = StreamOf(gamedata::WriteColorRemapSet({{"old", {1}, {2}}}));
    ASSERT_TRUE(set_.Load(good));
    ByteStream stream = StreamOf(GetParam().bytes);
    EXPECT_FALSE(set_.Load(stream));
    EXPECT_EQ(set_.count, 0);
    EXPECT_EQ(set_.remaps, nullptr);
    EXPECT_EQ(set_.Find("old"), nullptr);
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{std::string("ERROR: Can't read colour remap set: ") +
                                                      GetParam().reason}));
}

Bytes OnePair() {
    return gamedata::WriteColorRemapSet({{"skin", {1}, {2}}});
}

Bytes Cut(Bytes bytes, size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemapSetRefusal,
    testing::Values(RemapRefusal{"empty", {}, "remaps past the end"},
                    RemapRefusal{"count_past_the_names",
                                 Join({{0x03, 0x00, 0x00, 0x00}, Name("a"), Name("b")}),
                                 "remaps past the end"},
                    RemapRefusal{"huge_count", {0xFF, 0xFF, 0xFF, 0xFF}, "remaps past the end"},
                    RemapRefusal{"name_without_terminator",
                                 gamedata::WriteColorRemapSet({{std::string(40, 'n'), {}, {}}},
                                                              gamedata::WriteMode::kRaw),
                                 "name without its terminator"},
                    RemapRefusal{"pair_count_cut", Cut(OnePair(), 10), "remaps past the end"},
                    RemapRefusal{"replacements_cut", Cut(OnePair(), 1), "colours past the end"},
                    RemapRefusal{"pair_count_past_the_end",
                                 Join({{0x01, 0x00, 0x00, 0x00}, Name("a"), {0x00, 0x00, 0x00, 0x40}}),
                                 "colours past the end"}),
    [](const auto& info) { return info.param.name; });

TEST(ColorTable, ResizeCapsAt256AndStartsZeroed) {
    ColorTable table;
    table.Resize(300);
    EXPECT_EQ(table.capacity, 256);
    EXPECT_EQ(table.count, 256);
    EXPECT_EQ(table.colors[255], 0u);
    table.Resize(-4);
    EXPECT_EQ(table.capacity, 0);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.colors, nullptr);
}

TEST(ColorTable, FindOrAddFindsTheFirstAppendsWhileThereIsRoomAndRefusesWhenFull) {
    ColorTable table;
    table.Resize(3);
    table.count = 0;
    EXPECT_EQ(table.FindOrAdd(0x00FF1234), 0);
    EXPECT_EQ(table.FindOrAdd(0x00FF5678), 1);
    table.colors[2] = 0x00FF1234;  // a duplicate behind the first
    table.count = 3;
    EXPECT_EQ(table.FindOrAdd(0x00FF1234), 0);
    EXPECT_EQ(table.FindOrAdd(0x00FF9999), -1);
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(std::vector<u32>(table.colors, table.colors + 3),
              (std::vector<u32>{0x00FF1234, 0x00FF5678, 0x00FF1234}));
}

}  // namespace
}  // namespace lumora
