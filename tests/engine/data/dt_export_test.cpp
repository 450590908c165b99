// Exports of a data tree: picture chains, frame sets, frame chains, property records, animation runs,
// tile maps, and copies of pictures.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/data/dt_resource.h"
#include "engine/data/palette.h"
#include "engine/data/tile_map.h"
#include "tests/engine/data/dt_fixture.h"

namespace lumora::dt_test {
namespace {

// Sets position and depth and leaves the other fields at the defaults of DtBlock, so a test states
// just the values it checks.
DtBlock BlockAt(int16_t x, int16_t y, int32_t depth = 0) {
    DtBlock block;
    block.x = x;
    block.y = y;
    block.depth = depth;
    return block;
}

// Walks the next links from the given piece, so the result shows both which pieces are in a chain
// and their order. A null tree_ref is replaced by a text, because a std::string must not be built
// from a null pointer; a null picture gives an empty list.
std::vector<std::string> ChainNames(const Picture* picture) {
    std::vector<std::string> names;
    for (; picture; picture = picture->next)
        names.emplace_back(picture->tree_ref ? picture->tree_ref : "(null)");
    return names;
}

using DtExportTest = DtTest;

// Tries three kinds of child: a block gives a chain of one piece, a group gives a chain of its
// blocks, and a tile grid gives a named entry without flags or frame.
TEST_F(DtExportTest, EveryChildGivesOneEntry) {
    DtWriter tree;
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    tree.AddBlock(node, "one");
    DtWriter::NodeId two = tree.AddGroup(node, "two");
    tree.AddBlock(two, "p");
    tree.AddBlock(two, "q");
    tree.AddTileGrid(node, "g", {1, 1, {0}});
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(ChainNames(palette[0]), (std::vector<std::string>{"one"}));
    EXPECT_EQ(ChainNames(palette[1]), (std::vector<std::string>{"p", "q"}));
    // These blocks refer to no image, so the drawable flag does not depend on having a frame. It
    // follows the block's visible word, as PieceTakesItsBlock checks with a hidden block.
    EXPECT_EQ(palette[0]->flags, kPictureDrawable);
    EXPECT_EQ(palette[1]->next->flags, kPictureDrawable);
    EXPECT_STREQ(palette[2]->tree_ref, "g");
    EXPECT_EQ(palette[2]->flags, 0u);
    EXPECT_EQ(palette[2]->frame, nullptr);
    EXPECT_EQ(palette[2]->next, nullptr);
    EXPECT_STREQ(resource_.GetName(), "node");  // the cursor is back on the node
}

TEST_F(DtExportTest, GroupChainsItsFirstChildAndTheBlocksRightBehindIt) {
    DtWriter tree;
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    DtWriter::NodeId chain = tree.AddGroup(node, "chain");
    // The first child joins the chain whatever its kind, so this grid leads it. After it the chain
    // takes blocks until something else comes: a and b join, the frame set ends the run, and c
    // behind it is left out.
    tree.AddTileGrid(chain, "first", {0, 0, {}});
    tree.AddBlock(chain, "a");
    tree.AddBlock(chain, "b");
    tree.AddFrameSet(chain, 2);
    tree.AddBlock(chain, "c");
    DtWriter::NodeId frames_first = tree.AddGroup(node, "frames_first");
    // The value 9 would show up as the depth of the first piece if a frame set were read like a
    // block.
    tree.AddFrameSet(frames_first, 9);
    tree.AddBlock(frames_first, "d");
    tree.AddGroup(node, "empty");
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(ChainNames(palette[0]), (std::vector<std::string>{"first", "a", "b"}));
    EXPECT_EQ(palette[0]->flags, 0u);  // a grid has no visible word
    // A frame set's value is not a depth.
    EXPECT_EQ(palette[1]->depth, 0);
    // The block d has depth 0 and so takes the depth of the piece before it plus one: 0 + 1. With
    // the 9 taken as a depth it would be 10.
    EXPECT_EQ(palette[1]->next->depth, 1);
    // A group without children still gives its entry, named and not drawn.
    EXPECT_STREQ(palette[2]->tree_ref, "empty");
    EXPECT_EQ(palette[2]->flags, 0u);
    EXPECT_EQ(palette[2]->next, nullptr);
}

// One chain: the depths written into its blocks, and the depths its exported pieces must have in
// the same order.
struct DepthCase {
    const char* name;
    std::vector<int32_t> depths;
    std::vector<i32> expected;
};

// GoogleTest finds this overload by its name and argument type and prints the case by name when a
// test fails, instead of dumping the bytes of the struct.
void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class DtChainDepth : public DtTest, public testing::WithParamInterface<DepthCase> {};

// A depth of 0 means one more than the previous piece, counted from that piece's exported depth
// and not from its written one. So {0, 3, 0, 0} becomes 0, 3, 4, 5: the last 0 builds on the 4. A
// first piece has nothing before it and keeps its 0.
TEST_P(DtChainDepth, ZeroFollowsThePreviousPiece) {
    DtWriter tree;
    DtWriter::NodeId chain = tree.AddGroup(tree.AddGroup(DtWriter::kRoot, "node"), "chain");
    for (int32_t depth : GetParam().depths)
        tree.AddBlock(chain, "piece", BlockAt(0, 0, depth));
    ASSERT_TRUE(Load(tree));
    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    std::vector<i32> depths;
    for (const Picture* piece = palette[0]; piece; piece = piece->next)
        depths.push_back(piece->depth);
    EXPECT_EQ(depths, GetParam().expected);
}

// The case name becomes part of the test name, so it must be unique in this list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DtChainDepth,
                         testing::Values(DepthCase{"zero_zero", {0, 0}, {0, 1}},
                                         DepthCase{"five_zero", {5, 0}, {5, 6}},
                                         DepthCase{"set_between_zeros", {0, 3, 0, 0}, {0, 3, 4, 5}},
                                         DepthCase{"negative_zero", {-2, 0}, {-2, -1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DtExportTest, PieceTakesItsBlock) {
    DtWriter tree;
    tree.AddImage({0, 1, 2, 3, 4});
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    DtBlock block;
    block.depth = 12;
    // Above the range of a byte on purpose: the export clamps alpha to 0 through 255, so 300
    // becomes 255 here and the hidden block's -5 becomes 0.
    block.alpha = 300;
    block.pivot_x = 3;
    block.pivot_y = -4;
    block.angle = 30 << 16;
    block.scale_x = -0x10000;
    block.scale_y = 0x20000;
    block.x = 7;
    block.y = -8;
    block.red = 0x12;
    block.green = 0x34;
    block.blue = 0x56;
    tree.AddImageRef(tree.AddBlock(node, "full", block), 0);
    DtBlock hidden;
    hidden.visible = 0;
    hidden.alpha = -5;
    tree.AddBlock(node, "hidden", hidden);
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    ASSERT_EQ(palette.size(), 2u);
    const Picture& piece = *palette[0];
    EXPECT_EQ(piece.tag, 0);
    EXPECT_EQ(piece.flags, kPictureDrawable);
    // A piece with a single image points straight at the resource's own frame, without a copy.
    EXPECT_EQ(piece.frame, &resource_.frames[0]);
    EXPECT_EQ(piece.depth, 12);
    EXPECT_EQ(piece.alpha, 255);
    EXPECT_EQ(piece.offset_x, 3);
    EXPECT_EQ(piece.offset_y, -4);
    EXPECT_EQ(piece.angle, 30 << 16);
    EXPECT_EQ(piece.scale_x, -0x10000);
    EXPECT_EQ(piece.scale_y, 0x20000);
    EXPECT_EQ(piece.x, 7);
    EXPECT_EQ(piece.y, -8);
    // Four bits for each channel with alpha on top: the clamped alpha 0xFF gives F, and red 0x12,
    // green 0x34 and blue 0x56 give 1, 3 and 5.
    EXPECT_EQ(piece.color_mask, 0xF135u);
    EXPECT_EQ(piece.darkness, 0);
    EXPECT_STREQ(piece.tree_ref, "full");
    EXPECT_EQ(piece.tree_index, -1);
    EXPECT_EQ(piece.tree_link, nullptr);
    EXPECT_EQ(piece.next, nullptr);

    // Not visible: exported, but not drawn.
    EXPECT_EQ(palette[1]->flags, 0u);
    EXPECT_EQ(palette[1]->alpha, 0);
    EXPECT_EQ(palette[1]->frame, nullptr);
}

TEST_F(DtExportTest, PiecesWithSeveralImagesShareFrameChains) {
    DtWriter tree;
    // Image i starts at x = 8 * i, so a frame's x tells which image it came from even after the
    // frame was copied: x 24 is image 3.
    for (uint8_t i = 0; i < 12; ++i)
        tree.AddImage({0, static_cast<uint8_t>(i * 8), 0, 8, 8});
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    // Adds a block whose leading children are the given image references, in that order, and
    // returns its node so that a test can add more children behind them.
    auto block_with = [&](const char* name, std::vector<int32_t> images) {
        DtWriter::NodeId block = tree.AddBlock(node, name);
        for (int32_t image : images)
            tree.AddImageRef(block, image);
        return block;
    };
    block_with("first", {3, 4});
    block_with("same", {3, 4});
    block_with("swapped", {4, 3});
    block_with("longer", {3, 4, 5});
    // The reference -1 names no image and drops out. One image is left, so this piece needs no
    // chain and uses frames[2] itself.
    block_with("single", {-1, 2});
    // A chain holds at most ten images, so the last two are cut off and the expected x values end
    // at 72, which is image 9.
    block_with("twelve", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    DtWriter::NodeId late = block_with("late_ref", {6});
    tree.AddBlock(late, "inner");
    tree.AddImageRef(late, 7);  // not leading: ignored
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    ASSERT_EQ(palette.size(), 7u);
    auto rect_xs = [](const ImageFrame* frame) {
        std::vector<int> xs;
        for (; frame; frame = frame->next_variant)
            xs.push_back(frame->x);
        return xs;
    };
    // An equal list of images in the same order shares one chain, while another order or length
    // gets its own. The pointer is kept to compare it with the second piece's frame.
    const ImageFrame* chain = palette[0]->frame;
    EXPECT_EQ(rect_xs(chain), (std::vector<int>{24, 32}));
    EXPECT_NE(chain, &resource_.frames[3]);  // copies, linked in order
    EXPECT_EQ(palette[1]->frame, chain);
    EXPECT_EQ(rect_xs(palette[2]->frame), (std::vector<int>{32, 24}));
    EXPECT_EQ(rect_xs(palette[3]->frame), (std::vector<int>{24, 32, 40}));
    EXPECT_EQ(palette[4]->frame, &resource_.frames[2]);
    EXPECT_EQ(rect_xs(palette[5]->frame), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64, 72}));
    EXPECT_EQ(palette[6]->frame, &resource_.frames[6]);
    // One chain for {3, 4}, used twice, and one each for {4, 3}, {3, 4, 5} and the list cut to
    // ten. The two pieces with a single usable image add none.
    EXPECT_EQ(resource_.frame_chains.size(), 4u);
    // The original frames stay unlinked. A link set here would give a piece that uses frame 3
    // alone a second image it never named.
    EXPECT_EQ(resource_.frames[3].next_variant, nullptr);
}

TEST_F(DtExportTest, FrameSetsChainTheirPiecesWithImages) {
    DtWriter tree;
    tree.AddImage({});
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    // The animation's own position is added to that of its pieces, so a at (1, 2) ends at (101,
    // 52) and b at (3, 4) ends at (103, 54).
    DtWriter::NodeId walk = tree.AddAnimation(node, "walk", BlockAt(100, 50));
    DtWriter::NodeId first = tree.AddFrameSet(walk, 4);
    tree.AddImageRef(tree.AddBlock(first, "a", BlockAt(1, 2)), 0);
    // A block without an image reference is left out of a frame set's chain. The block after it
    // stays in, because its reference counts even though -1 names no image.
    tree.AddBlock(first, "no_image");
    tree.AddImageRef(tree.AddBlock(first, "b", BlockAt(3, 4)), -1);
    tree.AddFrameSet(tree.AddFrameSet(walk, 6), 9);  // nothing with images: no entry
    tree.AddTileGrid(walk, "after", {0, 0, {}});
    DtWriter::NodeId before = tree.AddAnimation(node, "before");
    tree.AddTileGrid(before, "plain", {0, 0, {}});
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node/walk", &palette));
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_EQ(ChainNames(palette[0]), (std::vector<std::string>{"a", "b"}));
    const Picture& a = *palette[0];
    const Picture& b = *a.next;
    EXPECT_EQ(FrameDisplayTime(a), 4);
    EXPECT_EQ(FrameDisplayTime(b), 4);
    EXPECT_EQ(a.x, 101);
    EXPECT_EQ(a.y, 52);
    EXPECT_EQ(b.x, 103);
    EXPECT_EQ(b.y, 54);
    EXPECT_EQ(a.frame, &resource_.frames[0]);
    EXPECT_EQ(b.frame, nullptr);  // its only reference names no image
    // Depth is counted over the pieces that were kept: b follows a directly and gets 0 + 1, so the
    // skipped block takes no step.
    EXPECT_EQ(b.depth, 1);
    // A named entry carries the value of the last frame set before it.
    EXPECT_STREQ(palette[1]->tree_ref, "after");
    // The value is 6, from the set directly under the animation, although that set gave no entry.
    // The 9 of the set nested inside it does not count.
    EXPECT_EQ(palette[1]->tree_index, 6);

    ASSERT_TRUE(resource_.ExportNode("node/before", &palette));
    // Exports append to the palette, so the single entry of this node comes third. No frame set
    // stands before it, hence the 0 below.
    ASSERT_EQ(palette.size(), 3u);
    EXPECT_EQ(palette[2]->tree_index, 0);
}

TEST_F(DtExportTest, PropertiesAreKeyedByTheCallersList) {
    DtWriter tree;
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "node");
    DtWriter::NodeId block = tree.AddBlock(node, "b");
    tree.AddProperty(block, "speed", DtPropertyType::kU16, 3);
    tree.AddNameProperty(block, "sound", "step");
    tree.AddProperty(block, "other", DtPropertyType::kI16, static_cast<uint32_t>(-2));
    ASSERT_TRUE(Load(tree));

    // The list ends with a null pointer. A record's key is the position of its name in this list,
    // which is independent of the order in the tree: speed is written first but gets key 1.
    const char* const keys[] = {"sound", "speed", nullptr};
    BlockArray<Picture> pieces;
    BlockArray<DtProperty> records;
    Palette palette;
    // ExportPictures works on the children of the node under the cursor, so the cursor has to be
    // moved there first.
    ASSERT_EQ(resource_.EnterPath("node"), 1);
    ASSERT_TRUE(resource_.ExportPictures(&palette, &pieces, &records, keys));
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(records.size(), 3u);
    // Pieces and records go into the arrays passed in; the resource's own array stays empty.
    EXPECT_EQ(resource_.pieces.size(), 0u);
    const DtProperty* p = palette[0]->tree_link;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, &records[0]);
    EXPECT_EQ(p->key, 1);
    EXPECT_EQ(p->type, kDtValueU16);
    EXPECT_EQ(p->value, 3u);
    p = p->next;
    EXPECT_EQ(p->key, 0);
    EXPECT_EQ(p->type, kDtValueName);
    EXPECT_STREQ(p->text, "step");
    p = p->next;
    // A name missing from the list still gives a record, with the key 0xFFFF. Its value holds the
    // raw bits of the number, so a signed one has to be cast back before it is compared.
    EXPECT_EQ(p->key, 0xFFFF);
    EXPECT_EQ(p->type, kDtValueI16);
    EXPECT_EQ(static_cast<i32>(p->value), -2);
    EXPECT_EQ(p->next, nullptr);

