// LocationLoader: layer bit maps, location files, tile sets from the demo world's pack, and the uncovered
// locations of the world map's fog.
#include "sources/LocationLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/dt_resource.h"
#include "engine/data/tile_map.h"
#include "sources/Console.h"
#include "sources/Location.h"
#include "tests/sources/location_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/tile_set_builder.h"
#include "tools/gamedata/world_writer.h"

namespace game_test {
namespace {

using lumora::Vector3s;

// Runs the location loader on packs assembled by each test and checks its results, the state it
// keeps and the assertions it raises. A pack has to be filled and mounted before the first load
// from it. The loader holds one world layer's bits, one tile set with its palette, and the
// uncovered locations per layer. Many tests therefore call it several times in a row, to see when
// that state is reused, replaced or dropped after a failure.
class LocationLoaderTest : public LocationDataTest {
protected:
    // A layer file marking the given locations.
    static gamedata::Bytes Layer(std::initializer_list<std::pair<int, int>> locations) {
        gamedata::LayerBits bits;
        for (auto [x, y] : locations)
            bits.Set(x, y);
        return bits.Write();
    }

    // Pairs come in stored order, so comparing them also checks the sorting. A layer without an
    // entry and one with an empty list both give an empty result.
    std::vector<std::pair<int, int>> List(lumora::u8 layer) {
        std::vector<std::pair<int, int>> pairs;
        auto found = loader_->uncovered.find(layer);
        if (found != loader_->uncovered.end())
            for (const LocationXY& xy : found->value)
                pairs.emplace_back(xy.x, xy.y);
        return pairs;
    }
};

// --- Layer bit maps -------------------------------------------------------------------------------------

struct ExistsCase {
    const char* name;
    Vector3s pos;
    bool exists;
};

class LocationExistsTest : public LocationLoaderTest, public testing::WithParamInterface<ExistsCase> {};

TEST_P(LocationExistsTest, LooksTheBitUp) {
    gamedata::PackBuilder pack;
    pack.Add("world/world_0.dat", Layer({{3, 9}, {0, 0}, {255, 255}}));
    Mount(pack);
    EXPECT_EQ(loader_->LocationExists(GetParam().pos), GetParam().exists);
    // The pack has no file for layer 5, so trying to read it for the negative coordinates would
    // log an error here.
    EXPECT_FALSE(LoggedError());
}

// The value 256 would become 0 if narrowed to a byte, and (0, 0) is marked, so a missing range
// check would turn those cases true.
INSTANTIATE_TEST_SUITE_P(Cases, LocationExistsTest,
                         testing::Values(ExistsCase{"marked", {3, 9, 0}, true},
                                         ExistsCase{"same_byte_other_bit", {3, 8, 0}, false},
                                         ExistsCase{"next_column", {4, 9, 0}, false},
                                         ExistsCase{"origin", {0, 0, 0}, true},
                                         ExistsCase{"last", {255, 255, 0}, true},
                                         // Outside the layer: false without reading any layer file.
                                         ExistsCase{"negative_x", {-1, 0, 5}, false},
                                         ExistsCase{"negative_y", {0, -1, 5}, false},
                                         ExistsCase{"x_beyond_255", {256, 0, 0}, false},
                                         ExistsCase{"y_beyond_255", {0, 256, 0}, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LocationLoaderTest, ReadsAnotherLayerAndBackAgain) {
    gamedata::PackBuilder pack;
    pack.Add("world/world_3.dat", Layer({{1, 1}}));
    pack.Add("world/world_4.dat", Layer({{2, 2}}));
    pack.Add("world/world_-1.dat", Layer({{7, 7}}));
    Mount(pack);
    EXPECT_TRUE(loader_->LocationExists({1, 1, 3}));
    // The same location is marked in layer 3, so this fails if the old bits are still in use.
    EXPECT_FALSE(loader_->LocationExists({1, 1, 4}));
    EXPECT_TRUE(loader_->LocationExists({2, 2, 4}));
    EXPECT_EQ(loader_->current_layer, 4);
    EXPECT_TRUE(loader_->LocationExists({1, 1, 3}));
    EXPECT_EQ(loader_->current_layer, 3);
    // A negative layer is an ordinary one, with the sign in its file name.
    EXPECT_TRUE(loader_->LocationExists({7, 7, -1}));
}

TEST_F(LocationLoaderTest, BadLayerFilesFailAndLeaveNoLayerLoaded) {
    gamedata::PackBuilder pack;
    pack.Add("world/world_0.dat", Layer({{1, 1}}));
    gamedata::Bytes short_layer = Layer({{2, 2}});
    // A layer has one bit for each of 256 x 256 locations, which is 8192 bytes; this file is one
    // byte short.
    short_layer.resize(8191);
    pack.Add("world/world_1.dat", short_layer);
    gamedata::Bytes long_layer = Layer({{2, 2}});
    // One byte too many is refused as well: the size must match exactly.
    long_layer.push_back(0);
    pack.Add("world/world_2.dat", long_layer);
    Mount(pack);

    // Loads a good layer first, so that there are earlier bits and a layer number for the failed
    // load to invalidate.
    ASSERT_TRUE(loader_->LoadWorldLayerInfo(0));
    EXPECT_FALSE(loader_->LoadWorldLayerInfo(1));
    EXPECT_TRUE(Asserted("file_size == sizeof(world_layer_exist)"));
    EXPECT_EQ(loader_->current_layer, -1);
    // The cleared bits are not taken for layer 0's.
    EXPECT_TRUE(loader_->LocationExists({1, 1, 0}));
    EXPECT_FALSE(loader_->LoadWorldLayerInfo(2));
    // Layer 7 has no file at all, which fails at the lookup, before the size is checked.
    EXPECT_FALSE(loader_->LocationExists({2, 2, 7}));
    EXPECT_TRUE(Asserted("item != npos"));
}

// --- Location files -------------------------------------------------------------------------------------

TEST_F(LocationLoaderTest, LocationFileGivesDescriptorAndGridByColumns) {
    // A location file is 4 bytes of descriptor followed by 28 x 28 = 784 cells, 788 in all.
    gamedata::Bytes file(788, 0);
    file[0] = 2;                   // loc_set
    file[1] = 7;                   // loc_g_set
    file[2] = 4;                   // loc_kind
    file[3] = 0xEE;                // not used
    // Cells are stored column by column, at 4 + x * 28 + y. Cell (1, 2) is therefore byte 34, and
    // cell (27, 0) below is byte 760.
    file[4 + 1 * 28 + 2] = 0x15;   // cell (1, 2)
    file[4 + 27 * 28 + 0] = 0x2A;  // cell (27, 0)
    file.push_back(0x99);          // ignored
    gamedata::PackBuilder pack;
    pack.Add("world/12x-3x1.map", file);
    Mount(pack);

    Location location;
    ASSERT_TRUE(loader_->LoadInfo({12, -3, 1}, &location.descriptor, location.scheme));
    EXPECT_EQ(location.descriptor.loc_set, 2);
    EXPECT_EQ(location.descriptor.loc_g_set, 7);
    EXPECT_EQ(location.descriptor.loc_kind, 4);
    // The 0x15 written above reads back as entrance 5 on a free cell. Cell (2, 1) was left at 0
    // and is not free, so exchanging x and y would fail these checks.
    EXPECT_EQ(location.GetEntrance(1, 2), 5);
    EXPECT_TRUE(location.IsFree(1, 2));
    EXPECT_FALSE(location.IsFree(2, 1));
    // Starts as true, so that the false expected below must have been written by the call.
    bool up = true;
    EXPECT_TRUE(location.IsLayerPassage(27, 0, up));
    EXPECT_FALSE(up);
    // The surplus byte is still part of the loaded resource: 788 + 1.
    EXPECT_EQ(loader_->info_resource.Size(), 789u);
}

TEST_F(LocationLoaderTest, ShortLocationFilesFailAndTouchNothing) {
    gamedata::Bytes one_short = {1, 2, 3, 0};
    // Comes to 787 bytes, one less than a whole file; the added cells are filled with 0x11.
    one_short.resize(4 + 783, 0x11);
    gamedata::Bytes whole = one_short;
    whole.push_back(0x11);
    gamedata::PackBuilder pack;
    pack.Add("world/0x0x0.map", one_short);
    // Too short even for the descriptor.
    pack.Add("world/1x0x0.map", gamedata::Bytes{1, 2, 3});
    pack.Add("world/3x0x0.map", whole);
    Mount(pack);

    LocationDescriptor descriptor;
    // This 9 and the 0x77 in the grid are markers that a failed load must leave in place.
    descriptor.loc_g_set = 9;
    lumora::u8 grid[kSchemeSize];
    memset(grid, 0x77, sizeof(grid));
    // The first two locations have files that are too short. The third has none, so it fails at
    // the lookup with another assertion.
    const struct {
        lumora::i16 x;
        const char* assertion;
    } refused[] = {{0, "info_resource.Remaining() >= kDescriptorSize + kSchemeSize"},
                   {1, "info_resource.Remaining() >= kDescriptorSize + kSchemeSize"},
                   {2, "item_id != npos"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.x);
        EXPECT_FALSE(loader_->LoadInfo({c.x, 0, 0}, &descriptor, grid));
        EXPECT_TRUE(Asserted(c.assertion));
        // With null outputs the same files are refused in the same way.
        EXPECT_FALSE(loader_->LoadInfo({c.x, 0, 0}, nullptr, nullptr));
        EXPECT_EQ(descriptor.loc_g_set, 9);
        EXPECT_EQ(grid[0], 0x77);
        EXPECT_EQ(grid[kSchemeSize - 1], 0x77);
    }
    // 788 bytes are a whole location file.
    ASSERT_TRUE(loader_->LoadInfo({3, 0, 0}, &descriptor, grid));
    // The second byte of the file, which replaces the marker 9.
    EXPECT_EQ(descriptor.loc_g_set, 2);
    EXPECT_EQ(grid[kSchemeSize - 1], 0x11);
}

// --- Tile sets ------------------------------------------------------------------------------------------

class TileSetTest : public LocationLoaderTest {
protected:
    void SetUp() override {
        LocationLoaderTest::SetUp();
        // Mounting is left to each test, so that it can add tile sets of its own to the pack
        // first.
        gamedata::fixtures::AddWorld(pack_);
    }
    gamedata::PackBuilder pack_;
};

TEST_F(TileSetTest, PaletteAnimationsAndLayerFromTheDemoWorld) {
    Mount(pack_);
    ASSERT_TRUE(loader_->LoadPalette(1, 1, false));
    // The tile data belongs to a pair of sets, but the graphics are named by the graphics set
    // alone.
    EXPECT_EQ(std::string(loader_->dt_name.c_str()), "sets/set1-1");
    EXPECT_EQ(std::string(loader_->gr_name.c_str()), "sets/set1");
    ASSERT_GT(loader_->palette.size(), 2u);
    EXPECT_STREQ(loader_->palette[2]->tree_ref, "-water");

    lumora::Palette* animations = loader_->LoadAnimations(1, 1);
    ASSERT_NE(animations, nullptr);
    lumora::Picture** water = animations->FindByName("-water");
    ASSERT_NE(water, nullptr);
    // FindByName returns a position within the list of pictures, so the entry after the match can
    // be reached from it.
    ASSERT_NE(water[1], nullptr);
    EXPECT_EQ(lumora::FrameDisplayTime(*water[1]), 8);

    lumora::TileMap layer;
    ASSERT_TRUE(loader_->ExportLayer({11, 10, 0}, &layer, lumora::String("floor")));
    EXPECT_EQ(std::string(loader_->node_name.c_str()), "11x10x0/floor");
    ASSERT_EQ(layer.width, 28);
    ASSERT_EQ(layer.height, 28);
    // The layer refers to the loader's own palette and does not copy it, so its pictures depend on
    // the loader keeping that palette.
    EXPECT_EQ(layer.palette, &loader_->palette);
    // Row 3 of the map "11x10x0" is "......~~~~": water from column 6.
    EXPECT_EQ(layer.cells[layer.CellIndex(6, 3)], 2);
    // Cells hold palette indices: 2 is the "-water" entry checked above, and 0 is the tile just
    // left of the water.
    EXPECT_EQ(layer.cells[layer.CellIndex(5, 3)], 0);
    ASSERT_TRUE(loader_->ExportLayer({10, 10, 0}, &layer, lumora::String("objects")));
    EXPECT_EQ(layer.depth, 2000);
    EXPECT_STREQ(layer.GetTilePicture(layer.cells[layer.CellIndex(0, 0)])->tree_ref, "tree");
    // A cell without an object holds kNoTile, which is not a palette index and must be tested for
    // before asking for a picture.
    EXPECT_EQ(layer.cells[layer.CellIndex(1, 1)], lumora::kNoTile);

    // This location has no node in the tile set, so the export asserts and returns false.
    EXPECT_FALSE(loader_->ExportLayer({12, 10, 0}, &layer, lumora::String("floor")));
    EXPECT_TRUE(Asserted("resource->ExportTileMap(node_name.c_str(), layer, &palette)"));
}

TEST_F(TileSetTest, ResourceIsKeptForThePairUnlessForcedOrFreed) {
    Mount(pack_);
    ASSERT_TRUE(loader_->LoadPalette(1, 1, false));
    const lumora::DtResource* first = loader_->resource;
    lumora::TileMap layer;
    // The pair is the one already loaded, so the resource must be the same object afterwards.
    ASSERT_TRUE(loader_->LoadMapLayer(&layer, lumora::String("misc"), {10, 11, 0}, 1, 1));
    EXPECT_EQ(loader_->resource, first);
    // LoadPalette and LoadAnimations take the graphics set first and the tile set second.
    // LoadMapLayer takes them the other way round, hence (1, 2) here and 2, 1 below for the same
    // pair.
    ASSERT_TRUE(loader_->LoadPalette(1, 2, false));
    EXPECT_EQ(loader_->cur_tile_set, 2);
    EXPECT_EQ(loader_->cur_graph_set, 1);
    ASSERT_TRUE(loader_->LoadMapLayer(&layer, lumora::String("floor"), {10, 10, 1}, 2, 1));

    loader_->FreeTree();
    // After FreeTree the pair is unchanged but has to be read again, and LoadMapLayer does that
    // without a new LoadPalette call.
    ASSERT_TRUE(loader_->LoadMapLayer(&layer, lumora::String("floor"), {10, 10, 1}, 2, 1));
    EXPECT_NE(loader_->resource->nodes, nullptr);
    EXPECT_NE(loader_->LoadAnimations(1, 2), nullptr);
    EXPECT_FALSE(LoggedError());
}

TEST_F(TileSetTest, MissingTileSetAndMissingAnimationNode) {
    // A tile set with a tile and a location but no animations.
    gamedata::TileSetBuilder plain(2);
    plain.AddTile("grass", gamedata::Canvas(24, 24, 0xFF00FF00));
    plain.AddLocation(1, 0, 0, 0, gamedata::LocationTiles());
    pack_.Add(plain.Build());
    Mount(pack_);

    // Having no animations is a normal case: the result is null and no error is logged.
    EXPECT_EQ(loader_->LoadAnimations(2, 1), nullptr);
    EXPECT_FALSE(LoggedError());
    // The resource made for the animations comes with its palette, so that the layers find their tiles.
    EXPECT_EQ(loader_->cur_graph_set, 2);
    ASSERT_FALSE(loader_->palette.empty());
    EXPECT_STREQ(loader_->palette[0]->tree_ref, "grass");
    lumora::TileMap layer;
    EXPECT_TRUE(loader_->LoadMapLayer(&layer, lumora::String("floor"), {0, 0, 0}, 1, 2));

    // The pack holds no graphics set 3. Both the inner and the outer step assert.
    EXPECT_FALSE(loader_->LoadPalette(3, 1, false));
    EXPECT_TRUE(Asserted("resource->Init(g_data, dt_name.c_str(), gr_name.c_str())"));
    EXPECT_TRUE(Asserted("CreateResource(tile_set, graph_set)"));
    // A failed load must not leave the earlier pair marked as current, or later calls would take
    // it for loaded.
    EXPECT_EQ(loader_->cur_graph_set, -1);
    EXPECT_EQ(loader_->LoadAnimations(3, 1), nullptr);
}

TEST_F(TileSetTest, TileGridsOtherThan28By28AreRefused) {
    gamedata::PictureSet set(gamedata::TileSetName(3, 1), gamedata::TileGraphicsName(3));
    set.AddPicture("palette", "grass", gamedata::Canvas(24, 24, 0xFF00FF00));
    // One row too few, one column too many, and a correct grid as the control.
    const struct {
        const char* node;
        uint32_t rows, columns;
    } grids[] = {{"0x0x0", 27, 28}, {"1x0x0", 28, 29}, {"2x0x0", 28, 28}};
    // Each cell refers to tile 0, which exists, so the grid's size is the sole reason for a
    // refusal.
    for (const auto& grid : grids)
        set.AddTileLayer(grid.node, "floor", gamedata::DtBlock{},
                         gamedata::DtTileGrid{grid.rows, grid.columns,
                                              std::vector<uint16_t>(grid.rows * grid.columns, 0)});
    pack_.Add(set.Build());
    Mount(pack_);
    ASSERT_TRUE(loader_->LoadPalette(3, 1, false));
    lumora::TileMap layer;
    for (lumora::i16 x : {0, 1}) {
        EXPECT_FALSE(loader_->ExportLayer({x, 0, 0}, &layer, lumora::String("floor")));
        EXPECT_TRUE(Asserted("layer->width == Map_Total_Cells && layer->height == Map_Total_Cells"));
    }
    EXPECT_TRUE(loader_->ExportLayer({2, 0, 0}, &layer, lumora::String("floor")));
}

// --- Uncovered locations --------------------------------------------------------------------------------

TEST_F(LocationLoaderTest, FogPacketsAddSortedPairsEachOnce) {
    // The first byte equals the packet's length, the third is the number of pairs and the fourth
    // the layer. The pairs (3, 1), (1, 9) and (1, 2) follow, and are kept sorted by x and then by
    // y.
    const lumora::u8 first[] = {10, 0x40, 3, 2, 3, 1, 1, 9, 1, 2};
    loader_->AddUncoveredLocations(first, sizeof(first));
    EXPECT_EQ(List(2), (std::vector<std::pair<int, int>>{{1, 2}, {1, 9}, {3, 1}}));
    // The same fog again, and a packet naming one location twice, keep each location once.
    loader_->AddUncoveredLocations(first, sizeof(first));
    // Names (4, 4) twice and repeats (1, 9) from the first packet, so one new location is added.
    const lumora::u8 twice[] = {10, 0x40, 3, 2, 4, 4, 4, 4, 1, 9};
    loader_->AddUncoveredLocations(twice, sizeof(twice));
    EXPECT_EQ(List(2), (std::vector<std::pair<int, int>>{{1, 2}, {1, 9}, {3, 1}, {4, 4}}));

    const lumora::u8 empty[] = {4, 0x40, 0, 5};
    loader_->AddUncoveredLocations(empty, sizeof(empty));
    // A packet with no pairs still creates the layer's entry; List alone could not tell this from
    // a missing one.
    EXPECT_NE(loader_->uncovered.find(5), loader_->uncovered.end());
    EXPECT_TRUE(List(5).empty());

    // A count beyond the packet takes only the pairs it holds.
    const lumora::u8 cut[] = {7, 0x40, 100, 6, 200, 255, 9};
    // The count claims 100 pairs, but after the header there are three bytes: one whole pair, and
    // a single 9 that is dropped.
    loader_->AddUncoveredLocations(cut, sizeof(cut));
    EXPECT_EQ(List(6), (std::vector<std::pair<int, int>>{{200, 255}}));
    const lumora::u8 headless[] = {3, 0x40, 1};
    // This packet ends before its layer byte, so there is no layer to add to.
    loader_->AddUncoveredLocations(headless, sizeof(headless));

    loader_->AddUncoveredLocations(nullptr, 0);
    EXPECT_TRUE(Asserted("fog_data"));
}

TEST_F(LocationLoaderTest, UncoveringKeepsEachLocationOnce) {
    loader_->UncoverLocation({5, 1, 0});
    loader_->UncoverLocation({2, 7, 0});
    loader_->UncoverLocation({5, 1, 0});
    loader_->UncoverLocation({2, 3, 256});  // the layer's low byte
    EXPECT_EQ(List(0), (std::vector<std::pair<int, int>>{{2, 3}, {2, 7}, {5, 1}}));

    // The uncovered lists are consulted while this flag is set. Without it every location asked
    // for below counts as uncovered, even on layers with no entry.
    console_.flags |= kConsoleFog;
    EXPECT_TRUE(loader_->IsUncovered({2, 7, 0}));
    // The order of x and y matters: (2, 7) was uncovered, (7, 2) was not.
    EXPECT_FALSE(loader_->IsUncovered({7, 2, 0}));
    EXPECT_FALSE(loader_->IsUncovered({2, 7, 1}));
    console_.flags &= ~kConsoleFog;
    EXPECT_TRUE(loader_->IsUncovered({2, 7, 1}));
    EXPECT_TRUE(loader_->IsUncovered({9, 9, 9}));

    loader_->ClearUncovered();
    console_.flags |= kConsoleFog;
    EXPECT_FALSE(loader_->IsUncovered({2, 7, 0}));
    // Clearing removes the layers' entries themselves, not just the locations in them.
    EXPECT_EQ(loader_->uncovered.begin(), loader_->uncovered.end());
}

}  // namespace
}  // namespace game_test
