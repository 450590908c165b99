// Location: the tests on the cell grid, the fade rectangles of tall objects, and loading the demo world's
// locations.
#include "sources/Location.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/dt_resource.h"
#include "engine/render/image_frame.h"
#include "engine/render/picture.h"
#include "host/testing.h"
#include "sources/Console.h"
#include "sources/LocationLoader.h"
#include "tests/sources/location_data_fixture.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/picture_set.h"
#include "tools/gamedata/world_writer.h"

namespace game_test {
namespace {

using lumora::Rect;

// --- Grid tests -----------------------------------------------------------------------------------------

enum class GridOp { kIsFree, kSameZone, kGetEntrance, kPassage };

// One question put to the grid below. Cell b matters just for kSameZone, and the remaining cases
// fill it with zeros.
struct GridCase {
    const char* name;
    GridOp op;
    int ax, ay, bx, by;  // b only for SameZone
    int expected;        // bool as 0/1, or the entrance
    bool up = false;     // for a passage
};

class LocationGrid : public testing::TestWithParam<GridCase> {
protected:
    // Places bytes whose high four bits hold the zone and whose low four hold the kind: 0x15 is
    // zone 1 with entrance 5, 0x29 is zone 2 with a passage up, and 0x0A has zone 0, so it is
    // blocked although its kind is a passage down. The column_major case asks for (0, 1), which is
    // not set here and has to read as blocked.
    void SetUp() override {
        const std::pair<std::pair<int, int>, lumora::u8> cells[] = {
            {{0, 0}, 0x15}, {{1, 0}, 0x0A}, {{2, 0}, 0x10}, {{3, 0}, 0x1F},   {{4, 0}, 0x00},
            {{5, 0}, 0x29}, {{0, 5}, 0x14}, {{6, 0}, 0x18}, {{27, 27}, 0xF7}, {{0, 27}, 0x20},
        };
        for (const auto& [cell, byte] : cells)
            location_.scheme[SchemeIndex(cell.first, cell.second)] = byte;
    }
    Location location_;
};

TEST_P(LocationGrid, Answers) {
    const GridCase& c = GetParam();
    switch (c.op) {
        case GridOp::kIsFree:
            EXPECT_EQ(location_.IsFree(c.ax, c.ay), c.expected != 0);
            break;
        case GridOp::kSameZone:
            EXPECT_EQ(location_.SameZone(c.ax, c.ay, c.bx, c.by), c.expected != 0);
            break;
        case GridOp::kGetEntrance:
            EXPECT_EQ(location_.GetEntrance(c.ax, c.ay), c.expected);
            break;
        case GridOp::kPassage: {
            // Starts as the opposite of the expected answer, so a passage that is found without
            // its direction being written fails the check below. For passage_down it starts as
            // true and has to come back false.
            bool up = !c.up;
            EXPECT_EQ(location_.IsLayerPassage(c.ax, c.ay, up), c.expected != 0);
            // Without a passage there is no direction to compare, so `up` is left unchecked.
            if (c.expected) {
                EXPECT_EQ(up, c.up);
            }
            break;
        }
    }
}

// The zone cases compare the high four bits: (5, 0) with 0x29 and (0, 27) with 0x20 are both zone
// 2, though their kinds differ. Zone 0 does not count as a shared zone, so a blocked cell is not
// even in the same zone as itself. Cells outside 0..27 must give a plain false.
INSTANTIATE_TEST_SUITE_P(Cases, LocationGrid,
                         testing::Values(GridCase{"free_entrance", GridOp::kIsFree, 0, 0, 0, 0, 1},
                                         GridCase{"blocked_passage", GridOp::kIsFree, 1, 0, 0, 0, 0},
                                         GridCase{"zone_15", GridOp::kIsFree, 27, 27, 0, 0, 1},
                                         GridCase{"column_major", GridOp::kIsFree, 0, 1, 0, 0, 0},
                                         GridCase{"negative_x", GridOp::kIsFree, -1, 5, 0, 0, 0},
                                         GridCase{"x_28", GridOp::kIsFree, 28, 0, 0, 0, 0},
                                         GridCase{"y_28", GridOp::kIsFree, 0, 28, 0, 0, 0},
                                         GridCase{"same_zone_other_kinds", GridOp::kSameZone, 2, 0, 3, 0, 1},
                                         GridCase{"same_zone_is_symmetric", GridOp::kSameZone, 3, 0, 0, 0, 1},
                                         GridCase{"blocked_with_itself", GridOp::kSameZone, 4, 0, 4, 0, 0},
                                         GridCase{"blocked_passage_with_blocked", GridOp::kSameZone, 1, 0, 4,
                                                  0, 0},
                                         GridCase{"other_zone", GridOp::kSameZone, 0, 0, 5, 0, 0},
                                         GridCase{"zone_2_pair", GridOp::kSameZone, 5, 0, 0, 27, 1},
                                         GridCase{"b_outside", GridOp::kSameZone, 0, 0, 28, 0, 0},
                                         GridCase{"a_outside", GridOp::kSameZone, 0, -1, 0, 0, 0},
                                         GridCase{"entrance_5", GridOp::kGetEntrance, 0, 0, 0, 0, 5},
                                         GridCase{"entrance_4", GridOp::kGetEntrance, 0, 5, 0, 0, 4},
                                         GridCase{"entrance_7", GridOp::kGetEntrance, 27, 27, 0, 0, 7},
                                         GridCase{"kind_8_no_entrance", GridOp::kGetEntrance, 6, 0, 0, 0, 0},
                                         GridCase{"kind_0_no_entrance", GridOp::kGetEntrance, 2, 0, 0, 0, 0},
                                         GridCase{"passage_down", GridOp::kPassage, 1, 0, 0, 0, 1, false},
                                         GridCase{"passage_up", GridOp::kPassage, 5, 0, 0, 0, 1, true},
                                         GridCase{"no_passage", GridOp::kPassage, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return info.param.name; });

struct RangeCase {
    const char* name;
    int x, y;
    // The text of the failed condition as the log shows it. It follows the wording in the source,
    // so rewording that condition changes the expected text too.
    const char* assertion;
};

// Uses WithParamInterface and not TestWithParam, because GameDataTest already brings in
// testing::Test and a second copy of that base would be ambiguous.
class LocationGridRange : public GameDataTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(LocationGridRange, AssertsOutsideTheLocation) {
    Location location;
    // Gives the first cell an entrance, so a coordinate wrongly clamped into the grid is noticed:
    // (-1, 0) read as (0, 0) would return 5 and not 0.
    location.scheme[0] = 0x15;
    EXPECT_EQ(location.GetEntrance(GetParam().x, GetParam().y), 0);
    bool up = false;
    EXPECT_FALSE(location.IsLayerPassage(GetParam().x, GetParam().y, up));
    // Two calls must leave exactly two messages, one each. This is a fatal check because the lines
    // below index the log.
    ASSERT_EQ(Logged().size(), 2u);
    const std::string expected = std::string("ERROR: assert failed `") + GetParam().assertion + "`";
    // rfind with position 0 tests for a prefix, so whatever the log adds after the closing
    // backquote is left free.
    EXPECT_EQ(Logged()[0].rfind(expected, 0), 0u) << Logged()[0];
    EXPECT_EQ(Logged()[1].rfind(expected, 0), 0u) << Logged()[1];
}

// In x_checked_first both coordinates are out of range, yet the x condition alone is reported: a
// failed check ends the call before y is looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationGridRange,
    testing::Values(RangeCase{"negative_x", -1, 0, "is_in_range(0, x, Map_Total_Cells - 1)"},
                    RangeCase{"y_28", 0, 28, "is_in_range(0, y, Map_Total_Cells - 1)"},
                    RangeCase{"x_checked_first", 28, -1, "is_in_range(0, x, Map_Total_Cells - 1)"}),
    [](const auto& info) { return info.param.name; });

// --- Fade rectangles ------------------------------------------------------------------------------------

struct PieceGeometry {
    // Pixels: the picture's position, its pivot, then its size. The initialisers in the cases
    // follow this order, so swapping fields would change their meaning without a compile error.
    lumora::i16 x, y, offset_x, offset_y, w, h;
};

struct FadeCase {
    const char* name;
    int cell_x, cell_y;
    std::vector<PieceGeometry> pieces;
    // Cells with both ends included, so {3, 8, 3, 8} is one cell. A first edge greater than the
    // last means that nothing is covered, as in flat_tile_is_empty, whose rows run from 6 to 4.
    Rect expected;
};

class LocationFade : public testing::TestWithParam<FadeCase> {};

// Builds the chain of pictures by hand and passes its head to FadeRect, which returns one
// rectangle for the whole chain. No Location object or loaded data is needed.
TEST_P(LocationFade, CoversTheCellsUnderThePicture) {
    const FadeCase& c = GetParam();
    // Both vectors get their full size up front, because the pictures point into `frames` and at
    // each other. Growing either one later could move its elements and leave those pointers
    // dangling.
    std::vector<lumora::ImageFrame> frames(c.pieces.size());
    std::vector<lumora::Picture> pieces(c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        frames[i].w = c.pieces[i].w;
        frames[i].h = c.pieces[i].h;
        pieces[i].frame = &frames[i];
        pieces[i].x = c.pieces[i].x;
        pieces[i].y = c.pieces[i].y;
        // The pivot shifts the picture against its cell, with rounding: at cell 4 a pivot of 12
        // pixels leaves the left edge at 4, and 13 pixels move it to 3.
        pieces[i].offset_x = c.pieces[i].offset_x;
        pieces[i].offset_y = c.pieces[i].offset_y;
        // Links the pieces in the order of the case and ends the chain with null.
        pieces[i].next = i + 1 < pieces.size() ? &pieces[i + 1] : nullptr;
    }
    // An empty case passes null as the head and expects four zeros, whatever the cell is.
    Rect rect = Location::FadeRect(pieces.empty() ? nullptr : &pieces[0], c.cell_x, c.cell_y);
    EXPECT_EQ(rect.x0, c.expected.x0);
    EXPECT_EQ(rect.y0, c.expected.y0);
    EXPECT_EQ(rect.x1, c.expected.x1);
    EXPECT_EQ(rect.y1, c.expected.y1);
}

// Worked out by hand: a division by 24 is a product with 2730 / 65536, so 24 pixels make just under a cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationFade,
    testing::Values(FadeCase{"no_picture", 4, 4, {}, {0, 0, 0, 0}},
                    FadeCase{"flat_tile_is_empty", 5, 5, {{0, 0, 0, 0, 24, 24}}, {5, 6, 5, 4}},
                    FadeCase{"tall_tree", 3, 9, {{0, -40, 0, 0, 24, 64}}, {3, 8, 3, 8}},
                    FadeCase{"wide_wall", 10, 10, {{-24, 0, 0, 0, 72, 24}}, {9, 11, 11, 9}},
                    FadeCase{"pivot_half_cell_rounds_in", 4, 4, {{0, 0, 12, 0, 24, 24}}, {4, 5, 3, 3}},
                    FadeCase{"pivot_past_half_cell", 4, 4, {{0, 0, 13, 0, 24, 24}}, {3, 5, 3, 3}},
                    FadeCase{
                        "chain_of_two", 6, 6, {{8, 0, 0, 0, 8, 24}, {-8, -30, 0, 0, 40, 30}}, {6, 6, 6, 5}}),
    [](const auto& info) { return info.param.name; });

// --- Loading --------------------------------------------------------------------------------------------

class LocationLoadTest : public LocationDataTest {
protected:
    // Fills the pack but does not mount it. Each test calls Mount itself, which lets the failure
    // cases take files out first. The location gets its data pointer here because Load reaches the
    // loader through it.
    void SetUp() override {
        LocationDataTest::SetUp();
        location_ = std::make_unique<Location>();
        location_->g_data = &data_;
        gamedata::fixtures::AddWorld(pack_);
    }
    // Goes in the reverse order of SetUp: the location holds a pointer to data_, so it is
    // destroyed before the base fixture is taken down.
    void TearDown() override {
        location_.reset();
        LocationDataTest::TearDown();
    }

