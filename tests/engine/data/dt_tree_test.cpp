// Reading ".dt" files: chunks into linked nodes, names, blocks, property lists, damaged data that is
// tolerated, and malformed trees that are refused.
#include "engine/data/dt_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/engine/data/dt_fixture.h"
#include "tests/tools/gamedata/test_bytes.h"

namespace lumora::dt_test {
namespace {

using gamedata::test::Join;

Bytes ChunkOf(uint32_t type, const Bytes& payload) {
    return DtWriter::Chunk(type, payload);
}

// A whole file from the writer's sections, with the name table placed as given.
Bytes TreeWithNamesAt(const DtWriter& tree, bool names_first) {
    Bytes images = ChunkOf(gamedata::kDtImageList, tree.ImageListPayload());
    Bytes names = ChunkOf(gamedata::kDtNameTable, tree.NameTablePayload());
    Bytes root = ChunkOf(gamedata::kDtGroup, tree.RootPayload());
    return names_first ? Join({images, names, root}) : Join({images, root, names});
}

using DtTreeTest = DtTest;

TEST_F(DtTreeTest, NodesAreLinkedInCreationOrder) {
    DtWriter tree;
    tree.AddImage({0, 0, 0, 4, 4});
    DtWriter::NodeId group = tree.AddGroup(DtWriter::kRoot, "g");
    tree.AddBlock(group, "b");
    tree.AddImageRef(group, 0);
    tree.AddProperty(group, "p", DtPropertyType::kU32, 7);
    tree.AddFrameSet(DtWriter::kRoot, 3);
    ASSERT_TRUE(Load(tree));
    EXPECT_TRUE(ErrorLines().empty());

    ASSERT_EQ(resource_.node_count, 5u);
    const DtNode* n = resource_.nodes;
    EXPECT_EQ(resource_.root, 0);
    EXPECT_EQ(resource_.cursor, 0);
    EXPECT_STREQ(n[0].name, "root");
    EXPECT_EQ(n[0].parent, kDtNone);
    EXPECT_EQ(n[0].first_child, 1);

    // The group holds a block and an image reference, and one property list.
    EXPECT_EQ(n[1].kind, kDtNodeGroup);
    EXPECT_STREQ(n[1].name, "g");
    EXPECT_EQ(n[1].visible, 1);
    EXPECT_EQ(n[1].parent, 0);
    EXPECT_EQ(n[1].first_child, 2);
    EXPECT_EQ(n[1].next_sibling, 4);
    EXPECT_EQ(n[2].kind, kDtNodeBlock);
    EXPECT_EQ(n[2].parent, 1);
    EXPECT_EQ(n[2].prev_sibling, kDtNone);
    EXPECT_EQ(n[2].next_sibling, 3);
    EXPECT_EQ(n[3].kind, kDtNodeImageRef);
    EXPECT_EQ(n[3].name, nullptr);
    EXPECT_EQ(n[3].value, 0u);
    EXPECT_EQ(n[3].prev_sibling, 2);
    EXPECT_EQ(n[3].next_sibling, kDtNone);
    EXPECT_EQ(n[3].first_child, kDtNone);
    ASSERT_NE(n[1].properties, nullptr);
    EXPECT_STREQ(resource_.NameAt(n[1].properties->key), "p");
    EXPECT_EQ(n[1].properties->type, kDtValueU32);
    EXPECT_EQ(n[1].properties->value, 7u);
    EXPECT_EQ(n[1].properties->next, nullptr);
    EXPECT_EQ(n[2].properties, nullptr);

    EXPECT_EQ(n[4].kind, kDtNodeFrameSet);
    EXPECT_EQ(n[4].value, 3u);
    EXPECT_EQ(n[4].prev_sibling, 1);
    EXPECT_EQ(n[4].parent, 0);
}

TEST_F(DtTreeTest, NameTableAfterTheRootLeavesNodesWithoutNames) {
    DtWriter tree;
    DtWriter::NodeId late = tree.AddBlock(DtWriter::kRoot, "late");
    tree.AddProperty(late, "p", DtPropertyType::kU16, 1);
    ASSERT_TRUE(Load(TreeWithNamesAt(tree, false)));
    EXPECT_TRUE(ErrorLines().empty());
    ASSERT_EQ(resource_.node_count, 2u);
    EXPECT_EQ(resource_.nodes[0].name, nullptr);
    EXPECT_EQ(resource_.nodes[1].name, nullptr);
    EXPECT_EQ(resource_.nodes[1].properties->key, 0xFFFF);
    EXPECT_EQ(resource_.name_count, 3u);  // the table itself was read
    EXPECT_EQ(resource_.EnterPath("late"), 0);
}

TEST_F(DtTreeTest, BlockFieldsAreReadFieldByField) {
    DtWriter tree;
    DtBlock block;
    block.depth = -70000;
    block.alpha = 300;
    block.pivot_x = -3;
    block.pivot_y = 4;
    block.visible = 2;
    block.angle = 45 << 16;
    block.scale_x = -0x8000;
    block.scale_y = 0x30000;
    block.x = -100;
    block.y = 200;
    block.red = 0x12;
    block.green = 0x34;
    block.blue = 0x56;
    tree.AddAnimation(DtWriter::kRoot, "a", block);
    ASSERT_TRUE(Load(tree));
    const DtNode& n = resource_.nodes[1];
    EXPECT_EQ(n.kind, kDtNodeAnimation);
    EXPECT_EQ(n.depth(), -70000);
    EXPECT_EQ(n.alpha, 300);
    EXPECT_EQ(n.offset_x, -3);
    EXPECT_EQ(n.offset_y, 4);
    EXPECT_EQ(n.visible, 2);
    EXPECT_EQ(n.angle, 45 << 16);
    EXPECT_EQ(n.scale_x, -0x8000);
    EXPECT_EQ(n.scale_y, 0x30000);
    EXPECT_EQ(n.x, -100);
    EXPECT_EQ(n.y, 200);
    EXPECT_EQ(n.red, 0x12);
    EXPECT_EQ(n.green, 0x34);
    EXPECT_EQ(n.blue, 0x56);
}

TEST_F(DtTreeTest, ShortBlockKeepsTheDefaults) {
    DtWriter tree(WriteMode::kRaw);
    DtBlock block;
    block.depth = 9;
    block.alpha = 10;
    block.scale_x = 0x20000;
    block.red = 0xFF;
    DtWriter::NodeId short_block = tree.AddBlock(DtWriter::kRoot, "short", block);
    tree.Raw(short_block).block_bytes = 20;
    ASSERT_TRUE(Load(tree));
    EXPECT_TRUE(ErrorLines().empty());
    const DtNode& n = resource_.nodes[1];
    EXPECT_STREQ(n.name, "short");
    EXPECT_EQ(n.depth(), 0);
    EXPECT_EQ(n.alpha, 255);
    EXPECT_EQ(n.visible, 0);
    EXPECT_EQ(n.scale_x, kFixedOne);
    EXPECT_EQ(n.scale_y, kFixedOne);
    EXPECT_EQ(n.red, 0);
}

TEST_F(DtTreeTest, GridCellsAreKeptRowByRow) {
    DtWriter tree;
    tree.AddTileGrid(DtWriter::kRoot, "tiles", {2, 3, {1, 2, 3, 4, 5, 0xFFFF}});
    ASSERT_TRUE(Load(tree));
    const DtNode& grid = resource_.nodes[1];
    EXPECT_EQ(grid.kind, kDtNodeGrid);
    EXPECT_EQ(grid.grid_rows, 2);
    EXPECT_EQ(grid.grid_columns, 3);
    ASSERT_NE(grid.grid_cells_by_row, nullptr);
    EXPECT_EQ(std::vector<u16>(grid.grid_cells_by_row, grid.grid_cells_by_row + 6),
              (std::vector<u16>{1, 2, 3, 4, 5, 0xFFFF}));
}

TEST_F(DtTreeTest, NamesLongerThanTheirSlotAreCut) {
    DtWriter tree(WriteMode::kRaw);
    tree.AddGroup(DtWriter::kRoot, "abcdefghijklmnopqrstuvwxyz0123");
    tree.AddGroup(DtWriter::kRoot, "after");
    ASSERT_TRUE(Load(tree));
    EXPECT_STREQ(resource_.nodes[1].name, "abcdefghijklmnopqrstuvw");
    EXPECT_STREQ(resource_.nodes[2].name, "after");
}

struct PropertyCase {
    const char* name;
    DtPropertyType file_type;
    uint32_t file_value;
    u16 type;
    u32 value;
};

void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class DtPropertyRecord : public DtTest, public testing::WithParamInterface<PropertyCase> {};

TEST_P(DtPropertyRecord, IsStoredByItsFileType) {
    DtWriter tree;
    tree.InternName("text");
    tree.AddProperty(DtWriter::kRoot, "key", GetParam().file_type, GetParam().file_value);
    ASSERT_TRUE(Load(tree));
    const DtProperty* record = resource_.nodes[0].properties;
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(resource_.NameAt(record->key), "key");
    EXPECT_EQ(record->type, GetParam().type);
    EXPECT_EQ(record->value, GetParam().value);
    if (record->type == kDtValueName)
        EXPECT_STREQ(record->text, "text");
    else
        EXPECT_EQ(record->text, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DtPropertyRecord,
    testing::Values(PropertyCase{"name", DtPropertyType::kName, 1, kDtValueName, 1},
                    PropertyCase{"u16_zero_extended", DtPropertyType::kU16, 0xFFFF, kDtValueU16, 65535},
                    PropertyCase{"u32", DtPropertyType::kU32, 0x80000001, kDtValueU32, 0x80000001},
                    PropertyCase{"u32_second_kind", DtPropertyType::kU32B, 5, kDtValueU32B, 5},
                    PropertyCase{"i16_sign_extended", DtPropertyType::kI16, 0xFFFFFFFF, kDtValueI16,
                                 0xFFFFFFFF}),
    [](const auto& info) { return info.param.name; });

TEST_F(DtTreeTest, PropertyRecordsOfOtherTypesAreDroppedAndChunksAppend) {
    DtWriter tree(WriteMode::kRaw);
    tree.AddProperty(DtWriter::kRoot, "first", DtPropertyType::kU32, 1);
    tree.AddProperty(DtWriter::kRoot, "odd", static_cast<DtPropertyType>(9), 0);
    tree.AddProperty(DtWriter::kRoot, "second", DtPropertyType::kU16, 2);
    // A second property chunk after the children, with a record cut short by the chunk's end.
    Bytes more;
    gamedata::PutU32(more, 3);
    gamedata::PutU32(more, tree.InternName("third"));
    gamedata::PutU32(more, 3);
    gamedata::PutU32(more, 3);
    gamedata::PutU32(more, tree.InternName("first"));
    gamedata::PutU16(more, 4);
    tree.AddFrameSet(DtWriter::kRoot, 0);
    tree.Raw(DtWriter::kRoot).trailing = ChunkOf(gamedata::kDtProperties, more);
    ASSERT_TRUE(Load(tree));
    std::vector<std::string> keys;
    for (const DtProperty* p = resource_.nodes[0].properties; p; p = p->next)
        keys.emplace_back(resource_.NameAt(p->key));
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "second", "third"}));
}