    // The resource's own export has no key list; the records outlive the nodes.
    Palette own;
    ASSERT_TRUE(resource_.ExportNode("node", &own));
    resource_.FreeTree();
    EXPECT_EQ(own[0]->tree_link->key, 0xFFFF);
    EXPECT_STREQ(own[0]->tree_link->next->text, "step");
    EXPECT_STREQ(own[0]->tree_ref, "b");
}

// Covers a repeated name, where the earlier position wins, and the three cases that give 0xFFFF: a
// name not in the list, a null name and a null list.
TEST(FindNameIndex, GivesThePositionOfTheFirstEqualName) {
    const char* const keys[] = {"a", "b", "a", nullptr};
    EXPECT_EQ(FindNameIndex(keys, "a"), 0);
    EXPECT_EQ(FindNameIndex(keys, "b"), 1);
    EXPECT_EQ(FindNameIndex(keys, "c"), 0xFFFF);
    EXPECT_EQ(FindNameIndex(keys, nullptr), 0xFFFF);
    EXPECT_EQ(FindNameIndex(nullptr, "a"), 0xFFFF);
}

// Each animation becomes a run of a head entry with its name, its frames, and a null entry that
// ends it. An animation without children still gives the head and the null. The plain block
// between the animations is passed over.
TEST_F(DtExportTest, AnimationsBecomeNamedRuns) {
    DtWriter tree;
    DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, "anims");
    DtWriter::NodeId walk = tree.AddAnimation(node, "walk");
    tree.AddBlock(walk, "w1");
    tree.AddBlock(walk, "w2");
    tree.AddBlock(node, "skipped");
    DtWriter::NodeId idle = tree.AddAnimation(node, "idle");
    tree.AddBlock(idle, "i1");
    tree.AddAnimation(node, "none");
    tree.AddGroup(DtWriter::kRoot, "childless");
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportAnimation("anims", &palette));
    EXPECT_STREQ(resource_.GetName(), "anims");
    std::vector<std::string> entries;
    // The palette holds null entries as run ends, so an entry has to be tested before its name is
    // read.
    for (const Picture* entry : palette)
        entries.emplace_back(!entry ? "null" : entry->tree_ref);
    EXPECT_EQ(entries,
              (std::vector<std::string>{"walk", "w1", "w2", "null", "idle", "i1", "null", "none", "null"}));
    EXPECT_EQ(palette[0]->flags, kPictureAnimationHead);
    EXPECT_EQ(palette[1]->flags, kPictureDrawable);
    // The result is the address of the head's slot in the palette, not the picture, so a caller
    // can step on through the frames up to the null.
    EXPECT_EQ(palette.FindByName("idle"), &palette[4]);
    EXPECT_EQ(palette.FindByName("walk"), &palette[0]);
    EXPECT_EQ(palette.FindByName("w1"), nullptr);  // a frame, not a head
    EXPECT_EQ(palette.FindByName("absent"), nullptr);
    EXPECT_EQ(palette.FindByName(nullptr), nullptr);

    EXPECT_FALSE(resource_.ExportAnimation("childless", &palette));
    EXPECT_FALSE(resource_.ExportAnimation("missing", &palette));
    // Both failed exports added nothing: the runs take 4, 3 and 2 entries.
    EXPECT_EQ(palette.size(), 9u);
}

