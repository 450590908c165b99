// TileMap: set-up, cells and bounds of a tile layer.
#include "engine/data/tile_map.h"

#include "engine/data/palette.h"

namespace lumora {

TileMap::~TileMap() {
    delete[] cells;
}

void TileMap::Init(i32 rows, const char* dt, const char* gr, i16 pos_x, i16 pos_y, i32 columns) {
    delete[] cells;
    cells = nullptr;
    dt_name = dt;
    gr_name = gr;
    x = pos_x;
    y = pos_y;
    tile_width = kTileSide;
    tile_height = kTileSide;
    width = columns > 0 ? columns : 0;
    height = rows > 0 ? rows : 0;
    SetPixelBounds();
    u32 count = static_cast<u32>(width) * static_cast<u32>(height);
    if (count > 0) {
        cells = new u16[count];
        for (u32 i = 0; i < count; ++i)
            cells[i] = kNoTile;
    }
}

void TileMap::ClearCell(i32 cell_x, i32 cell_y) {
    if (cells && cell_x >= 0 && cell_x < width && cell_y >= 0 && cell_y < height)
        cells[CellIndex(cell_x, cell_y)] = kNoTile;
}

Picture* TileMap::GetTilePicture(u32 index) const {
    if (!palette || index >= palette->size())
        return nullptr;
    return (*palette)[index];
}

void TileMap::SetPixelBounds() {
    bounds.x = x;
    bounds.y = y;
    bounds.width = static_cast<i16>(width * tile_width);
    bounds.height = static_cast<i16>(height * tile_height);
}

}  // namespace lumora
