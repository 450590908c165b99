// TileMap: one tile layer exported from a data tree: a grid of tile indices into a palette.
#pragma once

#include "engine/core/string.h"
#include "engine/core/types.h"

namespace lumora {

class Palette;
struct Picture;

// The tile value of an empty cell.
constexpr u16 kNoTile = 0xFFFF;
// Tiles are squares of this many pixels.
constexpr i16 kTileSide = 24;

// The layer's extent in pixels: its position and its size in cells times the tile size.
struct TileBounds {
    i16 x = 0;
    i16 y = 0;
    i16 width = 0;
    i16 height = 0;
};

// The cells are stored row by row: the tile of column x in row y is cells[CellIndex(x, y)].
class TileMap {
public:
    TileMap() = default;
    ~TileMap();
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    // Frees the old cells, takes the names, the position, 24 x 24 tiles and a size of columns x rows
    // cells with its bounds, and allocates the cells, all empty (kNoTile). A negative side counts as 0.
    void Init(i32 rows, const char* dt, const char* gr, i16 pos_x, i16 pos_y, i32 columns);
    // The cell becomes empty; a cell outside the map is ignored.
    void ClearCell(i32 cell_x, i32 cell_y);
    // The palette's entry for a tile index; null without a palette or for an index outside it.
    Picture* GetTilePicture(u32 index) const;
    // Recomputes bounds from the position and the size.
    void SetPixelBounds();

    i32 CellIndex(i32 cell_x, i32 cell_y) const { return cell_y * width + cell_x; }

    i32 depth = 0;               // the layer node's depth
    String dt_name;              // the layer node's name
    String gr_name;              // the grid node's name
    Palette* palette = nullptr;  // the tile pictures; the caller's
    u16* cells = nullptr;        // width x height tile indices, row by row; kNoTile for none
    i16 x = 0;                   // the layer node's position
    i16 y = 0;
    i16 tile_width = kTileSide;
    i16 tile_height = kTileSide;
    i32 width = 0;  // in cells
    i32 height = 0;
    TileBounds bounds;
};

}  // namespace lumora