TEST_F(DtExportTest, ExportsAppendAndLookupsFindTheFirstMatch) {
    DtWriter tree;
    for (const char* group : {"first", "second"}) {
        DtWriter::NodeId node = tree.AddGroup(DtWriter::kRoot, group);
        // Both animations are called run, and the frame inside carries the name of its group, so
        // the frame shows which of the two a lookup found.
        tree.AddBlock(tree.AddAnimation(node, "run"), group);
    }
    DtWriter::NodeId empty = tree.AddGroup(DtWriter::kRoot, "empty");
    tree.AddGroup(empty, "leaf");
    ASSERT_TRUE(Load(tree));

    Palette palette;
    ASSERT_TRUE(resource_.ExportAnimation("first", &palette));
    ASSERT_TRUE(resource_.ExportAnimation("second", &palette));
    // Two runs of three entries: head, frame and null.
    ASSERT_EQ(palette.size(), 6u);
    Picture** run = palette.FindByName("run");
    ASSERT_EQ(run, &palette[0]);
    EXPECT_STREQ(run[1]->tree_ref, "first");

    // A node without children exports nothing and succeeds; no cursor or no path fails.
    ASSERT_TRUE(resource_.ExportNode("empty/leaf", &palette));
    EXPECT_EQ(palette.size(), 6u);
    EXPECT_FALSE(resource_.ExportNode("empty/none", &palette));
    // Without a current node there are no children to export, so the call reports failure instead
    // of an empty success.
    resource_.cursor = kDtNone;
    EXPECT_FALSE(
        resource_.ExportPictures(&palette, &resource_.pieces, &resource_.exported_properties, nullptr));
}