// Damage the reader gets through: it reads what is there and keeps defaults for the rest.
struct TolerableCase {
    const char* name;
    std::function<Bytes()> file;
    std::function<void(const DtResource&)> check;
};

void PrintTo(const TolerableCase& c, std::ostream* os) {
    *os << c.name;
}

class DtDamagedTree : public DtTest, public testing::WithParamInterface<TolerableCase> {};

TEST_P(DtDamagedTree, IsReadAsFarAsItGoes) {
    ASSERT_TRUE(Load(GetParam().file()));
    EXPECT_TRUE(ErrorLines().empty());
    GetParam().check(resource_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DtDamagedTree,
    testing::Values(
        TolerableCase{"root_size_past_the_end",
                      [] {
                          DtWriter tree(WriteMode::kRaw);
                          tree.AddGroup(DtWriter::kRoot, "a");
                          tree.Raw(DtWriter::kRoot).size_delta = 1000;
                          return tree.Write();
                      },
                      [](const DtResource& r) {
                          ASSERT_EQ(r.node_count, 2u);
                          EXPECT_STREQ(r.nodes[1].name, "a");
                      }},
        TolerableCase{"child_past_its_parent_ends_the_parent",
                      [] {
                          DtWriter tree(WriteMode::kRaw);
                          DtWriter::NodeId outer = tree.AddGroup(DtWriter::kRoot, "outer");
                          DtWriter::NodeId inner = tree.AddGroup(outer, "inner");
                          tree.Raw(inner).size_delta = 40;  // over the sibling below, inside the root
                          tree.AddFrameSet(outer, 1);
                          tree.AddGroup(DtWriter::kRoot, "next");
                          return tree.Write();
                      },
                      [](const DtResource& r) {
                          // The inner payload is cut at the outer one's end, which takes the frame set
                          // in; the root goes on behind the outer group.
                          ASSERT_EQ(r.node_count, 5u);
                          EXPECT_STREQ(r.nodes[2].name, "inner");
                          EXPECT_EQ(r.nodes[2].next_sibling, kDtNone);
                          EXPECT_EQ(r.nodes[3].kind, kDtNodeFrameSet);
                          EXPECT_EQ(r.nodes[3].parent, 2);
                          EXPECT_STREQ(r.nodes[4].name, "next");
                          EXPECT_EQ(r.nodes[4].parent, 0);
                          EXPECT_EQ(r.nodes[1].next_sibling, 4);
                      }},
        TolerableCase{"short_group_and_frame_set",
                      [] {
                          Bytes group = Join({Bytes(8, 0), {0, 0, 0, 0}});  // no visible word
                          Bytes frames = Bytes(8, 0);                       // no value
                          Bytes root = Join({Bytes(16, 0), ChunkOf(10, group), ChunkOf(14, frames)});
                          return Join({ChunkOf(8, Join({{1, 0, 0, 0, 1}, gamedata::TextBytes("r")})),
                                       ChunkOf(10, root)});
                      },
                      [](const DtResource& r) {
                          ASSERT_EQ(r.node_count, 3u);
                          EXPECT_EQ(r.nodes[1].visible, 0);
                          EXPECT_EQ(r.nodes[2].value, 0u);
                      }},
        TolerableCase{"names_cut_by_the_end",
                      [] {
                          // Five names announced at the end of the file, two present, the third cut.
                          Bytes names = Join({{5, 0, 0, 0},
                                              {1},
                                              gamedata::TextBytes("a"),
                                              {2},
                                              gamedata::TextBytes("bc"),
                                              {9},
                                              gamedata::TextBytes("d")});
                          return Join({ChunkOf(10, Bytes(16, 0)), ChunkOf(8, names)});
                      },
                      [](const DtResource& r) {
                          ASSERT_EQ(r.name_count, 5u);
                          EXPECT_STREQ(r.NameAt(0), "a");
                          EXPECT_STREQ(r.NameAt(1), "bc");
                          EXPECT_STREQ(r.NameAt(2), "");
                          EXPECT_STREQ(r.NameAt(4), "");
                          EXPECT_EQ(r.NameAt(5), nullptr);
                      }},
        TolerableCase{
            "image_list_cut_by_the_end",
            [] {
                // Three entries announced at the end of the file, one and a half present.
                return Join({ChunkOf(10, Bytes(16, 0)), ChunkOf(6, {3, 0, 0, 0, 7, 1, 2, 3, 4, 8, 1})});
            },
            [](const DtResource& r) {
                ASSERT_EQ(r.frame_count, 1u);
                EXPECT_EQ(r.frames[0].x, 1);
                EXPECT_EQ(r.frames[0].y, 2);
                EXPECT_EQ(r.frames[0].w, 3);
                EXPECT_EQ(r.frames[0].h, 4);
                EXPECT_EQ(r.frames[0].image.Get(), nullptr);
            }},
        TolerableCase{"other_chunks_and_a_short_tail",
                      [] {
                          DtWriter tree;
                          tree.AddOpaqueChunk(DtWriter::kRoot, 99, {1, 2, 3});
                          tree.AddBlock(DtWriter::kRoot, "b");
                          return Join({ChunkOf(7, {1, 2}), tree.Write(), {1, 2, 3, 4, 5, 6, 7}});
                      },
                      [](const DtResource& r) {
                          ASSERT_EQ(r.node_count, 2u);
                          EXPECT_EQ(r.nodes[0].first_child, 1);
                          EXPECT_STREQ(r.nodes[1].name, "b");
                      }}),
    [](const auto& info) { return info.param.name; });

// Trees the reader refuses: each fails its load with one "ERROR: " line naming the reason, and the
// resource is left empty.
struct MalformedCase {
    const char* name;
    std::function<Bytes()> file;
    const char* reason;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class DtMalformedTree : public DtTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(DtMalformedTree, IsRefusedWithAnErrorLine) {
    EXPECT_FALSE(Load(GetParam().file()));
    std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(std::string("ERROR: Bad data tree `tree.dt`: ") + GetParam().reason, 0), 0u)
        << errors[0];
    EXPECT_EQ(resource_.node_count, 0u);
    EXPECT_EQ(resource_.name_count, 0u);
    EXPECT_EQ(resource_.frame_count, 0u);
    EXPECT_EQ(resource_.GetKind(), -1);
    EXPECT_EQ(resource_.EnterRoot(), 0);
}

Bytes WithRaw(const std::function<void(DtWriter&)>& build) {
    DtWriter tree(WriteMode::kRaw);
    build(tree);
    return tree.Write();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DtMalformedTree,
    testing::Values(
        MalformedCase{"node_name_outside_the_table",
                      [] {
                          return WithRaw(
                              [](DtWriter& t) { t.Raw(t.AddBlock(DtWriter::kRoot, "b")).name_index = 2; });
                      },
                      "name index outside the name table"},
        MalformedCase{"grid_name_outside_the_table",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              t.Raw(t.AddTileGrid(DtWriter::kRoot, "g", {1, 1, {0}})).name_index = 0x10000;
                          });
                      },
                      "name index outside the name table"},
        MalformedCase{"property_key_outside_the_table",
                      [] {
                          DtWriter tree;
                          tree.AddProperty(DtWriter::kRoot, "p", DtPropertyType::kU32, 1);
                          Bytes file = tree.Write();
                          file[file.size() - 8] = 7;  // the record's name index
                          return file;
                      },
                      "name index outside the name table"},
        MalformedCase{"property_text_outside_the_table",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              t.InternName("p");
                              t.AddProperty(DtWriter::kRoot, "p", DtPropertyType::kName, 40);
                          });
                      },
                      "name index outside the name table"},
        MalformedCase{"image_reference_outside_the_list",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              t.AddImage({});
                              t.AddImageRef(t.AddBlock(DtWriter::kRoot, "b"), 1);
                          });
                      },
                      "image reference outside the image list"},
        MalformedCase{"image_reference_past_the_entries_present",
                      [] {
                          // Three entries announced at the end of the file, one present; entry 1 is asked
                          // for.
                          DtWriter tree(WriteMode::kRaw);
                          tree.AddImageRef(tree.AddBlock(DtWriter::kRoot, "b"), 1);
                          return Join({ChunkOf(8, tree.NameTablePayload()), ChunkOf(10, tree.RootPayload()),
                                       ChunkOf(6, {3, 0, 0, 0, 0, 0, 0, 1, 1})});
                      },
                      "image reference outside the image list"},
        MalformedCase{"grid_cells_past_the_chunk",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              t.AddTileGrid(DtWriter::kRoot, "g", {100, 100, {1, 2}});
                          });
                      },
                      "grid cells past the end of their chunk"},
        MalformedCase{"grid_side_beyond_16_bits",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              t.AddTileGrid(DtWriter::kRoot, "g", {0x10000, 0, {}});
                          });
                      },
                      "grid side beyond 16 bits"},
        MalformedCase{"more_names_than_keys_address",
                      [] {
                          return Join({ChunkOf(8, {0x00, 0x00, 0x01, 0x00}), ChunkOf(10, Bytes(16, 0))});
                      },
                      "more names than 16-bit keys address"},
        MalformedCase{"second_name_table",
                      [] {
                          DtWriter tree;
                          return Join({ChunkOf(8, tree.NameTablePayload()), tree.Write()});
                      },
                      "second name table"},
        MalformedCase{"second_image_list",
                      [] {
                          DtWriter tree;
                          return Join({ChunkOf(6, tree.ImageListPayload()), tree.Write()});
                      },
                      "second image list"},
        MalformedCase{"second_root",
                      [] {
                          DtWriter tree;
                          return Join({tree.Write(), ChunkOf(10, tree.RootPayload())});
                      },
                      "second root"},
        MalformedCase{"more_nodes_than_links_address",
                      [] {
                          return WithRaw([](DtWriter& t) {
                              while (t.node_count() <= kDtMaxNodes)
                                  t.AddImageRef(DtWriter::kRoot, -1);
                          });
                      },
                      "more nodes than 16-bit links address"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DtTreeTest, HoldsAsManyNodesAsSixteenBitLinksAddress) {
    DtWriter tree;
    while (tree.node_count() < kDtMaxNodes)
        tree.AddImageRef(DtWriter::kRoot, -1);
    ASSERT_TRUE(Load(tree));
    ASSERT_EQ(resource_.node_count, kDtMaxNodes);
    const DtNode& last = resource_.nodes[kDtMaxNodes - 1];
    EXPECT_EQ(last.prev_sibling, kDtMaxNodes - 2);
    EXPECT_EQ(last.next_sibling, kDtNone);
    EXPECT_EQ(resource_.nodes[kDtMaxNodes - 2].next_sibling, kDtMaxNodes - 1);
}

}  // namespace
}  // namespace lumora::dt_test
