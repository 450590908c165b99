// ".dt" writer: chunk layout of every node kind, name interning, raw overrides, and the checks.
#include "tools/gamedata/dt_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/gamedata/test_bytes.h"

namespace gamedata {
namespace {

using test::Join;

constexpr size_t kRootFixedPart = 16;

// The chunks written inside the root after its fixed part.
Bytes RootChildren(const DtWriter& tree) {
    Bytes payload = tree.RootPayload();
    return Bytes(payload.begin() + kRootFixedPart, payload.end());
}

TEST(DtWriter, WritesImageListNameTableAndRoot) {
    DtWriter tree;
    tree.AddImage({1, 2, 3, 4, 5});
    DtBlock block;
    block.x = 3;
    block.y = -2;
    DtWriter::NodeId button = tree.AddBlock(DtWriter::kRoot, "btn", block);
    tree.AddProperty(button, "kind", DtPropertyType::kU16, 0xFFFF);
    tree.AddImageRef(button, 0);

    Bytes expected = Join({
        {0x06, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00},  // image list, 9 bytes
        {0x01, 0x00, 0x00, 0x00},                          // one entry
        {0x01, 0x02, 0x03, 0x04, 0x05},                    // image 1, x 2, y 3, w 4, h 5
        {0x08, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00},  // name table, 18 bytes
        {0x03, 0x00, 0x00, 0x00},                          // three names
        {0x04},
        TextBytes("root"),
        {0x03},
        TextBytes("btn"),
        {0x04},
        TextBytes("kind"),
        {0x0A, 0x00, 0x00, 0x00, 0x62, 0x00, 0x00, 0x00},  // root group, 98 bytes
        Bytes(8, 0),                                       // two words not read
        {0x00, 0x00, 0x00, 0x00},                          // name 0
        {0x01, 0x00, 0x00, 0x00},                          // visible, not read
        {0x0B, 0x00, 0x00, 0x00, 0x4A, 0x00, 0x00, 0x00},  // block, 74 bytes
        Bytes(8, 0),
        {0x01, 0x00, 0x00, 0x00},                          // name 1
        {0x00, 0x00, 0x00, 0x00},                          // depth
        {0xFF, 0x00},                                      // alpha
        {0x00, 0x00, 0x00, 0x00},                          // pivot x, y
        {0x01, 0x00},                                      // visible
        {0x00, 0x00, 0x00, 0x00},                          // angle
        {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00},  // scale x, y 1.0
        {0x03, 0x00, 0xFE, 0xFF},                          // x 3, y -2
        {0x00, 0xFF, 0xFF, 0xFF},                          // not read, colour mask white
        {0x10, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00},  // property list, 10 bytes
        {0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},  // u16 named "kind"
        {0xFF, 0xFF},
        {0x0C, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},  // image reference
        {0x00, 0x00, 0x00, 0x00},
    });
    EXPECT_EQ(tree.Write(), expected);
}

struct NodeCase {
    const char* name;
    std::function<void(DtWriter&)> add;
    Bytes expected;  // the node's chunk inside the root
};

class DtNodeChunk : public testing::TestWithParam<NodeCase> {};

TEST_P(DtNodeChunk, MatchesTheHandWrittenChunk) {
    DtWriter tree;
    GetParam().add(tree);
    EXPECT_EQ(RootChildren(tree), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DtNodeChunk,
    testing::Values(
        NodeCase{"hidden_group", [](DtWriter& t) { t.AddGroup(DtWriter::kRoot, "g", 0); },
                 Join({{0x0A, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}, Bytes(8, 0),
                       {0x01, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}})},
        NodeCase{"animation_with_every_block_field",
                 [](DtWriter& t) {
                     DtBlock block;
                     block.depth = -3;
                     block.alpha = 300;
                     block.pivot_x = 5;
                     block.pivot_y = -1;
                     block.visible = 0;
                     block.angle = 90 << 16;
                     block.scale_x = -0x10000;
                     block.scale_y = 0x8000;
                     block.x = 0x1234;
                     block.y = 7;
                     block.red = 0x10;
                     block.green = 0x20;
                     block.blue = 0x30;
                     t.AddAnimation(DtWriter::kRoot, "walk", block);
                 },
                 Join({{0x0D, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00}, Bytes(8, 0),
                       {0x01, 0x00, 0x00, 0x00},
                       {0xFD, 0xFF, 0xFF, 0xFF},  // depth -3
                       {0x2C, 0x01},              // alpha 300, kept for the reader to clamp
                       {0x05, 0x00, 0xFF, 0xFF},  // pivot 5, -1
                       {0x00, 0x00},              // not visible
                       {0x00, 0x00, 0x5A, 0x00},  // 90 degrees
                       {0x00, 0x00, 0xFF, 0xFF},  // scale x -1.0
                       {0x00, 0x80, 0x00, 0x00},  // scale y 0.5
                       {0x34, 0x12, 0x07, 0x00},  // x, y
                       {0x00, 0x10, 0x20, 0x30}})},
        NodeCase{"image_reference_to_none", [](DtWriter& t) { t.AddImageRef(DtWriter::kRoot, -1); },
                 Join({{0x0C, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}})},
        NodeCase{"frame_set", [](DtWriter& t) { t.AddFrameSet(DtWriter::kRoot, 5); },
                 Join({{0x0E, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00}, Bytes(8, 0),
                       {0x05, 0x00, 0x00, 0x00}})},
        NodeCase{"tile_grid_row_by_row",
                 [](DtWriter& t) { t.AddTileGrid(DtWriter::kRoot, "tiles", {2, 3, {1, 2, 3, 4, 5, 0xFFFF}}); },
                 Join({{0x0F, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00}, Bytes(8, 0),
                       {0x01, 0x00, 0x00, 0x00},  // name
                       {0x02, 0x00, 0x00, 0x00},  // rows
                       {0x03, 0x00, 0x00, 0x00},  // columns
                       {0x01, 0x00, 0x02, 0x00, 0x03, 0x00},  // row 0
                       {0x04, 0x00, 0x05, 0x00, 0xFF, 0xFF}})},
        NodeCase{"property_of_every_type",
                 [](DtWriter& t) {
                     t.AddNameProperty(DtWriter::kRoot, "a", "b");
                     t.AddProperty(DtWriter::kRoot, "a", DtPropertyType::kU16, 0xBEEF);
                     t.AddProperty(DtWriter::kRoot, "a", DtPropertyType::kU32, 0x01020304);
                     t.AddProperty(DtWriter::kRoot, "a", DtPropertyType::kU32B, 0xA0B0C0D0);
                     t.AddProperty(DtWriter::kRoot, "a", DtPropertyType::kI16, static_cast<uint32_t>(-1));
                 },
                 Join({{0x10, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00},
                       {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
                       {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xEF, 0xBE},
                       {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01},
                       {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xD0, 0xC0, 0xB0, 0xA0},
                       {0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF}})},
        NodeCase{"opaque_chunk", [](DtWriter& t) { t.AddOpaqueChunk(DtWriter::kRoot, 99, {0xAB}); },
                 Join({{0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, {0xAB}})}),
    [](const auto& info) { return info.param.name; });

TEST(DtWriter, PropertiesPrecedeChildrenAndChildrenKeepTheirOrder) {
    DtWriter tree;
    DtWriter::NodeId group = tree.AddGroup(DtWriter::kRoot, "g");
    tree.AddFrameSet(group, 1);
    tree.AddFrameSet(group, 2);
    tree.AddProperty(group, "p", DtPropertyType::kU32, 9);
    Bytes children = RootChildren(tree);
    size_t group_fixed = 8 + 16;
    EXPECT_EQ(test::U32At(children, group_fixed), kDtProperties);
    size_t first_frame = group_fixed + 8 + 12;
    EXPECT_EQ(test::U32At(children, first_frame), kDtFrameSet);
    EXPECT_EQ(test::U32At(children, first_frame + 8 + 8), 1u);
    EXPECT_EQ(test::U32At(children, first_frame + 20 + 8 + 8), 2u);
}

TEST(DtWriter, InternsEveryNameOnce) {
    DtWriter tree;
    EXPECT_EQ(tree.InternName("root"), 0u);
    DtWriter::NodeId a = tree.AddBlock(DtWriter::kRoot, "idle");
    tree.AddAnimation(a, "idle");
    tree.AddNameProperty(a, "next", "idle");
    EXPECT_EQ(tree.names(), (std::vector<std::string>{"root", "idle", "next"}));
    EXPECT_EQ(tree.InternName("next"), 2u);
}

TEST(DtWriter, ChunkIsTypeSizePayload) {
    EXPECT_EQ(DtWriter::Chunk(8, {0x01, 0x02}),
              (Bytes{0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02}));
}

TEST(DtWriterRaw, ShortBlockWritesOnlyItsFirstBytes) {
    DtWriter tree(WriteMode::kRaw);
    DtWriter::NodeId block = tree.AddBlock(DtWriter::kRoot, "b");
    tree.AddImageRef(block, 0);
    tree.Raw(block).block_bytes = 20;
    Bytes children = RootChildren(tree);
    EXPECT_EQ(test::U32At(children, 4), 12u + 20 + 12);
    EXPECT_EQ(test::U32At(children, 8 + 12 + 20), kDtImageRef);
}

TEST(DtWriterRaw, SizeDeltaMovesTheChunkEndButNotItsBytes) {
    DtWriter tree(WriteMode::kRaw);
    DtWriter::NodeId frames = tree.AddFrameSet(DtWriter::kRoot, 1);
    tree.Raw(frames).size_delta = 1000;
    DtWriter::NodeId later = tree.AddFrameSet(DtWriter::kRoot, 2);
    tree.Raw(later).size_delta = -4;
    Bytes children = RootChildren(tree);
    ASSERT_EQ(children.size(), 2u * (8 + 12));
    EXPECT_EQ(test::U32At(children, 4), 1012u);
    EXPECT_EQ(test::U32At(children, 20 + 4), 8u);
    tree.Raw(DtWriter::kRoot).size_delta = 1;
    Bytes whole = tree.Write();
    size_t root_at = whole.size() - 8 - kRootFixedPart - children.size();
    EXPECT_EQ(test::U32At(whole, root_at + 4), kRootFixedPart + children.size() + 1);
}

TEST(DtWriterRaw, NameIndexAndTrailingBytesAreWrittenAsGiven) {
    DtWriter tree(WriteMode::kRaw);
    DtWriter::NodeId group = tree.AddGroup(DtWriter::kRoot, "g");
    tree.Raw(group).name_index = 99;
    tree.Raw(group).trailing = {0xEE, 0xEE, 0xEE};
    Bytes children = RootChildren(tree);
    EXPECT_EQ(test::U32At(children, 4), 16u + 3);
    EXPECT_EQ(test::U32At(children, 8 + 8), 99u);
    EXPECT_EQ(Bytes(children.end() - 3, children.end()), (Bytes{0xEE, 0xEE, 0xEE}));
}

TEST(DtWriterRaw, WritesWhatTheCheckedModeRefuses) {
    DtWriter tree(WriteMode::kRaw);
    std::string long_name(30, 'n');
    tree.AddGroup(DtWriter::kRoot, long_name);
    tree.AddImageRef(DtWriter::kRoot, 5);
    tree.AddTileGrid(DtWriter::kRoot, "grid", {100, 100, {1, 2}});
    tree.AddProperty(DtWriter::kRoot, "p", static_cast<DtPropertyType>(9), 0);
    Bytes names = tree.NameTablePayload();
    EXPECT_EQ(names[4 + 5], 30);
    Bytes children = RootChildren(tree);
    // The unknown property type has no value: its record is the 8-byte head alone.
    EXPECT_EQ(test::U32At(children, 0), kDtProperties);
    EXPECT_EQ(test::U32At(children, 4), 8u);
    EXPECT_NO_THROW(tree.Write());
}

TEST(DtWriterRaw, NameTableCanFollowTheRoot) {
    DtWriter tree(WriteMode::kRaw);
    tree.AddGroup(DtWriter::kRoot, "late");
    Bytes file = Join({DtWriter::Chunk(kDtImageList, tree.ImageListPayload()),
                       DtWriter::Chunk(kDtGroup, tree.RootPayload()),
                       DtWriter::Chunk(kDtNameTable, tree.NameTablePayload())});
    EXPECT_EQ(test::U32At(file, 12), kDtGroup);
    EXPECT_EQ(test::U32At(file, file.size() - tree.NameTablePayload().size() - 8), kDtNameTable);
}

struct DtFault {
    const char* name;
    std::function<void(DtWriter&)> act;
};

class DtCheckedMode : public testing::TestWithParam<DtFault> {};

TEST_P(DtCheckedMode, Refuses) {
    DtWriter tree;
    EXPECT_THROW(GetParam().act(tree), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DtCheckedMode,
    testing::Values(
        DtFault{"name_longer_than_its_slot",
                [](DtWriter& t) { t.AddGroup(DtWriter::kRoot, std::string(24, 'n')); }},
        DtFault{"name_with_zero_byte",
                [](DtWriter& t) { t.AddGroup(DtWriter::kRoot, std::string("a\0b", 3)); }},
        DtFault{"image_reference_outside_the_list",
                [](DtWriter& t) {
                    t.AddImage({});
                    t.AddImageRef(DtWriter::kRoot, 1);
                    t.Write();
                }},
        DtFault{"grid_cells_short",
                [](DtWriter& t) {
                    t.AddTileGrid(DtWriter::kRoot, "g", {2, 2, {0, 0, 0}});
                }},
        DtFault{"grid_side_over_16_bits",
                [](DtWriter& t) {
                    t.AddTileGrid(DtWriter::kRoot, "g", {0x10000, 0, {}});
                }},
        DtFault{"unknown_property_type",
                [](DtWriter& t) { t.AddProperty(DtWriter::kRoot, "p", static_cast<DtPropertyType>(6), 0); }},
        DtFault{"u16_property_too_large",
                [](DtWriter& t) { t.AddProperty(DtWriter::kRoot, "p", DtPropertyType::kU16, 0x10000); }},
        DtFault{"i16_property_too_large",
                [](DtWriter& t) { t.AddProperty(DtWriter::kRoot, "p", DtPropertyType::kI16, 0x8000); }},
        DtFault{"name_property_of_a_missing_name",
                [](DtWriter& t) { t.AddProperty(DtWriter::kRoot, "p", DtPropertyType::kName, 50); }},
        DtFault{"opaque_chunk_of_a_node_type",
                [](DtWriter& t) { t.AddOpaqueChunk(DtWriter::kRoot, 11, {}); }},
        DtFault{"more_names_than_keys_address",
                [](DtWriter& t) {
                    while (t.names().size() < DtWriter::kMaxNames)
                        t.InternName(std::to_string(t.names().size()));
                    t.InternName("one_more");
                }},
        DtFault{"raw_override", [](DtWriter& t) { t.Raw(DtWriter::kRoot); }},
        DtFault{"missing_parent", [](DtWriter& t) { t.AddFrameSet(7, 0); }}),
    [](const auto& info) { return info.param.name; });

TEST(DtWriter, HoldsAtMostTheNodesSixteenBitLinksAddress) {
    DtWriter tree;
    while (tree.node_count() < DtWriter::kMaxNodes)
        tree.AddFrameSet(DtWriter::kRoot, 0);
    EXPECT_THROW(tree.AddFrameSet(DtWriter::kRoot, 0), std::invalid_argument);

    DtWriter raw(WriteMode::kRaw);
    while (raw.node_count() <= DtWriter::kMaxNodes)
        raw.AddFrameSet(DtWriter::kRoot, 0);
    EXPECT_EQ(raw.node_count(), DtWriter::kMaxNodes + 1);
}

}  // namespace
}  // namespace gamedata
