// TileMap: set-up, bounds, cells and tile pictures.
#include "engine/data/tile_map.h"

#include <gtest/gtest.h>

#include "engine/data/palette.h"

namespace lumora {
namespace {

TEST(TileMap, InitSetsSizeBoundsAndEmptyCells) {
    TileMap map;
    map.Init(28, "layer", "grid", 0, 0, 28);
    EXPECT_EQ(map.width, 28);
    EXPECT_EQ(map.height, 28);
    EXPECT_EQ(map.bounds.x, 0);
    EXPECT_EQ(map.bounds.y, 0);
    EXPECT_EQ(map.bounds.width, 672);
    EXPECT_EQ(map.bounds.height, 672);
    EXPECT_STREQ(map.dt_name.c_str(), "layer");
    EXPECT_STREQ(map.gr_name.c_str(), "grid");
    for (i32 i = 0; i < 28 * 28; ++i)
        ASSERT_EQ(map.cells[i], kNoTile);

    map.Init(2, nullptr, nullptr, -5, 7, 3);  // the old cells are freed
    EXPECT_EQ(map.bounds.x, -5);
    EXPECT_EQ(map.bounds.y, 7);
    EXPECT_EQ(map.bounds.width, 72);
    EXPECT_EQ(map.bounds.height, 48);
    EXPECT_TRUE(map.dt_name.empty());

    map.Init(-1, "n", "n", 0, 0, 4);
    EXPECT_EQ(map.height, 0);
    EXPECT_EQ(map.cells, nullptr);
}

TEST(TileMap, ClearCellEmptiesOneCellInsideTheMap) {
    TileMap map;
    map.Init(2, "l", "g", 0, 0, 3);
    for (i32 i = 0; i < 6; ++i)
        map.cells[i] = static_cast<u16>(i);
    map.ClearCell(2, 1);
    map.ClearCell(3, 0);
    map.ClearCell(0, 2);
    map.ClearCell(-1, 0);
    EXPECT_EQ(std::vector<u16>(map.cells, map.cells + 6), (std::vector<u16>{0, 1, 2, 3, 4, kNoTile}));
}

TEST(TileMap, TilePicturesComeFromThePalette) {
    Picture tile;
    Palette palette;
    palette.push_back(nullptr);
    palette.push_back(&tile);
    TileMap map;
    EXPECT_EQ(map.GetTilePicture(1), nullptr);
    map.palette = &palette;
    EXPECT_EQ(map.GetTilePicture(1), &tile);
    EXPECT_EQ(map.GetTilePicture(0), nullptr);
    EXPECT_EQ(map.GetTilePicture(kNoTile), nullptr);
}

}  // namespace
}  // namespace lumora
