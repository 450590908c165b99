// World files: the layer bit map and location file layouts, the tile sets of a graphics set and the demo
// world's maps.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/gamedata/output_readers.h"
#include "tools/gamedata/pack_builder.h"
#include "tools/gamedata/tile_set_builder.h"
#include "tools/gamedata/world.h"
#include "tools/gamedata/world_writer.h"

namespace gamedata {
namespace {

using test::Tree;
using test::Child;
using test::TreeNode;

struct LayerBitCase {
    const char* name;
    int x, y;
    size_t byte;
    uint8_t value;
};

class LayerBitsLayout : public testing::TestWithParam<LayerBitCase> {};

TEST_P(LayerBitsLayout, SetsOneBitOfItsByte) {
    LayerBits bits;
    bits.Set(GetParam().x, GetParam().y);
    Bytes expected(8192, 0);
    expected[GetParam().byte] = GetParam().value;
    EXPECT_EQ(bits.Write(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerBitsLayout,
                         testing::Values(LayerBitCase{"origin", 0, 0, 0, 0x01},
                                         LayerBitCase{"y_within_byte", 0, 7, 0, 0x80},
                                         LayerBitCase{"y_next_byte", 0, 9, 1, 0x02},
                                         LayerBitCase{"x_one", 1, 2, 32, 0x04},
                                         LayerBitCase{"last", 255, 255, 8191, 0x80}),
                         [](const auto& info) { return info.param.name; });

TEST(LayerBits, RefusesLocationsOutsideTheLayer) {
    LayerBits bits;
    EXPECT_THROW(bits.Set(256, 0), std::invalid_argument);
    EXPECT_THROW(bits.Set(0, -1), std::invalid_argument);
}

TEST(LocationFileLayout, DescriptorThenGridByColumns) {
    LocationFile file;
    file.loc_set = 2;
    file.loc_g_set = 7;
    file.loc_kind = 3;
    file.unused = 0xAB;
    file.Cell(1, 2) = CellByte(1, 5);
    file.Cell(27, 27) = CellByte(15, 10);
    Bytes expected(788, 0);
    expected[0] = 2;
    expected[1] = 7;
    expected[2] = 3;
    expected[3] = 0xAB;
    expected[4 + 28 + 2] = 0x15;
    expected[787] = 0xFA;
    EXPECT_EQ(WriteLocationFile(file), expected);
    EXPECT_THROW(file.Cell(28, 0), std::invalid_argument);
    EXPECT_THROW(CellByte(16, 0), std::invalid_argument);
}

TEST(WorldNames, AreDecimalWithSigns) {
    EXPECT_EQ(LayerFileName(0), "world/world_0.dat");
    EXPECT_EQ(LayerFileName(-1), "world/world_-1.dat");
    EXPECT_EQ(LocationFileName(12, 3, -2), "world/12x3x-2.map");
    EXPECT_EQ(LocationNodeName(0, 255, 1), "0x255x1");
    EXPECT_EQ(TileSetName(1, 20), "sets/set1-20");
    EXPECT_EQ(TileGraphicsName(3), "sets/set3");
}

TEST(TileSetBuilder, TileSetsShareTheGraphicsPagesAndHoldTheirLocationsLayers) {
    TileSetBuilder builder(4);
    uint16_t grass = builder.AddTile("grass", Canvas(24, 24, 0xFF00FF00));
    uint16_t water = builder.AddTile("-water", Canvas(24, 24, 0xFF0000FF));
    builder.AddAnimation("-water", {{3, {{Canvas(24, 24, 0xFF0000FF), DtBlock{}}}}});
    LocationTiles first;
    first.At(0, 1, 2) = water;  // floor, column 1, row 2
    first.At(2, 27, 0) = grass;
    builder.AddLocation(1, 5, 6, 0, first);
    builder.AddLocation(2, 5, 6, 1, LocationTiles());
    std::vector<NamedFile> files = builder.Build();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "sets/set4-1.dt");
    EXPECT_EQ(files[1].name, "sets/set4-2.dt");
    EXPECT_EQ(files[2].name, "sets/set40.imgp");

    Tree tree = test::ReadTree(files[0].bytes);
    const TreeNode& palette = Child(tree, tree.root, "palette");
    ASSERT_EQ(palette.children.size(), 2u);
    EXPECT_EQ(tree.NameOf(palette.children[water]), "-water");
    EXPECT_EQ(Child(tree, Child(tree, tree.root, "animation"), "-water").type, kDtAnimation);
    const TreeNode& location = Child(tree, tree.root, "5x6x0");
    for (size_t layer = 0; layer < 3; ++layer) {
        const TreeNode& node = Child(tree, location, kTileLayerNames[layer]);
        EXPECT_EQ(node.type, kDtBlock);
        EXPECT_EQ(test::U32At(node.fixed, 12), static_cast<uint32_t>(TileSetBuilder::kLayerDepths[layer]));
        ASSERT_EQ(node.children.size(), 1u);
        const TreeNode& grid = node.children[0];
        EXPECT_EQ(grid.type, kDtTileGrid);
        EXPECT_EQ(test::U32At(grid.fixed, 12), 28u);  // rows
        EXPECT_EQ(test::U32At(grid.fixed, 16), 28u);  // columns
    }
    const TreeNode& floor = Child(tree, location, "floor").children[0];
    const TreeNode& objects = Child(tree, location, "objects").children[0];
    EXPECT_EQ(test::U16At(floor.fixed, 20 + 2 * (2 * 28 + 1)), water);
    EXPECT_EQ(test::U16At(floor.fixed, 20), 0xFFFF);
    EXPECT_EQ(test::U16At(objects.fixed, 20 + 2 * 27), grass);
    Tree second = test::ReadTree(files[1].bytes);
    EXPECT_NO_THROW(Child(second, second.root, "5x6x1"));
    EXPECT_THROW(Child(second, second.root, "5x6x0"), std::out_of_range);
}

TEST(TileSetBuilder, RefusesUnknownTilesAndDuplicates) {
    TileSetBuilder builder(1);
    builder.AddTile("grass", Canvas(24, 24, 0xFF00FF00));
    EXPECT_THROW(builder.AddTile("grass", Canvas(24, 24, 0xFF00FF00)), std::invalid_argument);
    EXPECT_THROW(builder.TileIndex("sand"), std::invalid_argument);
    LocationTiles tiles;
    tiles.At(1, 0, 0) = 1;
    EXPECT_THROW(builder.AddLocation(1, 0, 0, 0, tiles), std::invalid_argument);
}

TEST(DemoWorld, HasOnePassageBetweenItsLayers) {
    const std::vector<WorldLocation>& world = DemoWorld();
    int up = 0, down = 0;
    for (const WorldLocation& location : world) {
        LocationFile file = MakeLocationFile(location);
        for (uint8_t cell : file.scheme) {
            up += (cell & 0x0F) == 9 && location.z == 0;
            down += (cell & 0x0F) == 10 && location.z == 1;
        }
    }
    EXPECT_EQ(up, 1);
    EXPECT_EQ(down, 1);
}

// Where the demo's walks leave a location: the exit or passage cell and the free cell it arrives on.
struct DemoCrossing {
    const char* name;
    int x, y, z, cell_x, cell_y;
    int to_x, to_y, to_z, arrival_x, arrival_y;
};

class DemoWorldCrossing : public testing::TestWithParam<DemoCrossing> {};

uint8_t CellOf(int x, int y, int z, int cell_x, int cell_y) {
    for (const WorldLocation& location : DemoWorld())
        if (location.x == x && location.y == y && location.z == z)
            return MakeLocationFile(location).Cell(cell_x, cell_y);
    ADD_FAILURE() << "no location " << x << "x" << y << "x" << z;
    return 0;
}

// A border exit is walked onto; a passage (stairs) lies in no zone, so the cursor offers it from beside it.
TEST_P(DemoWorldCrossing, LeavesFromItsCellAndArrivesOnAFreeCell) {
    const DemoCrossing& c = GetParam();
    const uint8_t from = CellOf(c.x, c.y, c.z, c.cell_x, c.cell_y);
    if ((from & 0x0F) == 9 || (from & 0x0F) == 10)
        EXPECT_LT(from, 0x10);
    else
        EXPECT_GE(from, 0x10);
    EXPECT_GE(CellOf(c.to_x, c.to_y, c.to_z, c.arrival_x, c.arrival_y), 0x10);
}

INSTANTIATE_TEST_SUITE_P(ExitsAndPassages, DemoWorldCrossing,
                         testing::Values(DemoCrossing{"path_east", 10, 10, 0, 27, 12, 11, 10, 0, 0, 12},
                                         DemoCrossing{"path_west", 11, 10, 0, 0, 12, 10, 10, 0, 27, 12},
                                         DemoCrossing{"path_south", 10, 10, 0, 14, 27, 10, 11, 0, 14, 0},
                                         DemoCrossing{"into_the_maze", 10, 11, 0, 27, 13, 11, 11, 0, 0, 13},
                                         DemoCrossing{"stairs_up", 10, 10, 0, 6, 5, 10, 10, 1, 6, 6},
                                         DemoCrossing{"stairs_down", 10, 10, 1, 7, 4, 10, 10, 0, 7, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chest stands on a blocked cell of the start location, so that no walk ends inside it; the cell
// beside it, from which it is opened, and the old hunter's beside that are free.
TEST(DemoWorld, TheChestsCellIsBlocked) {
    EXPECT_LT(CellOf(10, 10, 0, 13, 9), 0x10);
    EXPECT_GE(CellOf(10, 10, 0, 14, 9), 0x10);
    EXPECT_GE(CellOf(10, 10, 0, 12, 9), 0x10);
}

TEST(DemoWorld, StairsArePassagesOfTheirDirection) {
    EXPECT_EQ(CellOf(10, 10, 0, 6, 5) & 0x0F, 9);
    EXPECT_EQ(CellOf(10, 10, 1, 7, 4) & 0x0F, 10);
}

TEST(DemoWorld, FilesFitOnePack) {
    PackBuilder pack;
    pack.Add(WorldFiles(DemoWorld()));
    for (const char* name :
         {"world/world_0.dat", "world/world_1.dat", "world/10x10x0.map", "world/11x10x0.map",
          "world/10x11x0.map", "world/11x11x0.map", "world/10x10x1.map", "sets/set1-1.dt", "sets/set1-2.dt", "sets/set10.imgp"})
        EXPECT_TRUE(pack.Contains(name)) << name;
    EXPECT_EQ(*pack.Get("world/world_0.dat"), [] {
        LayerBits bits;
        bits.Set(10, 10);
        bits.Set(11, 10);
        bits.Set(10, 11);
        bits.Set(11, 11);
        return bits.Write();
    }());
}

}  // namespace
}  // namespace gamedata
