// Location: the current location of the game session: its cell grid, descriptor and three tile layers.
#pragma once

#include <cstdint>

#include "engine/core/geometry.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/vector.h"
#include "engine/data/tile_map.h"
#include "sources/TileObject.h"

namespace lumora {
class Palette;
struct Picture;
}  // namespace lumora

class GameGraphics;
class LocationLoader;
struct GlobalData;

// A location is a square of this many cells on each side.
constexpr lumora::i32 Map_Total_Cells = 28;
// Bytes of a location's cell grid.
constexpr lumora::u32 kSchemeSize = Map_Total_Cells * Map_Total_Cells;
// Pixels on each side of a cell.
constexpr lumora::i32 kCellSide = 24;

// Kinds of a cell, the low nibble of its grid byte.
constexpr lumora::u8 kCellRespawn = 3;
constexpr lumora::u8 kCellEntranceFirst = 4;
constexpr lumora::u8 kCellEntranceLast = 7;
constexpr lumora::u8 kCellPassageUp = 9;
constexpr lumora::u8 kCellPassageDown = 10;

// The four bytes at the head of a location file, in file order.
struct LocationDescriptor {
    lumora::u8 loc_set = 0;    // the tile data set
    lumora::u8 loc_g_set = 0;  // the tile graphics set, also the set of environment sounds
    lumora::u8 loc_kind = 0;   // 0..4 in the data
    lumora::u8 unused = 0;
};

// An effect a "+<type>" tile started at a pixel position (its cell's top-left corner) while the location
// was built.
struct EffectTile {
    lumora::i32 fx_type = 0;
    lumora::Fixed x = 0;
    lumora::Fixed y = 0;
};

// Whether cell (x, y) lies in the location: both in 0..27.
inline bool InGrid(lumora::i32 x, lumora::i32 y) {
    return static_cast<lumora::u32>(x) < static_cast<lumora::u32>(Map_Total_Cells) &&
           static_cast<lumora::u32>(y) < static_cast<lumora::u32>(Map_Total_Cells);
}

// The index of cell (x, y) in a cell grid: the grids run by columns.
inline lumora::u32 SchemeIndex(lumora::i32 x, lumora::i32 y) {
    return static_cast<lumora::u32>(x * Map_Total_Cells + y);
}

// Whether cells a and b of the cell grid (kSchemeSize bytes, SchemeIndex order) both lie in the location,
// a free and b in a's zone.
inline bool SameZoneIn(const lumora::u8* scheme, lumora::i32 ax, lumora::i32 ay, lumora::i32 bx,
                       lumora::i32 by) {
    if (!InGrid(ax, ay) || !InGrid(bx, by))
        return false;
    const lumora::u8 zone = scheme[SchemeIndex(ax, ay)] >> 4;
    return zone != 0 && zone == (scheme[SchemeIndex(bx, by)] >> 4);
}

// One per game session. A grid byte holds the cell's zone in its high nibble (0 blocked, 1..15 a walkable
// area) and the cell's kind in its low nibble.
class Location {
public:
    Location() = default;
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    // Reads the location file, the layer's existence bits and the three tile layers of world_pos, builds the
    // cells' animated tiles and fade rectangles and uncovers the location. False, with an assertion, at the
    // first failing step; what the earlier steps replaced stays, but no tile object is kept (their
    // animations may belong to a tile set that is gone).
    bool Load(const lumora::Vector3s& world_pos);
    // Queues the floor and its animated tiles and flushes, the same for the misc layer, lets the markers
    // manager queue its markers, then queues the objects layer (faded over the local hero's cell) and its
    // animated tiles unflushed, to be sorted with the objects drawn after it; the grid lines and the
    // outline of the cursor's cell last when the console shows them. Every animated tile advances one
    // tick.
    void Draw();
    // The local hero's next and current cell; the objects that cover the current one are faded.
    void SetHeroCells(const lumora::Point& next, const lumora::Point& current);