TEST_F(DtExportTest, TileMapTakesTheLayerAndItsGrid) {
    DtWriter tree;
    DtWriter::NodeId loc = tree.AddGroup(DtWriter::kRoot, "1x2x0");
    // The grid is written with its row count first: 2 rows of 3 cells, so the map must come out 3
    // wide and 2 high.
    tree.AddTileGrid(tree.AddBlock(loc, "floor", BlockAt(10, 20, 7)), "floor_grid",
                     {2, 3, {1, 2, 3, 4, 5, 0xFFFF}});
    tree.AddBlock(loc, "misc");
    // The first child of this layer is a block instead of a grid, which makes the export of the
    // layer fail.
    tree.AddBlock(tree.AddBlock(loc, "objects"), "not_a_grid");
    ASSERT_TRUE(Load(tree));

    Palette tiles;
    TileMap map;
    ASSERT_TRUE(resource_.ExportTileMap("1x2x0/floor", &map, &tiles));
    EXPECT_STREQ(resource_.GetName(), "floor");
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(std::vector<u16>(map.cells, map.cells + 6), (std::vector<u16>{1, 2, 3, 4, 5, 0xFFFF}));
    // Cells lie row by row, at y * width + x: (2, 0) is index 2 with value 3, and (0, 1) is index
    // 3 with value 4.
    EXPECT_EQ(map.cells[map.CellIndex(2, 0)], 3);
    EXPECT_EQ(map.cells[map.CellIndex(0, 1)], 4);
    EXPECT_STREQ(map.dt_name.c_str(), "floor");
    EXPECT_STREQ(map.gr_name.c_str(), "floor_grid");
    EXPECT_EQ(map.depth, 7);
    EXPECT_EQ(map.x, 10);
    EXPECT_EQ(map.y, 20);
    EXPECT_EQ(map.palette, &tiles);
    EXPECT_EQ(map.tile_width, 24);
    EXPECT_EQ(map.tile_height, 24);
    EXPECT_EQ(map.bounds.x, 10);
    EXPECT_EQ(map.bounds.y, 20);
    // Three tiles of 24 pixels make 72, and two make 48. The corner is the layer's own position.
    EXPECT_EQ(map.bounds.width, 72);
    EXPECT_EQ(map.bounds.height, 48);

    // A layer without children leaves the map as it was, but still hands it the palette.
    TileMap childless;
    Palette other;
    ASSERT_TRUE(resource_.ExportTileMap("1x2x0/misc", &childless, &other));
    EXPECT_EQ(childless.cells, nullptr);
    EXPECT_EQ(childless.width, 0);
    EXPECT_TRUE(childless.dt_name.empty());
    EXPECT_EQ(childless.palette, &other);

    EXPECT_FALSE(resource_.ExportTileMap("1x2x0/objects", &childless, &other));
    EXPECT_FALSE(resource_.ExportTileMap("1x2x0/absent", &childless, &other));
}