    std::unique_ptr<Location> location_;
    gamedata::PackBuilder pack_;
};

TEST_F(LocationLoadTest, LoadsTheDemoVillage) {
    Mount(pack_);
    // Fatal on failure, since the checks that follow read what this load filled in.
    ASSERT_TRUE(location_->Load({10, 10, 0}));
    EXPECT_FALSE(LoggedError());
    EXPECT_EQ(location_->world_pos.x, 10);
    EXPECT_EQ(location_->world_pos.z, 0);
    EXPECT_EQ(location_->descriptor.loc_set, 1);
    EXPECT_EQ(location_->descriptor.loc_g_set, 1);
    EXPECT_EQ(loader_->current_layer, 0);
    EXPECT_EQ(data_.debug_info.location_x, 10);
    EXPECT_EQ(data_.debug_info.location_y, 10);
    EXPECT_NE(location_->tile_animations, nullptr);
    ASSERT_EQ(location_->floor_layer.width, 28);
    EXPECT_EQ(location_->misc_layer.depth, 1000);
    // The stairs at (6, 5) of the village's house lead up.
    bool up = false;
    EXPECT_TRUE(location_->IsLayerPassage(6, 5, up));
    EXPECT_TRUE(up);
    EXPECT_EQ(location_->GetEntrance(7, 2), 4);
    // The tree at (21, 6) reaches over the cell above it; open ground fades nothing.
    const Rect& tree = location_->fade_rects[SchemeIndex(21, 6)];
    EXPECT_EQ(tree.x0, 21);
    EXPECT_EQ(tree.y0, 5);
    EXPECT_EQ(tree.x1, 21);
    EXPECT_EQ(tree.y1, 5);
    const Rect& open = location_->fade_rects[SchemeIndex(20, 6)];
    // The bitwise OR is zero just when all four edges are zero, so one check covers the rectangle.
    EXPECT_EQ(open.x0 | open.y0 | open.x1 | open.y1, 0);

    // With the fog flag set, the location loaded above counts as uncovered, while its neighbour at
    // x = 11, which this test has not loaded, does not.
    console_.flags |= kConsoleFog;
    EXPECT_TRUE(loader_->IsUncovered({10, 10, 0}));
    EXPECT_FALSE(loader_->IsUncovered({11, 10, 0}));

    // Loads the upper layer into the same object, so the new scheme has to replace the old one.
    // `up` is still true from the stairs below, which means the final check holds only if the
    // passage at (7, 4) writes false.
    ASSERT_TRUE(location_->Load({10, 10, 1}));
    EXPECT_EQ(loader_->current_layer, 1);
    EXPECT_TRUE(location_->IsLayerPassage(7, 4, up));
    EXPECT_FALSE(up);
}

TEST_F(LocationLoadTest, LowMemoryFreesTheTreeAndTheNextLoadReadsItAgain) {
    Mount(pack_);
    // Reports 0x100000 bytes, one mebibyte, of free physical memory. It has to be set before Load,
    // which then releases the resource's node tree.
    host::test::SetAvailablePhysicalMemory(0x100000);
    ASSERT_TRUE(location_->Load({10, 10, 0}));
    EXPECT_EQ(loader_->resource->nodes, nullptr);
    // The tile pictures have to outlive the released tree, as drawing still needs them.
    EXPECT_NE(location_->objects_layer.GetTilePicture(location_->objects_layer.cells[0]), nullptr);
    // Back to the real memory figure, so that the next load keeps the tree it has to read again.
    host::test::ClearAvailablePhysicalMemory();
    ASSERT_TRUE(location_->Load({11, 10, 0}));
    EXPECT_NE(loader_->resource->nodes, nullptr);
    EXPECT_FALSE(LoggedError());
    // With enough memory the same tile set is read once.
    const lumora::DtResource* kept = loader_->resource;
    ASSERT_TRUE(location_->Load({10, 11, 0}));
    // Comparing the pointers shows that the resource object was kept over a change of location.
    EXPECT_EQ(loader_->resource, kept);
}

struct LoadFailureCase {
    const char* name;
    // Changes the filled pack before it is mounted. The lambdas in the cases capture nothing,
    // which is what allows them to convert to a plain function pointer.
    void (*edit)(gamedata::PackBuilder& pack);
    lumora::Vector3s pos;
    const char* assertion;
};

class LocationLoadFailure : public LocationLoadTest, public testing::WithParamInterface<LoadFailureCase> {};

// The edit has to come before Mount, so that the mounted data already lacks the file.
TEST_P(LocationLoadFailure, StopsAtTheFailingStep) {
    GetParam().edit(pack_);
    Mount(pack_);
    EXPECT_FALSE(location_->Load(GetParam().pos));
    EXPECT_TRUE(Asserted(GetParam().assertion)) << GetParam().assertion;
    // Whichever step fails, the location is left with -1 as its x, and no location is recorded as
    // uncovered.
    EXPECT_EQ(location_->world_pos.x, -1);
    EXPECT_EQ(loader_->uncovered.begin(), loader_->uncovered.end());
}

// Each case breaks a different step: the location's info, the world layer's info, the floor layer
// and the misc layer. no_location_file leaves the pack as it is and asks for a position that has
// no location. Adjacent string literals join into one, so the long conditions are each a single
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationLoadFailure,
    testing::Values(
        LoadFailureCase{"no_location_file",
                        [](gamedata::PackBuilder&) {},
                        {12, 10, 0},
                        "g_data->location_loader->LoadInfo(world_pos, &descriptor, scheme)"},
        LoadFailureCase{"no_layer_file",
                        [](gamedata::PackBuilder& p) { p.Remove("world/world_0.dat"); },
                        {10, 10, 0},
                        "g_data->location_loader->LoadWorldLayerInfo(world_pos.z)"},
        LoadFailureCase{"no_tile_set",
                        [](gamedata::PackBuilder& p) { p.Remove("sets/set1-1.dt"); },
                        {10, 10, 0},
                        "g_data->location_loader->LoadMapLayer(&floor_layer, string(\"floor\"), world_pos, "
                        "descriptor.loc_set, descriptor.loc_g_set, release_export_data)"},
        LoadFailureCase{"no_misc_layer",
                        AddFloorOnlyLocation,
                        {0, 0, 9},
                        "g_data->location_loader->LoadMapLayer(&misc_layer, string(\"misc\"), world_pos, "
                        "descriptor.loc_set, descriptor.loc_g_set)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game_test