    // x and y in 0..27 and the cell's zone non-zero.
    bool IsFree(lumora::i32 x, lumora::i32 y) const;
    // Both cells in 0..27, a free and b in a's zone.
    bool SameZone(lumora::i32 ax, lumora::i32 ay, lumora::i32 bx, lumora::i32 by) const;
    // The cell's kind when it is an entrance (4..7), else 0; asserts the cell lies in the location.
    lumora::i32 GetEntrance(lumora::i32 x, lumora::i32 y) const;
    // Whether the cell leads to another layer, with up true for the layer above and false for the one
    // below; asserts the cell lies in the location.
    bool IsLayerPassage(lumora::i32 x, lumora::i32 y, bool& up) const;

    // The cells around (x, y) over which the objects-layer picture lies, both ends inclusive: the hero
    // standing there sees the object faded. Empty (x0 > x1 or y0 > y1) for an object no taller than its
    // cell; {0, 0, 0, 0} without a picture.
    static lumora::Rect FadeRect(const lumora::Picture* picture, lumora::i32 x, lumora::i32 y);

    // Replaces `to` by its neighbour in from's zone nearest to `from` (on a tie the first of up, right,
    // down, left) and gives true; true with `to` unchanged when the two are equal; false, `to` unchanged,
    // when `from` lies outside the grid or no neighbour qualifies.
    static bool NearestFreeNeighbour(const lumora::Point& from, lumora::Point& to, const Location& location);

    GlobalData* g_data = nullptr;
    GameGraphics* game_graphics = nullptr;
    lumora::Vector3s world_pos{-1, -1, -1};  // (-1, -1, -1) until the first load
    lumora::u8 scheme[kSchemeSize] = {};     // cell (x, y) at SchemeIndex(x, y)
    LocationDescriptor descriptor;
    lumora::Rect fade_rects[kSchemeSize];        // indexed like scheme; both ends inclusive
    lumora::Palette* tile_animations = nullptr;  // the loader's, or null
    lumora::String tile_name;                    // scratch while tiles are examined
    lumora::Vector<TileObject> floor_tile_objects;
    lumora::Vector<TileObject> misc_tile_objects;
    lumora::Vector<TileObject> objects_tile_objects;
    lumora::TileMap floor_layer;
    lumora::TileMap misc_layer;
    lumora::TileMap objects_layer;
    // The depth base of the objects layer: its tiles, the markers and the objects of a cell sort within
    // base + cell * 1,000,000.
    lumora::i32 object_depth_base = 0;
    lumora::Point hero_next_cell{-1, -1};
    lumora::Point hero_cell{-1, -1};          // (-1, -1): no hero, nothing faded
    lumora::Vector<EffectTile> effect_tiles;  // "+<type>" tiles of the last load
    // Per layer, the box around a cell's top-left corner that its tile pictures can cover (x0 > x1 for
    // none), taken at each load, the whole plane before the first: cells whose box misses the view are
    // not drawn.
    lumora::Rect floor_reach{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
    lumora::Rect misc_reach{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
    lumora::Rect objects_reach{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

private:
    // Empties the tile objects and the fade rectangles, then takes the special tiles of every cell and
    // builds its fade rectangle from the objects layer.
    void BuildCellInfo();
    // A "-name" tile becomes a looping tile object, a "+<type>" tile an effect of the session's effects
    // manager (recorded in effect_tiles); either leaves the cell empty.
    void TakeSpecialTile(lumora::TileMap& layer, lumora::Vector<TileObject>& tile_objects, lumora::i32 x,
                         lumora::i32 y);
    void DrawLayer(const lumora::TileMap& layer, const lumora::Rect& reach, bool fade);
    void DrawTileObjects(const lumora::TileMap& layer, lumora::Vector<TileObject>& tile_objects);
    void ClearTileObjects();
    // The three layers of the tile set; false with the failing layer's assertion.
    bool LoadLayers(LocationLoader* loader, const lumora::Vector3s& new_pos, bool release_export_data);
};