TEST_F(DtExportTest, CopiedPicturesAreDarkerChainsOfTheirOwn) {
    DtWriter tree;
    DtWriter::NodeId chain = tree.AddGroup(tree.AddGroup(DtWriter::kRoot, "node"), "chain");
    tree.AddBlock(chain, "a", BlockAt(1, 1));
    tree.AddBlock(chain, "b", BlockAt(2, 2));
    ASSERT_TRUE(Load(tree));
    Palette palette;
    ASSERT_TRUE(resource_.ExportNode("node", &palette));
    Picture* source = palette[0];
    // Set close to the limit of 16, so that the copy has to stop there, while the first piece at 0
    // shows the plain step of 5.
    source->next->darkness = 14;
    u32 pieces_before = resource_.pieces.size();

    Picture* copy = resource_.CopyPicture(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    // The copies are stored in the resource's own piece array, one for each piece of the source
    // chain.
    EXPECT_EQ(resource_.pieces.size(), pieces_before + 2);
    EXPECT_EQ(ChainNames(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(copy->next, source->next);
    EXPECT_EQ(copy->darkness, 5);
    EXPECT_EQ(copy->next->darkness, 16);  // 14 + 5 stops at black
    EXPECT_EQ(copy->next->x, 2);
    // The copy must not write back into the chain it was made from.
    EXPECT_EQ(source->darkness, 0);
    EXPECT_EQ(source->next->darkness, 14);
    EXPECT_EQ(resource_.CopyPicture(nullptr), nullptr);
}

// Each channel keeps its upper four bits and the lower four are dropped without rounding, so 0x0F
// becomes 0. The second case gives 8 for alpha, then F, 0 and F.
TEST(Color8888To4444, KeepsTheHighNibbles) {
    EXPECT_EQ(Color8888To4444(0x12, 0x34, 0x56, 0xFF), 0xF135);
    EXPECT_EQ(Color8888To4444(0xFF, 0x0F, 0xF0, 0x80), 0x8F0F);
}

}  // namespace
}  // namespace lumora::dt_test
