// DtResource: pack names and image names of Init, the cursor moves, EnterPath, FreeTree and a second Init.
#include "engine/data/dt_resource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/data/dt_fixture.h"

namespace lumora::dt_test {
namespace {

// root
//   a          (group)
//     b        (block)
//       img    (image reference)
//     c        (grid)
//   b          (group, no children)
//   d          (frame set has no name; an animation here)
DtWriter PathTree() {
    // The index constants below follow this layout with the root as 0, so a node added here shifts
    // the indices behind it. The name b appears twice on purpose, under a and at the top level, to
    // tell a search among children from one among siblings.
    DtWriter tree;
    tree.AddImage({});
    DtWriter::NodeId a = tree.AddGroup(DtWriter::kRoot, "a");
    tree.AddImageRef(tree.AddBlock(a, "b"), 0);
    tree.AddTileGrid(a, "c", {1, 1, {0}});
    tree.AddGroup(DtWriter::kRoot, "b");
    tree.AddAnimation(DtWriter::kRoot, "d");
    return tree;
}

// Node indices of PathTree.
constexpr u16 kA = 1, kAB = 2, kImg = 3, kAC = 4, kB = 5, kD = 6;

using DtResourceTest = DtTest;

TEST_F(DtResourceTest, CursorMovesStopWhereNothingIs) {
    ASSERT_TRUE(Load(PathTree()));
    EXPECT_EQ(resource_.cursor, 0);
    // The root has neither a parent nor siblings. A move that finds nothing returns 0 and leaves
    // the cursor where it was.
    EXPECT_EQ(resource_.EnterParent(), 0);
    EXPECT_EQ(resource_.NextSibling(), 0);
    EXPECT_EQ(resource_.cursor, 0);
    EXPECT_EQ(resource_.EnterChild(), 1);
    EXPECT_EQ(resource_.cursor, kA);
    EXPECT_EQ(resource_.PrevSibling(), 0);
    EXPECT_EQ(resource_.NextSibling(), 1);
    EXPECT_EQ(resource_.NextSibling(), 1);
    EXPECT_EQ(resource_.cursor, kD);
    EXPECT_EQ(resource_.NextSibling(), 0);
    EXPECT_EQ(resource_.EnterChild(), 0);
    EXPECT_EQ(resource_.cursor, kD);
    EXPECT_EQ(resource_.PrevSibling(), 1);
    EXPECT_EQ(resource_.cursor, kB);
    EXPECT_EQ(resource_.NextSibling(), 1);
    EXPECT_EQ(resource_.FirstSibling(), 1);
    EXPECT_EQ(resource_.cursor, kA);
    // Already on the first sibling, which still counts as success, unlike PrevSibling at the same
    // place.
    EXPECT_EQ(resource_.FirstSibling(), 1);
    EXPECT_EQ(resource_.cursor, kA);
    EXPECT_EQ(resource_.EnterParent(), 1);
    EXPECT_EQ(resource_.cursor, 0);
    EXPECT_EQ(resource_.EnterRoot(), 1);
}

// Despite its name, the method compares the cursor's own node first and then the siblings after
// it. It neither looks back nor goes down into children, and a miss leaves the cursor in place.
TEST_F(DtResourceTest, EnterChildByNameSearchesFollowingSiblingsOnly) {
    ASSERT_TRUE(Load(PathTree()));
    resource_.cursor = kB;
    // The node a stands before b, so a search that starts at b cannot reach it.
    EXPECT_EQ(resource_.EnterChildByName("a"), 0);
    EXPECT_EQ(resource_.cursor, kB);
    EXPECT_EQ(resource_.EnterChildByName("d"), 1);
    EXPECT_EQ(resource_.cursor, kD);
    EXPECT_EQ(resource_.EnterChildByName("d"), 1);  // the cursor itself counts
    EXPECT_EQ(resource_.EnterChildByName(nullptr), 0);
    resource_.cursor = kA;
    EXPECT_EQ(resource_.EnterChildByName("b"), 1);
    EXPECT_EQ(resource_.cursor, kB);  // the top-level b, not a's child
}

// A path, the result EnterPath must give, and the node it must stop on.
struct PathCase {
    const char* path;
    i32 result;
    u16 cursor;  // where the cursor ends
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << (c.path ? c.path : "(null)") << '"';
}

class DtEnterPath : public DtTest, public testing::WithParamInterface<PathCase> {};

// Starts deep in the tree, at the image reference, to show that a path is followed from the top
// level and not from the cursor. Only the null and the empty path leave the cursor on that start
// node.
TEST_P(DtEnterPath, EndsWhereThePathLeads) {
    ASSERT_TRUE(Load(PathTree()));
    resource_.cursor = kImg;
    EXPECT_EQ(resource_.EnterPath(GetParam().path), GetParam().result);
    EXPECT_EQ(resource_.cursor, GetParam().cursor);
}

// A trailing slash, as in "a/", enters the first child and succeeds. In "a//b" the empty part in
// the middle matches no name, so the search stops on that same child and fails. "a/b/img" stops on
// the image reference, which has no name to match, and "root" fails because paths begin below the
// root.
INSTANTIATE_TEST_SUITE_P(Paths, DtEnterPath,
                         testing::Values(PathCase{"a/b", 1, kAB}, PathCase{"a/c", 1, kAC},
                                         PathCase{"a/", 1, kAB}, PathCase{"a", 1, kA}, PathCase{"d", 1, kD},
                                         PathCase{"b", 1, kB}, PathCase{"", 0, kImg},
                                         PathCase{nullptr, 0, kImg},
                                         // Failures leave the cursor where the search stopped.
                                         PathCase{"x", 0, kA}, PathCase{"a/x", 0, kAB},
                                         PathCase{"b/x", 0, kB}, PathCase{"a//b", 0, kAB},
                                         PathCase{"/a", 0, kA}, PathCase{"a/b/img", 0, kImg},
                                         PathCase{"root", 0, kA}));

TEST_F(DtResourceTest, GetKindAndGetNameDescribeTheCursor) {
    ASSERT_TRUE(Load(PathTree()));
    // Pairs of node index and expected kind; the root counts as a group. PathTree has no frame
    // set, so kind 5 has a test of its own.
    const std::pair<u16, i32> kinds[] = {{0, 1}, {kAB, 2}, {kImg, 3}, {kD, 4}, {kAC, 6}};
    for (auto [node, kind] : kinds) {
        resource_.cursor = node;
        EXPECT_EQ(resource_.GetKind(), kind) << node;
    }
    resource_.cursor = kAC;
    EXPECT_STREQ(resource_.GetName(), "c");
    resource_.cursor = kImg;
    // An image reference has no name, so a caller has to expect null even with the cursor on a
    // valid node.
    EXPECT_EQ(resource_.GetName(), nullptr);
    resource_.cursor = kDtNone;
    EXPECT_EQ(resource_.GetKind(), -1);
    EXPECT_EQ(resource_.GetName(), nullptr);
}

TEST_F(DtResourceTest, FrameSetKindIsFive) {
    DtWriter tree;
    tree.AddFrameSet(DtWriter::kRoot, 4);
    ASSERT_TRUE(Load(tree));
    ASSERT_EQ(resource_.EnterChild(), 1);
    EXPECT_EQ(resource_.GetKind(), 5);
}

TEST_F(DtResourceTest, InitLooksUpTheLowerCasedEntryAndKeepsTheNameAsGiven) {
    Mount({{"ingame/gui.dt", PathTree().Write()}});
    // The entry in the pack is lower-case, so this succeeds only if the name is lowered for the
    // lookup. The copy kept in the resource retains its capitals.
    ASSERT_TRUE(resource_.Init(&render_, "Ingame/GUI", 0));
    EXPECT_STREQ(resource_.name.c_str(), "Ingame/GUI");
    EXPECT_EQ(resource_.EnterPath("a/b"), 1);
    EXPECT_EQ(resource_.graphics_override, 0u);
}

TEST_F(DtResourceTest, MissingTreeFailsWithThePacksLineOnly) {
    Mount({{"other.dt", PathTree().Write()}});
    EXPECT_FALSE(resource_.Init(&render_, "Absent", 0));
    // Exactly one line is expected: the pack reports the missing file, and the resource must not
    // log a second error for it.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"ERROR: Can't find file `absent.dt` in packfile."}));
    // The tree other does exist in the pack, so it is the null renderer that makes this call fail.
    EXPECT_FALSE(resource_.Init(nullptr, "other", 0));
    EXPECT_EQ(resource_.GetKind(), -1);
}

TEST_F(DtResourceTest, FreeTreeDropsTheNodesButKeepsTheNames) {
    ASSERT_TRUE(Load(PathTree()));
    // Fetched before the nodes are freed, since the node holding the pointer is gone afterwards.
    // The text it points to must still be readable.
    const char* name = resource_.nodes[kAB].name;
    resource_.FreeTree();
    EXPECT_EQ(resource_.nodes, nullptr);
    EXPECT_EQ(resource_.GetKind(), -1);
    EXPECT_EQ(resource_.EnterRoot(), 0);
    EXPECT_EQ(resource_.EnterPath("a/b"), 0);
    EXPECT_STREQ(name, "b");
    // Frames are kept as well, so pictures exported earlier can go on pointing at them.
    EXPECT_EQ(resource_.frame_count, 1u);
}

TEST_F(DtResourceTest, SecondInitReplacesTheTree) {
    DtWriter other;
    other.AddBlock(DtWriter::kRoot, "only");
    Mount({{"first.dt", PathTree().Write()}, {"second.dt", other.Write()}});
    ASSERT_TRUE(resource_.Init(&render_, "first", 0));
    Palette palette;
    // Puts pieces into the resource, so that the check for an empty piece array after the second
    // Init has something to show.
    ASSERT_TRUE(resource_.ExportNode("a", &palette));
    ASSERT_TRUE(resource_.Init(&render_, "second", 0));
    // The root and the one block.
    EXPECT_EQ(resource_.node_count, 2u);
    EXPECT_EQ(resource_.frame_count, 0u);
    // Init drops the pieces of the earlier exports, so the pictures in the palette filled above
    // must not be read from here on.
    EXPECT_EQ(resource_.pieces.size(), 0u);
    EXPECT_EQ(resource_.EnterPath("a"), 0);
    EXPECT_EQ(resource_.EnterPath("only"), 1);
}

}  // namespace
}  // namespace lumora::dt_test
